// The hand-written core natives on their hot paths, each beside a floor in the same run: cc.pAdd
// (two points in, a new point out) beside an empty native given the same two points, and a frame
// that runs 1,000 script updates (nodes scheduled with scheduleUpdate) beside 1,000 calls of an
// empty native from one script loop and beside a frame of the same nodes without updates.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "platform/FileUtils.h"

namespace {

bool emptyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

void defineBenchNatives(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "emptyNative", emptyNative, 0, 0);
}

constexpr int kCallsPerRun = 100000;
constexpr int kUpdatingNodes = 1000;

// Two scenes of 1,000 nodes: in one each node updates from script every frame, in the other none.
const char* kScenes = R"(
var benchUpdates = 0;
function benchScene(updating) {
    var scene = new cc.Scene();
    scene.retain();
    for (var i = 0; i < 1000; i++) {
        var node = new cc.Node();
        if (updating) {
            node.update = function (dt) { benchUpdates++; this.t = (this.t || 0) + dt; };
        }
        scene.addChild(node);
    }
    return scene;
}
var benchUpdating = benchScene(true), benchIdle = benchScene(false);
function benchShow(scene) {
    cc.Director.getInstance().replaceScene(scene);
}
function benchSchedule(scene) {
    scene.getChildren().forEach(function (n) { n.scheduleUpdate(); });
}
)";

void app() {
    static bench::RuntimeApp* a = [] {
        auto* made = bench::startRuntime(defineBenchNatives);
        ScriptingCore::instance()->evaluateSource(kScenes);
        return made;
    }();
    (void)a;
}

void runLoop(benchmark::State& state, const char* call, int count) {
    app();
    ScriptingCore* core = ScriptingCore::instance();
    std::string source = std::string("(function () { var p = {x: 1.5, y: 2}, q = {x: 3, y: -4}; for (var i = 0; i < ") +
                         std::to_string(count) + "; i++) " + call + "; })()";
    for (auto _ : state) {
        if (!core->evaluateSource(source)) state.SkipWithError("script failed");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_EmptyNativeTwoPoints(benchmark::State& state) { runLoop(state, "emptyNative(p, q)", kCallsPerRun); }
void BM_pAdd(benchmark::State& state) { runLoop(state, "cc.pAdd(p, q)", kCallsPerRun); }

// One frame with the scene shown: the first frames of a scene change are left out.
void runFrames(benchmark::State& state, const char* scene, bool scheduled) {
    app();
    ScriptingCore* core = ScriptingCore::instance();
    engine::Director* director = engine::Director::getInstance();
    core->evaluateSource(std::string("benchShow(") + scene + ");");
    director->mainLoop(1.0f / 60.0f);
    director->mainLoop(1.0f / 60.0f);
    if (scheduled) core->evaluateSource(std::string("benchSchedule(") + scene + ");");
    director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kUpdatingNodes);
}

void BM_Frame1000ScriptUpdates(benchmark::State& state) { runFrames(state, "benchUpdating", true); }
void BM_Frame1000NodesNoUpdates(benchmark::State& state) { runFrames(state, "benchIdle", false); }
void BM_1000EmptyNativeCalls(benchmark::State& state) { runLoop(state, "emptyNative(i)", kUpdatingNodes); }

BENCHMARK(BM_EmptyNativeTwoPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame1000ScriptUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000NodesNoUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_1000EmptyNativeCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Rounds of the loops alternate, so that a noisy machine slows all of them alike.
    bench::MedianReporter reporter;
    bench::runInterleaved(argc, argv, 9, &reporter);
    bench::printRatio("cc.pAdd / empty native", reporter.time("BM_pAdd"), reporter.time("BM_EmptyNativeTwoPoints"),
                      "ms", 3, " per " + std::to_string(kCallsPerRun) + " calls");
    const double updates = reporter.time("BM_Frame1000ScriptUpdates");
    const double idle = reporter.time("BM_Frame1000NodesNoUpdates");
    const double calls = reporter.time("BM_1000EmptyNativeCalls");
    if (calls > 0 && idle > 0)
        printf(
            "frame with %d script updates: %.1f us; without updates %.1f us; %d empty native calls %.1f us; "
            "the updates cost %.2fx the calls\n",
            kUpdatingNodes, updates, idle, kUpdatingNodes, calls, (updates - idle) / calls);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    return 0;
}
