// Widgets take their colour and opacity to the renderers they hold (--gl): each widget is drawn
// alone over a black clear colour and read back as it is, tinted red, faded out and half faded;
// then widgets under parents that cascade colour and opacity, and a cascade switched off.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var director = cc.Director.getInstance();
var view = director.getOpenGLView();
var W = 640, H = 480;
view.setFrameSize(W, H);
view.setDesignResolutionSize(W, H, 2);
director.setClearColor({r: 0, g: 0, b: 0, a: 255});
var scene = new cc.Scene();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
for (var i = 0; i < 3; ++i) __test.render.frame(1 / 60);

var WHITE = {r: 255, g: 255, b: 255}, RED = {r: 255, g: 0, b: 0};
var FONT = "Arial";

// What the frame shows inside a node's box (the scene's space is the window's): how many pixels
// are lit (brighter than the black clear colour) and the brightest value of each channel.
function look(node) {
    var box = node.getBoundingBox();
    var p = node.getParent();
    while (p && p !== scene) {  // into the scene's space (parents here are only moved)
        box.x += p.getPositionX() - p.getAnchorPointInPoints().x;
        box.y += p.getPositionY() - p.getAnchorPointInPoints().y;
        p = p.getParent();
    }
    var seen = {lit: 0, r: 0, g: 0, b: 0, most: 0, box: JSON.stringify(box)};
    for (var y = Math.floor(box.y) - 2; y < box.y + box.height + 2; y += 1) {
        for (var x = Math.floor(box.x) - 2; x < box.x + box.width + 2; x += 1) {
            var c = __test.render.framePixel(x, y);
            if (!c) continue;
            var most = Math.max(c[0], c[1], c[2]);
            if (most > 40) seen.lit += 1;
            seen.r = Math.max(seen.r, c[0]);
            seen.g = Math.max(seen.g, c[1]);
            seen.b = Math.max(seen.b, c[2]);
            seen.most = Math.max(seen.most, most);
        }
    }
    return seen;
}
function frameOf(node) {
    for (var k = 0; k < 2; ++k) __test.render.frame(1 / 60);
    return look(node);
}

function text(s, size) { return ccui.Text.create(s, FONT, size || 40); }
function richText() {
    var rich = ccui.RichText.create();
    rich.pushBackElement(ccui.RichElementText.create(1, WHITE, 255, "Ván 1: 40", FONT, 36));
    return rich;
}
function listView() {
    var list = ccui.ListView.create();
    list.setDirection(1);
    list.setContentSize({width: 240, height: 120});
    list.setBackGroundColorType(1);
    list.setBackGroundColor({r: 200, g: 200, b: 200});
    list.pushBackCustomItem(text("Ván 2: 15", 32));
    return list;
}
function layout() {
    var l = ccui.Layout.create();
    l.setContentSize({width: 120, height: 60});
    l.setBackGroundColorType(1);
    l.setBackGroundColor({r: 200, g: 200, b: 200});
    return l;
}
function slider() {
    var s = ccui.Slider.create("res/tile.png", "res/star.png");
    s.setPercent(50);
    return s;
}
function checkBox() {
    var c = ccui.CheckBox.create("res/tile.png", "res/star.png");
    c.setSelected(true);
    return c;
}
function titledButton(image) {
    var b = image ? ccui.Button.create(image) : ccui.Button.create();
    b.setTitleText("Xóa kỷ lục");
    b.setTitleFontSize(32);
    return b;
}
function textField() {
    var f = ccui.TextField.create("Nhập tên của bạn", FONT, 32);
    f.setString("Lan Minh");
    return f;
}
function editBox() {
    var e = ccui.EditBox.create({width: 200, height: 48}, "res/tile.png");
    e.setString("Minh");
    return e;
}

// Each widget as the game makes it; all of them show some green when drawn as they are, so a red
// tint that reaches their renderers leaves none.
var widgets = [
    ["Text", function () { return text("Người chơi"); }],
    ["Text with a text colour", function () { var t = text("Người chơi"); t.setTextColor({r: 255, g: 255, b: 255, a: 255}); return t; }],
    ["TextBMFont", function () { return ccui.TextBMFont.create("SCORE 10", "res/font/pixel.fnt"); }],
    ["TextAtlas", function () { return ccui.TextAtlas.create("0000", "res/tile.png", 16, 16, "0"); }],
    ["Button with an image and a title", function () { return titledButton("res/tile.png"); }],
    ["Button with only a title", function () { return titledButton(null); }],
    ["ImageView", function () { return ccui.ImageView.create("res/tile.png"); }],
    ["LoadingBar", function () { return ccui.LoadingBar.create("res/tile.png", 100); }],
    ["Slider", slider],
    ["CheckBox", checkBox],
    ["TextField", textField],
    ["EditBox", editBox],
    ["RichText", richText],
    ["Layout with a background colour", layout],
    ["ListView with an item", listView],
];

eachCase(widgets, function (row) {
    var name = row[0];
    var w = row[1]();
    assert(w, name + ": made");
    w.setPosition({x: W / 2, y: H / 2});
    scene.addChild(w);

    var plain = frameOf(w);
    assert(plain.lit > 30 && plain.g > 120, name + ": drawn, with green in it: " + JSON.stringify(plain));

    w.setColor(RED);
    var red = frameOf(w);
    assert(red.lit > 10, name + ": still drawn when tinted red: " + JSON.stringify(red));
    assert(red.g < 30 && red.b < 30, name + ": tinted red, no green or blue left: " + JSON.stringify(red));
    assertEq([w.getDisplayedColor().r, w.getDisplayedColor().g, w.getDisplayedColor().b], [255, 0, 0],
             name + ": its displayed colour");
    w.setColor(WHITE);
    var back = frameOf(w);
    assert(back.g > 120, name + ": white again: " + JSON.stringify(back));

    w.setOpacity(0);
    var gone = frameOf(w);
    assert(gone.most <= 8, name + ": nothing drawn at opacity 0: " + JSON.stringify(gone));

    w.setOpacity(128);
    var half = frameOf(w);
    assert(half.most >= plain.most * 0.3 && half.most <= plain.most * 0.7,
           name + ": half as bright at opacity 128: " + JSON.stringify(half) + " against " + JSON.stringify(plain));
    w.setOpacity(255);
    var whole = frameOf(w);
    assert(Math.abs(whole.most - plain.most) <= 8, name + ": whole again: " + JSON.stringify(whole));
    w.removeFromParent();
});

// Parents that cascade reach the renderers of the widgets under them: a node that cascades, a
// layout (a widget), and a fade running on the parent.
eachCase([
    ["a node that cascades", function () {
        var n = new cc.Node();
        n.setCascadeColorEnabled(true);
        n.setCascadeOpacityEnabled(true);
        return n;
    }],
    ["a layout", function () { return ccui.Layout.create(); }],
], function (row) {
    var parent = row[1]();
    parent.setPosition({x: 0, y: 0});
    var t = text("Người chơi");
    t.setPosition({x: W / 2, y: H / 2});
    var b = titledButton(null);
    b.setPosition({x: W / 2, y: H / 2 - 80});
    parent.addChild(t);
    parent.addChild(b);
    scene.addChild(parent);
    var plain = [frameOf(t), frameOf(b)];
    plain.forEach(function (p) { assert(p.lit > 30 && p.g > 120, row[0] + ": drawn: " + JSON.stringify(p)); });
    parent.setColor(RED);
    [frameOf(t), frameOf(b)].forEach(function (p) {
        assert(p.lit > 10 && p.g < 30 && p.b < 30, row[0] + ": its red reaches the text: " + JSON.stringify(p));
    });
    parent.setColor(WHITE);
    parent.setOpacity(0);
    [frameOf(t), frameOf(b)].forEach(function (p) {
        assert(p.most <= 8, row[0] + ": its opacity 0 reaches the text: " + JSON.stringify(p));
    });
    parent.setOpacity(255);
    // A fade on the parent: after it, nothing of the children shows.
    parent.runAction(cc.FadeOut.create(0.1));
    for (var k = 0; k < 20; ++k) __test.render.frame(1 / 60);
    [frameOf(t), frameOf(b)].forEach(function (p) {
        assert(p.most <= 8, row[0] + ": faded out with its parent: " + JSON.stringify(p));
    });
    parent.removeFromParent();
});

// A widget's cascade can be switched off: its renderers are then drawn as they are.
var t = text("Người chơi");
t.setPosition({x: W / 2, y: H / 2});
scene.addChild(t);
assertEq([t.isCascadeColorEnabled(), t.isCascadeOpacityEnabled()], [true, true], "a widget cascades");
t.setColor(RED);
t.setCascadeColorEnabled(false);
var own = frameOf(t);
assert(own.g > 120, "no cascade: the text is white again: " + JSON.stringify(own));
t.setCascadeColorEnabled(true);
assert(frameOf(t).g < 30, "cascading again: red");
var copy = t.clone();
assertEq([copy.isCascadeColorEnabled(), copy.getColor().g], [true, 0], "a clone cascades with the same colour");
t.removeFromParent();
})();
