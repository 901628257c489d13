// Restarts the runtime while model loads and agent moves with script callbacks are pending, then
// lets the loads finish and the agents walk: nothing may call into the old script engine (the
// sanitizer build also catches any touch of what it freed). Exits 0 when all holds.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "jsb_engine_3d_manual.h"
#include "jsb_engine_navmesh_manual.h"
#include "jsb_proxy_registry.h"
#include "navmesh/NavMesh.h"
#include "platform/FileUtils.h"
#include "runtime_test_app.h"

namespace {

// Lives on the C++ side, so calls noted by either script engine add up here across the restart.
std::vector<std::string> g_notes;

bool note(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    g_notes.push_back(argc > 0 && args[0].isString() ? "call" : "?");
    args.rval().setUndefined();
    return true;
}

void defineNote(JSContext* cx, JS::HandleObject global) { JS_DefineFunction(cx, global, "note", note, 1, 0); }

// Adds note to the registrations before the base class starts the runtime, so that scripts can
// call it from the first one on.
class App : public RuntimeTestApp {
public:
    bool startApplication() override {
        ScriptingCore::instance()->addRegistration(defineNote);
        return RuntimeTestApp::startApplication();
    }
};

// Runs the script and gives the native behind its last value, or null when the script fails, the
// value is not an object, or the native is not a T. The pointer is not retained.
template <typename T>
T* nativeOf(const std::string& expression) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    JS::RootedValue v(cx);
    if (!core->evaluateSourceWithResult(expression, &v) || !v.isObject()) return nullptr;
    JS::RootedObject obj(cx, &v.toObject());
    return jsb_native_as<T>(cx, obj);
}

// Runs by the wall clock, not by a frame count, and sleeps between frames, which leaves loads on
// other threads time to finish.
void framesFor(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        engine::Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int fail(const char* what) {
    fprintf(stderr, "3D restart check: %s (%zu calls noted)\n", what, g_notes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: d3_restart_check LEVEL.bin LEVEL.links\n");
        return 2;
    }
    char writable[] = "/tmp/tvm-3d-restart-XXXXXX";
    if (!mkdtemp(writable)) return 1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(TVM_DEMO_DIR);
    files->setWritablePath(writable);
    const std::string model = std::string(writable) + "/tri.obj";
    files->writeStringToFile("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", model);
    App app;
    if (!app.startApplication()) return fail("the runtime did not start");

    // Four loads and one agent move get callbacks that call note, and the trailing mesh makes the
    // script's value the NavMesh that nativeOf returns. From x = -15 to x = -4 the agent has 11
    // units to go.
    const std::string script =
        "for (var i = 0; i < 4; ++i) jsb.Sprite3D.createAsync('" + model +
        "', function () { note('load'); }, null, {i: i});"
        "var mesh = jsb.NavMesh.create('" +
        argv[1] + "', '" + argv[2] +
        "');"
        "var node = new cc.Node(); node.setPosition3D({x: -15, y: 0, z: 5});"
        "var agent = jsb.NavMeshAgent.create({radius: 0.5, height: 2, maxAcceleration: 20, maxSpeed: 4,"
        " collisionQueryRange: 6, pathOptimizationRange: 15, separationWeight: 2, updateFlags: 31,"
        " obstacleAvoidanceType: 3, queryFilterType: 0});"
        "node.addComponent(agent); mesh.addNavMeshAgent(agent);"
        "agent.move({x: -4, y: 0, z: 5}, function () { note('move'); }); mesh";
    auto* navMesh = nativeOf<engine::NavMesh>(script);
    if (!navMesh) return fail("the opening script failed");
    // Held here across the restart, so the engine still has the agent and its callback.
    navMesh->retain();
    // Without this the checks after the restart would prove nothing, since a callback already run
    // or never stored cannot come late.
    if (jsb_3d_pending_async_loads() != 4 || jsb_navmesh_live_move_callbacks() != 1)
        return fail("the loads and the move are not pending");
    if (!g_notes.empty()) return fail("a callback came before the restart");

    // The checks wait for a frame after the restart call; starts must then be 2, one for the
    // opening start and one for the restart.
    engine::Director::getInstance()->restart();
    engine::Director::getInstance()->mainLoop(0.0f);
    if (!ScriptingCore::instance()->isVMReady() || app.starts != 2) return fail("the runtime did not start again");
    if (jsb_3d_pending_async_loads() != 0) return fail("load records outlived the restart");
    if (jsb_navmesh_live_move_callbacks() != 0) return fail("a move callback outlived the restart");
    // 120 steps of 1/30 s make 4 s; at a top speed of 4 the 11 units need at least 2.75 s, so
    // there is time for the agent to arrive and for a kept callback to fire.
    for (int i = 0; i < 120; ++i) navMesh->update(1.0f / 30.0f);
    framesFor(500);
    if (!g_notes.empty()) return fail("a callback of the old script engine ran after the restart");
    navMesh->release();

    // The script engine goes first, then the objects waiting in the autorelease pool, then the
    // director; the proxy count is read last, so a proxy that outlives them all fails the run.
    ScriptingCore::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    engine::Director::destroyInstance();
    files->removeDirectory(std::string(writable) + "/");
    printf("no callback after the restart; %zu proxies left\n", proxyCount());
    return proxyCount() == 0 ? 0 : 1;
}
