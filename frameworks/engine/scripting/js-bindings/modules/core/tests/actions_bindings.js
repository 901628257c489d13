// The script face of the action, ease, animation, fade, flip and follow classes: renamed natives,
// optional parameters, the 8-bit opacity, the elastic period default, object and callback
// arguments, the action manager, the animation cache reading its property lists, and the light,
// atlas, camera, application and task-pool objects.
// Own scope: the script tests share one global when run together.
(function () {
var scene = __test.actions.scene();
var mine = [];
function addNode(node) {
    node = node || new cc.Node();
    scene.addChild(node);
    mine.push(node);
    return node;
}
var NO_CTOR = "Constructor for the requested class is not available, please refer to the API reference.";
function inner() { return cc.ActionFloat.create(1, 0, 1, null); }
var world = {x: 0, y: 0, width: 10, height: 10};

// ---- messages carry the engine member's name, also where the script name differs ----
var cache = cc.AnimationCache.getInstance();
var follow = cc.Follow.create(null);
eachCase([
    [function () { cc.Animation.createWithAnimationFrames(5); }, "js_engine_Animation_create : wrong number of arguments"],
    [function () { cc.Animation.createWithAnimationFrames("x", 1); }, "js_engine_Animation_create : wrong number of arguments"],
    [function () { cache.addAnimations(); },
     "js_engine_AnimationCache_addAnimationsWithFile : wrong number of arguments: 0, was expecting 1"],
    [function () { cc.AnimationCache.prototype.addAnimations("a.plist"); },
     "js_engine_AnimationCache_addAnimationsWithFile : Invalid Native Object"],
    [function () { cc.Follow.prototype.setBoundarySet(true); }, "js_engine_Follow_setBoundarySet : Invalid Native Object"],
    [function () { cc.Follow.prototype.isBoundarySet(); }, "js_engine_Follow_isBoundarySet : Invalid Native Object"],
    [function () { follow.setBoundarySet(); }, "js_engine_Follow_setBoundarySet : wrong number of arguments: 0, was expecting 1"],
    [function () { cc.Action.prototype.update.call({}, 1); }, "js_engine_Action_update : Invalid Native Object"],
    [function () { follow.update(); }, "js_engine_Action_update : wrong number of arguments: 0, was expecting 1"],
], function (row) { assertThrows(row[0], row[1]); });

// The boundary flag is the action's own field, read and written without the engine's checks.
eachCase([[1, true], ["", false], ["no", true], [0, false], [{}, true], [undefined, false]], function (row) {
    follow.setBoundarySet(row[0]);
    assertEq(follow.isBoundarySet(), row[1]);
});

// ---- optional parameters ----
var PERIOD = Math.fround(0.3);  // the default period, as the engine's single-precision number
["EaseElasticIn", "EaseElasticOut", "EaseElasticInOut"].forEach(function (name) {
    var native = "js_engine_" + name + "_create : ";
    var e = cc[name].create(inner());
    assertEq([e._className, e.getPeriod()], [name, PERIOD], name + " with one argument");
    assertEq(cc[name].create(inner(), 0.5).getPeriod(), 0.5);
    assertEq(cc[name].create(inner(), "2").getPeriod(), 2, "a period is any number");
    eachCase([
        [[], native + "wrong number of arguments"],
        [[inner(), 1, 2], native + "wrong number of arguments"],
        [[inner(), NaN], native + "Error processing arguments"],
        [[inner(), undefined], native + "Error processing arguments"],
        [[5], native + "Error processing arguments"],
        [[{}], "Invalid Native Object"],
    ], function (row) { assertThrows(function () { cc[name].create.apply(null, row[0]); }, row[1]); });
});
(function () {
    var e = new cc.EaseElasticOut();
    assertEq(e.initWithAction(inner()), true);
    assertEq(e.getPeriod(), PERIOD);
    assertEq(e.initWithAction(inner(), 0.7), true);
    assertEq(e.getPeriod(), Math.fround(0.7));
    e.setPeriod(0.25);
    assertEq(e.getPeriod(), 0.25);
    assertThrows(function () { e.initWithAction(inner(), 1, 2); },
                 "js_engine_EaseElastic_initWithAction : wrong number of arguments: 3, was expecting 1");
    assertThrows(function () { e.initWithAction(); },
                 "js_engine_EaseElastic_initWithAction : wrong number of arguments: 0, was expecting 1");
    assertThrows(function () { e.initWithAction(inner(), NaN); }, "js_engine_EaseElastic_initWithAction : Error processing arguments");
    // An ease that would contain itself is refused.
    assertEq(e.initWithAction(e), false);
    var outer = cc.EaseSineIn.create(e);
    assertEq(e.initWithAction(outer), false);
})();

// Follow: one native for two counts, the missing rectangle is the zero rectangle.
(function () {
    var node = addNode();
    var f = cc.Follow.create(null);
    assertEq([f._className, f.getOriginalTarget(), f.isBoundarySet()], ["Follow", null, false]);
    assertEq(cc.Follow.create(node).isBoundarySet(), false);
    assertEq(cc.Follow.create(node, world).isBoundarySet(), true);
    assertEq(cc.Follow.create(node, {x: 0, y: 0, width: 0, height: 0}).isBoundarySet(), false);
    assertEq(cc.Follow.createWithOffset(node, 1, 2)._className, "Follow");
    assertEq(cc.Follow.createWithOffset(node, 1, 2, world).isBoundarySet(), true);
    var g = new cc.Follow();
    assertEq(g.initWithTarget(node), true);
    assertEq(g.initWithTarget(node, world), true);
    assertEq(g.isBoundarySet(), true);
    assertEq(g.initWithTargetAndOffset(node, 3, 4), true);
    assertEq(g.isBoundarySet(), false);
    eachCase([
        [function () { cc.Follow.create(); }, "js_engine_Follow_create : wrong number of arguments"],
        [function () { cc.Follow.create(node, world, 1); }, "js_engine_Follow_create : wrong number of arguments"],
        [function () { cc.Follow.create(node, 5); }, "js_engine_Follow_create : Error processing arguments"],
        [function () { cc.Follow.create(5); }, "js_engine_Follow_create : Error processing arguments"],
        [function () { cc.Follow.create({}); }, "Invalid Native Object"],
        [function () { cc.Follow.createWithOffset(node, 1); }, "js_engine_Follow_createWithOffset : wrong number of arguments"],
        [function () { cc.Follow.createWithOffset(node, 1, 2, world, 5); },
         "js_engine_Follow_createWithOffset : wrong number of arguments"],
        [function () { cc.Follow.createWithOffset(node, NaN, 2); }, "js_engine_Follow_createWithOffset : Error processing arguments"],
        [function () { g.initWithTarget(); }, "js_engine_Follow_initWithTarget : wrong number of arguments: 0, was expecting 1"],
        [function () { g.initWithTarget(node, world, 1); },
         "js_engine_Follow_initWithTarget : wrong number of arguments: 3, was expecting 1"],
        [function () { g.initWithTarget("node"); }, "js_engine_Follow_initWithTarget : Error processing arguments"],
        [function () { g.initWithTargetAndOffset(node, 1); },
         "js_engine_Follow_initWithTargetAndOffset : wrong number of arguments: 2, was expecting 3"],
        [function () { g.initWithTargetAndOffset(node, 1, 2, world, 0); },
         "js_engine_Follow_initWithTargetAndOffset : wrong number of arguments: 5, was expecting 3"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();

// ---- the opacity: ToNumber, 32-bit integer, low 16 bits; the engine keeps the low 8 ----
(function () {
    var rows = [[300, 44], [-1, 255], [65536 + 7, 7], [255.9, 255], [256, 0], ["12", 12], [true, 1], [null, 0], [-256.5, 0]];
    var nodes = rows.map(function (row) {
        var byCreate = addNode(), byInit = addNode();
        byCreate.setOpacity(128);
        byInit.setOpacity(128);
        byCreate.runAction(cc.FadeTo.create(0.01, row[0]));
        var fade = new cc.FadeTo();
        assertEq(fade.initWithDuration(0.01, row[0]), true);
        byInit.runAction(fade);
        return [byCreate, byInit];
    });
    __test.step(0);
    __test.step(0.02);
    eachCase(rows, function (row) {
        var pair = nodes[rows.indexOf(row)];
        assertEq([pair[0].getOpacity(), pair[1].getOpacity()], [row[1], row[1]]);
    });
    eachCase([NaN, undefined, "abc", {}], function (bad) {
        assertThrows(function () { cc.FadeTo.create(1, bad); }, "js_engine_FadeTo_create : Error processing arguments");
        assertThrows(function () { new cc.FadeTo().initWithDuration(1, bad); },
                     "js_engine_FadeTo_initWithDuration : Error processing arguments");
    });
    assertThrows(function () { cc.FadeTo.create(1); }, "js_engine_FadeTo_create : wrong number of arguments");
    assertThrows(function () { new cc.FadeTo().initWithDuration(1); },
                 "js_engine_FadeTo_initWithDuration : wrong number of arguments: 1, was expecting 2");
    assertThrows(function () { cc.FadeTo.prototype.initWithDuration(1, 2); },
                 "js_engine_FadeTo_initWithDuration : Invalid Native Object");
})();

// ---- object, boolean and callback arguments ----
(function () {
    var fadeIn = cc.FadeIn.create(1);
    eachCase([
        [function () { cc.EaseBackIn.create(5); }, "js_engine_EaseBackIn_create : Error processing arguments"],
        [function () { cc.EaseBackIn.create({}); }, "Invalid Native Object"],
        [function () { cc.EaseBackIn.create(new cc.Node()); }, "js_engine_EaseBackIn_create : Error processing arguments"],
        [function () { cc.EaseBackIn.create(); }, "js_engine_EaseBackIn_create : wrong number of arguments"],
        [function () { cc.EaseIn.create(inner()); }, "js_engine_EaseIn_create : wrong number of arguments"],
        [function () { cc.EaseIn.create(inner(), NaN); }, "js_engine_EaseIn_create : Error processing arguments"],
        [function () { fadeIn.setReverseAction(5); }, "js_engine_FadeIn_setReverseAction : Error processing arguments"],
        [function () { fadeIn.setReverseAction({}); }, "Invalid Native Object"],
        [function () { fadeIn.setReverseAction(inner()); }, "js_engine_FadeIn_setReverseAction : Error processing arguments"],
        [function () { cc.FadeOut.create(1).setReverseAction(); },
         "js_engine_FadeOut_setReverseAction : wrong number of arguments: 0, was expecting 1"],
        [function () { cc.FlipX.create(); }, "js_engine_FlipX_create : wrong number of arguments"],
        [function () { cc.FlipY.create(true, false); }, "js_engine_FlipY_create : wrong number of arguments"],
        [function () { cc.Blink.create(1); }, "js_engine_Blink_create : wrong number of arguments"],
        [function () { cc.ActionTween.create(1, "x", 0); }, "js_engine_ActionTween_create : wrong number of arguments"],
        [function () { new cc.ActionTween(); }, NO_CTOR],
    ], function (row) { assertThrows(row[0], row[1]); });
    assertEq(cc.EaseBackIn.create(null), null, "an ease without an inner action is not made");
    assertEq(fadeIn.setReverseAction(null), undefined);
    assertEq(fadeIn.setReverseAction(cc.FadeOut.create(2)), undefined);
    assertEq(cc.ActionTween.create(1, "width", 0, 10)._className, "ActionTween");
    var rateAction = cc.EaseRateAction.create(inner(), 3);
    assertEq([rateAction._className, rateAction.getRate()], ["EaseRateAction", 3]);
    rateAction.setRate(0.5);
    assertEq(rateAction.getRate(), 0.5);

    // A callback that is not a function gives an action without one; a function gets each value.
    var quiet = cc.ActionFloat.create(0.1, 0, 1, 5), values = [];
    var loud = cc.ActionFloat.create(0.1, 3, 4, function (v) { values.push(v); });
    var n = addNode();
    n.runAction(quiet);
    n.runAction(loud);
    __test.step(0);
    __test.step(0.2);
    assertEq([values.length, Math.abs(values[0] - 3) < 1e-5, values[1]], [2, true, 4]);

    // Flips: any value is a flag.
    var sprites = [["", false], [1, true], ["0", true], [0, false], [null, false]].map(function (row) {
        var s = addNode(new cc.Sprite());
        s.runAction(cc.FlipX.create(row[0]));
        s.runAction(cc.FlipY.create(!row[1]));
        return [s, row[1]];
    });
    __test.step(0);
    sprites.forEach(function (pair) {
        var state = __test.actions.sprite(pair[0]);
        assertEq([state.flippedX, state.flippedY], [pair[1], !pair[1]]);
    });
    var flip = new cc.FlipX();
    assertEq(flip.initWithFlipX("yes"), true);
    var s2 = addNode(new cc.Sprite());
    s2.runAction(flip);
    s2.runAction(flip.reverse());  // the reverse flips back, and runs after it
    __test.step(0);
    assertEq(__test.actions.sprite(s2).flippedX, false);
    assertEq(__test.actions.sprite(n), null, "flips on plain nodes change nothing");
})();

// ---- the base action functions ----
(function () {
    var node = addNode();
    node.setOpacity(0);
    var fade = cc.FadeTo.create(2, 200);
    assertEq([fade.getTag(), fade.getFlags(), fade.getTarget(), fade.getDuration(), fade.getElapsed()], [-1, 0, null, 2, 0]);
    fade.setTag(11);
    fade.setFlags(6);
    fade.setDuration(4);
    assertEq([fade.getTag(), fade.getFlags(), fade.getDuration(), fade.getAmplitudeRate()], [11, 6, 4, 0]);
    // Driven by hand: start, then progress through update (the hand-written native) and step.
    fade.startWithTarget(node);
    assertEq([fade.getTarget(), fade.getOriginalTarget(), fade.isDone()], [node, node, false]);
    fade.update(0.5);
    assertEq(node.getOpacity(), 100);
    fade.step(0);
    fade.step(4);
    assertEq([node.getOpacity(), fade.isDone()], [200, true]);
    fade.stop();
    assertEq(fade.getTarget(), null);
    assertEq(fade.reverse(), null, "a fade to a value has no reverse");
    var back = cc.FadeIn.create(1).reverse();
    assertEq(back._className, "FadeOut");
    var blink = cc.Blink.create(1, 3);
    assertEq(blink.reverse()._className, "Blink");
    assertEq(new cc.Blink().initWithDuration(1, 2), true);
    assertEq(new cc.Blink().initWithDuration(1, -2), false, "a negative count of blinks is refused");

    // The action manager: one of its own, stepped by hand.
    var manager = new cc.ActionManager();
    var a = addNode(), b = addNode();
    var ticks = [];
    var act = cc.ActionFloat.create(1, 0, 1, function (v) { ticks.push(v); });
    act.setTag(3);
    manager.addAction(act, a, false);
    manager.addAction(cc.Blink.create(1, 1), b, "");
    assertEq([manager.getNumberOfRunningActions(), manager.getNumberOfRunningActionsInTarget(a),
              manager.getNumberOfRunningActionsInTargetByTag(a, 3), manager.getNumberOfRunningActionsInTargetByTag(b, 3)],
             [2, 1, 1, 0]);
    assertEq(manager.getActionByTag(3, a), act);
    assertEq(manager.getActionByTag(3, b), null);
    manager.update(0);
    manager.update(0.5);
    assertEq(ticks.length, 2);
    manager.pauseTarget(a);
    manager.update(0.1);
    assertEq(ticks.length, 2, "paused");
    manager.resumeTarget(a);
    var paused = manager.pauseAllRunningActions();
    assertEq(paused.length, 2);
    assert(paused.indexOf(a) >= 0 && paused.indexOf(b) >= 0, "the paused targets' own objects");
    manager.update(0.1);
    assertEq(ticks.length, 2);
    manager.resumeTargets([a, {}, 5]);  // elements without a native are skipped
    manager.update(0.1);
    assertEq(ticks.length, 3);
    assertThrows(function () { manager.resumeTargets("x"); }, "js_engine_ActionManager_resumeTargets : Error processing arguments");
    manager.removeActionByTag(3, a);
    assertEq(manager.getNumberOfRunningActionsInTarget(a), 0);
    manager.removeAllActionsFromTarget(b);
    assertEq(manager.getNumberOfRunningActions(), 0);
    manager.addAction(cc.Blink.create(1, 1), a, true);
    manager.removeAllActions();
    assertEq(manager.getNumberOfRunningActions(), 0);
    assertEq(node.getNumberOfRunningActions(), 0, "the director's manager never saw these");
})();

// ---- animations: frames, the cache and the property lists it reads ----
(function () {
    assertEq(cc.AnimationCache.getInstance(), cache, "one object for the singleton");
    var dir = __test.env.FIXTURES + "/actions/";
    cache.addAnimations(dir + "anims_v2.plist");
    var walk = cache.getAnimation("walk");
    assert(walk, "walk read");
    var frames = walk.getFrames();
    assertEq([frames.length, walk.getLoops(), walk.getRestoreOriginalFrame(), walk.getTotalDelayUnits()], [2, 2, false, 3]);
    assertEq(walk.getDelayPerUnit(), Math.fround(0.1));
    assertEq(walk.getDuration(), Math.fround(Math.fround(0.1) * 3));
    assertEq([frames[0].getDelayUnits(), frames[1].getDelayUnits()], [1, 2]);
    assertEq(frames[1].getUserInfo().step, "blue");
    assertEq(Object.keys(frames[0].getUserInfo()).length, 0, "no user information: an empty map");
    var idle = cache.getAnimation("idle");
    assertEq([idle.getFrames().length, idle.getLoops(), idle.getRestoreOriginalFrame(), idle.getTotalDelayUnits()],
             [1, 1, true, 1]);
    // Version 1: names of frames and one delay; frames that are not known are left out, and an
    // animation with none is not added.
    cache.addAnimations(dir + "anims_v1.plist");
    var flash = cache.getAnimation("flash");
    assertEq([flash.getFrames().length, flash.getDelayPerUnit(), flash.getLoops()], [3, 0.25, 1]);
    assertEq(cache.getAnimation("empty"), null);
    cache.addAnimations(dir + "no-such-file.plist");
    cache.addAnimations("");
    assertEq(cache.getAnimation("nothing"), null);
    // A dictionary given by the script.
    cache.addAnimationsWithDictionary({animations: {hop: {frames: ["blue", "red"], delay: 0.5}}}, dir + "x.plist");
    assertEq(cache.getAnimation("hop").getFrames().length, 2);
    cache.addAnimationsWithDictionary({}, "none.plist");
    cache.removeAnimation("hop");
    assertEq(cache.getAnimation("hop"), null);
    cache.addAnimation(flash, "flash again");
    assertEq(cache.getAnimation("flash again"), flash);
    assertEq(cache.init(), true);

    // Frames, made and copied by scripts.
    var red = frames[0].getSpriteFrame(), blue = frames[1].getSpriteFrame();
    var f = cc.AnimationFrame.create(red, 2, {note: "x", n: 3});
    assertEq([f.getDelayUnits(), f.getUserInfo().note, f.getUserInfo().n], [2, "x", 3]);
    var g = f.clone();
    g.setDelayUnits(5);
    g.setUserInfo({});
    g.setSpriteFrame(blue);
    assertEq([f.getDelayUnits(), f.getUserInfo().note, f.getSpriteFrame(), g.getSpriteFrame()], [2, "x", red, blue]);
    var made = new cc.AnimationFrame();
    assertEq(made.initWithSpriteFrame(null, 1, {}), true);
    assertEq(made.getSpriteFrame(), null);

    eachCase([
        [[], [0, 1, 0]],
        [[[f, g], 0.2], [2, 1, Math.fround(0.2)]],
        [[[f, g, {}], 0.2, 3], [2, 3, Math.fround(0.2)]],
    ], function (row) {
        var a = cc.Animation.createWithAnimationFrames.apply(null, row[0]);
        assertEq([a.getFrames().length, a.getLoops(), a.getDelayPerUnit()], row[1]);
    });
    eachCase([
        [[[red, blue]], [2, 1, 0]],
        [[[red, {}, 5, blue], 0.1], [2, 1, Math.fround(0.1)]],
        [[[blue], 0.1, 4], [1, 4, Math.fround(0.1)]],
    ], function (row) {
        var a = cc.Animation.createWithSpriteFrames.apply(null, row[0]);
        assertEq([a.getFrames().length, a.getLoops(), a.getDelayPerUnit()], row[1]);
        var b = new cc.Animation();
        assertEq(b.initWithSpriteFrames.apply(b, row[0]), true);
        assertEq([b.getFrames().length, b.getLoops(), b.getDelayPerUnit()], row[1]);
    });
    eachCase([
        [function () { cc.Animation.createWithSpriteFrames(); }, "js_engine_Animation_createWithSpriteFrames : wrong number of arguments"],
        [function () { cc.Animation.createWithSpriteFrames([red], 1, 1, 1); },
         "js_engine_Animation_createWithSpriteFrames : wrong number of arguments"],
        [function () { cc.Animation.createWithSpriteFrames(red); },
         "js_engine_Animation_createWithSpriteFrames : Error processing arguments"],
        [function () { new cc.Animation().initWithSpriteFrames(); },
         "js_engine_Animation_initWithSpriteFrames : wrong number of arguments: 0, was expecting 1"],
        [function () { new cc.Animation().initWithSpriteFrames([red], 1, 1, 1); },
         "js_engine_Animation_initWithSpriteFrames : wrong number of arguments: 4, was expecting 1"],
        [function () { cc.AnimationFrame.create(red, 1); }, "js_engine_AnimationFrame_create : wrong number of arguments"],
        [function () { f.getUserInfo(1); }, "js_engine_AnimationFrame_getUserInfo : wrong number of arguments"],
        [function () { cc.Animate.create(walk).getAnimation(1); }, "js_engine_Animate_getAnimation : wrong number of arguments"],
    ], function (row) { assertThrows(row[0], row[1]); });

    var built = new cc.Animation();
    assertEq(built.init(), true);
    built.addSpriteFrame(red);
    built.addSpriteFrameWithFile(dir + "frames.png");
    built.addSpriteFrameWithFile(dir + "missing.png");
    built.setDelayPerUnit(0.5);
    built.setLoops(2);
    built.setRestoreOriginalFrame(true);
    var copy = built.clone();
    built.setLoops(7);
    assertEq([copy.getFrames().length, copy.getLoops(), copy.getDelayPerUnit(), copy.getRestoreOriginalFrame(), copy.getDuration()],
             [2, 2, 0.5, true, 1]);
    copy.setFrames([f]);
    assertEq([copy.getFrames().length, copy.getTotalDelayUnits()], [1, 2]);
    assertEq(built.getFrames().length, 2);

    // Animate shows each frame for its delay units, loop after loop: walk is red for one unit and
    // blue for two, 0.1 s a unit, twice.
    var sprite = addNode(new cc.Sprite());
    var animate = cc.Animate.create(walk);
    assertEq([animate.getAnimation(), animate.getDuration()], [walk, Math.fround(walk.getDuration() * 2)]);
    sprite.runAction(animate);
    __test.step(0);
    var shown = [];
    [0.05, 0.1, 0.1, 0.1, 0.1].forEach(function (dt) {
        __test.step(dt);
        shown.push([animate.getCurrentFrameIndex(), __test.actions.sprite(sprite).frameX]);
    });
    // At 0.05, 0.15, 0.25 (loop 1) and 0.35, 0.45 (loop 2): red (x 0) or blue (x 4).
    assertEq(shown, [[0, 0], [1, 4], [1, 4], [0, 0], [1, 4]]);
    __test.step(0.2);
    assertEq(sprite.getNumberOfRunningActions(), 0);
    assertEq(__test.actions.sprite(sprite).frameX, 4, "no restoring: the last frame stays");
    // One that restores the frame the sprite had before.
    var again = new cc.Animate();
    assertEq(again.initWithAnimation(cache.getAnimation("flash")), true);
    again.setAnimation(idle);
    assertEq(again.getAnimation(), idle);
    var flashing = cc.Animate.create(flash);
    var other = addNode(new cc.Sprite());
    other.runAction(flashing);
    __test.step(0);
    __test.step(1);
    assertEq(__test.actions.sprite(other).frameX, 0, "flash ends on red");
    other.runAction(cc.Animate.create(idle));
    __test.step(0);
    __test.step(0.1);
    assertEq(__test.actions.sprite(other).frameX, 4, "idle shows blue");
    __test.step(1);
    assertEq(__test.actions.sprite(other).frameX, 0, "and gives the red frame back");
})();

// ---- tiled fades, 3D flips ----
(function () {
    var tr = cc.FadeOutTRTiles.create(1, {width: 4, height: 4});
    assertEq(tr.testFunc({width: 1, height: 1}, 0.5), Math.pow(2 / 4, 6));
    tr.turnOnTile({x: 1, y: 1});  // no grid yet: nothing to change
    tr.turnOffTile({x: 1, y: 1});
    tr.transformTile({x: 1, y: 1}, 0.5);
    assertThrows(function () { tr.turnOnTile({x: 1}); }, "js_engine_FadeOutTRTiles_turnOnTile : Error processing arguments");
    assertThrows(function () { tr.testFunc({width: 1, height: 1}); },
                 "js_engine_FadeOutTRTiles_testFunc : wrong number of arguments: 1, was expecting 2");
    assertThrows(function () { cc.FadeOutTRTiles.create(1); }, "js_engine_FadeOutTRTiles_create : wrong number of arguments");
    // A NaN in a size passes the conversion; the engine makes no action of a size no grid can have.
    assertEq(cc.FadeOutTRTiles.create(1, {width: NaN, height: 2}), null);
    assertEq(cc.FadeOutUpTiles.create(1, {width: 1e6, height: 1e6}), null);
    eachCase(["FadeOutBLTiles", "FadeOutUpTiles", "FadeOutDownTiles", "FadeOutTRTiles"], function (name) {
        var a = cc[name].create(2, {width: 3, height: 2});
        assertEq([a._className, a.getDuration()], [name, 2]);
        assert(a instanceof cc.FadeOutTRTiles);
    });
    var flip3 = cc.FlipX3D.create(1);
    assertEq(flip3._className, "FlipX3D");
    assertEq(cc.FlipY3D.create(2).getDuration(), 2);
    assert(cc.FlipY3D.create(2) instanceof cc.FlipX3D);
    var made = new cc.FlipX3D();
    assertEq(made.initWithDuration(3), true);
    assertEq(made.initWithSize({width: 1, height: 1}, 2), true);
    assertEq(made.initWithSize({width: 2, height: 1}, 2), false, "a flip turns a grid of one tile");
})();

// ---- lights, atlas node, camera action, application and task pool ----
(function () {
    var light = cc.AmbientLight.create({r: 10, g: 20, b: 30});
    assert(light instanceof cc.BaseLight && light instanceof cc.Node);
    light.setIntensity(0.5);
    light.setEnabled(0);
    light.setLightFlag(4);
    assertEq([light.getIntensity(), light.isEnabled(), light.getLightFlag(), light.getLightType()], [0.5, false, 4, 3]);

    var atlas = cc.AtlasNode.create(__test.env.FIXTURES + "/actions/frames.png", 4, 4, 2);
    assert(atlas, "atlas made from the image");
    assertEq(atlas.getQuadsToDraw(), 2);
    atlas.setQuadsToDraw(1);
    assertEq(atlas.getQuadsToDraw(), 1);
    assert(atlas.getTexture() !== null);
    atlas.setBlendFunc({src: 1, dst: 0});
    assertEq(atlas.getBlendFunc(), {src: 1, dst: 0});
    assertEq(new cc.AtlasNode().initWithTileFile(__test.env.FIXTURES + "/actions/missing.png", 4, 4, 1), false);

    var cam = new cc.ActionCamera();
    cam.setEye(1, 2, 3);
    assertEq(cam.getEye(), {x: 1, y: 2, z: 3});
    cam.setEye({x: 4, y: 5, z: 6});
    assertEq(cam.getEye(), {x: 4, y: 5, z: 6});
    cam.setCenter({x: 0, y: 1, z: 0});
    cam.setUp({x: 1, y: 0, z: 0});
    assertEq([cam.getCenter(), cam.getUp()], [{x: 0, y: 1, z: 0}, {x: 1, y: 0, z: 0}]);
    assertThrows(function () { cam.setEye("a"); }, "js_engine_ActionCamera_setEye : wrong number of arguments");
    assertThrows(function () { cam.setEye(1, 2); }, "js_engine_ActionCamera_setEye : wrong number of arguments");
    assertThrows(function () { cam.setCenter(); }, "js_engine_ActionCamera_setCenter : wrong number of arguments: 0, was expecting 1");
    assertThrows(function () { cc.ActionCamera.prototype.setCenter({x: 1, y: 2, z: 3}); },
                 "js_engine_ActionCamera_setCenter : Invalid Native Object");

    var app = cc.Application.getInstance();
    assert(app && app === cc.Application.getInstance(), "the application's one object");
    assertEq(typeof app.getTargetPlatform(), "number");
    assertEq(typeof app.getCurrentLanguage(), "number");
    assertEq(typeof app.getVersion(), "string");
    assertEq(app.openURL("http://127.0.0.1/"), false, "this build opens nothing");

    var pool = cc.AsyncTaskPool.getInstance();
    assert(pool && pool === cc.AsyncTaskPool.getInstance());
    pool.stopTasks(2);
    cc.AsyncTaskPool.destroyInstance();
    // The destroyed pool's object no longer reaches it.
    assertThrows(function () { pool.stopTasks(0); }, "js_engine_AsyncTaskPool_stopTasks : Invalid Native Object");
    var fresh = cc.AsyncTaskPool.getInstance();
    assert(fresh && fresh !== pool);
    fresh.stopTasks(0);
})();

// Leave nothing behind for the scripts that run after this one in the same runner.
mine.forEach(function (n) { n.removeFromParent(); });
__test.step(0);
__test.gc();
})();
