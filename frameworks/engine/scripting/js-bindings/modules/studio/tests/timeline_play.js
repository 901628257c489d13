// Timelines on a running scene: values at chosen frames (linear and eased), frame events once per
// pass with the same ccs.EventFrame and `this` = the timeline, end callbacks, loops, and one step
// that crosses three event frames.
(function () {
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

var root = new cc.Node();
var child = new cc.Node();
root.addChild(child);
child.setUserObject(ccs.ActionTimelineData.create(3));
scene.addChild(root);

var position = ccs.Timeline.create();
position.setActionTag(3);
var p0 = ccs.PositionFrame.create();
p0.setPosition({x: 0, y: 0});
var p1 = ccs.PositionFrame.create();
p1.setFrameIndex(30);
p1.setPosition({x: 60, y: 90});
position.addFrame(p0);
position.addFrame(p1);
var events = ccs.Timeline.create();
events.setActionTag(3);
var marks = [4, 5, 8].map(function (i) {
    var e = ccs.EventFrame.create();
    e.setFrameIndex(i);
    e.setEvent("mark" + i);
    events.addFrame(e);
    return e;
});
var action = ccs.ActionTimeline.create();
action.addTimeline(position);
action.addTimeline(events);
action.setDuration(40);
assertEq(action.getTimelines().length, 2);
assert(action.getTimelines()[0] === position, "the same timeline object");
root.runAction(action);

var seen = [];
action.setFrameEventCallFunc(function (frame) {
    assert(this === action, "this is the timeline");
    seen.push(frame);
});
action.gotoFrameAndPlay(0, 20, false);
__test.step(1 / 60, 15);
assertEq(action.getCurrentFrame(), 15);
assertEq(child.getPosition(), {x: 30, y: 45});
assertEq(seen.map(function (f) { return f.getEvent(); }), ["mark4", "mark5", "mark8"]);
assert(seen[0] === marks[0] && seen[0] instanceof ccs.EventFrame, "the frame's own script object");

// Eased: quadratic in at the half way point gives a quarter of the way.
p0.setTweenType(4);
action.gotoFrameAndPause(15);
assertEq(child.getPosition(), {x: 15, y: 22.5});
// Easing parameters: the custom curve's y values.
p0.setTweenType(-1);
p0.setEasingParams([0, 0, 0.5, 1, 0.5, 1, 1, 1]);
assertEq(p0.getEasingParams(), [0, 0, 0.5, 1, 0.5, 1, 1, 1]);
action.gotoFrameAndPause(15);
assertEq(child.getPosition().x, 52.5);
p0.setTweenType(0);

// One step crossing three event frames, then the end callbacks; the loop passes again.
var calls = [];
action.setFrameEventCallFunc(function (frame) { calls.push(frame.getEvent()); });
action.addAnimationInfo({name: "walk", startIndex: 0, endIndex: 10});
assertEq(action.getAnimationInfo("walk"), {name: "walk", startIndex: 0, endIndex: 10});
assert(action.isAnimationInfoExists("walk"));
action.setAnimationEndCallFunc("walk", function () { calls.push("walk-end"); assert(this === action); });
action.addFrameEndCallFunc(10, "k", function () { calls.push("end10"); });
action.setLastFrameCallFunc(function () { calls.push("last"); });
action.play("walk", true);
__test.step(10.5 / 60);
assertEq(calls, ["mark4", "mark5", "mark8", "end10", "walk-end", "last"]);
calls = [];
__test.step(11 / 60);
assertEq(calls, ["mark4", "mark5", "mark8", "end10", "walk-end", "last"]);
assert(action.isPlaying());

// Cleared callbacks are not called.
calls = [];
action.clearFrameEventCallFunc();
action.clearLastFrameCallFunc();
action.removeFrameEndCallFunc(10, "k");
action.play("walk", false);
__test.step(1 / 60, 12);
assertEq(calls, ["walk-end"]);
assertEq(action.isPlaying(), false);

// Speed: twice the frames per step.
action.setTimeSpeed(2);
action.gotoFrameAndPlay(0, 30, false);
__test.step(1 / 60, 5);
assertEq(action.getCurrentFrame(), 10);
assertEq(action.getTimeSpeed(), 2);

action.clearFrameEndCallFuncs();
root.stopAllActions();
scene.removeAllChildren();
})();
