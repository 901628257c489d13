/*
 * Ends the binding between a script object and its native once the script object is collected, by
 * way of a small hook object whose finalizer does the work. A hook records its owner when it is
 * made, and a weak map keeps it alive as long as that owner. When the hook is finalized, the
 * owner's proxy is removed and a reference-counted native loses one reference. Retains made by
 * scripts are counted apart on the proxy record, so they can be undone one by one or all together
 * at tear-down. Prototypes and map are process-wide roots, dropped by a registered tear-down.
 */
#include "jsb_finalize_hooks.h"

#include <js/Array.h>
#include <js/WeakMap.h>

#include <utility>
#include <vector>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"

namespace {

void finalizeHook(JSObject* hook, bool isRef) {
    JSNativeProxy* ownerProxy = takeHookOwner(hook);
    // A hook that was never given an owner has nothing to end.
    if (!ownerProxy) return;
    // Only a reference-counted native is released, whatever kind of hook a script made.
    engine::Ref* ref = isRef ? jsb_native_cast<engine::Ref>(ownerProxy) : nullptr;
    // Removed after the cast above has read the proxy, and before the release below, which may
    // destroy the native.
    removeEitherProxy(currentProxyOfNative(ownerProxy), ownerProxy);
    if (ref) {
        // The last reference goes at the end of the frame, not in the middle of a collection.
        if (ref->getReferenceCount() == 1)
            ref->autorelease();
        else
            ref->release();
    }
}

// The seventh entry is the finalize callback, the only one these classes need.
const JSClassOps refHookOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, RefFinalizeHook_jsFinalize,
                               nullptr, nullptr, nullptr};
const JSClassOps objHookOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ObjFinalizeHook_jsFinalize,
                               nullptr, nullptr, nullptr};
// Foreground finalization keeps the finalizer on the main thread, where proxies and reference
// counts may be touched.
const JSClass refHookClass = {"RefFinalizeHook", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                              &refHookOps};
const JSClass objHookClass = {"ObjFinalizeHook", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                              &objHookOps};

JS::PersistentRooted<JSObject*>* refHookProto = nullptr;
JS::PersistentRooted<JSObject*>* objHookProto = nullptr;
// Owner -> its hooks, weakly keyed: a hook lives at least as long as its owner, whatever a script
// does with the hook or with the owner's __hook (a hook collected first would end the native of a
// live object).
JS::PersistentRooted<JSObject*>* hooksOfOwners = nullptr;

// Adds a hook to the owner's entry. With hooks A, B and C made in turn, the entry is first A
// itself, then the array [A, B], then the same array with C at index 2.
void keepWhileOwnerLives(JSContext* cx, JS::HandleObject hook, JS::HandleObject owner) {
    if (!hooksOfOwners) {
        // The map is made on first use, so nothing is rooted until a hook has an owner.
        JSObject* map = JS::NewWeakMapObject(cx);
        if (!map) return;
        hooksOfOwners = new JS::PersistentRooted<JSObject*>(cx, map);
    }
    JS::RootedObject map(cx, hooksOfOwners->get());
    JS::HandleObject key = owner;
    JS::RootedValue held(cx);
    JS::RootedValue v(cx, JS::ObjectValue(*hook));
    if (!JS::GetWeakMapEntry(cx, map, key, &held)) return;
    // Most owners have one hook, kept as the entry itself; more go into an array.
    bool isArray = false;
    // An object that is not an array can only be the owner's single earlier hook, since this
    // function alone writes the entries.
    if (held.isObject() && !JS::IsArrayObject(cx, held, &isArray)) return;
    if (!held.isObject()) {
        JS::SetWeakMapEntry(cx, map, key, v);
        return;
    }
    JS::RootedObject array(cx, isArray ? &held.toObject() : JS::NewArrayObject(cx, 0));
    if (!array) return;
    uint32_t length = 0;
    // The earlier hook moves to index 0 and length becomes 1, the index where the new hook goes.
    if (!isArray && !JS_SetElement(cx, array, length++, held)) return;
    if (isArray && !JS::GetArrayLength(cx, array, &length)) return;
    if (!JS_SetElement(cx, array, length, v)) return;
    // Only a new array has to be stored; an existing one was extended in place.
    if (!isArray) {
        JS::RootedValue arrayValue(cx, JS::ObjectValue(*array));
        JS::SetWeakMapEntry(cx, map, key, arrayValue);
    }
}

JSObject* newHook(JSContext* cx, bool isRef) {
    JS::PersistentRooted<JSObject*>* proto = isRef ? refHookProto : objHookProto;
    JS::RootedObject p(cx, proto ? proto->get() : nullptr);
    // With a null prototype the hook still finalizes properly, because the finalizer comes from
    // the class and not from the prototype.
    return JS_NewObjectWithGivenProto(cx, isRef ? &refHookClass : &objHookClass, p);
}

bool hookConstructor(JSContext* cx, unsigned argc, JS::Value* vp, bool isRef) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject hook(cx, newHook(cx, isRef));
    // Without an object argument the script gets a hook that watches nothing.
    if (hook && argc > 0 && args[0].isObject()) {
        JS::RootedObject owner(cx, &args[0].toObject());
        recordHookOwner(hook, owner);
        keepWhileOwnerLives(cx, hook, owner);
    }
    if (hook)
        args.rval().setObject(*hook);
    else
        args.rval().setNull();
    return true;
}

// Persistent roots must be gone before their context is destroyed. Nulling the pointers makes a
// repeated call harmless and lets a later registration start afresh.
void dropHookPrototypes() {
    delete refHookProto;
    refHookProto = nullptr;
    delete objHookProto;
    objHookProto = nullptr;
    delete hooksOfOwners;
    hooksOfOwners = nullptr;
}

void registerHook(JSContext* cx, JS::HandleObject ns, bool isRef) {
    // A reference to the global pointer, so the assignment below replaces the stored root itself.
    JS::PersistentRooted<JSObject*>*& proto = isRef ? refHookProto : objHookProto;
    JSObject* p = JS_InitClass(cx, ns, nullptr, isRef ? &refHookClass : &objHookClass,
                               isRef ? RefFinalizeHook_jsConstructor : ObjFinalizeHook_jsConstructor, 0, nullptr,
                               nullptr, nullptr, nullptr);
    // Registering again replaces the earlier prototype root instead of leaking it.
    delete proto;
    proto = p ? new JS::PersistentRooted<JSObject*>(cx, p) : nullptr;
    jsb_add_teardown(dropHookPrototypes);
}

}  // namespace

void jsb_release_script_retains() {
    // Debts are collected first and paid after the walk, because a release may destroy a native
    // and change the set of proxies being walked.
    std::vector<std::pair<engine::Ref*, uint32_t>> owed;
    jsb_for_each_proxy(
        [](JSNativeProxy* record, void* data) {
            engine::Ref* native = record->ownerRef();
            if (!native || record->scriptRetains == 0) return;
            static_cast<std::vector<std::pair<engine::Ref*, uint32_t>>*>(data)->emplace_back(native,
                                                                                             record->scriptRetains);
            // Zeroed at once, so a second call or a later script release cannot pay the same debt
            // again.
            record->scriptRetains = 0;
        },
        &owed);
    // A record with two open retains gets exactly two releases here; references held by others are
    // untouched.
    for (auto& [native, count] : owed)
        for (uint32_t i = 0; i < count; ++i) native->release();
}

namespace {

// Keeps script retains and releases balanced per object: after two retains, a third release is
// logged and ignored, and the script still carries on normally.
bool retainOrRelease(JSContext* cx, unsigned argc, JS::Value* vp, bool retain) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx);
    if (!args.computeThis(cx, &self)) return false;
    JSNativeProxy* record = proxyForJSObject(self);
    engine::Ref* native = jsb_native_cast<engine::Ref>(record);
    if (!native) {
        jsb_report_precondition(cx, __FILE__, __LINE__, retain ? "js_engine_retain" : "js_engine_release",
                                "%s : Invalid Native Object", retain ? "js_engine_retain" : "js_engine_release");
        return false;
    }
    if (retain) {
        native->retain();
        ++record->scriptRetains;
    } else if (record->scriptRetains > 0) {
        // Counted down before the release, since that call may destroy the native and its record
        // with it.
        --record->scriptRetains;
        native->release();
    } else {
        // A release the script never retained would free an object the engine still holds.
        engine::log("js_engine_release : no retain of this object to undo; ignored");
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace

void attachFinalizeHook(JSContext* cx, JS::HandleObject target, bool isRef) {
    JS::RootedObject hook(cx, newHook(cx, isRef));
    if (!hook) return;
    // The owner must be recorded before the hook can be finalized, or its finalizer would find no
    // proxy to remove.
    recordHookOwner(hook, target);
    keepWhileOwnerLives(cx, hook, target);
    JS::RootedValue v(cx, JS::ObjectValue(*hook));
    // This property makes the hook visible to scripts; its lifetime does not depend on the
    // property, as the weak map holds it too.
    JS_SetProperty(cx, target, "__hook", v);
}

void jsb_RefFinalizeHook_register(JSContext* cx, JS::HandleObject ns) { registerHook(cx, ns, true); }
void jsb_ObjFinalizeHook_register(JSContext* cx, JS::HandleObject ns) { registerHook(cx, ns, false); }

bool RefFinalizeHook_jsConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return hookConstructor(cx, argc, vp, true);
}
bool ObjFinalizeHook_jsConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return hookConstructor(cx, argc, vp, false);
}

void RefFinalizeHook_jsFinalize(JS::GCContext*, JSObject* obj) { finalizeHook(obj, true); }
void ObjFinalizeHook_jsFinalize(JS::GCContext*, JSObject* obj) { finalizeHook(obj, false); }

bool js_engine_retain(JSContext* cx, unsigned argc, JS::Value* vp) { return retainOrRelease(cx, argc, vp, true); }
bool js_engine_release(JSContext* cx, unsigned argc, JS::Value* vp) { return retainOrRelease(cx, argc, vp, false); }

// Answers true without looking at `this`, so it does not tell whether a native is still attached.
bool js_get_nativeObj(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(true);
    return true;
}
