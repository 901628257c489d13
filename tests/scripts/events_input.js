// Touches, mouse, keys and focus forwarded from engine listeners into script handlers.
// Own scope: the script tests share one global when run together.
(function () {
var d = __test.describe;
var t1 = new __test.Touch(7, 10, 20), t2 = new __test.Touch(8, 30, 40);
t1.retain();
t2.retain();
var proxiesBefore = __test.proxyCount();

// One touch at a time: the began handler claims the touch only by returning the boolean true.
var one = new __test.TouchOneByOneListener();
one.retain();
var got = null;
eachCase([
    [true, true],
    [false, false],
    [1, false],
    ["yes", false],
    [{}, false],
    [new Boolean(true), false],
    [undefined, false],
], function (row) {
    one.onTouchBegan = function (touch, event) {
        got = {self: this === one, touch: touch === t1, event: d(event), argc: arguments.length, eventObj: event};
        return row[0];
    };
    assertEq(__test.inject.touch(one, 0, t1), row[1], "claimed");
    assertEq([got.self, got.touch, got.event, got.argc], [true, true, "EventTouch:0:1", 2]);
    assertEq(__isObjectValid(got.eventObj), false, "the event's script object is discarded after delivery");
    assertEq(__isObjectValid(t1), true, "the touch keeps its object");
    if (row[1]) __test.inject.touch(one, 3, t1);  // let go of the claim
});

// Only a claimed touch reaches the later handlers, each with its own code's event.
var phases = [];
["onTouchMoved", "onTouchEnded", "onTouchCancelled"].forEach(function (name) {
    one[name] = function (touch, event) { phases.push(name + ":" + d(touch) + ":" + d(event)); };
});
one.onTouchBegan = function () { return 1; };
__test.inject.touch(one, 0, t1);
assertEq(__test.inject.touch(one, 1, t1), false, "not claimed: moved never arrives");
one.onTouchBegan = function () { return true; };
__test.inject.touch(one, 0, t1);
assertEq(__test.inject.touch(one, 1, t1), true);
assertEq(__test.inject.touch(one, 2, t1), true);
assertEq(__test.inject.touch(one, 1, t1), false, "ended gives the claim up");
assertEq(phases, ["onTouchMoved:Touch:7:EventTouch:1:1", "onTouchEnded:Touch:7:EventTouch:2:1"]);

// A began handler that throws claims nothing; the error goes to the script log.
one.onTouchBegan = function () { throw new Error("began boom"); };
assertEq(__test.inject.touch(one, 0, t1), false);
assert(__test.scriptLog().indexOf("began boom") >= 0);
delete one.onTouchBegan;
assertEq(__test.inject.touch(one, 0, t1), false, "no handler: nothing claimed, nothing thrown");

// The result form hands the handler's value out; a code without a name calls nothing.
one.onTouchBegan = function (touch) { return {id: d(touch)}; };
var r = __test.call.touch(one, 0, t1);
assertEq([r.ok, r.result, r.eventBound], [true, {id: "Touch:7"}, false]);
r = __test.call.touch(one, 4, t1);
assertEq([r.ok, r.eventBound], [false, false]);
r = __test.call.touch({}, 0, t1);
assertEq(r.ok, false, "a listener without a script object");

// Engine script events of kinds 4 and 5 take the same paths.
one.onTouchEnded = function () {};
assertEq(__test.event.touch(one, 2, t1), [1, false]);
one.onTouchEnded = function () { throw new Error("ended boom"); };
assertEq(__test.event.touch(one, 2, t1), [0, false]);

// All touches at once: an array of the touches' own objects, then the event.
var all = new __test.TouchAllAtOnceListener();
all.retain();
var batches = [];
["onTouchesBegan", "onTouchesMoved", "onTouchesEnded", "onTouchesCancelled"].forEach(function (name) {
    all[name] = function (touches, event) {
        batches.push([name, Array.isArray(touches), touches.length, touches[0] === t1, touches[1] === t2, d(event),
                      arguments.length]);
    };
});
[0, 1, 2, 3].forEach(function (phase) { __test.inject.touches(all, phase, [t1, t2]); });
assertEq(batches, [["onTouchesBegan", true, 2, true, true, "EventTouch:0:2", 2],
                   ["onTouchesMoved", true, 2, true, true, "EventTouch:1:2", 2],
                   ["onTouchesEnded", true, 2, true, true, "EventTouch:2:2", 2],
                   ["onTouchesCancelled", true, 2, true, true, "EventTouch:3:2", 2]]);
batches = [];
__test.inject.touches(all, 0, []);
assertEq(batches, [["onTouchesBegan", true, 0, false, false, "EventTouch:0:0", 2]], "an empty list gives an empty array");
assertEq(__test.event.touches(all, 3, [t2]), [1, false]);
r = __test.call.touches(all, 7, [t1]);
assertEq([r.ok, r.eventBound], [false, false]);

// Mouse: down 1, up 2, move 3, scroll 4; other codes make the event's object and call nothing.
var mouse = new __test.MouseListener();
mouse.retain();
var clicks = [];
var kept = null;
["onMouseDown", "onMouseUp", "onMouseMove", "onMouseScroll"].forEach(function (name) {
    mouse[name] = function (event) { clicks.push(name + ":" + d(event) + ":" + arguments.length); kept = event; };
});
[1, 2, 3, 4].forEach(function (type) { __test.inject.mouse(mouse, type); });
assertEq(clicks, ["onMouseDown:EventMouse:1:1", "onMouseUp:EventMouse:2:1", "onMouseMove:EventMouse:3:1",
                  "onMouseScroll:EventMouse:4:1"]);
assertEq(__isObjectValid(kept), false);
mouse[""] = function () { clicks.push("empty name"); };
eachCase([0, 5, -1], function (code) {
    r = __test.call.mouse(mouse, code);
    assertEq([r.ok, r.eventBound], [false, false], "code " + code);
});
assertEq(clicks.length, 4, "no handler is named by the empty text");

// Keys: _onKeyPressed / _onKeyReleased with the key code and the event.
var keys = new __test.KeyboardListener();
keys.retain();
var pressed = [];
keys._onKeyPressed = function (code, event) { pressed.push("down:" + code + ":" + d(event)); kept = event; };
keys._onKeyReleased = function (code, event) { pressed.push("up:" + code + ":" + d(event)); };
__test.inject.key(keys, 59, true);
__test.inject.key(keys, 124, false);
assertEq(pressed, ["down:59:EventKeyboard:59:down", "up:124:EventKeyboard:124:up"]);
assertEq(__isObjectValid(kept), false);
r = __test.call.key(keys, 7, true);
assertEq([r.ok, r.eventBound], [true, false]);
keys._onKeyPressed = function () { throw new Error("key boom"); };
assertEq(__test.call.key(keys, 7, true).ok, false);
assertEq(__test.call.key({}, 7, true).ok, false);

// Focus: the widgets' objects, null for none.
var focus = new __test.FocusListener();
focus.retain();
var w1 = new __test.Widget("a"), w2 = new __test.Widget("b");
w1.retain();
w2.retain();
var changes = [];
focus.onFocusChanged = function (lost, gained) { changes.push([lost === null ? null : d(lost), d(gained), gained === w1]); };
__test.inject.focus(focus, null, w1);
__test.inject.focus(focus, w1, w2);
assertEq(changes, [[null, "Widget:a", true], ["Widget:a", "Widget:b", false]]);

// The touch delegate: handlers on any object; always true.
var delegate = {
    onTouchBegan: function (touch) { return "began:" + d(touch) + ":" + arguments.length; },
    onTouchesEnded: function (touches) { delegate.ended = touches; },
    onTouchMoved: function () { throw new Error("delegate boom"); },
};
r = __test.call.fireTouch(delegate, 0, t1);
assertEq([r.ok, r.result], [true, "began:Touch:7:1"]);
assertEq(__test.call.fireTouch(delegate, 1, t1).ok, true, "true even when the handler throws");
assertEq(__test.call.fireTouch(delegate, 9, t1).ok, true);
assertEq(__test.call.fireTouches(delegate, 2, [t2, t1]).ok, true);
assert(delegate.ended[0] === t2 && delegate.ended[1] === t1);

assertEq(__test.call.handlerNames(),
         "||;onTouchBegan|onTouchesBegan|;onTouchMoved|onTouchesMoved|onMouseDown;onTouchEnded|onTouchesEnded|onMouseUp;" +
         "onTouchCancelled|onTouchesCancelled|onMouseMove;||onMouseScroll;||;");

// Deliveries leave no event proxies behind.
__test.gc();
assertEq(__test.proxyCount(), proxiesBefore + 7, "only the objects made here are bound");
[one, all, mouse, keys, focus, w1, w2, t1, t2].forEach(function (o) { o.release(); });
})();
