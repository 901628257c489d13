// The extension classes on cc: parents, class names, ctor and extend, declared lengths, and the
// hand-written natives on their prototypes.
eachCase([
    // [script class, parent, _className, has ctor, has extend]
    ["AssetsManager", null, "AssetsManagerEx", false, false],
    ["Control", "Layer", "Control", false, false],
    ["ControlHuePicker", "Control", "ControlHuePicker", false, false],
    ["TableViewCell", "Node", "TableViewCell", true, true],
    ["ControlStepper", "Control", "ControlStepper", true, true],
    ["ControlColourPicker", "Control", "ControlColourPicker", true, true],
    ["ControlButton", "Control", "ControlButton", true, true],
    ["ControlSlider", "Control", "ControlSlider", true, true],
    ["ControlSaturationBrightnessPicker", "Control", "ControlSaturationBrightnessPicker", false, false],
    ["ScrollView", "Layer", "ScrollView", true, true],
    ["Manifest", null, "Manifest", false, false],
    ["ControlPotentiometer", "Control", "ControlPotentiometer", true, true],
    ["EventAssetsManager", "EventCustom", "EventAssetsManagerEx", false, false],
    ["TableView", "ScrollView", "TableView", true, true],
    ["EventListenerAssetsManager", "EventListenerCustom", "EventListenerAssetsManagerEx", false, false],
    ["ControlSwitch", "Control", "ControlSwitch", true, true],
], function (row) {
    var cls = cc[row[0]];
    assertEq(typeof cls, "function", row[0]);
    var parentProto = Object.getPrototypeOf(cls.prototype);
    if (row[1] === null)
        assertEq(parentProto, Object.prototype);
    else
        assert(parentProto === cc[row[1]].prototype, row[0] + " under " + row[1]);
    assertEq(cls.prototype._className, row[2]);
    assertEq(cls.prototype.__nativeObj, true);
    assertEq(cls.prototype.__is_ref, true);
    assertEq(cls.prototype.hasOwnProperty("ctor"), row[3]);
    assertEq(cls.extend === cc.Class.extend, row[4]);
});

// Declared lengths of a few natives of every kind.
eachCase([
    [cc.ScrollView, "create", 0], [cc.ScrollView.prototype, "setZoomScale", 1],
    [cc.ScrollView.prototype, "initWithViewSize", 1], [cc.ScrollView.prototype, "setContentOffset", 1],
    [cc.TableViewCell, "create", 0], [cc.TableView.prototype, "cellAtIndex", 1],
    [cc.AssetsManager, "create", 2], [cc.AssetsManager.prototype, "setVerifyCallback", 1],
    [cc.ControlButton, "create", 0], [cc.ControlSlider, "create", 3], [cc.ControlSwitch, "create", 4],
    [cc.ControlSwitch.prototype, "initWithMaskSprite", 4], [cc.ControlSlider.prototype, "initWithSprites", 3],
    [cc.ControlSwitch.prototype, "setOn", 1], [cc.ControlHuePicker, "create", 2],
    [cc.ControlPotentiometer.prototype, "angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint", 4],
    // hand-written
    [cc.Control.prototype, "addTargetWithActionForControlEvents", 3],
    [cc.Control.prototype, "removeTargetWithActionForControlEvents", 3],
    [cc.ScrollView.prototype, "setDelegate", 1], [cc.TableView.prototype, "setDelegate", 1],
    [cc.TableView.prototype, "setDataSource", 1], [cc.TableView.prototype, "_init", 1], [cc.TableView, "create", 3],
    [cc.EventListenerAssetsManager, "create", 2], [cc.EventListenerAssetsManager.prototype, "init", 2],
    [cc.AssetsManager.prototype, "retain", 0], [cc.Manifest.prototype, "release", 0],
], function (row) {
    assertEq(typeof row[0][row[1]], "function", row[1]);
    assertEq(row[0][row[1]].length, row[2], row[1]);
});

// Method counts of the tables (ctor included where the class has one).
function ownFunctions(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && typeof Object.getOwnPropertyDescriptor(proto, n).value === "function";
    }).length;
}
eachCase([
    ["ScrollView", 35], ["TableView", 16], ["TableViewCell", 4], ["AssetsManager", 13], ["EventAssetsManager", 8],
    ["EventListenerAssetsManager", 1], ["Manifest", 9], ["Control", 14], ["ControlButton", 39],
    ["ControlColourPicker", 9], ["ControlHuePicker", 10], ["ControlPotentiometer", 19],
    ["ControlSaturationBrightnessPicker", 8], ["ControlSlider", 21], ["ControlStepper", 21], ["ControlSwitch", 6],
], function (row) {
    assertEq(ownFunctions(cc[row[0]].prototype), row[1], row[0]);
});

// The hand-written flags: prototypes' natives enumerable, the two statics read-only.
var d = Object.getOwnPropertyDescriptor(cc.TableView, "create");
assertEq([d.enumerable, d.writable, d.configurable], [false, false, false]);
d = Object.getOwnPropertyDescriptor(cc.Control.prototype, "addTargetWithActionForControlEvents");
assertEq([d.enumerable, d.writable, d.configurable], [true, true, false]);
