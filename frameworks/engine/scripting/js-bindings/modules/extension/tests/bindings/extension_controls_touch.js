// The stepper, the switch and the button's zoom driven by injected touches; values and their
// events as scripts see them.
var VALUE_CHANGED = 1 << 8;
var scene = new cc.Scene();
cc.Director.getInstance().replaceScene(scene);
__test.step(1 / 60);
function boxSprite(w, h) {
    var s = new cc.Sprite();
    s.setTextureRect({x: 0, y: 0, width: w, height: h});
    return s;
}
function tap(id, x, y) {
    __test.dispatchTouches(0, [[id, x, y]]);
    __test.dispatchTouches(2, [[id, x, y]]);
}

// Stepper: minus on the left half, plus on the right; wraps when asked.
var stepper = cc.ControlStepper.create(boxSprite(40, 30), boxSprite(40, 30));
assert(stepper instanceof cc.ControlStepper, "a stepper");
stepper.setAnchorPoint({x: 0, y: 0});
stepper.setPosition({x: 100, y: 100});
stepper.setMinimumValue(0);
stepper.setMaximumValue(3);
stepper.setStepValue(1);
scene.addChild(stepper);
var steps = [];
stepper.addTargetWithActionForControlEvents(stepper, function (s, e) { steps.push(s.getValue()); }, VALUE_CHANGED);
__test.gc();
tap(1, 170, 110);
tap(1, 170, 110);
assertEq(stepper.getValue(), 2);
tap(1, 110, 110);
assertEq(stepper.getValue(), 1);
assertEq(steps.slice(-3), [1, 2, 1]);
tap(1, 170, 110);
tap(1, 170, 110);
tap(1, 170, 110);
assertEq(stepper.getValue(), 3, "held at the maximum");
stepper.setWraps(true);
tap(1, 170, 110);
assertEq(stepper.getValue(), 0, "wrapped to the minimum");
stepper.setValueWithSendingEvent(2.5, false);
assertEq(stepper.getValue(), 2.5);
stepper.setValue(-7);
assertEq(stepper.getValue(), 3, "wrapping: below the minimum is the maximum");
stepper.setWraps(false);
stepper.setValue(-7);
assertEq(stepper.getValue(), 0, "clamped");

// Switch: a tap toggles it and tells its targets.
var sw = cc.ControlSwitch.create(boxSprite(60, 20), boxSprite(60, 20), boxSprite(60, 20), boxSprite(20, 20));
sw.setPosition({x: 300, y: 100});
scene.addChild(sw);
var states = [];
sw.addTargetWithActionForControlEvents(sw, function (s) { states.push(s.isOn()); }, VALUE_CHANGED);
__test.gc();
assertEq(sw.isOn(), true);
tap(2, 300, 100);
assertEq(sw.isOn(), false);
tap(2, 300, 100);
assertEq(states, [false, true]);
sw.setEnabled(false);
tap(2, 300, 100);
assertEq(sw.isOn(), true, "a disabled switch takes no touches");

// Button: zooms while pushed, back when released.
var button = cc.ControlButton.create("Go", "Arial", 20);
button.setPosition({x: 100, y: 250});
scene.addChild(button);
__test.dispatchTouches(0, [[3, 100, 250]]);
assertEq(button.isPushed(), true);
__test.step(0.1, 5);
assert(Math.abs(button.getScale() - button.getScaleRatio()) < 0.01, "zoomed: " + button.getScale());
__test.dispatchTouches(2, [[3, 100, 250]]);
__test.step(0.1, 5);
assertEq(button.isPushed(), false);
assert(Math.abs(button.getScale() - 1) < 0.01, "back: " + button.getScale());
// A disabled button takes the disabled state's title.
button.setTitleForState("off", 4);
button.setEnabled(false);
assertEq(button.getState(), 4);
assertEq(button.getCurrentTitle(), "off");
