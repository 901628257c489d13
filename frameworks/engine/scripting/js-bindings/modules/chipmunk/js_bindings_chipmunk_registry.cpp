/*
 * Keeps an entry for each Chipmunk native that scripts can reach, indexed by address and by id,
 * and decides when the native is freed. add makes the entry, setOwner ties it to a script object,
 * and hold and release count its users, keeping the owner rooted while the count is above zero.
 * The owner's finalizer frees a native that nothing holds; a held one becomes an orphan and is
 * freed by its last release. attach must run before natives are made, as it connects the
 * collector, the engine nodes and the tear-down.
 */
#include "js_bindings_chipmunk_registry.h"

#include <chipmunk/chipmunk_structs.h>
#include <js/TracingAPI.h>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "jsb_handle_proxies.h"
#include "jsb_proxy_registry.h"
#include "physics2d/PhysicsHolds.h"

// Declared in Chipmunk's private header, which has no C++ linkage block.
extern "C" cpPostStepCallback* cpSpaceGetPostStepCallback(cpSpace* space, void* key);

namespace {

// The maps are never deleted, so a release that comes during static destruction still finds them.
// Both point at the same entries, which add and end keep in step.
std::unordered_map<const void*, CPNative*>& byPtr() {
    static auto* map = new std::unordered_map<const void*, CPNative*>();
    return *map;
}
std::unordered_map<int32_t, CPNative*>& byId() {
    static auto* map = new std::unordered_map<int32_t, CPNative*>();
    return *map;
}
// Raised before use, so the first serial is 1 and a record with tag 0 matches no native.
uint64_t g_serial = 0;
int32_t g_lastId = 0;

// Ids stay positive and skip those in use: after 2147483647 the next candidate is 1, and if 1 and
// 2 are live the result is 3. The limit is tested before adding, because INT32_MAX + 1 is
// undefined.
int32_t newId() {
    do {
        g_lastId = g_lastId == INT32_MAX ? 1 : g_lastId + 1;
    } while (byId().count(g_lastId));
    return g_lastId;
}

const char* rootLabel(CPKind kind) {
    switch (kind) {
    case CPKind::Body:
        return "cpBody";
    case CPKind::Shape:
        return "cpShape";
    case CPKind::Constraint:
        return "cpConstraint";
    case CPKind::Space:
        return "cpSpace";
    default:
        return "cpArbiter";
    }
}

// These replace callbacks that would reach script data. acceptCollision returns cpTrue because a
// false from begin or preSolve makes Chipmunk ignore the contact.
void ignorePostStep(cpSpace*, void*, void*) {}
cpBool acceptCollision(cpArbiter*, cpSpace*, cpDataPointer) { return cpTrue; }
void ignoreCollision(cpArbiter*, cpSpace*, cpDataPointer) {}

// Drops the entry but not the Chipmunk object, so it also serves natives that Chipmunk owns. n is
// deleted, and script records that carry its serial go stale.
void end(CPNative* n) {
    byPtr().erase(n->ptr);
    byId().erase(n->id);
    if (n->owner) unrootCHandleProxy(n->owner);
    delete n;
}

// The space's own static body, when it is the given body.
bool isStaticBodyOfItsSpace(cpBody* body) {
    cpSpace* space = cpBodyGetSpace(body);
    return space && cpSpaceGetStaticBody(space) == body;
}

// Shapes and joints that use the space's static body let go of it: it goes with the space.
void detachFromStaticBody(cpBody* staticBody) {
    std::vector<CPNative*> users;
    for (auto& [ptr, n] : byPtr())
        if ((n->kind == CPKind::Shape || n->kind == CPKind::Constraint) &&
            (n->heldA == staticBody || n->heldB == staticBody))
            users.push_back(n);
    for (CPNative* n : users) {
        if (n->kind == CPKind::Shape) {
            // Chipmunk asserts that a shape is not active in a space when its body changes, which
            // is why emptySpace removes the members before it comes here.
            cpShapeSetBody(n->shape(), nullptr);
            n->heldA = nullptr;
        } else {
            cpConstraint* c = n->constraint();
            if (c->a == staticBody) c->a = nullptr;
            if (c->b == staticBody) c->b = nullptr;
            if (n->heldA == staticBody) n->heldA = nullptr;
            if (n->heldB == staticBody) n->heldB = nullptr;
        }
        cpjs::releaseBody(staticBody);
    }
}

void traceValues(JSTracer* trc, CPNative* n) {
    // unbarrieredGet is used because a read barrier must not run during tracing. TraceEdge gets
    // the field's address, since a moving collection may rewrite it.
    if (n->userData.unbarrieredGet()) JS::TraceEdge(trc, &n->userData, "cp user data");
    if (n->data) n->data->trace(trc);
    if (n->kind == CPKind::Space)
        if (CPNative* sb = cpjs::find(cpSpaceGetStaticBody(n->space())))
            if (sb->userData.unbarrieredGet()) JS::TraceEdge(trc, &sb->userData, "cp user data");
}

// Script values of natives that no script object owns live as long as the native.
void traceUnowned(JSTracer* trc) {
    for (auto& [ptr, n] : byPtr()) {
        if (n->owner) continue;
        if (n->kind == CPKind::Body && n->chipmunkOwned) continue;  // traced with its space
        traceValues(trc, n);
    }
}

void sweepNothing(JSTracer*) {}

// Engine nodes hold bodies and spaces; a space's static body is held through its space.
class HoldListener : public engine::extension::PhysicsHoldListener {
public:
    void holdBody(cpBody* body) override { holdOrRelease(body, true); }
    void releaseBody(cpBody* body) override { holdOrRelease(body, false); }
    void holdSpace(cpSpace* space) override { engineHold(cpjs::find(space), true); }
    void releaseSpace(cpSpace* space) override { engineHold(cpjs::find(space), false); }

private:
    static void holdOrRelease(cpBody* body, bool hold) {
        CPNative* n = cpjs::find(body);
        // A static body is freed with its space, so a hold on the body alone would not keep it
        // alive; the space is held instead.
        if (n && n->kind == CPKind::Body && n->chipmunkOwned) n = cpjs::find(cpBodyGetSpace(body));
        engineHold(n, hold);
    }
    static void engineHold(CPNative* n, bool hold) {
        if (!n) return;
        if (hold) {
            ++n->engineHolds;
            cpjs::hold(n);
        } else if (n->engineHolds > 0) {
            // Lowered before release, because release can free an orphan and delete n. A release
            // with no matching hold is ignored.
            --n->engineHolds;
            cpjs::release(n);
        }
    }
};

// Before the machine goes: every native that only scripts used is freed; those that engine nodes
// still hold lose their owners and script values and are freed when the nodes let go.
void tearDown() {
    std::vector<CPNative*> all;
    for (auto& [ptr, n] : byPtr()) all.push_back(n);
    for (CPNative* n : all)
        if (n->kind == CPKind::Space && cpjs::find(n->ptr)) cpjs::emptySpace(n);
    // Users go before what they use: a space lets go of its members, then joints and shapes let go
    // of their bodies, so bodies come last.
    for (CPKind kind : {CPKind::Arbiter, CPKind::Space, CPKind::Constraint, CPKind::Shape, CPKind::Body}) {
        all.clear();
        for (auto& [ptr, n] : byPtr())
            if (n->kind == kind) all.push_back(n);
        for (CPNative* n : all) {
            if (!cpjs::find(n->ptr)) continue;
            if (n->owner) unrootCHandleProxy(n->owner);
            n->owner = nullptr;
            n->userData = nullptr;
            if (n->engineHolds > 0) {
                // Only the nodes' holds still count. With engineHolds at 2, holds becomes 2 and
                // the second release frees the orphan. What Chipmunk owns is not marked, so
                // release will not free it.
                n->holds = n->engineHolds;
                n->orphan = !n->chipmunkOwned;
                continue;
            }
            if (n->chipmunkOwned) {
                if (n->kind == CPKind::Arbiter || !cpjs::find(cpBodyGetSpace(n->body()))) end(n);
                continue;
            }
            n->holds = 0;
            cpjs::freeNative(n);
        }
    }
}

}  // namespace

void CPHandlerRecord::trace(JSTracer* trc) {
    for (JS::Heap<JSObject*>* f : {&begin, &preSolve, &postSolve, &separate, &owner})
        if (f->unbarrieredGet()) JS::TraceEdge(trc, f, "cp collision handler");
}

CPSpaceData::~CPSpaceData() {
    // The set owns the callbacks still in it, so one that is deleted elsewhere must be taken out
    // first.
    for (CPPostStep* p : postSteps) delete p;
}

void CPSpaceData::trace(JSTracer* trc) {
    for (auto& [pair, record] : handlers) record->trace(trc);
    if (defaultHandler) defaultHandler->trace(trc);
    for (CPPostStep* p : postSteps) JS::TraceEdge(trc, &p->function, "cp post-step callback");
}

namespace cpjs {

const char* kindName(CPKind kind) {
    switch (kind) {
    case CPKind::Body:
        return "body";
    case CPKind::Shape:
        return "shape";
    case CPKind::Constraint:
        return "constraint";
    case CPKind::Space:
        return "space";
    default:
        return "arbiter";
    }
}

CPNative* find(const void* ptr) {
    if (!ptr) return nullptr;
    auto it = byPtr().find(ptr);
    return it == byPtr().end() ? nullptr : it->second;
}

CPNative* findId(int32_t id) {
    auto it = byId().find(id);
    return it == byId().end() ? nullptr : it->second;
}

CPNative* nativeOf(const CHandleProxy* proxy) {
    if (!proxy || !proxy->tag) return nullptr;
    CPNative* n = find(proxy->handle);
    // A new native can get the address of a freed one. A record tagged 5 may then find an entry
    // with serial 9 at its address; the mismatch gives null instead of the wrong native.
    return n && n->serial == proxy->tag ? n : nullptr;
}

CPNative* nativeOf(JSObject* obj) { return nativeOf(getCHandleProxy(obj)); }

CPNative* add(void* ptr, CPKind kind) {
    // An old entry at this address is ended first, so that its id and serial stop leading to the
    // new native.
    if (CPNative* stale = find(ptr)) end(stale);
    auto* n = new CPNative();
    n->ptr = ptr;
    n->kind = kind;
    n->id = newId();
    n->serial = ++g_serial;
    byPtr()[ptr] = n;
    byId()[n->id] = n;
    if (kind == CPKind::Space) {
        useWildcards(n->space());
    } else if (kind == CPKind::Shape) {
        n->heldA = cpShapeGetBody(n->shape());
        holdBody(n->heldA);
    } else if (kind == CPKind::Constraint) {
        n->heldA = cpConstraintGetBodyA(n->constraint());
        n->heldB = cpConstraintGetBodyB(n->constraint());
        holdBody(n->heldA);
        holdBody(n->heldB);
    }
    return n;
}

void useWildcards(cpSpace* space) { cpSpaceAddDefaultCollisionHandler(space); }

CPNative* staticBody(cpBody* body) {
    if (!body) return nullptr;
    if (CPNative* n = find(body)) return n;
    // A body of an unregistered space is refused: its entry is ended when freeNative frees the
    // space, which needs the space to have an entry.
    if (!isStaticBodyOfItsSpace(body) || !find(cpBodyGetSpace(body))) return nullptr;
    CPNative* n = add(body, CPKind::Body);
    n->chipmunkOwned = true;
    return n;
}

CPNative* beginArbiter(cpArbiter* arb) {
    CPNative* n = find(arb);
    if (!n) {
        n = add(arb, CPKind::Arbiter);
        n->chipmunkOwned = true;
    }
    // Counts callbacks that hand out the same arbiter inside one another. Each beginArbiter needs
    // its endArbiter; the last one ends the entry and so makes the script's record stale.
    ++n->arbiterUses;
    return n;
}

void endArbiter(CPNative* arb) {
    if (arb && --arb->arbiterUses <= 0) end(arb);
}

void setOwner(CPNative* n, CHandleProxy* owner) {
    n->owner = owner;
    if (!owner) return;
    // nativeOf compares this tag, so without it the object would not lead to its native. A native
    // that was held before it had an owner is rooted now, because hold roots only when the count
    // goes from 0 to 1.
    owner->tag = n->serial;
    if (n->holds > 0) rootCHandleProxy(owner, rootLabel(n->kind));
}

void hold(CPNative* n) {
    if (!n) return;
    if (++n->holds == 1 && n->owner) rootCHandleProxy(n->owner, rootLabel(n->kind));
}

// With two shapes on a body the count goes 2, 1, 0. Only the step to 0 unroots the owner, or frees
// the native if its owner has already gone, so n may be deleted when this returns.
void release(CPNative* n) {
    if (!n || n->holds <= 0) return;
    if (--n->holds > 0) return;
    if (n->owner) unrootCHandleProxy(n->owner);
    if (n->orphan) freeNative(n);
}

void holdBody(cpBody* body) {
    if (!body) return;
    CPNative* n = find(body);
    // Gives the static body of a space its entry, so that a shape or joint made on it has
    // something to hold.
    if (!n) n = staticBody(body);
    if (n) hold(n);
}

void releaseBody(cpBody* body) { release(find(body)); }

// Null means the native may be freed. freeNative makes none of these checks, so code that acts on
// a script's request has to ask here first.
const char* whyNotFreeable(CPNative* n) {
    switch (n->kind) {
    case CPKind::Arbiter:
        return "an arbiter belongs to its space";
    case CPKind::Body:
        if (n->chipmunkOwned) return "the static body of a space goes with its space";
        if (cpBodyGetSpace(n->body())) return "the body is still in a space";
        if (n->holds > 0) return "shapes, joints or a physics sprite still use the body";
        return nullptr;
    case CPKind::Shape:
        if (cpShapeGetSpace(n->shape())) return "the shape is still in a space";
        return nullptr;
    case CPKind::Constraint:
        if (cpConstraintGetSpace(n->constraint())) return "the joint is still in a space";
        return nullptr;
    case CPKind::Space:
        if (cpSpaceIsLocked(n->space())) return "the space is in a step, query or iteration";
        if (n->holds > 0) return "the space is in use (a step, query, iteration or a debug node)";
        return nullptr;
    }
    return nullptr;
}

void freeNative(CPNative* n) {
    switch (n->kind) {
    case CPKind::Body:
        cpBodyFree(n->body());
        break;
    case CPKind::Shape:
        releaseBody(n->heldA);
        cpShapeFree(n->shape());
        break;
    case CPKind::Constraint:
        releaseBody(n->heldA);
        releaseBody(n->heldB);
        cpConstraintFree(n->constraint());
        break;
    case CPKind::Space: {
        // The space is emptied while it is still whole, and the static body's entry ends before
        // cpSpaceFree, after which that body can no longer be reached.
        emptySpace(n);
        cpBody* sb = cpSpaceGetStaticBody(n->space());
        if (CPNative* sbn = find(sb)) end(sbn);
        cpSpaceFree(n->space());
        break;
    }
    case CPKind::Arbiter:
        break;
    }
    end(n);
}

// Chipmunk returns the existing handler when a pair is added again, so the calls below fetch
// handlers instead of making them. The records are deleted last, once no handler or pending
// callback points at them.
void dropSpaceCallbacks(CPNative* sp) {
    if (!sp->data) return;
    cpSpace* space = sp->space();
    // Chipmunk's handlers stop pointing at the records, and pending callbacks run nothing: Chipmunk
    // runs them when a space is next unlocked, even on its way to being freed.
    for (auto& [pair, record] : sp->data->handlers)
        resetHandler(cpSpaceAddCollisionHandler(space, pair.first, pair.second));
    if (sp->data->defaultHandler) resetHandler(cpSpaceAddDefaultCollisionHandler(space));
    for (CPPostStep* p : sp->data->postSteps)
        if (cpPostStepCallback* cb = cpSpaceGetPostStepCallback(space, p)) {
            cb->func = ignorePostStep;
            cb->data = nullptr;
        }
    sp->data.reset();
}

void resetHandler(cpCollisionHandler* h) {
    h->beginFunc = acceptCollision;
    h->preSolveFunc = acceptCollision;
    h->postSolveFunc = ignoreCollision;
    h->separateFunc = ignoreCollision;
    h->userData = nullptr;
}

void emptySpace(CPNative* sp) {
    cpSpace* space = sp->space();
    dropSpaceCallbacks(sp);
    // Joints go before shapes and shapes before bodies, so that no removal works on a body that
    // has already gone. Members are collected first because memberRemoved can free an orphan,
    // which erases it from the map being walked.
    for (CPKind kind : {CPKind::Constraint, CPKind::Shape, CPKind::Body}) {
        std::vector<CPNative*> members;
        for (auto& [ptr, n] : byPtr())
            if (n->kind == kind && n->memberOf == space) members.push_back(n);
        for (CPNative* m : members) {
            if (kind == CPKind::Constraint) cpSpaceRemoveConstraint(space, m->constraint());
            if (kind == CPKind::Shape) cpSpaceRemoveShape(space, m->shape());
            if (kind == CPKind::Body) cpSpaceRemoveBody(space, m->body());
            memberRemoved(m);
        }
    }
    detachFromStaticBody(cpSpaceGetStaticBody(space));
}

void memberAdded(CPNative* space, CPNative* member) {
    member->memberOf = space->space();
    hold(member);
}

void memberRemoved(CPNative* member) {
    // A native that is in no space returns here, so it cannot lose a hold that it never got from
    // membership. memberOf is cleared before release, which may delete the member.
    if (!member->memberOf) return;
    member->memberOf = nullptr;
    release(member);
}

void finalizeObject(JSObject* obj) {
    CHandleProxy* proxy = getCHandleProxy(obj);
    if (!proxy) return;
    // Only the owner's record decides what happens to the native; another record of it is just
    // unmapped and deleted.
    if (CPNative* n = nativeOf(proxy); n && n->owner == proxy) {
        n->owner = nullptr;
        if (n->holds > 0) {
            // Values traced through the owner go with it.
            engine::log("cp: a %s is still held as its owner goes; it is freed when released", kindName(n->kind));
            n->orphan = true;
            // With no owner the entry is now visited by traceUnowned, so it must not keep pointers
            // to script objects that may be collected together with the owner.
            n->userData = nullptr;
            if (n->kind == CPKind::Space) {
                dropSpaceCallbacks(n);
                if (CPNative* sb = find(cpSpaceGetStaticBody(n->space()))) sb->userData = nullptr;
            }
        } else {
            freeNative(n);
        }
    }
    unmapHandleObject(proxy->handle, obj);
    deleteCHandleProxy(obj);
}

void traceObject(JSTracer* trc, JSObject* obj) {
    CHandleProxy* proxy = getCHandleProxy(obj);
    CPNative* n = nativeOf(proxy);
    // Just the owner's record traces the values; entries without an owner are left to
    // traceUnowned.
    if (n && n->owner == proxy) traceValues(trc, n);
}

void attach() {
    // Later calls return at once, so the hooks are not added twice. The listener is static because
    // only its address is handed over.
    static bool attached = false;
    if (attached) return;
    attached = true;
    jsb_add_gc_participant(traceUnowned, sweepNothing);
    static HoldListener listener;
    engine::extension::setPhysicsHoldListener(&listener);
    jsb_add_teardown(tearDown);
}

// Counts entries, so the static body of a space is included only once it has been given one.
size_t liveCount() { return byPtr().size(); }

size_t liveCount(CPKind kind) {
    return static_cast<size_t>(
        std::count_if(byPtr().begin(), byPtr().end(), [kind](const auto& e) { return e.second->kind == kind; }));
}

}  // namespace cpjs
