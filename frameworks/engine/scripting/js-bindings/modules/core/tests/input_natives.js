// Touch delegates, cc.EventKeyboard and the listeners that scripts create: every listener kind
// through the director's dispatcher (or the injection natives), claims only by the boolean true,
// delegates that survive a collection, and the messages.
(function () {
var director = cc.Director.getInstance();
var dispatcher = director.getEventDispatcher();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);
var ONE = "__engine_touch_one_by_one", ALL = "__engine_touch_all_at_once";

function fails(fn, message, logged) {
    __test.log();
    var e = assertThrows(fn, message);
    assertEq(String(e.message), message);
    var lines = __test.log();
    var at = lines.indexOf(message);
    if (logged)
        assert(at > 0 && lines[at - 1].indexOf("jsb: ERROR: File ") === 0, message + ": log lines " + JSON.stringify(lines));
    else
        assertEq(lines.filter(function (l) { return l.indexOf("jsb: ERROR") === 0; }), [], message + ": no log line");
}

// A delegate that records what reaches it; began answers with `answer`.
function recorder(answer) {
    return {
        seen: [],
        onTouchBegan: function (touch) {
            this.seen.push(["began", touch.getID(), touch.getLocation(), arguments.length]);
            return answer;
        },
        onTouchMoved: function (touch) { this.seen.push(["moved", touch.getID(), touch.getPreviousLocation(), touch.getLocation()]); },
        onTouchEnded: function (touch) { this.seen.push(["ended", touch.getID(), touch.getStartLocation()]); },
        onTouchCancelled: function (touch) { this.seen.push(["cancelled", touch.getID()]); },
        onTouchesBegan: function (touches) { this.seen.push(["tbegan", touches.length, touches[0].getID(), arguments.length]); },
        onTouchesMoved: function (touches) { this.seen.push(["tmoved", touches.length]); },
        onTouchesEnded: function (touches) { this.seen.push(["tended", touches.length]); },
        onTouchesCancelled: function (touches) { this.seen.push(["tcancelled", touches.length]); },
    };
}

function drag(id) {
    __test.dispatchTouches(0, [[id, 10, 20]]);
    __test.dispatchTouches(1, [[id, 15, 26]]);
    __test.dispatchTouches(2, [[id, 17, 30]]);
}

var delegatesBefore = __test.input.delegates();

// ---- targeted delegates: the touch's locations, claims only by true ----

var claimer = recorder(true);
cc.registerTargetedDelegate(-5, false, claimer);
assert(__test.listenerOrder(ONE).indexOf(-5) >= 0, "at its priority");
drag(1);
assertEq(claimer.seen, [["began", 1, {x: 10, y: 20}, 1], ["moved", 1, {x: 10, y: 20}, {x: 15, y: 26}],
                        ["ended", 1, {x: 10, y: 20}]], "previous and start locations; the event is not passed");
[1, "yes", {}].forEach(function (truthy) {
    var d = recorder(truthy);
    cc.registerTargetedDelegate(-6, false, d);
    drag(2);
    assertEq(d.seen.map(function (s) { return s[0]; }), ["began"], "only the boolean true claims, not " + JSON.stringify(truthy));
    cc.unregisterTouchDelegate(d);
});
cc.unregisterTouchDelegate(claimer);
claimer.seen = [];
drag(3);
assertEq(claimer.seen, [], "unregistered");

// Swallowing: a delegate that claims and swallows keeps the touch from those after it.
var front = recorder(true), back = recorder(true);
cc.registerTargetedDelegate(-10, true, front);
cc.registerTargetedDelegate(-9, true, back);
drag(4);
assertEq([front.seen.length, back.seen.length], [3, 0], "swallowed");
cc.unregisterTouchDelegate(front);
cc.unregisterTouchDelegate(back);
front = recorder(true);
back = recorder(true);
cc.registerTargetedDelegate(-10, false, front);
cc.registerTargetedDelegate(-9, false, back);
drag(5);
assertEq([front.seen.length, back.seen.length], [3, 3], "not swallowed");
cc.unregisterTouchDelegate(front);
cc.unregisterTouchDelegate(back);

// Priority 0 (the scene graph's) still registers, after the scene-graph listeners, at 1; the flag is
// ToBoolean and the priority ToNumber.
var zero = recorder(true);
cc.registerTargetedDelegate(0, true, zero);
var order = __test.listenerOrder(ONE);
assertEq(order[order.length - 1], 1, "priority 0 sorts as 1: " + JSON.stringify(order));
drag(6);
assertEq(zero.seen.length, 3);
cc.unregisterTouchDelegate(zero);
var converted = recorder(true);
cc.registerTargetedDelegate("-7", 0, converted);
assert(__test.listenerOrder(ONE).indexOf(-7) >= 0);
cc.unregisterTouchDelegate(converted);

// ---- standard delegates ----

var standard = recorder(true);
cc.registerStandardDelegate(standard);
assert(__test.listenerOrder(ALL).indexOf(1) >= 0, "priority 1 by default");
drag(7);
assertEq(standard.seen, [["tbegan", 1, 7, 1], ["tmoved", 1], ["tended", 1]]);
cc.unregisterTouchDelegate(standard);
var five = recorder(true);
cc.registerStandardDelegate(five, 5);
assert(__test.listenerOrder(ALL).indexOf(5) >= 0, "priority 5");
__test.dispatchTouches(0, [[8, 1, 1], [9, 2, 2]]);
__test.dispatchTouches(3, [[8, 1, 1], [9, 2, 2]]);
assertEq(five.seen, [["tbegan", 2, 8, 1], ["tcancelled", 2]]);
cc.unregisterTouchDelegate(five);

// The same object twice: two delegates, both receive; the map keeps the first.
var twice = recorder(true);
cc.registerStandardDelegate(twice);
cc.registerTargetedDelegate(-3, false, twice);
assertEq(__test.input.delegates(), delegatesBefore + 2);
drag(10);
assertEq(twice.seen.map(function (s) { return s[0]; }).sort(), ["began", "ended", "moved", "tbegan", "tended", "tmoved"]);
cc.unregisterTouchDelegate(twice);
assertEq(__test.input.delegates(), delegatesBefore + 1, "only the first goes");
twice.seen = [];
drag(11);
assertEq(twice.seen.map(function (s) { return s[0]; }), ["began", "moved", "ended"], "the second stays");
cc.unregisterTouchDelegate(twice);  // the map no longer knows it
assertEq(__test.input.delegates(), delegatesBefore + 1);
assertEq(cc.unregisterTouchDelegate({}), undefined, "never registered: nothing");

// A delegate that only its registration holds survives a collection (kept by a stable id).
(function () {
    var lone = recorder(true);
    lone.onTouchEnded = function () { globalThis.__lone = this; };
    cc.registerTargetedDelegate(-2, false, lone);
})();
for (var i = 0; i < 3; ++i) {
    var junk = [];
    for (var j = 0; j < 2000; ++j) junk.push({j: j});
    __test.gc();
}
drag(12);
assert(globalThis.__lone && globalThis.__lone.seen.length === 2, "alive and found after the collection");
cc.unregisterTouchDelegate(globalThis.__lone);
assertEq(__test.input.delegates(), delegatesBefore + 1, "found by the unregistration after the collection");
delete globalThis.__lone;

eachCase([
    [function () { cc.registerTargetedDelegate(1, true); }, "wrong number of arguments: 2, was expecting 3", false],
    [function () { cc.registerTargetedDelegate(NaN, true, {}); }, "Error processing arguments", true],
    [function () { cc.registerTargetedDelegate(1, true, 5); }, "Error processing arguments", true],
    [function () { cc.registerStandardDelegate(); }, "wrong number of arguments: 0, was expecting 2", false],
    [function () { cc.registerStandardDelegate({}, 1, 2); }, "wrong number of arguments: 3, was expecting 2", false],
    [function () { cc.registerStandardDelegate("x"); }, "Error processing arguments", true],
    [function () { cc.unregisterTouchDelegate(); }, "wrong number of arguments: 0, was expecting 1", false],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(__test.input.delegates(), delegatesBefore + 1, "a refused registration makes no delegate");

// ---- cc.EventKeyboard ----

var keyListener = cc.EventListenerKeyboard.create();
var keys = [];
keyListener._onKeyPressed = function (code, event) { keys.push(["down", code, event instanceof cc.Event]); };
keyListener._onKeyReleased = function (code, event) { keys.push(["up", code]); };
keyListener.onKeyPressed = function () { keys.push("public name"); };
dispatcher.addEventListenerWithFixedPriority(keyListener, 1);
var released = new cc.EventKeyboard(37);
assert(released instanceof cc.EventKeyboard && released instanceof cc.Event);
dispatcher.dispatchEvent(released);
dispatcher.dispatchEvent(new cc.EventKeyboard("a", true));
dispatcher.dispatchEvent(new cc.EventKeyboard(7.9, 0));
assertEq(keys, [["up", 37], ["down", 124, true], ["up", 7]], "parseKeyCode gives the code; the flag is ToBoolean");
keys = [];
__test.input.key(124, true);
__test.input.key(124, false);
assertEq(keys, [["down", 124, true], ["up", 124]], "the view's keys: _onKeyPressed and _onKeyReleased");
dispatcher.removeListener(keyListener);
var seenArgs = null;
var parse = globalThis.parseKeyCode;
globalThis.parseKeyCode = function () { seenArgs = Array.prototype.slice.call(arguments); return 3; };
new cc.EventKeyboard("x", true, 9);
assertEq(seenArgs, ["x", true, 9], "parseKeyCode gets every argument");
globalThis.parseKeyCode = parse;
fails(function () { new cc.EventKeyboard("no such key"); }, "js_engine_EventKeyboard_constructor : Error processing arguments", true);
fails(function () { new cc.EventKeyboard({}); }, "js_engine_EventKeyboard_constructor : Error processing arguments", true);

// ---- listeners made by scripts, through the director's dispatcher ----

var got = [];
var one = cc.EventListenerTouchOneByOne.create();
assert(one instanceof cc.EventListenerTouchOneByOne);
one.onTouchBegan = function (touch, event) { got.push(["began", touch.getID(), event instanceof cc.EventTouch]); return true; };
one.onTouchMoved = function (touch) { got.push(["moved", touch.getLocation()]); };
one.onTouchEnded = function (touch) { got.push(["ended"]); };
dispatcher.addEventListenerWithFixedPriority(one, -1);
drag(20);
assertEq(got, [["began", 20, true], ["moved", {x: 15, y: 26}], ["ended"]]);
one.onTouchBegan = function () { got.push("claim?"); return 1; };
got = [];
drag(21);
assertEq(got, ["claim?"], "1 does not claim");
dispatcher.removeListener(one);

var all = cc.EventListenerTouchAllAtOnce.create();
got = [];
all.onTouchesBegan = function (touches, event) { got.push(["began", touches.length, event.getTouches().length]); };
all.onTouchesEnded = function (touches) { got.push(["ended", touches[0].getID()]); };
dispatcher.addEventListenerWithFixedPriority(all, -1);
drag(22);
assertEq(got, [["began", 1, 1], ["ended", 22]]);
dispatcher.removeListener(all);

var mouse = cc.EventListenerMouse.create();
got = [];
["onMouseDown", "onMouseUp", "onMouseMove", "onMouseScroll"].forEach(function (name) {
    mouse[name] = function (event) {
        got.push([name, event.getLocationX(), event.getLocationY(), event.getButton(), event.getScrollY()]);
    };
});
dispatcher.addEventListenerWithFixedPriority(mouse, 1);
__test.input.mouse(1, 5, 6, 0);
__test.input.mouse(3, 7, 8, 0);
__test.input.mouse(2, 7, 8, 0);
__test.input.mouse(4, 7, 8, -1, 0, -2);
assertEq(got, [["onMouseDown", 5, 6, 0, 0], ["onMouseMove", 7, 8, 0, 0], ["onMouseUp", 7, 8, 0, 0],
               ["onMouseScroll", 7, 8, -1, -2]]);
dispatcher.removeListener(mouse);

var focus = cc.EventListenerFocus.create();
got = [];
focus.onFocusChanged = function (lost, gained) { got.push([lost === null, gained instanceof __test.Widget]); };
__test.inject.focus(focus, null, new __test.Widget("w"));
assertEq(got, [[true, true]]);

var accel = cc.EventListenerAcceleration.create(function (acc, event) {
    got.push([this === cc.EventListenerAcceleration, acc.x, acc.y, acc.z, acc.timestamp, event instanceof cc.Event]);
});
got = [];
dispatcher.addEventListenerWithFixedPriority(accel, 1);
__test.input.acceleration(0.5, -1, 2, 3);
assertEq(got, [[true, 0.5, -1, 2, 3, true]], "the function with this = the constructor object");
dispatcher.removeListener(accel);
assert(cc.EventListenerAcceleration.create(5) instanceof cc.EventListenerAcceleration, "no function: an empty callback");

var custom = cc.EventListenerCustom.create("game.custom", function (event) {
    got.push([this === cc.EventListenerCustom, event.getEventName()]);
});
got = [];
dispatcher.addEventListenerWithFixedPriority(custom, 1);
__test.input.custom("game.custom");
assertEq(got, [[true, "game.custom"]]);
dispatcher.removeListener(custom);
var emptyCustom = cc.EventListenerCustom.create("name", 5);
assertEq(emptyCustom.checkAvailable(), false, "a listener with an empty callback");

got = [];
var added = dispatcher.addCustomListener("game.added", function (event) {
    got.push([this === dispatcher, event.getEventName()]);
});
assert(added instanceof cc.EventListenerCustom);
__test.input.custom("game.added");
assertEq(got, [[true, "game.added"]], "this is the dispatcher");
dispatcher.removeListener(added);
assertEq(dispatcher.addCustomListener("x", 5), null, "no function: the dispatcher takes no listener, null");

var fakeDispatcher = Object.create(cc.EventDispatcher.prototype);
eachCase([
    [function () { cc.EventListenerMouse.create(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.EventListenerTouchOneByOne.create(1, 2); }, "wrong number of arguments: 2, was expecting 0", false],
    [function () { cc.EventListenerTouchAllAtOnce.create(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.EventListenerKeyboard.create(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.EventListenerFocus.create(1); }, "wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.EventListenerAcceleration.create(); }, "js_engine_EventListenerAcceleration_create : wrong number of arguments", false],
    [function () { cc.EventListenerCustom.create("a"); }, "js_engine_EventListenerCustom_create : wrong number of arguments", false],
    [function () { cc.EventListenerCustom.create({}, function () {}); }, "js_engine_EventListenerCustom_create : Error processing arguments", true],
    [function () { fakeDispatcher.addCustomListener("a", function () {}); }, "js_engine_EventDispatcher_addCustomEventListener : Invalid Native Object", true],
    [function () { dispatcher.addCustomListener("a"); }, "js_engine_EventDispatcher_addCustomEventListener : wrong number of arguments: 1, was expecting 2", false],
    [function () { dispatcher.addCustomListener({}, function () {}); }, "js_engine_EventDispatcher_addCustomEventListener : Error processing arguments", true],
], function (row) { fails(row[0], row[1], row[2]); });
})();
