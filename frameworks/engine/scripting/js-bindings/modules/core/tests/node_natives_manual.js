// The hand-written node, scene, camera, menu, grid-node and touch-event natives: setters of one
// value or separate numbers, world-space conversion, additional transforms, init of layers, scenes
// and clipping nodes, menus and toggles from argument lists, grid layouts, unprojection and
// frustum tests, touch lists, grids and the scene's 3D accessors, with their messages.
(function () {
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

function fails(fn, message, logged) {
    __test.log();
    var e = assertThrows(fn, message);
    assertEq(String(e.message), message);
    var lines = __test.log();
    var at = lines.indexOf(message);
    if (logged)
        assert(at > 0 && lines[at - 1].indexOf("jsb: ERROR: File ") === 0, message + ": log lines " + JSON.stringify(lines));
    else
        assertEq(lines.filter(function (l) { return l.indexOf("jsb: ERROR") === 0; }), [], message + ": no log line");
}

// ---- setters, colour, world space, additional transforms ----

var node = new cc.Node();
node.setPosition(1, 2);
assertEq(node.getPosition(), {x: 1, y: 2});
node.setPosition({x: 3, y: "4"});
assertEq(node.getPosition(), {x: 3, y: 4});
node.setPosition({x: NaN, y: 0});
assert(isNaN(node.getPosition().x), "a point accepts NaN");
node.setPosition(10, 20);
node.setContentSize(30, 40);
assertEq(node.getContentSize(), {width: 30, height: 40});
node.setContentSize({width: 5, height: 6});
assertEq(node.getContentSize(), {width: 5, height: 6});
node.setAnchorPoint(0.5, 0.25);
assertEq(node.getAnchorPoint(), {x: 0.5, y: 0.25});
node.setAnchorPoint({x: 0, y: 0});
node.setColor({r: 10, g: 20, b: 300});
assertEq(node.getColor(), {r: 10, g: 20, b: 44}, "each component the low byte");
assertEq(node.convertToWorldSpace(), {x: 10, y: 20}, "no argument: the point (0, 0)");
assertEq(node.convertToWorldSpace({x: 1, y: 1}), {x: 11, y: 21});
node.setContentSize(4, 8);
node.setAnchorPoint(0.5, 0.5);
assertEq(node.convertToWorldSpaceAR(), {x: 10, y: 20}, "AR: from the anchor point");
var plain = Object.create(cc.Node.prototype);
eachCase([
    [function () { node.setPosition(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { node.setPosition(1, 2, 3); }, "wrong number of arguments: 3, was expecting 1", false],
    [function () { node.setPosition(5); }, "Error processing arguments", true],
    [function () { plain.setPosition(1, 2); }, "Invalid Native Object", false],
    [function () { node.setContentSize(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { node.setContentSize("x"); }, "Error processing arguments", true],
    [function () { plain.setContentSize(1, 2); }, "Invalid Native Object", false],
    [function () { node.setAnchorPoint(null); }, "Error processing arguments", true],
    [function () { plain.setAnchorPoint(1, 2); }, "Invalid Native Object", false],
    [function () { node.setColor(); }, "js_engine_Node_setColor : wrong number of arguments: 0, was expecting 1", false],
    [function () { node.setColor(5); }, "js_engine_Node_setColor : Error processing arguments", true],
    [function () { plain.setColor({r: 1, g: 1, b: 1}); }, "js_engine_Node_setColor : Invalid Native Object", true],
    [function () { node.convertToWorldSpace({x: NaN, y: 0}); }, "js_engine_CCNode_convertToWorldSpace : Error processing arguments", true],
    [function () { node.convertToWorldSpace(1, 2); }, "js_engine_CCNode_convertToWorldSpace : wrong number of arguments: 2, was expecting 0 or 1", false],
    [function () { plain.convertToWorldSpace(); }, "js_engine_CCNode_convertToWorldSpace : Invalid Native Object", true],
    [function () { node.convertToWorldSpaceAR("x"); }, "js_engine_CCNode_convertToWorldSpaceAR : Error processing arguments", true],
    [function () { node.convertToWorldSpaceAR(1, 2); }, "js_engine_CCNode_convertToWorldSpaceAR : wrong number of arguments: 2, was expecting 0 or 1", false],
    [function () { plain.convertToWorldSpaceAR(); }, "js_engine_CCNode_convertToWorldSpaceAR : Invalid Native Object", true],
    [function () { node.setAdditionalTransform(); }, "js_engine_Node_setAdditionalTransform : wrong number of arguments", false],
    [function () { node.setAdditionalTransform(null); }, "js_engine_Node_setAdditionalTransform : wrong number of arguments", false],
    [function () { node.setAdditionalTransform([1, 0, 0]); }, "array length error: 3, was expecting 16", false],
    [function () { plain.setAdditionalTransform({a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0}); }, "js_engine_Node_setAdditionalTransform : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });

var t = new cc.Node();
t.setAdditionalTransform({a: 1, b: 0, c: 0, d: 1, tx: 7, ty: 9});
assertEq(t.convertToWorldSpace(), {x: 7, y: 9}, "an affine transform");
var m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1];
t.setAdditionalTransform(m);
assertEq(t.convertToWorldSpace(), {x: 3, y: 4}, "a 4x4 matrix");

// ---- life-cycle natives: a script that overrides calls the engine once, without a call back ----

var entered = 0;
var Overriding = cc.Node.extend({ onEnter: function () { entered++; cc.Node.prototype.onEnter.call(this); } });
var child = new Overriding();
scene.addChild(child);
assertEq([entered, child.isRunning()], [1, true], "called once, and the engine's onEnter ran");
child.onExit();
assertEq(child.isRunning(), false, "onExit from script reaches the engine");
child.onEnter();
child.removeFromParent();
fails(function () { cc.Node.prototype.cleanup.call({}); }, "js_engine_Node_cleanup : Invalid Native Object", true);

// ---- init of layers, scenes and clipping nodes ----

var layer = new cc.Layer();
assertEq(layer.init(), true);
assert(new cc.Scene().init() === true);
var clip = new cc.ClippingNode();
assertEq([clip.init(), clip.init(new cc.Node())], [true, true], "without and with a stencil");
eachCase([
    [function () { layer.init(1); }, "js_engine_CCLayer_init : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.Layer.prototype.init.call({}); }, "js_engine_CCLayer_init : Invalid Native Object", true],
    [function () { new cc.Scene().init(1); }, "js_engine_Scene_init : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.Scene.prototype.init.call({}); }, "js_engine_Scene_init : Invalid Native Object", true],
    [function () { clip.init(5); }, "js_engine_ClippingNode_init : Error processing arguments", true],
    [function () { clip.init(null); }, "js_engine_ClippingNode_init : Error processing arguments", true],
    [function () { clip.init({}); }, "Invalid Native Object", true],
    [function () { clip.init(new cc.Node(), 1); }, "js_engine_ClippingNode_init : wrong number of arguments: 2, was expecting 1", false],
    [function () { cc.ClippingNode.prototype.init.call({}); }, "js_engine_ClippingNode_init : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });

// ---- menus ----

function item(w, h) {
    var i = new cc.MenuItem();
    i.setContentSize(w, h);
    return i;
}
var empty = cc.Menu._create();
assert(empty instanceof cc.Menu && empty.getChildrenCount() === 0, "an empty menu");
var items = [item(40, 20), item(40, 20), item(40, 20)];
var menu = cc.Menu._create(items[0], items[1], items[2]);
assertEq(menu.getChildrenCount(), 3);
menu.setContentSize(300, 200);
menu.alignItemsInColumns(2, 1);
assertEq(items.map(function (i) { return i.getPosition(); }), [{x: -50, y: 12.5}, {x: 50, y: 12.5}, {x: 0, y: -12.5}],
         "rows of 2 and 1 items, spread over the width");
menu.alignItemsInRows(2, 1);
assertEq(items.map(function (i) { return i.getPosition(); }), [{x: -22.5, y: 12.5}, {x: -22.5, y: -12.5}, {x: 22.5, y: 0}],
         "columns of 2 and 1 items");
__test.log();
menu.alignItemsInColumns("x");
menu.alignItemsInRows(1);
assert(__test.log().length === 2, "refused layouts log and move nothing");
assertEq(items[2].getPosition(), {x: 22.5, y: 0});
// A count whose conversion throws: the script gets the error, the items stay where they were.
["alignItemsInColumns", "alignItemsInRows"].forEach(function (align) {
    assertThrows(function () { menu[align](2, [{ get n() { throw new Error("a count that throws"); } }]); },
                 "a count that throws", align);
    assertEq(items[2].getPosition(), {x: 22.5, y: 0}, align);
});
var toggle = cc.MenuItemToggle._create(item(1, 1), item(2, 2));
assert(toggle instanceof cc.MenuItemToggle);
assertEq(__test.input.toggle(toggle), [0, 2], "index 0 selected");
eachCase([
    [function () { cc.Menu._create(items[0], 5); }, "Invalid Native Object", false],
    [function () { cc.Menu._create({}); }, "Invalid Native Object", false],
    [function () { cc.MenuItemToggle._create(); }, "wrong number of arguments", false],
    [function () { cc.MenuItemToggle._create(item(1, 1), null); }, "Invalid Native Object", false],
    [function () { cc.Menu.prototype.alignItemsInRows.call({}, 1); }, "Invalid Native Object", false],
    [function () { cc.Menu.prototype.alignItemsInColumns.call({}, 1); }, "Invalid Native Object", false],
], function (row) { fails(row[0], row[1], row[2]); });

// ---- cameras ----

var camera = scene.getDefaultCamera();
var p = camera.unproject({x: 10, y: 20, z: 0});
assert(typeof p.x === "number" && typeof p.y === "number" && typeof p.z === "number");
var q = camera.unproject({width: 100, height: 100}, {x: 10, y: 20, z: 0}, "ignored");
assert(typeof q.z === "number");
assertEq(typeof camera.isVisibleInFrustum({min: {x: -1, y: -1, z: -1}, max: {x: 1, y: 1, z: 1}}), "boolean");
eachCase([
    [function () { camera.unproject(); }, "js_engine_Camera_unproject : wrong number of arguments: 0, was expecting 1", false],
    [function () { camera.unproject("x"); }, "js_engine_Camera_unproject : Error processing arguments", true],
    [function () { camera.unproject(5, {x: 0, y: 0, z: 0}); }, "js_engine_Camera_unproject : Error processing arguments", true],
    [function () { cc.Camera.prototype.unproject.call({}, {x: 0, y: 0, z: 0}); }, "js_engine_Camera_unproject : Invalid Native Object", true],
    [function () { camera.isVisibleInFrustum(); }, "js_engine_Camera_isVisibleInFrustum : wrong number of arguments: 0, was expecting 1", false],
    [function () { camera.isVisibleInFrustum(5); }, "js_engine_Camera_isVisibleInFrustum : Error processing arguments", true],
    [function () { camera.isVisibleInFrustum({min: {x: 0, y: 0, z: 0}}); }, "js_engine_Camera_isVisibleInFrustum : Error processing arguments", true],
    [function () { cc.Camera.prototype.isVisibleInFrustum.call({}, {}); }, "js_engine_Camera_isVisibleInFrustum : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });

// ---- touch events ----

var event = new cc.EventTouch();
var t1 = new cc.Touch(), t2 = new cc.Touch();
t1.setTouchInfo(1, 0, 0);
t2.setTouchInfo(2, 0, 0);
assertEq(event.setTouches([t1, {}, 5, t2]), undefined);
var touches = event.getTouches();
assertEq(touches.length, 2);
assert(touches[0] === t1 && touches[1] === t2, "the touches' own objects, others skipped");
eachCase([
    [function () { event.getTouches(1); }, "js_engine_EventTouch_getTouches : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.EventTouch.prototype.getTouches.call({}); }, "js_engine_EventTouch_getTouches : Invalid Native Object", true],
    [function () { event.setTouches(); }, "js_engine_EventTouch_setTouches : wrong number of arguments: 0, was expecting 1", false],
    [function () { event.setTouches(5); }, "js_engine_EventTouch_setTouches : Error processing arguments", true],
    [function () { cc.EventTouch.prototype.setTouches.call({}, []); }, "js_engine_EventTouch_setTouches : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(event.getTouches().length, 2, "failures change nothing");

// ---- grid nodes ----

var gridNode = new cc.NodeGrid();
assertEq(gridNode.setGrid(new cc.Grid3D()), undefined);
assertEq(gridNode.setGrid(null), undefined, "null removes the grid");
eachCase([
    [function () { gridNode.setGrid(undefined); }, "js_engine_NodeGrid_setGrid : Error processing arguments", true],
    [function () { gridNode.setGrid({}); }, "Invalid Native Object", true],
    [function () { gridNode.setGrid(new cc.Node()); }, "js_engine_NodeGrid_setGrid : Error processing arguments", true],
    [function () { gridNode.setGrid(); }, "js_engine_NodeGrid_setGrid : wrong number of arguments: 0, was expecting 1", false],
    [function () { cc.NodeGrid.prototype.setGrid.call({}, null); }, "js_engine_NodeGrid_setGrid : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });

// ---- the scene's 3D physics world (made by initWithPhysics) and navigation mesh (none set) ----

var s = new cc.Scene();
assertEq(s.getPhysics3DWorld(), null, "no world before initWithPhysics");
assertEq([s.initWithPhysics(), s.getNavMesh()], [true, null]);
assert(s.getPhysics3DWorld() instanceof jsb.Physics3DWorld, "a world of the physics module's class");
assertEq(s.setNavMeshDebugCamera(null), undefined, "null is accepted here");
assertEq(s.setNavMeshDebugCamera(camera), undefined);
assertEq(s.setPhysics3DDebugCamera(camera), undefined);
assertEq(s.setNavMesh(null), undefined);
eachCase([
    [function () { s.initWithPhysics(1); }, "js_engine_Scene_initWithPhysics : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.Scene.prototype.initWithPhysics.call({}); }, "js_engine_Scene_initWithPhysics : Invalid Native Object", true],
    [function () { s.getPhysics3DWorld(1); }, "js_engine_Scene_getPhysics3DWorld : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.Scene.prototype.getPhysics3DWorld.call({}); }, "js_engine_Scene_getPhysics3DWorld : Invalid Native Object", true],
    [function () { s.getNavMesh(1); }, "js_engine_Scene_getNavMesh : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.Scene.prototype.getNavMesh.call({}); }, "js_engine_Scene_getNavMesh : Invalid Native Object", true],
    [function () { s.setPhysics3DDebugCamera(null); }, "js_engine_Scene_setPhysics3DDebugCamera : Error processing arguments", true],
    [function () { s.setPhysics3DDebugCamera({}); }, "Invalid Native Object", true],
    [function () { s.setPhysics3DDebugCamera(new cc.Node()); }, "js_engine_Scene_setPhysics3DDebugCamera : Error processing arguments", true],
    [function () { s.setPhysics3DDebugCamera(); }, "js_engine_Scene_setPhysics3DDebugCamera : wrong number of arguments: 0, was expecting 1", false],
    [function () { cc.Scene.prototype.setPhysics3DDebugCamera.call({}, camera); }, "js_engine_Scene_setPhysics3DDebugCamera : Invalid Native Object", true],
    [function () { s.setNavMeshDebugCamera(5); }, "js_engine_Scene_setNavMeshDebugCamera : Error processing arguments", true],
    [function () { s.setNavMeshDebugCamera(1, 2); }, "js_engine_Scene_setNavMeshDebugCamera : wrong number of arguments: 2, was expecting 1", false],
    [function () { s.setNavMesh(5); }, "js_engine_Scene_setNavMesh : Error processing arguments", true],
    [function () { s.setNavMesh({}); }, "Invalid Native Object", true],
    [function () { s.setNavMesh(new cc.Node()); }, "js_engine_Scene_setNavMesh : Error processing arguments", true],
    [function () { s.setNavMesh(); }, "js_engine_Scene_setNavMesh : wrong number of arguments: 0, was expecting 1", false],
    [function () { cc.Scene.prototype.setNavMesh.call({}, null); }, "js_engine_Scene_setNavMesh : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
})();
