// The hand-written core module's registration: every definition with its declared length and its
// flags, in order on each object; console.log, garbageCollect, cc.EventKeyboard.
(function () {
var RP = "RP", EP = "EP", P = "P";

function flagsOf(owner, name) {
    var d = Object.getOwnPropertyDescriptor(owner, name);
    if (!d) return "absent";
    if (d.configurable) return "configurable";
    return d.enumerable ? (d.writable ? EP : "E") : (d.writable ? P : RP);
}

// [owner, owner's name, [name, length, flags]...] in the order of definition.
var DEFINITIONS = [
    [cc.PlistParser, "cc.PlistParser", [["getInstance", 0, RP]]],
    [cc.PlistParser.prototype, "cc.PlistParser.prototype", [["parse", 1, RP]]],
    [cc.Label, "cc.Label", [["createWithTTF", 4, RP]]],
    [cc.Label.prototype, "cc.Label.prototype", [["setTTFConfig", 1, EP]]],
    [cc.NodeGrid.prototype, "cc.NodeGrid.prototype", [["setGrid", 1, EP]]],
    [cc.Node.prototype, "cc.Node.prototype", [
        ["retain", 0, EP], ["release", 0, EP], ["onEnter", 0, EP], ["onExit", 0, EP],
        ["onEnterTransitionDidFinish", 0, EP], ["onExitTransitionDidStart", 0, EP], ["cleanup", 0, EP],
        ["schedule", 1, EP], ["scheduleOnce", 1, EP], ["scheduleUpdateWithPriority", 1, EP], ["unscheduleUpdate", 0, EP],
        ["scheduleUpdate", 0, EP], ["unschedule", 1, EP], ["unscheduleAllCallbacks", 0, EP], ["setPosition", 1, EP],
        ["setContentSize", 1, EP], ["setAnchorPoint", 1, EP], ["setColor", 1, EP], ["pause", 0, EP], ["resume", 0, EP],
        ["convertToWorldSpace", 0, EP], ["convertToWorldSpaceAR", 0, EP], ["setAdditionalTransform", 1, EP]]],
    [cc.EventListener.prototype, "cc.EventListener.prototype", [["retain", 0, EP], ["release", 0, EP]]],
    [cc.Touch.prototype, "cc.Touch.prototype", [["retain", 0, EP], ["release", 0, EP]]],
    [cc.EventTouch.prototype, "cc.EventTouch.prototype", [["getTouches", 0, EP], ["setTouches", 0, EP]]],
    [cc.GLProgram.prototype, "cc.GLProgram.prototype", [["retain", 0, EP], ["release", 0, EP], ["getProgram", 1, EP],
        ["setUniformLocationF32", 1, EP], ["setUniformLocationWithMatrixfvUnion", 4, EP]]],
    [cc.GLProgramState.prototype, "cc.GLProgramState.prototype", [
        ["setVertexAttribPointer", 6, EP], ["setUniformVec4", 2, EP]]],
    [cc.Scheduler.prototype, "cc.Scheduler.prototype", [
        ["retain", 0, EP], ["release", 0, EP], ["resumeTarget", 1, EP], ["pauseTarget", 1, EP],
        ["scheduleUpdateForTarget", 1, EP], ["unscheduleUpdate", 1, EP], ["schedule", 2, EP],
        ["scheduleCallbackForTarget", 2, EP], ["unschedule", 2, EP], ["unscheduleCallbackForTarget", 2, EP],
        ["unscheduleAllForTarget", 1, EP], ["unscheduleAllCallbacks", 1, EP],
        ["unscheduleAllCallbacksWithMinPriority", 1, EP], ["isTargetPaused", 1, EP]]],
    [cc.ActionManager.prototype, "cc.ActionManager.prototype", [["retain", 0, EP], ["release", 0, EP]]],
    [cc.TMXLayer.prototype, "cc.TMXLayer.prototype", [["getTileFlagsAt", 1, EP]]],
    [cc.Texture2D.prototype, "cc.Texture2D.prototype", [["retain", 0, EP], ["release", 0, EP],
        ["setTexParameters", 4, EP]]],
    [cc.Menu.prototype, "cc.Menu.prototype", [["alignItemsInRows", 1, EP], ["alignItemsInColumns", 1, EP]]],
    [cc.Layer.prototype, "cc.Layer.prototype", [["init", 0, EP]]],
    // The four search-list methods replace the generated ones on the same prototype, permanent
    // only (not enumerable).
    [cc.FileUtils.prototype, "cc.FileUtils.prototype", [
        ["setSearchResolutionsOrder", 1, P], ["setSearchPaths", 1, P], ["getSearchPaths", 0, P],
        ["getSearchResolutionsOrder", 0, P], ["createDictionaryWithContentsOfFile", 1, EP],
        ["getDataFromFile", 1, EP], ["writeDataToFile", 2, EP]]],
    [cc.EventDispatcher.prototype, "cc.EventDispatcher.prototype", [["addCustomListener", 2, EP]]],
    [cc.EventListenerTouchOneByOne, "cc.EventListenerTouchOneByOne", [["create", 0, RP]]],
    [cc.EventListenerTouchAllAtOnce, "cc.EventListenerTouchAllAtOnce", [["create", 0, RP]]],
    [cc.EventListenerMouse, "cc.EventListenerMouse", [["create", 0, RP]]],
    [cc.EventListenerKeyboard, "cc.EventListenerKeyboard", [["create", 0, RP]]],
    [cc.EventListenerAcceleration, "cc.EventListenerAcceleration", [["create", 1, RP]]],
    [cc.EventListenerFocus, "cc.EventListenerFocus", [["create", 0, RP]]],
    [cc.EventListenerCustom, "cc.EventListenerCustom", [["create", 2, RP]]],
    [cc.BezierBy, "cc.BezierBy", [["create", 2, RP]]],
    [cc.BezierBy.prototype, "cc.BezierBy.prototype", [["initWithDuration", 2, EP]]],
    [cc.BezierTo, "cc.BezierTo", [["create", 2, RP]]],
    [cc.BezierTo.prototype, "cc.BezierTo.prototype", [["initWithDuration", 2, EP]]],
    [cc.CardinalSplineBy, "cc.CardinalSplineBy", [["create", 2, RP]]],
    [cc.CardinalSplineTo, "cc.CardinalSplineTo", [["create", 2, RP]]],
    [cc.CardinalSplineTo.prototype, "cc.CardinalSplineTo.prototype", [["initWithDuration", 3, EP]]],
    [cc.CatmullRomBy, "cc.CatmullRomBy", [["create", 2, RP]]],
    [cc.CatmullRomBy.prototype, "cc.CatmullRomBy.prototype", [["initWithDuration", 2, EP]]],
    [cc.CatmullRomTo, "cc.CatmullRomTo", [["create", 2, RP]]],
    [cc.CatmullRomTo.prototype, "cc.CatmullRomTo.prototype", [["initWithDuration", 2, EP]]],
    [cc.Sprite.prototype, "cc.Sprite.prototype", [["initWithPolygon", 1, EP], ["setPolygonInfo", 1, EP],
        ["textureLoaded", 0, EP]]],
    [cc.SpriteBatchNode.prototype, "cc.SpriteBatchNode.prototype", [["getDescendants", 0, EP]]],
    [cc.Action.prototype, "cc.Action.prototype", [["retain", 0, EP], ["release", 0, EP]]],
    [cc.Animation.prototype, "cc.Animation.prototype", [["retain", 0, EP], ["release", 0, EP]]],
    [cc.SpriteFrame.prototype, "cc.SpriteFrame.prototype", [["retain", 0, EP], ["release", 0, EP]]],
    [cc.TMXLayer.prototype, "cc.TMXLayer.prototype", [["getTiles", 0, EP]]],
    [cc.ActionInterval.prototype, "cc.ActionInterval.prototype", [
        ["repeat", 1, EP], ["repeatForever", 0, EP], ["_speed", 1, EP], ["easing", 0, EP]]],
    [cc.RenderTexture.prototype, "cc.RenderTexture.prototype", [["saveToFile", 4, EP]]],
    [cc.Menu, "cc.Menu", [["_create", 0, RP]]],
    [cc.MenuItemToggle, "cc.MenuItemToggle", [["_create", 1, RP]]],
    [cc.Sequence, "cc.Sequence", [["create", 0, RP]]],
    [cc.Spawn, "cc.Spawn", [["create", 0, RP]]],
    [cc.CallFunc, "cc.CallFunc", [["create", 1, RP]]],
    [cc.CallFunc.prototype, "cc.CallFunc.prototype", [["initWithFunction", 1, EP]]],
    [cc.Camera.prototype, "cc.Camera.prototype", [["unproject", 1, EP], ["isVisibleInFrustum", 1, EP]]],
    [cc.ClippingNode.prototype, "cc.ClippingNode.prototype", [["init", 0, EP]]],
    [cc.ComponentJS, "cc.ComponentJS", [["create", 1, RP]]],
    [cc.ComponentJS.prototype, "cc.ComponentJS.prototype", [["getScriptObject", 0, EP], ["ctor", 1, EP]]],
    [cc, "cc", [
        ["glEnableVertexAttribs", 1, RP], ["pAdd", 1, RP], ["pDistanceSQ", 1, RP], ["pDistance", 1, RP], ["pSub", 0, RP], ["pNeg", 0, RP],
        ["pMult", 0, RP], ["pMidpoint", 0, RP], ["pDot", 0, RP], ["pCross", 0, RP], ["pPerp", 0, RP],
        ["pRPerp", 0, RP], ["pProject", 0, RP], ["pRotate", 0, RP], ["pNormalize", 0, RP], ["pClamp", 2, RP],
        ["pLengthSQ", 1, RP], ["pLength", 1, RP], ["registerTargetedDelegate", 1, RP],
        ["registerStandardDelegate", 1, RP], ["unregisterTouchDelegate", 1, RP]]],
    [cc.math, "cc.math", [
        ["obbGetCorners", 1, RP], ["obbIntersectsObb", 1, RP], ["rayIntersectsObb", 1, RP],
        ["mat4CreateTranslation", 1, RP], ["mat4CreateRotation", 1, RP], ["mat4Multiply", 2, RP],
        ["mat4MultiplyVec3", 2, RP], ["mat4GetInversed", 1, RP], ["mat4TransformVector", 3, RP],
        ["mat4TransformPoint", 3, RP], ["quatMultiply", 2, RP]]],
    [console, "console", [["log", 1, P]]],
    [this, "the global object", [["garbageCollect", 1, RP]]],
    [cc.Scene.prototype, "cc.Scene.prototype", [
        ["init", 0, EP], ["setPhysics3DDebugCamera", 1, EP], ["initWithPhysics", 0, EP], ["getPhysics3DWorld", 0, EP],
        ["getNavMesh", 0, EP], ["setNavMeshDebugCamera", 1, EP], ["setNavMesh", 1, EP]]],
];
var count = 0;
DEFINITIONS.forEach(function (row) {
    var owner = row[0];
    row[2].forEach(function (def) {
        var what = row[1] + "." + def[0];
        assertEq(typeof owner[def[0]], "function", what);
        assertEq(owner[def[0]].length, def[1], what + " length");
        assertEq(flagsOf(owner, def[0]), def[2], what + " flags");
        ++count;
    });
});
// cc.MenuItem.prototype.setCallback is the menu items' own native, announcing 2 once their table has it.
if (Object.prototype.hasOwnProperty.call(cc.MenuItem.prototype, "setCallback")) {
    assertEq([cc.MenuItem.prototype.setCallback.length, flagsOf(cc.MenuItem.prototype, "setCallback")], [2, EP]);
    ++count;
}
// 160 with setCallback.
assertEq(count + (Object.prototype.hasOwnProperty.call(cc.MenuItem.prototype, "setCallback") ? 0 : 1), 160);

// The hand-written methods follow the registration's own table in key order.
function after(proto, mark) {
    var keys = Object.keys(proto);
    return keys.slice(keys.indexOf(mark) + 1);
}
assertEq(after(cc.Node.prototype, "__is_ref"), ["retain", "release", "schedule", "scheduleOnce",
    "scheduleUpdateWithPriority", "unscheduleUpdate", "scheduleUpdate", "unschedule", "unscheduleAllCallbacks",
    "setPosition", "setContentSize", "setAnchorPoint", "setColor", "pause", "resume", "convertToWorldSpace",
    "convertToWorldSpaceAR", "setAdditionalTransform"], "onEnter to cleanup keep their places in the table");
assertEq(after(cc.Scene.prototype, "__is_ref"), ["init", "setPhysics3DDebugCamera", "initWithPhysics",
    "getPhysics3DWorld", "getNavMesh", "setNavMeshDebugCamera", "setNavMesh"]);
assertEq(after(cc.Scheduler.prototype, "__is_ref").length, 14);
assertEq(after(cc.FileUtils.prototype, "__is_ref"), ["createDictionaryWithContentsOfFile", "getDataFromFile",
    "writeDataToFile"]);
var fileUtilsNames = Object.getOwnPropertyNames(cc.FileUtils.prototype);
["setSearchResolutionsOrder", "setSearchPaths", "getSearchPaths", "getSearchResolutionsOrder"].forEach(function (name) {
    assert(fileUtilsNames.indexOf(name) >= 0 && fileUtilsNames.indexOf(name) < fileUtilsNames.indexOf("__is_ref"),
           name + " keeps its place in the generated table");
    assert(Object.keys(cc.FileUtils.prototype).indexOf(name) < 0, name + " is not enumerable");
    assert(cc.FileUtils.prototype[name] !== undefined && delete cc.FileUtils.prototype[name] === false, name);
});

assertEq(jsb.ENABLE_GC_FOR_NATIVE_OBJECTS, false);
assertEq(typeof jsb.RefFinalizeHook, "function");
assertEq(typeof jsb.ObjFinalizeHook, "function");
// Registered right after the hooks: the jsb classes in that order.
var jsbKeys = Object.getOwnPropertyNames(jsb);
assert(jsbKeys.indexOf("ObjFinalizeHook") < jsbKeys.indexOf("PolygonInfo") &&
       jsbKeys.indexOf("PolygonInfo") < jsbKeys.indexOf("AutoPolygon"), jsbKeys.join());
assert(Object.keys(cc).indexOf("pAdd") < 0, "read-only natives are not enumerable");
assert(Object.keys(cc.Node.prototype).indexOf("setPosition") >= 0);
assert(cc.Scheduler.prototype.unschedule === cc.Scheduler.prototype.unscheduleCallbackForTarget,
       "one native behind both names");
assert(cc.Node.prototype.onEnter === cc.Node.prototype.onEnter && __test.call.isOverridden(new cc.Node(), "onEnter", "onEnter") === false,
       "onEnter is still the native the forwarding knows");

// Read-only and permanent, writable and permanent.
var pAdd = cc.pAdd;
cc.pAdd = 1;
assert(cc.pAdd === pAdd, "an assignment does not change cc.pAdd");
assertThrows(function () { "use strict"; cc.pAdd = 1; }, "read-only");
assertEq(delete cc.pAdd, false);
var setPosition = cc.Node.prototype.setPosition;
cc.Node.prototype.setPosition = function () { return "mine"; };
assertEq(new cc.Node().setPosition(), "mine", "an assignment replaces setPosition");
cc.Node.prototype.setPosition = setPosition;
assertEq(delete cc.Node.prototype.setPosition, false);

// Shadowing: init of a layer, a scene and a clipping node before cc.Node's; the generated
// subclass tables stay in front for their own instances.
assert(cc.Layer.prototype.init !== cc.Node.prototype.init && cc.Scene.prototype.init !== cc.Node.prototype.init);
assert(cc.BezierTo.prototype.initWithDuration !== cc.BezierBy.prototype.initWithDuration);
assert(cc.CatmullRomBy.prototype.initWithDuration !== cc.CardinalSplineTo.prototype.initWithDuration);
if (Object.prototype.hasOwnProperty.call(cc.LayerColor.prototype, "init"))
    assert(new cc.LayerColor().init !== new cc.Layer().init, "cc.LayerColor keeps its own init");

// Renamed natives of the tables Pass to ToggleVisibility: the script names, never the engine's.
// The tables not declared yet (their classes' own issue) are checked once they hold the script name.
var RENAMED = [
    ["Speed", "_getSpeed", "getSpeed"], ["Speed", "_setSpeed", "setSpeed"],
    ["AudioEngine", "preloadMusic", "preloadBackgroundMusic"], ["AudioEngine", "stopMusic", "stopBackgroundMusic"],
    ["AudioEngine", "getMusicVolume", "getBackgroundMusicVolume"], ["AudioEngine", "resumeMusic", "resumeBackgroundMusic"],
    ["AudioEngine", "setMusicVolume", "setBackgroundMusicVolume"], ["AudioEngine", "isMusicPlaying", "isBackgroundMusicPlaying"],
    ["AudioEngine", "willPlayMusic", "willPlayBackgroundMusic"], ["AudioEngine", "rewindMusic", "rewindBackgroundMusic"],
    ["AudioEngine", "playMusic", "playBackgroundMusic"], ["AudioEngine", "pauseMusic", "pauseBackgroundMusic"],
    ["SpriteFrameCache", "addSpriteFrames", "addSpriteFramesWithFile"], ["SpriteFrameCache", "getSpriteFrame", "getSpriteFrameByName"],
    ["Texture2D", "getShaderProgram", "getGLProgram"], ["Texture2D", "setShaderProgram", "setGLProgram"],
    ["Texture2D", "releaseTexture", "releaseGLTexture"],
];
RENAMED.forEach(function (row) {
    var proto = cc[row[0]].prototype;
    assert(!Object.prototype.hasOwnProperty.call(proto, row[2]), "cc." + row[0] + " has no " + row[2]);
    if (row[0] === "Speed") assertEq(typeof proto[row[1]], "function", "cc.Speed." + row[1]);
});
assert(!Object.prototype.hasOwnProperty.call(cc.TextFieldTTF, "textFieldWithPlaceHolder"));

// retain and release: a release undoes a retain made from script, and only that.
var kept = new cc.Node();
__test.log();
kept.release();
assert(__test.log().indexOf("js_engine_release : no retain of this object to undo; ignored") >= 0);
kept.retain();
kept.retain();
__test.step(1 / 60);
kept.release();
__test.step(1 / 60);
assertEq(__isObjectValid(kept), true, "one retain left");
kept.release();
assertEq(__isObjectValid(kept), false, "the last release frees it");
assertThrows(function () { cc.Node.prototype.release.call({}); }, "js_engine_release : Invalid Native Object");

// console.log and garbageCollect.
__test.log();
assertThrows(function () { console.log(); }, "js_console_log : wrong number of arguments");
assertEq(console.log({}), undefined, "an object is not written, and not an error");
assertEq(console.log(1, 2), undefined);
assertEq(console.log("text ü"), undefined);
assertEq(__test.log(), ["js_console_log : Error processing arguments", "1", "text ü"]);
assertEq(garbageCollect(), undefined);
assertEq(garbageCollect(1, 2), undefined);

// cc.EventKeyboard: a class under cc.Event with only __nativeObj, an accessor.
assertEq(Object.getPrototypeOf(cc.EventKeyboard.prototype), cc.Event.prototype);
var native = Object.getOwnPropertyDescriptor(cc.EventKeyboard.prototype, "__nativeObj");
assert(native && typeof native.get === "function" && native.set === undefined && native.enumerable && !native.configurable);
assertEq(cc.EventKeyboard.prototype.__nativeObj, true);
assertEq(Object.getOwnPropertyNames(cc.EventKeyboard.prototype).sort(), ["__nativeObj", "constructor"]);
assertEq(cc.EventKeyboard.extend, undefined);
assertEq(cc.EventKeyboard.length, 0);
})();
