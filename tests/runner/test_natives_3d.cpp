// The 3D and navigation modules: pending loads, held move callbacks, an agent's parameters as the
// engine keeps them, particles emitted, whether an object still has a native (__test.d3).
#include <jsapi.h>

#include "engine.h"
#include "jsb_engine_3d_manual.h"
#include "jsb_engine_navmesh_manual.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"

namespace {

// Gives script tests a view of state that the 3D and navigation bindings, or the engine objects
// behind them, hold natively. The natives reach the script as functions of one d3 object, which
// define3DTestNatives hangs on the test object it is given. Two of them read counters of the
// binding modules and take no arguments; the others take a script object, and all but hasNative go
// through nativeOf to get the typed native behind it. A wrong or missing object is answered with a
// value (null, -1, false or an empty array), so a native here returns false only when building its
// result fails.
bool pendingLoads(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(static_cast<int32_t>(jsb_3d_pending_async_loads()));
    return true;
}

bool moveCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(static_cast<int32_t>(jsb_navmesh_live_move_callbacks()));
    return true;
}

// Turns the first argument into a native of type T, or gives null when it is missing, is not an
// object, or jsb_native_as finds no T for it. Callers treat null as an ordinary case, and each
// picks its own answer for it.
template <typename T>
T* nativeOf(JSContext* cx, const JS::CallArgs& args) {
    // get(0) yields undefined when the call had no arguments, whereas args[0] needs one to exist,
    // so this test has to come first.
    if (!args.get(0).isObject()) return nullptr;
    JS::RootedObject obj(cx, &args[0].toObject());
    return jsb_native_as<T>(cx, obj);
}

// __test.d3.agentParam(agent): the ten parameters the engine holds for the agent.
bool agentParam(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The answer stays null until the whole object is built, so a value that is not an agent gives
    // the script null and not an exception.
    args.rval().setNull();
    auto* agent = nativeOf<engine::NavMeshAgent>(cx, args);
    if (!agent) return true;
    const engine::NavMeshAgentParam& p = agent->getParam();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    const std::pair<const char*, double> fields[] = {{"radius", p.radius},
                                                     {"height", p.height},
                                                     {"maxAcceleration", p.maxAcceleration},
                                                     {"maxSpeed", p.maxSpeed},
                                                     {"collisionQueryRange", p.collisionQueryRange},
                                                     {"pathOptimizationRange", p.pathOptimizationRange},
                                                     {"separationWeight", p.separationWeight},
                                                     {"updateFlags", p.updateFlags},
                                                     {"obstacleAvoidanceType", p.obstacleAvoidanceType},
                                                     {"queryFilterType", p.queryFilterType}};
    for (const auto& f : fields) {
        JS::RootedValue v(cx, JS::NumberValue(f.second));
        if (!JS_SetProperty(cx, obj, f.first, v)) return false;
    }
    args.rval().setObject(*obj);
    return true;
}

// __test.d3.emitted(system): particles a particle-universe system emitted since it was made.
bool emitted(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* system = nativeOf<engine::PUParticleSystem3D>(cx, args);
    // -1 marks a value that is no such system, which keeps it apart from a system that has emitted
    // 0 particles.
    args.rval().setNumber(system ? static_cast<double>(system->getEmittedCount()) : -1.0);
    return true;
}

// __test.d3.hasNative(object): whether the object is still tied to a native.
bool hasNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool has = false;
    if (args.get(0).isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        // Names no native type, unlike nativeOf, so one function serves objects of different
        // classes.
        has = jsb_has_native(obj);
    }
    args.rval().setBoolean(has);
    return true;
}

// __test.d3.chunkLODs(terrain): the level of detail each chunk was drawn with last.
bool chunkLODs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::vector<int> lods;
    if (auto* terrain = nativeOf<engine::Terrain>(cx, args))
        for (int i = 0; i < terrain->getChunkCount(); ++i) lods.push_back(terrain->getChunkLOD(i));
    // Something that is not a terrain leaves lods empty and gives [], the same as a terrain with
    // no chunks.
    args.rval().set(int_vector_to_jsval(cx, lods));
    return true;
}

// __test.d3.terrainData(terrain): the description the terrain was made from, as the engine keeps it.
bool terrainData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* terrain = nativeOf<engine::Terrain>(cx, args);
    if (!terrain) return true;
    const engine::Terrain::TerrainData& d = terrain->getTerrainData();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedObject maps(cx, JS::NewArrayObject(cx, 0));
    if (!obj || !maps) return false;
    // All four slots are read whatever detailMapAmount says: with an amount of 2 the script still
    // gets four entries, the last two showing what those slots hold.
    for (int i = 0; i < 4; ++i) {
        JS::RootedObject map(cx, JS_NewPlainObject(cx));
        if (!map) return false;
        JS::RootedValue file(cx, string_to_jsval(cx, d._detailMaps[i]._detailMapSrc));
        JS::RootedValue size(cx, JS::NumberValue(d._detailMaps[i]._detailMapSize));
        JS::RootedValue mapValue(cx, JS::ObjectValue(*map));
        if (!JS_SetProperty(cx, map, "file", file) || !JS_SetProperty(cx, map, "size", size) ||
            !JS_SetElement(cx, maps, static_cast<uint32_t>(i), mapValue))
            return false;
    }
    JS::RootedValue v(cx, JS::ObjectValue(*maps));
    if (!JS_SetProperty(cx, obj, "detailMaps", v)) return false;
    // The last two entries are asked of the terrain itself; the others come from the stored
    // description d.
    const std::pair<const char*, double> fields[] = {
        {"detailMapAmount", d._detailMapAmount},
        {"mapHeight", d._mapHeight},
        {"mapScale", d._mapScale},
        {"skirtHeightRatio", d._skirtHeightRatio},
        {"chunkWidth", d._chunkSize.width},
        {"chunkHeight", d._chunkSize.height},
        {"crackFixedType", static_cast<double>(terrain->getCrackFixedType())},
        {"chunks", static_cast<double>(terrain->getChunkCount())}};
    for (const auto& f : fields) {
        v.setNumber(f.second);
        if (!JS_SetProperty(cx, obj, f.first, v)) return false;
    }
    args.rval().setObject(*obj);
    return true;
}

}  // namespace

// Attaches d3 last, after its functions are defined, so a failure on the way leaves test without a
// d3 rather than with a half-filled one.
void define3DTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject d3(cx, JS_NewPlainObject(cx));
    if (!d3) return;
    static const JSFunctionSpec fns[] = {
        JS_FN("pendingLoads", pendingLoads, 0, 0), JS_FN("moveCallbacks", moveCallbacks, 0, 0),
        JS_FN("agentParam", agentParam, 1, 0),     JS_FN("emitted", emitted, 1, 0),
        JS_FN("hasNative", hasNative, 1, 0),       JS_FN("chunkLODs", chunkLODs, 1, 0),
        JS_FN("terrainData", terrainData, 1, 0),   JS_FS_END};
    if (!JS_DefineFunctions(cx, d3, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*d3));
    JS_SetProperty(cx, test, "d3", v);
}
