// A skeleton drawn through the renderer and read back from GL (--gl): the body region (the red
// half of the page, 8 x 16 on the root), the hand's dot (the blue quarter tinted by the slot's
// orange: black) 20 to the right. (The debug lines go to a draw node, whose primitives the engine
// tests read.)
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var F = __test.env.FIXTURES;
var WHITE = [255, 255, 255, 255], RED = [255, 0, 0, 255], BLACK = [0, 0, 0, 255];

// Draws the node into a 32x32 render texture cleared to white; (x, y) from the bottom-left.
function render(node) {
    var rt = cc.RenderTexture.create(32, 32);
    rt.beginWithClear(1, 1, 1, 1);
    __test.render.visit(node);
    rt.end();
    var image = rt.newImage();
    return function (x, y) { return __test.render.imagePixel(image, x, 31 - y); };
}

var node = sp.SkeletonAnimation.createWithJsonFile(F + "/hero.json", F + "/hero.atlas");
node.setPosition(8, 8);
var px = render(node);
assertEq(px(8, 8), RED, "the body at the root");
assertEq(px(5, 2), RED, "the body's lower left");
assertEq(px(28, 8), BLACK, "the hand's dot, tinted");
assertEq(px(20, 24), WHITE, "nothing else");

// The arm turned 90 degrees: the hand's dot moves up to (18, 18).
node.setAnimation(0, "wave", false);
node.update(1);
px = render(node);
assertEq(px(18, 18), BLACK, "the dot follows the hand");
assertEq(px(28, 8), WHITE, "and has left its old place");

})();
