/*
 * Keeps two separate links between native handles and script objects: slot 0 of an object leads to
 * its record, and a hash table leads from a handle to its objects. Both hold the objects weakly,
 * except that a rooted record keeps its object alive. One collector callback traces the rooted
 * records, the other updates or clears the weak pointers. Changing a record leaves the table as it
 * was, and the reverse.
 */
#include "jsb_handle_proxies.h"

#include <js/Object.h>
#include <js/TracingAPI.h>
#include <uthash.h>

#include <unordered_set>
#include <vector>

#include "jsb_proxy_registry.h"

namespace {

// Full-width keys: a handle is a 64-bit address. One entry per handle, with its objects oldest
// first (weak: a collected object leaves a null until its finalizer unmaps it).
struct HandleEntry {
    void* handle;
    std::vector<JS::Heap<JSObject*>> objects;
    UT_hash_handle hh;
};

HandleEntry* g_handles = nullptr;
// Counts objects, not handles: two objects on one handle count as 2, and a collected one counts
// until it is unmapped.
size_t g_entryCount = 0;
std::unordered_set<CHandleProxy*> g_proxies;
std::unordered_set<const JSClass*> g_handleClasses;

void trace(JSTracer* trc) {
    for (CHandleProxy* p : g_proxies)
        if (p->rooted) JS::TraceEdge(trc, &p->jsobj, p->rootLabel);
}

// Rooted records are skipped because tracing has already updated them. The table's pointers never
// root anything, so they are updated whatever the records say.
void sweep(JSTracer* trc) {
    for (CHandleProxy* p : g_proxies)
        if (!p->rooted && p->jsobj.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &p->jsobj);
    for (HandleEntry* e = g_handles; e; e = static_cast<HandleEntry*>(e->hh.next))
        for (JS::Heap<JSObject*>& o : e->objects)
            if (o.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &o);
}

// Has to run before the first object is stored, or a collection could move or free that object and
// leave a stale pointer here.
void joinCollector() {
    static bool joined = false;
    if (!joined) {
        jsb_add_gc_participant(trace, sweep);
        joined = true;
    }
}

HandleEntry* findEntry(void* handle) {
    HandleEntry* entry = nullptr;
    HASH_FIND_PTR(g_handles, &handle, entry);
    return entry;
}

// May free the entry, so callers must not touch it afterwards. As no empty entry stays in the
// table, unmapHandle can pop without a check.
void dropIfEmpty(HandleEntry* entry) {
    if (!entry->objects.empty()) return;
    HASH_DEL(g_handles, entry);
    delete entry;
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
    // The old record is read before slot 0 is overwritten, and leaves g_proxies before it is
    // freed, because the collector callbacks walk that set.
    CHandleProxy* old = getCHandleProxy(obj);
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(proxy));
    if (old) {
        g_proxies.erase(old);
        delete old;
    }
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
    // Only the pointer is kept, so the label's text must outlive the root.
    proxy->rootLabel = label ? label : "";
}

void unrootCHandleProxy(CHandleProxy* proxy) {
    if (proxy) proxy->rooted = false;
}

void mapHandleToJSObject(JS::HandleObject obj, void* handle) {
    joinCollector();
    HandleEntry* entry = findEntry(handle);
    if (!entry) {
        entry = new HandleEntry();
        entry->handle = handle;
        // The table keys on the field inside the entry, so entry->handle is set first and must not
        // change while the entry is linked.
        HASH_ADD_PTR(g_handles, handle, entry);
    }
    entry->objects.emplace_back(obj.get());
    ++g_entryCount;
}

JSObject* jsObjectForHandle(void* handle) {
    HandleEntry* entry = findEntry(handle);
    if (!entry) return nullptr;
    // With objects [A, B, null] this skips the collected one and returns B.
    for (auto it = entry->objects.rbegin(); it != entry->objects.rend(); ++it)
        if (JSObject* obj = it->get()) return obj;
    return nullptr;
}

void unmapHandle(void* handle) {
    HandleEntry* entry = findEntry(handle);
    if (!entry) return;
    entry->objects.pop_back();
    --g_entryCount;
    dropIfEmpty(entry);
}

void unmapHandleObject(void* handle, JSObject* obj) {
    HandleEntry* entry = findEntry(handle);
    if (!entry) return;
    auto& objects = entry->objects;
    // Walks backwards so that an erase never shifts an unvisited element. For A, [A, null, B, A]
    // becomes [B] and the count drops by 3.
    for (size_t i = objects.size(); i-- > 0;) {
        JSObject* o = objects[i].unbarrieredGet();
        if (o == obj || !o) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            --g_entryCount;
        }
    }
    dropIfEmpty(entry);
}

size_t handleEntryCount() { return g_entryCount; }
