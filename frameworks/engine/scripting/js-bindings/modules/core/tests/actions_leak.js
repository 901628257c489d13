// A node that never enters a scene and runs an action: once no script reaches it, the action
// manager lets it and its action go (their natives and script records), however many there are.
// A node that a script still holds keeps its paused actions, and runs them when it is added.
// Own scope: the script tests share one global in the sanitizer run.
(function () {
var scene = __test.actions.scene();

// Settles what earlier frames left: autoreleased natives, collectable script objects.
function settle() {
    for (var i = 0; i < 3; ++i) {
        __test.step(0);
        __test.gc();
    }
}

settle();
var proxies = __test.proxyCount(), natives = __test.liveRefs();

// The commonest pattern, a few thousand times.
var COUNT = 3000;
(function () {
    for (var i = 0; i < COUNT; ++i) {
        var n = new cc.Node();
        n.runAction(cc.FadeTo.create(1, 5));
    }
})();
assert(__test.proxyCount() >= proxies + 2 * COUNT, "each node and action is bound while the loop runs");
settle();
assertEq(__test.liveRefs(), natives, "no native of the loop is left");
assertEq(__test.proxyCount(), proxies, "no script record of the loop is left");

// The same with actions that have a tag, several actions per node, and eased actions.
(function () {
    for (var i = 0; i < 500; ++i) {
        var n = new cc.Node();
        var a = cc.FadeTo.create(2, 1);
        a.setTag(7);
        n.runAction(a);
        n.runAction(cc.EaseSineIn.create(cc.FadeTo.create(1, 9)));
    }
})();
settle();
assertEq(__test.liveRefs(), natives, "several actions per node: no native left");
assertEq(__test.proxyCount(), proxies, "several actions per node: no script record left");

// A node held by a script outlives any number of frames and collections with its paused action,
// and runs it once added to the scene.
var kept = new cc.Node();
var ticks = 0;
kept.runAction(cc.ActionFloat.create(1, 0, 1, function () { ++ticks; }));
settle();
settle();
assertEq(kept.getNumberOfRunningActions(), 1, "held by a script: its action stays");
assertEq(ticks, 0, "paused outside a scene");
scene.addChild(kept);
__test.step(0);
__test.step(0.1);
assertEq(ticks, 2, "runs once in the scene");

// Removed without cleanup and dropped by the script: its actions and natives go too.
(function () {
    var n = new cc.Node();
    scene.addChild(n);
    n.runAction(cc.FadeTo.create(5, 0));
    __test.step(0);
    n.removeFromParent(false);
})();
settle();
kept.removeFromParent();
kept = null;
settle();
assertEq(__test.liveRefs(), natives, "removed nodes leave no native");
assertEq(__test.proxyCount(), proxies, "removed nodes leave no script record");
})();
