/*
 * Makes script objects for natives and ties each pair together with a registry record. The
 * factories share one path: create an object from the binding's class and prototype, create the
 * record, then root it or leave it weak. The getOr variants first look for a live record and
 * return its object, while the others make a new object on each call. A null binding gives no new
 * object, so callers must expect null.
 */
#include "jsb_native_objects.h"

#include <js/Object.h>

#include "jsb_finalize_hooks.h"

JSObject* jsb_new_object_for_binding(JSContext* cx, JSClassBinding* binding) {
    if (!binding || !binding->jsClass || !binding->prototype) return nullptr;
    JS::RootedObject proto(cx, binding->prototype->get());
    return JS_NewObjectWithGivenProto(cx, binding->jsClass, proto);
}

namespace {
// The record of a native as its type record files it: with the native itself when it is reference counted.
JSNativeProxy* recordOf(void* native, const JSClassBinding* binding) {
    return binding && binding->isRef ? proxyForRef(static_cast<engine::Ref*>(native)) : proxyForNative(native);
}
}  // namespace

// If the native already has a record, the new one becomes current and the older stays chained
// behind it. For a null native no record is made, and the object comes back unrooted.
JSObject* newJSObjectForRef(JSContext* cx, engine::Ref* native, JSClassBinding* binding, const char* label) {
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, binding));
    if (!obj) return nullptr;
    JSNativeProxy* proxy = createRefProxy(native, obj);
    addNamedRoot(cx, proxy, label);
    return obj;
}

JSObject* getOrNewJSObjectForRef(JSContext* cx, engine::Ref* native, JSClassBinding* binding, const char* label) {
    // A record whose object was collected is not returned, so the native then gets a new object.
    if (JSNativeProxy* p = proxyForRef(native)) return p->obj.get();
    return newJSObjectForRef(cx, native, binding, label);
}

JSObject* newJSObjectForAutoreleasedRef(JSContext* cx, engine::Ref* native, JSClassBinding* binding,
                                        const char* label) {
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, binding));
    // Returning here leaves the native without an autorelease call.
    if (!obj) return nullptr;
    JSNativeProxy* proxy = createRefProxy(native, obj);
    autoreleaseAndRoot(cx, proxy, native, label);
    return obj;
}

JSObject* getOrNewRootedJSObject(JSContext* cx, void* native, JSClassBinding* binding, const char* label) {
    // The found object is returned as it is: a weak record is not rooted by this call.
    if (JSNativeProxy* p = recordOf(native, binding)) return p->obj.get();
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, binding));
    if (!obj) return nullptr;
    addNamedRoot(cx, createProxy(native, obj), label);
    return obj;
}

// The object may be collected while the native lives on; a later call then makes another. An
// existing object is returned without touching its marker.
JSObject* getOrNewWeakJSObject(JSContext* cx, void* native, JSClassBinding* binding, const char* label) {
    if (JSNativeProxy* p = recordOf(native, binding)) return p->obj.get();
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, binding));
    if (!obj) return nullptr;
    JSNativeProxy* proxy = createProxy(native, obj);
    JS::RootedObject marker(cx, JS_NewPlainObject(cx));
    JS::RootedValue markerValue(cx, marker ? JS::ObjectValue(*marker) : JS::NullValue());
    JS_SetProperty(cx, obj, "__cppCreated", markerValue);
    if (proxy) proxy->cppCreated = marker != nullptr;
    return obj;
}

// The object is not rooted: it owns a native that nothing reference counts, so the native must go
// when the object is collected (a root would keep both forever).
JSObject* newJSObjectWithFinalizeHook(JSContext* cx, void* native, JSClassBinding* binding, const char* label) {
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, binding));
    if (!obj) return nullptr;
    createProxy(native, obj);
    jsb_set_script_owned_native(obj, native);
    attachFinalizeHook(cx, obj, false);
    return obj;
}

void jsb_set_script_owned_native(JS::HandleObject obj, void* native) {
    const JSClass* clasp = JS::GetClass(obj);
    // Slot 1 exists only in classes with at least two reserved slots. For other objects nothing is
    // stored, and jsb_script_owned_native returns null by the same test.
    if (native && jsb_is_binding_class(clasp) && JSCLASS_RESERVED_SLOTS(clasp) > 1)
        JS::SetReservedSlot(obj, 1, JS::PrivateValue(native));
}

void* jsb_script_owned_native(JSObject* obj) {
    if (!obj || !jsb_is_binding_class(JS::GetClass(obj)) || JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) < 2)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<void>(obj, 1);
}

void autoreleaseAndRoot(JSContext* cx, JSNativeProxy* proxy, engine::Ref* native, const char* label) {
    if (native) native->autorelease();
    addNamedRoot(cx, proxy, label);
}

// Unlike autoreleaseAndRoot, leaves the native's reference count alone.
void rootForRef(JSContext* cx, JSNativeProxy* proxy, engine::Ref* native, const char* label) {
    addNamedRoot(cx, proxy, label);
}

void bindNonRefNative(JSContext* cx, JSNativeProxy* proxy, void* native, const char* label) {}

// Frees oldProxy, so the caller must go on with the returned record, which is null when newNative
// is null.
JSNativeProxy* rebindJSObject(JSContext* cx, JS::HandleObject obj, JSNativeProxy* oldProxy, void* oldNative,
                              engine::Ref* newNative, const char* label) {
    if (oldProxy) {
        removeRoot(cx, oldProxy);
        removeProxy(oldProxy);
    }
    // An unbound class leaves the binding null, and jsb_native_cast then checks the native with a
    // dynamic_cast from engine::Ref.
    JSNativeProxy* proxy = createRefProxy(newNative, obj);
    // Known by its own class, if bound; never by the object's class, which it need not have.
    if (proxy) proxy->binding = newNative ? jsb_find_binding(typeid(*newNative).name()) : nullptr;
    addNamedRoot(cx, proxy, label);
    return proxy;
}

// The result carries no type check. For a reference-counted native it is the engine::Ref address,
// so cast it back to engine::Ref first, or use jsb_native_cast on the record.
void* jsb_native_of(JSContext* cx, JS::HandleObject obj) {
    JSNativeProxy* proxy = proxyForJSObject(obj);
    return proxy ? proxy->native : nullptr;
}
