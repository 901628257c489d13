// An action that a script starts, steps and reads itself, outside any action manager, holds its
// target: a node that nothing else holds stays alive while the action names it, and goes once the
// action stops (the target) or goes (the original target). The same for a node set as a target
// by hand and for a node taken off the action manager. Afterwards nothing is left over.
// Own scope: the script tests share one global in the sanitizer run.
(function () {
function settle() {
    for (var i = 0; i < 3; ++i) {
        __test.step(1 / 60);
        __test.gc();
    }
}
var scene = __test.actions.scene();  // made before counting: it stays
settle();
var startRefs = __test.liveRefs(), startProxies = __test.proxyCount();

// Each kind of action: made, then held by the script (a bare action goes with the frame's pool).
var kinds = [
    ["FadeTo", function () { return cc.FadeTo.create(1, 0); }],
    ["MoveBy", function () { return cc.MoveBy.create(1, {x: 10, y: 0}); }],
    ["Blink", function () { return cc.Blink.create(1, 3); }],
    ["Sequence", function () { return cc.Sequence.create(cc.FadeTo.create(0.5, 0), cc.MoveBy.create(0.5, {x: 1, y: 1})); }],
    ["Spawn", function () { return cc.Spawn.create(cc.FadeTo.create(1, 0), cc.RotateBy.create(1, 90)); }],
    ["Repeat", function () { return cc.Repeat.create(cc.ScaleTo.create(0.25, 2), 4); }],
    ["Speed", function () { return cc.Speed.create(cc.FadeTo.create(1, 0), 2); }],
    ["EaseIn", function () { return cc.EaseIn.create(cc.MoveTo.create(1, {x: 5, y: 5}), 2); }],
    ["TargetedAction", function () { return cc.TargetedAction.create(new cc.Node(), cc.FadeTo.create(1, 0)); }],
    ["Follow", function () { return cc.Follow.create(new cc.Node()); }],
    ["Waves3D", function () { return cc.Waves3D.create(1, {width: 4, height: 4}, 2, 5); }],
];

eachCase(kinds, function (row) {
    var a = row[1]();
    a.retain();
    var grid = row[0] === "Waves3D";
    // Started on a node made here and held by nothing else; the frame's pool lets it go.
    a.startWithTarget(grid ? new cc.NodeGrid() : new cc.Node());
    settle();
    var target = a.getTarget();
    assert(target instanceof cc.Node, "the target is alive after the frame");
    assert(a.getOriginalTarget() === target, "and so is the original target");
    a.update(0.5);
    a.step(0.1);
    a.update(1);
    if (grid) a.getGridRect();
    target = null;
    a.stop();
    settle();
    assertEq(a.getTarget(), null, "stopped: no target");
    assert(a.getOriginalTarget() instanceof cc.Node, "the original target stays while the action lives");
    a.update(0.25);
    a.step(0.1);
    // A new original target lets the old node go; nothing of the action reaches it any more.
    a.setOriginalTarget(null);
    settle();
    assertEq(a.getOriginalTarget(), null);
    a.update(0.5);
    if (grid) assertEq(a.getGridRect(), {x: 0, y: 0, width: 0, height: 0}, "the grid node is gone with the target");
    a.release();
});
settle();
assertEq(__test.liveRefs(), startRefs, "started by hand: every node went with its action");
assertEq(__test.proxyCount(), startProxies, "started by hand: no script record left");

// Targets set by hand: held while set, let go when replaced.
(function () {
    var a = cc.RotateBy.create(1, 45);
    a.retain();
    a.setTarget(new cc.Node());
    a.setOriginalTarget(new cc.Node());
    settle();
    assert(a.getTarget() instanceof cc.Node && a.getOriginalTarget() instanceof cc.Node);
    assert(a.getTarget() !== a.getOriginalTarget());
    a.startWithTarget(new cc.Node());
    settle();
    assert(a.getTarget() === a.getOriginalTarget(), "a start names one node for both");
    a.update(0.5);
    a.setTarget(null);
    a.update(0.5);
    a.step(0.1);
    a.release();
})();
settle();
assertEq(__test.liveRefs(), startRefs, "set by hand: every node went");

// Taken off the action manager without stopping: the node that only the manager held stays with
// the action, and goes with it.
(function () {
    var node = new cc.Node();
    scene.addChild(node);
    var a = cc.MoveBy.create(5, {x: 100, y: 0});
    a.retain();
    node.runAction(a);
    __test.step(1 / 60);
    node.stopAction(a);
    node.removeFromParent();
    node = null;
    settle();
    var target = a.getTarget();
    assert(target instanceof cc.Node, "still the action's target");
    a.update(0.5);
    assertEq(target.getPositionX(), 50);
    assert(a.getOriginalTarget() === target);
    target = null;
    a.release();
})();
settle();
assertEq(__test.liveRefs(), startRefs, "taken off the manager: the node went with the action");
assertEq(__test.proxyCount(), startProxies, "no script record left");
})();
