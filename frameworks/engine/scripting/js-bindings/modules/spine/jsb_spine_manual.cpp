// The hand-written skeleton natives: bone, slot and attachment lookups, the debug switches, and
// the track calls of an animation node, which hand out snapshots and TrackEntry objects.
#include <jsapi.h>

#include "jsb_generated_support.h"
#include "jsb_helpers.h"
#include "jsb_report.h"
#include "jsb_spine_conversions.h"
#include "jsb_type_registry.h"
#include "spine/SkeletonAnimation.h"

namespace {

// Returns null when `this` does not carry a T. SPINE_THIS turns that null into an error, so the
// natives below can use the pointer unchecked.
template <typename T>
T* nativeOfThis(JSContext* cx, const JS::CallArgs& args) {
    return jsb_this_native<T>(cx, args);
}

// Raises the count error and returns false, so a native can end with `return wrongCount(...)`. The
// arguments are the count given, then the count wanted.
bool wrongCount(JSContext* cx, unsigned given, unsigned expected) {
    jsb_raise(cx, "wrong number of arguments: %u, was expecting %u", given, expected);
    return false;
}

// Declares `cobj` in the calling native and leaves that native with false when there is no engine
// object. It relies on locals named `cx` and `args`, so it must follow the CallArgs line. It
// stands before each count check, so a wrong `this` is reported ahead of a wrong count.
#define SPINE_THIS(Type, cobj)                 \
    Type* cobj = nativeOfThis<Type>(cx, args); \
    JSB_PRECONDITION2(cobj, cx, false, "Invalid Native Object");

bool jsb_engine_spine_findBone(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonRenderer, node);
    if (argc != 1) return wrongCount(cx, argc, 1);
    std::string name;
    JSB_PRECONDITION2(jsval_to_string(cx, args[0], &name), cx, false, "Error processing arguments");
    spine::spBone* bone = node->findBone(name);
    // An unknown bone name is a normal answer, null, and raises nothing. A script changing the
    // returned record changes only its copy, not the bone.
    args.rval().set(bone ? spBone_to_jsval(cx, *bone) : JS::NullValue());
    return true;
}

bool jsb_engine_spine_findSlot(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonRenderer, node);
    if (argc != 1) return wrongCount(cx, argc, 1);
    std::string name;
    JSB_PRECONDITION2(jsval_to_string(cx, args[0], &name), cx, false, "Error processing arguments");
    spine::spSlot* slot = node->findSlot(name);
    args.rval().set(slot ? spSlot_to_jsval(cx, *slot) : JS::NullValue());
    return true;
}

// Takes the slot name first and the attachment name second.
bool jsb_engine_spine_getAttachment(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonRenderer, node);
    if (argc != 2) return wrongCount(cx, argc, 2);
    std::string slot, name;
    bool ok = jsval_to_string(cx, args[0], &slot);
    // The conversion stands to the left of `&& ok` so that it runs even after the first one
    // failed; the two outcomes are then judged together, before the node is asked.
    ok = jsval_to_string(cx, args[1], &name) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    spine::spAttachment* attachment = node->getAttachment(slot, name);
    args.rval().set(attachment ? spAttachment_to_jsval(cx, *attachment) : JS::NullValue());
    return true;
}

// The flag is the value's truth (any type), never a failure.
bool jsb_engine_spine_setDebugBones(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonRenderer, node);
    if (argc != 1) return wrongCount(cx, argc, 1);
    // Truth follows script rules: 0 and an empty string switch the drawing off, while 1, an object
    // or the text "false" switch it on.
    node->setDebugBonesEnabled(JS::ToBoolean(args[0]));
    args.rval().setUndefined();
    return true;
}

bool jsb_engine_spine_setDebugSolots(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonRenderer, node);
    if (argc != 1) return wrongCount(cx, argc, 1);
    node->setDebugSlotsEnabled(JS::ToBoolean(args[0]));
    args.rval().setUndefined();
    return true;
}

bool jsb_engine_spine_getCurrent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonAnimation, node);
    if (argc > 1) return wrongCount(cx, argc, 1);
    // Without an argument the call asks for track 0; one argument names the track, and two or more
    // are refused.
    int32_t track = 0;
    if (argc == 1) JSB_PRECONDITION2(jsval_to_int32_t(cx, args[0], &track), cx, false, "Error processing arguments");
    // A track without an entry gives null. Otherwise repeated calls give the same script object
    // while it lives, with its properties refreshed by each call.
    args.rval().set(jsb_to_jsval(cx, node->getCurrent(track)));
    return true;
}

bool jsb_engine_spine_setAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonAnimation, node);
    if (argc != 3) return wrongCount(cx, argc, 3);
    int32_t track = 0;
    std::string name;
    bool ok = jsval_to_int32_t(cx, args[0], &track);
    ok = jsval_to_string(cx, args[1], &name) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // The third argument is taken by its truth, so it cannot fail and stays out of the `ok` chain.
    spine::spTrackEntry* entry = node->setAnimation(track, name, JS::ToBoolean(args[2]));
    args.rval().set(jsb_to_jsval(cx, entry));
    return true;
}

// Three or four arguments; a count message names the least, 3.
bool jsb_engine_spine_addAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SPINE_THIS(spine::SkeletonAnimation, node);
    if (argc != 3 && argc != 4) return wrongCount(cx, argc, 3);
    int32_t track = 0;
    std::string name;
    // Stays 0 when only three arguments are given.
    double delay = 0;
    bool ok = jsval_to_int32_t(cx, args[0], &track);
    ok = jsval_to_string(cx, args[1], &name) && ok;
    // ToNumber accepts more than numbers: the text "0.5" gives 0.5. It can fail, for example on a
    // symbol, and then nothing is queued.
    if (argc == 4) ok = JS::ToNumber(cx, args[3], &delay) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    spine::spTrackEntry* entry = node->addAnimation(track, name, JS::ToBoolean(args[2]), static_cast<float>(delay));
    args.rval().set(jsb_to_jsval(cx, entry));
    return true;
}

#undef SPINE_THIS

// Adds the functions to the prototype that is already registered under the type name; without such
// a prototype it adds nothing and returns false.
bool defineOn(JSContext* cx, const char* typeKey, const JSFunctionSpec* fns) {
    JS::RootedObject proto(cx, jsb_prototype_of_type(typeKey));
    return proto && JS_DefineFunctions(cx, proto, fns);
}

}  // namespace

void jsb_engine_spine_manual_register_module(JSContext* cx, JS::HandleObject global);
// Must run after the two node classes have their prototypes, since defineOn only looks them up and
// never creates one.
void jsb_engine_spine_manual_register_module(JSContext* cx, JS::HandleObject global) {
    jsb_engine_spine_TrackEntry_register(cx, global);
    // Permanent keeps scripts from deleting or reconfiguring the functions. They stay writable, so
    // a script can still assign over one.
    constexpr unsigned flags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    // The number in each row is the function's script-visible `length` and limits nothing; the
    // natives check `argc` themselves.
    static const JSFunctionSpec skeleton[] = {JS_FN("findBone", jsb_engine_spine_findBone, 1, flags),
                                              JS_FN("findSlot", jsb_engine_spine_findSlot, 1, flags),
                                              JS_FN("setDebugBones", jsb_engine_spine_setDebugBones, 1, flags),
                                              JS_FN("setDebugSolots", jsb_engine_spine_setDebugSolots, 1, flags),
                                              JS_FN("getAttachment", jsb_engine_spine_getAttachment, 1, flags),
                                              JS_FS_END};
    static const JSFunctionSpec animation[] = {JS_FN("getCurrent", jsb_engine_spine_getCurrent, 1, flags),
                                               JS_FN("setAnimation", jsb_engine_spine_setAnimation, 3, flags),
                                               JS_FN("addAnimation", jsb_engine_spine_addAnimation, 4, flags),
                                               JS_FS_END};
    // The two calls are independent: a missing renderer prototype does not keep the animation
    // natives from being defined.
    defineOn(cx, jsb_static_type_name<spine::SkeletonRenderer>(), skeleton);
    defineOn(cx, jsb_static_type_name<spine::SkeletonAnimation>(), animation);
}
