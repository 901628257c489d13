// Which running actions hand their step to script: an action whose update is the binding's own
// steps in the engine alone, and is never offered to the script; a script class's update, an
// update set on the action itself, and an update put on a class's prototype (or a parent's) after
// its actions exist are all called, every frame.
// Own scope: the script tests share one global in the sanitizer run.
(function () {
var scene = __test.actions.scene();
var nodes = [];
function running(action) {
    var n = new cc.Node();
    scene.addChild(n);
    nodes.push(n);
    n.runAction(action);
    return action;
}

// The binding's own update: stepped by the engine, the opacity moves, no script is offered the step.
var plain = running(cc.FadeTo.create(100, 0));
__test.step(0.25, 3);
assertEq(__test.offersUpdate(plain), false, "a native action is never offered its step");
assert(plain.getTarget().getOpacity() < 255, "the engine stepped it: " + plain.getTarget().getOpacity());

// A script class that overrides update: called every frame with the progress (0 at the first).
var seen = [];
var Scripted = cc.FadeTo.extend({update: function (t) { seen.push(t); }});
var scripted = new Scripted();
scripted.initWithDuration(100, 0);
running(scripted);
assertEq(__test.offersUpdate(scripted), true);
__test.step(0.25, 3);
assertEq(seen.length, 3, "every frame called it: " + JSON.stringify(seen));
assert(Math.abs(seen[2] - 0.005) < 1e-5, "with the progress: " + seen[2]);
assertEq(scripted.getTarget().getOpacity(), 255, "the script's update replaced the engine's");

// An update of its own on an action made by the binding.
var ownCalls = 0;
var own = running(cc.FadeTo.create(100, 0));
__test.step(0.25, 2);
own.update = function (t) { ownCalls++; };
assertEq(__test.offersUpdate(own), true);
__test.step(0.25, 2);
assertEq(ownCalls, 2);

// A class's prototype changed after its actions run: from the next frame on, they call it.
var existing = running(cc.FadeTo.create(100, 0));
var other = running(cc.Blink.create(100, 4));
__test.step(0.25, 2);
assertEq(__test.offersUpdate(existing), false);
var protoCalls = 0;
cc.FadeTo.prototype.update = function (t) { protoCalls++; };
try {
    __test.step(0.25, 3);
    assert(protoCalls >= 2, "the class's new update was called: " + protoCalls);
    assertEq(__test.offersUpdate(existing), true);
    assertEq(__test.offersUpdate(other), false, "another class is not concerned");
    var made = running(cc.FadeTo.create(100, 0));
    assertEq(__test.offersUpdate(made), true, "a new action of the class is offered its steps at once");
} finally {
    delete cc.FadeTo.prototype.update;
}
var before = protoCalls;
__test.step(0.25, 2);
assertEq(protoCalls, before, "the binding's own update is back: nothing calls the script's any more");

// A parent class's prototype: every class below it.
var parentCalls = 0;
var saved = cc.ActionInterval.prototype.update;
var moving = running(cc.Blink.create(100, 4));
__test.step(0.25, 2);
cc.ActionInterval.prototype.update = function (t) { parentCalls++; };
try {
    __test.step(0.25, 3);
    assert(parentCalls >= 2, "the parent's new update was called: " + parentCalls);
    assertEq(__test.offersUpdate(moving), true);
} finally {
    if (saved === undefined) delete cc.ActionInterval.prototype.update;
    else cc.ActionInterval.prototype.update = saved;
}

nodes.forEach(function (n) { n.stopAllActions(); n.removeFromParent(); });
})();
