// The 3D physics layer's step, each beside a floor in the same run (repeated, in random interleaving):
// - 1,000 boxes (never sleeping) resting on a ground box, one step of 1/60 s called from script, against plain
//   Bullet stepping the same boxes (same world set-up, same shapes and places);
// - the same script step with a script collision callback on every box, against none.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "bench_runtime.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 x 10 boxes
constexpr int kBoxes = kSide * kSide * kSide;

void startRuntime() {
    static bench::RuntimeApp* app = bench::startRuntime();
    (void)app;
}

// Box i stands at ((i % 10) * 1.5, 0.5 + (i / 100) * 1.01, ((i / 10) % 10) * 1.5): columns of ten
// unit boxes on a ground whose top is y 0.
const char* kSetUp =
    "var benchWorld = new jsb.Physics3DWorld(), benchCalls = 0;"
    "var benchGround = jsb.Physics3DRigidBody.create({mass: 0, shape: jsb.Physics3DShape.createBox({x: 100, y: 2, z: "
    "100}), originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1]});"
    "benchWorld.addPhysics3DObject(benchGround);"
    "var benchShape = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}), benchBodies = [];"
    "for (var i = 0; i < 1000; ++i) {"
    "  var b = jsb.Physics3DRigidBody.create({mass: 1, shape: benchShape, disableSleep: true, originalTransform:"
    "    [1,0,0,0, 0,1,0,0, 0,0,1,0, (i % 10) * 1.5, 0.5 + Math.floor(i / 100) * 1.01, Math.floor(i / 10) % 10 * 1.5, "
    "1]});"
    "  benchWorld.addPhysics3DObject(b); benchBodies.push(b);"
    "}"
    "for (var s = 0; s < 120; ++s) benchWorld.stepSimulate(1 / 60);"
    "benchBodies.length";

void scriptBoxes(benchmark::State& state, bool callbacks) {
    startRuntime();
    ScriptingCore* core = ScriptingCore::instance();
    JS::RootedValue n(core->scriptContext());
    if (!core->evaluateSourceWithResult(kSetUp, &n) || !n.isInt32() || n.toInt32() != kBoxes) {
        state.SkipWithError("the script set-up failed");
        return;
    }
    if (callbacks)
        core->evaluateSource(
            "benchBodies.forEach(function (b) { b.setCollisionCallback(function (info) { ++benchCalls; }, b); });");
    const std::string step = "benchWorld.stepSimulate(1 / 60);";
    for (auto _ : state) core->evaluateSource(step);
    state.SetItemsProcessed(state.iterations() * kBoxes);
    JS::RootedValue calls(core->scriptContext());
    core->evaluateSourceWithResult("benchCalls", &calls);
    state.counters["callbacks_per_step"] = calls.toNumber() / static_cast<double>(state.iterations());
    core->evaluateSource(
        "benchWorld.removeAllPhysics3DObjects(); benchBodies.forEach(function (b) { b.setCollisionCallback(null, "
        "null); }); benchBodies = null; benchWorld = null; benchGround = null;");
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    ScriptingCore::instance()->evaluateSource("0");
}

void BM_1000BoxesFromScript(benchmark::State& state) { scriptBoxes(state, false); }
BENCHMARK(BM_1000BoxesFromScript)->Unit(benchmark::kMillisecond);

void BM_1000BoxesFromScriptCallbacksOnEveryBody(benchmark::State& state) { scriptBoxes(state, true); }
BENCHMARK(BM_1000BoxesFromScriptCallbacksOnEveryBody)->Unit(benchmark::kMillisecond);

void BM_1000BoxesPlainBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.8f, 0));
    btBoxShape groundShape(btVector3(50, 1, 50)), boxShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    auto add = [&](btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        states.emplace_back(new btDefaultMotionState(t));
        btRigidBody::btRigidBodyConstructionInfo ci(mass, states.back().get(), shape, inertia);
        bodies.emplace_back(new btRigidBody(ci));
        if (mass > 0) bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    };
    add(&groundShape, 0, btVector3(0, -1, 0));
    for (int i = 0; i < kBoxes; ++i)
        add(&boxShape, 1, btVector3((i % 10) * 1.5f, 0.5f + (i / 100) * 1.01f, ((i / 10) % 10) * 1.5f));
    for (int s = 0; s < 120; ++s) world.stepSimulation(1.0f / 60.0f, 0);
    for (auto _ : state) world.stepSimulation(1.0f / 60.0f, 0);
    state.SetItemsProcessed(state.iterations() * kBoxes);
    for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_1000BoxesPlainBullet)->Unit(benchmark::kMillisecond);

double g_script = 0, g_callbacks = 0, g_plain = 0;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.aggregate_name != "median") continue;
            const std::string name = r.benchmark_name();
            if (name.find("BM_1000BoxesFromScriptCallbacksOnEveryBody") == 0)
                g_callbacks = r.GetAdjustedRealTime();
            else if (name.find("BM_1000BoxesFromScript") == 0)
                g_script = r.GetAdjustedRealTime();
            if (name.find("BM_1000BoxesPlainBullet") == 0) g_plain = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_plain > 0)
        printf("1,000 boxes a step: from script %.2f ms, plain Bullet %.2f ms (%.2fx)\n", g_script, g_plain,
               g_script / g_plain);
    if (g_script > 0)
        printf("with a script callback on every box %.2f ms, none %.2f ms (%.2fx)\n", g_callbacks, g_script,
               g_callbacks / g_script);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    return 0;
}
