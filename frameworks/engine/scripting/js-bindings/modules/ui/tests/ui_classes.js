// The 37 ccui classes: script parents, _className, __nativeObj, __is_ref, extend, constructor kinds.
var rows = [
    // [class, parent prototype, constructor kind, has ctor, extend]
    ["Widget", cc.ProtectedNode, "new", true, true],
    ["Layout", "Widget", "new", true, true],
    ["RelativeBox", "Layout", "new", true, true],
    ["AbstractCheckButton", "Widget", "silent", false, false],
    ["CheckBox", "AbstractCheckButton", "new", true, true],
    ["TextAtlas", "Widget", "new", true, true],
    ["TextBMFont", "Widget", "new", true, true],
    ["LoadingBar", "Widget", "new", true, true],
    ["TextField", "Widget", "new", true, true],
    ["RichText", "Widget", "new", true, true],
    ["Scale9Sprite", cc.Sprite, "new", true, true],
    ["RichElement", null, "new", true, true],
    ["RichElementCustomNode", "RichElement", "new", true, true],
    ["VBox", "Layout", "new", true, true],
    ["Slider", "Widget", "new", true, true],
    ["RadioButtonGroup", "Widget", "new", true, true],
    ["TabControl", "Widget", "unavailable", false, true],
    ["ScrollView", "Layout", "new", true, true],
    ["ListView", "ScrollView", "new", true, true],
    ["TabHeader", "AbstractCheckButton", "unavailable", false, true],
    ["RichElementNewLine", "RichElement", "new", true, true],
    ["LayoutComponent", cc.Component, "new", true, true],
    ["Button", "Widget", "new", true, true],
    ["LayoutParameter", null, "new", false, false],
    ["LinearLayoutParameter", "LayoutParameter", "new", false, false],
    ["RadioButton", "AbstractCheckButton", "new", true, true],
    ["ImageView", "Widget", "new", true, true],
    ["ScrollViewBar", cc.ProtectedNode, "bar", true, true],
    ["HBox", "Layout", "new", true, true],
    ["RichElementText", "RichElement", "new", true, true],
    ["PageView", "ListView", "new", true, true],
    ["Helper", null, "silent", false, false],
    ["EditBox", "Widget", "new", true, true],
    ["Text", "Widget", "new", true, true],
    ["RichElementImage", "RichElement", "new", true, true],
    ["RelativeLayoutParameter", "LayoutParameter", "new", false, false],
    ["UICCTextField", cc.TextFieldTTF, "new", false, false],
];
assertEq(rows.length, 37);
assertEq(Object.getOwnPropertyNames(ccui).sort(), rows.map(function (r) { return r[0]; }).sort());

eachCase(rows, function (r) {
    var C = ccui[r[0]];
    var proto = C.prototype;
    var parent = r[1] === null ? Object.prototype : typeof r[1] === "string" ? ccui[r[1]].prototype : r[1].prototype;
    assert(Object.getPrototypeOf(proto) === parent, r[0] + ": parent prototype");
    assertEq(proto._className, r[0]);
    assertEq(proto.__nativeObj, true);
    assertEq(proto.__is_ref, r[0] !== "Helper");
    assertEq(proto.hasOwnProperty("ctor"), r[3], r[0] + ": ctor");
    assertEq(C.hasOwnProperty("extend") && C.extend === cc.Class.extend, r[4], r[0] + ": extend");
    if (r[2] === "new") {
        var obj = new C();
        assert(obj instanceof C, r[0] + ": constructed");
    } else if (r[2] === "unavailable") {
        assertThrows(function () { new C(); },
                     "Constructor for the requested class is not available, please refer to the API reference.");
    }
});

// A page view's chain down to the core's protected node.
var chain = [];
for (var p = ccui.PageView.prototype; p && p !== cc.ProtectedNode.prototype; p = Object.getPrototypeOf(p)) chain.push(p._className);
assertEq(chain, ["PageView", "ListView", "ScrollView", "Layout", "Widget"]);

// Constructor arguments reach only _ctor.
var b = new ccui.Button("no-such-file.png");
assertEq(b.getNormalFile().file, "");

// The scroll bar's two-argument forms.
var bar = new ccui.ScrollViewBar(null, 1);
assert(bar instanceof ccui.ScrollViewBar, "a bar without a scroll view");
assertThrows(function () { new ccui.ScrollViewBar(); }, "js_engine_ui_ScrollViewBar_constructor : Error processing arguments");
assertThrows(function () { new ccui.ScrollViewBar(null); }, "js_engine_ui_ScrollViewBar_constructor : Error processing arguments");
assertThrows(function () { new ccui.ScrollViewBar({}, 1); }, "Invalid Native Object");
// An object of another class is not a scroll view.
assertThrows(function () { new ccui.ScrollViewBar(new cc.Node(), 1); }, "js_engine_ui_ScrollViewBar_constructor : Error processing arguments");
var sv = new ccui.ScrollView();
assert(new ccui.ScrollViewBar(sv, 2) instanceof ccui.ScrollViewBar, "a bar of a scroll view");
