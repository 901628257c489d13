// The core module's hand-written registration: natives on cc, cc.math, jsb, console and the global
// object, static functions on class constructors and methods on class prototypes, added after the
// generated core module registered every class.
#include "jsb_core_manual.h"

#include <js/GCAPI.h>
#include <js/PropertyAndElement.h>

#include <cstdio>
#include <string>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "engine.h"
#include "js_manual_conversions.h"
#include "jsb_finalize_hooks.h"
#include "jsb_generated_support.h"
#include "jsb_helpers.h"
#include "jsb_node_natives.h"
#include "jsb_report.h"

// Builds the message for a native that takes a fixed number of arguments. With argc 3 and expected
// 0, getScriptObject reports "js_engine_ComponentJS_getScriptObject : wrong number of arguments:
// 3, was expecting 0". The false it returns is what a JSNative must return while an exception is
// pending, so callers can write the check as a single return statement.
bool jsb_core_count_error(JSContext* cx, const char* name, unsigned argc, unsigned expected) {
    // The counts are unsigned but the format uses %d, and a variadic call converts nothing by
    // itself, so both are cast to int.
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d", name, static_cast<int>(argc),
                       static_cast<int>(expected));
    return false;
}

// The printf-style twin of jsb_core_count_error, for messages that need no expected count. It also
// returns false, so a native can return its result directly.
bool jsb_core_report(JSContext* cx, const char* format, ...) {
    // vsnprintf writes at most 1024 bytes including the terminator, so a longer message is cut to
    // its first 1023 bytes instead of overrunning the buffer. A cut may fall inside a multi-byte
    // character.
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The finished text goes through "%s" rather than being the format itself, because it may hold
    // percent signs that came from the arguments.
    JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

// Logs its first argument and ignores further ones: console.log("a", "b") writes only a. Calling
// it with no argument is an error that the script sees as an exception.
bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return jsb_core_report(cx, "js_console_log : wrong number of arguments");
    std::string text;
    // The text is passed as an argument of "%s", so a script string such as "100%d" is logged
    // literally. When the conversion fails, a fixed line is logged in place of the text.
    if (jsval_to_string(cx, args[0], &text))
        engine::log("%s", text.c_str());
    else
        engine::log("js_console_log : Error processing arguments");
    args.rval().setUndefined();
    return true;
}

// Runs a full collection synchronously, so the script waits until it is done. Arguments are
// ignored. Any unrooted object pointer held by native code further up the stack may be stale
// afterwards.
bool js_garbageCollect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_GC(cx);
    // The result slot shares its place with the callee in vp, so it has to be overwritten or the
    // call would return the function itself.
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

namespace {

// Three attribute sets, in all of which the property can be neither deleted nor reconfigured by
// script. P and EP leave it writable, so a script may assign its own function over it; P hides it
// from for-in loops.
constexpr unsigned P = JSPROP_PERMANENT;
constexpr unsigned EP = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// Used mainly for functions on constructors and namespaces. Being read-only, an assignment from
// script is ignored in sloppy mode and throws a TypeError in strict mode, and an object that
// inherits the property cannot shadow it by plain assignment either.
constexpr unsigned RP = JSPROP_READONLY | JSPROP_PERMANENT;

// The prototype that the register function of T's class stored.
template <typename T>
JSObject* proto() {
    // The lookup goes by the native type's name, not by the name scripts use for the class. The
    // result is a bare pointer, so callers root it before anything that can collect.
    return jsb_prototype_of_type(jsb_static_type_name<T>());
}

// Puts function lists on their targets for the length of one registration. Prototypes are found by
// native type, constructors by their script name on cc. The cc member is a handle, a reference to
// the caller's root, so a Definer must not outlive that root.
struct Definer {
    JSContext* cx;
    JS::HandleObject cc;

    // Methods of a class's prototype (a class that is not registered gets none).
    template <typename T>
    void methods(std::initializer_list<JSFunctionSpec> fns) {
        // Rooted because each function definition allocates and may start a collection, which can
        // move the prototype between two entries of the list.
        JS::RootedObject target(cx, proto<T>());
        define(target, fns);
    }
    // Functions on cc[name], the constructor object as it is now.
    void statics(const char* name, std::initializer_list<JSFunctionSpec> fns) {
        // A name that cc lacks, or that holds something other than an object, gives a null target,
        // and the list is then skipped without an error.
        JS::RootedObject target(cx, property(cc, name));
        define(target, fns);
    }
    // Common end of methods and statics, also called directly for namespaces such as cc, cc.math,
    // console and the global object. Entries are defined in list order, and repeated calls for one
    // target add to what is already there.
    void define(JS::HandleObject target, std::initializer_list<JSFunctionSpec> fns) {
        if (!target) return;
        // The lists carry no JS_FS_END entry, which JS_DefineFunctions would need to find their
        // end, so the entries are defined one by one. The name is read as a string, so a list must
        // not hold symbol-named entries.
        for (const JSFunctionSpec& f : fns) JS_DefineFunction(cx, target, f.name.string(), f.call.op, f.nargs, f.flags);
    }
    // Folds a null owner, a failed read and a non-object value into nullptr, so callers need a
    // single test. The returned pointer is unrooted and must go into a root at once.
    JSObject* property(JS::HandleObject owner, const char* name) {
        JS::RootedValue v(cx);
        if (!owner || !JS_GetProperty(cx, owner, name, &v) || !v.isObject()) return nullptr;
        return &v.toObject();
    }
};

// The nargs value becomes the function's length property and restricts nothing: a script may pass
// more or fewer arguments, and the native sees the real number in argc.
#define FN(name, native, nargs, attrs) JS_FN(name, native, nargs, attrs)
// Expands to two list entries with a comma between them, so it can stand alone in braces or lead a
// longer list. Both entries are enumerable and writable.
#define REF_METHODS FN("retain", js_engine_retain, 0, EP), FN("release", js_engine_release, 0, EP)

// The five lifecycle natives from onEnter to cleanup are also the ones handed to setBuiltinHandler
// in engine_specifics_register_module. Changing one here means changing it there too, or the event
// forwarding would take the new native for a script's own handler.
void defineNodeMethods(Definer& d) {
    d.methods<engine::Node>({REF_METHODS,
                             FN("onEnter", js_engine_Node_onEnter, 0, EP),
                             FN("onExit", js_engine_Node_onExit, 0, EP),
                             FN("onEnterTransitionDidFinish", js_engine_Node_onEnterTransitionDidFinish, 0, EP),
                             FN("onExitTransitionDidStart", js_engine_Node_onExitTransitionDidStart, 0, EP),
                             FN("cleanup", js_engine_Node_cleanup, 0, EP),
                             FN("schedule", js_CCNode_schedule, 1, EP),
                             FN("scheduleOnce", js_CCNode_scheduleOnce, 1, EP),
                             FN("scheduleUpdateWithPriority", js_engine_CCNode_scheduleUpdateWithPriority, 1, EP),
                             FN("unscheduleUpdate", js_engine_CCNode_unscheduleUpdate, 0, EP),
                             FN("scheduleUpdate", js_engine_CCNode_scheduleUpdate, 0, EP),
                             FN("unschedule", js_CCNode_unschedule, 1, EP),
                             FN("unscheduleAllCallbacks", js_engine_CCNode_unscheduleAllCallbacks, 0, EP),
                             FN("setPosition", js_engine_CCNode_setPosition, 1, EP),
                             FN("setContentSize", js_engine_CCNode_setContentSize, 1, EP),
                             FN("setAnchorPoint", js_engine_CCNode_setAnchorPoint, 1, EP),
                             FN("setColor", js_engine_CCNode_setColor, 1, EP),
                             FN("pause", js_engine_CCNode_pause, 0, EP),
                             FN("resume", js_engine_CCNode_resume, 0, EP),
                             FN("convertToWorldSpace", js_engine_CCNode_convertToWorldSpace, 0, EP),
                             FN("convertToWorldSpaceAR", js_engine_CCNode_convertToWorldSpaceAR, 0, EP),
                             FN("setAdditionalTransform", js_engine_Node_setAdditionalTransform, 1, EP)});
}

// Works in three steps: a first list, then unschedule with its second name, then the remaining
// list. The middle step is apart because a list entry creates a new function object each time.
void defineSchedulerMethods(Definer& d) {
    d.methods<engine::Scheduler>({REF_METHODS, FN("resumeTarget", js_engine_CCScheduler_resumeTarget, 1, EP),
                                  FN("pauseTarget", js_engine_CCScheduler_pauseTarget, 1, EP),
                                  FN("scheduleUpdateForTarget", js_CCScheduler_scheduleUpdateForTarget, 1, EP),
                                  FN("unscheduleUpdate", js_engine_CCScheduler_unscheduleUpdate, 1, EP),
                                  FN("schedule", js_CCScheduler_schedule, 2, EP),
                                  FN("scheduleCallbackForTarget", js_CCScheduler_scheduleCallbackForTarget, 2, EP)});
    // One native behind two names: both names hold the same function.
    JS::RootedObject scheduler(d.cx, proto<engine::Scheduler>());
    // Without a registered scheduler class the prototype is null; methods checks that itself, but
    // the direct JS_DefineFunction call below needs this test.
    if (scheduler) {
        JSFunction* fn =
            JS_DefineFunction(d.cx, scheduler, "unschedule", js_CCScheduler_unscheduleCallbackForTarget, 2, EP);
        // The function object is rooted as a value before it is defined again, since that
        // definition can collect. Afterwards unschedule === unscheduleCallbackForTarget holds in
        // script, and both report the name unschedule.
        JS::RootedValue same(d.cx, fn ? JS::ObjectValue(*JS_GetFunctionObject(fn)) : JS::UndefinedValue());
        if (fn) JS_DefineProperty(d.cx, scheduler, "unscheduleCallbackForTarget", same, EP);
    }
    // Script names and native names differ here: unscheduleAllCallbacks is served by the native
    // called unscheduleAll.
    d.methods<engine::Scheduler>({FN("unscheduleAllForTarget", js_engine_CCScheduler_unscheduleAllForTarget, 1, EP),
                                  FN("unscheduleAllCallbacks", js_engine_CCScheduler_unscheduleAll, 1, EP),
                                  FN("unscheduleAllCallbacksWithMinPriority",
                                     js_engine_CCScheduler_unscheduleAllCallbacksWithMinPriority, 1, EP),
                                  FN("isTargetPaused", js_engine_CCScheduler_isTargetPaused, 1, EP)});
}

// cc.MenuItem.prototype.setCallback: the generated native again, announcing 2 arguments. Its table
// is the menu items' (until it holds setCallback nothing is redefined).
void redefineMenuItemSetCallback(JSContext* cx) {
    // Each step below returns quietly when its condition fails, so a missing class or method
    // leaves the prototype as it was.
    JS::RootedObject item(cx, proto<engine::MenuItem>());
    if (!item) return;
    bool has = false;
    // Asks for an own property, so a setCallback that is merely inherited is not copied onto this
    // prototype.
    if (!JS_HasOwnProperty(cx, item, "setCallback", &has) || !has) return;
    JS::RootedValue fn(cx);
    // Besides the read itself, this makes sure the value is a function, since its length is
    // changed next and a plain object under that name should be left alone.
    if (!JS_GetProperty(cx, item, "setCallback", &fn) || !fn.isObject() || !JS_ObjectIsFunction(&fn.toObject())) return;
    JS::RootedObject fnObj(cx, &fn.toObject());
    JS::RootedValue two(cx, JS::Int32Value(2));
    // A function's length is not writable but is configurable, so it must be redefined; a plain
    // assignment would not change it. The change is made on the function object, so it shows
    // wherever that same function is referenced.
    JS_DefineProperty(cx, fnObj, "length", two, JSPROP_READONLY);
    // The same function goes back under its name, so its identity is kept while the property
    // becomes enumerable and permanent.
    JS_DefineProperty(cx, item, "setCallback", fn, EP);
}

}  // namespace

// Runs in two stages: engine-side handlers and tear-down hooks first, then the functions that
// scripts call. Classes must be registered before this runs, because prototypes and constructors
// that are not found are passed over without an error.
void engine_specifics_register_module(JSContext* cx, JS::HandleObject global) {
    // The event forwarding skips handlers that still are these natives.
    ScriptingCore* core = ScriptingCore::instance();
    // Each call pairs an event with the native that stands for "not overridden by script". The
    // Node entries must match what defineNodeMethods installs.
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnEnter, js_engine_Node_onEnter);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnExit, js_engine_Node_onExit);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnEnterTransitionDidFinish,
                            js_engine_Node_onEnterTransitionDidFinish);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnExitTransitionDidStart, js_engine_Node_onExitTransitionDidStart);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeCleanup, js_engine_Node_cleanup);
    // Unlike the Node handlers, this native is put on no prototype by the definitions below; it is
    // named here just for the comparison.
    core->setBuiltinHandler(JSBBuiltinHandler::ActionUpdate, js_engine_Action_update);
    // Registered before any script can schedule through these natives, so a tear-down has the hook
    // in place even if the namespace setup below returns early.
    jsb_add_teardown(jsb_core_schedule_teardown);
    // Sets the load, unload, call and object hooks of ComponentJS and adds a tear-down of its own.
    // That one drops the persistent roots of components still alive, because such roots must not
    // outlast the JavaScript runtime.
    jsb_component_install_hooks();

    JS::RootedObject cc(cx), jsb(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);
    // At this point the handlers and hooks are already in place, but no function has been defined
    // on a namespace or class.
    if (!cc || !jsb) return;
    JS::RootedValue no(cx, JS::FalseValue());
    // A plain property set rather than a permanent definition, so scripts can read the flag.
    JS_SetProperty(cx, jsb, "ENABLE_GC_FOR_NATIVE_OBJECTS", no);
    jsb_RefFinalizeHook_register(cx, jsb);
    jsb_ObjFinalizeHook_register(cx, jsb);
    // The two polygon classes are registered on jsb, whereas Definer looks up constructors on cc,
    // which is why they have register functions of their own.
    js_engine_PolygonInfo_register(cx, jsb);
    js_engine_AutoPolygon_register(cx, jsb);

    Definer d{cx, cc};
    // The script class PlistParser and the native type SAXParser are one pair: the static goes by
    // the script name and the method by the native type. Renaming one side does not affect the
    // other lookup.
    d.statics("PlistParser", {FN("getInstance", js_PlistParser_getInstance, 0, RP)});
    // The one prototype method in this function that is read-only, so scripts cannot assign over
    // parse.
    d.methods<engine::SAXParser>({FN("parse", js_PlistParser_parse, 1, RP)});
    d.statics("Label", {FN("createWithTTF", js_engine_Label_createWithTTF, 4, RP)});
    d.methods<engine::Label>({FN("setTTFConfig", js_engine_Label_setTTFConfig, 1, EP)});
    d.methods<engine::NodeGrid>({FN("setGrid", js_engine_NodeGrid_setGrid, 1, EP)});
    defineNodeMethods(d);
    d.methods<engine::EventListener>({REF_METHODS});
    d.methods<engine::Touch>({REF_METHODS});
    d.methods<engine::EventTouch>({FN("getTouches", js_engine_EventTouch_getTouches, 0, EP),
                                   FN("setTouches", js_engine_EventTouch_setTouches, 0, EP)});
    // Several types appear in more than one call, such as GLProgram, Texture2D, TMXLayer, Sprite
    // and Scene. The lists add up; a later one replaces an earlier entry only where the names are
    // equal.
    d.methods<engine::GLProgram>({REF_METHODS});
    d.methods<engine::GLProgram>(
        {FN("getProgram", js_engine_CCGLProgram_getProgram, 1, EP),
         FN("setUniformLocationF32", js_engine_CCGLProgram_setUniformLocationWith4f, 1, EP),
         FN("setUniformLocationWithMatrixfvUnion", js_engine_CCGLProgram_setUniformLocationWithMatrixfvUnion, 4, EP)});
    d.methods<engine::GLProgramState>(
        {FN("setVertexAttribPointer", js_engine_GLProgramState_setVertexAttribPointer, 6, EP),
         FN("setUniformVec4", js_engine_GLProgramState_setUniformVec4, 2, EP)});
    defineSchedulerMethods(d);
    d.methods<engine::ActionManager>({REF_METHODS});
    d.methods<engine::TMXLayer>({FN("getTileFlagsAt", js_engine_CCTMXLayer_getTileFlagsAt, 1, EP)});
    d.methods<engine::Texture2D>({REF_METHODS});
    d.methods<engine::Texture2D>({FN("setTexParameters", js_engine_CCTexture2D_setTexParameters, 4, EP)});
    d.methods<engine::Menu>({FN("alignItemsInRows", js_engine_CCMenu_alignItemsInRows, 1, EP),
                             FN("alignItemsInColumns", js_engine_CCMenu_alignItemsInColumns, 1, EP)});
    // Defined on the class's own prototype, so it hides any init inherited from further up. Scene
    // and ClippingNode get natives of their own in the same way below.
    d.methods<engine::Layer>({FN("init", js_engine_CCLayer_init, 0, EP)});
    // The four search lists replace generated entries, which are declared `replaced` (left
    // configurable): they become permanent and not enumerable here.
    d.methods<engine::FileUtils>(
        {FN("setSearchResolutionsOrder", js_engine_CCFileUtils_setSearchResolutionsOrder, 1, P),
         FN("setSearchPaths", js_engine_CCFileUtils_setSearchPaths, 1, P),
         FN("getSearchPaths", js_engine_CCFileUtils_getSearchPaths, 0, P),
         FN("getSearchResolutionsOrder", js_engine_CCFileUtils_getSearchResolutionsOrder, 0, P),
         FN("createDictionaryWithContentsOfFile", js_engine_FileUtils_createDictionaryWithContentsOfFile, 1, EP),
         FN("getDataFromFile", js_engine_CCFileUtils_getDataFromFile, 1, EP),
         FN("writeDataToFile", js_engine_CCFileUtils_writeDataToFile, 2, EP)});
    d.methods<engine::EventDispatcher>({FN("addCustomListener", js_EventDispatcher_addCustomEventListener, 2, EP)});
    // Listener factories sit on the constructors and are read-only. The announced lengths differ:
    // 1 for acceleration, 2 for custom and 0 for the other five.
    d.statics("EventListenerTouchOneByOne", {FN("create", js_engine_EventListenerTouchOneByOne_create, 0, RP)});
    d.statics("EventListenerTouchAllAtOnce", {FN("create", js_engine_EventListenerTouchAllAtOnce_create, 0, RP)});
    d.statics("EventListenerMouse", {FN("create", js_engine_EventListenerMouse_create, 0, RP)});
    d.statics("EventListenerKeyboard", {FN("create", js_engine_EventListenerKeyboard_create, 0, RP)});
    d.statics("EventListenerAcceleration", {FN("create", js_engine_EventListenerAcceleration_create, 1, RP)});
    d.statics("EventListenerFocus", {FN("create", js_engine_EventListenerFocus_create, 0, RP)});
    d.statics("EventListenerCustom", {FN("create", js_EventListenerCustom_create, 2, RP)});
    d.statics("BezierBy", {FN("create", js_BezierBy_create, 2, RP)});
    d.methods<engine::BezierBy>({FN("initWithDuration", js_BezierBy_initWithDuration, 2, EP)});
    d.statics("BezierTo", {FN("create", js_BezierTo_create, 2, RP)});
    d.methods<engine::BezierTo>({FN("initWithDuration", js_BezierTo_initWithDuration, 2, EP)});
    d.statics("CardinalSplineBy", {FN("create", js_CardinalSplineBy_create, 2, RP)});
    d.statics("CardinalSplineTo", {FN("create", js_CardinalSplineTo_create, 2, RP)});
    // This class announces 3 arguments where the Bezier and Catmull-Rom versions announce 2.
    // CardinalSplineBy receives a create function but no initWithDuration of its own in this
    // function.
    d.methods<engine::CardinalSplineTo>({FN("initWithDuration", js_engine_CardinalSplineTo_initWithDuration, 3, EP)});
    d.statics("CatmullRomBy", {FN("create", js_CatmullRomBy_create, 2, RP)});
    d.methods<engine::CatmullRomBy>({FN("initWithDuration", js_CatmullRomBy_initWithDuration, 2, EP)});
    d.statics("CatmullRomTo", {FN("create", js_CatmullRomTo_create, 2, RP)});
    d.methods<engine::CatmullRomTo>({FN("initWithDuration", js_CatmullRomTo_initWithDuration, 2, EP)});
    d.methods<engine::Sprite>({FN("initWithPolygon", js_engine_Sprite_initWithPolygon, 1, EP),
                               FN("setPolygonInfo", js_engine_Sprite_setPolygonInfo, 1, EP)});
    d.methods<engine::Sprite>({FN("textureLoaded", js_engine_Sprite_textureLoaded, 0, EP)});
    d.methods<engine::SpriteBatchNode>({FN("getDescendants", js_engine_SpriteBatchNode_getDescendants, 0, EP)});
    d.methods<engine::Action>({REF_METHODS});
    d.methods<engine::Animation>({REF_METHODS});
    d.methods<engine::SpriteFrame>({REF_METHODS});
    // Depends on MenuItem's prototype already holding setCallback, and does nothing otherwise.
    redefineMenuItemSetCallback(cx);
    d.methods<engine::TMXLayer>({FN("getTiles", js_engine_CCTMXLayer_getTiles, 0, EP)});
    d.methods<engine::ActionInterval>({FN("repeat", js_engine_ActionInterval_repeat, 1, EP),
                                       FN("repeatForever", js_engine_ActionInterval_repeatForever, 0, EP),
                                       FN("_speed", js_engine_ActionInterval_speed, 1, EP),
                                       FN("easing", js_engine_ActionInterval_easing, 0, EP)});
    d.methods<engine::RenderTexture>({FN("saveToFile", js_engine_RenderTexture_saveToFile, 4, EP)});
    // The leading underscore keeps these apart from create: whatever cc.Menu.create and
    // cc.MenuItemToggle.create hold stays untouched.
    d.statics("Menu", {FN("_create", js_engine_CCMenu_create, 0, RP)});
    d.statics("MenuItemToggle", {FN("_create", js_engine_CCMenuItemToggle_create, 1, RP)});
    d.statics("Sequence", {FN("create", js_engine_CCSequence_create, 0, RP)});
    d.statics("Spawn", {FN("create", js_engine_CCSpawn_create, 0, RP)});
    d.methods<engine::Scene>({FN("init", js_engine_CCScene_init, 0, EP)});
    // The factory goes on the constructor called CallFunc, while initWithFunction goes on the
    // prototype of engine::CallFuncN, so the two lines concern different native types.
    d.statics("CallFunc", {FN("create", js_callFunc, 1, RP)});
    d.methods<engine::CallFuncN>({FN("initWithFunction", js_engine_CallFunc_initWithFunction, 1, EP)});
    d.methods<engine::Camera>({FN("unproject", js_engine_Camera_unproject, 1, EP),
                               FN("isVisibleInFrustum", js_engine_Camera_isVisibleInFrustum, 1, EP)});
    d.methods<engine::ClippingNode>({FN("init", js_engine_ClippingNode_init, 0, EP)});
    // create makes a component and returns its script object, or null when the script gave none.
    // ctor works the other way round: it binds a component to the object it is called on if the
    // script made no object for it.
    d.statics("ComponentJS", {FN("create", js_engine_ComponentJS_create, 1, RP)});
    d.methods<engine::ComponentJS>({FN("getScriptObject", js_engine_ComponentJS_getScriptObject, 0, EP),
                                    FN("ctor", js_engine_ComponentJS_ctor, 1, EP)});
    // These are defined directly on cc. The lengths are no guide to the arguments a function
    // takes: pAdd shows 1 and pSub shows 0.
    d.define(cc, {FN("glEnableVertexAttribs", js_engine_ccGLEnableVertexAttribs, 1, RP),
                  FN("pAdd", js_engine_ccpAdd, 1, RP),
                  FN("pDistanceSQ", js_engine_ccpDistanceSQ, 1, RP),
                  FN("pDistance", js_engine_ccpDistance, 1, RP),
                  FN("pSub", js_engine_ccpSub, 0, RP),
                  FN("pNeg", js_engine_ccpNeg, 0, RP),
                  FN("pMult", js_engine_ccpMult, 0, RP),
                  FN("pMidpoint", js_engine_ccpMidpoint, 0, RP),
                  FN("pDot", js_engine_ccpDot, 0, RP),
                  FN("pCross", js_engine_ccpCross, 0, RP),
                  FN("pPerp", js_engine_ccpPerp, 0, RP),
                  FN("pRPerp", js_engine_ccpRPerp, 0, RP),
                  FN("pProject", js_engine_ccpProject, 0, RP),
                  FN("pRotate", js_engine_ccpRotate, 0, RP),
                  FN("pNormalize", js_engine_ccpNormalize, 0, RP),
                  FN("pClamp", js_engine_ccpClamp, 2, RP),
                  FN("pLengthSQ", js_engine_ccpLengthSQ, 1, RP),
                  FN("pLength", js_engine_ccpLength, 1, RP),
                  FN("registerTargetedDelegate", js_engine_registerTargetedDelegate, 1, RP),
                  FN("registerStandardDelegate", js_engine_registerStandardDelegate, 1, RP),
                  FN("unregisterTouchDelegate", js_engine_unregisterTouchDelegate, 1, RP)});
    JS::RootedObject math(cx);
    getOrCreateNamespaceObject(cx, cc, "math", &math);
    // If the math namespace could not be made, define gets a null target and skips the list; the
    // registrations after it still run.
    d.define(math, {FN("obbGetCorners", js_engine_ccobbGetCorners, 1, RP),
                    FN("obbIntersectsObb", js_engine_ccobbIntersects, 1, RP),
                    FN("rayIntersectsObb", js_engine_ccrayIntersectsObb, 1, RP),
                    FN("mat4CreateTranslation", js_engine_ccmat4CreateTranslation, 1, RP),
                    FN("mat4CreateRotation", js_engine_ccmat4CreateRotation, 1, RP),
                    FN("mat4Multiply", js_engine_ccmat4Multiply, 2, RP),
                    FN("mat4MultiplyVec3", js_engine_ccmat4MultiplyVec3, 2, RP),
                    FN("mat4GetInversed", js_engine_ccmat4GetInversed, 1, RP),
                    FN("mat4TransformVector", js_engine_ccmat4TransformVector, 3, RP),
                    FN("mat4TransformPoint", js_engine_ccmat4TransformPoint, 3, RP),
                    FN("quatMultiply", js_engine_ccquatMultiply, 2, RP)});
    js_engine_EventKeyboard_register(cx, cc);

    JS::RootedObject console(cx);
    getOrCreateNamespaceObject(cx, global, "console", &console);
    // Writable on purpose of the P attributes, so a script may put its own function in place of
    // console.log, while garbageCollect on the global object is read-only.
    d.define(console, {FN("log", js_console_log, 1, P)});
    d.define(global, {FN("garbageCollect", js_garbageCollect, 1, RP)});
    d.methods<engine::Scene>({FN("setPhysics3DDebugCamera", js_engine_Scene_setPhysics3DDebugCamera, 1, EP),
                              FN("initWithPhysics", js_engine_Scene_initWithPhysics, 0, EP),
                              FN("getPhysics3DWorld", js_engine_Scene_getPhysics3DWorld, 0, EP),
                              FN("getNavMesh", js_engine_Scene_getNavMesh, 0, EP),
                              FN("setNavMeshDebugCamera", js_engine_Scene_setNavMeshDebugCamera, 1, EP),
                              FN("setNavMesh", js_engine_Scene_setNavMesh, 1, EP)});
}
