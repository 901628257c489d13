// Lifetimes: callbacks replaced and cleared, an armature gone with a load pending, garbage
// collections between; the engine objects alive come back to where they started.
(function () {
var F = __test.env.FIXTURES;
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);
var manager = ccs.ArmatureDataManager.getInstance();
manager.addArmatureFileInfo(F + "/hero.json");
// The first skins fill the shared caches (textures, program states), which stay.
scene.addChild(ccs.Armature.create("hero"));
__test.step(1 / 60, 2);
scene.removeAllChildren();
__test.gc();
__test.step(1 / 60, 2);
var start = __test.liveRefs();
var pending = null;

(function () {
    var armature = ccs.Armature.create("hero");
    scene.addChild(armature);
    var animation = armature.getAnimation();
    var count = 0;
    for (var i = 0; i < 3; i++) {
        animation.setMovementEventCallFunc(function () { count++; }, armature);
        animation.setFrameEventCallFunc(function () { count++; });
    }
    animation.play("walk");
    __test.step(1 / 60, 12);
    assert(count >= 2, "the last callbacks ran");
    __test.gc();
    animation.setMovementEventCallFunc(null);
    animation.setFrameEventCallFunc(null);
    __test.step(1 / 60, 25);
    // A timeline with callbacks replaced and cleared.
    var timeline = ccs.ActionTimeline.create();
    armature.runAction(timeline);
    timeline.setFrameEventCallFunc(function () {});
    timeline.setFrameEventCallFunc(function () {});
    timeline.setLastFrameCallFunc(function () {});
    timeline.addFrameEndCallFunc(1, "a", function () {});
    timeline.clearFrameEventCallFunc();
    timeline.clearLastFrameCallFunc();
    timeline.clearFrameEndCallFuncs();
    // A load still pending when the armature goes.
    manager.addArmatureFileInfoAsync(F + "/hero.json", function (p) { pending = p; }, armature);
    armature.stopAllActions();
    scene.removeChild(armature);
})();
__test.gc();
__test.step(1 / 60, 3);
__test.gc();
__test.step(1 / 60, 2);
assertEq(pending, 1, "the load ended");
assertEq(__test.liveRefs(), start);
})();
