// What the engine refuses through these bindings, each without a crash, with its log line and with
// the state as it was: an empty function for the engine thread, a life-cycle callback replacing
// itself while it runs, composite actions that would contain themselves, parent links that would
// make a cycle or dangle, protected children that would contain their parent, a scheduler updated
// from its own callback, and objects of another class. Afterwards the proxies and live engine
// objects are back where they started.
// Own scope: the script tests share one global when run together.
(function () {
var scene = __test.actions.scene();
// Objects that live on whatever the cases do: their script objects are made once, here.
var directorScheduler = cc.Director.getInstance().getScheduler();
scene.getChildren();  // the scene's camera
function settle() {
    __test.step(0, 2);
    __test.gc();
    __test.step(0, 2);
    __test.gc();
}
settle();
var startProxies = __test.proxyCount(), startRefs = __test.liveRefs();
function logged(text) {
    return __test.log().filter(function (l) { return l.indexOf(text) >= 0; }).length;
}
__test.log();

// Every case runs in its own function, so nothing of it stays reachable from here.
eachCase([
    // An empty function for the engine thread is dropped with a log line; the queue goes on.
    function emptyQueuedFunction() {
        var sch = directorScheduler;
        var ran = 0;
        [5, null, undefined, {}, "f"].forEach(function (v) { sch.performFunctionInEngineThread(v); });
        sch.performFunctionInEngineThread(function () { ++ran; });
        assertEq(logged("Scheduler::performFunctionInEngineThread: the function is empty; dropped"), 5);
        __test.step(0);
        assertEq(ran, 1, "the real function still runs");
    },

    // A callback that replaces itself (and collects) while it runs: the engine runs a copy, so the
    // function and its `this` stay alive until it returns.
    function callbackReplacedFromInside() {
        var a = new cc.Node(), log = [];
        a.setOnEnterCallback(function () {
            a.setOnEnterCallback(function () { log.push("second"); });
            __test.gc();
            log.push(["first", this.getTag()]);
        });
        a.setOnExitCallback(function () {
            a.setOnExitCallback(null);
            __test.gc();
            log.push(["exit", this === a]);
        });
        a.setTag(3);
        scene.addChild(a);
        scene.removeChild(a, false);
        scene.addChild(a);
        scene.removeChild(a);
        assertEq(log, [["first", 3], ["exit", true], "second"]);
    },

    // Composite actions refuse an action that is or holds them, as eases do; the old action stays.
    function compositesContainingThemselves() {
        var move = cc.MoveBy.create(1, {x: 10, y: 0});
        var rf = cc.RepeatForever.create(move);
        rf.setInnerAction(rf);
        assert(rf.getInnerAction() === move, "the inner action kept");
        assertEq(rf.initWithAction(rf), false);
        var seq = new cc.Sequence();
        assertEq(seq.init([move, cc.DelayTime.create(1)]), true);
        var rep = cc.Repeat.create(seq, 2);
        assertEq(seq.init([rep, move]), false, "through a repeat");
        assertEq(seq.initWithTwoActions(move, rep), false);
        assertEq(seq.getDuration(), 2, "the old actions kept");
        rep.setInnerAction(rep);
        assertEq(rep.initWithAction(rep, 1), false);
        assert(rep.getInnerAction() === seq);
        var spawn = new cc.Spawn();
        assertEq(spawn.init([move]), true);
        var outer = new cc.Sequence();
        assertEq(outer.initWithTwoActions(spawn, move), true);
        assertEq(spawn.initWithTwoActions(outer, null), false, "a spawn inside a sequence inside it");
        var rt = cc.ReverseTime.create(move);
        assertEq(rt.initWithAction(cc.Repeat.create(rt, 1)), false);
        var ta = cc.TargetedAction.create(null, move);
        var tseq = new cc.Sequence();
        tseq.initWithTwoActions(ta, move);
        assertEq(ta.initWithTarget(null, tseq), false);
        var speed = cc.Speed.create(move, 1);
        var inner = cc.EaseSineIn.create(move);
        speed.setInnerAction(inner);
        assert(speed.getInnerAction() === inner, "no cycle here: taken");
        // An ease refuses a sequence that holds it, not only a chain of eases.
        var eseq = new cc.Sequence();
        eseq.initWithTwoActions(inner, move);
        assertEq(inner.initWithAction(eseq), false);
        assertEq(logged("would contain"), 10);
        // All of them still run and end.
        var n = new cc.Node();
        scene.addChild(n);
        [rf, seq, rep, spawn, rt, ta, speed].forEach(function (a) { n.runAction(a); });
        __test.step(0);
        __test.step(0.5, 10);
        n.stopAllActions();
        n.removeFromParent();
    },

    // Parent links: never the node itself or a descendant; one set alone is forgotten when the
    // parent goes.
    function parentLinks() {
        var a = new cc.Node(), b = new cc.Node(), keeper = new cc.Node();
        scene.addChild(keeper);
        keeper.setUserObject(a);
        a.setParent(b);
        b.setParent(a);
        a.setParent(a);
        assertEq(logged("Node::setParent: a node cannot be its own parent or the parent of an ancestor"), 2);
        assert(a.getParent() === b && b.getParent() === null, "unchanged");
        assertEq(a.getScene(), null, "the walk ends");
        a.getNodeToWorldTransform();
        var child = new cc.Node();
        a.addChild(child);
        a.setParent(child);
        assert(a.getParent() === b, "a descendant is refused too");
        __test.step(0);  // b is not held by anything: it goes with this frame
        assertEq(a.getParent(), null, "the link to the parent that went is cleared");
        a.setParent(scene);
        assert(a.getParent() === scene && a.getScene() === scene);
        assertEq(scene.getChildren().indexOf(a), -1, "a link, not a child");
        a.setParent(null);
        keeper.setUserObject(null);
        keeper.removeFromParent();
    },

    // A protected child that is the node or one of its ancestors would make the visit endless.
    function protectedCycles() {
        var p = cc.ProtectedNode.create();
        scene.addChild(p);
        p.addProtectedChild(p);
        assertEq(logged("ProtectedNode::addProtectedChild: a node cannot be its own child"), 1);
        var inner = cc.ProtectedNode.create();
        p.addProtectedChild(inner);
        inner.addProtectedChild(p);
        assertEq(logged("ProtectedNode::addProtectedChild: the child already has a parent"), 1);
        var top = cc.ProtectedNode.create();
        var mid = new cc.Node();
        top.addChild(mid);
        var low = cc.ProtectedNode.create();
        mid.addChild(low);
        low.addProtectedChild(top);
        assertEq(logged("ProtectedNode::addProtectedChild: the child is an ancestor of this node"), 1);
        assertEq(top.getParent(), null);
        p.visit();
        top.visit();
        __test.step(0);
        p.removeFromParent();
    },

    // A scheduler updated from its own callback refuses the nested pass.
    function nestedSchedulerUpdate() {
        var sch = new cc.Scheduler();
        var n = new cc.Node();
        scene.addChild(n);
        n.setScheduler(sch);
        var ticks = 0;
        __test.scheduleTick(n, function () {
            ++ticks;
            sch.update(0.1);
        });
        sch.update(0.1);  // the first pass starts the timer's clock
        sch.update(0.1);
        sch.update(0.1);
        assertEq(ticks, 2);
        assertEq(logged("Scheduler::update: called from inside a pass; ignored"), 2);
        // The director's scheduler: a queued function is inside the pass too.
        var director = directorScheduler;
        director.performFunctionInEngineThread(function () { director.update(1); });
        __test.step(0);
        assertEq(logged("Scheduler::update: called from inside a pass; ignored"), 1);
        __test.unscheduleAllFor(n);
        n.removeFromParent();
    },

    // Objects of another class fail as conversions, never read as the class wanted.
    function otherClasses() {
        var n = new cc.Node(), action = cc.MoveBy.create(1, {x: 1, y: 1});
        var store = new cc.ParticleData();
        eachCase([
            [function () { n.runAction(n); }, "js_engine_Node_runAction : Error processing arguments"],
            [function () { n.setUserObject(store); }, "js_engine_Node_setUserObject : Error processing arguments"],
            [function () { n.stopAction(n); }, "js_engine_Node_stopAction : Error processing arguments"],
            [function () { n.setParent(action); }, "js_engine_Node_setParent : Error processing arguments"],
            [function () { n.addChild(action); }, "js_engine_Node_addChild : wrong number of arguments"],
            [function () { n.addComponent(n); }, "js_engine_Node_addComponent : Error processing arguments"],
            [function () { n.setScheduler(n); }, "js_engine_Node_setScheduler : Error processing arguments"],
            [function () { cc.TargetedAction.create(action, action); }, "js_engine_TargetedAction_create : Error processing arguments"],
            [function () { cc.Repeat.create(n, 2); }, "js_engine_Repeat_create : Error processing arguments"],
            [function () { cc.Speed.create(cc.Hide.create(), 2); }, "js_engine_Speed_create : Error processing arguments"],
            [function () { new cc.ProtectedNode().addProtectedChild(action); },
             "js_engine_ProtectedNode_addProtectedChild : wrong number of arguments"],
        ], function (row) { assertThrows(row[0], row[1]); });
        assertEq(n.getNumberOfRunningActions(), 0);
        // A list keeps only the actions.
        var seq = new cc.Sequence();
        assertEq(seq.init([n, action, store]), true);
        assertEq(seq.getDuration(), 1);
        n.setUserObject(action);  // any reference-counted object is fine
        n.setUserObject(null);
    },
], function (check) {
    __test.log();
    check();
});

settle();
assertEq(__test.proxyCount(), startProxies, "proxies back to the start");
assertEq(__test.liveRefs(), startRefs, "live engine objects back to the start");
})();
