// The script face of tile maps (cc.TMXTiledMap, cc.TMXLayer, cc.TMXObjectGroup, the map
// descriptions and cc.TileMapAtlas) and what they read: small orthogonal and isometric maps, CSV and
// base64+zlib data, properties, objects, tile sprites, damaged maps, TGA maps.
(function () {
// Made first: it may run a frame, which frees what nothing holds.
var scene = __test.actions.scene();
var DIR = __test.env.FIXTURES + "/tiles/";
var FULL = " : wrong number of arguments: ";
var SHORT = " : wrong number of arguments";
var ARGS = " : Error processing arguments";
// Property maps arrive as array objects with named properties: compared as plain objects.
function plain(v) {
    if (!v || typeof v !== "object") return v;
    var o = {};
    Object.keys(v).sort().forEach(function (k) { o[k] = plain(v[k]); });
    return o;
}
function logged(text) {
    return __test.log().filter(function (l) { return l.indexOf(text) >= 0; }).length;
}

// ---- an orthogonal map with CSV data ----
var map = cc.TMXTiledMap.create(DIR + "ortho_csv.tmx");
assert(map, "the map loads");
assertEq(map._className, "TMXTiledMap");
assertEq([map.getMapSize(), map.getTileSize(), map.getMapOrientation(), map.getLayerNum()],
         [{ width: 4, height: 3 }, { width: 16, height: 16 }, 0, 1]);
assertEq(map.getResourceFile(), DIR + "ortho_csv.tmx");
assertEq(plain(map.getProperties()), { level: "3", title: "ortho" });
assertEq(map.getProperty("title"), "ortho");
assertEq(map.getProperty("none"), null, "a missing property is the empty value");
var layer = map.getLayer("ground");
assertEq(layer._className, "TMXLayer");
assertEq(map.getLayer("ground"), layer, "the same object");
assertEq(map.getLayer("nothing"), null);
assertEq(map.getLayer(undefined), null, "undefined looks up the empty name");
assertEq([layer.getLayerName(), layer.getLayerSize(), layer.getMapTileSize(), layer.getLayerOrientation()],
         ["ground", { width: 4, height: 3 }, { width: 16, height: 16 }, 0]);
assertEq(plain(layer.getProperties()), { depth: "1" });
assertEq(layer.getProperty("depth"), "1");
assertEq(layer.getTileSet()._className, "TMXTilesetInfo");
assertEq(layer.getTileSet().getRectForGID(3), { x: 32, y: 0, width: 16, height: 16 });

// GIDs by cell, flip bits stripped; cells outside give 0.
eachCase([
    [0, 0, 1], [1, 0, 2], [2, 0, 3], [3, 0, 4], [0, 1, 0], [1, 1, 2], [3, 1, 1], [2, 2, 1], [9, 9, 0], [-1, 0, 0],
], function (row) {
    assertEq(layer.getTileGIDAt({ x: row[0], y: row[1] }), row[2]);
    assertEq(layer.getTileGIDAt({ x: row[0], y: row[1] }, 7), row[2], "the flags stay in the native");
});
// Positions of cells: the layer's height counts from the bottom.
eachCase([
    [0, 0, 0, 32], [3, 1, 48, 16], [1, 2, 16, 0],
], function (row) {
    assertEq(layer.getPositionAt({ x: row[0], y: row[1] }), { x: row[2], y: row[3] });
});

// Tile sprites: made on demand, the same object every time, null for empty cells and outside.
var quadsBefore = __test.tiles.quads(layer).count;
assertEq(quadsBefore, 8, "one quad per non-empty tile");
var tile = layer.getTileAt({ x: 1, y: 0 });
assert(tile, "a tile sprite");
assertEq(layer.getTileAt({ x: 1, y: 0 }), tile, "the same object twice");
assertEq(tile.getParent(), layer, "a child of its layer");
assertEq(layer.getTileAt({ x: 0, y: 1 }), null, "an empty cell has no sprite");
assertEq(layer.getTileAt({ x: 40, y: 0 }), null, "outside the layer");
assertEq(__test.tiles.quads(layer).count, 7, "a tile with a sprite leaves the batch");
layer.setTileGID(4, { x: 1, y: 0 });
assertEq(layer.getTileGIDAt({ x: 1, y: 0 }), 4);
layer.setTileGID(-1, { x: 2, y: 0 });
assertEq(layer.getTileGIDAt({ x: 2, y: 0, }), 0x1FFFFFFF, "-1 passes 4294967295, whose flags are stripped on reading");
layer.setTileGID(3, { x: 2, y: 0 }, 0x80000000);
assertEq(layer.getTileGIDAt({ x: 2, y: 0 }), 3);
layer.removeTileAt({ x: 1, y: 0 });
assertEq(layer.getTileAt({ x: 1, y: 0 }), null, "a removed tile has no sprite");
assertEq(tile.getParent(), null, "its sprite left the layer");
var drawn = __test.tiles.drawCommands();
var holder = new cc.Node();
holder.addChild(map);
scene.addChild(holder);
__test.step(0);
assertEq(__test.tiles.drawCommands() >= 1, true, "the layer draws");

// Object groups and objects.
var group = map.getObjectGroup("things");
assertEq(group._className, "TMXObjectGroup");
assertEq(map.getObjectGroups().length, 1);
assertEq(map.getObjectGroups()[0], group);
assertEq(group.getGroupName(), "things");
assertEq(group.getProperty("spawn"), "yes");
assertEq(group.getObjects().length, 2);
assertEq(group.getObject("door").name, "door");
assertEq(plain(group.getObject("missing")), {}, "a missing object is an empty map");
assertEq(map.getObjectGroup("nothing"), null);

// Tile properties by GID; the holder of the two-argument form never receives the engine's address.
assertEq(plain(map.getPropertiesForGID(2)), { kind: "grass" });
assertEq(map.getPropertiesForGID(3), null);
var someNode = new cc.Node();
eachCase([
    [[2, null], true], [[99, null], false], [[2, someNode], true],
], function (row) {
    assertEq(map.getPropertiesForGID.apply(map, row[0]), row[1]);
});
assertEq(someNode.getTag(), -1, "the holder's native is untouched");
someNode.setTag(3);
assertEq(someNode.getTag(), 3);

// ---- an isometric map with base64 and zlib data ----
var iso = cc.TMXTiledMap.create(DIR + "iso_zlib.tmx");
assert(iso);
assertEq([iso.getMapOrientation(), iso.getMapSize(), iso.getTileSize()], [2, { width: 3, height: 3 }, { width: 32, height: 16 }]);
var floor = iso.getLayer("floor");
assertEq([0, 1, 2, 3, 4, 5, 6, 7, 8].map(function (i) { return floor.getTileGIDAt({ x: i % 3, y: Math.floor(i / 3) }); }),
         [1, 2, 3, 4, 0, 1, 2, 3, 4]);
eachCase([
    [0, 0, 32, 32], [2, 0, 64, 16], [0, 2, 0, 16], [2, 2, 32, 0],
], function (row) {
    assertEq(floor.getPositionAt({ x: row[0], y: row[1] }), { x: row[2], y: row[3] });
});
// The other orientations, by the layer's own setting.
floor.setLayerOrientation(1);
assertEq(floor.getPositionAt({ x: 1, y: 0 }), { x: 24, y: 24 }, "hexagonal: odd columns half a tile down");
floor.setLayerOrientation(3);
assertEq(floor.getPositionAt({ x: 0, y: 1 }), { x: 16, y: 8 }, "staggered: odd rows half a tile right");

// ---- damaged maps fail whole, without a crash ----
__test.log();
eachCase([["damaged_short.tmx"], ["damaged_zlib.tmx"], ["missing.tmx"]], function (row) {
    assertEq(cc.TMXTiledMap.create(DIR + row[0]), null);
    assertEq(cc.TMXMapInfo.create(DIR + row[0]), null);
});
assert(logged("does not inflate") >= 2, "each damaged map says why");
assertEq(cc.TMXTiledMap.createWithXML("<map", ""), null);

// ---- map descriptions ----
var info = cc.TMXMapInfo.create(DIR + "ortho_csv.tmx");
assertEq([info.getLayers().length, info.getTilesets().length, info.getObjectGroups().length], [1, 1, 1]);
assertEq(plain(info.getTileProperties()), { 2: { kind: "grass" } });
assertEq(plain(info.getLayers()[0].getProperties()), { depth: "1" });
info.setStoringCharacters("0");
assertEq(info.isStoringCharacters(), true, "a non-empty string is true");
info.setStoringCharacters(0);
assertEq(info.isStoringCharacters(), false);
info.setLayers([info.getLayers()[0], 5, {}]);
assertEq(info.getLayers().length, 1, "elements without a native are skipped");
info.setProperties(null);
assertEq(plain(info.getProperties()), {});
info.setTileProperties({ 7: { a: 1 }, x: 2 });
assertEq(plain(info.getTileProperties()), { 7: { a: 1 } }, "only integer keys");
var made = cc.TMXLayer.create(info.getTilesets()[0], info.getLayers()[0], info);
assertEq(made.getTileGIDAt({ x: 3, y: 0 }), 4, "a layer built from descriptions");

// ---- message rows ----
eachCase([
    [function () { layer.getProperties(1); }, "js_engine_TMXLayer_getProperties" + SHORT],
    [function () { map.getProperties(1); }, "js_engine_TMXTiledMap_getProperties" + FULL + "1, was expecting 0"],
    [function () { group.getProperties(1); }, "js_engine_TMXObjectGroup_getProperties" + SHORT],
    [function () { group.getObjects(1); }, "js_engine_TMXObjectGroup_getObjects" + SHORT],
    [function () { map.getObjectGroups(1); }, "js_engine_TMXTiledMap_getObjectGroups" + SHORT],
    [function () { info.getLayers(1); }, "js_engine_TMXMapInfo_getLayers" + SHORT],
    [function () { info.getProperties(1); }, "js_engine_TMXMapInfo_getProperties" + SHORT],
    [function () { info.getTileProperties(1); }, "js_engine_TMXMapInfo_getTileProperties" + FULL + "1, was expecting 0"],
    [function () { info.getLayers()[0].getProperties(1); }, "js_engine_TMXLayerInfo_getProperties" + FULL + "1, was expecting 0"],
    [function () { info.initWithXML("x"); }, "js_engine_TMXMapInfo_initWithXML" + FULL + "1, was expecting 2"],
    [function () { info.setTileProperties(5); }, "js_engine_TMXMapInfo_setTileProperties" + ARGS],
    [function () { info.setLayers({}); }, "js_engine_TMXMapInfo_setLayers" + ARGS],
    [function () { info.getTilesets()[0].getRectForGID(NaN); }, "js_engine_TMXTilesetInfo_getRectForGID" + ARGS],
    [function () { layer.setTiles([1, 2]); }, "js_engine_TMXLayer_setTiles" + ARGS],
    [function () { layer.setTiles(); }, "js_engine_TMXLayer_setTiles" + FULL + "0, was expecting 1"],
    [function () { layer.getTileGIDAt({ x: 0, y: 0 }, 1, 2); }, "js_engine_TMXLayer_getTileGIDAt" + FULL + "3, was expecting 1"],
    [function () { layer.getTileGIDAt({ x: 0, y: 0 }, NaN); }, "js_engine_TMXLayer_getTileGIDAt" + ARGS],
    [function () { layer.setTileGID(1, { x: 0, y: 0 }, 0, 0); }, "js_engine_TMXLayer_setTileGID" + SHORT],
    [function () { layer.setTileGID("many", { x: 0, y: 0 }); }, "js_engine_TMXLayer_setTileGID" + SHORT],
    [function () { layer.setTileSet(5); }, "js_engine_TMXLayer_setTileSet" + ARGS],
    [function () { layer.setTileSet({}); }, "Invalid Native Object"],
    [function () { layer.getPositionAt({ x: 1 }); }, "js_engine_TMXLayer_getPositionAt" + ARGS],
    [function () { layer.setProperties(5); }, "js_engine_TMXLayer_setProperties" + ARGS],
    [function () { cc.TMXLayer.create("a", {}, null); }, "Invalid Native Object"],
    [function () { cc.TMXLayer.create(); }, "js_engine_TMXLayer_create" + SHORT],
    [function () { cc.TMXTiledMap.create(); }, "js_engine_TMXTiledMap_create" + SHORT],
    [function () { cc.TMXTiledMap.create({}); }, "js_engine_TMXTiledMap_create" + ARGS],
    [function () { cc.TMXTiledMap.createWithXML("x"); }, "js_engine_TMXTiledMap_createWithXML" + SHORT],
    [function () { map.getPropertiesForGID(2, "x"); }, "js_engine_TMXTiledMap_getPropertiesForGID" + SHORT],
    [function () { map.getPropertiesForGID(2, {}); }, "Invalid Native Object"],
    [function () { map.setObjectGroups(5); }, "js_engine_TMXTiledMap_setObjectGroups" + ARGS],
    [function () { cc.TMXMapInfo.create(); }, "js_engine_TMXMapInfo_create" + SHORT],
], function (row) {
    assertThrows(row[0], row[1]);
});
layer.setProperties(undefined);
assertEq(plain(layer.getProperties()), {}, "undefined gives an empty map");
assertEq(info.getTilesets()[0].getRectForGID(-1).width, 16, "-1 asks for GID 4294967295");
var plain = new cc.TMXTiledMap();
assertEq([plain.getLayerNum(), plain.getMapSize()], [0, { width: 0, height: 0 }], "constructed without a file");

// ---- a tile-map atlas from TGA maps, raw and run-length ----
eachCase([["map_raw.tga"], ["map_rle.tga"]], function (row) {
    var atlas = cc.TileMapAtlas.create(DIR + "tileset.png", DIR + row[0], 16, 16);
    assert(atlas, row[0]);
    // Rows from the bottom: [1,0,2,0], [0,3,0,0], [1,1,1,0].
    assertEq([[0, 0], [2, 0], [1, 1], [2, 2], [3, 2]].map(function (c) {
        return atlas.getTileAt({ x: c[0], y: c[1] }).r;
    }), [1, 2, 3, 1, 0]);
    assertEq(__test.tiles.quads(atlas).count, 6, "one quad per non-empty cell");
    assertEq(__test.tiles.quads(atlas).first, { x: 0, y: 0, u: 0.25, v: 1, a: 255, w: 16 }, "cell (0, 0) draws tile 1");
    atlas.setTile({ r: 300, g: 0 }, { x: 3, y: 0 });
    assertEq(atlas.getTileAt({ x: 3, y: 0 }), { r: 44, g: 0, b: 0 }, "the low byte; a missing component is 0");
    assertEq(__test.tiles.quads(atlas).count, 7);
    assertEq(atlas.getTGAInfo(), undefined);
    assertEq(atlas.getTileAt({ x: 1e30, y: 0 }), { r: 0, g: 0, b: 0 }, "outside the map");
    atlas.releaseMap();
    assertEq(atlas.getTileAt({ x: 0, y: 0 }), { r: 0, g: 0, b: 0 }, "no map");
});
__test.log();
assertEq(cc.TileMapAtlas.create(DIR + "tileset.png", DIR + "map_short.tga", 16, 16), null);
assert(logged("fewer pixels than its size") === 1, "a map shorter than its size says why");
var atlas = new cc.TileMapAtlas();
eachCase([
    [function () { atlas.setTile({ x: 0, y: 0 }, { r: 1, g: 1, b: 1 }); }, "js_engine_TileMapAtlas_setTile" + ARGS],
    [function () { atlas.getTileAt({ x: 1 }); }, "js_engine_TileMapAtlas_getTileAt" + ARGS],
    [function () { atlas.getTGAInfo(1); }, "js_engine_TileMapAtlas_getTGAInfo" + FULL + "1, was expecting 0"],
    [function () { atlas.setTGAInfo({}); }, "js_engine_TileMapAtlas_setTGAInfo" + ARGS],
    [function () { atlas.setTGAInfo(); }, "js_engine_TileMapAtlas_setTGAInfo" + FULL + "0, was expecting 1"],
    [function () { cc.TileMapAtlas.create("a", "b", NaN, 1); }, "js_engine_TileMapAtlas_create" + ARGS],
    [function () { cc.TileMapAtlas.create("a", "b", 1); }, "js_engine_TileMapAtlas_create" + SHORT],
], function (row) {
    assertThrows(row[0], row[1]);
});
assertEq(atlas.getTGAInfo(), undefined, "undefined without a map too");
holder.removeFromParent();
})();
