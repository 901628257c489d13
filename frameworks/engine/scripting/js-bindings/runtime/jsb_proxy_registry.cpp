#include "jsb_proxy_registry.h"

#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/Object.h>
#include <js/TracingAPI.h>

#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "jsb_type_registry.h"

namespace {

using Hasher = js::MovableCellHasher<JSObject*>;

struct HookRecord {
    JS::Heap<JSObject*> owner;  // weak
    uint32_t ownerHash = 0;
    JSNativeProxy* ownerRecord = nullptr;  // cleared when the record goes first
};

struct Registry {
    std::unordered_map<uint64_t, HookRecord*> hooks;  // by hook id
    std::unordered_multimap<uint32_t, uint64_t> hooksByOwner;
    uint64_t nextHookId = 1;
    std::unordered_map<void*, JSNativeProxy*> nativeToProxy;
    std::unordered_multimap<uint32_t, JSNativeProxy*> objectToProxy;  // records not found through a slot
    std::unordered_multimap<JSNativeProxy*, uint64_t> hooksByRecord;  // the hooks that name a record
    JSNativeProxy* first = nullptr;                                   // every record (owned)
    size_t count = 0;
    size_t rooted = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::vector<std::pair<JSBGCParticipant, JSBGCParticipant>>& participants() {
    static std::vector<std::pair<JSBGCParticipant, JSBGCParticipant>> p;
    return p;
}

void traceRoots(JSTracer* trc, void*) {
    for (auto& p : participants())
        if (p.first) p.first(trc);
    for (JSNativeProxy* p = registry().first; p; p = p->next)
        if (p->rooted) JS::TraceEdge(trc, &p->obj, "rooted script object of a native");
}

void eraseObjectEntry(JSNativeProxy* proxy) {
    auto& map = registry().objectToProxy;
    auto range = map.equal_range(proxy->objHash);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == proxy) {
            map.erase(it);
            return;
        }
    }
}

void link(JSNativeProxy* proxy) {
    Registry& r = registry();
    proxy->next = r.first;
    if (r.first) r.first->prev = proxy;
    r.first = proxy;
    ++r.count;
}

void freeRecord(JSNativeProxy* proxy) {
    Registry& r = registry();
    if (proxy->rooted) --r.rooted;
    if (proxy->hooked) {
        // Its hooks find no owner any more.
        auto range = r.hooksByRecord.equal_range(proxy);
        for (auto it = range.first; it != range.second; ++it) {
            auto hook = r.hooks.find(it->second);
            if (hook != r.hooks.end()) hook->second->ownerRecord = nullptr;
        }
        r.hooksByRecord.erase(proxy);
    }
    if (proxy->prev)
        proxy->prev->next = proxy->next;
    else
        r.first = proxy->next;
    if (proxy->next) proxy->next->prev = proxy->prev;
    --r.count;
    delete proxy;
}

// A hook names the record; the record, when it goes first, unnames itself.
void nameOwnerRecord(uint64_t hookId, HookRecord* hook, JSNativeProxy* proxy) {
    if (hook->ownerRecord == proxy) return;
    Registry& r = registry();
    if (JSNativeProxy* old = hook->ownerRecord) {
        auto range = r.hooksByRecord.equal_range(old);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == hookId) {
                r.hooksByRecord.erase(it);
                break;
            }
        }
    }
    hook->ownerRecord = proxy;
    if (!proxy) return;
    proxy->hooked = true;
    r.hooksByRecord.emplace(proxy, hookId);
}

// After marking: weak records follow moved objects; records of dead objects are marked, and go
// when their finalizer runs or, for objects without one of ours, when the collection ends (finalize
// hooks of the same collection may still need them).
void sweepWeak(JSTracer* trc, void*) {
    for (auto& p : participants())
        if (p.second) p.second(trc);
    Registry& r = registry();
    for (JSNativeProxy* p = r.first; p; p = p->next) {
        if (p->rooted || p->objectDead || !p->obj.unbarrieredGet()) continue;
        if (!JS_UpdateWeakPointerAfterGC(trc, &p->obj)) p->objectDead = true;
    }
    for (auto& entry : r.hooks) {
        if (entry.second->owner.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &entry.second->owner);
    }
}

void eraseHookIndex(uint64_t hookId, uint32_t ownerHash) {
    auto& index = registry().hooksByOwner;
    auto range = index.equal_range(ownerHash);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == hookId) {
            index.erase(it);
            return;
        }
    }
}

// A newly bound object may be the owner of hooks made before it had a record.
void noteOwnerBound(JSObject* obj, uint32_t hash, JSNativeProxy* proxy) {
    Registry& r = registry();
    auto range = r.hooksByOwner.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        auto rec = r.hooks.find(it->second);
        if (rec != r.hooks.end() && rec->second->owner.unbarrieredGet() == obj) {
            nameOwnerRecord(rec->first, rec->second, proxy);
        }
    }
}

}  // namespace

void jsb_add_gc_participant(JSBGCParticipant trace, JSBGCParticipant sweepWeak) {
    for (auto& p : participants())
        if (p.first == trace && p.second == sweepWeak) return;
    participants().emplace_back(trace, sweepWeak);
}

namespace {
void afterCollection(JS::GCContext*, JSFinalizeStatus status, void*) {
    if (status != JSFINALIZE_COLLECTION_END) return;
    std::vector<JSNativeProxy*> dead;
    for (JSNativeProxy* p = registry().first; p; p = p->next)
        if (p->objectDead) dead.push_back(p);
    for (JSNativeProxy* p : dead) removeProxy(p);
}
}  // namespace

void proxyRegistryAttach(JSContext* cx) {
    JS_AddExtraGCRootsTracer(cx, traceRoots, nullptr);
    JS_AddWeakPointerZonesCallback(cx, sweepWeak, nullptr);
    JS_AddFinalizeCallback(cx, afterCollection, nullptr);
}

void proxyRegistryDetach(JSContext* cx) {
    JS_RemoveExtraGCRootsTracer(cx, traceRoots, nullptr);
    JS_RemoveWeakPointerZonesCallback(cx, sweepWeak);
    JS_RemoveFinalizeCallback(cx, afterCollection);
}

JSNativeProxy* proxyForUnboundClassObject(JSObject* o) {
    if (!o || !Hasher::hasHash(o)) return nullptr;
    auto range = registry().objectToProxy.equal_range(Hasher::hash(o));
    for (auto it = range.first; it != range.second; ++it) {
        JSNativeProxy* p = it->second;
        if (!p->objectDead && p->obj.unbarrieredGet() == o) return p;
    }
    return nullptr;
}

JSNativeProxy* proxyForNative(void* native) {
    if (!native) return nullptr;
    auto& map = registry().nativeToProxy;
    auto it = map.find(native);
    // A record whose object was collected is on its way out: the native needs a new object.
    return it == map.end() || it->second->objectDead ? nullptr : it->second;
}

JSNativeProxy* proxyForRef(engine::Ref* native) {
    if (!native) return nullptr;
    if (auto* p = static_cast<JSNativeProxy*>(native->_scriptObject)) {
        if (p->isEntry) return p->objectDead ? nullptr : p;
    }
    return proxyForNative(native);  // bound without a type record
}

JSNativeProxy* currentProxyOfNative(const JSNativeProxy* record) {
    if (!record || !record->native) return nullptr;
    if (engine::Ref* ref = record->ownerRef()) return proxyForRef(ref);
    auto& map = registry().nativeToProxy;
    auto it = map.find(record->native);
    return it == map.end() || it->second->objectDead ? nullptr : it->second;
}

JSNativeProxy* proxyForFinalizingObject(JSObject* obj) {
    if (!obj || !jsb_binding_for_class(JS::GetClass(obj))) return nullptr;
    const JS::Value& v = JS::GetReservedSlot(obj, kProxySlot);
    return v.isUndefined() ? nullptr : static_cast<JSNativeProxy*>(v.toPrivate());
}

namespace {

JSBRecordHook g_refBound = nullptr;

JSNativeProxy* bind(void* native, engine::Ref* ref, JS::HandleObject obj, JSClassBinding* binding) {
    if (!native || !obj) return nullptr;
    Registry& r = registry();
    // An object bound again drops its old record, root included.
    if (JSNativeProxy* old = proxyForJSObject(obj)) removeProxy(old);
    JSClassBinding* classBinding = jsb_binding_for_class(JS::GetClass(obj));
    uint32_t hash = 0;
    if (!classBinding) {
        if (!Hasher::ensureHash(obj.get())) return nullptr;
        hash = Hasher::hash(obj.get());
    }

    auto* proxy = new JSNativeProxy();
    proxy->native = native;
    proxy->obj = obj.get();
    proxy->binding = binding ? binding : classBinding;
    link(proxy);
    if (ref) {
        // The newest record is the native's; older ones stay reachable for the native's end.
        auto* newest = static_cast<JSNativeProxy*>(ref->_scriptObject);
        if (newest) newest->isEntry = false;
        proxy->olderRecord = newest;
        proxy->nativeAlive = true;
        proxy->isEntry = true;
        ref->_scriptObject = proxy;
    } else {
        r.nativeToProxy[native] = proxy;
    }
    if (classBinding) {
        proxy->inSlot = true;
        JS::SetReservedSlot(obj, kProxySlot, JS::PrivateValue(proxy));
    } else {
        proxy->objHash = hash;
        r.objectToProxy.emplace(hash, proxy);
    }
    // Hooks made before the object was bound wait for its record (their owner has a hash).
    if (!r.hooksByOwner.empty() && Hasher::hasHash(obj.get()))
        noteOwnerBound(obj.get(), Hasher::hash(obj.get()), proxy);
    if (ref && g_refBound) g_refBound(proxy, obj);
    return proxy;
}

// Takes a record out of its native's chain. The native's entry goes even when it names a newer
// record, except for a record whose object was collected: the newer record is then the native's.
void unbindFromRef(JSNativeProxy* proxy) {
    engine::Ref* ref = proxy->ownerRef();
    auto* head = static_cast<JSNativeProxy*>(ref->_scriptObject);
    if (head && head->isEntry && (!proxy->objectDead || head == proxy)) head->isEntry = false;
    engine::ScriptObjectRecord** link = &ref->_scriptObject;
    while (*link && *link != proxy) link = &(*link)->olderRecord;
    if (*link) *link = proxy->olderRecord;
    proxy->olderRecord = nullptr;
    proxy->nativeAlive = false;
}

}  // namespace

JSNativeProxy* createProxy(void* native, JS::HandleObject obj, JSClassBinding* binding) {
    JSClassBinding* known = binding ? binding : (obj ? jsb_binding_for_class(JS::GetClass(obj)) : nullptr);
    if (known && known->isRef) return bind(native, static_cast<engine::Ref*>(native), obj, binding);
    return bind(native, nullptr, obj, binding);
}

JSNativeProxy* createRefProxy(engine::Ref* native, JS::HandleObject obj, JSClassBinding* binding) {
    return bind(native, native, obj, binding);
}

void removeProxy(JSNativeProxy* proxy) {
    if (!proxy) return;
    Registry& r = registry();
    if (proxy->nativeAlive) {
        unbindFromRef(proxy);
    } else {
        auto nativeIt = r.nativeToProxy.find(proxy->native);
        // The native's entry goes even when it names a newer record, except for a record whose object
        // was collected: the newer record is then the native's live binding.
        if (nativeIt != r.nativeToProxy.end() && (!proxy->objectDead || nativeIt->second == proxy))
            r.nativeToProxy.erase(nativeIt);
    }
    if (proxy->inSlot) {
        // The object forgets the record, unless it is dead or the collector is at work (a finalizer).
        JSObject* o = proxy->obj.unbarrieredGet();
        if (o && !proxy->objectDead && !JS::RuntimeHeapIsCollecting()) {
            const JS::Value& v = JS::GetReservedSlot(o, kProxySlot);
            if (!v.isUndefined() && v.toPrivate() == proxy) JS::SetReservedSlot(o, kProxySlot, JS::UndefinedValue());
        }
    } else {
        eraseObjectEntry(proxy);
    }
    freeRecord(proxy);
}

void removeEitherProxy(JSNativeProxy* byNative, JSNativeProxy* byObject) {
    if (byNative)
        removeProxy(byNative);
    else if (byObject)
        removeProxy(byObject);
}

bool addNamedRoot(JSContext* cx, JSNativeProxy* proxy, const char* label) {
    if (!proxy) return false;
    if (!proxy->rooted) {
        proxy->rooted = true;
        ++registry().rooted;
    }
    return true;
}

void removeRoot(JSContext* cx, JSNativeProxy* proxy) {
    if (!proxy || !proxy->rooted) return;
    proxy->rooted = false;
    --registry().rooted;
}

void discardNativeProxy(JSContext* cx, void* native) {
    if (JSNativeProxy* p = proxyForNative(native)) {
        removeRoot(cx, p);
        removeProxy(p);
    }
}

void discardRefProxy(JSContext* cx, engine::Ref* native) {
    if (JSNativeProxy* p = proxyForRef(native)) {
        removeRoot(cx, p);
        removeProxy(p);
    }
}

void unrootAllProxies(JSContext* cx) {
    Registry& r = registry();
    r.nativeToProxy.clear();
    r.objectToProxy.clear();
    std::vector<JSNativeProxy*> all;
    all.reserve(r.count);
    for (JSNativeProxy* p = r.first; p; p = p->next) all.push_back(p);
    for (JSNativeProxy* p : all) {
        if (engine::Ref* ref = p->ownerRef()) {
            ref->_scriptObject = nullptr;
            p->nativeAlive = false;
        }
        // Objects that outlive this (finalized with the context) must not find a freed record.
        JSObject* o = p->obj.unbarrieredGet();
        if (p->inSlot && o && !p->objectDead && !JS::RuntimeHeapIsCollecting())
            JS::SetReservedSlot(o, kProxySlot, JS::UndefinedValue());
        freeRecord(p);
    }
    r.hooksByRecord.clear();
    r.rooted = 0;
    for (auto& entry : r.hooks) delete entry.second;
    r.hooks.clear();
    r.hooksByOwner.clear();
}

void recordHookOwner(JS::HandleObject hook, JS::HandleObject owner) {
    if (!hook || !owner) return;
    if (JS::GetReservedSlot(hook, 0).isDouble()) return;  // the hook has its owner already
    Registry& r = registry();
    if (!Hasher::ensureHash(owner.get())) return;
    auto* rec = new HookRecord();
    rec->owner = owner.get();
    rec->ownerHash = Hasher::hash(owner.get());
    uint64_t id = r.nextHookId++;
    r.hooks[id] = rec;
    nameOwnerRecord(id, rec, proxyForJSObject(owner));
    r.hooksByOwner.emplace(rec->ownerHash, id);
    JS::SetReservedSlot(hook, 0, JS::DoubleValue(static_cast<double>(id)));
}

JSNativeProxy* takeHookOwner(JSObject* hook) {
    if (!hook) return nullptr;
    const JS::Value& v = JS::GetReservedSlot(hook, 0);
    if (!v.isDouble()) return nullptr;
    Registry& r = registry();
    auto it = r.hooks.find(static_cast<uint64_t>(v.toDouble()));
    if (it == r.hooks.end()) return nullptr;
    HookRecord* rec = it->second;
    uint64_t id = it->first;
    eraseHookIndex(id, rec->ownerHash);
    JSNativeProxy* owner = rec->ownerRecord;
    nameOwnerRecord(id, rec, nullptr);
    r.hooks.erase(it);
    delete rec;
    return owner;
}

size_t hookCount() { return registry().hooks.size(); }

void jsb_set_ref_bound_hook(JSBRecordHook hook) { g_refBound = hook; }

void jsb_for_each_proxy(void (*fn)(JSNativeProxy* record, void* data), void* data) {
    for (JSNativeProxy* p = registry().first; p; p = p->next) fn(p, data);
}

size_t proxyCount() { return registry().count; }
size_t rootedProxyCount() { return registry().rooted; }
