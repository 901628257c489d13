#pragma once
// The registry of the Chipmunk objects that scripts can reach. Scripts name a native by a small
// positive id (never by its address); an id is looked up here, with its kind, before every use, so
// a forged, freed or wrong-kind handle is refused instead of reaching Chipmunk.
//
// Each native has at most one owner (the script object whose finalizer frees it) and a count of
// holds: the natives and engine nodes that use it (a shape holds its body, a joint its two bodies,
// a space its members, a step its space, a physics sprite its body). While a native is held, its
// owner is rooted, and the native is never freed.
#include <jsapi.h>

#include <chipmunk/chipmunk.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>

struct CHandleProxy;

enum class CPKind : uint8_t { Body = 1, Shape, Constraint, Space, Arbiter };

// A collision handler of one space and type pair (or the space's default handler). The script
// values are traced with the space's owner (or from the registry when the space has none).
struct CPHandlerRecord {
    uint32_t typeA = 0;
    uint32_t typeB = 0;
    JS::Heap<JSObject*> begin, preSolve, postSolve, separate;
    JS::Heap<JSObject*> owner;  // `this` of the calls
    cpSpace* space = nullptr;
    bool objectForm = false;
    bool isDefault = false;
    void trace(JSTracer* trc);
};

// A post-step callback that has not run yet.
struct CPPostStep {
    JS::Heap<JS::Value> function;
    cpSpace* space = nullptr;
};

struct CPSpaceData {
    std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<CPHandlerRecord>> handlers;
    std::unique_ptr<CPHandlerRecord> defaultHandler;
    std::unordered_set<CPPostStep*> postSteps;
    ~CPSpaceData();
    void trace(JSTracer* trc);
};

struct CPNative {
    void* ptr = nullptr;
    CPKind kind = CPKind::Body;
    int32_t id = 0;
    uint64_t serial = 0;            // never reused: marks the script records made for this native
    CHandleProxy* owner = nullptr;  // record of the script object that owns the native
    bool chipmunkOwned = false;     // made and freed by Chipmunk (a space's static body, arbiters)
    int holds = 0;                  // natives, steps and engine nodes that use it
    int engineHolds = 0;            // engine nodes among them
    bool orphan = false;            // its owner is gone while it is held: freed at the last release
    int arbiterUses = 0;            // arbiters: callbacks that are handing it to script
    cpBody* heldA = nullptr;        // shapes and joints: the bodies they hold
    cpBody* heldB = nullptr;
    cpSpace* memberOf = nullptr;        // the space whose membership holds it
    JS::Heap<JSObject*> userData;       // bodies
    std::unique_ptr<CPSpaceData> data;  // spaces

    cpBody* body() const { return static_cast<cpBody*>(ptr); }
    cpShape* shape() const { return static_cast<cpShape*>(ptr); }
    cpConstraint* constraint() const { return static_cast<cpConstraint*>(ptr); }
    cpSpace* space() const { return static_cast<cpSpace*>(ptr); }
    cpArbiter* arbiter() const { return static_cast<cpArbiter*>(ptr); }
};

namespace cpjs {

const char* kindName(CPKind kind);

// Lookups: null for a native that scripts cannot reach (never registered, freed, ended).
CPNative* find(const void* ptr);
CPNative* findId(int32_t id);
// The native a script record stands for, while it lives (the record of a freed native is stale).
CPNative* nativeOf(const CHandleProxy* proxy);
CPNative* nativeOf(JSObject* obj);

// A new native: its entry, with a fresh id. Shapes and joints hold their bodies; a space is made
// to use wildcard handlers (useWildcards).
CPNative* add(void* ptr, CPKind kind);
// Chipmunk fills an arbiter's wildcard handlers only once its space uses them, and calls them
// unchecked afterwards: a default handler set while contacts exist (asleep, or before the next
// step) would crash on their separation. Spaces of the bindings use them from the start.
void useWildcards(cpSpace* space);
// The entry of a body Chipmunk made (a space's static body), made on first use.
CPNative* staticBody(cpBody* body);
// The entry of an arbiter handed to script for the length of a callback.
CPNative* beginArbiter(cpArbiter* arb);
void endArbiter(CPNative* arb);

// The script object that owns the native (its finalizer frees it).
void setOwner(CPNative* native, CHandleProxy* owner);

void hold(CPNative* native);
void release(CPNative* native);
void holdBody(cpBody* body);
void releaseBody(cpBody* body);

// Whether the native may be freed or destroyed now; the reason when not.
const char* whyNotFreeable(CPNative* native);
// Frees a native (a space after its teardown) and ends its entry.
void freeNative(CPNative* native);
// Empties a space at once: handlers and pending post-step callbacks dropped, every member removed
// (and its hold released), shapes and joints of its static body detached from it.
void emptySpace(CPNative* space);
// Clears a space's handler records and pending callbacks (before Chipmunk re-initialises it).
void dropSpaceCallbacks(CPNative* space);
// Gives a Chipmunk handler the callbacks of Chipmunk's do-nothing handler (begin and preSolve
// accept, postSolve and separate do nothing) and no user data.
void resetHandler(cpCollisionHandler* handler);

// Membership of a space, as the add and remove functions change it.
void memberAdded(CPNative* space, CPNative* member);
void memberRemoved(CPNative* member);

// The finalizer of every cp class.
void finalizeObject(JSObject* obj);
// The trace hook of every cp class: an owner traces the script values of its native.
void traceObject(JSTracer* trc, JSObject* obj);

// Joins the collector, installs the engine's hold listener and the tear-down (once per machine).
void attach();

size_t liveCount();
size_t liveCount(CPKind kind);

}  // namespace cpjs
