// A scene made with initWithPhysics holds a world of its own, which its frames step: a box in it
// falls while the scene runs. A plain scene has none.
(function () {
var FRAME = function (y) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1]; };
var plain = new cc.Scene();
plain.init();
assertEq(plain.getPhysics3DWorld(), null, "a plain scene has no world");

var scene = new cc.Scene();
assertEq(scene.initWithPhysics(), true, "initWithPhysics");
var world = scene.getPhysics3DWorld();
assert(world instanceof jsb.Physics3DWorld, "a world: " + world);
assert(scene.getPhysics3DWorld() === world, "the same object each time");
assertEq(scene.initWithPhysics(), true, "a second call keeps the world");
assert(scene.getPhysics3DWorld() === world, "still the same world");

var box = jsb.Physics3DRigidBody.create({mass: 1, shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}),
                                         originalTransform: FRAME(10)});
world.addPhysics3DObject(box);
function height() { return box.getWorldTransform()[13]; }
assertEq(height(), 10, "the box starts at 10");

var director = cc.Director.getInstance();
if (director.getRunningScene()) director.replaceScene(scene);
else director.runWithScene(scene);
__test.step(0);
for (var f = 0; f < 30; ++f) __test.step(1 / 60);
assert(height() < 9.5, "the scene's frames step its world: the box fell to " + height());
var fallen = height();

// A scene that is not running does not step its world (held here: the world and its bodies go
// with the scene).
scene.retain();
var other = new cc.Scene();
other.init();
director.replaceScene(other);
__test.step(0);
for (f = 0; f < 10; ++f) __test.step(1 / 60);
assertEq(height(), fallen, "no steps once the scene is not running");

// The debug camera is kept; null is refused.
var camera = cc.Camera.createPerspective(60, 1, 1, 100);
scene.setPhysics3DDebugCamera(camera);
assertThrows(function () { scene.setPhysics3DDebugCamera(null); }, "Error processing arguments");
scene.release();
})();
