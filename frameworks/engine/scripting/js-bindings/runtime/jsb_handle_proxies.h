#pragma once
// Ties physics handles (plain C structures without reference counts) to their script objects.
#include <jsapi.h>

#include <cstdint>

// Private data of a script object that stands for a physics handle.
struct CHandleProxy {
    int32_t flags;  // 0: the object owns the handle (its finalizer frees it); 1: borrowed
    void* handle;
    JS::Heap<JSObject*> jsobj;  // weakly updated; traced while a space roots it
    bool rooted = false;
    const char* rootLabel = "";
    uint64_t tag = 0;  // the module's mark of the native this record was made for (0: none)
};

// Classes whose objects carry a CHandleProxy in reserved slot 0.
void markHandleClass(const JSClass* clasp);

// Gives the object a new record; a record it had is freed (a rooted one stops being traced).
void setCHandleProxy(JS::HandleObject obj, void* handle, int32_t flags);
CHandleProxy* getCHandleProxy(JSObject* obj);
void deleteCHandleProxy(JSObject* obj);

// Keeps the proxy's object alive (named root) while, for example, its body is in a space.
void rootCHandleProxy(CHandleProxy* proxy, const char* label);
void unrootCHandleProxy(CHandleProxy* proxy);

// handle -> script object; the newest live entry of a handle is found first.
void mapHandleToJSObject(JS::HandleObject obj, void* handle);
JSObject* jsObjectForHandle(void* handle);
// Removes the newest entry of the handle.
void unmapHandle(void* handle);
// Removes the object's own entry for the handle (and entries of collected objects); safe in a
// finalizer of that object.
void unmapHandleObject(void* handle, JSObject* obj);
size_t handleEntryCount();
