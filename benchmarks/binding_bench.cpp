// Cost of calls from script into natives, in the same run: a native converting two numbers beside
// an empty native, and a generated binding (cc.Node's setPositionX) beside a bare hand-written
// native doing the same work (class check of `this`, one number, the engine call). Reports both
// ratios.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "2d/Node.h"
#include "ScriptingCore.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "jsb_generated_support.h"
#include "platform/FileUtils.h"

namespace {

float g_sink = 0;

bool emptyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// The shape of a generated native that takes two numbers.
bool twoNumbers(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSBArgState state;
    if (argc == 2) {
        bool ok = true;
        float a{}, b{};
        ok = jsb_arg(cx, args.get(0), &a, state) && ok;
        ok = jsb_arg(cx, args.get(1), &b, state) && ok;
        if (!ok) {
            JSB_PRECONDITION_REPORT(cx, "twoNumbers : Error processing arguments");
            return false;
        }
        g_sink += a * b;
        args.rval().setUndefined();
        return true;
    }
    JS_ReportErrorUTF8(cx, "twoNumbers : wrong number of arguments: %d, was expecting %d", argc, 2);
    return false;
}

// The least a bound setPositionX can do: find the node of `this`, convert one number, call.
bool bareSetPositionX(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = jsb_this_native<engine::Node>(cx, args);
    if (!node) {
        JSB_PRECONDITION_REPORT(cx, "bareSetPositionX : Invalid Native Object");
        return false;
    }
    JSBArgState state;
    float x{};
    if (argc != 1 || !jsb_arg(cx, args.get(0), &x, state)) {
        JSB_PRECONDITION_REPORT(cx, "bareSetPositionX : Error processing arguments");
        return false;
    }
    node->setPositionX(x);
    args.rval().setUndefined();
    return true;
}

void defineBenchNatives(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "emptyNative", emptyNative, 0, 0);
    JS_DefineFunction(cx, global, "twoNumbers", twoNumbers, 2, 0);
    JS_DefineFunction(cx, global, "bareSetPositionX", bareSetPositionX, 1, 0);
}

bench::RuntimeApp* app() {
    static bench::RuntimeApp* a = [] {
        auto* made = bench::startRuntime(defineBenchNatives);
        ScriptingCore::instance()->evaluateSource("var benchNode = new cc.Node(); benchNode.bare = bareSetPositionX;");
        return made;
    }();
    return a;
}

constexpr int kCallsPerRun = 100000;

void runLoop(benchmark::State& state, const char* call) {
    app();
    ScriptingCore* core = ScriptingCore::instance();
    std::string source = std::string("(function () { var node = benchNode; for (var i = 0; i < ") +
                         std::to_string(kCallsPerRun) + "; i++) " + call + "; })()";
    for (auto _ : state) {
        if (!core->evaluateSource(source)) state.SkipWithError("script failed");
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_EmptyNative(benchmark::State& state) { runLoop(state, "emptyNative(1.5, 2)"); }
void BM_TwoNumberNative(benchmark::State& state) { runLoop(state, "twoNumbers(1.5, 2)"); }

void BM_BareSetPositionX(benchmark::State& state) { runLoop(state, "node.bare(i)"); }
void BM_BoundSetPositionX(benchmark::State& state) { runLoop(state, "node.setPositionX(i)"); }

BENCHMARK(BM_EmptyNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoNumberNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSetPositionX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundSetPositionX)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Rounds of the four loops alternate, so that a noisy machine slows all of them alike.
    bench::MedianReporter reporter;
    bench::runInterleaved(argc, argv, 9, &reporter);
    const std::string perRun = " per " + std::to_string(kCallsPerRun) + " calls";
    bench::printRatio("two-number native / empty native", reporter.time("BM_TwoNumberNative"),
                      reporter.time("BM_EmptyNative"), "ms", 3, perRun);
    bench::printRatio("bound setPositionX / bare native", reporter.time("BM_BoundSetPositionX"),
                      reporter.time("BM_BareSetPositionX"), "ms", 3, perRun);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    return 0;
}
