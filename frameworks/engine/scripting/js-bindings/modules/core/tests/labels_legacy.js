// cc.LabelAtlas, cc.LabelBMFont and cc.LabelTTF: their overloads, defaults and messages, and that
// they lay out through the same text engine.
// Own scope: the script tests share one global when run together.
(function () {
var FIX = __test.env.FIXTURES + "/text/";
function size(node) { return __test.text.size(node); }

// ---- cc.LabelAtlas ----
assertEq(typeof cc.LabelAtlas._create, "function");
assertEq(cc.LabelAtlas.create, undefined, "no create of its own");
eachCase([[["a"]], [["a", "b", 1]], [["a", "b", 1, 2]]], function (row) {
    assertThrows(function () { cc.LabelAtlas._create.apply(null, row[0]); }, "js_engine_LabelAtlas_create : wrong number of arguments");
});
assertEq(cc.LabelAtlas._create()._className, "LabelAtlas");
(function () {
    var a = cc.LabelAtlas._create("0123", FIX + "charmap.png", 10, 12, 48);
    assertEq([a.getString(), size(a).width, size(a).height], ["0123", 40, 12]);
    a.setString("01");
    assertEq(size(a).width, 20);
    var b = new cc.LabelAtlas();
    assertEq(b.initWithString("77", FIX + "charmap.plist"), true);
    assertEq(size(b).width, 20);
    assertEq(b.initWithString("77", null, 10, 12, 48), false, "null file: the file form with an empty name");
    assertThrows(function () { b.initWithString("77", {}, 10, 12, 48); }, "Invalid Native Object");
    assertThrows(function () { b.initWithString("77", "x", NaN, 12, 48); }, "js_engine_LabelAtlas_initWithString : wrong number of arguments");
    // Item sizes of 0 or less are refused.
    eachCase([[0, 12], [10, 0], [-3, -3]], function (row) {
        assertEq(cc.LabelAtlas._create("0", FIX + "charmap.png", row[0], row[1], 48), null);
    });
    assertThrows(function () { cc.LabelAtlas.prototype.getString.call({}); }, "js_engine_LabelAtlas_getString : Invalid Native Object");
})();

// ---- cc.LabelBMFont ----
eachCase([[["a"]], [["a", "b", 0, 0, {x: 0, y: 0}, 1]], [["a", "b", NaN]], [["a", "b", 0, 0, 5]]], function (row) {
    assertThrows(function () { cc.LabelBMFont.create.apply(null, row[0]); }, "js_engine_LabelBMFont_create : wrong number of arguments");
});
(function () {
    var bm = cc.LabelBMFont.create("AVB", FIX + "test.fnt");
    assertEq([bm.getString(), bm.getFntFile(), size(bm).width], ["AVB", FIX + "test.fnt", 30]);
    bm.setString("A B");
    assertEq(size(bm).width, 12 + 5 + 10, "advances of A, space and B");
    bm.setWidth(15);
    assertEq(__test.text.layout(bm).lines, 2, "a width wraps");
    assertEq(bm.getLetter(2)._className, "Sprite");
    assertEq(bm.getLetter(9), null, "no letter past the end");
    var empty = new cc.LabelBMFont();
    assertThrows(function () { empty.initWithString("a"); },
                 "js_engine_LabelBMFont_initWithString : wrong number of arguments: 1, was expecting 2");
    assertThrows(function () { empty.initWithString("a", "b", NaN); }, "js_engine_LabelBMFont_initWithString : Error processing arguments");
    assertEq(empty.initWithString("AB", FIX + "test.fnt", 0, 1), true);
    assertEq(cc.LabelBMFont.create("A", FIX + "nothing.fnt"), null);
    assertEq(cc.LabelBMFont.create()._className, "LabelBMFont");
    bm.setBlendFunc({src: 770, dst: 771});
    assertEq(bm.getBlendFunc(), {src: 770, dst: 771});
})();

// ---- cc.LabelTTF ----
(function () {
    var t = cc.LabelTTF.create("Hello", "DejaVu Sans", 20);
    assertEq([t.getHorizontalAlignment(), t.getVerticalAlignment(), t.getFontSize(), t.getFontName()], [1, 0, 20, "DejaVu Sans"]);
    assert(size(t).width > 30, "real width: " + size(t).width);
    var u = new cc.LabelTTF();
    assertEq(u.initWithString("Hello", "DejaVu Sans", 20), true);
    assertEq([u.getHorizontalAlignment(), u.getVerticalAlignment()], [0, 0]);
    assertThrows(function () { cc.LabelTTF.createWithFontDefinition("a"); },
                 "js_engine_LabelTTF_createWithFontDefinition : wrong number of arguments");
    assertThrows(function () { cc.LabelTTF.createWithFontDefinition("a", null); }, "Not a valid JS object");
    var d = cc.LabelTTF.createWithFontDefinition("Hi", {fontSize: 24});
    assertEq([d.getFontName(), d.getTextDefinition().fontName, d.getTextDefinition().fontSize], ["Arial", "Arial", 24]);
    assertThrows(function () { u.disableShadow(1, 2); }, "js_engine_LabelTTF_disableShadow : wrong number of arguments: 2, was expecting 0");
    assertThrows(function () { u.enableShadow({width: 1, height: 1}, 1); },
                 "js_engine_LabelTTF_enableShadow : wrong number of arguments: 2, was expecting 3");
    assertThrows(function () { u.setDimensions(10, 20); }, "js_engine_LabelTTF_setDimensions : wrong number of arguments: 2, was expecting 1");
    assertThrows(function () { cc.LabelTTF.create("a", "b", NaN); }, "js_engine_LabelTTF_create : wrong number of arguments");
    u.enableShadow({width: 2, height: -2}, 0.5, 1);
    u.enableStroke({r: 255, g: 0, b: 0}, 2);
    var def = u.getTextDefinition();
    assertEq([def.shadowEnabled, def.shadowOffsetX, def.shadowOffsetY, def.strokeEnabled, def.lineWidth, def.strokeStyle],
             [true, 2, -2, true, 2, {r: 255, g: 0, b: 0}]);
    u.disableShadow();
    u.disableStroke();
    assertEq([u.getTextDefinition().shadowEnabled, u.getTextDefinition().strokeEnabled], [false, false]);
    u.setDimensions({width: 60, height: 0});
    u.setString("one two three four five");
    assert(__test.text.layout(u).lines > 1, "dimensions wrap the text");
    u.setFontFillColor({r: 1, g: 2, b: 3});
    assertEq(u.getTextDefinition().fillStyle, {r: 1, g: 2, b: 3});
    u.setFontSize(0);  // refused: the size stays usable
    assertEq(__test.text.layout(u).lines > 1, true);
})();
})();
