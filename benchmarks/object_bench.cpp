// The object model's hot paths, each beside its floor in the same run:
// - a bound setter and getter from script against a hand-made class whose engine pointer sits in
//   a reserved slot (class check, conversion, member call);
// - making script objects for engine nodes, and releasing and collecting them, against the same
//   hand-made class (object with its native in a slot, freed by a finalizer);
// - memory per retained bound node against the hand-made object and its node;
// - one frame of 10,000 nodes each running a native FadeTo made from script, against the same
//   stepping of the same actions with no script engine installed;
// - one frame of 10,000 nodes each running a script schedule callback, against a native loop
//   calling the same 10,000 plain script functions.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <functional>

#include <js/CallAndConstruct.h>
#include <js/GCAPI.h>

#include <cstdio>
#include <string>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/Director.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "engine_specifics.h"
#include "jsb_finalize_hooks.h"
#include "jsb_generated_support.h"
#include "platform/FileUtils.h"

namespace {

// -- the floor class: engine::Node* in reserved slot 0, freed by the finalizer -------------------

void floorFinalize(JS::GCContext*, JSObject* obj) {
    // The slot may still be unset if the object dies before floorConstruct has filled it; the
    // pointer is then null and there is nothing to release.
    if (auto* node = JS::GetMaybePtrFromReservedSlot<engine::Node>(obj, 0)) node->release();
}
const JSClassOps kFloorOps = {nullptr, nullptr,       nullptr, nullptr, nullptr,
                              nullptr, floorFinalize, nullptr, nullptr, nullptr};
// Foreground finalization keeps floorFinalize on the main thread, where the nodes it releases are
// otherwise used; background finalization would run it on a helper thread.
const JSClass kFloorClass = {"FloorNode", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kFloorOps};

// Returns the node behind "this", or null if "this" is not an object or not a FloorNode. Comparing
// the class first matters, because slot 0 of an object of another class could hold something else
// or not exist.
engine::Node* floorThis(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JSObject* obj = &args.thisv().toObject();
    if (JS::GetClass(obj) != &kFloorClass) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<engine::Node>(obj, 0);
}

bool floorSetX(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Node* node = floorThis(cx, args);
    double x;
    // The order counts: args[0] is converted only once the node and the argument count have been
    // checked.
    if (!node || argc != 1 || !JS::ToNumber(cx, args[0], &x)) {
        JS_ReportErrorUTF8(cx, "floorSetX");
        return false;
    }
    node->setPositionX(static_cast<float>(x));
    args.rval().setUndefined();
    return true;
}

bool floorGetX(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Node* node = floorThis(cx, args);
    if (!node) {
        JS_ReportErrorUTF8(cx, "floorGetX");
        return false;
    }
    args.rval().setNumber(static_cast<double>(node->getPositionX()));
    return true;
}

// Creates the object with the prototype belonging to the constructor called. The node's creation
// reference moves into slot 0 without an extra retain, and floorFinalize gives it back, so the
// node lives exactly as long as its script object.
bool floorConstruct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, JS_NewObjectForConstructor(cx, &kFloorClass, args));
    if (!obj) return false;
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(new engine::Node()));
    args.rval().setObject(*obj);
    return true;
}

const JSFunctionSpec kFloorMethods[] = {JS_FN("setX", floorSetX, 1, 0), JS_FN("getX", floorGetX, 0, 0), JS_FS_END};

// __bench.callAll(array of functions): calls each once with one number (the floor of script callbacks).
bool callAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The first argument has to be an object: toObject does no conversion, and nothing here checks
    // for a missing argument.
    JS::RootedObject arr(cx, &args[0].toObject());
    uint32_t n = 0;
    JS::GetArrayLength(cx, arr, &n);
    JS::RootedValue fn(cx), ignored(cx);
    JS::RootedValueArray<1> argv(cx);
    argv[0].setNumber(1.0 / 60.0);
    for (uint32_t i = 0; i < n; ++i) {
        if (!JS_GetElement(cx, arr, i, &fn)) return false;
        // A callback that throws stops the run, and its exception stays pending for the script
        // that called callAll.
        if (!JS_CallFunctionValue(cx, nullptr, fn, argv, &ignored)) return false;
    }
    args.rval().setUndefined();
    return true;
}

// __bench.scheduleAll(array of [node, function]): each function becomes a per-frame schedule of its
// node, as the schedule natives make them (a wrapper registered for the callback and the target).
bool scheduleAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject arr(cx, &args[0].toObject());
    uint32_t n = 0;
    JS::GetArrayLength(cx, arr, &n);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (uint32_t i = 0; i < n; ++i) {
        JS::RootedValue pair(cx), nodeValue(cx), fn(cx);
        JS_GetElement(cx, arr, i, &pair);
        JS::RootedObject pairObj(cx, &pair.toObject());
        JS_GetElement(cx, pairObj, 0, &nodeValue);
        JS_GetElement(cx, pairObj, 1, &fn);
        JS::RootedObject nodeObj(cx, &nodeValue.toObject());
        auto* node = jsb_native_as<engine::Node>(cx, nodeObj);
        auto* wrapper = new JSScheduleWrapper();
        // Hands the creation reference to the current autorelease pool. Once the pool is cleared,
        // the wrapper lives only through references held elsewhere, while the lambda scheduled
        // below holds just a plain pointer.
        wrapper->autorelease();
        wrapper->setCallbackValue(fn);
        wrapper->setThisValue(nodeValue);
        wrapper->setScriptTarget(nodeObj);
        wrapper->setNativeTarget(node);
        // The wrapper is registered under both its callback and its node;
        // JSScheduleWrapper::dropAllWrappers() clears up after the benchmarks.
        JSScheduleWrapper::addWrapperForCallback(fn, wrapper);
        JSScheduleWrapper::addWrapperForJSObject(nodeObj, wrapper);
        // The wrapper itself is the schedule's target, so every callback has its own target and
        // the shared key "bench" does not make them collide. The interval of 0 asks for a call on
        // each update.
        scheduler->schedule([wrapper](float dt) { wrapper->timerTick(dt); }, wrapper, 0.0f, false, "bench");
    }
    args.rval().setUndefined();
    return true;
}

void defineBenchNatives(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject bench(cx, JS_NewPlainObject(cx));
    JS::RootedValue v(cx, JS::ObjectValue(*bench));
    // The object is put on the global before it has its functions; they are added to the same
    // object, so script sees them as well.
    JS_SetProperty(cx, global, "__bench", v);
    JS_DefineFunction(cx, bench, "callAll", callAll, 1, 0);
    JS_DefineFunction(cx, bench, "scheduleAll", scheduleAll, 1, 0);
    // Creates the FloorNode constructor on the global, with setX and getX on its prototype. It has
    // no release method, which the clean-up in bytesPerObject relies on.
    JS_InitClass(cx, global, nullptr, &kFloorClass, floorConstruct, 0, nullptr, kFloorMethods, nullptr, nullptr);
}

ScriptingCore* core() {
    // The initialiser runs once, on the first call. It leaves a runtime with the bench natives,
    // retain and release on cc.Node.prototype, and a running scene.
    static bench::RuntimeApp* app = [] {
        auto* made = bench::startRuntime(defineBenchNatives);
        // retain/release on nodes, as the hand-written core natives give them.
        JSContext* cx = ScriptingCore::instance()->scriptContext();
        JS::RootedObject global(cx, ScriptingCore::instance()->globalObject());
        JSAutoRealm ar(cx, global);
        JS::RootedValue proto(cx);
        ScriptingCore::instance()->evaluateSourceWithResult("cc.Node.prototype", &proto);
        JS::RootedObject protoObj(cx, &proto.toObject());
        JS_DefineFunction(cx, protoObj, "retain", js_engine_retain, 0, 0);
        JS_DefineFunction(cx, protoObj, "release", js_engine_release, 0, 0);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        // runWithScene only queues the scene; one frame makes it the running scene, which the
        // script in kFadeSetUp asks the director for.
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        return made;
    }();
    (void)app;
    return ScriptingCore::instance();
}

// A failing script marks the benchmark as skipped with an error, so no timing of a half-run script
// is reported. The source is evaluated on each call, so that cost is part of the timings, on the
// bound and the floor side alike.
void run(benchmark::State& state, const std::string& source) {
    if (!core()->evaluateSource(source)) state.SkipWithError("script failed");
}

// Clears the pool first, so that references waiting there no longer keep nodes alive during the
// collection. The second clear drops whatever the collection itself may have put into the pool.
// The collection is full and non-incremental, so it is finished on return.
void drainAndCollect() {
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    JSContext* cx = core()->scriptContext();
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Normal, JS::GCReason::API);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Calls per evaluated script. The count is high so that evaluating the source weighs little on a
// single call, and main divides by the same constant to get the time per call.
constexpr int kCalls = 100000;
constexpr int kObjects = 10000;

// -- calls ------------------------------------------------------------------------------------------

void BM_SetterBound(benchmark::State& state) {
    // The retain keeps the native node alive when the autorelease pool is cleared, although it has
    // no parent.
    run(state, "var benchNode = new cc.Node(); benchNode.retain();");
    // The loop runs in a function with the node in a local variable, so looking up globals is not
    // measured along with the call.
    for (auto _ : state)
        run(state, "(function () { var n = benchNode; for (var i = 0; i < " + std::to_string(kCalls) +
                       "; i++) n.setPositionX(i); })()");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_SetterFloor(benchmark::State& state) {
    run(state, "var floorNode = new FloorNode();");
    for (auto _ : state)
        run(state, "(function () { var n = floorNode; for (var i = 0; i < " + std::to_string(kCalls) +
                       "; i++) n.setX(i); })()");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_GetterBound(benchmark::State& state) {
    run(state, "var benchNode = new cc.Node(); benchNode.retain();");
    for (auto _ : state)
        run(state, "(function () { var n = benchNode, s = 0; for (var i = 0; i < " + std::to_string(kCalls) +
                       "; i++) s += n.getPositionX(); })()");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_GetterFloor(benchmark::State& state) {
    run(state, "var floorNode = new FloorNode();");
    for (auto _ : state)
        run(state, "(function () { var n = floorNode, s = 0; for (var i = 0; i < " + std::to_string(kCalls) +
                       "; i++) s += n.getX(); })()");
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// -- object life --------------------------------------------------------------------------------------

const std::string kMakeNodes =
    "var made = []; for (var i = 0; i < " + std::to_string(kObjects) + "; i++) made.push(new cc.Node()); made = null;";
// Setting made to null drops the only reference to the array, so all its objects are garbage by
// the next collection.
const std::string kMakeFloors = "var made = []; for (var i = 0; i < " + std::to_string(kObjects) +
                                "; i++) made.push(new FloorNode()); made = null;";

// Times one half of an object's life: making the objects if timeMaking is true, otherwise draining
// and collecting them. The other half runs with the timer paused, and on either path the timer is
// running again when the iteration ends. The collection up front keeps earlier garbage out of the
// first round.
void life(benchmark::State& state, const std::string& make, bool timeMaking) {
    drainAndCollect();
    for (auto _ : state) {
        if (!timeMaking) state.PauseTiming();
        run(state, make);
        if (timeMaking)
            state.PauseTiming();
        else
            state.ResumeTiming();
        drainAndCollect();
        if (timeMaking) state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
void BM_ConstructBound(benchmark::State& state) { life(state, kMakeNodes, true); }
void BM_ConstructFloor(benchmark::State& state) { life(state, kMakeFloors, true); }
void BM_CollectBound(benchmark::State& state) { life(state, kMakeNodes, false); }
void BM_CollectFloor(benchmark::State& state) { life(state, kMakeFloors, false); }

// Bytes per retained object: the C heap and the script heap, before and after making kObjects.
double bytesPerObject(const std::string& make) {
    drainAndCollect();
    JSContext* cx = core()->scriptContext();
    // Both heaps are read because a bound object costs memory in each: the native node on the C
    // heap, the script object on the engine's own.
    size_t heap0 = mallinfo2().uordblks, gc0 = JS_GetGCParameter(cx, JSGC_BYTES);
    core()->evaluateSource(make);
    // Clearing the pool and collecting before the second reading removes temporaries, so the
    // growth is what the retained objects hold.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Normal, JS::GCReason::API);
    // The sum is done in double, so a heap that shrank gives a negative figure instead of wrapping
    // around. Growth of 4,000,000 bytes on the C heap and 1,000,000 on the script heap gives 500
    // bytes per object.
    double per = (static_cast<double>(mallinfo2().uordblks) - heap0 +
                  static_cast<double>(JS_GetGCParameter(cx, JSGC_BYTES)) - gc0) /
                 kObjects;
    // The script passed in must leave its objects in a global array named kept. Bound nodes were
    // retained and need a release; floor objects have no such method and are freed by their
    // finalizer.
    core()->evaluateSource("kept.forEach(function (n) { if (n.release) n.release(); }); kept = null;");
    drainAndCollect();
    return per;
}

// -- one frame -------------------------------------------------------------------------------------------

const std::string kFadeSetUp =
    "var scene = cc.Director.getInstance().getRunningScene(), fadeNodes = []; for (var i = 0; i < " +
    std::to_string(kObjects) +
    "; i++) {"
    " var n = new cc.Node(); scene.addChild(n); n.runAction(cc.FadeTo.create(1e9, 5)); fadeNodes.push(n); }";

void frameOfActions(benchmark::State& state, bool withScriptEngine) {
    // The fades last 1e9 seconds, so none finishes during the benchmark and each update steps all
    // of them.
    run(state, kFadeSetUp);
    engine::ActionManager* manager = engine::Director::getInstance()->getActionManager();
    auto* engineSide = engine::ScriptEngineManager::getInstance();
    for (auto _ : state) {
        // The engine is removed just for the update and put back within the same iteration,
        // because the clean-up script below and later benchmarks need it. Both switches fall
        // within the floor's timed region, once per frame of 10,000 actions.
        if (!withScriptEngine) engineSide->removeScriptEngine();
        manager->update(1.0f / 60.0f);
        if (!withScriptEngine) engineSide->setScriptEngine(core());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    // Stops the actions and takes the nodes out of the scene, so that later benchmarks do not step
    // or keep them.
    run(state, "fadeNodes.forEach(function (n) { n.stopAllActions(); n.removeFromParent(); }); fadeNodes = null;");
    drainAndCollect();
}
void BM_FrameOfNativeActionsBound(benchmark::State& state) { frameOfActions(state, true); }
void BM_FrameOfNativeActionsFloor(benchmark::State& state) { frameOfActions(state, false); }

void BM_FrameOfScriptCallbacksBound(benchmark::State& state) {
    // These nodes are not added to the scene, so the retain is what keeps them alive until the
    // release below.
    run(state, "var counted = 0; var pairs = []; for (var i = 0; i < " + std::to_string(kObjects) +
                   "; i++) { var n = new cc.Node(); n.retain(); pairs.push([n, function (dt) { counted++; }]); }"
                   " __bench.scheduleAll(pairs);");
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // As the director steps a frame.
    const std::function<void()> steps = [scheduler] { scheduler->update(1.0f / 60.0f); };
    for (auto _ : state) core()->runFrameSteps(steps);
    state.SetItemsProcessed(state.iterations() * kObjects);
    run(state, "pairs.forEach(function (p) { p[0].release(); }); pairs = null;");
    // Must come before the wrappers are dropped: the scheduled lambdas hold plain wrapper
    // pointers. A minimum of INT32_MIN + 1 leaves out anything registered at INT32_MIN itself.
    scheduler->unscheduleAllWithMinPriority(INT32_MIN + 1);
    JSScheduleWrapper::dropAllWrappers();
    drainAndCollect();
}
void BM_FrameOfScriptCallbacksFloor(benchmark::State& state) {
    // Each pass of the loop makes a separate function object, as in the bound case, so both sides
    // call 10,000 different functions.
    run(state, "var counted = 0; var fns = []; for (var i = 0; i < " + std::to_string(kObjects) +
                   "; i++) fns.push(function (dt) { counted++; });");
    for (auto _ : state) run(state, "__bench.callAll(fns)");
    state.SetItemsProcessed(state.iterations() * kObjects);
    run(state, "fns = null;");
}

// The unit matters beyond display: ratio() converts the reporter's times from milliseconds to
// nanoseconds, so each benchmark it reads has to be registered in milliseconds.
BENCHMARK(BM_SetterBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetterFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetterBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetterFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfNativeActionsBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfNativeActionsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfScriptCallbacksBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfScriptCallbacksFloor)->Unit(benchmark::kMillisecond);

// Prints the cost per call or object on both sides. For instance, 2.0 ms over 100,000 calls is 20
// ns, and against a floor of 1.6 ms, or 16 ns, the ratio is 1.25x. The target is only printed,
// never enforced. If either benchmark did not run, the line is left out.
void ratio(const bench::MedianReporter& reporter, const char* what, const char* bound, const char* floor, int perRun,
           double target) {
    double b = reporter.time(bound), f = reporter.time(floor);
    if (b <= 0 || f <= 0) return;
    printf("%-40s %8.1f ns / %8.1f ns = %5.2fx (target <= %.1fx)\n", what, b * 1e6 / perRun, f * 1e6 / perRun, b / f,
           target);
}

}  // namespace

int main(int argc, char** argv) {
    bench::initInterleaved(argc, argv, 9);
    // Starts the runtime up front, so its start-up does not fall into the first benchmark.
    core();
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nper call or object (medians), bound against floor:\n");
    ratio(reporter, "setter node.setPositionX(i)", "BM_SetterBound", "BM_SetterFloor", kCalls, 1.3);
    ratio(reporter, "getter node.getPositionX()", "BM_GetterBound", "BM_GetterFloor", kCalls, 1.3);
    ratio(reporter, "new cc.Node()", "BM_ConstructBound", "BM_ConstructFloor", kObjects, 2.0);
    ratio(reporter, "release and collect", "BM_CollectBound", "BM_CollectFloor", kObjects, 2.0);
    // Adds the two halves that life() times separately, which weighs each by its real cost;
    // averaging the two ratios would not.
    double lifeBound = reporter.time("BM_ConstructBound") + reporter.time("BM_CollectBound");
    double lifeFloor = reporter.time("BM_ConstructFloor") + reporter.time("BM_CollectFloor");
    if (lifeFloor > 0)
        printf("%-40s %8.1f ns / %8.1f ns = %5.2fx (target <= 2.0x)\n", "construction plus collection",
               lifeBound * 1e6 / kObjects, lifeFloor * 1e6 / kObjects, lifeBound / lifeFloor);
    ratio(reporter, "frame of 10,000 native FadeTo", "BM_FrameOfNativeActionsBound", "BM_FrameOfNativeActionsFloor",
          kObjects, 3.0);
    ratio(reporter, "frame of 10,000 script callbacks", "BM_FrameOfScriptCallbacksBound",
          "BM_FrameOfScriptCallbacksFloor", kObjects, 2.0);
    {
        // The callbacks frame again in paired rounds: one frame right after one floor run.
        const std::string n = std::to_string(kObjects);
        // Builds both sides in one script, so the two sets of functions exist at the same time and
        // the rounds can alternate without any set-up between them.
        bool made = core()->evaluateSource(
            "var counted = 0; var pairs = [], fns = []; for (var i = 0; i < " + n +
            "; i++) { var n = new cc.Node(); n.retain(); pairs.push([n, function (dt) { counted++; }]);"
            " fns.push(function (dt) { counted++; }); } __bench.scheduleAll(pairs);");
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        if (made) {
            const std::function<void()> steps = [scheduler] { scheduler->update(1.0f / 60.0f); };
            const bench::PairedRatio r = bench::pairedRatio(
                301, [&] { core()->runFrameSteps(steps); }, [&] { core()->evaluateSource("__bench.callAll(fns)"); });
            // These times are in seconds, hence the factor 1e9 where ratio() uses 1e6.
            printf("%-40s %8.1f ns / %8.1f ns = %5.2fx (paired rounds; target <= 2.0x)\n",
                   "frame of 10,000 script callbacks", r.a * 1e9 / kObjects, r.b * 1e9 / kObjects, r.ratio);
        }
        // Runs even if the set-up failed, so pairs is tested before use.
        core()->evaluateSource("if (pairs) pairs.forEach(function (p) { p[0].release(); }); pairs = null; fns = null;");
        scheduler->unscheduleAllWithMinPriority(INT32_MIN + 1);
        JSScheduleWrapper::dropAllWrappers();
        drainAndCollect();
    }
    // Measured after the schedules and their wrappers are gone, so they do not disturb the heap
    // readings. The retain in the script is matched by the release in bytesPerObject.
    double bound = bytesPerObject("var kept = []; for (var i = 0; i < " + std::to_string(kObjects) +
                                  "; i++) { var n = new cc.Node(); n.retain(); kept.push(n); }");
    double floor = bytesPerObject("var kept = []; for (var i = 0; i < " + std::to_string(kObjects) +
                                  "; i++) kept.push(new FloorNode());");
    // The target here is a difference, not a ratio: 650 B against 570 B would print as floor + 80
    // B.
    printf("%-40s %8.0f B  / %8.0f B  = floor + %.0f B (target <= floor + 100 B)\n", "memory per retained node", bound,
           floor, bound - floor);
    benchmark::Shutdown();
    // Comes last, since everything above, including bytesPerObject, still uses the script engine.
    ScriptingCore::destroyInstance();
    return 0;
}
