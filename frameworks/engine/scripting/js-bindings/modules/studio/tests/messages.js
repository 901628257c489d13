// The messages of the studio natives on the edge cases of their arguments, and the values that
// pass through narrowed.
(function () {
var timeline = ccs.ActionTimeline.create();
var bone = ccs.BoneNode.create();
var tween = ccs.Tween.create(null);
var process = new ccs.ProcessBase();
var texture = ccs.TextureData.create();
var display = ccs.DisplayManager.create(null);
var manager = ccs.ActionManager.getInstance();
var unbound = Object.create(cc.Node.prototype);

// [call, message, log line expected]
eachCase([
    [function () { timeline.gotoFrameAndPlay(); }, "js_engine_studio_ActionTimeline_gotoFrameAndPlay : wrong number of arguments", false],
    [function () { timeline.gotoFrameAndPlay(1, 2, 3, true, 5); }, "js_engine_studio_ActionTimeline_gotoFrameAndPlay : wrong number of arguments", false],
    [function () { timeline.gotoFrameAndPlay(NaN); }, "js_engine_studio_ActionTimeline_gotoFrameAndPlay : wrong number of arguments", false],
    [function () { timeline.getCurrentFrame(1); }, "js_engine_studio_ActionTimeline_getCurrentFrame : wrong number of arguments: 1, was expecting 0", false],
    [function () { timeline.setTimeSpeed(NaN); }, "js_engine_studio_ActionTimeline_setTimeSpeed : Error processing arguments", true],
    [function () { timeline.setTimeSpeed("fast"); }, "js_engine_studio_ActionTimeline_setTimeSpeed : Error processing arguments", true],
    [function () { timeline.addAnimationInfo({name: "a", startIndex: 1}); }, "js_engine_studio_ActionTimeline_addAnimationInfo : Error processing arguments", true],
    [function () { timeline.addAnimationInfo(5); }, "js_engine_studio_ActionTimeline_addAnimationInfo : Error processing arguments", true],
    [function () { bone.addSkin(undefined, true); }, "js_engine_studio_BoneNode_addSkin : wrong number of arguments", false],
    [function () { bone.addSkin(unbound, true); }, "Invalid Native Object", true],
    [function () { bone.displaySkin("a"); }, "js_engine_studio_BoneNode_displaySkin : wrong number of arguments", false],
    [function () { ccs.BoneNode.create("abc"); }, "js_engine_studio_BoneNode_create : wrong number of arguments", false],
    [function () { bone.getChildBones(1); }, "js_engine_studio_BoneNode_getChildBones : wrong number of arguments", false],
    [function () { bone.getSkins(1); }, "js_engine_studio_BoneNode_getSkins : wrong number of arguments", false],
    [function () { display.containPoint({x: 1, y: NaN}); }, "js_engine_studio_DisplayManager_containPoint : wrong number of arguments", false],
    [function () { display.containPoint(1, 2, 3); }, "js_engine_studio_DisplayManager_containPoint : wrong number of arguments", false],
    [function () { new ccs.ComRender(new cc.Node()); }, "js_engine_studio_ComRender_constructor : wrong number of arguments", false],
    [function () { ccs.Skin.create({}); }, "js_engine_studio_Skin_create : wrong number of arguments", false],
    [function () { ccs.Skin.create("a", "b"); }, "js_engine_studio_Skin_create : wrong number of arguments", false],
    [function () { ccs.Skin.createWithSpriteFrameName({}); }, "js_engine_studio_Skin_createWithSpriteFrameName : Error processing arguments", true],
    [function () { tween.play(null, 1, 2, 3); }, "js_engine_studio_Tween_play : wrong number of arguments: 4, was expecting 5", false],
    [function () { tween.play(new cc.Node(), 1, 2, 3, 4); }, "js_engine_studio_Tween_play : Error processing arguments", true],
    [function () { process.setProcessScale(NaN); }, "js_engine_studio_ProcessBase_setProcessScale : Error processing arguments", true],
    [function () { texture.getContourData(NaN); }, "js_engine_studio_TextureData_getContourData : Error processing arguments", true],
    [function () { manager.initWithBinary(null, null, null, null); }, "js_engine_studio_ActionManagerEx_initWithBinary : Error processing arguments", true],
    [function () { manager.initWithBinary("f", unbound, null, null); }, "Invalid Native Object", true],
    [function () { manager.initWithBinary(); }, "js_engine_studio_ActionManagerEx_initWithBinary : wrong number of arguments: 0, was expecting 4", false],
    [function () { new ccs.ActionObject().initWithBinary(null, null, null); }, "js_engine_studio_ActionObject_initWithBinary : Error processing arguments", true],
    [function () { ccs.ActionTimelineData.create("x"); }, "js_engine_studio_ActionTimelineData_create : Error processing arguments", true],
    [function () { ccs.AlphaFrame.create(1); }, "js_engine_studio_AlphaFrame_create : wrong number of arguments", false],
    [function () { ccs.Armature.create().getAnimation().play(); }, "js_engine_studio_ArmatureAnimation_play : wrong number of arguments: 0, was expecting 1", false],
    [function () { ccs.Armature.create().getAnimation().setMovementEventCallFunc(); }, "Invalid number of arguments", false],
    [function () { ccs.ArmatureDataManager.getInstance().addArmatureFileInfoAsync("a"); }, "Invalid number of arguments", false],
    [function () { new ccs.Frame(); }, "Constructor for the requested class is not available, please refer to the API reference.", false],
    [function () { ccs.PositionFrame.create().setEasingParams([1, "2"]); }, "js_engine_studio_Frame_setEasingParams : Error processing arguments", true],
    [function () { manager.initWithDictionaryEx("a", "{}"); }, "js_engine_studio_ActionManagerEx_initWithDictionaryEx : wrong number of arguments: 2, was expecting 3", false],
], function (row) {
    __test.log();
    assertThrows(row[0], row[1]);
    var logged = __test.log().some(function (l) { return l.indexOf("jsb: ERROR: File") >= 0; });
    assertEq(logged, row[2], "log line for " + row[1]);
});

// Values narrowed on the way.
var alpha = ccs.AlphaFrame.create();
alpha.setAlpha(300);
assertEq(alpha.getAlpha(), 44);
alpha.setAlpha(-1);
assertEq(alpha.getAlpha(), 255);
var frame = ccs.VisibleFrame.create();
frame.setFrameIndex(-1);
assertEq(frame.getFrameIndex(), 4294967295);
// ToBoolean of a non-empty string is true.
timeline.setDuration(10);
timeline.gotoFrameAndPlay(1, "false");
assert(timeline.isPlaying());
process.setIsPause("");
assertEq(process.isPause(), false);
// Null reaches the name form of displaySkin; a callback that is not a function is empty.
bone.displaySkin(null, true);
timeline.setFrameEventCallFunc(null);
// Objects of another class are refused where a record without a script class is wanted.
assertThrows(function () { ccs.MovementData.create().addMovementBoneData(new cc.Node()); },
             "js_engine_studio_MovementData_addMovementBoneData : Error processing arguments");
ccs.MovementData.create().addMovementBoneData(null);
assertEq(ccs.MovementData.create().getMovementBoneData("none"), null);
// Script indices outside their lists are ignored with a log line.
__test.log();
texture.getContourData(3);
ccs.Armature.create().getAnimation().playWithIndex(-1);
display.changeDisplayWithIndex(5, true);
display.removeDisplay(2);
timeline.gotoFrameAndPlay(0, 5, 9, false);
assertEq(__test.log().length, 5);
assertEq(texture.getContourData(3), null);

// The frame natives: a float argument refuses NaN and what is no number, while the position of a
// position frame is a point, whose coordinates may be NaN.
var position = ccs.PositionFrame.create();
position.setPosition({x: 4, y: 5});
eachCase([
    [function () { position.setX(NaN); }, "js_engine_studio_PositionFrame_setX : Error processing arguments"],
    [function () { position.setX("abc"); }, "js_engine_studio_PositionFrame_setX : Error processing arguments"],
    [function () { position.setY(NaN); }, "js_engine_studio_PositionFrame_setY : Error processing arguments"],
    [function () { position.setPosition(3); }, "js_engine_studio_PositionFrame_setPosition : Error processing arguments"],
    [function () { position.setPosition(); }, "js_engine_studio_PositionFrame_setPosition : wrong number of arguments: 0, was expecting 1"],
    [function () { ccs.RotationFrame.create().setRotation(NaN); }, "js_engine_studio_RotationFrame_setRotation : Error processing arguments"],
    [function () { ccs.ScaleFrame.create().setScale(NaN); }, "js_engine_studio_ScaleFrame_setScale : Error processing arguments"],
    [function () { ccs.SkewFrame.create().setSkewX(NaN); }, "js_engine_studio_SkewFrame_setSkewX : Error processing arguments"],
    [function () { ccs.ZOrderFrame.create().setZOrder(NaN); }, "js_engine_studio_ZOrderFrame_setZOrder : Error processing arguments"],
    [function () { position.apply(NaN); }, "js_engine_studio_Frame_apply : Error processing arguments"],
    [function () { position.setNode(5); }, "js_engine_studio_Frame_setNode : Error processing arguments"],
    [function () { position.setNode({}); }, "Invalid Native Object"],
    [function () { ccs.Frame.prototype.apply.call({}, 0.5); }, "js_engine_studio_Frame_apply : Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });
assertEq(position.getPosition(), {x: 4, y: 5}, "a refused call leaves the frame as it was");
position.setX("12");
assertEq(position.getX(), 12);
position.setPosition({x: NaN, y: 1});
assert(isNaN(position.getX()) && isNaN(position.getPosition().x), "the NaN is set");
assertEq([position.getY(), position.getPosition().y], [1, 1]);
var scale = ccs.ScaleFrame.create();
scale.setScale(2);
assertEq([scale.getScaleX(), scale.getScaleY()], [2, 2]);
var tweening = ccs.EventFrame.create();
eachCase([[0, false], ["", false], [{}, true]], function (row) {
    tweening.setTween(row[0]);
    assertEq(tweening.isTween(), row[1]);
});
assert(tweening.clone() instanceof ccs.EventFrame, "a clone of its own kind");
})();
