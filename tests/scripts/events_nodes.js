// Node, component and action events forwarded from the engine into script handlers.
// Own scope: the script tests share one global when run together.
(function () {
var NodeProto = __test.Node.prototype;
var root = new __test.Node("root");
root.retain();
root.onEnter();  // the native: the root runs
assert(root.isRunning());
assertEq(__test.call.inScriptCall(), false, "the engine cleared the flag the native set");

// Life cycle through the engine: handlers get the integer 1; a handler that passes the step on
// to the native lets the engine's own part run once; one that does not keeps it from running.
var log = [];
function recorder(name, passOn) {
    return function () {
        log.push([this === child ? "child" : "other", name, arguments.length, arguments[0]]);
        if (passOn) NodeProto[name].call(this);
    };
}
var child = new __test.Node("child");
child.retain();
["onEnter", "onEnterTransitionDidFinish", "onExitTransitionDidStart", "onExit", "cleanup"].forEach(function (name) {
    child[name] = recorder(name, true);
});
root.addChild(child);
assert(child.isRunning(), "the native part ran through the handler's call");
root.removeChild(child, true);
assert(!child.isRunning());
assertEq(log, [["child", "onEnter", 1, 1], ["child", "onEnterTransitionDidFinish", 1, 1],
               ["child", "onExitTransitionDidStart", 1, 1], ["child", "onExit", 1, 1], ["child", "cleanup", 1, 1]]);
assertEq(__test.call.inScriptCall(), false);

var keeper = new __test.Node("keeper");
keeper.retain();
keeper.onEnter = function () { log.push("kept"); };
root.addChild(keeper);
assert(!keeper.isRunning(), "a handler that does not pass the step on keeps the native part from running");
root.removeChild(keeper, true);

// Not overridden: the prototype's native, null, undefined. Overridden: anything else, a value
// that is not a function among them (the call then fails and is reported, not thrown).
eachCase([
    [NodeProto.onEnter, false],
    [null, false],
    [undefined, false],
    [function () {}, true],
    [NodeProto.onEnter.bind(null), true],
    [NodeProto.cleanup, true],
    [5, true],
    ["text", true],
    [{}, true],
], function (row) {
    var n = new __test.Node("o");
    n.onEnter = row[0];
    assertEq(__test.call.isOverridden(n, "onEnter", "onEnter"), row[1]);
});
var inherits = Object.create(new __test.Node("proto"));
assertEq(__test.call.isOverridden(inherits, "onEnter", "onEnter"), false, "the native found through the prototype chain");
var getter = {};
Object.defineProperty(getter, "onEnter", {get: function () { throw new Error("getter boom"); }});
assertEq(__test.call.isOverridden(getter, "onEnter", "onEnter"), false, "a throwing read is not an override");
assertEq(__test.call.isOverridden({update: __test.Action.prototype.update}, "update", "update"), false);

eachCase([null, undefined], function (v) {
    var n = new __test.Node("n");
    n.retain();
    n.onEnter = v;
    assertEq(__test.event.node(n, 0), 0, "nothing called");
    root.addChild(n);
    assert(n.isRunning(), "the engine's own step ran");
    root.removeChild(n, true);
    n.release();
});
var broken = new __test.Node("broken");
broken.retain();
broken.onEnter = 5;
assertEq(__test.event.node(broken, 0), 0, "a value that is not a function makes the call fail");
assert(__test.scriptLog().indexOf("is not a function") >= 0, "the failure went to the script log");
root.addChild(broken);
assert(broken.isRunning(), "the engine went on with its own step");
root.removeChild(broken, true);
broken.release();

// deliverEvent's results: 1 only when a handler was called and succeeded.
var n2 = new __test.Node("codes");
n2.retain();
n2.onEnterTransitionDidFinish = function () {};
n2.onExitTransitionDidStart = function () { throw new Error("handler boom"); };
eachCase([[2, 1], [3, 0], [1, 0], [5, 0], [-1, 0]], function (row) {
    assertEq(__test.event.node(n2, row[0]), row[1], "code " + row[0]);
});
assert(__test.scriptLog().indexOf("handler boom") >= 0);
assertEq(__test.event.missingPieces(), [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "missing pieces deliver nothing");

// Script schedules: resumed on enter, paused on exit, removed on cleanup, with or without handlers.
function scheduled(name, overrides) {
    var n = new __test.Node(name);
    n.retain();
    n.ticks = 0;
    if (overrides) {
        n.onEnter = function () { NodeProto.onEnter.call(this); };
        n.onExit = function () {};  // does not even pass the step on
        n.cleanup = function () { NodeProto.cleanup.call(this); };
    }
    __test.scheduleTick(n, function () { this.ticks++; });
    return n;
}
eachCase([false, true], function (overrides) {
    var n = scheduled("sched", overrides);
    assertEq(__test.schedules(n), [1, 1], "paused while the node is not running");
    root.addChild(n);
    assertEq(__test.schedules(n), [1, 0], "resumed on enter");
    __test.step(1 / 60, 4);
    var ticks = n.ticks;
    assert(ticks >= 3, "ticks while running: " + ticks);
    root.removeChild(n, false);
    assertEq(__test.schedules(n), [1, 1], "paused on exit");
    __test.step(1 / 60, 3);
    assertEq(n.ticks, ticks);
    root.addChild(n);
    __test.step(1 / 60, 2);
    assert(n.ticks > ticks, "running again");
    root.removeChild(n, true);
    assertEq(__test.schedules(n), [0, 0], "removed on cleanup");
    ticks = n.ticks;
    __test.step(1 / 60, 3);
    assertEq(n.ticks, ticks);
    n.release();
});

// Components: no override test, every handler gets the integer 1 (update too, never a time).
var comp = new __test.Component();
comp.retain();
var seen = [];
["onEnter", "onExit", "onAdd", "onRemove", "update"].forEach(function (name) {
    comp[name] = function () { seen.push([name, arguments.length, arguments[0]]); };
});
["onAdd", "onEnter", "update", "onExit", "onRemove"].forEach(function (step) { comp.engine(step); });
assertEq(seen, [["onAdd", 1, 1], ["onEnter", 1, 1], ["update", 1, 1], ["onExit", 1, 1], ["onRemove", 1, 1]]);
eachCase([[0, 1], [4, 1], [5, 0], [-1, 0]], function (row) {
    assertEq(__test.event.component(comp, row[0]), row[1]);
});
var bare = new __test.Component();
bare.engine("onEnter");  // no handlers: nothing called, nothing thrown
assertEq(__test.event.component(bare, 4), 0);

// A component's schedules follow its onEnter and onExit on its owner's scheduler (the director's
// while it has none).
comp.setOwner(root);
comp.ticks = 0;
__test.scheduleTick(comp, function () { this.ticks++; });
comp.engine("onExit");
assertEq(__test.schedules(comp), [1, 1]);
__test.step(1 / 60, 3);
assertEq(comp.ticks, 0);
comp.engine("onEnter");
assertEq(__test.schedules(comp), [1, 0]);
__test.step(1 / 60, 3);
assert(comp.ticks >= 2);
comp.setOwner(null);
comp.engine("onExit");
assertEq(__test.schedules(comp), [1, 1], "no owner: the director's scheduler");
__test.unscheduleAllFor(comp);
assertEq(__test.schedules(comp), [0, 0]);

// Actions: "update" with the elapsed time when the script overrides it; the native otherwise.
var action = new __test.Action();
action.retain();
action.step(0.25);
assertEq(action.nativeUpdates(), [1, 0.25], "not overridden: the engine's own update");
var times = [];
action.update = function (t) { times.push(t, arguments.length); };
action.step(0.5);
assertEq(times, [0.5, 1]);
assertEq(action.nativeUpdates(), [1, 0.25], "the script took it");
assertEq(__test.event.action(action, 1, 0.5), 0, "only code 0 is known");
assertEq(__test.event.action(action, 0, NaN), 1);
assert(isNaN(times[times.length - 2]), "NaN reaches the script as NaN");
action.update = function (t) { __test.Action.prototype.update.call(this, t * 2); };
action.step(0.5);
assertEq(action.nativeUpdates(), [2, 1], "a handler may pass the update on");
action.update = null;
action.step(0.125);
assertEq(action.nativeUpdates(), [3, 0.125]);
delete action.update;
assertEq(__test.event.action(action, 0, 1), 0, "the binding's own update: nothing called");

// The fixed natives' own failures.
__test.log();
eachCase([
    [function () { NodeProto.onEnter.call({}); }, "js_engine_Node_onEnter : Invalid Native Object"],
    [function () { NodeProto.cleanup.call(5); }, "js_engine_Node_cleanup : Invalid Native Object"],
    [function () { NodeProto.onExit.call(action); }, "js_engine_Node_onExit : Invalid Native Object"],
    [function () { __test.Action.prototype.update.call(root, 1); }, "js_engine_Action_update : Invalid Native Object"],
    [function () { __test.Action.prototype.update.call(action); },
     "js_engine_Action_update : wrong number of arguments: 0, was expecting 1"],
    [function () { __test.Action.prototype.update.call(action, "x"); }, "js_engine_Action_update : Error processing arguments"],
], function (row) {
    assertThrows(row[0], row[1]);
});
assert(__test.log().some(function (l) { return l.indexOf("Function: js_engine_Node_onEnter") > 0; }));
assertEq(__test.call.inScriptCall(), false);
__test.call.inScriptCall(true);
assertEq(__test.call.inScriptCall(false), true, "the flag is stored as set");
assertEq(__test.call.inScriptCall(), false);

[child, keeper, n2, comp, action, root].forEach(function (o) { o.release(); });
})();
