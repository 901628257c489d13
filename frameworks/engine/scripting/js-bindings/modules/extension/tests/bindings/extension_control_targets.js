// Control targets: what is added once or twice, removal, the call's arguments and `this`, targets
// that go with their holder; a slider dragged with touches. Each step after a compacting collection.
var VALUE_CHANGED = 1 << 8, TOUCH_DOWN = 1 << 0, TOUCH_UP_INSIDE = 1 << 5;
var director = cc.director || cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60);

var calls = [];
function makeTarget(name) {
    return {name: name, onEvent: function (sender, event) { calls.push([this.name, sender, event]); }};
}
var control = cc.Control.create();
var other = cc.Control.create();
scene.addChild(control);
var target = makeTarget("t");
var fn = target.onEvent;

// The same target, function and mask twice: added once. On another control it is that control's.
control.addTargetWithActionForControlEvents(target, fn, VALUE_CHANGED);
assertEq(control.addTargetWithActionForControlEvents(target, fn, VALUE_CHANGED), undefined);
other.addTargetWithActionForControlEvents(target, fn, VALUE_CHANGED);
other.addTargetWithActionForControlEvents(target, fn, VALUE_CHANGED);
__test.gc();
control.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls.length, 1);
assertEq(calls[0][0], "t", "the script target is this");
assert(calls[0][1] === control, "the control's script object");
assertEq(calls[0][2], VALUE_CHANGED);
calls = [];
other.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls.length, 1);
assert(calls[0][1] === other, "the other control's events reach it");
calls = [];

// Another mask: a second target, called for each of its events.
control.addTargetWithActionForControlEvents(target, fn, VALUE_CHANGED | TOUCH_DOWN);
__test.gc();
control.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls.length, 2);
calls = [];
control.sendActionsForControlEvents(TOUCH_DOWN);
assertEq(calls.map(function (c) { return c[2]; }), [TOUCH_DOWN]);
calls = [];

// Removing one never added succeeds and changes nothing; removing one added stops its calls.
assertEq(control.removeTargetWithActionForControlEvents(makeTarget("never"), function () {}, VALUE_CHANGED), undefined);
control.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls.length, 2);
calls = [];
control.removeTargetWithActionForControlEvents(target, fn, VALUE_CHANGED);
__test.gc();
control.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls.length, 1, "only the other mask's target is left");
calls = [];

// Messages, whole (they stand alone, without the native's name): counts (without log lines),
// events, targets or functions that are no objects, and `this` without a native.
eachCase([
    [function () { control.addTargetWithActionForControlEvents(target, fn); },
        "wrong number of arguments: 2, was expecting 3", false],
    [function () { control.addTargetWithActionForControlEvents(target, fn, 1, 2); },
        "wrong number of arguments: 4, was expecting 3", false],
    [function () { control.removeTargetWithActionForControlEvents(); },
        "wrong number of arguments: 0, was expecting 3", false],
    [function () { control.addTargetWithActionForControlEvents(target, fn, "x"); }, "Error processing control event", true],
    [function () { control.removeTargetWithActionForControlEvents(target, fn, NaN); }, "Error processing control event", true],
    [function () { control.addTargetWithActionForControlEvents(5, fn, 1); }, "Error processing arguments", true],
    [function () { control.addTargetWithActionForControlEvents(target, "fn", 1); }, "Error processing arguments", true],
    [function () { control.removeTargetWithActionForControlEvents(target, null, 1); }, "Error processing arguments", true],
    [function () { cc.Control.prototype.addTargetWithActionForControlEvents.call({}, target, fn, 1); },
        "Invalid Native Object", true],
    [function () { cc.Control.prototype.removeTargetWithActionForControlEvents.call({}, target, fn, 1); },
        "Invalid Native Object", true],
], function (row) {
    __test.log();
    assertEq(String(assertThrows(row[0]).message), row[1]);
    var logged = __test.log().some(function (l) { return l.indexOf("jsb: ERROR: File") >= 0; });
    assertEq(logged, row[2], "log lines for " + row[1]);
});

// A control whose user object is replaced lets its targets go, and their actions with them.
var third = cc.Control.create();
third.addTargetWithActionForControlEvents(makeTarget("gone"), function () { calls.push(["gone"]); }, VALUE_CHANGED);
__test.gc();
third.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls, [["gone"]]);
calls = [];
third.setUserObject(new cc.Node());
__test.gc();
third.sendActionsForControlEvents(VALUE_CHANGED);
assertEq(calls, [], "no destroyed target is called");
// Events outside the engine's range are ignored.
control.sendActionsForControlEvents(1 << 20);
assertEq(calls, []);

// A slider in the scene, dragged with injected touches: its value follows and its event fires.
function boxSprite(w, h) {
    var s = new cc.Sprite();
    s.setTextureRect({x: 0, y: 0, width: w, height: h});
    return s;
}
var slider = cc.ControlSlider.create(boxSprite(200, 20), boxSprite(200, 20), boxSprite(10, 20));
assert(slider instanceof cc.ControlSlider, "a slider");
slider.setMinimumValue(0);
slider.setMaximumValue(100);
slider.setAnchorPoint({x: 0, y: 0});
slider.setPosition({x: 100, y: 100});
scene.addChild(slider);
var values = [];
slider.addTargetWithActionForControlEvents(slider, function (sender, event) {
    assert(this === slider, "the slider is this");
    values.push([event, Math.round(sender.getValue())]);
}, VALUE_CHANGED);
__test.gc();
__test.dispatchTouches(0, [[7, 150, 110]]);
__test.dispatchTouches(1, [[7, 250, 110]]);
__test.gc();
__test.dispatchTouches(1, [[7, 500, 110]]);
__test.dispatchTouches(2, [[7, 500, 110]]);
assertEq(values.slice(0, 3), [[VALUE_CHANGED, 25], [VALUE_CHANGED, 75], [VALUE_CHANGED, 100]]);
assertEq(Math.round(slider.getValue()), 100);
// A touch outside the slider is not its.
values = [];
__test.dispatchTouches(0, [[8, 10, 10]]);
__test.dispatchTouches(2, [[8, 10, 10]]);
assertEq(values, []);

// A button tracks its touch: down, then up inside.
var button = cc.ControlButton.create("OK", "Arial", 20);
button.setPosition({x: 300, y: 250});
scene.addChild(button);
var seen = [];
button.addTargetWithActionForControlEvents(button, function (s, e) { seen.push(e); }, TOUCH_DOWN | TOUCH_UP_INSIDE);
__test.gc();
__test.dispatchTouches(0, [[9, 300, 250]]);
assertEq(button.isHighlighted(), true);
__test.dispatchTouches(2, [[9, 300, 250]]);
assertEq(seen, [TOUCH_DOWN, TOUCH_UP_INSIDE]);
assertEq(button.isHighlighted(), false);
