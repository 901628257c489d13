// Collision callbacks: the information's shape, the same objects scripts hold, `this`, compacting
// collections between steps, a callback that removes its own body, a replaced callback releasing
// its roots, and a callback that throws. Also a physics sprite falling with its body.
(function () {
var TMP = __test.env.TMP + "/";
var FRAME = function (y) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1]; };
var world = new jsb.Physics3DWorld();
var ground = jsb.Physics3DRigidBody.create({mass: 0, shape: jsb.Physics3DShape.createBox({x: 20, y: 1, z: 20}),
                                            originalTransform: FRAME(-0.5)});
var box = jsb.Physics3DRigidBody.create({mass: 1, shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}),
                                         originalTransform: FRAME(0.6)});
world.addPhysics3DObject(ground);
world.addPhysics3DObject(box);
var base = __test.physics3d.collisionCallbacks();

var calls = [], target = {name: "target"};
box.setCollisionCallback(function (info) {
    calls.push({self: this, info: info});
}, target);
assertEq(__test.physics3d.collisionCallbacks(), base + 1, "the engine holds one callback");
assert(box.needCollisionCallback(), "the body wants callbacks");
assert(world.needCollisionChecking(), "so the world checks");
for (var i = 0; i < 20; ++i) {
    world.stepSimulate(1 / 60);
    __test.gc();  // shrinking collections move objects between steps
}
assert(calls.length > 0, "called after steps");
var first = calls[0];
assert(first.self === target, "this is the given object");
var info = first.info;
assertEq(Object.keys(info), ["objA", "objB", "collisionPointList"], "the information's keys");
assert((info.objA === box && info.objB === ground) || (info.objA === ground && info.objB === box),
       "the objects scripts hold");
assert(Array.isArray(info.collisionPointList) && info.collisionPointList.length > 0, "points");
info.collisionPointList.forEach(function (p) {
    assertEq(Object.keys(p), ["localPositionOnA", "localPositionOnB", "worldPositionOnA", "worldPositionOnB",
                              "worldNormalOnB"], "a point's keys");
    var n = p.worldNormalOnB;
    assert(Math.abs(Math.sqrt(n.x * n.x + n.y * n.y + n.z * n.z) - 1) < 1e-3, "a unit normal");
});
assert(calls[calls.length - 1].info.objA === info.objA, "the same objects after collections");

// A call made by hand with three points reaches the function as one object.
calls = [];
assert(__test.physics3d.collide(box, 3), "the engine calls the callback");
assertEq(calls.length, 1, "once");
assertEq(calls[0].info.collisionPointList.length, 3, "three points");
assert(calls[0].info.objA === box && calls[0].info.objB === null, "B is null");

// More points than a pair usually has; the properties as scripts get them (elements plain,
// the information's and points' own properties enumerable, writable and not configurable).
calls = [];
__test.physics3d.collide(box, 6);
var six = calls[0].info;
assertEq(six.collisionPointList.length, 6, "six points");
six.collisionPointList.forEach(function (p, i) {
    assertEq([p.worldPositionOnA.x, p.worldPositionOnB.x, p.localPositionOnA.x, p.worldNormalOnB.y], [i, i, 0, 1],
             "point " + i);
});
[[six, "objA"], [six, "objB"], [six, "collisionPointList"], [six.collisionPointList[5], "worldNormalOnB"],
 [six.collisionPointList[0], "localPositionOnA"], [six.collisionPointList[0].worldPositionOnB, "x"],
 [six.collisionPointList[0].worldPositionOnB, "z"]].forEach(function (c) {
    var d = Object.getOwnPropertyDescriptor(c[0], c[1]);
    assertEq([d.enumerable, d.writable, d.configurable], [true, true, false], c[1] + "'s attributes");
});
var element = Object.getOwnPropertyDescriptor(six.collisionPointList, "5");
assertEq([element.enumerable, element.writable, element.configurable], [true, true, true], "an element's attributes");
assert(Object.getPrototypeOf(six) === Object.prototype && Object.isExtensible(six), "a plain object");
assertEq(JSON.stringify(six.collisionPointList[1].worldNormalOnB), '{"x":0,"y":1,"z":0}', "a vector as JSON");
calls = [];
__test.physics3d.collide(box, 0);
assertEq(calls[0].info.collisionPointList, [], "no points: an empty list");

// A wrong count keeps the callback; a replacement releases the old roots.
assertThrows(function () { box.setCollisionCallback(function () {}, null, 3); }, "wrong number of arguments");
calls = [];
__test.physics3d.collide(box, 1);
assertEq(calls.length, 1, "the previous callback is kept");
var replaced = 0;
box.setCollisionCallback(function () { ++replaced; }, null);
assertEq(__test.physics3d.collisionCallbacks(), base + 1, "the old holder went");
calls = [];
__test.physics3d.collide(box, 1);
assertEq(calls.length, 0, "the old function is not called");
assertEq(replaced, 1, "the new one is");

// A callback that throws is reported; stepping goes on.
box.setCollisionCallback(function () { throw new Error("from the callback"); }, null);
world.stepSimulate(1 / 60);
world.stepSimulate(1 / 60);

// A callback that removes its own body (the last hold the world had) while the world steps.
var removed = 0;
box.setCollisionCallback(function (info) {
    ++removed;
    world.removePhysics3DObject(box);
}, null);
for (i = 0; i < 10; ++i) world.stepSimulate(1 / 60);
assertEq(removed, 1, "called once, then gone from the world");
assertEq(box.getPhysicsWorld(), null, "no world");
assertEq(world.needCollisionChecking(), false, "nothing left wants callbacks");
box.setCollisionCallback(null, null);  // no function: callbacks off, the roots released
assertEq(box.needCollisionCallback(), false, "callbacks off");
assertEq(__test.physics3d.collisionCallbacks(), base, "no holder left");
box = null;
__test.gc();
world.stepSimulate(1 / 60);

// A physics sprite falls with its body; the sprite is a 3D sprite.
__test.writeFile(TMP + "cube.obj",
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n" +
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n" +
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n");
var des = {mass: 1, shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}), originalTransform: FRAME(10)};
var sprite = jsb.PhysicsSprite3D.create(TMP + "cube.obj", des);
assert(sprite instanceof jsb.PhysicsSprite3D && sprite instanceof jsb.Sprite3D, "a physics sprite");
sprite.retain();
var obj = sprite.getPhysicsObj();
assert(obj instanceof jsb.Physics3DRigidBody, "its body");
assertEq(sprite.getPosition3D().y, 10, "it starts where its body does");
world.addPhysics3DObject(obj);
for (i = 0; i < 30; ++i) world.stepSimulate(1 / 60);
var y = sprite.getPosition3D().y;
assert(y < 10 && Math.abs(y - obj.getWorldTransform()[13]) < 1e-4, "it follows its body down: " + y);
sprite.setSyncFlag(0);
world.stepSimulate(1 / 60);
assertEq(sprite.getPosition3D().y, y, "not with the flag off");
sprite.setPosition3D({x: 0, y: 3, z: 0});
sprite.syncNodeToPhysics();
assert(Math.abs(obj.getWorldTransform()[13] - 3) < 1e-4, "the node's place goes to the body");
assertEq(jsb.PhysicsSprite3D.create(TMP + "missing.obj", des), null, "no model: null");
assertEq(jsb.PhysicsSprite3D.create(TMP + "cube.obj", {mass: 1}), null, "no shape: null");
assertEq(new jsb.PhysicsSprite3D().getPhysicsObj(), null, "a sprite made with new has no body");
sprite.release();
})();
