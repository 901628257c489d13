// Handlers that throw while the engine runs its frames: the frames go on, the errors go to the
// script log, and no error leaks into the script that steps the engine.
// Own scope: the script tests share one global when run together.
(function () {
var action = new __test.Action();
action.retain();
var comp = new __test.Component();
comp.retain();
var calls = {action: 0, comp: 0};
action.update = function () { calls.action++; throw new Error("update boom " + calls.action); };
comp.update = function () { calls.comp++; throw new Error("component boom"); };
__test.eachFrame(action, true);
__test.eachFrame(comp, true);

var stepped = false;
try {
    __test.step(1 / 60, 6);
    stepped = true;
} catch (e) {
    fail("an error escaped the frame loop: " + e);
}
assert(stepped);
assertEq(calls, {action: 5, comp: 5}, "every frame after the first reached both handlers");
assert(/update boom|component boom/.test(__test.scriptLog()), "the errors went to the script log");

// Once the handler is fixed, the next frames deliver normally.
var times = [];
action.update = function (t) { times.push(t); };
__test.step(0.5, 2);
assertEq(times, [0.5, 0.5]);

// An input handler that throws inside the frame loop does not stop it either.
var listener = new __test.TouchOneByOneListener();
listener.retain();
var touch = new __test.Touch(1, 0, 0);
touch.retain();
listener.onTouchBegan = function () { throw new Error("touch boom"); };
assertEq(__test.inject.touch(listener, 0, touch), false);
__test.step(1 / 60, 2);
assertEq(times.length, 4);

__test.eachFrame(action, false);
__test.eachFrame(comp, false);
[action, comp, listener, touch].forEach(function (o) { o.release(); });
})();
