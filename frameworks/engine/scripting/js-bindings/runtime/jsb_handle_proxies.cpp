#include "jsb_handle_proxies.h"

#include <js/Object.h>
#include <js/TracingAPI.h>
#include <uthash.h>

#include <unordered_set>

#include "jsb_proxy_registry.h"

namespace {

// Full-width keys: a handle is a 64-bit address.
struct HandleEntry {
    void* handle;
    JS::Heap<JSObject*> jsobj;  // weak
    UT_hash_handle hh;
};

HandleEntry* g_handles = nullptr;
std::unordered_set<CHandleProxy*> g_proxies;
std::unordered_set<const JSClass*> g_handleClasses;

void trace(JSTracer* trc) {
    for (CHandleProxy* p : g_proxies)
        if (p->rooted) JS::TraceEdge(trc, &p->jsobj, p->rootLabel);
}

void sweep(JSTracer* trc) {
    for (CHandleProxy* p : g_proxies)
        if (!p->rooted && p->jsobj.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &p->jsobj);
    for (HandleEntry* e = g_handles; e; e = static_cast<HandleEntry*>(e->hh.next))
        if (e->jsobj.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &e->jsobj);
}

void joinCollector() {
    static bool joined = false;
    if (!joined) {
        jsb_add_gc_participant(trace, sweep);
        joined = true;
    }
}

}  // namespace

void markHandleClass(const JSClass* clasp) {
    if (clasp) g_handleClasses.insert(clasp);
}

void setCHandleProxy(JS::HandleObject obj, void* handle, int32_t flags) {
    if (!obj || !g_handleClasses.count(JS::GetClass(obj))) return;
    joinCollector();
    auto* proxy = new CHandleProxy();
    proxy->flags = flags;
    proxy->handle = handle;
    proxy->jsobj = obj.get();
    g_proxies.insert(proxy);
    // A proxy that the object had already is replaced (and no longer traced), not freed.
    if (CHandleProxy* old = getCHandleProxy(obj)) g_proxies.erase(old);
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(proxy));
}

CHandleProxy* getCHandleProxy(JSObject* obj) {
    // Only our physics classes keep a proxy in slot 0; other objects have none.
    if (!obj || !g_handleClasses.count(JS::GetClass(obj))) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<CHandleProxy>(obj, 0);
}

void deleteCHandleProxy(JSObject* obj) {
    CHandleProxy* proxy = getCHandleProxy(obj);
    if (!proxy) return;
    JS::SetReservedSlot(obj, 0, JS::UndefinedValue());
    g_proxies.erase(proxy);
    delete proxy;
}

void rootCHandleProxy(CHandleProxy* proxy, const char* label) {
    if (!proxy) return;
    proxy->rooted = true;
    proxy->rootLabel = label ? label : "";
}

void unrootCHandleProxy(CHandleProxy* proxy) {
    if (proxy) proxy->rooted = false;
}

void mapHandleToJSObject(JS::HandleObject obj, void* handle) {
    joinCollector();
    auto* entry = new HandleEntry();
    entry->handle = handle;
    entry->jsobj = obj.get();
    HASH_ADD_PTR(g_handles, handle, entry);
}

JSObject* jsObjectForHandle(void* handle) {
    HandleEntry* entry = nullptr;
    HASH_FIND_PTR(g_handles, &handle, entry);
    return entry ? entry->jsobj.get() : nullptr;
}

void unmapHandle(void* handle) {
    HandleEntry* entry = nullptr;
    HASH_FIND_PTR(g_handles, &handle, entry);
    if (!entry) return;
    HASH_DEL(g_handles, entry);
    delete entry;
}

size_t handleEntryCount() { return HASH_COUNT(g_handles); }
