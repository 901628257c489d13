// Overloads, conversions and messages of the extension natives, as tables.
function failure(fn) {
    __test.log();
    var e = assertThrows(fn);
    var lines = __test.log();
    return [String(e.message), lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })];
}
var WRONG = " : wrong number of arguments";
var BAD = " : Error processing arguments";
var node = new cc.Node();
var size = {width: 100, height: 50};

// ScrollView.create and setZoomScale, initWithViewSize, setContentOffset.
var sv = cc.ScrollView.create();
assert(sv instanceof cc.ScrollView, "create() gives a scroll view");
var made = cc.ScrollView.create(size, null);
assertEq(made.getViewSize(), size);
assertEq(cc.ScrollView.create(size).getContainer() instanceof cc.Node, true);
eachCase([
    [function () { cc.ScrollView.create(size, 5); }, "js_engine_extension_ScrollView_create" + WRONG, false],
    [function () { cc.ScrollView.create(5); }, "js_engine_extension_ScrollView_create" + WRONG, false],
    [function () { cc.ScrollView.create(size, {}); }, "Invalid Native Object", true],
    [function () { cc.ScrollView.create(size, null, 1); }, "js_engine_extension_ScrollView_create" + WRONG, false],
    [function () { sv.setZoomScale(NaN); }, "js_engine_extension_ScrollView_setZoomScale" + WRONG, false],
    [function () { sv.setZoomScale("x"); }, "js_engine_extension_ScrollView_setZoomScale" + WRONG, false],
    [function () { sv.setZoomScale(); }, "js_engine_extension_ScrollView_setZoomScale" + WRONG, false],
    [function () { sv.setContentOffset({x: 0, y: NaN}); }, "js_engine_extension_ScrollView_setContentOffset" + BAD, true],
    [function () { sv.initWithViewSize(size, null, 1); },
        "js_engine_extension_ScrollView_initWithViewSize : wrong number of arguments: 3, was expecting 1", false],
    [function () { sv.initWithViewSize(size, {}); }, "Invalid Native Object", true],
    [function () { sv.setContainer(5); }, "js_engine_extension_ScrollView_setContainer" + BAD, true],
    [function () { cc.ScrollView.prototype.getViewSize.call({}); },
        "js_engine_extension_ScrollView_getViewSize : Invalid Native Object", true],
    [function () { cc.TableViewCell.create(1); }, "js_engine_extension_TableViewCell_create" + WRONG, false],
    [function () { new cc.TableViewCell().setIdx("x"); }, "js_engine_extension_TableViewCell_setIdx" + BAD, true],
], function (row) {
    assertEq(failure(row[0]), [row[1], row[2]]);
});
sv.setViewSize(size);
sv.setMaxScale(4);
sv.setZoomScale(2);
assertEq(sv.getZoomScale(), 2);
sv.setContentOffset({x: 0, y: 0}, 0);
assertEq(sv.getContentOffset(), {x: 0, y: 0});
assertEq(sv.initWithViewSize(size, node), true);
assert(sv.getContainer() === node, "the container given");

// A scroll view made with arguments passes them only to _ctor.
var seen = null;
var Sub = cc.ScrollView.extend({_ctor: function () { seen = Array.prototype.slice.call(arguments); }});
var sub = new Sub(1, "two");
assertEq(seen, [1, "two"]);

// ControlButton.create blocks and conversions.
assert(cc.ControlButton.create() instanceof cc.ControlButton, "create()");
// A null background: a button without one.
var bare = cc.ControlButton.create(null);
assert(bare instanceof cc.ControlButton, "create(null)");
var titled = cc.ControlButton.create("OK", "Arial", 12);
assertEq(titled.getTitleForState(1), "OK");
assertEq(cc.ControlButton.create("OK", "Arial", "12").getTitleTTFSizeForState(1), 12);
var label = new cc.Node();
var labelled = cc.ControlButton.create(label, null, true);
assert(labelled.getTitleLabel() === label, "label form");
assert(labelled.getTitleLabel() === labelled.getTitleLabel(), "same script object");
var button = new cc.ControlButton();
eachCase([
    [function () { cc.ControlButton.create(undefined); }, "js_engine_extension_ControlButton_create" + WRONG, false],
    [function () { cc.ControlButton.create(5); }, "js_engine_extension_ControlButton_create" + WRONG, false],
    [function () { cc.ControlButton.create("OK", "Arial", "big"); }, "js_engine_extension_ControlButton_create" + WRONG, false],
    [function () { cc.ControlButton.create(label, {}, true); }, "Invalid Native Object", true],
    [function () { cc.ControlButton.create(1, 2, 3, 4); }, "js_engine_extension_ControlButton_create" + WRONG, false],
    [function () { button.getCurrentTitle(1); }, "js_engine_extension_ControlButton_getCurrentTitle" + WRONG, false],
    [function () { button.setTitleColorForState(5, 1); }, "js_engine_extension_ControlButton_setTitleColorForState" + BAD, true],
    [function () { button.setMargins(1); },
        "js_engine_extension_ControlButton_setMargins : wrong number of arguments: 1, was expecting 2", false],
    [function () { button.setScaleRatio(NaN); }, "js_engine_extension_ControlButton_setScaleRatio" + BAD, true],
    [function () { button.setScaleRatio("x"); }, "js_engine_extension_ControlButton_setScaleRatio" + BAD, true],
    [function () { cc.Control.create(0); }, "js_engine_extension_Control_create" + WRONG, false],
    [function () { cc.Control.prototype.getState.call({}); }, "js_engine_extension_Control_getState : Invalid Native Object", true],
    [function () { button.sendActionsForControlEvents("x"); },
        "js_engine_extension_Control_sendActionsForControlEvents" + BAD, true],
], function (row) {
    assertEq(failure(row[0]), [row[1], row[2]]);
});
// Colour 300 keeps its low byte; state values outside the engine's are ignored, never indexed.
var b2 = cc.ControlButton.create("A", "Arial", 10);
b2.setTitleColorForState({r: 300, g: 0, b: 0}, 1);
assertEq(b2.getTitleColorForState(1), {r: 44, g: 0, b: 0});
b2.setTitleForState("never", 3);
b2.setTitleForState("never", 1 << 20);
assertEq(b2.getTitleForState(1), "A");
b2.setMargins(1.9, -2.5);
assertEq([b2.getHorizontalOrigin(), b2.getVerticalMargin()], [1, -2]);
b2.setPreferredSize({width: NaN, height: 1});
b2.setAdjustBackgroundImage("");
assertEq(b2.doesAdjustBackgroundImage(), false);
b2.setZoomOnTouchDown({});
assertEq(b2.getZoomOnTouchDown(), true);
b2.sendActionsForControlEvents(64.9);
b2.sendActionsForControlEvents(1 << 30);

// Slider float against stepper double; their overloads.
var slider = new cc.ControlSlider();
var stepper = new cc.ControlStepper();
slider.setMaximumValue(10);
stepper.setMaximumValue(10);
slider.setValue(0.1);
stepper.setValue(0.1);
assertEq(stepper.getValue(), 0.1);
assertEq(slider.getValue(), Math.fround(0.1));
assert(slider.getValue() !== 0.1, "single precision");
var s1 = new cc.Sprite(), s2 = new cc.Sprite(), s3 = new cc.Sprite(), s4 = new cc.Sprite();
assert(cc.ControlSlider.create(s1, s2, s3) instanceof cc.ControlSlider, "sprite form");
// Three nulls take the sprite form, which the engine refuses without sprites.
assertEq(cc.ControlSlider.create(null, null, null), null);
var sw = cc.ControlSwitch.create(s1, s2, s3, s4);
assert(sw instanceof cc.ControlSwitch, "switch");
sw.setOn(1);
assertEq(sw.isOn(), true);
sw.setOn(0, "yes");
assertEq(sw.isOn(), false);
eachCase([
    [function () { slider.setValue(NaN); }, "js_engine_extension_ControlSlider_setValue" + BAD, true],
    [function () { stepper.setValue(NaN); }, "js_engine_extension_ControlStepper_setValue" + BAD, true],
    [function () { cc.ControlSlider.create(s1, "progress.png", s3); }, "js_engine_extension_ControlSlider_create" + WRONG, false],
    [function () { cc.ControlSlider.create(s1, {}, s3); }, "Invalid Native Object", true],
    [function () { cc.ControlSlider.create(s1, s2); }, "js_engine_extension_ControlSlider_create" + WRONG, false],
    [function () { slider.initWithSprites(s1, s2); }, "js_engine_extension_ControlSlider_initWithSprites" + WRONG, false],
    [function () { slider.initWithSprites(s1, s2, 5); }, "js_engine_extension_ControlSlider_initWithSprites" + WRONG, false],
    [function () { cc.ControlSwitch.create(s1, s2, s3, s4, null); }, "js_engine_extension_ControlSwitch_create" + WRONG, false],
    [function () { sw.setOn(); }, "js_engine_extension_ControlSwitch_setOn" + WRONG, false],
    [function () { cc.ControlPotentiometer.create({}, "a", "b"); }, "js_engine_extension_ControlPotentiometer_create" + BAD, true],
    [function () { cc.ControlHuePicker.create(node, {x: 0}); }, "js_engine_extension_ControlHuePicker_create" + BAD, true],
    [function () { cc.ControlHuePicker.create(node); }, "js_engine_extension_ControlHuePicker_create" + WRONG, false],
    [function () { new cc.ControlPotentiometer().angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint({x: 0, y: 0}, {x: 0, y: 0}, {x: 0, y: 0}); },
        "js_engine_extension_ControlPotentiometer_angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint : wrong number of arguments: 3, was expecting 4", false],
    [function () { new cc.ControlColourPicker().hueSliderValueChanged(undefined, 1); },
        "js_engine_extension_ControlColourPicker_hueSliderValueChanged" + BAD, true],
    // A native of another class is refused, never reinterpreted.
    [function () { new cc.ControlStepper().setMinusLabel(new cc.Node()); }, "js_engine_extension_ControlStepper_setMinusLabel" + BAD, true],
], function (row) {
    assertEq(failure(row[0]), [row[1], row[2]]);
});
assert(cc.ControlHuePicker.create(null, {x: 0, y: 0}) instanceof cc.ControlHuePicker, "null target");
new cc.ControlColourPicker().hueSliderValueChanged(null, 1);
var pot = cc.ControlPotentiometer.create(1, 2, 3);
assert(pot === null || pot instanceof cc.ControlPotentiometer, "file names as strings");

// Assets manager: constructor forms, create counts, events, manifests.
var am = new cc.AssetsManager();
assertEq(am.getStoragePath(), "");
assertEq(failure(function () { new cc.AssetsManager({}, "x"); }),
    ["js_engine_extension_AssetsManagerEx_constructor" + BAD, true]);
assertEq(failure(function () { cc.AssetsManager.create("a"); }), ["js_engine_extension_AssetsManagerEx_create" + WRONG, false]);
assertEq(failure(function () { am.setMaxConcurrentTask("x"); }),
    ["js_engine_extension_AssetsManagerEx_setMaxConcurrentTask" + BAD, true]);
am.setMaxConcurrentTask(0);
assertEq(am.getMaxConcurrentTask(), 32);
am.setMaxConcurrentTask(1000);
assertEq(am.getMaxConcurrentTask(), 64);
var ev = new cc.EventAssetsManager("name", null, 3);
assertEq([ev.getAssetsManagerEx(), ev.getEventCode(), ev.getPercent(), ev.getPercentByFile(), ev.getAssetId(),
          ev.getMessage(), ev.getCURLECode(), ev.getCURLMCode()], [null, 3, 0, 0, "", "", 0, 0]);
var ev2 = new cc.EventAssetsManager("name", am, 5);
assert(ev2.getAssetsManagerEx() === am, "the manager's script object");
assertEq(failure(function () { new cc.EventAssetsManager("n", 5, 3); }),
    ["js_engine_extension_EventAssetsManagerEx_constructor" + BAD, true]);
assertEq(failure(function () { new cc.EventAssetsManager("n", {}, 3); }), ["Invalid Native Object", true]);
assertEq(failure(function () { new cc.EventAssetsManager("n", null); }),
    ["js_engine_extension_EventAssetsManagerEx_constructor" + BAD, true]);
var m = am.getLocalManifest();
assert(m instanceof cc.Manifest, "a manifest");
assert(am.getLocalManifest() === m, "the same object");
assertEq([m.isLoaded(), m.isVersionLoaded(), m.getVersion(), m.getSearchPaths()], [false, false, "", []]);
var listener = cc.EventListenerAssetsManager.create(null, function () {});
assert(listener instanceof cc.EventListenerAssetsManager, "listener with no manager");
assert(cc.EventListenerAssetsManager.create(am, 5) instanceof cc.EventListenerAssetsManager, "empty callback");
assertEq(failure(function () { cc.EventListenerAssetsManager.create(5, function () {}); }),
    ["js_engine_extension_EventListenerAssetsManagerEx_create" + BAD, true]);
assertEq(failure(function () { cc.EventListenerAssetsManager.create(am); }),
    ["js_engine_extension_EventListenerAssetsManagerEx_create" + WRONG, false]);
assertEq(new cc.EventListenerAssetsManager().init(am, function () {}), true);
assertEq(failure(function () { new cc.EventListenerAssetsManager().init(am); }),
    ["js_engine_extension_EventListenerAssetsManagerEx_init : wrong number of arguments: 1, was expecting 2", false]);
__test.gc();
