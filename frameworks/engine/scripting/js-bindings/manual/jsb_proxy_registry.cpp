/*
 * Links native objects to their script objects through heap records that can be found by native
 * pointer, by object hash or by id. The object map owns the records, and removing one takes it out
 * of the maps before it is deleted. A rooted record keeps its object alive through the tracer; an
 * unrooted one is weak, follows its object when it moves and goes after the object dies. Both
 * depend on proxyRegistryAttach having installed the collector callbacks on the context.
 */
#include "jsb_proxy_registry.h"

#include <js/GCAPI.h>
#include <js/Object.h>
#include <js/TracingAPI.h>

#include <unordered_map>
#include <vector>

#include "jsb_type_registry.h"

namespace {

using Hasher = js::MovableCellHasher<JSObject*>;

struct Registry {
    std::unordered_map<void*, JSNativeProxy*> nativeToProxy;
    std::unordered_multimap<uint32_t, JSNativeProxy*> objectToProxy;  // owns the records
    std::unordered_map<uint64_t, JSNativeProxy*> byId;
    uint64_t nextId = 1;
    size_t rooted = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

void traceRoots(JSTracer* trc, void*) {
    for (auto& entry : registry().objectToProxy) {
        JSNativeProxy* p = entry.second;
        if (p->rooted) JS::TraceEdge(trc, &p->obj, p->rootLabel);
    }
}

// Records can share a hash, so the record pointer decides. The hash comes from the record because
// the object may already be dead.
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

void freeRecord(JSNativeProxy* proxy) {
    Registry& r = registry();
    if (proxy->rooted) --r.rooted;
    r.byId.erase(proxy->id);
    delete proxy;
}


// After marking: weak records follow moved objects; records of dead objects without a finalizer
// of ours go now, the others when their finalizer runs.
void sweepWeak(JSTracer* trc, void*) {
    Registry& r = registry();
    std::vector<JSNativeProxy*> dead;
    for (auto& entry : r.objectToProxy) {
        JSNativeProxy* p = entry.second;
        if (p->rooted || p->objectDead || !p->obj.unbarrieredGet()) continue;
        if (!JS_UpdateWeakPointerAfterGC(trc, &p->obj)) {
            p->objectDead = true;
            if (!p->objectFinalizes) dead.push_back(p);
        }
    }
    // Removal waits until the loop is over, since erasing from the map inside it would invalidate
    // the iterator.
    for (JSNativeProxy* p : dead) removeProxy(p);
}

}  // namespace

void proxyRegistryAttach(JSContext* cx) {
    JS_AddExtraGCRootsTracer(cx, traceRoots, nullptr);
    JS_AddWeakPointerZonesCallback(cx, sweepWeak, nullptr);
}

void proxyRegistryDetach(JSContext* cx) {
    JS_RemoveExtraGCRootsTracer(cx, traceRoots, nullptr);
    JS_RemoveWeakPointerZonesCallback(cx, sweepWeak);
}

JSNativeProxy* proxyForJSObject(JS::HandleObject obj) {
    if (!obj) return nullptr;
    JSObject* o = obj.get();
    if (!Hasher::hasHash(o)) return nullptr;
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
    return it == map.end() ? nullptr : it->second;
}

// Goes by the id in the reserved slot rather than by the object's hash. Ids are not reused, so a
// slot left over from a removed record finds nothing instead of another object's record.
JSNativeProxy* proxyForFinalizingObject(JSObject* obj) {
    if (!obj || !jsb_is_binding_class(JS::GetClass(obj))) return nullptr;
    const JS::Value& v = JS::GetReservedSlot(obj, kProxySlot);
    if (!v.isDouble()) return nullptr;
    auto& byId = registry().byId;
    auto it = byId.find(static_cast<uint64_t>(v.toDouble()));
    return it == byId.end() ? nullptr : it->second;
}

JSNativeProxy* createProxy(void* native, JS::HandleObject obj) {
    if (!native || !obj) return nullptr;
    Registry& r = registry();
    // An object bound again drops its old record, root included.
    if (JSNativeProxy* old = proxyForJSObject(obj)) removeProxy(old);
    if (!Hasher::ensureHash(obj.get())) return nullptr;
    uint32_t hash = Hasher::hash(obj.get());

    auto* proxy = new JSNativeProxy();
    proxy->native = native;
    proxy->obj = obj.get();
    proxy->objHash = hash;
    proxy->id = r.nextId++;
    r.byId[proxy->id] = proxy;
    // A native bound a second time now leads to the new record; the older one stays reachable from
    // its own object.
    r.nativeToProxy[native] = proxy;
    r.objectToProxy.emplace(hash, proxy);
    const JSClass* clasp = JS::GetClass(obj);
    if (jsb_is_binding_class(clasp) && JSCLASS_RESERVED_SLOTS(clasp) > kProxySlot) {
        JS::SetReservedSlot(obj, kProxySlot, JS::DoubleValue(static_cast<double>(proxy->id)));
        // Tells sweepWeak whether to leave a dead object's record to the finalizer, which finds it
        // by the id just stored, or to remove it itself.
        proxy->objectFinalizes = clasp->cOps && clasp->cOps->finalize;
    }
    return proxy;
}

void removeProxy(JSNativeProxy* proxy) {
    if (!proxy) return;
    Registry& r = registry();
    auto nativeIt = r.nativeToProxy.find(proxy->native);
    // The native's entry goes even when it names a newer record.
    if (nativeIt != r.nativeToProxy.end()) r.nativeToProxy.erase(nativeIt);
    // The record must be freed last, because eraseObjectEntry reads the hash from it.
    eraseObjectEntry(proxy);
    freeRecord(proxy);
}

void removeEitherProxy(JSNativeProxy* byNative, JSNativeProxy* byObject) {
    if (byNative) removeProxy(byNative);
    else if (byObject) removeProxy(byObject);
}

// Roots do not nest: rooting twice counts once and replaces the label, and a single removeRoot
// undoes both. Only the label's pointer is kept, so the text must outlive the root.
bool addNamedRoot(JSContext* cx, JSNativeProxy* proxy, const char* label) {
    if (!proxy) return false;
    if (!proxy->rooted) {
        proxy->rooted = true;
        ++registry().rooted;
    }
    proxy->rootLabel = label ? label : "";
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

// Deletes the records as well as the roots, so record pointers handed out earlier become invalid.
// They are copied out first so that the owning map is empty before they are freed. A finalizer
// that runs later finds its id gone and gets null.
void unrootAllProxies(JSContext* cx) {
    Registry& r = registry();
    r.nativeToProxy.clear();
    std::vector<JSNativeProxy*> all;
    all.reserve(r.objectToProxy.size());
    for (auto& entry : r.objectToProxy) all.push_back(entry.second);
    r.objectToProxy.clear();
    for (JSNativeProxy* p : all) freeRecord(p);
    r.byId.clear();
    r.rooted = 0;
}

size_t proxyCount() { return registry().objectToProxy.size(); }
size_t rootedProxyCount() { return registry().rooted; }
