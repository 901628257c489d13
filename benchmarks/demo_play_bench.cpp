// A frame of the demo game's play scene (tile map, hero, gems, slime, pollen particles, the top bar
// with its labels, actions running) drawn in a hidden 1136x640 window, beside a frame of an empty
// scene in the same run: both through the director (update, visit, render, swap) with GL finished
// each frame. The game's scripts run on the script runtime as the game starts them (main.js from
// demo/); draw calls and vertices of a frame are reported as counters. Run it on a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/demo_play_bench
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "engine.h"
#include "platform/FileUtils.h"
#include "platform/desktop/GLViewImpl.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

GLViewImpl* g_view = nullptr;
bench::RuntimeApp* g_app = nullptr;

// The scenes of the runs, kept by script; the round's clock is stopped so the play scene stays in
// play however many frames a run takes.
const char* kScenes = R"(
var benchEmpty = new cc.Scene();
benchEmpty.retain();
var benchPlay = PlayScene.create();
benchPlay.retain();
PlayScene.nodes.state.timeLeft = 1e9;
function benchShow(scene) { cc.Director.getInstance().replaceScene(scene); }
)";

bool setUp() {
    g_view = GLViewImpl::createWithRect("demo_play_bench", Rect(0, 0, 1136, 640), 1.0f, false, false);
    if (!g_view) return false;
    g_view->retain();
    Director::getInstance()->setOpenGLView(g_view);
    g_app = bench::startRuntime();
    if (!g_app) return false;
    ScriptingCore* core = ScriptingCore::instance();
    return core->runFile("main.js") && core->evaluateSource(kScenes);
}

void frames(benchmark::State& state, const char* scene) {
    Director* director = Director::getInstance();
    if (!ScriptingCore::instance()->evaluateSource(std::string("benchShow(") + scene + ");")) {
        state.SkipWithError("the scene cannot be shown");
        return;
    }
    // The scene change and the first frames (textures, glyphs) are left out.
    for (int i = 0; i < 5; ++i) director->mainLoop(kFrame);
    glFinish();
    unsigned drawCalls = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        glFinish();
        drawCalls = director->getRenderer()->getDrawCalls();
        vertices = director->getRenderer()->getDrawnVertices();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_FramePlayScene(benchmark::State& state) { frames(state, "benchPlay"); }
void BM_FrameEmptyScene(benchmark::State& state) { frames(state, "benchEmpty"); }

BENCHMARK(BM_FramePlayScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    // Rounds alternate, so that a noisy machine slows both alike.
    bench::initInterleaved(argc, argv, 7);
    if (!setUp()) {
        fprintf(stderr, "demo_play_bench: no GL window or the demo did not start (run it on a display)\n");
        return 1;
    }
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double play = reporter.time("BM_FramePlayScene"), empty = reporter.time("BM_FrameEmptyScene");
    if (empty > 0)
        printf(
            "\nplay scene frame %.3f ms (%.0f draw calls) beside an empty scene %.3f ms (%.0f draw calls): "
            "%.2fx; a 60 Hz frame is 16.667 ms\n",
            play, reporter.counter("BM_FramePlayScene", "draw_calls"), empty,
            reporter.counter("BM_FrameEmptyScene", "draw_calls"), play / empty);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    Director::getInstance()->setOpenGLView(nullptr);
    g_view->release();
    return 0;
}
