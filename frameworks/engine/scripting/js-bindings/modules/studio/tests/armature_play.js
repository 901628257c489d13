// Armatures from the project's own file: transforms at chosen frames, movement and frame events
// with their arguments, blending, speed, the bone dictionary's identities, contours after a
// rotation, asynchronous loads reporting progress up to 1, and bad files loading nothing.
(function () {
var F = __test.env.FIXTURES;
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

var manager = ccs.ArmatureDataManager.getInstance();
assert(manager === ccs.ArmatureDataManager.getInstance(), "one instance");
manager.addArmatureFileInfo(F + "/hero.json");
var armature = ccs.Armature.create("hero");
assert(armature instanceof ccs.Armature);
scene.addChild(armature);
var bones = armature.getBoneDic();
assertEq(Object.keys(bones).sort(), ["arm", "body"]);
assert(bones.arm === armature.getBone("arm") && armature.getBoneDic().arm === bones.arm, "one object per bone");
var body = bones.body, arm = bones.arm;
assert(arm.getParentBone() === body);
assert(arm.getTween() instanceof ccs.Tween);
assert(arm.getDisplayManager() instanceof ccs.DisplayManager);
assertEq(arm.getDisplayManager().getDecorativeDisplayList().length, 2);
assertEq(manager.getArmatureData("hero"), null, "armature data has no script class");
assertEq(armature.getArmatureData(), null);
assertEq(Object.keys(manager.getAnimationDatas()), ["hero"]);
var animationData = manager.getAnimationData("hero");
assertEq(animationData.movementNames, ["walk", "wave"]);
assertEq(animationData.getMovement("walk").duration, 20);

var animation = armature.getAnimation();
var calls = [];
var target = {};
animation.setMovementEventCallFunc(function (who, type, id) {
    assert(this === target, "this is the target");
    assert(who === armature, "the armature's own object");
    calls.push([type, id]);
}, target);
animation.setFrameEventCallFunc(function (bone, name, origin, current) {
    assert(bone === arm, "the bone's own object");
    calls.push([name, origin, current]);
});
animation.play("walk");
assertEq(animation.getCurrentMovementID(), "walk");
__test.step(1 / 60, 5);
assertEq(body.getPositionX(), 10);
assertEq(arm.getRotationX(), 45);
assertEq(calls, [[0, "walk"]]);
__test.step(1 / 60, 5);
assertEq(body.getPositionX(), 20);
assertEq(calls[1], ["hit", 10, 10]);
assertEq(arm.getDisplayManager().getCurrentDisplayIndex(), 1);
__test.step(1 / 60, 10);
assertEq(calls[2], [2, "walk"], "loop complete");

// Speed.
animation.setSpeedScale(2);
__test.step(1 / 60, 2);
assertEq(body.getPositionX(), 8);
animation.setSpeedScale(1);

// Blending from the pose at play time over the movement's four frames.
animation.play("wave");
var startAngle = arm.getRotationX();
__test.step(1 / 60, 2);
assertEq(arm.getRotationX(), startAngle / 2);
__test.step(1 / 60, 2);
assertEq(arm.getRotationX(), 0);
__test.step(1 / 60, 20);
assertEq(arm.getRotationX(), 40);
assertEq(calls[calls.length - 1], [1, "wave"], "complete");
assert(animation.isComplete());

// Play defaults: indexes out of range log and play nothing; lists play in turn.
__test.log();
animation.playWithIndex(7);
assert(__test.log().some(function (l) { return l.indexOf("outside") >= 0; }));
animation.playWithNames(["wave", "walk"], 0, false);
assertEq(animation.getCurrentMovementID(), "wave");

// Contours follow the bone: rotate the armature a quarter turn.
var armRender = arm.getDisplayRenderNode();
assert(armRender instanceof ccs.Skin);
animation.stop();
armature.setRotation(90);
armature.setPosition(0, 0);
__test.step(1 / 60);
var detector = arm.getColliderDetector();
assert(detector instanceof ccs.ColliderDetector);
var body0 = detector.getColliderBodyList()[0];
var vertices = body0.getCalculatedVertexList();
assertEq(vertices.length, 4);
var expectAt = arm.convertToWorldSpace({x: 10, y: 4});
assert(Math.abs(vertices[2].x - expectAt.x) < 1e-3 && Math.abs(vertices[2].y - expectAt.y) < 1e-3,
       "vertex follows: " + JSON.stringify(vertices[2]) + " vs " + JSON.stringify(expectAt));

// Bad files load nothing and say why.
__test.log();
manager.addArmatureFileInfo(F + "/hero.xml");
manager.addArmatureFileInfo(F + "/broken.json");
var lines = __test.log();
assert(lines.some(function (l) { return l.indexOf("only JSON") >= 0; }), "xml refused");
assert(lines.some(function (l) { return l.indexOf("is not a bone before it") >= 0; }), "broken refused");
assertEq(ccs.Armature.create("broken").getBoneDic(), {});

// Asynchronous loads report progress on later frames, ending at 1.
manager.removeArmatureFileInfo(F + "/hero.json");
assertEq(manager.getAnimationData("hero"), null);
var progress = [];
var self = {};
manager.addArmatureFileInfoAsync(F + "/hero.json", function (p) {
    assert(this === self);
    progress.push(p);
}, self);
manager.addArmatureFileInfoAsync("", "", F + "/broken.json", function (p) { progress.push(p); }, null);
assertEq(progress, []);
__test.step(1 / 60, 4);
assertEq(progress, [0.5, 1]);
assert(manager.getAnimationData("hero") instanceof ccs.AnimationData);

animation.setMovementEventCallFunc(null);
animation.setFrameEventCallFunc(null);
scene.removeAllChildren();
})();
