// Playing the fixture skeleton (bones root > arm > hand, slots body and hand; "wave" turns the arm
// 0 to 90 degrees over 1 s with an event "hit" at 0.5 s; "walk" moves the root 0 to 20 in x over
// 2 s): world transforms by hand, mixing, queued entries, loops, listeners and snapshots.
(function () {
var F = __test.env.FIXTURES;
var DATA = F + "/hero.json", ATLAS = F + "/hero.atlas";
var D2R = Math.PI / 180;

function near(actual, expected, what) {
    if (!(Math.abs(actual - expected) <= 1e-3))
        fail((what || "") + ": expected " + expected + ", got " + actual);
}
function make() { return sp.SkeletonAnimation.createWithJsonFile(DATA, ATLAS); }

// World transforms: [animation, time, arm angle, root x]; the hand sits 10 along the arm, which
// sits 10 along the root.
eachCase([
    ["wave", 0, 0, 0],
    ["wave", 0.25, 22.5, 0],
    ["wave", 0.5, 45, 0],
    ["wave", 0.75, 67.5, 0],
    ["walk", 0.5, 0, 5],
    ["walk", 1, 0, 10],
    ["walk", 1.5, 0, 15],
], function (row) {
    var n = make();
    n.setAnimation(0, row[0], false);
    n.update(row[1]);
    var arm = n.findBone("arm"), hand = n.findBone("hand");
    near(arm.rotation, row[2], "arm rotation");
    near(arm.worldX, row[3] + 10, "arm worldX");
    near(arm.m00, Math.cos(row[2] * D2R), "arm m00");
    near(arm.m01, -Math.sin(row[2] * D2R), "arm m01");
    near(arm.m10, Math.sin(row[2] * D2R), "arm m10");
    near(hand.worldX, row[3] + 10 + 10 * Math.cos(row[2] * D2R), "hand worldX");
    near(hand.worldY, 10 * Math.sin(row[2] * D2R), "hand worldY");
});

// Snapshot keys, in order.
var n = make();
var keys = Object.keys;
var bone = n.findBone("hand");
assertEq(keys(bone), ["data", "parent", "x", "y", "rotation", "scaleX", "scaleY", "shearX", "shearY",
                      "m00", "m01", "worldX", "m10", "m11", "worldY"]);
assertEq(keys(bone.data), ["index", "name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY",
                           "shearX", "shearY", "transformMode"]);
assertEq(bone.parent.data.name, "arm");
assertEq(bone.parent.parent.data.name, "root");
assertEq(bone.parent.parent.parent, undefined, "root has no parent");
assert("parent" in n.findBone("root") && n.findBone("root").parent === undefined);
assertEq(n.findBone("root").data.parent, undefined);
var slot = n.findSlot("hand");
assertEq(keys(slot), ["color", "darkColor", "bone", "attachment", "data", "attachmentVerticesCapacity",
                      "attachmentVerticesCount", "attachmentVertices"]);
assertEq(keys(slot.data), ["name", "attachmentName", "color", "darkColor", "blendMode", "boneData", "index"]);
assertEq(keys(slot.color), ["r", "g", "b"]);
near(slot.color.g, 128 / 255, "slot colour");
near(slot.darkColor.b, 0x30 / 255, "dark colour");
assertEq(n.findSlot("body").darkColor, null, "no dark colour");
assertEq(slot.attachment, {name: "dot", type: 0});
assertEq(slot.attachmentVertices, null, "no deform vertices");
assertEq(slot.data.attachmentName, "dot");
assertEq(n.getAttachment("hand", "dot"), {name: "dot", type: 0});
var skel = n.getSkeleton();
assertEq(keys(skel), ["x", "y", "flipX", "flipY", "time", "boneCount", "slotCount"]);
assertEq([skel.boneCount, skel.slotCount], [3, 2]);
var wave = n.findAnimation("wave");
assertEq(keys(wave), ["duration", "timelineCount", "name", "timelines"]);
assertEq([wave.name, wave.duration, wave.timelineCount], ["wave", 1, 2]);
assertEq(wave.timelines, {type: 0}, "one object, the first timeline's type (rotate)");
assertEq(keys(n.getState()), ["timeScale", "trackCount"]);
// Unknown names give null, not errors.
assertEq(n.findBone("nope"), null);
assertEq(n.findSlot("nope"), null);
assertEq(n.getAttachment("hand", "nope"), null);
assertEq(n.findAnimation("nope"), null);
assertEq(n.setAnimation(0, "nope", true), null);
assertEq(n.addAnimation(0, "nope", true), null);
assertEq(n.getCurrent(0), null);
assertEq(n.getCurrent(), null);
// setSkin / setAttachment with empty names: an empty name, never a null one.
assertEq(n.setAttachment("hand", ""), false);
assertEq(n.findSlot("hand").attachment.name, "dot");
assertEq(n.setSkin(""), false);
assertEq(n.setAttachment("hand", "dot"), true);
assertEq(n.setSkin("default"), true);

// Track entries: keys and order, loop as 1/0, one object per entry refreshed at each conversion.
var e = n.setAnimation(0, "wave", true);
assert(e instanceof TrackEntry);
assertEq(keys(e), ["animation", "trackIndex", "loop", "eventThreshold", "attachmentThreshold", "drawOrderThreshold",
                   "animationStart", "animationEnd", "animationLast", "nextAnimationLast", "delay", "trackTime",
                   "trackLast", "nextTrackLast", "trackEnd", "timeScale", "alpha", "mixTime", "mixDuration",
                   "interruptAlpha", "totalAlpha", "timelinesRotation", "timelinesRotationCount"]);
assertEq(e.loop, 1);
assertEq(e.timelinesRotation, null);
n.update(0.25);
assertEq(e.trackTime, 0, "a snapshot until converted again");
assert(n.getCurrent(0) === e, "the same object");
assertEq(e.trackTime, 0.25, "refreshed");
assertEq(n.getCurrent().trackIndex, 0, "no argument: track 0");
var e2 = n.setAnimation(0, "walk", false);
assert(e2 !== e, "a new entry, a new object");
assertEq(e2.loop, 0);
assert(n.getCurrent(0) === e2);
var e3 = n.setAnimation(1, "wave", true);
assertEq(e3.trackIndex, 1);
assert(n.getCurrent(1) === e3);
n.clearTrack(1);
assertEq(n.getCurrent(1), null);
n.clearTrack();
assertEq(n.getCurrent(0), null, "clearTrack without an argument clears track 0");
var empty = n.addEmptyAnimation(1, 0.25);
assertEq([empty.trackIndex, empty.delay, empty.mixDuration], [1, 0, 0.25]);
assertEq(n.setEmptyAnimation(2, 0.5).mixDuration, 0.5);

// Mixing: a pair's own duration, else the default (0).
n = make();
n.setMix("wave", "walk", 0.5);
var w = n.setAnimation(0, "wave", true);
n.update(0.5);
var k = n.setAnimation(0, "walk", false);
assert(k.mixingFrom === w, "mixing out of wave");
assertEq(k.mixDuration, 0.5);
n.update(0.25);
// Halfway through the mix each entry weighs 0.5 against the setup pose: wave at 0.75 s (67.5
// degrees) turns the arm half as far, walk at 0.25 s (x 2.5) moves the root half as far.
near(n.findBone("arm").rotation, 33.75, "mixed arm");
near(n.findBone("root").x, 1.25, "mixed root");
assertEq(n.getCurrent(0).mixTime, 0.25);
n.update(0.3);
n.update(0.01);
assertEq(k.mixingFrom, null, "mixed out");
near(n.findBone("arm").rotation, 0, "arm back to its setup pose");
var k2 = n.setAnimation(0, "wave", false);
assertEq(k2.mixDuration, 0, "no pair: the default mix");

// addAnimation: a delay of 0 counts from the end of the entry before it; a given one is kept;
// the text of a number is a number; NaN counts as 0.
n = make();
var first = n.setAnimation(0, "wave", false);
var queued = n.addAnimation(0, "walk", false);
assertEq(queued.delay, 1);
assert(first.next === queued);
assertEq(n.addAnimation(0, "wave", false, "0.75").delay, 0.75);
assertEq(n.addAnimation(1, "walk", true, 0.5).delay, 0.5);
assertEq(n.addAnimation(2, "walk", true, NaN).delay, 0);
n.update(0.5);
assert(n.getCurrent(0) === first);
n.update(0.6);
assert(n.getCurrent(0) === queued, "walk follows wave");
near(queued.trackTime, 0.1, "the time past the delay carries over");
assertEq(first.next, null, "first is freed: its next is gone");

// Loops and completes: a looping wave completes once per second; a one-shot once.
eachCase([[true, 2], [false, 1]], function (row) {
    var m = make();
    var completes = 0, events = 0;
    m.setCompleteListener(function () { ++completes; });
    m.setEventListener(function () { ++events; });
    m.setAnimation(0, "wave", row[0]);
    for (var i = 0; i < 9; ++i) m.update(0.25);  // 2.25 s
    assertEq(completes, row[1], "completes");
    assertEq(events, row[1], "events");
});

// Listeners: order, `this`, and one object per entry.
n = make();
var log = [];
var objects = [];
function note(kind) {
    return function (entry, ev) {
        assert(this === n, "this is the node");
        assert(entry instanceof TrackEntry);
        objects.push(entry);
        log.push(kind + ":" + entry.animation.name + (ev ? ":" + ev.data.name + ":" + ev.intValue + ":" + ev.stringValue : ""));
    };
}
["Start", "Interrupt", "End", "Dispose", "Complete"].forEach(function (kind) { n["set" + kind + "Listener"](note(kind)); });
n.setEventListener(note("Event"));
var a = n.setAnimation(0, "wave", false);
n.update(0.6);
var b = n.setAnimation(0, "walk", false);
n.update(0.1);
n.update(0.1);
assertEq(log, ["Start:wave", "Event:wave:hit:7:bang", "Interrupt:wave", "Start:walk", "End:wave", "Dispose:wave"]);
assert(objects[0] === a && objects[1] === a && objects[2] === a && objects[3] === b && objects[5] === a,
       "each entry arrives as its own object");
// The event snapshot.
n.setEventListener(function (entry, ev) {
    log.push(keys(ev).join(",") + "|" + keys(ev.data).join(","));
});
n.setAnimation(0, "wave", false);
log = [];
n.update(0.6);
assertEq(log.filter(function (l) { return l.indexOf("|") >= 0; }),
         ["data,intValue,floatValue,stringValue|name,intValue,floatValue,stringValue"]);
// null hands the node an empty listener in place of the last.
log = [];
n.setStartListener(null);
n.setAnimation(0, "walk", false);
assertEq(log.filter(function (l) { return l.indexOf("Start") === 0; }), []);

// A listener that throws is reported; the node goes on.
var m = make();
var after = 0;
m.setStartListener(function () { ++after; throw new Error("listener failure"); });
m.setAnimation(0, "wave", true);
m.setAnimation(0, "walk", true);
assertEq(after, 2);
})();
