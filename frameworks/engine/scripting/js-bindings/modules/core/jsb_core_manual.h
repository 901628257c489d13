/*
 * Declares the native functions behind the script API together with the reporting helpers they
 * share. A native gets the real argument count in argc and reads callee, this and arguments from
 * vp: with argc 2, the arguments are vp[2] and vp[3], and the result replaces the callee in vp[0].
 * It returns true on success and false with an exception pending, which the helpers arrange in one
 * step. Declaring a native here exposes nothing; scripts can call it once registration has defined
 * it under a name, which may differ from the C++ one. The few void functions are setup and
 * tear-down steps called from C++.
 */
#pragma once
// The core module's hand-written natives: script scheduling, touch delegates and listener creation,
// actions built from point arrays, callbacks and argument lists, node and scene overrides, point and
// matrix math. engine_specifics_register_module (jsb_core_manual.cpp) installs them on the classes
// the generated core module registered.
#include <jsapi.h>

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

// ---- shared by the natives ----
// Each native starts with an undefined result: one it does not set is undefined, never the callee.

// "<name> : wrong number of arguments: <argc>, was expecting <expected>", reported at once.
bool jsb_core_count_error(JSContext* cx, const char* name, unsigned argc, unsigned expected);
// A message reported at once, without a log line.
bool jsb_core_report(JSContext* cx, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The log line and message of the binding convention, reported unless an exception is pending; false.
#define JSB_CORE_FAIL(cx, ...) (jsb_report_precondition((cx), __FILE__, __LINE__, __func__, __VA_ARGS__), false)
// The same from a helper, naming the native it works for.
#define JSB_CORE_FAIL_AS(cx, native, ...) \
    (jsb_report_precondition((cx), __FILE__, __LINE__, (native), __VA_ARGS__), false)

// ---- scheduling (this of the node natives: a node; of the scheduler natives: a scheduler) ----

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp);
// Announces a length of 1, as schedule and unschedule do. Further arguments a script passes still
// arrive and are counted in argc.
bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp);
// Shares its script name's stem with scheduleUpdateWithPriority but is a separate native with a
// length of 0, so each can check argc on its own terms.
bool js_engine_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp);
// A function of its own beside js_CCScheduler_schedule. The unscheduling side differs: there one
// native serves two script names.
bool js_CCScheduler_scheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
// Installed as both unschedule and unscheduleCallbackForTarget with one shared function object, so
// a change in its behaviour reaches both names.
bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScheduler_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScheduler_unscheduleAllForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
// Scripts know this as unscheduleAllCallbacks on the scheduler; the node method of that name is a
// different native.
bool js_engine_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp);

// Drops the function schedules' target records (at tear-down, before the context goes).
void jsb_core_schedule_teardown();

// ---- touch delegates, keyboard events, listeners ----

bool js_engine_registerTargetedDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_registerStandardDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
// Not callable from script: it receives a namespace object and registers there. The registration
// passes cc, after checking that it exists.
void js_engine_EventKeyboard_register(JSContext* cx, JS::HandleObject ns);
// The create natives of the listeners are placed on constructors found by name on cc. If a
// constructor is not there at registration, its create is left out silently.
bool js_engine_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_EventListenerAcceleration_create(JSContext* cx, unsigned argc, JS::Value* vp);
// Becomes EventListenerCustom.create, while the dispatcher native after it becomes
// addCustomListener, without the word Event. Both announce 2 arguments.
bool js_EventListenerCustom_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_EventDispatcher_addCustomEventListener(JSContext* cx, unsigned argc, JS::Value* vp);
// The number of live touch delegates (tests).
size_t jsb_touch_delegate_count();

// ---- actions ----

bool js_BezierBy_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_BezierTo_create(JSContext* cx, unsigned argc, JS::Value* vp);
// Goes on the prototype, so scripts call it on an existing action, whereas the create natives are
// called on the constructor and have no action as this.
bool js_BezierBy_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_BezierTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CardinalSplineBy_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CardinalSplineTo_create(JSContext* cx, unsigned argc, JS::Value* vp);
// Announces 3 arguments, one more than the other initWithDuration natives in this group.
bool js_engine_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CatmullRomBy_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CatmullRomTo_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CatmullRomBy_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CatmullRomTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
// The C++ name hides its role: scripts reach it as cc.CallFunc.create.
bool js_callFunc(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp);
// Announces a length of 0, as does the Spawn version. A call such as cc.Sequence.create(a, b, c)
// still arrives with argc 3.
bool js_engine_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp);
// Installed as _speed, which leaves a method called speed on the same prototype untouched.
bool js_engine_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp);

// ---- nodes, scenes, cameras, menus, touch events (jsb_node_natives.cpp) ----

bool js_engine_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp);
// Announces 1 argument, yet setContentSize(3, 4) reaches the native with argc 2, so the form of
// the call has to be told from argc and not from the length.
bool js_engine_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_convertToWorldSpace(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCNode_convertToWorldSpaceAR(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Node_setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp);
// The init natives of Layer, Scene and ClippingNode are separate functions, each defined on its
// own class's prototype, so changing one does not change the others.
bool js_engine_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ClippingNode_init(JSContext* cx, unsigned argc, JS::Value* vp);
// Reached from script as cc.Menu._create, and the toggle version as cc.MenuItemToggle._create;
// neither takes the name create.
bool js_engine_CCMenu_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCMenuItemToggle_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCMenu_alignItemsInColumns(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCMenu_alignItemsInRows(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Camera_unproject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Camera_isVisibleInFrustum(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_EventTouch_getTouches(JSContext* cx, unsigned argc, JS::Value* vp);
// Announces a length of 0 although it is a setter, so the length seen by scripts says nothing
// about the argument it needs.
bool js_engine_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_NodeGrid_setGrid(JSContext* cx, unsigned argc, JS::Value* vp);
// The physics and navigation natives of Scene are defined in the last step of the registration,
// apart from Scene's init; both lists end up on the same prototype.
bool js_engine_Scene_initWithPhysics(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Scene_getPhysics3DWorld(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Scene_setPhysics3DDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Scene_getNavMesh(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Scene_setNavMesh(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Scene_setNavMeshDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp);

// ---- point and matrix math ----

bool js_engine_ccpAdd(JSContext* cx, unsigned argc, JS::Value* vp);
// The functions of this group that start with ccp lose the leading cc in script, so this one is
// cc.pDistanceSQ. They are called on the cc namespace, so this holds no native object.
bool js_engine_ccpDistanceSQ(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpDistance(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpSub(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpNeg(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpMult(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpMidpoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpDot(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpCross(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpPerp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpRPerp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpProject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpRotate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpNormalize(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpClamp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpLengthSQ(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccpLength(JSContext* cx, unsigned argc, JS::Value* vp);
// From here to the quaternion product the natives go on cc.math, not cc, and lose the cc prefix.
// One is also renamed: ccobbIntersects becomes obbIntersectsObb.
bool js_engine_ccobbGetCorners(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccobbIntersects(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccrayIntersectsObb(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4CreateTranslation(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4CreateRotation(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4Multiply(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4MultiplyVec3(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4GetInversed(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4TransformVector(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccmat4TransformPoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ccquatMultiply(JSContext* cx, unsigned argc, JS::Value* vp);

// ---- property lists and files (jsb_file_natives.cpp) ----

bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp);
// Defined on the prototype of engine::SAXParser, and read-only there, while getInstance sits on
// the script constructor PlistParser.
bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp);
// The four natives for search paths and resolution orders are not enumerable, unlike the
// dictionary and data natives after them, so a for-in loop over the prototype passes them by.
bool js_engine_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCFileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCFileUtils_getSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCFileUtils_writeDataToFile(JSContext* cx, unsigned argc, JS::Value* vp);
// The strings of a script array (other elements skipped); false after a report for anything else.
bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret);

// ---- polygons (jsb_polygon_natives.cpp) ----

void js_engine_PolygonInfo_register(JSContext* cx, JS::HandleObject ns);
// Like the PolygonInfo version it takes the namespace to register on. Both receive jsb, so scripts
// find these classes there and not on cc.
void js_engine_AutoPolygon_register(JSContext* cx, JS::HandleObject ns);
bool js_engine_Sprite_initWithPolygon(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Sprite_setPolygonInfo(JSContext* cx, unsigned argc, JS::Value* vp);

// ---- rendering (jsb_render_manual_natives.cpp) ----

namespace engine {
// A forward declaration is enough because the converter below takes a pointer to it. It spares
// includers of this header the engine's label headers.
struct TTFConfig;
}
// A script TTF configuration over the engine's defaults; the custom glyph text is kept in
// customGlyphs, which must outlive the record's use.
bool jsval_to_TTFConfig(JSContext* cx, JS::HandleValue v, engine::TTFConfig* ret, std::string* customGlyphs);
bool js_engine_CCGLProgram_getProgram(JSContext* cx, unsigned argc, JS::Value* vp);
// Exposed as setUniformLocationF32 with a length of 1. The 4f in the C++ name appears nowhere in
// the script API.
bool js_engine_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCGLProgram_setUniformLocationWithMatrixfvUnion(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_GLProgramState_setVertexAttribPointer(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_GLProgramState_setUniformVec4(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp);
// Defined on the TMXLayer prototype in a later call than getTileFlagsAt; the calls add up, so the
// order of the two does not matter.
bool js_engine_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_SpriteBatchNode_getDescendants(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp);
// The odd one out in this group: it is defined on cc itself, as glEnableVertexAttribs, and not on
// a class.
bool js_engine_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp);

// ---- script components (jsb_component_natives.cpp) ----

// Gives engine::ComponentJS its script side (loading, calls, the object) for this start.
void jsb_component_install_hooks();
// Takes exactly one argument, the script file. The result is the component's script object and not
// a wrapper made for the call, so a file that yields no class gives null rather than an exception.
bool js_engine_ComponentJS_create(JSContext* cx, unsigned argc, JS::Value* vp);
// Checks this before the argument count: a call on an object without a native component reports
// the invalid object even if arguments were passed as well.
bool js_engine_ComponentJS_getScriptObject(JSContext* cx, unsigned argc, JS::Value* vp);
// Reads its file argument with args.get(0), which gives undefined when none was passed, so there
// is no count check. After binding it calls _ctor on this with the same arguments, if this has
// one. An error thrown there is reported, and the native still succeeds.
bool js_engine_ComponentJS_ctor(JSContext* cx, unsigned argc, JS::Value* vp);

// ---- the module's own natives ----

bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp);
// Installed on the global object, unlike console.log. It needs no arguments and returns undefined
// once the collection has finished.
bool js_garbageCollect(JSContext* cx, unsigned argc, JS::Value* vp);
