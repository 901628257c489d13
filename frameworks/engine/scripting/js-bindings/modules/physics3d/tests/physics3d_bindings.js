// The 3D physics natives: their messages as a table, the rigid-body description as a table, the
// overloads and filled defaults, and results read back from the engine and Bullet.
(function () {
var P = "js_engine_physics3d_";
var world = new jsb.Physics3DWorld();
var box = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});
var body = jsb.Physics3DRigidBody.create({mass: 1, shape: box});
var other = jsb.Physics3DRigidBody.create({mass: 1, shape: box});
var hinge = jsb.Physics3DHingeConstraint.create(body, {x: 0, y: 0, z: 0}, {x: 0, y: 1, z: 0});
var cone = jsb.Physics3DConeTwistConstraint.create(body, other, FRAME(0), FRAME(0));
function FRAME(y) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1]; }
var frame = FRAME(0);

// ---- messages: [what, call, text of the error] ----
eachCase([
    ["step NaN", function () { world.stepSimulate(NaN); }, P + "Physics3DWorld_stepSimulate : Error processing arguments"],
    ["step count", function () { world.stepSimulate(); }, P + "Physics3DWorld_stepSimulate : wrong number of arguments: 0, was expecting 1"],
    ["world init", function () { world.init({}); }, P + "Physics3DWorld_init : Error processing arguments"],
    ["world init count", function () { world.init(); }, P + "Physics3DWorld_init : wrong number of arguments: 0, was expecting 1"],
    ["world create", function () { jsb.Physics3DWorld.create(null); }, P + "Physics3DWorld_create : Error processing arguments"],
    ["world create count", function () { jsb.Physics3DWorld.create(); }, P + "Physics3DWorld_create : wrong number of arguments"],
    ["sweep", function () { world.sweepShape(box, frame, frame, {}); }, P + "Physics3DWorld_sweepShape : Error processing arguments"],
    ["sweep no native", function () { world.sweepShape({}, frame, frame, {}); }, "Invalid Native Object"],
    ["sweep count", function () { world.sweepShape(box); }, P + "Physics3DWorld_sweepShape : wrong number of arguments: 1, was expecting 4"],
    ["add constraint count", function () { world.addPhysics3DConstraint(); }, P + "Physics3DWorld_addPhysics3DConstraint : wrong number of arguments: 0, was expecting 1"],
    ["add constraint number", function () { world.addPhysics3DConstraint(5, true); }, P + "Physics3DWorld_addPhysics3DConstraint : Error processing arguments"],
    ["add object of another class", function () { world.addPhysics3DObject(box); }, P + "Physics3DWorld_addPhysics3DObject : Error processing arguments"],
    ["physics object of a body", function () { world.getPhysicsObject(body); }, P + "Physics3DWorld_getPhysicsObject : Error processing arguments"],
    ["physics object no native", function () { world.getPhysicsObject({}); }, "Invalid Native Object"],
    ["component number", function () { jsb.Physics3DComponent.create(body, 3); }, P + "Physics3DComponent_create : wrong number of arguments"],
    ["component count", function () { jsb.Physics3DComponent.create(body, {x: 0, y: 0, z: 0}, {x: 0, y: 0, z: 0, w: 1}, 1); }, P + "Physics3DComponent_create : wrong number of arguments"],
    ["component no native", function () { jsb.Physics3DComponent.create({}); }, "Invalid Native Object"],
    ["component name", function () { jsb.Physics3DComponent.getPhysics3DComponentName(1); }, P + "Physics3DComponent_getPhysics3DComponentName : wrong number of arguments"],
    ["object user data", function () { body.setUserData(1); }, P + "Physics3DObject_setUserData : Error processing arguments"],
    ["object user data count", function () { body.setUserData(); }, P + "Physics3DObject_setUserData : wrong number of arguments: 0, was expecting 1"],
    ["angular factor", function () { body.setAngularFactor("abc"); }, P + "Physics3DRigidBody_setAngularFactor : wrong number of arguments"],
    ["angular factor count", function () { body.setAngularFactor(1, 2); }, P + "Physics3DRigidBody_setAngularFactor : wrong number of arguments"],
    ["remove constraint", function () { body.removeConstraint({}); }, "Invalid Native Object"],
    ["remove constraint count", function () { body.removeConstraint(); }, P + "Physics3DRigidBody_removeConstraint : wrong number of arguments"],
    ["get constraint", function () { body.getConstraint("x"); }, P + "Physics3DRigidBody_getConstraint : Error processing arguments"],
    ["body init", function () { body.init(5); }, P + "Physics3DRigidBody_init : Error processing arguments"],
    ["hull no native", function () { jsb.Physics3DShape.createConvexHull({}, 3); }, "Invalid Native Object"],
    ["hull of a bound object", function () { jsb.Physics3DShape.createConvexHull(body, 3); }, P + "Physics3DShape_createConvexHull : Error processing arguments"],
    ["hull number", function () { jsb.Physics3DShape.createConvexHull(5, 1); }, P + "Physics3DShape_createConvexHull : Error processing arguments"],
    ["init hull of a bound object", function () { box.initConvexHull(world, 8); }, P + "Physics3DShape_initConvexHull : Error processing arguments"],
    ["box count", function () { jsb.Physics3DShape.createBox(); }, P + "Physics3DShape_createBox : wrong number of arguments"],
    ["capsule count", function () { jsb.Physics3DShape.createCapsule(1); }, P + "Physics3DShape_createCapsule : wrong number of arguments"],
    ["hinge limit count", function () { hinge.setLimit(1); }, P + "Physics3DHingeConstraint_setLimit : wrong number of arguments: 1, was expecting 2"],
    ["hinge limit NaN", function () { hinge.setLimit(1, "x"); }, P + "Physics3DHingeConstraint_setLimit : Error processing arguments"],
    ["motor target", function () { hinge.setMotorTarget("a", "b"); }, P + "Physics3DHingeConstraint_setMotorTarget : wrong number of arguments"],
    ["hinge angle one frame", function () { hinge.getHingeAngle(frame); }, P + "Physics3DHingeConstraint_getHingeAngle : wrong number of arguments"],
    // The matrix conversion reports a wrong length itself.
    ["hinge frames", function () { hinge.setFrames(frame, [1, 2]); }, "array length error: 2, was expecting 16"],
    ["hinge frames not arrays", function () { hinge.setFrames(frame, 5); }, P + "Physics3DHingeConstraint_setFrames : Error processing arguments"],
    ["cone limit count", function () { cone.setLimit(1, 2); }, P + "Physics3DConeTwistConstraint_setLimit : wrong number of arguments: 2, was expecting 3"],
    ["cone limit NaN", function () { cone.setLimit(1, 2, NaN); }, P + "Physics3DConeTwistConstraint_setLimit : Error processing arguments"],
    ["slider count", function () { jsb.Physics3DSliderConstraint.create(body, other, frame, frame); }, P + "Physics3DSliderConstraint_create : wrong number of arguments"],
    ["slider frame", function () { jsb.Physics3DSliderConstraint.create(body, other, 5, frame, true); }, P + "Physics3DSliderConstraint_create : Error processing arguments"],
    ["constraint user data", function () { hinge.setUserData({}); }, P + "Physics3DConstraint_setUserData : Error processing arguments"],
    ["constraint user data count", function () { hinge.setUserData(); }, P + "Physics3DConstraint_setUserData : wrong number of arguments: 0, was expecting 1"],
    // A body argument is class-checked: a shape is no body, so no form converts.
    ["hinge of a shape", function () { jsb.Physics3DHingeConstraint.create(box, frame); }, P + "Physics3DHingeConstraint_create : wrong number of arguments"],
    ["hinge of an object without native", function () { jsb.Physics3DHingeConstraint.create({}, frame); }, "Invalid Native Object"],
    ["point to point body number", function () { jsb.Physics3DPointToPointConstraint.create(1, {x: 0, y: 0, z: 0}); }, P + "Physics3DPointToPointConstraint_create : wrong number of arguments"],
    ["point to point init", function () { new jsb.Physics3DPointToPointConstraint().init(body); }, P + "Physics3DPointToPointConstraint_init : wrong number of arguments"],
    ["6dof count", function () { jsb.Physics3D6DofConstraint.create(body); }, P + "Physics3D6DofConstraint_create : wrong number of arguments"],
    ["sprite count", function () { jsb.PhysicsSprite3D.create("a", {}, {x: 0, y: 0, z: 0}, {x: 0, y: 0, z: 0, w: 1}, 1); }, P + "PhysicsSprite3D_create : wrong number of arguments"],
    ["sprite description", function () { jsb.PhysicsSprite3D.create("a", 5); }, P + "PhysicsSprite3D_create : Error processing arguments"],
    ["body create", function () { jsb.Physics3DRigidBody.create(5); }, P + "Physics3DRigidBody_create : Error processing arguments"],
    ["body create count", function () { jsb.Physics3DRigidBody.create(); }, P + "Physics3DRigidBody_create : wrong number of arguments"],
    ["mesh count above the points", function () { jsb.Physics3DShape.createMesh([{x: 0, y: 0, z: 0}], 1); }, P + "Physics3dShape_createMesh : Error processing arguments"],
    ["mesh count below 0", function () { jsb.Physics3DShape.createMesh([], -1); }, P + "Physics3dShape_createMesh : Error processing arguments"],
    ["mesh points not an object", function () { jsb.Physics3DShape.createMesh(5, 0); }, P + "Physics3dShape_createMesh : Error processing arguments"],
    ["mesh count", function () { jsb.Physics3DShape.createMesh([]); }, P + "Physics3dShape_createMesh : wrong number of arguments"],
    ["init mesh count above the points", function () { box.initMesh([{x: 0, y: 0, z: 0}], 1); }, P + "Physics3DShape_initMesh : Error processing arguments"],
    ["init mesh count", function () { box.initMesh(); }, P + "Physics3DShape_initMesh : wrong number of arguments"],
    ["init mesh no native", function () { jsb.Physics3DShape.prototype.initMesh.call({}, [], 0); }, P + "Physics3DShape_initMesh : Invalid Native Object"],
    ["heightfield too few heights", function () { jsb.Physics3DShape.createHeightfield(3, 3, [1, 2, 3], 1, 0, 3, true, false); }, P + "Physics3DShape_createHeightfield : Error processing arguments"],
    ["heightfield too many heights", function () { jsb.Physics3DShape.createHeightfield(1, 2, [1, 2, 3], 1, 0, 3, true, false); }, P + "Physics3DShape_createHeightfield : Error processing arguments"],
    // The number array conversion names the bad element itself.
    ["heightfield string height", function () { jsb.Physics3DShape.createHeightfield(2, 2, [1, "a", 3, 4], 1, 0, 3, true, false); }, "not supported type in array"],
    ["heightfield NaN scale", function () { jsb.Physics3DShape.createHeightfield(2, 2, [1, 2, 3, 4], NaN, 0, 3, true, false); }, P + "Physics3DShape_createHeightfield : Error processing arguments"],
    ["heightfield count", function () { jsb.Physics3DShape.createHeightfield(2, 2, [1, 2, 3, 4], 1, 0, 3, true); }, P + "Physics3DShape_createHeightfield : wrong number of arguments"],
    ["init heightfield mismatch", function () { box.initHeightfield(2, 2, [1], 1, 0, 3, true, false); }, P + "Physics3DShape_initHeightfield : Error processing arguments"],
    ["init heightfield no native", function () { jsb.Physics3DShape.prototype.initHeightfield.call({}, 2, 2, [1, 2, 3, 4], 1, 0, 3, true, false); }, P + "Physics3DShape_initHeightfield : Invalid Native Object"],
    ["callback count", function () { body.setCollisionCallback(function () {}, null, 1); }, "jsb_engine_Physics3DObject_setCollisionCallback : wrong number of arguments"],
    ["callback no native", function () { jsb.Physics3DObject.prototype.setCollisionCallback.call({}, function () {}, null); }, "jsb_engine_Physics3DObject_setCollisionCallback : Invalid Native Object"],
    ["ray count", function () { world.rayCast({x: 0, y: 0, z: 0}); }, P + "Physics3DWorld_rayCast : wrong number of arguments: 1, was expecting 2"],
    ["ray point", function () { world.rayCast({x: 0, y: 0, z: 0}, 5); }, P + "Physics3DWorld_rayCast : Error processing arguments"],
    ["ray no native", function () { jsb.Physics3DWorld.prototype.rayCast.call({}, 1); }, P + "Physics3DWorld_rayCast : Invalid Native Object"],
], function (row) {
    assertThrows(row[1], row[2], row[0]);
});

// ---- the rigid-body description: [description, mass, inertia, sleeps, y of the transform] ----
var boxInertia = (1 * (1 + 1)) / 12;
eachCase([
    [{mass: 1, shape: box}, 1, [boxInertia, boxInertia, boxInertia], true, 0],
    [{mass: 1, shape: box, localInertia: "x"}, 1, [boxInertia, boxInertia, boxInertia], true, 0],
    [{mass: 2, shape: box, localInertia: {x: 1, y: 2, z: 4}}, 2, [1, 2, 4], true, 0],
    [{mass: true, shape: box}, 1, [boxInertia, boxInertia, boxInertia], true, 0],
    [{mass: 2.5, shape: box, localInertia: {x: 1, y: 1, z: 1}}, 2.5, [1, 1, 1], true, 0],
    [{mass: "3", shape: box}, 0, [0, 0, 0], true, 0],
    [{shape: box}, 0, [0, 0, 0], true, 0],
    [{mass: 1, shape: box, disableSleep: true}, 1, [boxInertia, boxInertia, boxInertia], false, 0],
    [{mass: 1, shape: box, disableSleep: 1}, 1, [boxInertia, boxInertia, boxInertia], false, 0],
    [{mass: 1, shape: box, disableSleep: "yes"}, 1, [boxInertia, boxInertia, boxInertia], true, 0],
    [{mass: 1, shape: box, originalTransform: FRAME(5)}, 1, [boxInertia, boxInertia, boxInertia], true, 5],
    [{mass: 1, shape: box, originalTransform: [1, 2, 3]}, 1, [boxInertia, boxInertia, boxInertia], true, 0],
], function (row) {
    var b = jsb.Physics3DRigidBody.create(row[0]);
    assert(b instanceof jsb.Physics3DRigidBody, "a body");
    var state = __test.physics3d.body(b);
    assert(Math.abs(state.mass - row[1]) < 1e-6, "mass " + state.mass);
    for (var i = 0; i < 3; ++i) assert(Math.abs(state.inertia[i] - row[2][i]) < 1e-5, "inertia " + state.inertia);
    assertEq(state.sleeps, row[3], "sleeps");
    var t = b.getWorldTransform();
    assertEq(t.length, 16, "a 16-number transform");
    assertEq(t[13], row[4], "y");
    assertEq(t[0], 1, "no rotation");
});
// Refused descriptions give null: no shape, a shape that is no shape, masses Bullet cannot take.
eachCase([{mass: 1}, {mass: 1, shape: world}, {mass: 1, shape: {}}, {mass: -1, shape: box}, {mass: NaN, shape: box},
          {mass: Infinity, shape: box}], function (des) {
    assertEq(jsb.Physics3DRigidBody.create(des), null, "no body");
});

// ---- values ----
body.setMask(-1);
assertEq(body.getMask(), 4294967295, "a mask of -1 is all 32 bits");
var t1 = body.getWorldTransform(), t2 = body.getWorldTransform();
assert(t1 !== t2 && same(t1, t2), "a fresh transform array per call");
assertEq(body.getUserData(), undefined, "user data");
assertEq(body.getCollisionCallback(), undefined, "collision callback");
assertEq(hinge.getUserData(), undefined, "constraint user data");
eachCase([["getRigidBody", body], ["getbtShape", box], ["getbtContraint", hinge]], function (row) {
    assertEq(row[1][row[0]](), null, row[0] + " hands out no Bullet object");
});
assertEq(body.getObjType(), 1, "a rigid body");
assertEq(box.getShapeType(), 1, "a box");
assertEq(hinge.getConstraintType(), 2, "a hinge");
body.setAngularFactor(0.5);
assertEq(body.getAngularFactor(), {x: 0.5, y: 0.5, z: 0.5}, "the float form");
body.setAngularFactor({x: 1, y: 0, z: 1});
assertEq(body.getAngularFactor(), {x: 1, y: 0, z: 1}, "the Vec3 form");
assertEq(world.getPhysicsObject(null), null, "null finds nothing");
assertEq(jsb.Physics3DShape.createConvexHull(null, 0), null, "no points: no shape");
assertEq(jsb.Physics3DShape.createConvexHull(null, 4), null, "a count without points: no shape");
assertEq(box.initConvexHull(null, 4), false, "nor a hull");
var sphere = jsb.Physics3DShape.createSphere(2);
assertEq(sphere.getShapeType(), 2, "a sphere");
assert(sphere.initCapsule(1, 2) && sphere.getShapeType() === 4, "a shape no body uses can change form");
assertEq(box.initSphere(1), false, "a shape a body uses keeps its form");
assertEq(jsb.Physics3DShape.createMesh([{x: 0, y: 0, z: 0}, {x: "a"}, {x: 0, y: 0, z: 1}], 1).getShapeType(), 6,
         "a point that does not convert is the zero vector");
assertEq(jsb.Physics3DShape.createMesh([], 0), null, "an empty mesh is refused by the engine");

// Filled defaults are Bullet's own.
hinge.setLimit(0.1, 0.2);
assert(same(__test.physics3d.limits(hinge).map(function (v) { return Math.round(v * 1000) / 1000; }),
            [0.1, 0.2, 0.9, 0.3, 1]), "hinge defaults " + __test.physics3d.limits(hinge));
cone.setLimit(0.1, 0.2, 0.3);
assert(same(__test.physics3d.limits(cone).map(function (v) { return Math.round(v * 1000) / 1000; }),
            [0.1, 0.2, 0.3, 1, 0.3, 1]), "cone defaults " + __test.physics3d.limits(cone));
hinge.setMotorTarget(1.5, 0.016);
hinge.setMotorTarget({x: 0, y: 0, z: 0, w: 1}, 0.016);
assertEq(typeof hinge.getHingeAngle(frame, frame), "number", "the two-frame angle");

// Overloaded creators: each form gives its class.
eachCase([
    [function () { return jsb.Physics3DHingeConstraint.create(body, {x: 0, y: 0, z: 0}, {x: 0, y: 1, z: 0}); }, jsb.Physics3DHingeConstraint],
    [function () { return jsb.Physics3DHingeConstraint.create(body, frame, true); }, jsb.Physics3DHingeConstraint],
    [function () { return jsb.Physics3DHingeConstraint.create(body, frame); }, jsb.Physics3DHingeConstraint],
    [function () { return jsb.Physics3DHingeConstraint.create(body, other, frame, frame); }, jsb.Physics3DHingeConstraint],
    [function () { return jsb.Physics3DHingeConstraint.create(body, other, frame, frame, true); }, jsb.Physics3DHingeConstraint],
    [function () { var v = {x: 0, y: 1, z: 0}; return jsb.Physics3DHingeConstraint.create(body, other, v, v, v, v); }, jsb.Physics3DHingeConstraint],
    [function () { var v = {x: 0, y: 1, z: 0}; return jsb.Physics3DHingeConstraint.create(body, other, v, v, v, v, true); }, jsb.Physics3DHingeConstraint],
    [function () { return jsb.Physics3D6DofConstraint.create(body, frame, true); }, jsb.Physics3D6DofConstraint],
    [function () { return jsb.Physics3D6DofConstraint.create(body, other, frame, frame, false); }, jsb.Physics3D6DofConstraint],
    [function () { return jsb.Physics3DConeTwistConstraint.create(body, frame); }, jsb.Physics3DConeTwistConstraint],
    [function () { return jsb.Physics3DPointToPointConstraint.create(body, {x: 1, y: 0, z: 0}); }, jsb.Physics3DPointToPointConstraint],
    [function () { return jsb.Physics3DSliderConstraint.create(body, other, frame, frame, true); }, jsb.Physics3DSliderConstraint],
], function (row) {
    var c = row[0]();
    assert(c instanceof row[1], "made");
});
// A null body reaches the engine, which makes nothing of it.
assertEq(jsb.Physics3D6DofConstraint.create(null, frame, true), null, "no body: no constraint");
var p2p = new jsb.Physics3DPointToPointConstraint();
assertEq(p2p.init(body, other, {x: 1, y: 0, z: 0}, {x: -1, y: 0, z: 0}), true, "init with two bodies");
assertEq(p2p.getPivotPointInB(), {x: -1, y: 0, z: 0}, "its pivot");
assertEq(p2p.getBodyB(), other, "the body's own object");

// Constraints in a world come back as their own class from the body.
world.addPhysics3DObject(body);
world.addPhysics3DObject(other);
world.addPhysics3DConstraint(hinge);
world.addPhysics3DConstraint(cone, false);
assertEq(body.getConstraintCount(), 2, "two constraints");
assert(body.getConstraint(0) === hinge, "the hinge's own object");
assert(body.getConstraint(1) instanceof jsb.Physics3DConeTwistConstraint, "the cone twist's class");
assertEq(body.getConstraint(5), null, "an index past the end");
body.removeConstraint("1");
assertEq(body.getConstraintCount(), 1, "removed by a string index");
body.removeConstraint(hinge);
assertEq(body.getConstraintCount(), 0, "removed by object");
body.removeConstraint(null);
body.removeConstraint(7);

// ---- components ----
var component = jsb.Physics3DComponent.create();
assert(component instanceof cc.Component, "a component");
assertEq(component.getPhysics3DObject(), null, "without an object");
component = jsb.Physics3DComponent.create(body);
assert(component.getPhysics3DObject() === body, "the body's own object");
assertEq(typeof jsb.Physics3DComponent.getPhysics3DComponentName(), "string", "the component name");

// ---- ray casts ----
var ground = jsb.Physics3DRigidBody.create({mass: 0, shape: jsb.Physics3DShape.createBox({x: 10, y: 2, z: 10}),
                                            originalTransform: FRAME(-20)});
world.addPhysics3DObject(ground);
var hit = world.rayCast({x: 3, y: 0, z: 3}, {x: 3, y: -40, z: 3});
assert(hit && hit.hitObj === ground, "the hit object is the ground's own object");
assert(Math.abs(hit.hitPosition.y + 19) < 1e-4, "on its top " + JSON.stringify(hit.hitPosition));
assertEq(hit.hitNormal, {x: 0, y: 1, z: 0}, "facing up");
assertEq(Object.keys(hit), ["hitPosition", "hitNormal", "hitObj"], "in this order");
var again = world.rayCast({x: 3, y: 0, z: 3}, {x: 3, y: -40, z: 3}, "anything");
assert(again && again.hitObj === ground, "extra arguments are ignored");
assertEq(world.rayCast({x: 30, y: 0, z: 3}, {x: 30, y: -40, z: 3}), false, "a miss");
// The result read back gives the same result; what is no result is refused with the message.
var back = __test.physics3d.hitResult(hit);
assert(back.hitObj === ground && same(back.hitPosition, hit.hitPosition) && same(back.hitNormal, hit.hitNormal),
       "a hit result both ways");
assertEq(__test.physics3d.hitResult({hitPosition: hit.hitPosition, hitNormal: hit.hitNormal, hitObj: 3}).hitObj,
         undefined, "a hit object without a native is none");
eachCase([5, {hitPosition: 1, hitNormal: hit.hitNormal}, {hitPosition: hit.hitPosition}], function (v) {
    assertThrows(function () { __test.physics3d.hitResult(v); }, "jsval_to_Physics3DWorld_HitResult : Error processing arguments");
});

// A heightfield whose script array is gone before the ray: memory churn and collections between.
function heightfield() {
    var h = [];
    for (var z = 0; z < 5; ++z) for (var x = 0; x < 5; ++x) h.push(x * 0.5);
    return jsb.Physics3DShape.createHeightfield(5, 5, h, 1, 0, 2, true, false);
}
var field = heightfield();
var junk = [];
for (var i = 0; i < 2000; ++i) junk.push(new Array(64).fill(i));
junk = null;
__test.gc();
world.removeAllPhysics3DObjects();
world.addPhysics3DObject(jsb.Physics3DRigidBody.create({mass: 0, shape: field}));
// Bullet centres the field on its height range: height h stands at h - 1; column 3 has height 1.5.
var fh = world.rayCast({x: 1, y: 10, z: 0.5}, {x: 1, y: -10, z: 0.5});
assert(fh && Math.abs(fh.hitPosition.y - 0.5) < 1e-4, "the field's own heights " + JSON.stringify(fh && fh.hitPosition));
assertEq(field.initHeightfield(2, 2, [0, 0, 0, 0], 1, 0, 1, true, false, true), false, "a field a body uses stays");
})();
