// TrackEntry objects and the collector: a held object survives compacting collections and stays
// the entry's object; an unheld one is collected and made anew; a freed entry's object keeps its
// last values but gives null for next and mixingFrom and is never handed out again; listeners
// may clear and set tracks while notices are delivered.
(function () {
var F = __test.env.FIXTURES;
function make() { return sp.SkeletonAnimation.createWithJsonFile(F + "/hero.json", F + "/hero.atlas"); }
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

var n = make();
scene.addChild(n);  // kept past the frame

// Held: the same object after compacting collections, with what the script put on it.
var held = n.setAnimation(0, "wave", true);
held.mark = "mine";
var queued = n.addAnimation(0, "walk", false, 5);
for (var i = 0; i < 3; ++i) {
    // Garbage to move things around.
    var junk = [];
    for (var j = 0; j < 2000; ++j) junk.push({j: j, s: "x" + j});
    junk = null;
    __test.gc();
}
assert(n.getCurrent(0) === held, "the held object is still the entry's");
assertEq(held.mark, "mine");
assert(held.next === queued, "next through the weak handle");
assertEq(queued.mixingFrom, null);

// Unheld: collected, then made anew on the next conversion.
n.setAnimation(1, "walk", true).mark = "gone";
for (i = 0; i < 3; ++i) __test.gc();
var again = n.getCurrent(1);
assert(again instanceof TrackEntry);
assertEq(again.mark, undefined, "a new object");
assertEq(again.animation.name, "walk");

// Freed: the object stays with its last values; next and mixingFrom give null; later entries
// (whatever address they get) never hand it out.
n.clearTracks();
assertEq(held.next, null);
assertEq(held.mixingFrom, null);
assertEq(held.animation.name, "wave", "last values kept");
var fresh = [];
for (i = 0; i < 20; ++i) fresh.push(n.setAnimation(0, i % 2 ? "wave" : "walk", true));
assert(fresh.every(function (e) { return e !== held && e !== queued; }), "no freed entry's object comes back");
n.update(0.1);
__test.step(1 / 60, 2);
for (i = 0; i < 2; ++i) __test.gc();
assert(n.getCurrent(0) === fresh[fresh.length - 1]);

// Getters on a foreign `this` give null.
var get = Object.getOwnPropertyDescriptor(TrackEntry.prototype, "next").get;
assertEq(get.call({}), null);
assertEq(get.call(TrackEntry.prototype), null);

// Listeners that change tracks while notices are delivered.
var m = make();
scene.addChild(m);
var seen = [];
m.setCompleteListener(function (entry) {
    seen.push("complete:" + entry.animation.name);
    this.clearTracks();
});
m.setEndListener(function (entry) {
    seen.push("end:" + entry.animation.name);
    if (entry.animation.name === "wave") this.setAnimation(0, "walk", false);
});
m.setDisposeListener(function (entry) {
    seen.push("dispose:" + entry.animation.name);
    assertEq(entry.next, null);
});
var waved = m.setAnimation(0, "wave", false);
m.update(1.1);
assertEq(seen, ["complete:wave", "end:wave", "dispose:wave"]);
assertEq(m.getCurrent(0).animation.name, "walk", "set from the end listener");
assertEq(waved.next, null);
// Clearing a track from its own start listener, and setting it again from interrupt.
var k = make();
scene.addChild(k);
var starts = 0;
k.setStartListener(function (entry) {
    ++starts;
    if (entry.animation.name === "walk") this.clearTrack(0);
});
k.setInterruptListener(function () { this.addAnimation(0, "wave", true, 0.1); });
k.setAnimation(0, "wave", true);
assertEq(k.setAnimation(0, "walk", true), null, "the entry was disposed by a listener");
for (i = 0; i < 5; ++i) k.update(0.1);
__test.step(1 / 60, 3);
assert(starts >= 2);
for (i = 0; i < 2; ++i) __test.gc();
// Scheduled updates through the director keep delivering.
var ticks = 0;
k.setCompleteListener(function () { ++ticks; });
k.setAnimation(0, "wave", true);
__test.step(0);
__test.step(0.5, 5);
assert(ticks >= 2, "the node is updated by the scheduler: " + ticks);
})();
