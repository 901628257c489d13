// The 46 classes of ccs: register order, parents, _className, __is_ref, extend, and each class's
// own functions and statics in table order with their declared lengths.
(function () {
// [script class, _className, script parent, constructor, __is_ref, extend, methods, statics]
var CLASSES = [
    ["BoneNode", "BoneNode", "cc.Node", "new", true, true, [["getDebugDrawWidth", 0], ["getChildBones", 0], ["getBlendFunc", 0], ["getAllSubBones", 0], ["setBlendFunc", 1], ["setDebugDrawEnabled", 1], ["getVisibleSkinsRect", 0], ["getAllSubSkins", 0], ["displaySkin", 2], ["isDebugDrawEnabled", 0], ["addSkin", 2], ["getRootSkeletonNode", 0], ["setDebugDrawLength", 1], ["getSkins", 0], ["getVisibleSkins", 0], ["setDebugDrawWidth", 1], ["getDebugDrawLength", 0], ["setDebugDrawColor", 1], ["getDebugDrawColor", 0], ["ctor", 0]], [["create", 0]]],
    ["SkeletonNode", "SkeletonNode", "ccs.BoneNode", "new", true, true, [["getBoneNode", 1], ["changeSkins", 1], ["addSkinGroup", 2], ["getAllSubBonesMap", 0], ["ctor", 0]], [["create", 0]]],
    ["Frame", "Frame", null, "unavailable", true, false, [["clone", 0], ["setTweenType", 1], ["setNode", 1], ["setTimeline", 1], ["isEnterWhenPassed", 0], ["getTweenType", 0], ["getFrameIndex", 0], ["apply", 1], ["isTween", 0], ["setFrameIndex", 1], ["setTween", 1], ["getTimeline", 0], ["getNode", 0]], []],
    ["ScaleFrame", "ScaleFrame", "ccs.Frame", "new", true, false, [["setScaleY", 1], ["setScaleX", 1], ["getScaleY", 0], ["getScaleX", 0], ["setScale", 1]], [["create", 0]]],
    ["ProcessBase", "ProcessBase", null, "new", true, false, [["play", 4], ["pause", 0], ["getRawDuration", 0], ["resume", 0], ["setIsComplete", 1], ["stop", 0], ["update", 1], ["getCurrentFrameIndex", 0], ["isComplete", 0], ["getCurrentPercent", 0], ["setIsPause", 1], ["getProcessScale", 0], ["isPause", 0], ["isPlaying", 0], ["setProcessScale", 1], ["setIsPlaying", 1]], []],
    ["Tween", "Tween", "ccs.ProcessBase", "new", true, false, [["getAnimation", 0], ["gotoAndPause", 1], ["play", 5], ["gotoAndPlay", 1], ["init", 1], ["setAnimation", 1]], [["create", 1]]],
    ["ContourData", "ContourData", null, "new", true, false, [["init", 0], ["addVertex", 1]], [["create", 0]]],
    ["ComAudio", "ComAudio", "cc.Component", "new", true, false, [["stopAllEffects", 0], ["getEffectsVolume", 0], ["stopEffect", 1], ["getBackgroundMusicVolume", 0], ["willPlayBackgroundMusic", 0], ["setBackgroundMusicVolume", 1], ["end", 0], ["start", 0], ["stopBackgroundMusic", 0], ["pauseBackgroundMusic", 0], ["isBackgroundMusicPlaying", 0], ["isLoop", 0], ["resumeAllEffects", 0], ["pauseAllEffects", 0], ["preloadBackgroundMusic", 1], ["playBackgroundMusic", 0], ["stop", 0], ["playEffect", 0], ["preloadEffect", 1], ["setLoop", 1], ["unloadEffect", 1], ["rewindBackgroundMusic", 0], ["pauseEffect", 1], ["resumeBackgroundMusic", 0], ["setFile", 1], ["setEffectsVolume", 1], ["getFile", 0], ["resumeEffect", 1]], [["create", 0]]],
    ["ActionTimeline", "ActionTimeline", "cc.Action", "new", true, false, [["setFrameEventCallFunc", 1], ["clearFrameEndCallFuncs", 0], ["setAnimationEndCallFunc", 2], ["addTimeline", 1], ["getCurrentFrame", 0], ["getStartFrame", 0], ["pause", 0], ["start", 0], ["init", 0], ["removeTimeline", 1], ["setLastFrameCallFunc", 1], ["isAnimationInfoExists", 1], ["getTimelines", 0], ["play", 2], ["getAnimationInfo", 1], ["resume", 0], ["addFrameEndCallFunc", 3], ["removeAnimationInfo", 1], ["getTimeSpeed", 0], ["addAnimationInfo", 1], ["getDuration", 0], ["gotoFrameAndPause", 1], ["isPlaying", 0], ["removeFrameEndCallFuncs", 1], ["gotoFrameAndPlay", 1], ["clearFrameEventCallFunc", 0], ["getEndFrame", 0], ["setTimeSpeed", 1], ["clearLastFrameCallFunc", 0], ["setDuration", 1], ["setCurrentFrame", 1], ["removeFrameEndCallFunc", 2]], [["create", 0]]],
    ["InnerActionFrame", "InnerActionFrame", "ccs.Frame", "new", true, false, [["getEndFrameIndex", 0], ["getStartFrameIndex", 0], ["getInnerActionType", 0], ["setEndFrameIndex", 1], ["setEnterWithName", 1], ["setSingleFrameIndex", 1], ["setStartFrameIndex", 1], ["getSingleFrameIndex", 0], ["setInnerActionType", 1], ["setAnimationName", 1]], [["create", 0]]],
    ["ActionTimelineData", "ActionTimelineData", null, "new", true, false, [["setActionTag", 1], ["init", 1], ["getActionTag", 0]], [["create", 1]]],
    ["MovementData", "MovementData", null, "new", true, false, [["getMovementBoneData", 1], ["addMovementBoneData", 1]], [["create", 0]]],
    ["ArmatureDataManager", "ArmatureDataManager", null, "silent", true, false, [["getAnimationDatas", 0], ["removeAnimationData", 1], ["addArmatureData", 2], ["addArmatureFileInfo", 1], ["removeArmatureFileInfo", 1], ["getTextureData", 1], ["getArmatureData", 1], ["getAnimationData", 1], ["addAnimationData", 2], ["init", 0], ["removeArmatureData", 1], ["getArmatureDatas", 0], ["removeTextureData", 1], ["addTextureData", 2], ["isAutoLoadSpriteFile", 0], ["addSpriteFrameFromFile", 2]], [["destroyInstance", 0], ["getInstance", 0]]],
    ["ColorFrame", "ColorFrame", "ccs.Frame", "new", true, false, [["getColor", 0], ["setColor", 1]], [["create", 0]]],
    ["ZOrderFrame", "ZOrderFrame", "ccs.Frame", "new", true, false, [["getZOrder", 0], ["setZOrder", 1]], [["create", 0]]],
    ["Timeline", "Timeline", null, "new", true, false, [["clone", 0], ["gotoFrame", 1], ["setNode", 1], ["getActionTimeline", 0], ["insertFrame", 2], ["setActionTag", 1], ["addFrame", 1], ["getFrames", 0], ["getActionTag", 0], ["getNode", 0], ["removeFrame", 1], ["setActionTimeline", 1], ["stepToFrame", 1]], [["create", 0]]],
    ["ColliderBody", "ColliderBody", null, "silent", true, false, [], []],
    ["InputDelegate", "InputDelegate", null, "silent", false, false, [["isAccelerometerEnabled", 0], ["setKeypadEnabled", 1], ["getTouchMode", 0], ["setAccelerometerEnabled", 1], ["isKeypadEnabled", 0], ["isTouchEnabled", 0], ["setTouchPriority", 1], ["getTouchPriority", 0], ["setTouchEnabled", 1], ["setTouchMode", 1]], []],
    ["ComController", "ComController", "cc.Component", "new", true, true, [["ctor", 0]], [["create", 0]]],
    ["DecorativeDisplay", "DecorativeDisplay", null, "silent", true, false, [["getColliderDetector", 0], ["getDisplay", 0], ["setDisplay", 1], ["init", 0], ["setDisplayData", 1], ["getDisplayData", 0], ["setColliderDetector", 1]], [["create", 0]]],
    ["SkewFrame", "SkewFrame", "ccs.Frame", "new", true, false, [["getSkewY", 0], ["setSkewX", 1], ["setSkewY", 1], ["getSkewX", 0]], [["create", 0]]],
    ["RotationSkewFrame", "RotationSkewFrame", "ccs.SkewFrame", "new", true, false, [], [["create", 0]]],
    ["ColliderFilter", "ColliderFilter", null, "silent", false, false, [], []],
    ["VisibleFrame", "VisibleFrame", "ccs.Frame", "new", true, false, [["isVisible", 0], ["setVisible", 1]], [["create", 0]]],
    ["PositionFrame", "PositionFrame", "ccs.Frame", "new", true, false, [["getX", 0], ["getY", 0], ["setPosition", 1], ["setX", 1], ["setY", 1], ["getPosition", 0]], [["create", 0]]],
    ["RotationFrame", "RotationFrame", "ccs.Frame", "new", true, false, [["setRotation", 1], ["getRotation", 0]], [["create", 0]]],
    ["ColliderDetector", "ColliderDetector", null, "silent", true, false, [["getBone", 0], ["getActive", 0], ["getColliderBodyList", 0], ["updateTransform", 1], ["removeAll", 0], ["init", 0], ["setActive", 1], ["setBone", 1]], [["create", 0]]],
    ["BatchNode", "BatchNode", "cc.Node", "silent", true, false, [], [["create", 0]]],
    ["ActionObject", "ActionObject", null, "new", true, false, [["setCurrentTime", 1], ["pause", 0], ["setName", 1], ["setUnitTime", 1], ["getTotalTime", 0], ["getName", 0], ["stop", 0], ["play", 0], ["getCurrentTime", 0], ["removeActionNode", 1], ["getLoop", 0], ["initWithBinary", 3], ["addActionNode", 1], ["getUnitTime", 0], ["isPlaying", 0], ["updateToFrameByTime", 1], ["setLoop", 1], ["simulationActionUpdate", 1]], []],
    ["Skin", "Skin", "cc.Sprite", "new", true, false, [["getBone", 0], ["getNodeToWorldTransformAR", 0], ["getDisplayName", 0], ["updateArmatureTransform", 0], ["setBone", 1]], [["create", 0], ["createWithSpriteFrameName", 1]]],
    ["EventFrame", "EventFrame", "ccs.Frame", "new", true, false, [["setEvent", 1], ["init", 0], ["getEvent", 0]], [["create", 0]]],
    ["ComRender", "ComRender", "cc.Component", "new", true, false, [["setNode", 1], ["getNode", 0]], [["create", 0]]],
    ["DisplayManager", "DisplayManager", null, "new", true, false, [["getCurrentDecorativeDisplay", 0], ["getDisplayRenderNode", 0], ["getAnchorPointInPoints", 0], ["setCurrentDecorativeDisplay", 1], ["getDisplayRenderNodeType", 0], ["removeDisplay", 1], ["setForceChangeDisplay", 1], ["init", 1], ["getContentSize", 0], ["getBoundingBox", 0], ["addDisplay", 2], ["containPoint", 1], ["initDisplayList", 1], ["changeDisplayWithIndex", 2], ["changeDisplayWithName", 2], ["isForceChangeDisplay", 0], ["getDecorativeDisplayByIndex", 1], ["getCurrentDisplayIndex", 0], ["getAnchorPoint", 0], ["getDecorativeDisplayList", 0], ["isVisible", 0], ["setVisible", 1]], [["create", 1]]],
    ["ArmatureAnimation", "ArmatureAnimation", "ccs.ProcessBase", "new", true, false, [["getSpeedScale", 0], ["play", 1], ["gotoAndPause", 1], ["playWithIndexes", 1], ["setAnimationData", 1], ["setSpeedScale", 1], ["getAnimationData", 0], ["gotoAndPlay", 1], ["init", 1], ["playWithNames", 1], ["getMovementCount", 0], ["playWithIndex", 1], ["getCurrentMovementID", 0]], [["create", 1]]],
    ["Armature", "Armature", "cc.Node", "new", true, true, [["getBone", 1], ["changeBoneParent", 2], ["setAnimation", 1], ["getBoneAtPoint", 2], ["getArmatureTransformDirty", 0], ["setVersion", 1], ["updateOffsetPoint", 0], ["getParentBone", 0], ["removeBone", 2], ["getBatchNode", 0], ["init", 1], ["setParentBone", 1], ["setBatchNode", 1], ["getBlendFunc", 0], ["setArmatureData", 1], ["addBone", 2], ["getArmatureData", 0], ["boundingBox", 0], ["getVersion", 0], ["getAnimation", 0], ["getOffsetPoints", 0], ["setBlendFunc", 1], ["getBoneDic", 0], ["ctor", 0]], [["create", 0]]],
    ["ActionManager", "ActionManagerEx", null, "silent", true, false, [["stopActionByName", 2], ["getActionByName", 2], ["getStudioVersionNumber", 0], ["initWithBinary", 4], ["playActionByName", 2], ["releaseActions", 0]], [["destroyInstance", 0], ["getInstance", 0]]],
    ["Bone", "Bone", "cc.Node", "new", true, false, [["isTransformDirty", 0], ["setBlendFunc", 1], ["isIgnoreMovementBoneData", 0], ["updateZOrder", 0], ["getDisplayRenderNode", 0], ["isBlendDirty", 0], ["addChildBone", 1], ["getWorldInfo", 0], ["getTween", 0], ["getParentBone", 0], ["updateColor", 0], ["setTransformDirty", 1], ["getDisplayRenderNodeType", 0], ["removeDisplay", 1], ["setBoneData", 1], ["init", 1], ["setParentBone", 1], ["addDisplay", 2], ["setIgnoreMovementBoneData", 1], ["getBlendFunc", 0], ["removeFromParent", 1], ["getColliderDetector", 0], ["getChildArmature", 0], ["changeDisplayWithIndex", 2], ["changeDisplayWithName", 2], ["setArmature", 1], ["setBlendDirty", 1], ["removeChildBone", 2], ["setChildArmature", 1], ["getNodeToArmatureTransform", 0], ["getDisplayManager", 0], ["getArmature", 0]], [["create", 0]]],
    ["ComAttribute", "ComAttribute", "cc.Component", "new", true, false, [["getFloat", 1], ["getBool", 1], ["getString", 1], ["setFloat", 2], ["setString", 2], ["setInt", 2], ["parse", 1], ["getInt", 1], ["setBool", 2]], [["create", 0]]],
    ["TextureData", "TextureData", null, "new", true, false, [["getContourData", 1], ["init", 0], ["addContourData", 1]], [["create", 0]]],
    ["BlendFuncFrame", "BlendFuncFrame", "ccs.Frame", "new", true, false, [["getBlendFunc", 0], ["setBlendFunc", 1]], [["create", 0]]],
    ["AlphaFrame", "AlphaFrame", "ccs.Frame", "new", true, false, [["getAlpha", 0], ["setAlpha", 1]], [["create", 0]]],
    ["ComExtensionData", "ComExtensionData", "cc.Component", "new", true, false, [["setActionTag", 1], ["getCustomProperty", 0], ["getActionTag", 0], ["setCustomProperty", 1]], [["create", 0]]],
    ["AnimationData", "AnimationData", null, "new", true, false, [["getMovement", 1], ["getMovementCount", 0], ["addMovement", 1]], [["create", 0]]],
    ["AnchorPointFrame", "AnchorPointFrame", "ccs.Frame", "new", true, false, [["setAnchorPoint", 1], ["getAnchorPoint", 0]], [["create", 0]]],
    ["TextureFrame", "TextureFrame", "ccs.Frame", "new", true, false, [["getTextureName", 0], ["setTextureName", 1]], [["create", 0]]],
    ["BaseData", "BaseData", null, "new", true, false, [["getColor", 0], ["setColor", 1]], [["create", 0]]],
];

assertEq(CLASSES.length, 46);
var parentOf = function (name) {
    if (name === null) return Object.prototype;
    var parts = name.split(".");
    return (parts[0] === "cc" ? cc : ccs)[parts[1]].prototype;
};
// The hand-written half's natives, checked below.
var HAND_WRITTEN = {
    ArmatureAnimation: ["setMovementEventCallFunc", "setFrameEventCallFunc"],
    ArmatureDataManager: ["addArmatureFileInfoAsync"],
    ActionManager: ["initWithDictionaryEx"],
    ColliderBody: ["getCalculatedVertexList"],
    Frame: ["setEasingParams", "getEasingParams"],
};
var ownFunctions = function (obj, cls) {
    var skip = (cls && HAND_WRITTEN[cls]) || [];
    return Object.getOwnPropertyNames(obj).filter(function (k) {
        var d = Object.getOwnPropertyDescriptor(obj, k);
        return typeof d.value === "function" && k !== "constructor" && k !== "extend" && skip.indexOf(k) < 0;
    });
};
eachCase(CLASSES, function (row) {
    var ctor = ccs[row[0]];
    assertEq(typeof ctor, "function", row[0]);
    var proto = ctor.prototype;
    assertEq(proto._className, row[1], row[0] + " _className");
    assertEq(proto.__nativeObj, true, row[0]);
    assertEq(proto.__is_ref, row[4], row[0] + " __is_ref");
    assert(Object.getPrototypeOf(proto) === parentOf(row[2]), row[0] + " parent");
    assertEq(ctor.hasOwnProperty("extend"), row[5], row[0] + " extend");
    if (row[5]) assert(ctor.extend === cc.Class.extend, row[0] + " extend is cc.Class.extend");
    assertEq(ownFunctions(proto, row[0]), row[6].map(function (m) { return m[0]; }), row[0] + " methods");
    row[6].forEach(function (m) { assertEq(proto[m[0]].length, m[1], row[0] + "." + m[0] + " length"); });
    assertEq(ownFunctions(ctor), row[7].map(function (m) { return m[0]; }), row[0] + " statics");
    row[7].forEach(function (m) { assertEq(ctor[m[0]].length, m[1], row[0] + "." + m[0] + " length"); });
});

// The hand-written half adds its natives to five of these prototypes.
eachCase([
    [ccs.ArmatureAnimation, "setMovementEventCallFunc", 2],
    [ccs.ArmatureAnimation, "setFrameEventCallFunc", 2],
    [ccs.ArmatureDataManager, "addArmatureFileInfoAsync", 3],
    [ccs.ActionManager, "initWithDictionaryEx", 3],
    [ccs.ColliderBody, "getCalculatedVertexList", 0],
    [ccs.Frame, "setEasingParams", 1],
    [ccs.Frame, "getEasingParams", 0],
], function (row) {
    assertEq(typeof row[0].prototype[row[1]], "function", row[1]);
    assertEq(row[0].prototype[row[1]].length, row[2], row[1]);
});
var accessors = [
    [ccs.BaseData, ["x", "y", "zOrder", "skewX", "skewY", "scaleX", "scaleY", "tweenRotate", "isUseColorInfo", "a", "r", "g", "b"]],
    [ccs.AnimationData, ["name", "movementNames", "movementDataDic"]],
    [ccs.MovementData, ["name", "duration", "scale", "durationTo", "durationTween", "loop", "tweenEasing"]],
    [ccs.ContourData, ["vertextList"]],
    [ccs.TextureData, ["contourDataList", "name", "width", "height", "pivotX", "pivotY"]],
];
var count = 0;
eachCase(accessors, function (row) {
    row[1].forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(row[0].prototype, name);
        assert(d && typeof d.get === "function" && typeof d.set === "function", name);
        assertEq([d.enumerable, d.configurable], [true, false], name);
        count++;
    });
});
assertEq(count, 30);

// Instances answer their parents' functions; a subclass's own comes first.
var skew = ccs.RotationSkewFrame.create();
assertEq(typeof skew.getSkewX, "function");
assertEq(typeof skew.apply, "function");
var tween = ccs.Tween.create(null);
assert(tween.play !== ccs.ProcessBase.prototype.play);
assertEq(tween.play.length, 5);
assertEq(typeof tween.isPlaying, "function");
assertEq(ccs.ActionTimeline.prototype.hasOwnProperty("IsAnimationInfoExists"), false);
assertEq(ccs.Armature.prototype.hasOwnProperty("getBoundingBox"), false);

// Constructors: unavailable, and generated ones giving bound objects.
assertThrows(function () { new ccs.Frame(); },
             "Constructor for the requested class is not available, please refer to the API reference.");
assert(new ccs.Tween() instanceof ccs.ProcessBase);
assert(new ccs.ComRender() instanceof cc.Component);
assertEq(new ccs.ComRender(new cc.Node(), "render").getName(), "render");
})();
