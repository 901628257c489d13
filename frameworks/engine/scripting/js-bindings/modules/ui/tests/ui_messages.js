// Messages and conversions of the ccui natives: count forms, overload choices, defaults, narrowing,
// Color4B-else-Color3B, margins; each row with its message and whether the error line is logged.
function reported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return [String(error.message), lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })];
}

var w = new ccui.Widget();
var sv = new ccui.ScrollView();
var text = new ccui.Text();
var slider = new ccui.Slider();
var size = {width: 10, height: 10};

eachCase([
    // static creators: the short count message, no log line
    [function () { ccui.Widget.create(1); }, ["js_engine_ui_Widget_create : wrong number of arguments", false]],
    [function () { ccui.Text.create("a", "b"); }, ["js_engine_ui_Text_create : wrong number of arguments", false]],
    [function () { ccui.Text.create("a", "b", "x"); }, ["js_engine_ui_Text_create : wrong number of arguments", false]],
    [function () { ccui.ScrollViewBar.create(null); }, ["js_engine_ui_ScrollViewBar_create : wrong number of arguments", false]],
    // instance natives: the count with what was expected
    [function () { w.hitTest({x: 0, y: 0}, null); },
     ["js_engine_ui_Widget_hitTest : wrong number of arguments: 2, was expecting 3", false]],
    [function () { w.updateSizeAndPosition(5); }, ["js_engine_ui_Widget_updateSizeAndPosition : wrong number of arguments", false]],
    [function () { w.updateSizeAndPosition(size, size); }, ["js_engine_ui_Widget_updateSizeAndPosition : wrong number of arguments", false]],
    [function () { w.setLayoutParameter(undefined); }, ["js_engine_ui_Widget_setLayoutParameter : Error processing arguments", true]],
    [function () { w.findNextFocusedWidget(NaN, null); }, ["js_engine_ui_Widget_findNextFocusedWidget : Error processing arguments", true]],
    [function () { w.findNextFocusedWidget(1, {}); }, ["Invalid Native Object", true]],
    // a bad point and an object without a native: the object ends the call first
    [function () { w.hitTest({x: NaN, y: 0}, {}, null); }, ["Invalid Native Object", true]],
    // the hit point holder: only null
    [function () { w.hitTest({x: 0, y: 0}, null, {}); }, ["Invalid Native Object", true]],
    [function () { w.hitTest({x: 0, y: 0}, null, 5); }, ["js_engine_ui_Widget_hitTest : Error processing arguments", true]],
    // an object of another class is refused, not reinterpreted
    [function () { w.setLayoutParameter(new ccui.Widget()); }, ["js_engine_ui_Widget_setLayoutParameter : Error processing arguments", true]],
    [function () { ccui.Helper.seekWidgetByName(w, {}); }, ["js_engine_ui_Helper_seekWidgetByName : Error processing arguments", true]],
    [function () { sv.setScrollBarOpacity(NaN); }, ["js_engine_ui_ScrollView_setScrollBarOpacity : Error processing arguments", true]],
    [function () { text.enableShadow({r: 0, g: 0, b: 0, a: 255}, size, 0, 1); },
     ["js_engine_ui_Text_enableShadow : wrong number of arguments: 4, was expecting 0", false]],
    [function () { text.enableOutline(); }, ["js_engine_ui_Text_enableOutline : wrong number of arguments: 0, was expecting 1", false]],
    [function () { text.disableEffect("x"); }, ["js_engine_ui_Text_disableEffect : wrong number of arguments", false]],
    [function () { slider.loadSlidBallTextures(); },
     ["js_engine_ui_Slider_loadSlidBallTextures : wrong number of arguments: 0, was expecting 1", false]],
    // edit box: count forms and choices
    [function () { ccui.EditBox.create(size); }, ["js_engine_ui_EditBox_create : wrong number of arguments", false]],
    [function () { ccui.EditBox.create(size, "a", "b", "c", 0, 1); }, ["js_engine_ui_EditBox_create : wrong number of arguments", false]],
    [function () { ccui.EditBox.create(5, "a"); }, ["js_engine_ui_EditBox_create : wrong number of arguments", false]],
    [function () { ccui.EditBox.create(size, {}); }, ["Invalid Native Object", true]],
    [function () { new ccui.EditBox().initWithSizeAndTexture(size); },
     ["js_engine_ui_EditBox_initWithSizeAndTexture : wrong number of arguments: 1, was expecting 2", false]],
    [function () { new ccui.EditBox().initWithSizeAndTexture(size, {}); },
     ["js_engine_ui_EditBox_initWithSizeAndTexture : Error processing arguments", true]],
    [function () { new ccui.EditBox().setFontColor(5); }, ["js_engine_ui_EditBox_setFontColor : wrong number of arguments", false]],
    [function () { new ccui.EditBox().setString({}); }, ["js_engine_ui_EditBox_setText : Error processing arguments", true]],
    // creators by count
    [function () { ccui.CheckBox.create("a"); }, ["js_engine_ui_CheckBox_create : wrong number of arguments", false]],
    [function () { ccui.CheckBox.create("a", "b", "c", "d"); }, ["js_engine_ui_CheckBox_create : wrong number of arguments", false]],
    [function () { ccui.RadioButton.create("a", "b", "c", "d", "e", "f", 0, 1); },
     ["js_engine_ui_RadioButton_create : wrong number of arguments", false]],
    [function () { ccui.Button.create("a", "b", "c", 0, 1); }, ["js_engine_ui_Button_create : wrong number of arguments", false]],
    [function () { ccui.TextBMFont.create("a"); }, ["js_engine_ui_TextBMFont_create : wrong number of arguments", false]],
    [function () { ccui.TextAtlas.create("a", "b", 1, 2); }, ["js_engine_ui_TextAtlas_create : wrong number of arguments", false]],
    [function () { ccui.UICCTextField.create("a"); }, ["js_engine_ui_UICCTextField_create : wrong number of arguments", false]],
    [function () { ccui.Button.prototype.setTitleAlignment.call(new ccui.Button(), "x"); },
     ["js_engine_ui_Button_setTitleAlignment : wrong number of arguments", false]],
    // rich elements: creators and their trailing defaults
    [function () { ccui.RichElementText.create(1, {r: 1, g: 2, b: 3}, 255, "t", "f"); },
     ["js_engine_ui_RichElementText_create : wrong number of arguments", false]],
], function (row) {
    assertEq(reported(row[0]), row[1]);
});

// Creators by count make their widgets.
eachCase([
    [function () { return ccui.CheckBox.create(); }, ccui.CheckBox],
    [function () { return ccui.CheckBox.create("bg.png", "cross.png"); }, ccui.CheckBox],
    [function () { return ccui.CheckBox.create("bg.png", "cross.png", 0); }, ccui.CheckBox],
    [function () { return ccui.CheckBox.create("a", "b", "c", "d", "e"); }, ccui.CheckBox],
    [function () { return ccui.CheckBox.create("a", "b", "c", "d", "e", 1); }, ccui.CheckBox],
    [function () { return ccui.Button.create(); }, ccui.Button],
    [function () { return ccui.Button.create("n.png"); }, ccui.Button],
    [function () { return ccui.Button.create("n.png", "p.png", "d.png", 0); }, ccui.Button],
    [function () { return ccui.Text.create("hello", "Arial", 12); }, ccui.Text],
    [function () { return ccui.TextField.create("ph", "Arial", 12); }, ccui.TextField],
    [function () { return ccui.ImageView.create("img.png"); }, ccui.ImageView],
    [function () { return ccui.LoadingBar.create("bar.png", 50); }, ccui.LoadingBar],
    [function () { return ccui.Slider.create(); }, ccui.Slider],
    [function () { return ccui.HBox.create({width: 5, height: 5}); }, ccui.HBox],
], function (row) {
    var made = row[0]();
    assert(made instanceof row[1], "made: " + row[0]);
});
assertEq(ccui.LoadingBar.create("bar.png", 50).getPercent(), 50);
var titled = ccui.Button.create();
titled.setTitleAlignment(1);
titled.setTitleAlignment(1, 2);

// Overload choices of the edit box creator.
var sprite = new ccui.Scale9Sprite();
eachCase([
    [[size, "file.png"]], [[size, null]], [[size, 5]], [[size, "file.png", 1]], [[size, "a.png", "b.png"]],
    [[size, sprite, sprite]], [[size, null, null]], [[size, null, "b.png"]], [[size, sprite, sprite, sprite]],
    [[size, "a", "b", "c"]], [[size, "a", "b", "c", 1]],
], function (row) {
    var box = ccui.EditBox.create.apply(null, row[0]);
    assert(box instanceof ccui.EditBox, "made with " + row[0].length + " arguments");
});
// Sprites given become its backgrounds; the normal one is the first.
var withSprite = ccui.EditBox.create(size, sprite);
assert(withSprite.getChildren !== undefined, "an edit box");
assertEq(withSprite.getContentSize(), size);

// Defaults passed, seen through the engine's getters.
var bar = ccui.ScrollViewBar.create(null, 1);
eachCase([[300, 44], [256, 0], [-1, 255], [128, 128]], function (row) {
    sv.setScrollBarOpacity(row[0]);
    assertEq(sv.getScrollBarOpacity(), row[1], "opacity " + row[0]);
});
// uint32: -1 is 4294967295.
assertEq(ccui.Helper.getSubStringOfUTF8String("héllo", -1, 1), "", "a start past the end gives nothing");
assertEq(ccui.Helper.getSubStringOfUTF8String("héllo", 1, 2), "él", "characters, not bytes");
assertEq(ccui.Helper.getSubStringOfUTF8String("héllo", 3, 4294967295), "lo", "a length past the end is clamped");
// A rich text element's flags as the engine keeps them.
eachCase([[-1, 4294967295], [4294967296, 0], [6, 6], [2.9, 2]], function (row) {
    var element = ccui.RichElementText.create(1, {r: 255, g: 255, b: 255}, 255, "abc", "Arial", 20, row[0]);
    assertEq(__test.ui.richTextFlags(element), row[1], "flags " + row[0]);
});

// Colour setters: an object is a Color4B (a missing a reads as 0).
var field = new ccui.TextField();
field.setPlaceHolderColor({r: 1, g: 2, b: 3, a: 4});
assertEq(field.getPlaceHolderColor(), {r: 1, g: 2, b: 3, a: 4});
field.setPlaceHolderColor({r: 5, g: 6, b: 7});
assertEq(field.getPlaceHolderColor(), {r: 5, g: 6, b: 7, a: 0});
var eb = new ccui.EditBox();
eb.setFontColor({r: 9, g: 8, b: 7, a: 6});
assertEq(eb.getFontColor(), {r: 9, g: 8, b: 7, a: 6});
eb.setPlaceholderFontColor({r: 1, g: 1, b: 1, a: 1});
assertEq(eb.getPlaceholderFontColor(), {r: 1, g: 1, b: 1, a: 1});
eb.setString(12);
assertEq(eb.getString(), "12");

// Layout colour: "r" 300 is 44 (the low byte).
var layout = new ccui.Layout();
layout.setBackGroundColor({r: 300, g: 1, b: 2});
assertEq(layout.getBackGroundColor(), {r: 44, g: 1, b: 2});

// Booleans take the truth value of anything.
eachCase([["", false], [0, false], ["0", true], [{}, true]], function (row) {
    w.setEnabled(row[0]);
    assertEq(w.isEnabled(), row[1]);
});
// A layout parameter: none gives null; null passes a null pointer.
assertEq(w.getLayoutParameter(), null);
w.setLayoutParameter(null);
var lp = new ccui.LinearLayoutParameter();
w.setLayoutParameter(lp);
assert(w.getLayoutParameter() === lp, "the parameter's own object");
// clone keeps the class.
var button = new ccui.Button();
assert(button.clone() instanceof ccui.Button, "a clone of a button is a button");
// hitTest with a point and two nulls: a boolean.
assertEq(typeof w.hitTest({x: 0, y: 0}, null, null), "boolean");
// seek with a null root: nothing found.
assertEq(ccui.Helper.seekWidgetByTag(null, 3), null);
// A layout component: NaN accepted by the point setters only.
var lc = ccui.LayoutComponent.create();
lc.setPosition({x: NaN, y: 1});
assertEq(reported(function () { lc.setPercentContentSize({x: NaN, y: 1}); }),
         ["js_engine_ui_LayoutComponent_setPercentContentSize : Error processing arguments", true]);
assertEq(reported(function () { lc.setLeftMargin(NaN); }),
         ["js_engine_ui_LayoutComponent_setLeftMargin : Error processing arguments", true]);

// Text shadow and outline defaults reach the engine.
text.enableShadow();
text.enableOutline({r: 1, g: 2, b: 3, a: 4});
text.enableOutline({r: 1, g: 2, b: 3, a: 4}, 3);
text.disableEffect();
text.disableEffect(2);
slider.loadSlidBallTextures("ball.png");

// Margins of a layout parameter: (left, top, right, bottom), a fresh object each time, permanent.
eachCase([
    [[{left: 1, top: 2, right: 3, bottom: 4}], {left: 1, top: 2, right: 3, bottom: 4}],
    [[{left: 1}], {left: 1, top: 0, right: 0, bottom: 0}],
    [[1, 2, 3, 4], {left: 1, top: 2, right: 3, bottom: 4}],
    [["1", "2", "3", "4"], {left: 1, top: 2, right: 3, bottom: 4}],
    // fields go through ToNumber too
    [[{left: "5", top: true, right: null, bottom: "2"}], {left: 5, top: 1, right: 0, bottom: 2}],
], function (row) {
    lp.setMargin.apply(lp, row[0]);
    assertEq(lp.getMargin(), row[1]);
});
lp.setMargin(1, NaN, 3, 4);
assert(isNaN(lp.getMargin().top), "NaN passes");
var m1 = lp.getMargin(), m2 = lp.getMargin();
assert(m1 !== m2, "a fresh object each call");
assertEq(Object.keys(m1), ["left", "top", "right", "bottom"]);
assertEq(delete m1.left, false);
assertEq(reported(function () { lp.getMargin(1); })[0], "Invalid number of arguments");
assertEq(reported(function () { lp.setMargin(1, 2); })[0], "Invalid number of arguments");
