// Chained sequences of no length: a ring of them ends (with a log line) once every sequence has run
// without time passing, instead of running for ever inside one frame; a chain that takes time goes
// on from frame to frame as before.
(function () {
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

var reader = cc._Reader.create();
var owner = new cc.Node();
scene.addChild(owner);
var root = reader.load(__test.env.FIXTURES + "/zero_chain.json", owner);
assert(root instanceof cc.Node, "a root node");
scene.addChild(root);
var mgr = reader.getAnimationManager();
var done = [];
var target = {};
mgr.setCompletedAnimationCallback(target, function () { done.push(mgr.getLastCompletedSequenceName()); });

function ringStops(first, expected) {
    done = [];
    __test.log();
    mgr.runAnimationsForSequenceNamed(first);
    __test.step(0);
    __test.step(0.1, 2);
    assertEq(done, expected, first);
    assertEq(mgr.getRunningSequenceName(), null, first);
    assert(__test.log().some(function (l) { return / in a ring that takes no time; the chain stops$/.test(l); }), first);
}
// Six sequences: a ring stops after six runs without time passing.
ringStops("a", ["a", "b", "a", "b", "a", "b"]);
ringStops("self", ["self", "self", "self", "self", "self", "self"]);
// Run again by a script: the count starts again.
ringStops("b", ["b", "a", "b", "a", "b", "a"]);

// A ring with a sequence of some length goes on, a frame at a time.
done = [];
mgr.runAnimationsForSequenceNamed("lead");
__test.step(0);
for (var i = 0; i < 6; ++i) __test.step(0.26);
assertEq(done.slice(0, 3), ["lead", "timed", "flash"]);
assert(done.length >= 7, "still running: " + done.join(","));
assertEq(done.filter(function (n) { return n === "timed"; }).length >= 3, true);
assert(mgr.getRunningSequenceName() === "timed" || mgr.getRunningSequenceName() === "flash");
root.stopAllActions();
})();
