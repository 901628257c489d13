// Terrain from committed height maps: heights at vertices and between them, a ramp's normal, a
// vertical ray meeting getHeight, the description conversion (at most four detail maps), the
// normal output refusing objects, terrains that cannot be made; sky boxes, cube textures and
// billboards without a window.
(function () {
var FIX = __test.env.FIXTURES + "/";
function near(a, b, eps) { return Math.abs(a - b) <= (eps || 1e-4); }
function ramp(extra) {
    var d = {heightMap: FIX + "ramp.png", alphaMap: "", chunkSize: {width: 2, height: 2}, mapHeight: 10,
             mapScale: 1, detailMap: []};
    for (var k in extra) d[k] = extra[k];
    return d;
}

// ramp.png: 5 x 5, its gray 0, 64, 128, 192, 255 from left to right; mapScale 1 centres it on
// x and z in [-2, 2].
var t = jsb.Terrain.create(ramp());
assert(t instanceof jsb.Terrain, "the terrain loads");
var G = [0, 64, 128, 192, 255];
var HEIGHTS = [
    // [x, z, expected]: the vertices, then midpoints (bilinear)
    [-2, 0, 0], [-1, 0, 64 / 255 * 10], [0, 1, 128 / 255 * 10], [1, -2, 192 / 255 * 10], [2, 2, 10],
    [-1.5, 0, 32 / 255 * 10], [0.5, 0.5, 160 / 255 * 10], [1.75, -1, (192 + 0.75 * 63) / 255 * 10],
];
eachCase(HEIGHTS, function (row) {
    assert(near(t.getHeight(row[0], row[1]), row[2], 1e-3), "two numbers: " + t.getHeight(row[0], row[1]));
    assert(near(t.getHeight({x: row[0], y: row[1]}), row[2], 1e-3), "a Vec2");
    assert(near(t.getHeight({x: row[0], y: row[1]}, null), row[2], 1e-3), "a Vec2 and no normal");
    assert(near(t.getHeight(row[0], row[1], null), row[2], 1e-3), "two numbers and no normal");
});
assertEq(t.getHeight(50, 50), 0, "outside the terrain");
eachCase([0, 1, 2, 3, 4], function (x) { assert(near(t.getImageHeight(x, 2), G[x] / 255, 1e-6), "image height"); });
assert(near(t.getMinHeight(), 0) && near(t.getMaxHeight(), 10), "min and max");
var size = t.getTerrainSize();
assertEq([size.width, size.height], [4, 4], "terrain size");
assertEq(t.getHeightData().length, 25, "a height a vertex");

// The ramp's normal: slope 64/255*10 along x, none along z.
var n = t.getNormal(2, 2), slope = 64 / 255 * 10, len = Math.sqrt(slope * slope + 1);
assert(near(n.x, -slope / len, 1e-3) && near(n.y, 1 / len, 1e-3) && near(n.z, 0, 1e-3), "normal " + JSON.stringify(n));

// A vertical ray meets the surface at getHeight.
eachCase([[0.3, 0.7], [-1.2, 1.9], [1.5, -0.25]], function (p) {
    var ray = {origin: {x: p[0], y: 100, z: p[1]}, direction: {x: 0, y: -1, z: 0}};
    var hit = t.getIntersectionPoint(ray);
    assert(near(hit.x, p[0], 1e-2) && near(hit.z, p[1], 1e-2), "hit under the origin " + JSON.stringify(hit));
    assert(near(hit.y, t.getHeight(p[0], p[1]), 2e-2), "at the height " + hit.y);
    var point = {x: 9, y: 9, z: 9};
    assertEq(t.getIntersectionPoint(ray, point), true, "the boolean form");
    assertEq(point, {x: 9, y: 9, z: 9}, "the point object is unchanged");
});
assertEq(t.getIntersectionPoint({origin: {x: 0, y: 100, z: 0}, direction: {x: 0, y: 1, z: 0}}, {x: 0, y: 0, z: 0}),
         false, "a ray going up misses");

// Chunks: a 4 x 4 grid in chunks of 2 x 2 cells.
var data = __test.d3.terrainData(t);
assertEq(data.chunks, 4, "four chunks");
assertEq([data.crackFixedType, data.skirtHeightRatio], [1, 1], "create's default crack fixing, skirt 1");
assertEq(__test.d3.terrainData(jsb.Terrain.create(ramp(), 0)).crackFixedType, 0, "a given crack fixing");
var hill = jsb.Terrain.create({heightMap: FIX + "hill.png", alphaMap: "", chunkSize: {width: 4, height: 4},
                               mapHeight: 4, mapScale: 0.5, detailMap: []});
assert(hill && near(hill.getHeight(0, 0), 228 / 255 * 4, 1e-3), "the hill's top at the centre");
assert(hill.getHeight(0, 0) > hill.getHeight(1, 0) && hill.getHeight(1, 0) > hill.getHeight(2, 0), "falls away");
var c = hill.convertToTerrainSpace({x: 0, y: 0});
assert(near(c.x, 4) && near(c.y, 4), "the centre is the middle pixel " + JSON.stringify(c));
hill.setLODDistance(1, 2, 3);
hill.setSkirtHeightRatio(2);
hill.setMaxDetailMapAmount(2);
hill.setDrawWire(true);
hill.setIsEnableFrustumCull(false);
hill.setLightDir({x: 0, y: -1, z: 0});

// ---- the description: detail maps ----
function maps(n) {
    var list = [];
    for (var i = 0; i < n; ++i) list.push({file: "d" + i + ".png", size: i + 1});
    return list;
}
var DETAILS = [
    // [detailMap value, count kept, files kept]
    [maps(2), 2, ["d0.png", "d1.png", "", ""]],
    [maps(4), 4, ["d0.png", "d1.png", "d2.png", "d3.png"]],
    [maps(7), 4, ["d0.png", "d1.png", "d2.png", "d3.png"]],
    [maps(0), 0, ["", "", "", ""]],
    // An element that does not convert keeps its default (logged); the others are read.
    [[5, {file: "a.png", size: 3}], 2, ["", "a.png", "", ""]],
    [undefined, 0, ["", "", "", ""]],
    [5, 0, ["", "", "", ""]],
];
eachCase(DETAILS, function (row) {
    var d = __test.d3.terrainData(jsb.Terrain.create(ramp({detailMap: row[0]})));
    assertEq(d.detailMapAmount, row[1], "count");
    assertEq(d.detailMaps.map(function (m) { return m.file; }), row[2], "files");
});
var kept = __test.d3.terrainData(jsb.Terrain.create(ramp({detailMap: maps(2)})));
assertEq(kept.detailMaps[1].size, 2, "the size of a detail map");
// A map scale that is not a number is NaN (not refused): the engine refuses the terrain.
__test.log();
assertEq(jsb.Terrain.create(ramp({mapScale: "wide"})), null, "NaN scale: no terrain");
// Terrains that cannot be made: null and a log line, no endless loop, no division by zero.
var NULLS = [
    ramp({chunkSize: {width: 0.5, height: 2}}), ramp({chunkSize: {width: 2, height: 0}}),
    ramp({mapScale: 0}), ramp({mapScale: Infinity}), ramp({mapHeight: NaN}),
    ramp({heightMap: ""}), ramp({heightMap: FIX + "none.png"}), ramp({heightMap: FIX + "sky_bad.png", mapScale: -1}),
];
eachCase(NULLS, function (d) { assertEq(jsb.Terrain.create(d), null); });
assert(__test.log().length >= NULLS.length, "each refusal is logged");
var fresh = new jsb.Terrain();
assertEq(fresh.initWithTerrainData(ramp(), 1), true, "initWithTerrainData");
assertEq(fresh.getHeightData().length, 25);

// ---- the normal output takes null only ----
assertThrows(function () { t.getHeight({x: 0, y: 0}, new cc.Node()); },
             "js_engine_3d_Terrain_getHeight : Error processing arguments");
assertThrows(function () { t.getHeight(0, 0, new cc.Node()); }, "js_engine_3d_Terrain_getHeight : Error processing arguments");
assertThrows(function () { t.getHeight(0, 0, {}); }, "js_engine_3d_Terrain_getHeight : Error processing arguments");

var MESSAGES = [
    [function () { t.getHeight(1, 2, 3); }, "js_engine_3d_Terrain_getHeight : wrong number of arguments"],
    [function () { t.getHeight(); }, "js_engine_3d_Terrain_getHeight : wrong number of arguments"],
    [function () { t.getHeight(NaN, 1); }, "js_engine_3d_Terrain_getHeight : wrong number of arguments"],
    [function () { t.setDetailMap(0, {}); }, "js_engine_3d_Terrain_setDetailMap : Error processing arguments"],
    [function () { jsb.Terrain.create(); }, "wrong number of arguments"],
    [function () { jsb.Terrain.create(5); }, "Error processing arguments"],
    [function () { jsb.Terrain.create(ramp(), {}); }, "Error processing arguments"],
    [function () { t.getHeightData(1); }, "wrong number of arguments"],
    [function () { jsb.Terrain.prototype.getHeightData.call({}, 1); }, "wrong number of arguments"],
    [function () { jsb.Terrain.prototype.getHeightData.call({}); }, "js_engine_Terrain_getHeightData : Invalid Native Object"],
    [function () { t.initWithTerrainData(5, 1); }, "Error processing arguments"],
    [function () { t.setAlphaMap({}); }, "Invalid Native Object"],
    [function () { t.setLightDir(5); }, "js_engine_3d_Terrain_setLightDir : Error processing arguments"],
];
eachCase(MESSAGES, function (row) { assertThrows(row[0], row[1]); });

// ---- sky boxes and cube textures: six square faces of one size ----
var F = ["px", "nx", "py", "ny", "pz", "nz"].map(function (f) { return FIX + "sky_" + f + ".png"; });
var cube = jsb.TextureCube.create(F[0], F[1], F[2], F[3], F[4], F[5]);
assert(cube instanceof jsb.TextureCube, "a cube texture");
cube.setTexParameters(0x2601, 0x2601, 0x812F, 0x812F);
cube.setTexParameters(-1, 0x2601, 0x812F, 0x812F);
assertEq(jsb.TextureCube.create(F[0], F[1], F[2], F[3], F[4], FIX + "sky_bad.png"), null, "a face of another shape");
assertEq(jsb.TextureCube.create(F[0], F[1], F[2], F[3], F[4], FIX + "none.png"), null, "a missing face");
var sky = jsb.Skybox.create(F[0], F[1], F[2], F[3], F[4], F[5]);
assert(sky instanceof jsb.Skybox, "a sky box");
sky.setTexture(cube);
sky.setTexture(null);
assert(jsb.Skybox.create() instanceof jsb.Skybox, "an empty sky box");
assertEq(new jsb.Skybox().init(F[0], F[1], F[2], F[3], F[4], FIX + "sky_bad.png"), false, "init refuses a bad face");

// ---- billboards ----
var BILLBOARDS = [
    // [arguments, mode]
    [[], 0], [[1], 0], [[FIX + "sky_px.png"], 0], [[FIX + "sky_px.png", 1], 1],
    [[FIX + "sky_px.png", {x: 0, y: 0, width: 2, height: 2}], 0],
    [[FIX + "sky_px.png", {x: 0, y: 0, width: 2, height: 2}, 1], 1],
    // Not a mode: refused for the default.
    [[FIX + "sky_px.png", {x: 0, y: 0, width: 2, height: 2}, 2], 0],
];
eachCase(BILLBOARDS, function (row) {
    var b = jsb.BillBoard.create.apply(null, row[0]);
    assert(b === null || b instanceof jsb.BillBoard, "a billboard or null");
    if (b) assertEq(b.getMode(), row[1], "mode");
});
var bb = jsb.BillBoard.createWithTexture(null, 1);
assert(bb instanceof jsb.BillBoard && bb.getMode() === 1, "without a texture, mode 1");
bb.setMode(0);
assertEq(bb.getMode(), 0);
bb.setMode(7);
assertEq(bb.getMode(), 0, "an unknown mode is refused");
var MORE = [
    [function () { jsb.BillBoard.create({}); }, "js_engine_3d_BillBoard_create : wrong number of arguments"],
    [function () { jsb.Skybox.create(1, 2, 3, 4, 5); }, "js_engine_3d_Skybox_create : wrong number of arguments"],
    [function () { jsb.TextureCube.create(1, 2); }, "js_engine_3d_TextureCube_create : wrong number of arguments"],
    [function () { cube.setTexParameters(1, 2, 3); }, "wrong number of arguments: 3, was expecting 4"],
    [function () { cube.setTexParameters(1, 2, 3, {}); }, "Error processing arguments"],
    [function () { jsb.TextureCube.prototype.setTexParameters.call({}, 1, 2, 3, 4); }, "Invalid Native Object"],
    [function () { jsb.BillBoard.createWithTexture(5); }, "js_engine_3d_BillBoard_createWithTexture : Error processing arguments"],
    [function () { jsb.BillBoard.createWithTexture({}); }, "Invalid Native Object"],
];
eachCase(MORE, function (row) { assertThrows(row[0], row[1]); });
})();
