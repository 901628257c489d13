// The 3D physics layer's step, each beside a floor in the same run (repeated, in random interleaving):
// - 1,000 boxes (never sleeping) resting on a ground box, one step of 1/60 s called from script, against plain
//   Bullet stepping the same boxes (same world set-up, same shapes and places);
// - the same script step with a script collision callback on every box, against none;
// - one script collision callback given four contact points (what a box resting on a box gets), against a plain
//   call of the same script function with one argument from native code.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "bench_runtime.h"
#include "js_manual_conversions.h"
#include "jsb_generated_support.h"
#include "physics3d/Physics3DObject.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 x 10 boxes
// The set-up script writes this count as a literal 1000, so the two must change together;
// scriptBoxes checks that they agree.
constexpr int kBoxes = kSide * kSide * kSide;

void startRuntime() {
    // The local static starts the runtime on the first call only; later benchmarks and repetitions
    // share it.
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

// Builds the world in script globals, times the steps, then takes the globals down so that the
// next run starts from a fresh set-up.
void scriptBoxes(benchmark::State& state, bool callbacks) {
    startRuntime();
    ScriptingCore* core = ScriptingCore::instance();
    JS::RootedValue n(core->scriptContext());
    // The script's value is its last expression, benchBodies.length. The type test comes before
    // toInt32, which is valid only on an int32 value.
    if (!core->evaluateSourceWithResult(kSetUp, &n) || !n.isInt32() || n.toInt32() != kBoxes) {
        state.SkipWithError("the script set-up failed");
        return;
    }
    // Callbacks are installed after the 120 settling steps of the set-up, so benchCalls counts
    // calls from the timed steps alone.
    if (callbacks)
        core->evaluateSource(
            "benchBodies.forEach(function (b) { b.setCollisionCallback(function (info) { ++benchCalls; }, b); });");
    const std::string step = "benchWorld.stepSimulate(1 / 60);";
    // Evaluating the source text is part of each timed step, as the comparison is with stepping
    // called from script.
    for (auto _ : state) core->evaluateSource(step);
    state.SetItemsProcessed(state.iterations() * kBoxes);
    JS::RootedValue calls(core->scriptContext());
    core->evaluateSourceWithResult("benchCalls", &calls);
    // An average over the timed steps: 300,000 calls in 100 iterations would show as 3,000.
    // Without callbacks it is 0.
    state.counters["callbacks_per_step"] = calls.toNumber() / static_cast<double>(state.iterations());
    // The bodies leave the world and lose their callbacks while the globals still reach them; only
    // then are those references dropped.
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
    // Bullet takes half extents, so (50, 1, 50) is the script's 100 x 2 x 100 ground. Centred at y
    // -1, its top lies at y 0.
    btBoxShape groundShape(btVector3(50, 1, 50)), boxShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    // Adds one body and stores it with its motion state. Both are held by unique_ptr, so the raw
    // pointers given to Bullet stay valid when the vectors grow.
    auto add = [&](btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a static body in Bullet, which needs no inertia; a moving box needs it to
        // be able to turn.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        states.emplace_back(new btDefaultMotionState(t));
        btRigidBody::btRigidBodyConstructionInfo ci(mass, states.back().get(), shape, inertia);
        bodies.emplace_back(new btRigidBody(ci));
        // Matches disableSleep in the script set-up. Otherwise resting boxes would fall asleep and
        // the floor would time an almost idle world.
        if (mass > 0) bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    };
    add(&groundShape, 0, btVector3(0, -1, 0));
    // The integer divisions pick layer and row: box 257 is at x 7 * 1.5 = 10.5, y 0.5 + 2 * 1.01 =
    // 2.52, z 5 * 1.5 = 7.5.
    for (int i = 0; i < kBoxes; ++i)
        add(&boxShape, 1, btVector3((i % 10) * 1.5f, 0.5f + (i / 100) * 1.01f, ((i / 10) % 10) * 1.5f));
    // Two simulated seconds let the stacks settle before timing, as in the script set-up. With 0
    // as the substep limit, Bullet takes exactly one step of the given length per call.
    for (int s = 0; s < 120; ++s) world.stepSimulation(1.0f / 60.0f, 0);
    for (auto _ : state) world.stepSimulation(1.0f / 60.0f, 0);
    state.SetItemsProcessed(state.iterations() * kBoxes);
    // The bodies are declared after the world and so are destroyed before it; they have to be
    // removed first, or the world's destructor would reach freed bodies.
    for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_1000BoxesPlainBullet)->Unit(benchmark::kMillisecond);

// Two bodies held by script, B's callback a plain counting function; a callback gets four points.
const char* kCallbackSetUp =
    "var cbCalls = 0, cbShape = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});"
    "var cbA = jsb.Physics3DRigidBody.create({mass: 1, shape: cbShape}),"
    "    cbB = jsb.Physics3DRigidBody.create({mass: 1, shape: cbShape});"
    "var cbFn = function (info) { ++cbCalls; };"
    "cbB.setCollisionCallback(cbFn, cbB);"
    "cbA";

// The persistent roots keep the script objects from being collected while native code uses them;
// nativeA and nativeB are plain pointers and own nothing.
struct CallbackBodies {
    JS::PersistentRootedObject a, b;
    JS::PersistentRootedValue fn;
    engine::Physics3DObject* nativeA = nullptr;
    engine::Physics3DObject* nativeB = nullptr;
};

// Fills out from the script set-up and returns false if a script fails, a value is not an object,
// a native object is not found or B reports no callback. On success the caller ends with
// dropCallbackBodies.
bool callbackBodies(CallbackBodies* out) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    JS::RootedValue a(cx), b(cx), fn(cx);
    // The set-up script's last expression is cbA, so its result is body A; B and the function are
    // fetched by name afterwards.
    if (!core->evaluateSourceWithResult(kCallbackSetUp, &a) || !a.isObject() ||
        !core->evaluateSourceWithResult("cbB", &b) || !b.isObject() || !core->evaluateSourceWithResult("cbFn", &fn) ||
        !fn.isObject())
        return false;
    out->a.init(cx, &a.toObject());
    out->b.init(cx, &b.toObject());
    out->fn.init(cx, fn);
    out->nativeA = jsb_native_as<engine::Physics3DObject>(cx, out->a);
    out->nativeB = jsb_native_as<engine::Physics3DObject>(cx, out->b);
    return out->nativeA && out->nativeB && out->nativeB->needCollisionCallback();
}

void dropCallbackBodies() {
    // Removes the callback while cbB still names the body, then drops the globals. The caller's
    // persistent roots last until its CallbackBodies goes out of scope.
    ScriptingCore::instance()->evaluateSource("cbB.setCollisionCallback(null, null); cbA = cbB = cbFn = null;");
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_CollisionCallbackFourPoints(benchmark::State& state) {
    startRuntime();
    CallbackBodies bodies;
    if (!callbackBodies(&bodies)) {
        state.SkipWithError("the script set-up failed");
        return;
    }
    engine::Physics3DCollisionInfo info;
    info.objA = bodies.nativeA;
    info.objB = bodies.nativeB;
    for (int i = 0; i < 4; ++i) {
        engine::Physics3DCollisionPoint p;
        // The two low bits of i choose the signs, giving the four corners of a face: 0 is (-0.5,
        // -0.5), 1 is (0.5, -0.5), 2 is (-0.5, 0.5) and 3 is (0.5, 0.5).
        const float x = (i & 1) ? 0.5f : -0.5f, z = (i & 2) ? 0.5f : -0.5f;
        // A's bottom face lies on B's top face, with the normal pointing up out of B. The world
        // heights 1.0 and 1.001 make them overlap by 0.001.
        p.localPositionOnA = engine::Vec3(x, -0.5f, z);
        p.localPositionOnB = engine::Vec3(x, 0.5f, z);
        p.worldPositionOnA = engine::Vec3(x, 1.0f, z);
        p.worldPositionOnB = engine::Vec3(x, 1.001f, z);
        p.worldNormalOnB = engine::Vec3(0, 1, 0);
        info.collisionPointList.push_back(p);
    }
    // Fetched once, outside the timed loop, and used only before dropCallbackBodies clears it.
    const engine::Physics3DObject::CollisionCallbackFunc& callback = bodies.nativeB->getCollisionCallback();
    for (auto _ : state) callback(info);
    state.SetItemsProcessed(state.iterations());
    dropCallbackBodies();
}
BENCHMARK(BM_CollisionCallbackFourPoints)->Unit(benchmark::kNanosecond);

// The floor: the same function and `this` called from native code with one argument (an object scripts hold),
// entering the realm as the callback does.
void BM_PlainScriptCallOneArgument(benchmark::State& state) {
    startRuntime();
    CallbackBodies bodies;
    if (!callbackBodies(&bodies)) {
        state.SkipWithError("the script set-up failed");
        return;
    }
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    {
        // The inner block ends the lives of self and fn before dropCallbackBodies runs.
        JS::RootedObject self(cx, bodies.b);
        JSFunctionWrapper fn(cx, self, bodies.fn);
        for (auto _ : state) {
            JS::RootedObject global(cx, core->globalObject());
            // Entered on every pass, not once outside the loop, so that its cost is part of each
            // call.
            JSAutoRealm realm(cx, global);
            JS::RootedValueArray<1> argv(cx);
            // The argument is an object that already exists, so building a description of the
            // contacts is not part of this time.
            argv[0].setObject(*bodies.a);
            JS::RootedValue rval(cx);
            if (!fn.call(1, argv.begin(), &rval)) state.SkipWithError("the call failed");
        }
    }
    state.SetItemsProcessed(state.iterations());
    dropCallbackBodies();
}
BENCHMARK(BM_PlainScriptCallOneArgument)->Unit(benchmark::kNanosecond);

// Medians filled in by RatioReporter. They stay 0 for a benchmark that did not run, for example
// when a filter leaves it out, and main tests for that before dividing.
double g_callback = 0, g_plainCall = 0;
double g_script = 0, g_callbacks = 0, g_plain = 0;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Repetitions also yield mean and deviation rows; only the median feeds the ratios.
            if (r.aggregate_name != "median") continue;
            const std::string name = r.benchmark_name();
            // The longer name is tested first because "BM_1000BoxesFromScript" is a prefix of it
            // and would match both.
            if (name.find("BM_1000BoxesFromScriptCallbacksOnEveryBody") == 0)
                g_callbacks = r.GetAdjustedRealTime();
            else if (name.find("BM_1000BoxesFromScript") == 0)
                g_script = r.GetAdjustedRealTime();
            if (name.find("BM_1000BoxesPlainBullet") == 0) g_plain = r.GetAdjustedRealTime();
            if (name.find("BM_CollisionCallbackFourPoints") == 0) g_callback = r.GetAdjustedRealTime();
            if (name.find("BM_PlainScriptCallOneArgument") == 0) g_plainCall = r.GetAdjustedRealTime();
        }
        // Hands the runs on, so the usual console table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Inserted right after the program name, so flags from the command line come later and
    // override these defaults.
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are in the unit each benchmark was registered with, milliseconds for the boxes and
    // nanoseconds for the single calls; changing a Unit means changing the text here.
    if (g_plain > 0)
        printf("1,000 boxes a step: from script %.2f ms, plain Bullet %.2f ms (%.2fx)\n", g_script, g_plain,
               g_script / g_plain);
    if (g_script > 0)
        printf("with a script callback on every box %.2f ms, none %.2f ms (%.2fx)\n", g_callbacks, g_script,
               g_callbacks / g_script);
    if (g_plainCall > 0)
        printf(
            "one script collision callback with four points %.0f ns, a plain script call with one argument %.0f ns "
            "(%.2fx)\n",
            g_callback, g_plainCall, g_callback / g_plainCall);
    benchmark::Shutdown();
    // The benchmarks share this script core, so it goes only after the last of them has run.
    ScriptingCore::destroyInstance();
    return 0;
}
