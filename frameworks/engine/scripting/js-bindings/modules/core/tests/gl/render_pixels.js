// Drawing read back from GL (--gl): sprites with flips and a rotated frame, a batch node, progress
// timers at 25%, blend functions, all drawn into render textures whose pixels come back through
// newImage; textures with GL names; script shaders with their logs.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var F = __test.env.FIXTURES + "/render/";
var cache = cc.Director.getInstance().getTextureCache();
var quad = cache.addImage(F + "quad4.png");
var sheet = cache.addImage(F + "sheet.png");
assert(quad.getName() > 0 && sheet.getName() > 0, "textures have GL names");
var RED = [255, 0, 0, 255], GREEN = [0, 255, 0, 255], BLUE = [0, 0, 255, 255], WHITE = [255, 255, 255, 255];
var CLEAR = [0, 0, 0, 0];

// Draws the nodes into a 16x16 render texture cleared to the colour; the image's rows run from the
// top, so a pixel at (x, y) from the bottom-left is image pixel (x, 15 - y).
function render(nodes, clear) {
    var rt = cc.RenderTexture.create(16, 16);
    clear = clear || [0, 0, 0, 0];
    rt.beginWithClear(clear[0], clear[1], clear[2], clear[3]);
    nodes.forEach(function (n) { __test.render.visit(n); });
    rt.end();
    var image = rt.newImage();
    return function (x, y) { return __test.render.imagePixel(image, x, 15 - y); };
}

// A 4x4 sprite centred at (4, 4): it covers x and y from 2 to 5; its top-left quadrant is x 2-3,
// y 4-5.
function quadSprite(setUp) {
    var s = new cc.Sprite();
    s.initWithTexture(quad);
    s.setPositionX(4);
    s.setPositionY(4);
    if (setUp) setUp(s);
    return s;
}
function corners(px) { return [px(2, 5), px(5, 5), px(2, 2), px(5, 2)]; }  // TL, TR, BL, BR

// [what, sprite set-up, colours at top-left, top-right, bottom-left, bottom-right]
var SPRITES = [
    ["plain", null, [RED, GREEN, BLUE, WHITE]],
    ["flipped x", function (s) { s.setFlippedX(true); }, [GREEN, RED, WHITE, BLUE]],
    ["flipped y", function (s) { s.setFlippedY(true); }, [BLUE, WHITE, RED, GREEN]],
    ["flipped both", function (s) { s.setFlippedX(true); s.setFlippedY(true); }, [WHITE, BLUE, GREEN, RED]],
    ["rotated frame of the sheet", function (s) {
        s.initWithSpriteFrame(cc.SpriteFrame.createWithTexture(sheet, {x: 4, y: 0, width: 4, height: 4}, true,
                                                               {x: 0, y: 0}, {width: 4, height: 4}));
    }, [RED, GREEN, BLUE, WHITE]],
    ["rotated frame flipped x", function (s) {
        s.initWithSpriteFrame(cc.SpriteFrame.createWithTexture(sheet, {x: 4, y: 0, width: 4, height: 4}, true,
                                                               {x: 0, y: 0}, {width: 4, height: 4}));
        s.setFlippedX(true);
    }, [GREEN, RED, WHITE, BLUE]],
    ["a part of the texture", function (s) { s.setTextureRect({x: 2, y: 0, width: 2, height: 2}); },
     [CLEAR, CLEAR, CLEAR, CLEAR]],
    ["hidden", function (s) { s.setVisible(false); }, [CLEAR, CLEAR, CLEAR, CLEAR]],
];
eachCase(SPRITES, function (row) {
    assertEq(corners(render([quadSprite(row[1])])), row[2]);
});
// The part: the green 2x2 only, centred at (4, 4).
var part = render([quadSprite(function (s) { s.setTextureRect({x: 2, y: 0, width: 2, height: 2}); })]);
assertEq([part(3, 3), part(4, 4), part(2, 2), part(5, 5)], [GREEN, GREEN, CLEAR, CLEAR]);
// Opacity of a premultiplied texture darkens the colour with it.
var faded = render([quadSprite(function (s) { s.setOpacity(128); })]);
assertEq(faded(2, 5), [128, 0, 0, 128]);

// A batch node draws its sprites in one go, each at its own place.
var batch = cc.SpriteBatchNode.createWithTexture(quad);
var left = new cc.Sprite(), right = new cc.Sprite();
left.initWithTexture(quad);
right.initWithTexture(quad);
left.setPositionX(4);
left.setPositionY(4);
right.setPositionX(12);
right.setPositionY(12);
right.setFlippedX(true);
batch.addChild(left);
batch.addChild(right);
var batched = render([batch]);
assertEq(corners(batched), [RED, GREEN, BLUE, WHITE], "first sprite of the batch");
assertEq([batched(10, 13), batched(13, 13), batched(8, 8)], [GREEN, RED, CLEAR], "second sprite, flipped");

// Progress timers at 25%: radial from twelve o'clock, clockwise: the top-right quadrant; a bar
// growing from the left: the first of its four columns.
function timer(type, setUp) {
    var t = cc.ProgressTimer.create(quadSprite());
    t.setType(type);
    t.setPercentage(25);
    t.setPositionX(4);
    t.setPositionY(4);
    t.setAnchorPoint ? t.setAnchorPoint({x: 0.5, y: 0.5}) : null;
    if (setUp) setUp(t);
    return t;
}
var radial = render([timer(0)]);
assertEq(corners(radial), [CLEAR, GREEN, CLEAR, CLEAR], "radial 25%");
var reversed = render([timer(0, function (t) { t.setReverseDirection(true); })]);
assertEq(corners(reversed), [RED, CLEAR, CLEAR, CLEAR], "radial 25% anticlockwise");
var bar = render([timer(1, function (t) { t.setMidpoint({x: 0, y: 0.5}); t.setBarChangeRate({x: 1, y: 0}); })]);
assertEq([bar(2, 5), bar(2, 2), bar(3, 5), bar(5, 2)], [RED, BLUE, CLEAR, CLEAR], "bar 25% from the left");
var half = render([timer(1, function (t) {
    t.setMidpoint({x: 0.5, y: 0});
    t.setBarChangeRate({x: 0, y: 1});
    t.setPercentage(50);
})]);
assertEq(corners(half), [CLEAR, CLEAR, BLUE, WHITE], "bar 50% from the bottom");

// Blend functions over a blue background: [src, dst] and the colour of the red quadrant.
var BLENDS = [
    [[1, 0x303], RED],             // ONE, ONE_MINUS_SRC_ALPHA (premultiplied)
    [[1, 1], [255, 0, 255, 255]],  // ONE, ONE: added
    [[0, 1], BLUE],                // ZERO, ONE: nothing of the sprite
    [[1, 0], RED],                 // ONE, ZERO: the sprite only
    [[0x306, 0], [0, 0, 0, 255]],  // DST_COLOR, ZERO: red times blue
];
eachCase(BLENDS, function (row) {
    var px = render([quadSprite(function (s) { s.setBlendFunc({src: row[0][0], dst: row[0][1]}); })], [0, 0, 1, 1]);
    assertEq(px(2, 5), row[1]);
    assertEq(px(10, 10), BLUE, "the background");
});

// A render texture shows in another: its sprite draws the texture upright.
var inner = cc.RenderTexture.create(4, 4);
inner.beginWithClear(0, 1, 0, 1);
inner.end();
inner.setPositionX(8);
inner.setPositionY(8);
var outer = render([inner]);
assertEq([outer(6, 6), outer(9, 9), outer(4, 4)], [GREEN, GREEN, CLEAR]);
// Clearing between begin and end takes its place among the drawing.
var rt = cc.RenderTexture.create(16, 16);
rt.begin();
__test.render.visit(quadSprite());
rt.clear(0, 0, 1, 1);
rt.end();
assertEq(__test.render.imagePixel(rt.newImage(), 2, 10), BLUE, "the clear came after the sprite");

// Script shaders: ES-style sources compile; a broken one gives its log.
var vertex = "attribute vec4 a_position;\nvoid main() { gl_Position = CC_MVPMatrix * a_position; }\n";
var fragment = "#ifdef GL_ES\nprecision mediump float;\n#endif\nuniform lowp vec4 u_color;\n" +
               "void main() { gl_FragColor = u_color; }\n";
var program = cc.GLProgram.createWithByteArrays(vertex, fragment);
assert(program.link(), "links");
assert(program.getUniformLocation("u_color") >= 0, "a uniform location");
assertEq(program.getUniform("u_color").name, "u_color");
assertEq(program.getUniform("missing"), null);
assert(program.getAttribLocation("a_position") === 0, "a_position at 0");
var broken = new cc.GLProgram();
assertEq(broken.initWithString(vertex, "void main() { gl_FragColor = undefinedThing; }"), false);
assert(/undefinedThing/.test(broken.getFragmentShaderLog()), "the log names the fault: " + broken.getFragmentShaderLog());
assertEq(broken.link(), false);
var state = cc.GLProgramState.create(program);
var calls = 0;
state.setUniformCallback("u_color", function (p, u) { calls++; assertEq([p, u.name], [program, "u_color"]); });
state.applyUniforms();
assertEq(calls, 1);
})();
