/*
 * Turns script values into agent parameters, off-mesh link data into script objects, and puts a
 * hand-written move on the NavMeshAgent prototype. A move with a callback wraps the script
 * function in a holder, which the lambda handed to the agent shares. Every holder is listed in a
 * registry for as long as it lives, so the teardown hook, added at the first such move, can empty
 * them all. When the agent calls back, the lambda checks the holder and the script engine before
 * it enters the global's realm and calls the function.
 */
#include "jsb_engine_navmesh_manual.h"

#include <js/Conversions.h>

#include <cmath>
#include <memory>
#include <unordered_set>

#include "ScriptingCore.h"
#include "jsb_binding_tables.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"

namespace {

// JSPROP_READONLY is left out, so a script may assign over move or a link's positions but can't
// delete them.
constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The script function of one move and its `this` (the agent's object). The engine keeps it in
// the agent; a restart of the script engine empties every holder, so a callback that runs later
// calls nothing.
struct MoveHolder {
    // Null once the teardown has run; the holder itself lives on while a copy of the lambda still
    // shares it.
    std::shared_ptr<JSFunctionWrapper> fn;
    MoveHolder();
    ~MoveHolder();
};
// The set owns nothing: constructor and destructor keep it equal to the holders alive, so its raw
// pointers can be followed. It has no lock.
std::unordered_set<MoveHolder*>& holders() {
    static std::unordered_set<MoveHolder*> set;
    return set;
}
MoveHolder::MoveHolder() { holders().insert(this); }
MoveHolder::~MoveHolder() { holders().erase(this); }

// Resets the functions but erases no entry, since erasing belongs to the destructor; the loop
// doesn't change the set it walks.
void dropAllHolders() {
    for (MoveHolder* h : holders()) h->fn.reset();
}

// Low eight bits of a number truncated toward zero; NaN and numbers past 32 bits give 0.
uint8_t lowByte(double d) {
    // Examples: 300.7 truncates to 300 and gives 44 (300 - 256); -1 gives 255.
    if (!std::isfinite(d)) return 0;
    const double t = std::trunc(d);
    // Must come before the cast, because converting a double outside the int32_t range is
    // undefined in C++.
    if (t < -2147483648.0 || t > 2147483647.0) return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(t) & 0xff);
}

}  // namespace

// A holder emptied by the teardown is still in the set but adds 0.
size_t jsb_navmesh_live_move_callbacks() {
    size_t n = 0;
    for (MoveHolder* h : holders()) n += h->fn ? 1 : 0;
    return n;
}

// Reads all ten properties first, then converts them, and writes to out last, so a getter or
// conversion that throws leaves out untouched. A value that is no object returns false without
// raising an error here.
bool jsval_to_NavMeshAgentParam(JSContext* cx, JS::HandleValue v, engine::NavMeshAgentParam* out) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // A key's position is its index in values and d, so a change of order here needs the same
    // change in the assignments below.
    static const char* const keys[10] = {"radius",
                                         "height",
                                         "maxAcceleration",
                                         "maxSpeed",
                                         "collisionQueryRange",
                                         "pathOptimizationRange",
                                         "separationWeight",
                                         "updateFlags",
                                         "obstacleAvoidanceType",
                                         "queryFilterType"};
    JS::RootedValueArray<10> values(cx);
    for (int i = 0; i < 10; ++i)
        if (!JS_GetProperty(cx, obj, keys[i], values[i])) return false;
    double d[10];
    for (int i = 0; i < 10; ++i)
        if (!JS::ToNumber(cx, values[i], &d[i])) return false;
    // A missing key reads as NaN here; the engine puts its default in place of a value Detour
    // cannot take (with a log line).
    out->radius = static_cast<float>(d[0]);
    out->height = static_cast<float>(d[1]);
    out->maxAcceleration = static_cast<float>(d[2]);
    out->maxSpeed = static_cast<float>(d[3]);
    out->collisionQueryRange = static_cast<float>(d[4]);
    out->pathOptimizationRange = static_cast<float>(d[5]);
    out->separationWeight = static_cast<float>(d[6]);
    // For these three a missing key doesn't stay NaN as it does in the floats: lowByte makes it 0.
    out->updateFlags = lowByte(d[7]);
    out->obstacleAvoidanceType = lowByte(d[8]);
    out->queryFilterType = lowByte(d[9]);
    return true;
}

JS::Value OffMeshLinkData_to_jsval(JSContext* cx, const engine::OffMeshLinkData& data) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // Both positions are rooted because the second conversion and the defines can allocate, and so
    // start a garbage collection.
    JS::RootedValue start(cx, Vec3_to_jsval(cx, data.startPosition)), end(cx, Vec3_to_jsval(cx, data.endPosition));
    if (!JS_DefineProperty(cx, obj, "startPosition", start, kAttrs) ||
        !JS_DefineProperty(cx, obj, "endPosition", end, kAttrs))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

bool jsb_engine_navmesh_NavMeshAgent_move(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "jsb_engine_navmesh_NavMeshAgent_move";
    auto* agent = jsb_this_native<engine::NavMeshAgent>(cx, args);
    if (!agent) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "Invalid Native Object");
        return false;
    }
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d or %d", name,
                           static_cast<int>(argc), 1, 2);
        return false;
    }
    engine::Vec3 destination;
    if (!jsval_to_Vec3(cx, args[0], &destination)) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Error processing arguments", name);
        return false;
    }
    if (argc == 1) {
        agent->move(destination, nullptr);
        args.rval().setUndefined();
        return true;
    }
    // A function static, so the hook is added once per process, at the first move that brings a
    // callback.
    static bool teardownAdded = false;
    if (!teardownAdded) {
        jsb_add_teardown(dropAllHolders);
        teardownAdded = true;
    }
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto holder = std::make_shared<MoveHolder>();
    holder->fn = std::make_shared<JSFunctionWrapper>(cx, self, args[1]);
    agent->move(destination, [holder](engine::NavMeshAgent* a, float left) {
        ScriptingCore* core = ScriptingCore::instance();
        // This copy keeps the function alive through the call, even if the script it runs causes a
        // teardown that resets holder->fn.
        std::shared_ptr<JSFunctionWrapper> fn = holder->fn;
        if (!fn || !core->isVMReady() || !core->globalObject()) return;
        JSContext* cx = core->scriptContext();
        JS::RootedObject global(cx, core->globalObject());
        JSAutoRealm realm(cx, global);
        // The array starts as undefined, which is what the script gets as its first argument when
        // there is no agent or no object for it.
        JS::RootedValueArray<2> argv(cx);
        if (JSObject* obj = a ? jsb_jsobject_for_native<engine::NavMeshAgent>(cx, a) : nullptr) argv[0].setObject(*obj);
        // Engine values carry their type in NaN bit patterns, so a NaN from native code must be
        // made canonical before it is stored.
        argv[1].setDouble(JS::CanonicalizeNaN(static_cast<double>(left)));
        JS::RootedValue rval(cx);
        // No script called this lambda, so an exception is reported here instead of being passed
        // up.
        if (!fn->call(2, argv.begin(), &rval) && JS_IsExceptionPending(cx)) core->reportPendingException(cx);
    });
    args.rval().setUndefined();
    return true;
}

// Needs the NavMeshAgent prototype to be registered already; if the lookup finds none, move is not
// defined and no error is raised.
void jsb_engine_navmesh_manual_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, jsb_prototype_of_type(jsb_static_type_name<engine::NavMeshAgent>()));
    if (proto) JS_DefineFunction(cx, proto, "move", jsb_engine_navmesh_NavMeshAgent_move, 2, kAttrs);
}
