#pragma once
// Ties each native object to its one script object.
//
// The collector moves objects, so no table here is keyed by an object's address. An object of a
// bound class holds its record in reserved slot 0, so the native behind it is one load away;
// objects of other classes (plain objects bound by a script class's ctor) are found through their
// stable hash (a unique id kept by the engine). The record's object slot is traced (rooted records)
// or updated after each collection (weak records).
#include <jsapi.h>

#include <cstdint>
#include <string>

#include <js/Object.h>

#include "base/ScriptSupport.h"
#include "jsb_type_registry.h"

struct JSClassBinding;
namespace engine {
class Ref;
}

// A reference-counted native knows its records itself (engine::Ref::_scriptObject, the engine's
// view of this record); other natives are found through a table.
struct JSNativeProxy : engine::ScriptObjectRecord {
    void* native = nullptr;
    JS::Heap<JSObject*> obj;            // traced while rooted, weakly updated otherwise
    JSClassBinding* binding = nullptr;  // the type record the native is known by, when known
    JSNativeProxy* prev = nullptr;      // every record, for tracing and sweeping
    JSNativeProxy* next = nullptr;
    uint32_t objHash = 0;        // stable hash of the object, when not found through its slot
    bool inSlot = false;         // the object holds this record in reserved slot 0
    bool isEntry = false;        // the record its reference-counted native is known by
    bool hooked = false;         // a finalize hook names this record (its entry in the hook index)
    bool rooted = false;         // a named root holds the object
    bool cppCreated = false;     // the native belongs to native code (the object has __cppCreated)
    bool objectDead = false;     // the object was collected; its finalizer may still come
    uint32_t scriptRetains = 0;  // retains made through the object's retain(), which release() may undo

    // The reference-counted native whose chain holds this record, while it lives.
    engine::Ref* ownerRef() const { return nativeAlive ? static_cast<engine::Ref*>(native) : nullptr; }
};

// Reserved slot of binding-class objects that holds the record.
constexpr uint32_t kProxySlot = 0;

// Other native tables of script objects join the registry's tracing (strong edges) and its sweep
// after marking (weak edges); both run on every context.
using JSBGCParticipant = void (*)(JSTracer* trc);
void jsb_add_gc_participant(JSBGCParticipant trace, JSBGCParticipant sweepWeak);

// Installs the tracer and the weak-pointer sweep on a new context / removes them.
void proxyRegistryAttach(JSContext* cx);
void proxyRegistryDetach(JSContext* cx);

// Objects of other classes than bound ones (found by their hash).
JSNativeProxy* proxyForUnboundClassObject(JSObject* obj);

// The record of a script object: for an object of a bound class, what its slot holds.
JSNativeProxy* proxyForJSObject(JS::HandleObject obj);
// The record of a native that is not reference counted (or of one bound without a type record).
JSNativeProxy* proxyForNative(void* native);
// The record of a reference-counted native.
JSNativeProxy* proxyForRef(engine::Ref* native);
// The record the native of a record is known by now, or null.
JSNativeProxy* currentProxyOfNative(const JSNativeProxy* record);
// The record of an object being finalized (read from its reserved slot; no lookup by hash).
JSNativeProxy* proxyForFinalizingObject(JSObject* obj);

// Binds the object to the native. The binding is the type record the native is known by (default:
// that of the object's class, for objects of bound classes); a binding of a reference-counted class
// files the record with the native itself.
JSNativeProxy* createProxy(void* native, JS::HandleObject obj, JSClassBinding* binding = nullptr);
JSNativeProxy* createRefProxy(engine::Ref* native, JS::HandleObject obj, JSClassBinding* binding = nullptr);
void removeProxy(JSNativeProxy* proxy);
void removeEitherProxy(JSNativeProxy* byNative, JSNativeProxy* byObject);
void discardNativeProxy(JSContext* cx, void* native);
void discardRefProxy(JSContext* cx, engine::Ref* native);
void unrootAllProxies(JSContext* cx);

// Named roots on a record's object slot; adding twice leaves one root.
bool addNamedRoot(JSContext* cx, JSNativeProxy* proxy, const char* label);
void removeRoot(JSContext* cx, JSNativeProxy* proxy);

// Finalize hooks: a hook object watches an owner object. The owner's record is resolved when the
// hook is made and whenever the owner is bound later, so that the hook's finalizer never has to
// look an object up while the collector runs. The hook's class keeps the hook id in slot 0.
void recordHookOwner(JS::HandleObject hook, JS::HandleObject owner);
// Removes the hook's entry; the owner's record at that time, or null.
JSNativeProxy* takeHookOwner(JSObject* hookBeingFinalized);
size_t hookCount();

// Called for every new record of a reference-counted native, with its object.
using JSBRecordHook = void (*)(JSNativeProxy* record, JS::HandleObject obj);
void jsb_set_ref_bound_hook(JSBRecordHook hook);
// Calls fn for every live record.
void jsb_for_each_proxy(void (*fn)(JSNativeProxy* record, void* data), void* data);

JSB_ALWAYS_INLINE JSNativeProxy* proxyForJSObject(JS::HandleObject obj) {
    JSObject* o = obj.get();
    if (!o) return nullptr;
    if (!jsb_binding_for_class(JS::GetClass(o))) return proxyForUnboundClassObject(o);
    const JS::Value& v = JS::GetReservedSlot(o, kProxySlot);
    if (v.isUndefined()) return nullptr;  // the prototype, or not bound yet
    auto* p = static_cast<JSNativeProxy*>(v.toPrivate());
    return p->objectDead ? nullptr : p;
}

// Number of live records (leak checks in tests).
size_t proxyCount();
size_t rootedProxyCount();
