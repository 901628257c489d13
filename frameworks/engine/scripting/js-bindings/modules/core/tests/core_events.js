// Event objects, the event dispatcher and the listeners of the core module: constructors with
// arguments, custom events by priority with swallowing, touches through the dispatcher, mouse and
// acceleration listeners, pausing, removing and cloning.
(function () {
var director = cc.Director.getInstance();
var dispatcher = director.getEventDispatcher();
assert(dispatcher === director.getEventDispatcher());

// Constructors that take arguments.
assertEq(new cc.EventCustom().getEventName(), "", "no argument: the empty name");
assertEq(new cc.EventCustom("game.start").getEventName(), "game.start");
assertEq(new cc.EventCustom(null).getEventName(), "");
eachCase([
    [function () { new cc.Event(); }, "js_engine_Event_constructor : Error processing arguments"],
    [function () { new cc.EventMouse(); }, "js_engine_EventMouse_constructor : Error processing arguments"],
    [function () { new cc.EventAcceleration(); }, "js_engine_EventAcceleration_constructor : Error processing arguments"],
    [function () { new cc.EventFocus(); }, "js_engine_EventFocus_constructor : Error processing arguments"],
    [function () { new cc.EventFocus({}, null); }, "Invalid Native Object"],
    [function () { new cc.EventCustom({}); }, "js_engine_EventCustom_constructor : Error processing arguments"],
    [function () { new cc.EventController(0, null); }, "js_engine_EventController_constructor : wrong number of arguments"],
    [function () { new cc.EventController("x", null, 1); }, "js_engine_EventController_constructor : wrong number of arguments"],
    [function () { new cc.EventListenerController(); },
     "Constructor for the requested class is not available, please refer to the API reference."],
], function (row) { assertThrows(row[0], row[1]); });
assert(new cc.EventFocus(null, null) instanceof cc.Event);
assertEq(new cc.Event(6).getType(), 6);
assertEq(new cc.EventController(0, null, 1).isConnected(), true, "1 passes true as the flag");
assertEq(new cc.EventController(0, null, 0).isConnected(), false, "0 passes false");
var ec = new cc.EventController(1, null, true);
ec.setKeyCode(7);
assertEq([ec.getControllerEventType(), ec.getKeyCode(), ec.getController()], [1, 7, null]);

// _ctor runs on the new, bound object with the constructor's arguments.
var seen = null;
cc.EventCustom.prototype._ctor = function () {
    seen = [this.getEventName(), Array.prototype.slice.call(arguments)];
};
new cc.EventCustom("with.ctor", 5);
delete cc.EventCustom.prototype._ctor;
assertEq(seen, ["with.ctor", ["with.ctor", 5]]);

// A scene of our own with two nodes, the second drawn on top of the first.
var sceneLog = new cc.Scene();
director.replaceScene(sceneLog);
__test.step(1 / 60);
var low = new cc.Node(), high = new cc.Node();
sceneLog.addChild(low, 1);
sceneLog.addChild(high, 2);
assert(low.isRunning() && high.isRunning());

// Custom events: fixed priorities below zero, then scene-graph listeners (top first), then the
// positive priorities; a listener that stops the event ends the dispatch.
var calls = [];
function custom(name, tag, stop) {
    var l = new cc.EventListenerCustom();
    __test.setCustomCallback(l, name, function (event) {
        calls.push([tag, this === l, event.getEventName(), event instanceof cc.EventCustom]);
        if (stop && stop()) event.stopPropagation();
    });
    return l;
}
var stopAtOne = false;
var lp3 = custom("score", "p3"), lp1 = custom("score", "p1", function () { return stopAtOne; });
var lm5 = custom("score", "m5"), lLow = custom("score", "low"), lHigh = custom("score", "high");
dispatcher.addEventListenerWithFixedPriority(lp3, 3);
dispatcher.addEventListenerWithFixedPriority(lp1, 1);
dispatcher.addEventListenerWithSceneGraphPriority(lLow, low);
dispatcher.addEventListenerWithFixedPriority(lm5, -5);
dispatcher.addEventListenerWithSceneGraphPriority(lHigh, high);
assert(dispatcher.hasEventListener("score"));
assertEq(__test.listenerOrder("score"), [-5, 0, 0, 1, 3]);
function fire(name) {
    calls = [];
    var e = new cc.EventCustom(name);
    dispatcher.dispatchEvent(e);
    return calls.map(function (c) { return c[0]; });
}
assertEq(fire("score"), ["m5", "high", "low", "p1", "p3"]);
assertEq(calls[0], ["m5", true, "score", true], "the callback's this is the listener, its argument the event");
assertEq(fire("other"), [], "only the listeners of the event's name");
stopAtOne = true;
assertEq(fire("score"), ["m5", "high", "low", "p1"], "stopped at priority 1: priority 3 does not see it");
stopAtOne = false;

// Priorities, pausing, enabling, removing.
dispatcher.setPriority(lp3, -10);
assertEq(fire("score"), ["p3", "m5", "high", "low", "p1"]);
dispatcher.pauseTarget(high);
assertEq(fire("score"), ["p3", "m5", "low", "p1"], "a paused target's listener is skipped");
dispatcher.resumeTarget(high, 1);
assertEq(fire("score"), ["p3", "m5", "high", "low", "p1"]);
assertThrows(function () { dispatcher.pauseTarget(); },
             "js_engine_EventDispatcher_pauseEventListenersForTarget : wrong number of arguments: 0, was expecting 1");
assertThrows(function () { dispatcher.pauseTarget(3); },
             "js_engine_EventDispatcher_pauseEventListenersForTarget : Error processing arguments");
lm5.setEnabled(false);
assert(!lm5.isEnabled());
assertEq(fire("score"), ["p3", "high", "low", "p1"]);
lm5.setEnabled(true);
dispatcher.setEnabled(false);
assertEq(fire("score"), [], "a disabled dispatcher delivers nothing");
dispatcher.setEnabled(true);
dispatcher.removeListener(lp1);
dispatcher.removeListeners(low);
assertEq(fire("score"), ["p3", "m5", "high"]);
dispatcher.removeListeners(null);  // the target form with no target: nothing
dispatcher.removeListeners(sceneLog, true);
assertEq(fire("score"), ["p3", "m5"], "recursively: the listeners of the scene's children");
assertThrows(function () { dispatcher.removeListeners("a"); },
             "js_engine_EventDispatcher_removeEventListenersForTarget : wrong number of arguments");
assertThrows(function () { dispatcher.removeListeners(); },
             "js_engine_EventDispatcher_removeEventListenersForTarget : wrong number of arguments");

// A listener that removes another during the dispatch: the removed one is not called.
var remover = custom("score", "remover");
__test.setCustomCallback(remover, "score", function () { calls.push(["remover"]); dispatcher.removeListener(lm5); });
dispatcher.addEventListenerWithFixedPriority(remover, -20);
assertEq(fire("score"), ["remover", "p3"]);
// A clone listens with the same callback.
var copy = lp3.clone();
assert(copy instanceof cc.EventListenerCustom && copy !== lp3);
assert(copy.checkAvailable());
dispatcher.addEventListenerWithFixedPriority(copy, 50);
assertEq(fire("score"), ["remover", "p3", "p3"]);
dispatcher.removeCustomListeners("score");
assert(!dispatcher.hasEventListener("score"));
assertEq(fire("score"), []);
// A listener without a callback is refused.
dispatcher.addEventListenerWithFixedPriority(new cc.EventListenerCustom(), 1);
assertEq(__test.listenerOrder(""), []);

// Touches through the dispatcher: one-by-one listeners claim touches in onTouchBegan; a
// swallowing one keeps its touches from the listeners below; the all-at-once listener gets what
// is left.
var touchLog = [];
function touchId(touch) { return Number(__test.describe(touch).split(":")[1]); }
function oneByOne(tag, node, claims) {
    var l = new cc.EventListenerTouchOneByOne();
    __test.forwardToScript(l);
    l.onTouchBegan = function (touch, event) {
        touchLog.push([tag, "began", touchId(touch)]);
        return claims.indexOf(touchId(touch)) >= 0;
    };
    l.onTouchMoved = function (touch) { touchLog.push([tag, "moved", touchId(touch)]); };
    l.onTouchEnded = function (touch, event) { touchLog.push([tag, "ended", event.getEventCode()]); };
    dispatcher.addEventListenerWithSceneGraphPriority(l, node);
    return l;
}
var top = oneByOne("top", high, [1]), bottom = oneByOne("bottom", low, [1, 2]);
top.setSwallowTouches(true);
assert(top.isSwallowTouches());
var all = new cc.EventListenerTouchAllAtOnce();
__test.forwardToScript(all);
all.onTouchesBegan = function (touches) { touchLog.push(["all", "began", touches.length]); };
all.onTouchesEnded = function (touches) { touchLog.push(["all", "ended", touches.length]); };
dispatcher.addEventListenerWithFixedPriority(all, 1);

// Touch 1: top claims and swallows. Touch 2: top declines, bottom claims without swallowing, so
// the all-at-once listener still sees it.
__test.dispatchTouches(0, [[1, 50, 0], [2, 500, 0]]);
var names = touchLog.map(function (t) { return t.slice(0, 2).join(" "); });
assertEq(names, ["top began", "top began", "bottom began", "all began"]);
assertEq(touchLog[3], ["all", "began", 1], "only the touch nobody swallowed");
touchLog = [];
__test.dispatchTouches(1, [[1, 60, 0], [2, 510, 0]]);
assertEq(touchLog, [["top", "moved", 1], ["bottom", "moved", 2]], "moves reach only the claiming listener");
touchLog = [];
__test.dispatchTouches(2, [[1, 60, 0], [2, 510, 0]]);
assertEq(touchLog, [["top", "ended", 2], ["bottom", "ended", 2], ["all", "ended", 1]]);
touchLog = [];
__test.dispatchTouches(1, [[3, 10, 0]]);
assertEq(touchLog, [], "an unclaimed touch moves past every one-by-one listener");
dispatcher.removeListener(top);
dispatcher.removeListener(bottom);
dispatcher.removeListener(all);

// Mouse: the event's getters and a listener.
var me = new cc.EventMouse(1);
me.setLocation(10, 20);
me.setLocation(13, 24);
assertEq([me.getLocationX(), me.getLocationY()], [13, 24], "getLocationX/Y are the cursor position");
assertEq(me.getDelta(), {x: 3, y: 4});
assertEq(me.getStartLocation(), {x: 10, y: 20});
assertEq(me.getPreviousLocation(), {x: 10, y: 20});
me.setButton(2);
assertEq(me.getButton(), 2);
me.setScrollData(1.5, -2);
assertEq([me.getScrollX(), me.getScrollY()], [1.5, -2]);
var mouseSeen = [];
var mouse = new cc.EventListenerMouse();
__test.forwardToScript(mouse);
mouse.onMouseDown = function (event) { mouseSeen.push(["down", event === me, event.getButton()]); };
mouse.onMouseMove = function (event) { mouseSeen.push(["move"]); };
dispatcher.addEventListenerWithFixedPriority(mouse, 1);
dispatcher.dispatchEvent(me);
dispatcher.dispatchEvent(new cc.EventMouse(3));
assertEq(mouseSeen, [["down", true, 2], ["move"]]);
dispatcher.removeListener(mouse);

// Acceleration: the listener's init takes the script callback.
var accSeen = [];
var acc = new cc.EventListenerAcceleration();
assertEq(acc.init(function (a, event) {
    accSeen.push([this === acc, a, event instanceof cc.EventAcceleration]);
}), true);
dispatcher.addEventListenerWithFixedPriority(acc, 1);
dispatcher.dispatchEvent(new cc.EventAcceleration({x: 0.5, y: -1, z: 2, timestamp: 7}));
assertEq(accSeen, [[true, {x: 0.5, y: -1, z: 2, timestamp: 7}, true]]);
var thrower = new cc.EventListenerAcceleration();
thrower.init(function () { throw new Error("listener boom"); });
dispatcher.addEventListenerWithFixedPriority(thrower, 2);
dispatcher.dispatchEvent(new cc.EventAcceleration({x: 0, y: 0, z: 0, timestamp: 0}));
assertEq(accSeen.length, 2, "a throwing callback is reported and the dispatch carries on");
var empty = new cc.EventListenerAcceleration();
assertEq(empty.init(null), true, "a non-function gives an empty callback and the engine's result");
assert(!empty.checkAvailable());
dispatcher.removeListeners(5);  // every acceleration listener, by type
dispatcher.dispatchEvent(new cc.EventAcceleration({x: 0, y: 0, z: 0, timestamp: 0}));
assertEq(accSeen.length, 2);

// Touch events: the code by integer.
var et = new cc.EventTouch();
et.setEventCode(3);
assertEq(et.getEventCode(), 3);
assert(!et.isStopped());
et.stopPropagation();
assert(et.isStopped());
assertEq(et.getCurrentTarget(), null);

director.replaceScene(new cc.Scene());
__test.step(1 / 60);
})();
