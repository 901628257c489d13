// The layer classes and the menu with its items: overloads, defaults and messages, gradient
// colours at both ends, items hit by touches, callbacks that replace or clear themselves, padded
// alignment, toggles and disabled colours.
// Own scope: the script tests share one global when run together.
(function () {
var FIX = __test.env.FIXTURES + "/text/";
var scene = __test.actions.scene();
function size(node) { return __test.text.size(node); }
function pos(node) { return __test.position(node); }
var RED = {r: 255, g: 0, b: 0, a: 255}, BLUE = {r: 0, g: 0, b: 255, a: 255};

// ---- layers ----
assertEq(cc.Layer.create() === cc.Layer.create(), false, "a new object every time");
assertThrows(function () { cc.Layer.create(1); }, "js_engine_Layer_create : wrong number of arguments");
eachCase([
    [function () { cc.LayerColor.create(RED, 10); }, "js_engine_LayerColor_create : wrong number of arguments"],
    [function () { cc.LayerColor.create(RED, NaN, 10); }, "js_engine_LayerColor_create : wrong number of arguments"],
    [function () { new cc.LayerColor().init(RED, 5); }, "js_engine_LayerColor_initWithColor : wrong number of arguments"],
    [function () { cc.LayerGradient.create().setStartOpacity(NaN); }, "js_engine_LayerGradient_setStartOpacity : Error processing arguments"],
    [function () { cc.LayerRadialGradient.create().setStartColor(5); }, "js_engine_LayerRadialGradient_setStartColor : wrong number of arguments"],
    [function () { cc.LayerRadialGradient.create().setEndColor("x"); }, "js_engine_LayerRadialGradient_setEndColor : wrong number of arguments"],
    [function () { cc.LayerRadialGradient.create().initWithColor(RED, BLUE, 1, {x: 0, y: 0}); },
     "js_engine_LayerRadialGradient_initWithColor : wrong number of arguments: 4, was expecting 5"],
    [function () { new cc.LayerMultiplex().switchTo("x"); }, "js_engine_LayerMultiplex_switchTo : wrong number of arguments"],
    [function () { new cc.LayerMultiplex().addLayer(undefined); }, "js_engine_LayerMultiplex_addLayer : Error processing arguments"],
    [function () { new cc.LayerMultiplex().addLayer({}); }, "Invalid Native Object"],
    [function () { new cc.LayerMultiplex().initWithArray(5); }, "js_engine_LayerMultiplex_initWithArray : Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });
(function () {
    var c = cc.LayerColor.create(RED, 100, 50);
    assertEq([size(c).width, size(c).height, c._className], [100, 50, "LayerColor"]);
    assertEq(cc.LayerColor.create()._className, "LayerColor");
    assertEq(cc.LayerColor.create(BLUE)._className, "LayerColor");
    assertEq(new cc.LayerColor().init(BLUE), true);
    c.changeWidthAndHeight(30, 40);
    assertEq(size(c), {width: 30, height: 40});
    c.changeWidth(10);
    c.changeHeight(20);
    assertEq(size(c), {width: 10, height: 20});
    assertEq(__test.text.cornerColors(c), [[255, 0, 0, 255], [255, 0, 0, 255], [255, 0, 0, 255], [255, 0, 0, 255]]);
    // A vertical gradient: the start colour at the top, the end colour at the bottom.
    var g = cc.LayerGradient.create(RED, BLUE);
    var corners = __test.text.cornerColors(g);
    assertEq([corners[2], corners[3]], [[255, 0, 0, 255], [255, 0, 0, 255]], "start at the top");
    assertEq([corners[0], corners[1]], [[0, 0, 255, 255], [0, 0, 255, 255]], "end at the bottom");
    // Along x: the start at the left, the end at the right.
    var h = cc.LayerGradient.create(RED, BLUE, {x: 1, y: 0});
    corners = __test.text.cornerColors(h);
    assertEq([corners[0], corners[2]], [[255, 0, 0, 255], [255, 0, 0, 255]], "start at the left");
    assertEq([corners[1], corners[3], h.getVector()], [[0, 0, 255, 255], [0, 0, 255, 255], {x: 1, y: 0}], "end at the right");
    h.setStartOpacity(300);
    assertEq(h.getStartOpacity(), 44, "the low 8 bits");
    h.setCompressedInterpolation("");
    assertEq(h.isCompressedInterpolation(), false);
    h.setCompressedInterpolation({});
    assertEq(h.isCompressedInterpolation(), true);
    h.setEndColor({r: 0, g: 255, b: 0});
    assertEq([h.getStartColor(), h.getEndColor()], [{r: 255, g: 0, b: 0}, {r: 0, g: 255, b: 0}]);
    // The radial gradient: {r, g, b} takes the four-component colour, with alpha 0.
    var r = cc.LayerRadialGradient.create(RED, BLUE, 10, {x: 5, y: 6}, 0.5);
    assertEq([r.getStartColor(), r.getEndColor(), r.getRadius(), r.getCenter(), r.getExpand()],
             [RED, BLUE, 10, {x: 5, y: 6}, 0.5]);
    // Its colours at both ends: the start at the centre, the end from the radius out.
    assertEq([__test.text.radialColorAt(r, 5, 6), __test.text.radialColorAt(r, 5, 16), __test.text.radialColorAt(r, 50, 60)],
             [RED, BLUE, BLUE]);
    var mid = __test.text.radialColorAt(r, 5, 13.5);
    assert(mid.r > 0 && mid.b > 0, "mixed between: " + JSON.stringify(mid));
    r.setStartColor({r: 1, g: 2, b: 3});
    assertEq([r.getStartColor(), r.getStartColor3B(), r.getStartOpacity()], [{r: 1, g: 2, b: 3, a: 0}, {r: 1, g: 2, b: 3}, 0]);
    r.setEndOpacity(128);
    assertEq(r.getEndColor().a, 128);
    // The multiplex shows one layer.
    var a = cc.Layer.create(), b = cc.Layer.create();
    var m = new cc.LayerMultiplex();
    assertEq(m.initWithArray([a, {}, b]), true, "elements without a native are skipped");
    assertEq([__test.text.parent(a) === m, __test.text.parent(b)], [true, null]);
    m.switchTo(1, "yes");
    assertEq([__test.text.parent(a), __test.text.parent(b) === m], [null, true]);
    m.switchTo(0);
    assertEq(__test.text.parent(a) === m, true);
    __test.log();
    m.switchTo(7);
    assertEq(__test.log().length, 1, "an index outside is refused with a log line");
    m.addLayer(null);
    assertEq(cc.LayerMultiplex.create, undefined, "no static functions");
})();

// ---- menus ----
eachCase([
    [function () { cc.MenuItemFont.setFontSize(); }, "js_engine_MenuItemFont_setFontSize : wrong number of arguments"],
    [function () { new cc.MenuItemFont().setFontSize(); }, "js_engine_MenuItemFont_setFontSizeObj : wrong number of arguments: 0, was expecting 1"],
    [function () { new cc.MenuItemImage().initWithNormalImage("a", "b", {}, null); },
     "js_engine_MenuItemImage_initWithNormalImage : Error processing arguments"],
    [function () { new cc.MenuItemSprite().initWithNormalSprite({}, null, null, null); }, "Invalid Native Object"],
    [function () { new cc.Menu().initWithArray(3); }, "js_engine_Menu_initWithArray : Error processing arguments"],
    [function () { new cc.MenuItemToggle().setSubItems(3); }, "js_engine_MenuItemToggle_setSubItems : Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });
(function () {
    var size0 = cc.MenuItemFont.getFontSize(), name0 = cc.MenuItemFont.getFontName();
    cc.MenuItemFont.setFontSize(20);
    cc.MenuItemFont.setFontName("DejaVu Sans");
    var f = new cc.MenuItemFont();
    assertEq(f.initWithString("Play", null), true);
    assertEq([f.getFontSize(), f.getFontName(), cc.MenuItemFont.getFontSize()], [20, "DejaVu Sans", 20]);
    assert(size(f).width > 20 && size(f).height > 15, "the item has its label's size");
    f.setFontSize(40);
    assert(size(f).height > 30, "a bigger font, a bigger item");
    f.setFontSize(0);
    cc.MenuItemFont.setFontSize(-2);
    assertEq([f.getFontSize(), cc.MenuItemFont.getFontSize()], [40, 20], "sizes of 0 or less are refused");
    cc.MenuItemFont.setFontSize(size0);
    cc.MenuItemFont.setFontName(name0);
    // An atlas-font item: the start character 321 reaches the engine as 65.
    var af = new cc.MenuItemAtlasFont();
    assertEq(af.initWithString("A", FIX + "charmap.png", 10, 12, 321, null), true);
    assertEq(__test.text.atlasStart(af.getLabel()), 65);
    assertEq(af.getLabel() === af.getLabel(), true);
    assertEq(new cc.MenuItemAtlasFont().initWithString("A", FIX + "charmap.png", 0, 12, 48, null), false, "item width 0");
    // The label item keeps its label; the disabled colour shows while disabled.
    var label = cc.Label.createWithSystemFont("x", "DejaVu Sans", 20);
    var li = new cc.MenuItemLabel();
    li.initWithLabel(label, null);
    assertEq(li.getLabel() === label, true);
    li.setDisabledColor({r: 9, g: 8, b: 7});
    li.setEnabled(false);
    assertEq([li.isEnabled(), __test.text.color(label)], [false, {r: 9, g: 8, b: 7}]);
    li.setEnabled(true);
    assertEq(__test.text.color(label), {r: 255, g: 255, b: 255});
    li.setString("changed");
    assertEq(li.getString(), "changed");
    // Toggle: an index outside is refused; -1 is 4294967295.
    var t = new cc.MenuItemToggle();
    var one = cc.MenuItemFont ? new cc.MenuItemFont() : null, two = new cc.MenuItemFont();
    one.initWithString("one", null);
    two.initWithString("two", null);
    t.initWithItem(one);
    t.addSubItem(two);
    assertEq([t.getSelectedIndex(), t.getSelectedItem() === one], [0, true]);
    t.setSelectedIndex(-1);
    assertEq(t.getSelectedIndex(), 0, "4294967295 is refused");
    t.activate();
    assertEq([t.getSelectedIndex(), t.getSelectedItem() === two], [1, true], "activating toggles");
    t.setSubItems([two, {}, one]);
    assertEq(t.getSelectedItem() === two, true);
    // Sprite items: null images pass as nothing.
    var s = new cc.MenuItemSprite();
    assertEq(s.initWithNormalSprite(null, null, null, null), true);
    assertEq([s.getNormalImage(), s.getSelectedImage(), s.getDisabledImage()], [null, null, null]);
    var img = new cc.MenuItemImage();
    assertEq(img.initWithNormalImage("", "", null, null), true);
})();

// Items hit by touches call back once, with the sender; a callback may replace or clear itself.
(function () {
    var calls = [];
    var owner = {};
    function item(text, x, fn) {
        var i = new cc.MenuItemFont();
        i.initWithString(text, fn || null);
        i.setPositionX(x);
        return i;
    }
    var a = item("Aa", -100, function (sender) { calls.push(["a", sender === a, this === a]); });
    var b = item("Bb", 100);
    var menu = new cc.Menu();
    menu.initWithArray([a, b]);
    menu.setPositionX(400);
    menu.setPositionY(300);
    scene.addChild(menu);
    var at = function (it) { var p = pos(it); return [400 + p.x, 300 + p.y]; };
    function tap(point, id) {
        __test.dispatchTouches(0, [[id || 1, point[0], point[1]]]);
        __test.dispatchTouches(2, [[id || 1, point[0], point[1]]]);
    }
    tap(at(a));
    assertEq(calls, [["a", true, true]], "one call with the sender, this the item");
    tap([400, 500]);
    assertEq(calls.length, 1, "a touch beside every item calls nothing");
    tap(at(b));
    assertEq(calls.length, 1, "an item without a callback calls nothing");
    // Moving off the item before the end selects nothing: no call.
    __test.dispatchTouches(0, [[2, at(a)[0], at(a)[1]]]);
    assertEq(a.isSelected(), true, "selected while the touch is on it");
    __test.dispatchTouches(1, [[2, 400, 500]]);
    assertEq(a.isSelected(), false, "unselected when the touch moves off");
    __test.dispatchTouches(2, [[2, 400, 500]]);
    assertEq(calls.length, 1);
    // A callback that replaces itself: the running call ends normally, the next tap runs the new one.
    var order = [];
    b.setCallback(function () {
        order.push("first");
        b.setCallback(function () { order.push("second"); });
        __test.gc();
        order.push("first-end");
    });
    tap(at(b));
    tap(at(b));
    assertEq(order, ["first", "first-end", "second"]);
    // A callback that clears itself runs once.
    var cleared = 0;
    b.setCallback(function () { ++cleared; b.setCallback(null); __test.gc(); });
    tap(at(b));
    tap(at(b));
    assertEq(cleared, 1);
    // A disabled item or menu takes no touch.
    a.setEnabled(false);
    tap(at(a));
    a.setEnabled(true);
    menu.setEnabled(false);
    tap(at(a));
    menu.setEnabled(true);
    assertEq(calls.length, 1);
    // A throwing callback is reported and the engine goes on.
    a.setCallback(function () { throw new Error("boom"); });
    tap(at(a));
    a.setCallback(function (sender) { calls.push(["again", sender === a]); });
    tap(at(a));
    assertEq(calls[calls.length - 1], ["again", true]);
    // Padded alignment is symmetric around the menu's centre.
    menu.alignItemsHorizontallyWithPadding(30);
    var pa = pos(a), pb = pos(b);
    assertEq(Math.round(pa.x + pb.x), 0, "symmetric");
    assertEq(Math.round((pb.x - size(b).width / 2) - (pa.x + size(a).width / 2)), 30, "the padding asked");
    menu.alignItemsVerticallyWithPadding(12);
    pa = pos(a);
    pb = pos(b);
    assertEq([Math.round(pa.y + pb.y), Math.round((pa.y - size(a).height / 2) - (pb.y + size(b).height / 2))], [0, 12]);
    menu.alignItemsVertically();
    assertEq(Math.round(pos(a).y + pos(b).y), 0);
    menu.removeFromParent();
})();
// An item made with new alone has no callback: activating it calls nothing.
(function () {
    var i = new cc.MenuItem();
    i.setEnabled(true);
    i.activate();
    var n = 0;
    i.setCallback(function () { ++n; });
    i.activate();
    i.setCallback(5);
    i.activate();
    assertEq(n, 1);
    assertEq(typeof i.rect().width, "number");
})();
})();
