// The script face of grids (cc.GridBase, cc.Grid3D, cc.TiledGrid3D), grid and camera actions, grid
// effects, node grids, parallax nodes and lights: message rows, conversions, and what they do in a
// running scene (a node grid drawn through its grid while the effect runs, plainly after it).
(function () {
// Made first: it may run a frame, which frees what nothing holds.
var scene = __test.actions.scene();
var FULL = " : wrong number of arguments: ";
var SHORT = " : wrong number of arguments";
var ARGS = " : Error processing arguments";
var NOT_AVAILABLE = "Constructor for the requested class is not available, please refer to the API reference.";
var size = { width: 4, height: 3 };
var rect = { x: 0, y: 0, width: 64, height: 48 };
function logged(text) {
    return __test.log().filter(function (l) { return l.indexOf(text) >= 0; }).length;
}

// ---- grid objects ----
var g = cc.GridBase.create(size);
assertEq(g._className, "GridBase");
assertEq(g.getGridSize(), size);
assert(g.getGridSize() !== g.getGridSize(), "a new object each time");
g.setReuseGrid(2.5);
assertEq(g.getReuseGrid(), 2);
g.setActive("0");
assertEq(g.isActive(), true, "a non-empty string is true");
g.setActive(0);
assertEq(g.isActive(), false);
__test.log();
g.setGridSize({ width: 1e9, height: 1e9 });
assertEq(g.getGridSize(), size, "a size no grid can have is refused");
assert(logged("cannot be made") === 1);
var g3 = cc.Grid3D.create(size, rect);
assertEq([g3._className, g3.getGridRect()], ["Grid3D", rect], "Grid3D.create with a size and a rectangle");
assertEq(g3.getStep(), { x: 16, y: 16 });
assertEq(new cc.Grid3D()._className, "Grid3D");
assertEq(cc.TiledGrid3D.create(size, rect)._className, "TiledGrid3D");
assertEq(cc.GridBase.create({ width: 0, height: 3 }), null, "no grid of zero cells");
eachCase([
    [function () { new cc.GridBase(); }, NOT_AVAILABLE],
    [function () { new cc.PageTurn3D(); }, NOT_AVAILABLE],
    [function () { cc.GridBase.create(size, rect); }, "js_engine_GridBase_create" + SHORT],
    [function () { cc.GridBase.create(); }, "js_engine_GridBase_create" + SHORT],
    [function () { cc.Grid3D.create(size, 5, true); }, "js_engine_Grid3D_create" + SHORT],
    [function () { cc.Grid3D.create(size, {}, true); }, "Invalid Native Object"],
    [function () { cc.TiledGrid3D.create(size, 5, true); }, "js_engine_TiledGrid3D_create" + SHORT],
    [function () { g.initWithSize(); }, "js_engine_GridBase_initWithSize" + SHORT],
    [function () { g.initWithSize(1, 2, 3, 4, 5); }, "js_engine_GridBase_initWithSize" + SHORT],
    [function () { cc.GridBase.prototype.initWithSize.call({}, size); }, "js_engine_GridBase_initWithSize : Invalid Native Object"],
    [function () { g.setGridSize(); }, "js_engine_GridBase_setGridSize" + FULL + "0, was expecting 1"],
    [function () { g.setGridSize(5); }, "js_engine_GridBase_setGridSize" + ARGS],
    [function () { g.afterDraw(5); }, "js_engine_GridBase_afterDraw" + ARGS],
    [function () { g.afterDraw({}); }, "Invalid Native Object"],
], function (row) {
    assertThrows(row[0], row[1]);
});
assert(g.initWithSize(size, rect) && g.initWithSize(size, null, false) && g.initWithSize(size, null, true, rect));
assertEq(g.isTextureFlipped(), true);

// ---- grid and camera actions, grid effects ----
assertEq(cc.PageTurn3D.create(1, size)._className, "PageTurn3D");
assertEq(new cc.Lens3D()._className, "Lens3D");
assertEq(new cc.Liquid()._className, "Liquid");
assertEq(new cc.Ripple3D()._className, "Ripple3D");
var lens = cc.Lens3D.create(1, size, { x: 5, y: 6 }, 10);
lens.setConcave("");
lens.setLensEffect(0.25);
assertEq([lens.getLensEffect(), lens.getPosition()], [0.25, { x: 5, y: 6 }]);
var ripple = cc.Ripple3D.create(2, size, { x: 1, y: 2 }, 50, 3, 8);
ripple.setAmplitudeRate(0.5);
assertEq([ripple.getAmplitude(), ripple.getAmplitudeRate(), ripple.getPosition()], [8, 0.5, { x: 1, y: 2 }]);
assertEq(cc.ShuffleTiles.create(1, size, 7).getDelta({ width: 2, height: 1 }), { width: 0, height: 0 }, "a plain size; no order before it runs");
assertEq(cc.ShuffleTiles.create(1, size, 7).getDelta({ width: -1e30, height: NaN }), { width: 0, height: 0 });
assert(cc.JumpTiles3D.create(1, size, -1, 2), "a count of -1 is 4294967295 jumps");
assertEq(cc.SplitCols.create(1, -1), null, "-1 passes 4294967295 columns, which no grid can have");
assertEq(cc.SplitRows.create(1, -1), null);
assertEq(cc.SplitCols.create(1, 4)._className, "SplitCols");
assert(cc.Shaky3D.create(1, size, 4.9, ""), "4 and false");
var orbit = cc.OrbitCamera.create(1, 10, 0, 0, 90, 0, 0);
assertEq(typeof cc.OrbitCamera.extend, "function");
assert(!cc.NodeGrid.hasOwnProperty("extend"), "no extend on cc.NodeGrid");
eachCase([
    [function () { orbit.sphericalRadius(1, 2, 3); }, "js_engine_OrbitCamera_sphericalRadius" + ARGS],
    [function () { orbit.sphericalRadius(); }, "js_engine_OrbitCamera_sphericalRadius" + FULL + "0, was expecting 3"],
    [function () { orbit.initWithDuration(1); }, "js_engine_OrbitCamera_initWithDuration" + FULL + "1, was expecting 7"],
    [function () { cc.OrbitCamera.create(1, 2, 3, 4, 5, 6); }, "js_engine_OrbitCamera_create" + SHORT],
    [function () { cc.Lens3D.create(1, size, {}); }, "js_engine_Lens3D_create" + SHORT],
    [function () { cc.JumpTiles3D.create(NaN, size, 1, 2); }, "js_engine_JumpTiles3D_create" + ARGS],
    [function () { cc.Liquid.create(NaN, size, 1, 2); }, "js_engine_Liquid_create" + ARGS],
    [function () { cc.SplitCols.create(NaN, 2); }, "js_engine_SplitCols_create" + ARGS],
    [function () { cc.Ripple3D.create(1); }, "js_engine_Ripple3D_create" + SHORT],
    [function () { ripple.initWithDuration(1); }, "js_engine_Ripple3D_initWithDuration" + FULL + "1, was expecting 6"],
    [function () { cc.ShuffleTiles.create(1, size, 7).placeTile({ x: 0, y: 0 }, {}); }, "js_engine_ShuffleTiles_placeTile" + ARGS],
    [function () { cc.ShuffleTiles.create(1, size, 7).shuffle(1); }, "js_engine_ShuffleTiles_shuffle" + FULL + "1, was expecting 2"],
    [function () { cc.ShuffleTiles.create(1, size, 7).shuffle([1, 2], 2); }, "js_engine_ShuffleTiles_shuffle" + ARGS],
    [function () { cc.GridAction.prototype.getGrid.call({}); }, "js_engine_GridAction_getGrid : Invalid Native Object"],
], function (row) {
    assertThrows(row[0], row[1]);
});
assertEq(cc.Lens3D.create(1, size, { x: 0, y: 0 }, 5).getGrid()._className, "Grid3D", "a new grid for the effect");
assertEq(cc.SplitCols.create(1, 3).getGrid()._className, "TiledGrid3D");

// ---- a node grid draws through its grid while the effect runs, plainly when it has stopped ----
assertEq(cc.NodeGrid.create()._className, "NodeGrid");
assertEq(cc.NodeGrid.create(rect).getGridRect(), rect);
var ng = cc.NodeGrid.create(rect);
assertEq(ng.getGrid(), null, "no grid before an effect");
eachCase([
    [function () { cc.NodeGrid.create(1, 2, 3, 4, 5); }, "js_engine_NodeGrid_create" + SHORT],
    [function () { cc.NodeGrid.create(5); }, "js_engine_NodeGrid_create" + SHORT],
    [function () { ng.getGrid(1); }, "js_engine_NodeGrid_getGrid" + SHORT],
    [function () { ng.setTarget({}); }, "Invalid Native Object"],
], function (row) {
    assertThrows(row[0], row[1]);
});
ng.setTarget(null);
ng.addChild(new cc.Node());
scene.addChild(ng);
__test.step(0);
var seq = new cc.Sequence();
assert(seq.initWithTwoActions(cc.Shaky3D.create(0.5, size, 2, false), cc.StopGrid.create()));
ng.runAction(seq);
__test.step(0.1);
var running = __test.tiles.grid(ng);
assertEq([running.active, running.vertices, running.indices], [1, 20, 72], "a 4 x 3 grid: 20 vertices, 2 triangles a cell");
assertEq(ng.getGrid()._className, "Grid3D");
__test.step(0.1, 2);
assertEq(__test.tiles.grid(ng).blits, running.blits + 2, "one blit a frame");
__test.step(0.2, 3);
var done = __test.tiles.grid(ng);
assertEq(done.active, 0, "the effect is over: the grid stopped");
__test.step(0.1, 2);
assertEq(__test.tiles.grid(ng).blits, done.blits, "drawn as the plain node");
ng.removeFromParent();

// ---- parallax: a child's world position is its offset plus the parent's position times its ratio ----
var para = cc.ParallaxNode.create();
assertEq(typeof cc.ParallaxNode.extend, "function");
var child = new cc.Node();
para.addChild(child, 1, { x: 0.5, y: 0.25 }, { x: 10, y: 20 });
scene.addChild(para);
eachCase([[100, 40], [-30, 8], [0, 0]], function (row) {
    para.setPositionX(row[0]);
    para.setPositionY(row[1]);
    __test.step(0);
    var w = child.getNodeToWorldTransform();
    assertEq([w.tx, w.ty], [10 + row[0] * 0.5, 20 + row[1] * 0.25]);
});
assertEq(para.getParallaxArray(), null);
eachCase([
    [function () { para.addChild(child, 1); }, "js_engine_ParallaxNode_addChild" + FULL + "2, was expecting 4"],
    [function () { para.addChild(new cc.Node(), 1, 5, { x: 0, y: 0 }); }, "js_engine_ParallaxNode_addChild" + ARGS],
    [function () { para.setParallaxArray([]); }, "js_engine_ParallaxNode_setParallaxArray" + ARGS],
    [function () { para.setParallaxArray(); }, "js_engine_ParallaxNode_setParallaxArray" + FULL + "0, was expecting 1"],
    [function () { cc.ParallaxNode.create(1); }, "js_engine_ParallaxNode_create" + SHORT],
], function (row) {
    assertThrows(row[0], row[1]);
});
para.removeAllChildrenWithCleanup(true);
assertEq(para.getChildrenCount(), 0);
para.removeFromParent();

// ---- lights ----
var point = cc.PointLight.create({ x: 1, y: 2, z: 3 }, { r: 255, g: 0, b: 0 }, 50);
assertEq([point._className, point.getRange(), point.getPosition3D()], ["PointLight", 50, { x: 1, y: 2, z: 3 }]);
assertEq(new cc.PointLight().getRange(), 0, "a constructed light is not initialised");
var spot = cc.SpotLight.create({ x: 1, y: 0, z: 0 }, { x: 0, y: 0, z: 0 }, { r: 1, g: 2, b: 3 }, 0.5, 1, 30);
assertEq([spot.getInnerAngle(), spot.getOuterAngle(), spot.getRange()], [0.5, 1, 30]);
assertEq(spot.getCosInnerAngle(), Math.fround(Math.cos(0.5)));
var dir = spot.getDirection();
dir.x = 9;
assertEq(spot.getDirection(), { x: 1, y: 0, z: 0 }, "a new object each time");
var turned = new cc.Node();
turned.setRotation(90);
turned.addChild(spot);
var world = spot.getDirectionInWorld();
assertEq([Math.round(world.x), Math.round(world.y), Math.round(world.z)], [0, -1, 0], "turned with its parent");
spot.setRange("12");
assertEq(spot.getRange(), 12);
eachCase([
    [function () { cc.PointLight.create({ x: 1, y: 2, z: 3 }, { r: 1 }); }, "js_engine_PointLight_create" + SHORT],
    [function () { cc.PointLight.create({ x: 1, y: 2 }, { r: 1 }, 3); }, "js_engine_PointLight_create" + ARGS],
    [function () { cc.SpotLight.create({ x: 1, y: 0, z: 0 }, { x: 0, y: 0, z: 0 }, {}, 1, 1, NaN); }, "js_engine_SpotLight_create" + ARGS],
    [function () { spot.setRange(NaN); }, "js_engine_SpotLight_setRange" + ARGS],
    [function () { spot.setDirection({ x: 1, y: 2 }); }, "js_engine_SpotLight_setDirection" + ARGS],
    [function () { point.getRange(1); }, "js_engine_PointLight_getRange" + FULL + "1, was expecting 0"],
], function (row) {
    assertThrows(row[0], row[1]);
});
assertEq(spot.getRange(), 12, "a refused range changes nothing");
})();
