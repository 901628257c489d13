// Jump, move, rotate, scale, skew and tint actions, the composite actions and the instant ones, run
// by the director on nodes of a running scene and read at chosen times; their natives' overload
// choices, narrowing and messages.
// Own scope: the script tests share one global when run together.
(function () {
var scene = __test.actions.scene();
var scheduler = cc.Director.getInstance().getScheduler();
var mine = [];
function addNode(x, y) {
    var n = new cc.Node();
    n.setPositionX(x || 0);
    n.setPositionY(y || 0);
    scene.addChild(n);
    mine.push(n);
    return n;
}
function near(actual, expected, what, tolerance) {
    if (typeof expected === "number") {
        if (!(Math.abs(actual - expected) <= (tolerance || 1e-3)))
            fail((what || "") + ": expected " + expected + ", got " + actual);
        return;
    }
    Object.keys(expected).forEach(function (k) { near(actual[k], expected[k], (what || "") + "." + k, tolerance); });
}
function pos(n) { return {x: n.getPositionX(), y: n.getPositionY()}; }
// Runs the action on the node and advances the clock to each time in turn (seconds from the start;
// the first frame starts the clock), calling check(time) at each.
function run(n, action, times, check) {
    n.runAction(action);
    __test.step(0);
    var now = 0;
    times.forEach(function (t) {
        __test.step(t - now);
        now = t;
        check(t);
    });
}
var SHORT = " : wrong number of arguments";
var FULL = " : wrong number of arguments: ";

// ---- jumps: the arc's top halfway through each jump ----
(function () {
    var n = addNode(10, 0);
    run(n, cc.JumpBy.create(1, {x: 100, y: 20}, 50, 1), [0.25, 0.5, 1], function (t) {
        var up = 50 * 4 * t * (1 - t);
        near(pos(n), {x: 10 + 100 * t, y: 20 * t + up}, "jump by at " + t);
    });
    near(pos(n), {x: 110, y: 20});
    var m = addNode(0, 0);
    run(m, cc.JumpTo.create(2, {x: 40, y: 0}, 30, 2), [0.5, 1, 1.5, 2], function (t) {
        var frac = (t / 2 * 2) % 1;
        near(pos(m), {x: 20 * t, y: 30 * 4 * frac * (1 - frac)}, "jump to at " + t);
    });
    near(pos(m), {x: 40, y: 0});
    var a = new cc.JumpBy();
    assertEq(a.initWithDuration(1, {x: 1, y: 1}, 1, 2.7), true);
    eachCase([
        [function () { cc.JumpBy.create(1, {x: 1}, 1, 1); }, "js_engine_JumpBy_create : Error processing arguments"],
        [function () { cc.JumpBy.create(1, {x: 1, y: 1}, 1); }, "js_engine_JumpBy_create" + SHORT],
        [function () { new cc.JumpTo().initWithDuration(1, {x: 1, y: 1}, 1); },
         "js_engine_JumpTo_initWithDuration" + FULL + "3, was expecting 4"],
        [function () { cc.Hide.create(1); }, "js_engine_Hide_create" + SHORT],
    ], function (row) { assertThrows(row[0], row[1]); });
    // 2.7 jumps are 2: the arcs top at a quarter and three quarters.
    var k = addNode(0, 0);
    run(k, cc.JumpBy.create(1, {x: 0, y: 0}, 10, 2.7), [0.25, 0.5], function (t) {
        near(k.getPositionY(), t === 0.25 ? 10 : 0, "two jumps at " + t);
    });
})();

// ---- moves: a position with z is tried before a point ----
(function () {
    var n = addNode(0, 0);
    n.setVertexZ(1);
    run(n, cc.MoveBy.create(1, {x: 10, y: 20, z: 30}), [0.5], function () {
        near([n.getPositionX(), n.getPositionY(), n.getVertexZ()], [5, 10, 16], "3D move");
    });
    var m = addNode(0, 0);
    m.setVertexZ(1);
    run(m, cc.MoveBy.create(1, {x: 10, y: 20}), [1], function () {
        near([m.getPositionX(), m.getPositionY(), m.getVertexZ()], [10, 20, 1], "2D move leaves z");
    });
    var k = addNode(0, 0);
    run(k, cc.MoveBy.create(1, {x: 10, y: 20, z: "high"}), [1], function () {
        near([k.getPositionX(), k.getVertexZ()], [10, 0], "a z that is no number: the 2D move");
    });
    var to = addNode(50, 50);
    run(to, cc.MoveTo.create(2, {x: 0, y: 150}), [1, 2], function (t) {
        near(pos(to), {x: 50 - 25 * t, y: 50 + 50 * t}, "move to at " + t);
    });
    var mb = new cc.MoveBy();
    assertEq(mb.initWithDuration(1, {x: 1, y: 2, z: 3}), true);
    assertEq(mb.getDuration(), 1);
    eachCase([
        [function () { cc.MoveTo.create(1, 5); }, "js_engine_MoveTo_create" + SHORT],
        [function () { cc.MoveBy.create(NaN, {x: 1, y: 1}); }, "js_engine_MoveBy_create" + SHORT],
        [function () { cc.MoveBy.create(1); }, "js_engine_MoveBy_create" + SHORT],
        [function () { mb.initWithDuration(1, {}); }, "js_engine_MoveBy_initWithDuration" + SHORT],
        [function () { cc.MoveBy.prototype.initWithDuration.call({}, 1, {x: 1, y: 1}); },
         "js_engine_MoveBy_initWithDuration : Invalid Native Object"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- rotations: by an angle, by two, by a vector (in 3D); to an angle the short way ----
(function () {
    var n = addNode();
    run(n, cc.RotateBy.create(2, 90), [1, 2], function (t) { near(n.getRotation(), 45 * t, "rotate by at " + t); });
    var two = addNode();
    run(two, cc.RotateBy.create(1, 30, 60), [0.5], function () {
        near([two.getRotationX(), two.getRotationY()], [15, 30], "two angles");
    });
    var v = addNode();
    run(v, cc.RotateBy.create(1, {x: 90, y: 0, z: 0}), [0.5, 1], function (t) {
        near(v.getRotation3D(), {x: 90 * t, y: 0, z: 0}, "3D at " + t);
        // About X: the Y axis turns towards Z.
        var m = v.getNodeToParentTransform3D();
        near([m[5], m[6]], [Math.cos(90 * t * Math.PI / 180), Math.sin(90 * t * Math.PI / 180)], "the Y axis at " + t);
    });
    var to = addNode();
    to.setRotation(10);
    run(to, cc.RotateTo.create(1, 280), [0.5, 1], function (t) {
        near(to.getRotation(), 10 - 90 * t, "the short way at " + t);
    });
    var rt = new cc.RotateTo();
    assertEq(rt.initWithDuration(1, {x: 0, y: 10, z: 0}), true);
    assertEq(rt.initWithDuration(1, 10, 20), true);
    eachCase([
        [function () { cc.RotateBy.create(1, "abc"); }, "js_engine_RotateBy_create" + SHORT],
        [function () { cc.RotateBy.create(1); }, "js_engine_RotateBy_create" + SHORT],
        [function () { rt.initWithDuration(1, 90); }, "js_engine_RotateTo_initWithDuration" + SHORT],
        [function () { new cc.RotateBy().initWithDuration(1, NaN); }, "js_engine_RotateBy_initWithDuration" + SHORT],
        [function () { cc.RotateBy.prototype.initWithDuration.call({}, 1, 2); },
         "js_engine_RotateBy_initWithDuration : Invalid Native Object"],
    ], function (row) { assertThrows(row[0], row[1]); });
    assert(cc.RotateTo.create(1, 90) instanceof cc.RotateTo, "create takes the two numbers init refuses");
})();

// ---- scale and skew ----
(function () {
    var n = addNode();
    run(n, cc.ScaleTo.create(1, 3), [0.5, 1], function (t) { near(n.getScaleX(), 1 + 2 * t, "scale to at " + t); });
    var b = addNode();
    b.setScale(2);
    run(b, cc.ScaleBy.create(1, 2, 3, 4), [1], function () {
        near([b.getScaleX(), b.getScaleY(), b.getScaleZ()], [4, 6, 8], "scale by");
    });
    var s = addNode();
    run(s, cc.SkewTo.create(1, 20, -40), [0.5], function () { near([s.getSkewX(), s.getSkewY()], [10, -20], "skew to"); });
    var sb = addNode();
    sb.setSkewX(5);
    run(sb, cc.SkewBy.create(1, 10, 10), [1], function () { near([sb.getSkewX(), sb.getSkewY()], [15, 10], "skew by"); });
    assertEq(cc.ScaleBy.prototype.initWithDuration, cc.ScaleTo.prototype.initWithDuration, "ScaleBy has ScaleTo's init");
    var sby = new cc.ScaleBy();
    assertEq(sby.initWithDuration(1, 2, 2), true);
    eachCase([
        [function () { cc.ScaleTo.create(1); }, "js_engine_ScaleTo_create" + SHORT],
        [function () { cc.ScaleBy.create(1, 2, 3, 4, 5); }, "js_engine_ScaleBy_create" + SHORT],
        [function () { cc.ScaleTo.create(1, NaN); }, "js_engine_ScaleTo_create" + SHORT],
        [function () { new cc.SkewTo().initWithDuration(1, 2); }, "js_engine_SkewTo_initWithDuration" + FULL + "2, was expecting 3"],
        [function () { cc.SkewBy.create(1, 2); }, "js_engine_SkewBy_create" + SHORT],
        [function () { cc.SkewBy.create(1, 2, NaN); }, "js_engine_SkewBy_create : Error processing arguments"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- tints: 8-bit targets, 16-bit deltas ----
(function () {
    var n = addNode();
    run(n, cc.TintTo.create(1, 300, 0, -1), [0.5, 1], function (t) {
        near(n.getColor(), t === 1 ? {r: 44, g: 0, b: 255} : {r: 149, g: 127, b: 255}, "tint to at " + t, 1);
    });
    var c = addNode();
    run(c, cc.TintTo.create(1, {r: 10, g: 20, b: 30}), [1], function () { assertEq(c.getColor(), {r: 10, g: 20, b: 30}); });
    var by = addNode();
    run(by, cc.TintBy.create(1, -100, 0, 40000), [1], function () {
        // 40000 is -25536 in 16 bits: the blue falls to nothing.
        assertEq(by.getColor(), {r: 155, g: 255, b: 0});
    });
    var tt = new cc.TintTo();
    assertEq(tt.initWithDuration(1, 1, 2, 3), true);
    eachCase([
        [function () { cc.TintTo.create(1, 2, 3); }, "js_engine_TintTo_create" + SHORT],
        [function () { cc.TintBy.create(1, 0, NaN, 0); }, "js_engine_TintBy_create : Error processing arguments"],
        [function () { tt.initWithDuration(1, 2, 3); }, "js_engine_TintTo_initWithDuration" + FULL + "3, was expecting 4"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- sequences and spawns: how their time is split ----
(function () {
    var n = addNode();
    var seq = new cc.Sequence();
    var first = cc.MoveBy.create(1, {x: 100, y: 0}), second = cc.MoveBy.create(3, {x: 0, y: 90});
    assertEq(seq.init([first, 5, "x", {}, second]), true, "what is no action is skipped");
    assertEq(seq.getDuration(), 4);
    run(n, seq, [0.5, 1, 2, 4], function (t) {
        near(pos(n), t <= 1 ? {x: 100 * t, y: 0} : {x: 100, y: 30 * (t - 1)}, "sequence at " + t);
    });
    assertEq(n.getNumberOfRunningActions(), 0, "done and gone");
    var two = new cc.Sequence();
    assertEq(two.initWithTwoActions(cc.Show.create(), cc.DelayTime.create(1)), true);
    assertThrows(function () { two.init(first); }, "js_engine_Sequence_init : Error processing arguments");

    var s = addNode();
    var spawn = new cc.Spawn();
    assertEq(spawn.init([cc.MoveBy.create(1, {x: 100, y: 0}), cc.RotateBy.create(2, 90)]), true);
    assertEq(spawn.getDuration(), 2);
    run(s, spawn, [0.5, 1, 2], function (t) {
        near([s.getPositionX(), s.getRotation()], [Math.min(1, t) * 100, 45 * t], "spawn at " + t);
    });
    var sp2 = new cc.Spawn();
    assertEq(sp2.initWithTwoActions(cc.Hide.create(), cc.MoveBy.create(1, {x: 1, y: 1})), true);
    assertThrows(function () { sp2.initWithTwoActions(5, null); }, "js_engine_Spawn_initWithTwoActions : Error processing arguments");
})();

// ---- repeats ----
(function () {
    var n = addNode();
    var rep = cc.Repeat.create(cc.MoveBy.create(0.5, {x: 10, y: 0}), 3);
    assertEq(rep.getDuration(), 1.5);
    run(n, rep, [0.25, 0.75, 1.5, 2], function (t) { near(n.getPositionX(), Math.min(t, 1.5) * 20, "repeat at " + t); });
    assertEq(n.getNumberOfRunningActions(), 0, "a finished repeat leaves");
    var count = 0;
    var ticks = addNode();
    run(ticks, cc.Repeat.create(cc.ActionFloat.create(0.25, 0, 1, function (v) { if (v === 1) ++count; }), 4),
        [0.5, 1, 1.5], function () {});
    assertEq(count, 4, "each repetition ends once");
    var forever = addNode();
    var rf = cc.RepeatForever.create(cc.MoveBy.create(0.5, {x: 10, y: 0}));
    run(forever, rf, [0.5, 1, 2.25], function (t) { near(forever.getPositionX(), 20 * t, "forever at " + t); });
    assertEq(forever.getNumberOfRunningActions(), 1);
    forever.stopAllActions();
    // Counts are unsigned: -1 is 4294967295 repetitions.
    var many = cc.Repeat.create(cc.DelayTime.create(1), -1);
    near(many.getDuration(), 4294967295, "", 1000);
    var empty = new cc.Repeat();
    assertEq(empty.getInnerAction(), null);
    var inner = cc.MoveBy.create(1, {x: 1, y: 1});
    assertEq(empty.initWithAction(inner, 2), true);
    assert(empty.getInnerAction() === inner && empty.getInnerAction() === empty.getInnerAction());
    var other = cc.DelayTime.create(1);
    empty.setInnerAction(other);
    assert(empty.getInnerAction() === other);
    assertEq(new cc.RepeatForever().getInnerAction(), null);
    eachCase([
        [function () { cc.Repeat.create(inner, NaN); }, "js_engine_Repeat_create : Error processing arguments"],
        [function () { cc.Repeat.create(inner, 1, 2); }, "js_engine_Repeat_create" + SHORT],
        [function () { empty.initWithAction(inner); }, "js_engine_Repeat_initWithAction" + FULL + "1, was expecting 2"],
        [function () { cc.RepeatForever.create(); }, "js_engine_RepeatForever_create" + SHORT],
        [function () { cc.Repeat.prototype.initWithAction.call({}, inner, 1); }, "js_engine_Repeat_initWithAction : Invalid Native Object"],
        [function () { empty.setInnerAction({}); }, "Invalid Native Object"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- speed, reverse time, targeted actions ----
(function () {
    var n = addNode();
    var fast = cc.Speed.create(cc.MoveBy.create(1, {x: 100, y: 0}), 2);
    assertEq(fast._getSpeed(), 2);
    run(n, fast, [0.25, 0.5], function (t) { near(n.getPositionX(), 200 * t, "twice as fast at " + t); });
    var slow = cc.Speed.create(cc.DelayTime.create(1), 0.5);
    slow._setSpeed("3");
    assertEq(slow._getSpeed(), 3);
    assertThrows(function () { slow._setSpeed({}); }, "js_engine_Speed_setSpeed : Error processing arguments");
    assertThrows(function () { cc.Speed.create(cc.DelayTime.create(1), NaN); }, "js_engine_Speed_create : Error processing arguments");
    var sp = new cc.Speed();
    assert(sp instanceof cc.Speed && cc.Speed.prototype.ctor === cc.Action.prototype.ctor, "no ctor of its own");
    assertEq(sp.getInnerAction(), null);
    var inner = cc.DelayTime.create(1);
    assertEq(sp.initWithAction(inner, 0.5), true);
    assert(sp.getInnerAction() === inner);

    var r = addNode();
    var back = cc.ReverseTime.create(cc.MoveBy.create(1, {x: 100, y: 0}));
    run(r, back, [0.25, 0.5, 1], function (t) { near(r.getPositionX(), 100 * (1 - t), "backwards at " + t); });
    assertEq(new cc.ReverseTime().initWithAction(cc.DelayTime.create(1)), true);

    var runner = addNode(), target = addNode(5, 5);
    var ta = cc.TargetedAction.create(target, cc.MoveBy.create(1, {x: 10, y: 0}));
    assert(ta.getForcedTarget() === target);
    run(runner, ta, [0.5, 1], function (t) {
        near([pos(target).x, pos(runner).x], [5 + 10 * t, 0], "the forced target moves at " + t);
    });
    var fresh = new cc.TargetedAction();
    assertEq(fresh.getForcedTarget(), null);
    assertEq(fresh.initWithTarget(target, cc.DelayTime.create(1)), true);
    assert(fresh.getForcedTarget() === target);
    fresh.setForcedTarget(null);
    assertEq(fresh.getForcedTarget(), null);
    eachCase([
        [function () { fresh.getForcedTarget(1); }, "js_engine_TargetedAction_getForcedTarget" + SHORT],
        [function () { fresh.initWithTarget(5, cc.DelayTime.create(1)); },
         "js_engine_TargetedAction_initWithTarget : Error processing arguments"],
        [function () { cc.TargetedAction.create(target); }, "js_engine_TargetedAction_create" + SHORT],
        [function () { cc.ReverseTime.create(1, 2); }, "js_engine_ReverseTime_create" + SHORT],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- instant actions ----
(function () {
    var n = addNode();
    run(n, cc.Place.create({x: 5, y: 6}), [0.1], function () { assertEq(pos(n), {x: 5, y: 6}); });
    run(n, cc.Hide.create(), [0.1], function () { assertEq(n.isVisible(), false); });
    run(n, cc.Show.create(), [0.1], function () { assertEq(n.isVisible(), true); });
    run(n, cc.ToggleVisibility.create(), [0.1], function () { assertEq(n.isVisible(), false); });
    var place = new cc.Place();
    assertEq(place.initWithPosition({x: 1, y: 2}), true);
    // RemoveSelf: the flag is the truth of the argument, true without one; with cleanup the node's
    // other actions stop.
    eachCase([[[], true], [[0], false], [[""], false], [[null], false], [["false"], true], [[{}], true]], function (row) {
        var m = addNode();
        var keeper = addNode();
        keeper.setUserObject(m);  // holds the node once its parent lets go of it
        m.runAction(cc.RotateBy.create(10, 90));
        var s = new cc.Sequence();
        s.init([cc.DelayTime.create(0.1), cc.RemoveSelf.create.apply(null, row[0])]);
        m.runAction(s);
        __test.step(0);
        __test.step(0.2);
        assertEq(m.getParent(), null, "removed");
        assertEq(m.getNumberOfRunningActions() === 0, row[1], "cleaned up: " + JSON.stringify(row[0]));
        m.stopAllActions();
        keeper.setUserObject(null);
    });
    var rs = new cc.RemoveSelf();
    assertEq(rs.init(false), true);
    assert(cc.Show.create() !== cc.Show.create());
    ["ToggleVisibility", "RemoveSelf", "ReuseGrid", "StopGrid"].forEach(function (name) {
        var a = new cc[name]();
        assert(a instanceof cc[name] && !cc[name].prototype.hasOwnProperty("ctor"), name);
    });
    assert(cc.ReuseGrid.create(2.9) instanceof cc.ReuseGrid);
    assert(cc.ReuseGrid.create(-1) instanceof cc.ReuseGrid);
    assertEq(new cc.ReuseGrid().initWithTimes(3), true);
    eachCase([
        [function () { cc.Place.create(5); }, "js_engine_Place_create : Error processing arguments"],
        [function () { cc.Place.create({x: 1}); }, "js_engine_Place_create : Error processing arguments"],
        [function () { cc.RemoveSelf.create(1, 2); }, "js_engine_RemoveSelf_create" + SHORT],
        [function () { cc.Show.create(1); }, "js_engine_Show_create" + SHORT],
        [function () { cc.ToggleVisibility.create(1); }, "js_engine_ToggleVisibility_create" + SHORT],
        [function () { cc.StopGrid.create(1); }, "js_engine_StopGrid_create" + SHORT],
        [function () { cc.ReuseGrid.create(NaN); }, "js_engine_ReuseGrid_create : Error processing arguments"],
        [function () { new cc.ReuseGrid().initWithTimes(); }, "js_engine_ReuseGrid_initWithTimes" + FULL + "0, was expecting 1"],
        [function () { new cc.Place().initWithPosition(); }, "js_engine_Place_initWithPosition" + FULL + "0, was expecting 1"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- the time scale: at 0.5 an action makes half the progress ----
(function () {
    var n = addNode();
    scheduler.setTimeScale(0.5);
    try {
        run(n, cc.MoveBy.create(1, {x: 100, y: 0}), [0.5, 1, 2], function (t) {
            near(n.getPositionX(), 50 * t, "half speed at " + t);
        });
    } finally {
        scheduler.setTimeScale(1);
    }
})();

// Nodes that removed themselves are gone already.
scene.getChildren().forEach(function (n) {
    if (mine.indexOf(n) < 0) return;
    n.stopAllActions();
    n.removeFromParent();
});
})();
