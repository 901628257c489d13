// sp.Skeleton, sp.SkeletonAnimation and TrackEntry: registration, constructor forms and the
// messages of the generated and hand-written natives.
(function () {
var F = __test.env.FIXTURES;
var DATA = F + "/hero.json", ATLAS = F + "/hero.atlas";

// [constructor, _className, script parent, has own extend]
eachCase([
    [sp.Skeleton, "SkeletonRenderer", cc.Node, false],
    [sp.SkeletonAnimation, "SkeletonAnimation", sp.Skeleton, true],
], function (row) {
    var proto = row[0].prototype;
    assertEq(proto._className, row[1]);
    assertEq(proto.__nativeObj, true);
    assertEq(proto.__is_ref, true);
    assert(Object.getPrototypeOf(proto) === row[2].prototype, "parent");
    assertEq(row[0].hasOwnProperty("extend"), row[3], "extend");
});
assertEq(sp.Skeleton.prototype.hasOwnProperty("ctor"), false);
assertEq(typeof sp.SkeletonAnimation.prototype.ctor, "function");
// The hand-written functions, with the spelling scripts know.
eachCase([
    [sp.Skeleton, ["findBone", "findSlot", "setDebugBones", "setDebugSolots", "getAttachment"]],
    [sp.SkeletonAnimation, ["getCurrent", "setAnimation", "addAnimation"]],
], function (row) {
    row[1].forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(row[0].prototype, name);
        assert(d, name);
        // Enumerable and permanent.
        assertEq([typeof d.value, d.enumerable, d.configurable], ["function", true, false], name);
    });
});
assertEq(sp.SkeletonAnimation.prototype.addAnimation.length, 4);
assertEq(sp.SkeletonAnimation.prototype.setAnimation.length, 3);
// TrackEntry: a global class scripts cannot make, with two read-only accessors.
assertEq(typeof TrackEntry, "function");
assertThrows(function () { new TrackEntry(); });
eachCase(["mixingFrom", "next"], function (name) {
    var d = Object.getOwnPropertyDescriptor(TrackEntry.prototype, name);
    assert(d && typeof d.get === "function" && d.set === undefined && d.enumerable && !d.configurable, name);
});

// Constructors.
var empty = new sp.Skeleton();
assertEq(empty.getSkeleton(), null, "a default node has loaded nothing");
var loaded = new sp.Skeleton(DATA, ATLAS);
assertEq(loaded.getSkeleton().boneCount, 3);
assertEq(new sp.Skeleton(DATA, ATLAS, 2).findBone("arm").x, 20, "scale");
assert(sp.Skeleton.create() instanceof sp.Skeleton);
assertEq(sp.Skeleton.create(DATA, ATLAS).getSkeleton().slotCount, 2);
var anim = sp.SkeletonAnimation.create();
assert(anim instanceof sp.SkeletonAnimation);
assertEq(anim.getState(), null, "nothing loaded, no state");
var node = sp.SkeletonAnimation.createWithJsonFile(DATA, ATLAS);
assert(node instanceof sp.SkeletonAnimation);
assertEq(sp.SkeletonAnimation.createWithBinaryFile(DATA, ATLAS, 0.5).findBone("arm").x, 5, "the binary entry reads the JSON form");
// ctor binds a new node to an object a script class made; a load then gives it a state.
var made = Object.create(sp.SkeletonAnimation.prototype);
made.ctor();
assertEq(made.getState(), null);
made.initWithJsonFile(DATA, ATLAS);
assertEq(made.getState(), {timeScale: 1, trackCount: 0});
assertEq(made.setAnimation(0, "wave", true).animation.name, "wave");
// Files that cannot be loaded give null from create*, and a node that loaded nothing otherwise.
__test.log();
assertEq(sp.SkeletonAnimation.createWithJsonFile(F + "/missing.json", ATLAS), null);
assertEq(sp.SkeletonAnimation.createWithBinaryFile(ATLAS, ATLAS), null);
assertEq(sp.Skeleton.create(DATA, F + "/missing.atlas"), null);
assertEq(new sp.Skeleton(F + "/missing.json", ATLAS).getSkeleton(), null);
assert(__test.log().length >= 4, "each failed load is logged");

// Messages: [call, text]
var other = new cc.Node();
eachCase([
    [function () { new sp.Skeleton(DATA); }, "js_engine_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { new sp.Skeleton(DATA, ATLAS, NaN); }, "js_engine_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { new sp.Skeleton(DATA, ATLAS, 1, 2); }, "js_engine_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { sp.Skeleton.create(DATA); }, "js_engine_spine_SkeletonRenderer_createWithFile : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.create(1); }, "js_engine_spine_SkeletonAnimation_create : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.createWithJsonFile(DATA); }, "js_engine_spine_SkeletonAnimation_createWithJsonFile : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.createWithBinaryFile(DATA, ATLAS, "x"); }, "js_engine_spine_SkeletonAnimation_createWithBinaryFile : wrong number of arguments"],
    [function () { loaded.initWithJsonFile(DATA); }, "js_engine_spine_SkeletonRenderer_initWithJsonFile : wrong number of arguments"],
    [function () { loaded.initWithBinaryFile(DATA, ATLAS, NaN); }, "js_engine_spine_SkeletonRenderer_initWithBinaryFile : wrong number of arguments"],
    [function () { loaded.setAttachment("hand"); }, "js_engine_spine_SkeletonRenderer_setAttachment : wrong number of arguments"],
    [function () { loaded.setSkin(); }, "js_engine_spine_SkeletonRenderer_setSkin : wrong number of arguments"],
    [function () { loaded.initWithData(null); }, "js_engine_spine_SkeletonRenderer_initWithData : Error processing arguments"],
    [function () { loaded.initWithData(null, true); }, "js_engine_spine_SkeletonRenderer_initWithData : Error processing arguments"],
    [function () { loaded.initWithData(); }, "js_engine_spine_SkeletonRenderer_initWithData : wrong number of arguments: 0, was expecting 1"],
    [function () { loaded.setVertexEffect(null); }, "js_engine_spine_SkeletonRenderer_setVertexEffect : Error processing arguments"],
    [function () { loaded.setVertexEffect(); }, "js_engine_spine_SkeletonRenderer_setVertexEffect : wrong number of arguments: 0, was expecting 1"],
    [function () { loaded.setTimeScale(NaN); }, "js_engine_spine_SkeletonRenderer_setTimeScale : Error processing arguments"],
    [function () { sp.Skeleton.prototype.getTimeScale.call({}); }, "js_engine_spine_SkeletonRenderer_getTimeScale : Invalid Native Object"],
    // drawDebug: a renderer or null (a node is neither), a 16-number matrix, flags.
    [function () { loaded.drawDebug(other, IDENTITY(), 1); }, "js_engine_spine_SkeletonRenderer_drawDebug : Error processing arguments"],
    // (the matrix conversion raises its own error first, so the native's message stays in the log)
    [function () { loaded.drawDebug(null, [1, 0, 0, 1], 1); }, "was expecting 16"],
    [function () { loaded.drawDebug({}, IDENTITY(), 1); }, "Invalid Native Object"],
    [function () { node.addEmptyAnimation(1); }, "js_engine_spine_SkeletonAnimation_addEmptyAnimation : wrong number of arguments: 1, was expecting 2"],
    [function () { node.clearTrack(1, 2); }, "js_engine_spine_SkeletonAnimation_clearTrack : wrong number of arguments: 2, was expecting 0"],
    [function () { node.setStartListener(); }, "js_engine_spine_SkeletonAnimation_setStartListener : wrong number of arguments: 0, was expecting 1"],
    [function () { node.setEventListener(1, 2); }, "js_engine_spine_SkeletonAnimation_setEventListener : wrong number of arguments: 2, was expecting 1"],
    [function () { node.setTrackStartListener(null); }, "js_engine_spine_SkeletonAnimation_setTrackStartListener : wrong number of arguments: 1, was expecting 2"],
    [function () { node.onAnimationStateEvent(null, 1); }, "js_engine_spine_SkeletonAnimation_onAnimationStateEvent : wrong number of arguments: 2, was expecting 3"],
    [function () { node.onAnimationStateEvent(null, 1, null); }, "js_engine_spine_SkeletonAnimation_onAnimationStateEvent : Error processing arguments"],
    [function () { node.onTrackEntryEvent(null, 2, null); }, "js_engine_spine_SkeletonAnimation_onTrackEntryEvent : Error processing arguments"],
    // Hand-written natives: bare messages.
    [function () { sp.Skeleton.prototype.findBone.call(other, "arm"); }, "Invalid Native Object"],
    [function () { sp.SkeletonAnimation.prototype.getCurrent.call(loaded); }, "Invalid Native Object"],
    [function () { node.findBone(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { node.findSlot("a", "b"); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { node.getAttachment("hand"); }, "wrong number of arguments: 1, was expecting 2"],
    [function () { node.setDebugBones(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { node.setDebugSolots(1, 2); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { node.getCurrent(0, 1); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { node.setAnimation(0, "wave"); }, "wrong number of arguments: 2, was expecting 3"],
    [function () { node.addAnimation(0, "wave"); }, "wrong number of arguments: 2, was expecting 3"],
    [function () { node.addAnimation(0, "wave", true, 1, 2); }, "wrong number of arguments: 5, was expecting 3"],
    [function () { node.findBone({}); }, "Error processing arguments"],
    [function () { node.setAnimation(NaN, "wave", true); }, "Error processing arguments"],
    [function () { node.addAnimation(0, {}, true, 1); }, "Error processing arguments"],
    [function () { node.getCurrent("x"); }, "Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });

function IDENTITY() { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]; }

// Failures of conversions log the failure line before the message; count errors log nothing.
eachCase([
    [function () { node.findBone({}); }, "jsb_engine_spine_findBone", true],
    [function () { loaded.setVertexEffect(null); }, "js_engine_spine_SkeletonRenderer_setVertexEffect", true],
    [function () { node.findBone(); }, null, false],
    [function () { new sp.Skeleton(DATA); }, null, false],
], function (row) {
    __test.log();
    assertThrows(row[0]);
    var log = __test.log().join("\n");
    if (row[2]) assert(log.indexOf("jsb: ERROR: File") >= 0 && log.indexOf(row[1]) >= 0, log);
    else assertEq(log.indexOf("jsb: ERROR"), -1, log);
});

// A per-track listener never installs its function.
var called = 0;
node.setAnimation(0, "wave", true);
assertThrows(function () { node.setTrackStartListener(node.getCurrent(0), function () { ++called; }); },
             "js_engine_spine_SkeletonAnimation_setTrackStartListener : Error processing arguments");
node.setAnimation(0, "walk", true);
node.update(0.1);
assertEq(called, 0);

// Debug switches: the truth of any value.
eachCase([[true, true], [0, false], [2, true], ["", false], ["x", true], [null, false], [{}, true]], function (row) {
    node.setDebugBones(row[0]);
    assertEq(node.getDebugBonesEnabled(), row[1]);
    node.setDebugSolots(row[0]);
    assertEq(node.getDebugSlotsEnabled(), row[1]);
});
node.setDebugMeshesEnabled(true);
assertEq(node.getDebugMeshesEnabled(), true);
node.drawDebug(null, IDENTITY(), 3);

// Plain accessors.
node.setTimeScale(2);
assertEq(node.getTimeScale(), 2);
node.setTwoColorTint(true);
assertEq(node.isTwoColorTint(), true);
node.setBlendFunc({src: 1, dst: 771});
assertEq(node.getBlendFunc(), {src: 1, dst: 771});
})();
