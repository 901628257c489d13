// Polygon sprites read back from GL (--gl): only the polygon's triangles are drawn, with the
// texture's pixels at their places.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var FIX = __test.env.FIXTURES + "/polygon/";
var RED = [255, 0, 0, 255], CLEAR = [0, 0, 0, 0];

// The node drawn into a 64x64 render texture; pixels from the bottom-left.
function render(node) {
    var rt = cc.RenderTexture.create(64, 64);
    rt.beginWithClear(0, 0, 0, 0);
    __test.render.visit(node);
    rt.end();
    var image = rt.newImage();
    return function (x, y) { return __test.render.imagePixel(image, x, 63 - y); };
}

// An opaque red picture drawn through the disc's polygon: a red disc, nothing in the corners.
var sprite = new cc.Sprite();
sprite.initWithFile(FIX + "opaque.png");
sprite.setPosition(32, 32);
var full = render(sprite);
eachCase([[1, 1], [62, 62], [32, 32]], function (p) { assertEq(full(p[0], p[1]), RED, "the whole picture"); });
sprite.setPolygonInfo(jsb.AutoPolygon.generatePolygon(FIX + "disc.png"));
var px = render(sprite);
eachCase([[32, 32], [32, 10], [10, 32], [52, 32], [32, 54], [20, 20]], function (p) {
    assertEq(px(p[0], p[1]), RED, "inside the disc " + p);
});
eachCase([[1, 1], [62, 1], [1, 62], [62, 62], [4, 4], [59, 59]], function (p) {
    assertEq(px(p[0], p[1]), CLEAR, "outside the disc's polygon " + p);
});

// initWithPolygon: the rectangle picture's polygon over its own picture.
var rect = new cc.Sprite();
assertEq(rect.initWithPolygon(jsb.AutoPolygon.generatePolygon(FIX + "rect.png")), true);
rect.setPosition(32, 32);
var r = render(rect);
// The picture is 64 x 48 centred: its opaque part, x 10..49 and y 8..27 from its top, is x 10..49
// and y 28..47 here.
assertEq(r(30, 40), [40, 200, 90, 255]);
assertEq(r(5, 40), CLEAR);
assertEq(r(30, 20), CLEAR);
})();
