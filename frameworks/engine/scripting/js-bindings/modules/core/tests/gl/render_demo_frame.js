// The demo game's scene drawn in the window (--gl, root demo/): frames read back from the window
// show its sprites where they are, and moving.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
require("src/demo_scene.js");
var director = cc.Director.getInstance();
var scene = DemoScene.create();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
var hero = DemoScene.nodes.hero;
var BACKGROUND = [20, 24, 48, 255];

function near(px, rgb, d) {
    return px && Math.abs(px[0] - rgb[0]) <= d && Math.abs(px[1] - rgb[1]) <= d && Math.abs(px[2] - rgb[2]) <= d;
}
// The hero's body a little below its centre (its eye is above).
function heroPixel(x, y) { return __test.render.framePixel(Math.round(x), Math.round(y) - 4); }

var size = __test.render.frame(1 / 60);
assert(size.width > 0 && size.height > 0, "a frame of the window: " + JSON.stringify(size));
size = __test.render.frame(1 / 60);
var x0 = hero.getPositionX(), y0 = hero.getPositionY();
assert(near(heroPixel(x0, y0), DemoScene.layout.heroColour, 45), "the hero at (" + x0 + ", " + y0 + "): " +
       heroPixel(x0, y0));
assertEq(__test.render.framePixel(size.width - 2, 2), BACKGROUND, "the clear colour below the ground");
// The ground's tiles: grass along the top of the strip, as drawn by one batch node.
var grass = __test.render.framePixel(100, 48 + 12);
assert(grass && grass[1] > 150 && grass[0] < 100, "grass on the ground: " + grass);
assert(__test.render.drawCalls() >= 3 && __test.render.drawCalls() <= 6, "a few draws: " + __test.render.drawCalls());

// Half a second later everything moved: the hero 75 points on, the gems along their wave.
for (var i = 0; i < 30; ++i) __test.render.frame(1 / 60);
var x1 = hero.getPositionX(), y1 = hero.getPositionY();
assert(Math.abs(x1 - x0) > 60, "the hero moved: " + x0 + " -> " + x1);
assert(near(heroPixel(x1, y1), DemoScene.layout.heroColour, 45), "the hero drawn at its new place: " +
       heroPixel(x1, y1));
assert(!near(heroPixel(x0, y0), DemoScene.layout.heroColour, 45), "and no longer at the old one: " + heroPixel(x0, y0));
})();
