// Script scheduling on nodes and on the scheduler: wrappers found again, paused while a node is not
// running, repeat counts, update priorities, unscheduling by callback and by key (also after the
// collector moved the target), and every message.
(function () {
var director = cc.Director.getInstance();
var scheduler = director.getScheduler();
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

function running() {
    var n = new cc.Node();
    scene.addChild(n);
    return n;
}

// ---- node natives ----

// One wrapper per callback, found again; scheduled paused on a node that is not running.
var idle = new cc.Node();
idle.retain();  // it leaves its parent below
var idleCalls = 0;
function idleTick() { idleCalls++; }
idle.schedule(idleTick, 0);
idle.schedule(idleTick, 0);
assertEq(__test.schedules(idle), [1, 1], "one wrapper, paused while the node does not run");
__test.step(1 / 60, 3);
assertEq(idleCalls, 0);
scene.addChild(idle);
__test.step(1 / 60, 3);
assert(idleCalls >= 2, "runs once the node runs: " + idleCalls);
assertEq(__test.schedules(idle), [1, 0]);
scene.removeChild(idle, false);
var before = idleCalls;
__test.step(1 / 60, 3);
assertEq(idleCalls, before, "paused again when the node leaves");
assertEq(__test.schedules(idle), [1, 1]);
idle.unschedule(idleTick);
assertEq(__test.schedules(idle), [0, 0]);
idle.release();

// Repeat counts and delays: interval, repeat (the timer runs repeat + 1 times), delay.
var node = running();
var seen = [];
node.schedule(function (dt) { seen.push(this === node && typeof dt === "number"); }, 0.1, 2);
__test.step(0.05, 20);
assertEq(seen, [true, true, true], "repeat 2: three calls with this = the node");
var delayed = 0;
node.schedule(function () { delayed++; }, 0.1, 0, 0.5);
__test.step(0.1, 3);
assertEq(delayed, 0, "before its delay");
__test.step(0.1, 5);
assertEq(delayed, 1, "once after its delay");
var once = [];
node.scheduleOnce(function (dt) { once.push(dt >= 0.2); }, 0.2);
__test.step(0.1, 6);
assertEq(once, [true], "scheduleOnce runs once after its delay");
var onceNow = 0;
node.scheduleOnce(function () { onceNow++; });
__test.step(1 / 60, 3);
assertEq(onceNow, 1);

// Five arguments schedule nothing but leave the wrapper, which a later call reuses.
var fiveCalls = 0;
function five() { fiveCalls++; }
var n5 = running();
assertEq(n5.schedule(five, 1, 2, 3, 4), undefined);
assertEq(__test.schedules(n5), [1, 0]);
__test.step(0.5, 4);
assertEq(fiveCalls, 0, "nothing scheduled");
n5.schedule(five, 0);
assertEq(__test.schedules(n5), [1, 0], "the same wrapper");
__test.step(1 / 60, 3);
assert(fiveCalls > 0);
assertEq(n5.unschedule(five, 1), undefined, "two arguments: nothing happens");
__test.step(1 / 60, 2);
var still = fiveCalls;
n5.unschedule(five);
__test.step(1 / 60, 3);
assertEq(fiveCalls, still, "unschedule stops it");
assertEq(__test.schedules(n5), [0, 0]);

// unschedule takes the first wrapper of the callback whose node is this one.
var shared = 0;
function sharedTick() { shared++; }
var a = running(), b = running();
a.schedule(sharedTick, 0);
b.schedule(sharedTick, 0);
b.unschedule(sharedTick);
assertEq([__test.schedules(a)[0], __test.schedules(b)[0]], [1, 0]);
a.unscheduleAllCallbacks();
assertEq(__test.schedules(a), [0, 0]);

// Per-frame updates: scheduleUpdate needs no update yet; the priorities order the updates.
var u = running();
u.scheduleUpdate();
__test.step(1 / 60, 2);
var updates = [];
u.update = function (dt) { updates.push(typeof dt); };
__test.step(1 / 60, 2);
assertEq(updates, ["number", "number"], "called once the script defines update");
u.unscheduleUpdate();
__test.step(1 / 60, 2);
assertEq(updates.length, 2, "unscheduleUpdate stops it");

var order = [];
function updating(tag) {
    var n = running();
    n.update = function () { order.push(tag); };
    return n;
}
var p5 = updating(5), pm5 = updating(-5), p0 = updating(0);
p5.scheduleUpdateWithPriority(5);
pm5.scheduleUpdateWithPriority(-5);
p0.scheduleUpdate();
assertEq([__test.input.updatePriority(p5), __test.input.updatePriority(pm5), __test.input.updatePriority(p0)], [5, -5, 0]);
order = [];
__test.step(1 / 60);
assertEq(order, [-5, 0, 5], "updates run by priority, lowest first");
p5.scheduleUpdateWithPriority(-10);
order = [];
__test.step(1 / 60);
assertEq(order, [5, -5, 0], "a new priority moves it");
p5.scheduleUpdate();
assertEq(__test.input.updatePriority(p5), 0, "scheduleUpdate gives the engine priority 0");
[p5, pm5, p0].forEach(function (n) { n.unscheduleUpdate(); });

// pause and resume pause the node's wrappers with the node.
var pr = running();
var prCalls = 0;
pr.schedule(function () { prCalls++; }, 0);
pr.pause();
assertEq(__test.schedules(pr), [1, 1]);
__test.step(1 / 60, 3);
assertEq(prCalls, 0);
pr.resume();
__test.step(1 / 60, 3);
assert(prCalls > 0);
pr.unscheduleAllCallbacks();

// Messages of the node natives.
var plain = Object.create(cc.Node.prototype);
eachCase([
    [function () { node.schedule(); }, "wrong number of arguments", false],
    [function () { node.schedule(5); }, "Error processing arguments", true],
    [function () { node.schedule(function () {}, Symbol()); }, "symbol", true],
    [function () { plain.schedule(function () {}); }, "Invalid Native Object", true],
    [function () { node.scheduleOnce(); }, "wrong number of arguments", false],
    [function () { node.scheduleOnce(7); }, "Error processing arguments", true],
    [function () { plain.unschedule(function () {}); }, "Invalid Native Object", true],
    [function () { node.scheduleUpdate(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { plain.scheduleUpdate(); }, "Invalid Native Object", true],
    [function () { node.scheduleUpdateWithPriority(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { node.scheduleUpdateWithPriority(NaN); }, "Error processing arguments", true],
    [function () { plain.scheduleUpdateWithPriority(1); }, "Invalid Native Object", true],
    [function () { node.unscheduleUpdate(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { plain.unscheduleUpdate(); }, "Invalid Native Object", false],
    [function () { node.unscheduleAllCallbacks(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { plain.unscheduleAllCallbacks(); }, "Invalid Native Object", false],
    [function () { node.pause(1); }, "js_engine_Node_pause : wrong number of arguments: 1, was expecting 0", false],
    [function () { plain.pause(); }, "js_engine_Node_pause : Invalid Native Object", true],
    [function () { node.resume(1); }, "js_engine_Node_resume : wrong number of arguments: 1, was expecting 0", false],
    [function () { plain.resume(); }, "js_engine_Node_resume : Invalid Native Object", true],
], function (row) {
    if (row[1] === "symbol") {
        assertThrows(row[0], "symbol");
        return;
    }
    fails(row[0], row[1], row[2]);
});
assertEq(node.unschedule(), undefined, "no argument: nothing, undefined");

// ---- scheduler natives ----

// Wrapper schedules for script targets: this is the target; pause, resume, and the paused state.
var target = {hits: 0};
function hit(dt) { this.hits++; }
scheduler.scheduleCallbackForTarget(target, hit, 0);
__test.step(1 / 60, 4);
assertEq(target.hits, 3, "a timer's first pass starts its clock");
assertEq(scheduler.isTargetPaused(target), false);
scheduler.pauseTarget(target);
assertEq(scheduler.isTargetPaused(target), true);
__test.step(1 / 60, 3);
assertEq(target.hits, 3, "paused");
scheduler.resumeTarget(target);
__test.step(1 / 60, 1);
assertEq(target.hits, 4);
scheduler.scheduleCallbackForTarget(target, hit, 0);
assertEq(__test.schedules(target)[0], 1, "the same wrapper again");
scheduler.unscheduleCallbackForTarget(target, hit);
__test.step(1 / 60, 2);
assertEq(target.hits, 4, "unscheduled");
assertEq(scheduler.isTargetPaused({}), undefined, "no wrapper: no result");
var repeated = {n: 0};
scheduler.scheduleCallbackForTarget(repeated, function () { this.n++; }, 0, 1);
__test.step(1 / 60, 6);
assertEq(repeated.n, 2, "repeat 1: two calls");
scheduler.unscheduleAllForTarget(repeated);

// Updates of script targets, by priority; unscheduleUpdate; a minimum priority.
var trace = [];
var t1 = {update: function () { trace.push("t1"); }}, t2 = {update: function () { trace.push("t2"); }};
scheduler.scheduleUpdateForTarget(t1, 3);
scheduler.scheduleUpdateForTarget(t2, -3);
__test.step(1 / 60);
assertEq(trace, ["t2", "t1"]);
scheduler.unscheduleUpdate(t2);
trace = [];
__test.step(1 / 60);
assertEq(trace, ["t1"]);
scheduler.scheduleUpdateForTarget(t2, -3, true);
trace = [];
__test.step(1 / 60);
assertEq(trace, ["t1"], "scheduled paused");
scheduler.resumeTarget(t2);
var keepTimer = {n: 0};
scheduler.scheduleCallbackForTarget(keepTimer, function () { this.n++; }, 0);
scheduler.unscheduleAllCallbacksWithMinPriority(0);
trace = [];
__test.step(1 / 60, 2);
assertEq([trace, keepTimer.n], [["t2", "t2"], 0], "updates below the minimum stay; everything else goes");
assertEq([__test.schedules(t1)[0], __test.schedules(t2)[0], __test.schedules(keepTimer)[0]], [0, 1, 0]);
scheduler.unscheduleAllForTarget(t2);
assertEq(__test.schedules(t2)[0], 0);

// Function schedules: callback and target in either order, the default repeat, by key and target.
var fnTarget = {calls: 0};
function counted() { this.calls++; }
scheduler.schedule(counted, fnTarget, 0, 4294967294, 0, false, "k1");
scheduler.schedule(fnTarget, function () { this.calls += 100; }, 0, 4294967294, 0, false, "k2");
__test.step(1 / 60, 3);
assertEq(fnTarget.calls, 202);
scheduler.unschedule("k2", fnTarget);
__test.step(1 / 60, 2);
assertEq(fnTarget.calls, 204, "k2 gone, k1 still running");
scheduler.unscheduleCallbackForTarget("k1", fnTarget);
__test.step(1 / 60, 2);
assertEq(fnTarget.calls, 204, "unscheduleCallbackForTarget is the same native");
var limited = {calls: 0};
scheduler.schedule(function () { this.calls++; }, limited, 0, 2, 0, false, "limited");
__test.step(1 / 60, 6);
assertEq(limited.calls, 3, "repeat 2: three calls");
var paused = {calls: 0};
scheduler.schedule(function () { this.calls++; }, paused, 0, 4294967294, 0, true, "held");
__test.step(1 / 60, 3);
assertEq(paused.calls, 0, "scheduled paused");
scheduler.unschedule("held", paused);

// The key is found again after a compacting collection moved the target; the target stays alive
// while only the scheduler holds it.
var moved = {calls: 0};
scheduler.schedule(function () { this.calls++; }, moved, 0, 4294967294, 0, false, "moving");
(function () {
    var lonely = {};
    scheduler.schedule(function () { this.mark = (this.mark || 0) + 1; globalThis.__lonely = this; }, lonely, 0,
                       4294967294, 0, false, "lonely");
})();
for (var i = 0; i < 3; ++i) {
    var junk = [];
    for (var j = 0; j < 2000; ++j) junk.push({j: j});
    __test.gc();
}
__test.step(1 / 60, 3);
assert(moved.calls >= 2 && globalThis.__lonely && globalThis.__lonely.mark >= 2, "rooted while scheduled");
scheduler.unschedule("moving", moved);
scheduler.unschedule("lonely", globalThis.__lonely);
var after = moved.calls, lonelyMarks = globalThis.__lonely.mark;
__test.gc();
__test.step(1 / 60, 3);
assertEq([moved.calls, globalThis.__lonely.mark], [after, lonelyMarks], "unscheduled by key after the collection");
delete globalThis.__lonely;

// A wrapper-scheduled timer of an object that only the registries hold runs on after a collection.
(function () {
    var kept = {n: 0};
    scheduler.scheduleCallbackForTarget(kept, function () { this.n++; globalThis.__kept = this; }, 0);
})();
__test.gc();
__test.step(1 / 60, 3);
assert(globalThis.__kept && globalThis.__kept.n >= 2);
scheduler.unscheduleAllForTarget(globalThis.__kept);
delete globalThis.__kept;

// unscheduleAllCallbacks empties both registries.
var all1 = {n: 0}, all2 = running();
scheduler.scheduleCallbackForTarget(all1, function () { this.n++; }, 0);
all2.schedule(function () {}, 0);
scheduler.unscheduleAllCallbacks();
assertEq([__test.schedules(all1)[0], __test.schedules(all2)[0]], [0, 0]);
// The director's own timers went with it: a new scene runs the frames again.
scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

// Messages of the scheduler natives.
var fakeScheduler = Object.create(cc.Scheduler.prototype);
eachCase([
    [function () { scheduler.schedule(function () {}); }, "wrong number of arguments", false],
    [function () { scheduler.schedule(1, 2); }, "Error processing arguments", true],
    [function () { scheduler.schedule(function () {}, 3); }, "Error processing arguments", true],
    [function () { fakeScheduler.schedule(function () {}, {}); }, "Invalid Native Object", true],
    [function () { scheduler.scheduleCallbackForTarget({}); }, "wrong number of arguments", false],
    [function () { scheduler.scheduleCallbackForTarget(1, function () {}); }, "Error processing arguments", true],
    [function () { scheduler.scheduleCallbackForTarget({}, function () {}, Symbol()); }, "symbol", false],
    [function () { scheduler.scheduleUpdateForTarget(); }, "wrong number of arguments", false],
    [function () { scheduler.scheduleUpdateForTarget({}, NaN); }, "Error processing arguments", true],
    [function () { scheduler.scheduleUpdateForTarget("x"); }, "Error processing arguments", true],
    [function () { scheduler.unschedule(function () {}); }, "wrong number of arguments: 1, was expecting 2", false],
    [function () { fakeScheduler.unschedule({}, function () {}); }, "Invalid Native Object", false],
    [function () { scheduler.unschedule("k", 5); }, "Error processing arguments", true],
    [function () { scheduler.unscheduleUpdate(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { fakeScheduler.unscheduleUpdate({}); }, "Invalid Native Object", false],
    [function () { scheduler.unscheduleAllForTarget(1, 2); }, "wrong number of arguments: 2, was expecting 1", false],
    [function () { scheduler.unscheduleAllCallbacks(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { fakeScheduler.unscheduleAllCallbacks(); }, "Invalid Native Object", true],
    [function () { scheduler.unscheduleAllCallbacksWithMinPriority(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { scheduler.unscheduleAllCallbacksWithMinPriority("x"); }, "Error processing arguments", true],
    [function () { scheduler.pauseTarget(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { scheduler.resumeTarget(1); }, "Error processing arguments", true],
    [function () { scheduler.isTargetPaused(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { fakeScheduler.isTargetPaused({}); }, "Invalid Native Object", true],
], function (row) {
    if (row[1] === "symbol") {
        assertThrows(row[0], "symbol");
        return;
    }
    fails(row[0], row[1], row[2]);
});
assertEq(scheduler.unscheduleAllForTarget({}), undefined, "no wrappers: nothing");
assertEq(scheduler.unschedule({}, function () {}), undefined);
})();
