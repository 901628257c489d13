// A draw node's primitives in the window (--gl): each drawn alone over a black clear colour and read
// back where it must show and where it must not; then the node's opacity, a translucent colour,
// and the node's transform.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var director = cc.Director.getInstance();
var view = director.getOpenGLView();
view.setFrameSize(640, 480);
view.setDesignResolutionSize(640, 480, 2);
director.setClearColor({r: 0, g: 0, b: 0, a: 255});
var scene = new cc.Scene();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
for (var i = 0; i < 3; ++i) __test.render.frame(1 / 60);

var RED = {r: 255, g: 0, b: 0, a: 255}, GREEN = {r: 0, g: 255, b: 0, a: 255}, BLUE = {r: 0, g: 0, b: 255, a: 255};
var YELLOW = {r: 255, g: 255, b: 0, a: 255}, WHITE = {r: 255, g: 255, b: 255, a: 255};
var BLACK = [0, 0, 0];
function rgb(c) { return [c.r, c.g, c.b]; }
function near(px, want, d) {
    return px && Math.abs(px[0] - want[0]) <= d && Math.abs(px[1] - want[1]) <= d && Math.abs(px[2] - want[2]) <= d;
}
function p(x, y) { return {x: x, y: y}; }
function shown(node) {
    scene.addChild(node);
    for (var k = 0; k < 2; ++k) __test.render.frame(1 / 60);
}

// Each row: what is drawn, and points (window pixels, y up) with the colour they must show.
eachCase([
    ["a dot", function (d) { d.drawDot(p(100, 100), 20, RED); },
     [[100, 100, rgb(RED)], [115, 100, rgb(RED)], [100, 84, rgb(RED)], [125, 100, BLACK], [100, 125, BLACK]]],
    ["a segment with round ends", function (d) { d.drawSegment(p(100, 200), p(300, 200), 8, GREEN); },
     [[200, 200, rgb(GREEN)], [200, 205, rgb(GREEN)], [200, 213, BLACK], [95, 200, rgb(GREEN)],
      [305, 200, rgb(GREEN)], [90, 200, BLACK], [310, 200, BLACK]]],
    ["a sloping segment", function (d) { d.drawSegment(p(120, 420), p(520, 280), 6, GREEN); },
     [[320, 350, rgb(GREEN)], [320, 370, BLACK], [320, 330, BLACK]]],
    ["a solid rectangle", function (d) { d.drawSolidRect(p(350, 50), p(450, 150), BLUE); },
     [[400, 100, rgb(BLUE)], [352, 52, rgb(BLUE)], [460, 100, BLACK], [400, 160, BLACK]]],
    ["a rectangle's outline", function (d) { d.drawRect(p(350, 50), p(450, 150), WHITE); },
     [[350, 100, rgb(WHITE)], [450, 100, rgb(WHITE)], [400, 150, rgb(WHITE)], [400, 100, BLACK]]],
    ["a polygon with a border", function (d) {
        d.drawPolygon([p(100, 300), p(300, 300), p(300, 440), p(100, 440)], 4, YELLOW, 3, BLUE);
    }, [[200, 370, rgb(YELLOW)], [100, 370, rgb(BLUE)], [102, 370, rgb(BLUE)], [95, 370, BLACK]]],
    ["a solid polygon", function (d) { d.drawSolidPoly([p(400, 300), p(600, 300), p(500, 440)], 3, RED); },
     [[500, 350, rgb(RED)], [420, 420, BLACK]]],
    ["a triangle", function (d) { d.drawTriangle(p(400, 300), p(600, 300), p(500, 440), GREEN); },
     [[500, 350, rgb(GREEN)], [420, 420, BLACK]]],
    ["a solid circle", function (d) { d.drawSolidCircle(p(500, 200), 40, 0, 32, BLUE); },
     [[500, 200, rgb(BLUE)], [530, 200, rgb(BLUE)], [550, 200, BLACK]]],
    ["a circle's outline", function (d) {
        d.setLineWidth(4);
        d.drawCircle(p(500, 200), 40, 0, 64, false, WHITE);
    }, [[540, 200, rgb(WHITE)], [460, 200, rgb(WHITE)], [500, 200, BLACK], [550, 200, BLACK]]],
    ["a line", function (d) {
        d.setLineWidth(4);
        d.drawLine(p(50, 60), p(250, 60), YELLOW);
    }, [[150, 60, rgb(YELLOW)], [150, 70, BLACK]]],
    ["points of a size", function (d) { d.drawPoints([p(300, 100), p(340, 100)], 2, 8, RED); },
     [[300, 100, rgb(RED)], [342, 102, rgb(RED)], [320, 100, BLACK]]],
    ["a point", function (d) { d.drawPoint(p(300, 100), 10, GREEN); }, [[303, 103, rgb(GREEN)], [310, 100, BLACK]]],
    ["a cubic curve", function (d) {
        d.setLineWidth(4);
        d.drawCubicBezier(p(100, 100), p(100, 200), p(300, 200), p(300, 100), 40, WHITE);
    }, [[200, 175, rgb(WHITE)], [200, 140, BLACK], [100, 101, rgb(WHITE)]]],
    ["a quadratic curve", function (d) {
        d.setLineWidth(4);
        d.drawQuadBezier(p(100, 100), p(200, 300), p(300, 100), 40, RED);
    }, [[200, 200, rgb(RED)], [200, 150, BLACK]]],
], function (row) {
    var d = cc.DrawNode.create();
    row[1](d);
    shown(d);
    row[2].forEach(function (pt) {
        var px = __test.render.framePixel(pt[0], pt[1]);
        assert(near(px, pt[2], 40), row[0] + ": at (" + pt[0] + ", " + pt[1] + ") want " + pt[2] + ", got " + px);
    });
    d.removeFromParent();
});

// The node's opacity, a translucent colour, and the node's own transform.
var d = cc.DrawNode.create();
d.drawDot(p(100, 100), 20, RED);
d.drawDot(p(200, 100), 20, {r: 255, g: 255, b: 255, a: 128});
shown(d);
var half = __test.render.framePixel(200, 100);
assert(near(half, [128, 128, 128], 20), "a colour of alpha 128 over black: " + half);
d.setOpacity(0);
for (i = 0; i < 2; ++i) __test.render.frame(1 / 60);
assert(near(__test.render.framePixel(100, 100), BLACK, 4), "nothing at opacity 0: " + __test.render.framePixel(100, 100));
d.setOpacity(128);
for (i = 0; i < 2; ++i) __test.render.frame(1 / 60);
assert(near(__test.render.framePixel(100, 100), [128, 0, 0], 20), "half at opacity 128: " + __test.render.framePixel(100, 100));
d.setOpacity(255);
d.setPosition(p(300, 200));
for (i = 0; i < 2; ++i) __test.render.frame(1 / 60);
assert(near(__test.render.framePixel(400, 300), rgb(RED), 40), "moved with the node: " + __test.render.framePixel(400, 300));
assert(near(__test.render.framePixel(100, 100), BLACK, 4), "not where it was: " + __test.render.framePixel(100, 100));
d.clear();
for (i = 0; i < 2; ++i) __test.render.frame(1 / 60);
assert(near(__test.render.framePixel(400, 300), BLACK, 4), "nothing once cleared: " + __test.render.framePixel(400, 300));
d.removeFromParent();
})();
