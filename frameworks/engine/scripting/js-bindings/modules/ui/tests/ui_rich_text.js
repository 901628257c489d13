// Rich text from scripts: elements with trailing defaults, the XML form, links opened through the
// script's handler on a tap.
var director = cc.Director.getInstance();
director.setOpenGLView(__test.render.view());
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60);

var white = {r: 255, g: 255, b: 255};
// 6 to 14 arguments: each count makes an element.
var args = [1, white, 300, "text", "Verdana", 20, -1, "https://example.org/", white, 2, white, {width: 1, height: 1}, 3, white];
for (var n = 6; n <= 14; ++n) {
    var e = ccui.RichElementText.create.apply(null, args.slice(0, n));
    assert(e instanceof ccui.RichElementText, n + " arguments");
}
assertThrows(function () { ccui.RichElementText.create.apply(null, args.concat([1])); },
             "js_engine_ui_RichElementText_create : wrong number of arguments");
var img = ccui.RichElementImage.create(2, white, 255, "pic.png");
img.setWidth(10);
img.setHeight(10);
img.setUrl("https://example.org/pic");
assert(ccui.RichElementNewLine.create(3, white, 255) instanceof ccui.RichElementNewLine);
assert(ccui.RichElementCustomNode.create(4, white, 255, new cc.Node()) instanceof ccui.RichElementCustomNode);

// Malformed XML gives null.
assertEq(ccui.RichText.createWithXML("<b>open"), null);

// A link, tapped: the handler receives its URL, with the class as `this`.
var opened = [];
var rt = ccui.RichText.createWithXML("<font size=\"24\"><a href=\"https://example.org/x\">link</a></font>", {},
                                     function (url) { opened.push([url, this === ccui.RichText]); });
assert(rt instanceof ccui.RichText, "made from XML");
rt.setPosition({x: 100, y: 100});
rt.setTouchEnabled(true);
scene.addChild(rt);
rt.formatText();
var size = rt.getContentSize();
assert(size.width > 0 && size.height > 0, "laid out");
__test.dispatchTouches(0, [[1, 100, 100]]);
__test.dispatchTouches(2, [[1, 100, 100]]);
assertEq(opened, [["https://example.org/x", true]]);

// A handler given later to initWithXML replaces the elements and the handler.
var later = [];
assertEq(rt.initWithXML("<a href=\"file:///etc/passwd\">local</a>", {}, function (url) { later.push(url); }), true);
rt.formatText();
__test.dispatchTouches(0, [[1, 100, 100]]);
__test.dispatchTouches(2, [[1, 100, 100]]);
assertEq(later, ["file:///etc/passwd"], "a script handler decides for itself");
assertEq(rt.initWithXML("<i>", {}, null), false);

// Defaults and their getters.
rt.setFontSize(30);
assertEq(rt.getFontSize(), 30);
rt.setAnchorTextUnderline(true);
assertEq([rt.isAnchorTextUnderlineEnabled(), rt.isAnchorTextDelEnabled()], [true, false]);
rt.setAnchorTextOutline(true, {r: 1, g: 2, b: 3}, 4);
assertEq([rt.isAnchorTextOutlineEnabled(), rt.getAnchorTextOutlineSize()], [true, 4]);
assertEq(rt.color3BWithString("#0a0b0c"), {r: 10, g: 11, b: 12});
assertEq(rt.stringWithColor3B({r: 10, g: 11, b: 12}), "#0a0b0c");
