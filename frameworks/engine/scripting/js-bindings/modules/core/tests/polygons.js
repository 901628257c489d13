// jsb.PolygonInfo and jsb.AutoPolygon: outlines traced from a picture's alpha, simplified, grown to
// keep every opaque pixel, cut into triangles; polygon sprites drawing those triangles.
(function () {
var FIX = __test.env.FIXTURES + "/polygon/";

// The classes: plain, on jsb, natives owned by their objects.
assertEq(typeof jsb.PolygonInfo, "function");
assertEq(typeof jsb.AutoPolygon, "function");
eachCase(["_className", "__is_ref", "extend"], function (name) {
    assert(!Object.prototype.hasOwnProperty.call(jsb.PolygonInfo.prototype, name), name);
    assertEq(jsb.PolygonInfo[name === "extend" ? name : "x"], undefined);
});
assertEq(Object.keys(jsb.PolygonInfo.prototype), ["__nativeObj", "rect", "filename", "getArea", "getTrianglesCount",
                                                  "getTriaglesCount", "getVertCount"]);
assertEq(Object.keys(jsb.AutoPolygon.prototype), ["__nativeObj"]);
assertEq(jsb.AutoPolygon.generatePolygon.length, 1);
assertEq(jsb.PolygonInfo.prototype.__nativeObj, true);

// A default info.
var empty = new jsb.PolygonInfo();
assertEq([empty.getArea(), empty.getTrianglesCount(), empty.getTriaglesCount(), empty.getVertCount()], [0, 0, 0, 0]);
assertEq(empty.rect, {x: 0, y: 0, width: 0, height: 0});
assertEq(empty.filename, "");
empty.rect = {x: 1, y: 2, width: 3, height: 4};
assertEq(empty.rect, {x: 1, y: 2, width: 3, height: 4});
empty.rect = 5;
assertEq(empty.rect, {x: 0, y: 0, width: 0, height: 0}, "no rectangle: the zero one");
empty.filename = "a.png";
assertEq(empty.filename, "a.png");
empty.filename = {};
assertEq(empty.filename, "", "no text: the empty name");

// The rectangle picture: the outline is exact, two triangles of 800 square points.
var rect = jsb.AutoPolygon.generatePolygon(FIX + "rect.png");
assert(rect instanceof jsb.PolygonInfo);
assertEq([rect.getArea(), rect.getTrianglesCount(), rect.getVertCount()], [800, 2, 4]);
assertEq(rect.getTriaglesCount(), rect.getTrianglesCount());
assertEq(rect.rect, {x: 0, y: 0, width: 64, height: 48});
assertEq(rect.filename, FIX + "rect.png");
// Within a rectangle of the picture; the defaults spelled out give the same.
var part = jsb.AutoPolygon.generatePolygon(FIX + "rect.png", {x: 10, y: 8, width: 40, height: 20});
assertEq([part.getArea(), part.rect], [800, {x: 10, y: 8, width: 40, height: 20}]);
var spelled = jsb.AutoPolygon.generatePolygon(FIX + "rect.png", {x: 0, y: 0, width: 0, height: 0}, 2, 0.05);
assertEq([spelled.getArea(), spelled.getVertCount()], [800, 4]);

// The disc: 1804 opaque pixels. The simplified outline has far fewer corners than the traced one
// and, grown by epsilon, still holds every opaque pixel.
var disc = jsb.AutoPolygon.generatePolygon(FIX + "disc.png");
var discExact = jsb.AutoPolygon.generatePolygon(FIX + "disc.png", {x: 0, y: 0, width: 0, height: 0}, 0);
assertEq(discExact.getArea(), 1804, "epsilon 0: the pixel outline itself");
assert(disc.getVertCount() < discExact.getVertCount() / 2, disc.getVertCount() + " of " + discExact.getVertCount());
assert(disc.getArea() >= 1804 && disc.getArea() < Math.PI * 28 * 28, "area " + disc.getArea());
assertEq(disc.getTrianglesCount(), disc.getVertCount() - 2, "a simple polygon in vertices - 2 triangles");
var coarse = jsb.AutoPolygon.generatePolygon(FIX + "disc.png", {x: 0, y: 0, width: 0, height: 0}, 8);
assert(coarse.getVertCount() < disc.getVertCount(), "a larger epsilon: fewer corners");
assert(coarse.getArea() >= 1804 && coarse.getArea() <= 64 * 64, "kept inside the picture: " + coarse.getArea());

// The threshold: alpha 100 is above 0.05 and below 0.5.
assertEq(jsb.AutoPolygon.generatePolygon(FIX + "alpha.png", {x: 0, y: 0, width: 0, height: 0}, 2, 0.05).getArea(), 1024);
assertEq(jsb.AutoPolygon.generatePolygon(FIX + "alpha.png", {x: 0, y: 0, width: 0, height: 0}, 2, 0.5).getArea(), 512);
// Nothing opaque, nothing readable: an empty info (still wrapped).
assertEq(jsb.AutoPolygon.generatePolygon(FIX + "clear.png").getTrianglesCount(), 0);
var missing = jsb.AutoPolygon.generatePolygon(FIX + "missing.png");
assertEq([missing.getArea(), missing.getVertCount()], [0, 0]);

// An auto-polygon object.
var ap = new jsb.AutoPolygon(FIX + "rect.png");
assert(ap instanceof jsb.AutoPolygon);
new jsb.AutoPolygon();  // the empty name
__test.gc();

// Errors.
eachCase([
    [function () { jsb.AutoPolygon.generatePolygon(); }, "js_engine_AutoPolygon_generatePolygon : wrong number of arguments"],
    [function () { jsb.AutoPolygon.generatePolygon(FIX + "rect.png", {x: 0, y: 0, width: 0, height: 0}, 2, 0.05, 1); },
     "js_engine_AutoPolygon_generatePolygon : wrong number of arguments"],
    [function () { jsb.AutoPolygon.generatePolygon(FIX + "rect.png", {x: 0, y: 0, width: 0, height: 0}, NaN); },
     "js_engine_AutoPolygon_generatePolygon : Error processing arguments"],
    [function () { jsb.AutoPolygon.generatePolygon(FIX + "rect.png", 5); },
     "js_engine_AutoPolygon_generatePolygon : Error processing arguments"],
    [function () { jsb.AutoPolygon.generatePolygon({}); }, "js_engine_AutoPolygon_generatePolygon : Error processing arguments"],
    [function () { new jsb.AutoPolygon({}); }, "js_engine_AutoPolygon_constructor : Error processing arguments"],
    [function () { empty.getArea(1); }, "js_engine_PolygonInfo_getArea : wrong number of arguments: 1, was expecting 0"],
    [function () { empty.getVertCount(1, 2); }, "js_engine_PolygonInfo_getVertCount : wrong number of arguments: 2, was expecting 0"],
    [function () { jsb.PolygonInfo.prototype.getArea.call({}); }, "js_engine_PolygonInfo_getArea : Invalid Native Object"],
    [function () { jsb.PolygonInfo.prototype.getTrianglesCount.call(ap); }, "js_engine_PolygonInfo_getTrianglesCount : Invalid Native Object"],
    [function () { return Object.getOwnPropertyDescriptor(jsb.PolygonInfo.prototype, "rect").get.call({}); },
     "js_get_PolygonInfo_rect : Invalid native object."],
    [function () { Object.getOwnPropertyDescriptor(jsb.PolygonInfo.prototype, "filename").set.call({}, "x"); },
     "js_set_PolygonInfo_filename : Invalid native object."],
], function (row) { assertThrows(row[0], row[1]); });

// Polygon sprites.
var sprite = new cc.Sprite();
assertEq(sprite.initWithPolygon(rect), true);
assertEq([sprite.getContentSize().width, sprite.getContentSize().height], [64, 48]);
assertEq(sprite.getTexture() !== null, true);
var plain = new cc.Sprite();
assertEq(plain.initWithPolygon(empty), false, "a file that gives no texture");
eachCase([
    [function () { sprite.initWithPolygon(); }, "js_engine_Sprite_initWithPolygon : wrong number of arguments: 0, was expecting 1"],
    [function () { sprite.setPolygonInfo(rect, rect); }, "js_engine_Sprite_setPolygonInfo : wrong number of arguments: 2, was expecting 1"],
    [function () { sprite.initWithPolygon({}); }, "Invalid Native Object"],
    [function () { sprite.setPolygonInfo(ap); }, "Invalid Native Object"],
    [function () { sprite.initWithPolygon(5); }, "js_engine_Sprite_initWithPolygon : Error processing arguments"],
    [function () { sprite.initWithPolygon(null); }, "js_engine_Sprite_initWithPolygon : Error processing arguments"],
    [function () { sprite.setPolygonInfo(null); }, "js_engine_Sprite_setPolygonInfo : Error processing arguments"],
    [function () { cc.Sprite.prototype.setPolygonInfo.call(new cc.Node(), rect); }, "js_engine_Sprite_setPolygonInfo : Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });

// Drawn as triangles: the polygon's vertices instead of a quad's.
var scene = new cc.Scene();
var director = cc.Director.getInstance();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
__test.step(1 / 60);
var node = new cc.Sprite();
node.initWithFile(FIX + "opaque.png");
scene.addChild(node);
__test.step(1 / 60);
var quadVertices = __test.render.vertices();
node.setPolygonInfo(disc);
__test.step(1 / 60);
assertEq(__test.render.vertices(), quadVertices - 4 + disc.getVertCount(), "the disc's triangles: its vertices");
node.setPolygonInfo(empty);
__test.step(1 / 60);
assertEq(__test.render.vertices(), quadVertices, "an empty info: the quad again");
node.setPolygonInfo(disc);
node.setTextureRect({x: 0, y: 0, width: 32, height: 32});
__test.step(1 / 60);
assertEq(__test.render.vertices(), quadVertices, "a new texture rectangle: the quad again");
// The sprite keeps a copy: the info's object may go.
var kept = jsb.AutoPolygon.generatePolygon(FIX + "rect.png");
node.setPolygonInfo(kept);
kept = null;
__test.gc();
__test.step(1 / 60);
assertEq(__test.render.vertices(), quadVertices, "the rectangle's 4 vertices, from the copy");
scene.removeAllChildren();
director.replaceScene(new cc.Scene());
__test.step(1 / 60);
})();
