// Space membership, iteration and post-step callbacks of the cp classes, and the collision
// handlers (flat and object forms). Script runs here only inside Chipmunk calls made from script;
// the space is held meanwhile, and every script failure is reported and cleared.
#include <vector>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "js_bindings_chipmunk_auto.hpp"
#include "js_bindings_chipmunk_manual.h"
#include "js_manual_conversions.h"
#include "jsb_binding_tables.h"
#include "jsb_handle_proxies.h"
#include "jsb_report.h"

// Exposes Chipmunk spaces and bodies to script. The JSB_ functions check their arguments and lean
// on shared helpers: member changes a space, eachOfSpace and eachOfBody call a script function per
// object, and the handler functions fill a CPHandlerRecord. That record is owned by the space's
// CPSpaceData, while Chipmunk keeps a bare pointer to it as userData and gives it back to the
// myCollision functions, which reach script through callHandler. So a Chipmunk handler has to be
// reset or pointed at a new record before the old record is destroyed. CPJS_FAIL needs a
// JSContext* named cx in scope.
#define CPJS_FAIL(name, ...)                                                \
    do {                                                                    \
        jsb_report_precondition(cx, __FILE__, __LINE__, name, __VA_ARGS__); \
        return false;                                                       \
    } while (0)

namespace {

// Chipmunk's callbacks carry no JSContext, so the functions it calls take the engine's from here.
JSContext* scriptContext() { return ScriptingCore::instance()->scriptContext(); }

// The valid script object of a native that has one (no new object is made).
JSObject* existingObject(void* ptr) {
    // The registry is asked first, so a pointer it does not know gives null without a lookup of
    // its object.
    JSObject* obj = cpjs::find(ptr) ? jsObjectForHandle(ptr) : nullptr;
    return obj && cpjs::nativeOf(obj) ? obj : nullptr;
}

// An exception is reported here and not passed on, so a walk continues with the next object after
// one call throws. JS::Call may collect garbage, so the argument sits in a rooted array and the
// raw obj is not used again.
void callWithObject(JSContext* cx, JS::HandleValue function, JSObject* obj) {
    JS::RootedValueArray<1> argv(cx);
    argv[0].setObject(*obj);
    JS::RootedValue rval(cx);
    if (!JS::Call(cx, JS::NullHandleValue, function, argv, &rval))
        ScriptingCore::instance()->reportPendingException(cx);
}

// The data is made on first use, and space must not be null. Code that just erases tests n->data
// instead, so that it creates nothing.
CPSpaceData& dataOf(CPNative* space) {
    if (!space->data) space->data = std::make_unique<CPSpaceData>();
    return *space->data;
}

// ---------------------------------------------------------------------------------------------
// Members

using MemberCheck = const char* (*)(cpSpace*, void*);

// Shared body of the six add and remove functions. The check returns null when the change is
// allowed and a reason when it is not; change runs only after that. T and kind must name the same
// sort of object, because the native's pointer is cast to T without a further test.
template <typename T>
bool member(JSContext* cx, unsigned argc, JS::Value* vp, const char* name, CPKind kind,
            const char* (*check)(cpSpace*, T*), void (*change)(cpSpace*, T*), bool returnsArgument) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) CPJS_FAIL(name, "Invalid number of arguments");
    cpSpace* space = nullptr;
    if (const char* message = jsb_ckind_self_space(cx, args.thisv(), &space)) CPJS_FAIL(name, "%s", message);
    bool ok = false;
    CPNative* n = cpjs_native_arg(cx, args[0], kind, true, false, &ok);
    if (!ok) CPJS_FAIL(name, "Error processing arguments");
    // Chipmunk aborts the program on a misuse such as adding a body twice, so the rule is tested
    // before the call. Script gets the general message and the log gets the exact reason.
    if (const char* reason = check(space, static_cast<T*>(n->ptr))) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "Error processing arguments");
        engine::log("%s: %s", name, reason);
        return false;
    }
    {
        // Removing a shape can fire separate callbacks, so script may run inside change. The block
        // ends the pin as soon as change returns.
        CPSpacePin pin(space);
        change(space, static_cast<T*>(n->ptr));
    }
    // The adders give their argument back, so script can create and add an object in one
    // expression; the removers give undefined.
    if (returnsArgument)
        args.rval().set(args[0]);
    else
        args.rval().setUndefined();
    return true;
}

// These three have the void signature that member expects for change; the removers are passed to
// it directly.
void addBody(cpSpace* space, cpBody* body) { cpjs_spaceAddBody(space, body); }
void addShape(cpSpace* space, cpShape* shape) { cpjs_spaceAddShape(space, shape); }
void addConstraint(cpSpace* space, cpConstraint* c) { cpjs_spaceAddConstraint(space, c); }

// ---------------------------------------------------------------------------------------------
// Iteration

struct Each {
    // Carries what the callback needs through Chipmunk's void pointer. It lives on the stack of
    // eachOfSpace, which outlasts the walk.
    JSContext* cx;
    // A handle to the caller's args[0], which stays rooted until the native function returns.
    JS::HandleValue function;
};

// A member that has no script object yet is skipped, not wrapped, so script may see fewer objects
// than the space holds.
void eachSpaceMember(void* ptr, void* data) {
    auto* each = static_cast<Each*>(data);
    if (JSObject* obj = existingObject(ptr)) callWithObject(each->cx, each->function, obj);
}
// Chipmunk's three iterators want callbacks with different pointer types; these adapters avoid
// casting function pointers.
void eachSpaceBody(cpBody* body, void* data) { eachSpaceMember(body, data); }
void eachSpaceShape(cpShape* shape, void* data) { eachSpaceMember(shape, data); }
void eachSpaceConstraint(cpConstraint* c, void* data) { eachSpaceMember(c, data); }

// Script is called straight from Chipmunk's walk, which is possible because Chipmunk locks the
// space for its length. eachOfBody has no such lock and works from a copy.
template <typename Iterate>
bool eachOfSpace(JSContext* cx, unsigned argc, JS::Value* vp, const char* name, Iterate iterate) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) CPJS_FAIL(name, "Invalid number of arguments");
    cpSpace* space = nullptr;
    if (const char* message = jsb_ckind_self_space(cx, args.thisv(), &space)) CPJS_FAIL(name, "%s", message);
    Each each{cx, args[0]};
    {
        // Post-step callbacks queued during the walk may run when Chipmunk unlocks the space at
        // its end, so the pin covers the whole of iterate.
        CPSpacePin pin(space);
        iterate(space, &each);
    }
    args.rval().setUndefined();
    return true;
}

// A body's lists are taken first: the calls may change them (a body's space is not locked).
struct Snapshot {
    // Each pointer is stored with its native's serial, since an address alone may come to belong
    // to another object.
    std::vector<std::pair<void*, uint64_t>> items;
};
// An object with no registry entry has no serial to compare later and is left out; the constraint
// and arbiter versions follow the same rule.
void snapBodyShape(cpBody*, cpShape* shape, void* data) {
    if (CPNative* n = cpjs::find(shape)) static_cast<Snapshot*>(data)->items.emplace_back(shape, n->serial);
}
void snapBodyConstraint(cpBody*, cpConstraint* c, void* data) {
    if (CPNative* n = cpjs::find(c)) static_cast<Snapshot*>(data)->items.emplace_back(c, n->serial);
}
void snapBodyArbiter(cpBody*, cpArbiter* arb, void* data) {
    if (CPNative* n = cpjs::find(arb)) static_cast<Snapshot*>(data)->items.emplace_back(arb, n->serial);
}

// First snap fills the list without running script, then script is called from the list. An object
// that a callback takes off the body is still visited as long as it lives.
bool eachOfBody(JSContext* cx, unsigned argc, JS::Value* vp, const char* name, void (*snap)(cpBody*, Snapshot*)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) CPJS_FAIL(name, "Invalid number of arguments");
    cpBody* body = nullptr;
    if (const char* message = jsb_ckind_self_body(cx, args.thisv(), &body)) CPJS_FAIL(name, "%s", message);
    Snapshot snapshot;
    snap(body, &snapshot);
    for (auto& [ptr, serial] : snapshot.items) {
        CPNative* n = cpjs::find(ptr);
        // The entry is looked up again on each turn because an earlier callback may have freed it.
        // If a shape was stored with serial 7 and its address now belongs to one with serial 12,
        // the numbers differ and it is skipped.
        if (!n || n->serial != serial) continue;
        if (JSObject* obj = existingObject(ptr)) callWithObject(cx, args[0], obj);
    }
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Post-step callbacks

void runPostStep(cpSpace* space, void* key, void* data) {
    // Runs a queued callback once. The record is taken out of the set, emptied and deleted before
    // script starts, so nothing here touches it or the space after the call.
    auto* record = static_cast<CPPostStep*>(data);
    if (!record) return;
    // The erase comes before the delete, so the set does not keep a pointer to a dead record.
    if (CPNative* n = cpjs::find(space); n && n->data) n->data->postSteps.erase(record);
    JSContext* cx = scriptContext();
    // This root keeps the function alive once the record that held it is gone.
    JS::RootedValue function(cx, record->function);
    delete record;
    JS::RootedValue rval(cx);
    if (!JS::Call(cx, JS::NullHandleValue, function, JS::HandleValueArray::empty(), &rval))
        ScriptingCore::instance()->reportPendingException(cx);
}

// ---------------------------------------------------------------------------------------------
// Collision handlers

void installRecord(cpCollisionHandler* handler, CPHandlerRecord* record);

// Calls one script function for a collision and tells whether the collision goes on. Just the
// boolean false refuses it: a function returning undefined or 0 gives true, since neither is a
// boolean. A call that throws also gives false. Begin and pre pass the answer to Chipmunk; post
// and separate ignore it.
bool callHandler(cpArbiter* arb, cpSpace* space, CPHandlerRecord* record, JSObject* fn, const char* event,
                 const char* callbackName) {
    JSContext* cx = scriptContext();
    // Everything the call needs is taken from the record first: the script may replace or remove
    // the handler, which deletes the record.
    JS::RootedValue function(cx, JS::ObjectValue(*fn));
    JS::RootedValue thisv(cx, record->owner ? JS::ObjectValue(*record->owner.get()) : JS::NullValue());
    const bool objectForm = record->objectForm;
    // The arbiter belongs to Chipmunk and is valid for this callback, so its native is opened here
    // and closed right after the call.
    CPNative* arbiter = cpjs::beginArbiter(arb);
    JS::RootedValueArray<2> argv(cx);
    // Handlers added through a space object receive script objects; those added through the flat
    // function receive ids.
    if (objectForm) {
        argv[0].set(cpjs_object_for(cx, arbiter, JSB_cpArbiter_def));
        argv[1].set(cpjs_object_for(cx, cpjs::find(space), JSB_cpSpace_def));
    } else {
        argv[0].set(cpjs_id_of(arbiter));
        argv[1].set(cpjs_id_of(cpjs::find(space)));
    }
    JS::RootedValue rval(cx);
    const bool ok = JS::Call(cx, thisv, function, argv, &rval);
    // This stands before the test of ok so that the arbiter is closed on failure too.
    cpjs::endArbiter(arbiter);
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, callbackName, "Error calling collision callback: %s", event);
        ScriptingCore::instance()->reportPendingException(cx);
        return false;
    }
    return !(rval.isBoolean() && !rval.toBoolean());
}

// With no record or no function for the event the collision is accepted, as if no handler were
// there.
cpBool myCollisionBegin(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* record = static_cast<CPHandlerRecord*>(data);
    if (!record || !record->begin) return cpTrue;
    return callHandler(arb, space, record, record->begin, "begin", "myCollisionBegin");
}

cpBool myCollisionPre(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* record = static_cast<CPHandlerRecord*>(data);
    if (!record || !record->preSolve) return cpTrue;
    return callHandler(arb, space, record, record->preSolve, "pre", "myCollisionPre");
}

void myCollisionPost(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* record = static_cast<CPHandlerRecord*>(data);
    if (!record || !record->postSolve) return;
    callHandler(arb, space, record, record->postSolve, "Post", "myCollisionPost");
}

// Chipmunk also reports a separation when a shape is removed, outside any step. This event alone
// tests record->space as well, and a record without a space runs no script.
void myCollisionSeparate(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* record = static_cast<CPHandlerRecord*>(data);
    if (!record || !record->space || !record->separate) return;
    callHandler(arb, space, record, record->separate, "Separate", "myCollisionSeparate");
}

// Points a Chipmunk handler at a record without taking ownership. The reset comes first because
// just the events that have a function are assigned below: if the old record had begin and the new
// one has separate alone, the old begin entry must not stay.
void installRecord(cpCollisionHandler* handler, CPHandlerRecord* record) {
    cpjs::resetHandler(handler);
    handler->userData = record;
    if (record->begin) handler->beginFunc = myCollisionBegin;
    if (record->preSolve) handler->preSolveFunc = myCollisionPre;
    if (record->postSolve) handler->postSolveFunc = myCollisionPost;
    if (record->separate) handler->separateFunc = myCollisionSeparate;
}

// Null, undefined and other values that are not objects mean no callback for that event.
JSObject* functionArg(JS::HandleValue v) { return v.isObject() ? &v.toObject() : nullptr; }

// Reads four arguments in the order begin, pre, post, separate, starting at first; the caller must
// have checked the count. The flat form passes 3 and reads 3 to 6 of 7, the object form passes 2
// and reads 2 to 5 of 6, and the default handler passes 0 and reads 0 to 3 of 4. The pair's types
// are left to the caller.
std::unique_ptr<CPHandlerRecord> newRecord(const JS::CallArgs& args, unsigned first, JS::HandleValue owner,
                                           cpSpace* space, bool objectForm) {
    auto record = std::make_unique<CPHandlerRecord>();
    record->begin = functionArg(args[first]);
    record->preSolve = functionArg(args[first + 1]);
    record->postSolve = functionArg(args[first + 2]);
    record->separate = functionArg(args[first + 3]);
    if (owner.isObject()) record->owner = &owner.toObject();
    record->objectForm = objectForm;
    record->space = space;
    return record;
}

// Types are the scripts' 32 bits, zero-extended; a pair is one record per space, either order.
bool __jsb_cpSpace_addCollisionHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, JS::HandleValue owner,
                                       cpSpace* space, bool objectForm) {
    // Here first is the index of the first type: 1 in the flat form, after the space, and 0 in the
    // object form.
    int32_t a = 0, b = 0;
    bool ok = jsval_to_int32_t(cx, args[first], &a);
    ok = jsval_to_int32_t(cx, args[first + 1], &b) && ok;
    if (!ok) CPJS_FAIL("__jsb_cpSpace_addCollisionHandler", "Error parsing arguments");
    auto record = newRecord(args, first + 2, owner, space, objectForm);
    // Going through uint32_t keeps the upper half zero where collision types have 64 bits: -1
    // becomes 4294967295, not the all-ones value Chipmunk reserves for wildcards.
    record->typeA = static_cast<uint32_t>(a);
    record->typeB = static_cast<uint32_t>(b);
    // The sorted pair is the map key, so types 7 and 3 share the entry {3, 7} with types 3 and 7.
    const uint32_t lo = std::min(record->typeA, record->typeB), hi = std::max(record->typeA, record->typeB);
    // For a pair it already knows, in either order, Chipmunk returns the existing handler, so
    // adding again replaces the callbacks.
    cpCollisionHandler* handler = cpSpaceAddCollisionHandler(space, record->typeA, record->typeB);
    installRecord(handler, record.get());
    // Storing the record destroys the pair's earlier one, so this must follow installRecord, which
    // has already moved userData to the new record. The move leaves the address unchanged.
    dataOf(cpjs::find(space)).handlers[{lo, hi}] = std::move(record);
    args.rval().setUndefined();
    return true;
}

bool __jsb_cpSpace_removeCollisionHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, cpSpace* space) {
    int32_t a = 0, b = 0;
    bool ok = jsval_to_int32_t(cx, args[first], &a);
    ok = jsval_to_int32_t(cx, args[first + 1], &b) && ok;
    if (!ok) CPJS_FAIL("__jsb_cpSpace_removeCollisionHandler", "Error parsing arguments");
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    // Chipmunk has no call that removes a handler, so adding the pair serves to fetch it and the
    // reset detaches the record. A pair never added before just gets a handler in its reset state.
    cpjs::resetHandler(cpSpaceAddCollisionHandler(space, ua, ub));
    // Erasing frees the record, so it waits until the reset is done. A missing key changes
    // nothing.
    if (CPNative* n = cpjs::find(space); n && n->data) n->data->handlers.erase({std::min(ua, ub), std::max(ua, ub)});
    args.rval().setUndefined();
    return true;
}

// The space of a flat handler function: a live space's id.
cpSpace* flatSpace(JSContext* cx, JS::HandleValue v) {
    // Anything that does not resolve to a live space gives null, and the callers report the error.
    bool ok = false;
    CPNative* n = cpjs_native_arg(cx, v, CPKind::Space, false, false, &ok);
    return ok ? n->space() : nullptr;
}

}  // namespace

bool JSB_cpSpace_addBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return member<cpBody>(cx, argc, vp, "JSB_cpSpace_addBody", CPKind::Body, cpjs_check_addBody, addBody, true);
}
bool JSB_cpSpace_addShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return member<cpShape>(cx, argc, vp, "JSB_cpSpace_addShape", CPKind::Shape, cpjs_check_addShape, addShape, true);
}
bool JSB_cpSpace_addConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return member<cpConstraint>(cx, argc, vp, "JSB_cpSpace_addConstraint", CPKind::Constraint, cpjs_check_addConstraint,
                                addConstraint, true);
}
// The three removers differ from the adders in their checks and in returning undefined to script.
bool JSB_cpSpace_removeBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return member<cpBody>(cx, argc, vp, "JSB_cpSpace_removeBody", CPKind::Body, cpjs_check_removeBody,
                          cpjs_spaceRemoveBody, false);
}
bool JSB_cpSpace_removeShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return member<cpShape>(cx, argc, vp, "JSB_cpSpace_removeShape", CPKind::Shape, cpjs_check_removeShape,
                           cpjs_spaceRemoveShape, false);
}
bool JSB_cpSpace_removeConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return member<cpConstraint>(cx, argc, vp, "JSB_cpSpace_removeConstraint", CPKind::Constraint,
                                cpjs_check_removeConstraint, cpjs_spaceRemoveConstraint, false);
}

bool JSB_cpSpace_eachBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eachOfSpace(cx, argc, vp, "JSB_cpSpace_eachBody",
                       [](cpSpace* space, Each* each) { cpSpaceEachBody(space, eachSpaceBody, each); });
}
bool JSB_cpSpace_eachShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eachOfSpace(cx, argc, vp, "JSB_cpSpace_eachShape",
                       [](cpSpace* space, Each* each) { cpSpaceEachShape(space, eachSpaceShape, each); });
}
bool JSB_cpSpace_eachConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eachOfSpace(cx, argc, vp, "JSB_cpSpace_eachConstraint",
                       [](cpSpace* space, Each* each) { cpSpaceEachConstraint(space, eachSpaceConstraint, each); });
}

// The lambdas of the three body walks only choose Chipmunk's iterator; script runs later, in
// eachOfBody.
bool JSB_cpBody_eachShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eachOfBody(cx, argc, vp, "JSB_cpBody_eachShape",
                      [](cpBody* body, Snapshot* s) { cpBodyEachShape(body, snapBodyShape, s); });
}
bool JSB_cpBody_eachArbiter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eachOfBody(cx, argc, vp, "JSB_cpBody_eachArbiter",
                      [](cpBody* body, Snapshot* s) { cpBodyEachArbiter(body, snapBodyArbiter, s); });
}
bool JSB_cpBody_eachConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eachOfBody(cx, argc, vp, "JSB_cpBody_eachConstraint",
                      [](cpBody* body, Snapshot* s) { cpBodyEachConstraint(body, snapBodyConstraint, s); });
}

bool JSB_cpSpace_addPostStepCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) CPJS_FAIL("JSB_cpSpace_addPostStepCallback", "Invalid number of arguments");
    cpSpace* space = nullptr;
    if (const char* message = jsb_ckind_self_space(cx, args.thisv(), &space))
        CPJS_FAIL("JSB_cpSpace_addPostStepCallback", "%s", message);
    // The record is owned by hand: it waits in the space's postSteps set, and runPostStep deletes
    // it when its turn comes.
    auto* record = new CPPostStep();
    record->function = args[0].get();
    record->space = space;
    dataOf(cpjs::find(space)).postSteps.insert(record);
    // The record is also the key. Chipmunk ignores a second callback whose key is already waiting,
    // and two waiting records have different addresses, so a function added twice runs twice.
    // Outside a step the callback waits for the end of the next step or query.
    cpSpaceAddPostStepCallback(space, runPostStep, record, record);
    args.rval().setUndefined();
    return true;
}

// Takes the space, two types and four functions, seven in all.
bool JSB_cpSpaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 7) CPJS_FAIL("JSB_cpSpaceAddCollisionHandler", "Invalid number of arguments");
    JS::RootedObject wrapper(cx);
    // The converted space argument becomes this in the callbacks. A failed conversion is cleared
    // and leaves this as null, because flatSpace below decides whether the space is valid.
    if (!JS_ValueToObject(cx, args[0], &wrapper)) JS_ClearPendingException(cx);
    JS::RootedValue owner(cx, wrapper ? JS::ObjectValue(*wrapper) : JS::NullValue());
    cpSpace* space = flatSpace(cx, args[0]);
    if (!space) CPJS_FAIL("JSB_cpSpaceAddCollisionHandler", "Error parsing arguments");
    return __jsb_cpSpace_addCollisionHandler(cx, args, 1, owner, space, false);
}

bool JSB_cpSpaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) CPJS_FAIL("JSB_cpSpaceRemoveCollisionHandler", "Invalid number of arguments");
    cpSpace* space = flatSpace(cx, args[0]);
    if (!space) CPJS_FAIL("JSB_cpSpaceRemoveCollisionHandler", "Error parsing arguments");
    return __jsb_cpSpace_removeCollisionHandler(cx, args, 1, space);
}

bool JSB_cpSpace_addCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 6) CPJS_FAIL("JSB_cpSpace_addCollisionHandler", "Invalid number of arguments");
    // The this value becomes the record's owner and later the callbacks' this, so it has to be an
    // object.
    if (!args.thisv().isObject()) CPJS_FAIL("JSB_cpSpace_addCollisionHandler", "Invalid jsthis object");
    cpSpace* space = nullptr;
    if (const char* message = jsb_ckind_self_space(cx, args.thisv(), &space))
        CPJS_FAIL("JSB_cpSpace_addCollisionHandler", "%s", message);
    return __jsb_cpSpace_addCollisionHandler(cx, args, 0, args.thisv(), space, true);
}

bool JSB_cpSpace_removeCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) CPJS_FAIL("JSB_cpSpace_removeCollisionHandler", "Invalid number of arguments");
    if (!args.thisv().isObject()) CPJS_FAIL("JSB_cpSpace_removeCollisionHandler", "Invalid jsthis object");
    cpSpace* space = nullptr;
    if (const char* message = jsb_ckind_self_space(cx, args.thisv(), &space))
        CPJS_FAIL("JSB_cpSpace_removeCollisionHandler", "%s", message);
    return __jsb_cpSpace_removeCollisionHandler(cx, args, 0, space);
}

// Sets the handler Chipmunk uses for pairs without one of their own. A space has one, so a second
// call replaces the first.
bool JSB_cpSpace_setDefaultCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 4) CPJS_FAIL("JSB_cpSpace_setDefaultCollisionHandler", "Invalid number of arguments");
    cpSpace* space = nullptr;
    if (const char* message = jsb_ckind_self_space(cx, args.thisv(), &space))
        CPJS_FAIL("JSB_cpSpace_setDefaultCollisionHandler", "%s", message);
    auto record = newRecord(args, 0, args.thisv(), space, true);
    record->isDefault = true;
    // As with pairs, Chipmunk is moved to the new record before the next line destroys the old
    // one.
    installRecord(cpSpaceAddDefaultCollisionHandler(space), record.get());
    dataOf(cpjs::find(space)).defaultHandler = std::move(record);
    args.rval().setUndefined();
    return true;
}
