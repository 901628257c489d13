// The engine's frame loop without a script runtime, each measured work beside its floor in the
// same run:
// - one frame of the action manager with 10,000 running nodes, each fading (a native FadeTo),
//   against the same interpolation done by a plain loop over 10,000 records;
// - setting up N nodes (each with a child, added to a running parent, running an action) for
//   N = 1,000 and 10,000: the time should grow with N, not with N squared.
// Reports both ratios at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/Director.h"
#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "bench_support.h"

namespace {
using namespace engine;

constexpr int kFrameNodes = 10000;
constexpr float kDt = 1.0f / 60.0f;
// Long enough that no fade ends while the benchmark runs.
constexpr float kFadeSeconds = 1.0e7f;

void drainPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// A running parent with kFrameNodes children, each running a FadeTo of its own.
struct FadingScene {
    Node* parent = nullptr;
    std::vector<Action*> fades;  // held by the manager
    FadingScene() {
        parent = Node::create();
        parent->retain();
        parent->onEnter();
        for (int i = 0; i < kFrameNodes; ++i) {
            Node* n = Node::create();
            parent->addChild(n);
            fades.push_back(n->runAction(FadeTo::create(kFadeSeconds, static_cast<uint8_t>(i & 0xff))));
        }
        drainPool();
    }
    ~FadingScene() {
        parent->removeAllChildren();
        parent->onExit();
        parent->release();
        drainPool();
    }
};

void BM_ActionFrame10k(benchmark::State& state) {
    FadingScene scene;
    ActionManager* manager = Director::getInstance()->getActionManager();
    if (manager->getNumberOfRunningActions() != kFrameNodes) {
        state.SkipWithError("the fades are not all running");
        return;
    }
    for (auto _ : state) manager->update(kDt);
    state.SetItemsProcessed(state.iterations() * kFrameNodes);
}

// For information: the same fades stepped from a plain array, without the manager: what the
// actions and their nodes cost by themselves (the update forwarded to the script engine, the
// node's opacity and its cascade).
void BM_DirectFadeSteps10k(benchmark::State& state) {
    FadingScene scene;
    for (auto _ : state) {
        for (Action* fade : scene.fades) {
            fade->step(kDt);
            benchmark::DoNotOptimize(fade->isDone());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrameNodes);
}

// What a fade does per frame, on plain records: advance its clock, interpolate, store the value.
struct FadeRecord {
    float elapsed = 0;
    float duration = kFadeSeconds;
    uint8_t from = 255;
    uint8_t to = 0;
    uint8_t opacity = 255;
    bool firstTick = true;
    bool done = false;
};

uint8_t clampChannel(float v) {
    if (!(v >= 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

struct PlainFades {
    std::vector<FadeRecord> records;
    PlainFades() : records(kFrameNodes) {
        for (int i = 0; i < kFrameNodes; ++i) records[static_cast<size_t>(i)].to = static_cast<uint8_t>(i & 0xff);
    }
    void frame() {
        for (FadeRecord& r : records) {
            if (r.done) continue;
            if (r.firstTick) {
                r.firstTick = false;
                r.elapsed = FLT_EPSILON;
            } else {
                r.elapsed += kDt;
            }
            float t = std::max(0.0f, std::min(1.0f, r.elapsed / r.duration));
            r.opacity = clampChannel(r.from + (r.to - r.from) * t);
            r.done = r.elapsed >= r.duration;
        }
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
};

void BM_PlainFadeLoop10k(benchmark::State& state) {
    PlainFades plain;
    for (auto _ : state) plain.frame();
    state.SetItemsProcessed(state.iterations() * kFrameNodes);
}

// N nodes, each with a child, added to a running parent and running an action.
Node* setUpNodes(int n) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        node->addChild(Node::create());
        parent->addChild(node);
        node->runAction(FadeTo::create(1.0f, 0));
    }
    return parent;
}

void tearDown(Node*& parent) {
    if (!parent) return;
    parent->removeAllChildren();
    parent->onExit();
    parent->release();
    parent = nullptr;
    drainPool();
}

// The set-up timed, the tear-down not.
void BM_SetUpNodes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Node* parent = setUpNodes(n);
        state.PauseTiming();
        tearDown(parent);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ActionFrame10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFadeLoop10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFadeSteps10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetUpNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Rounds of the benchmarks alternate, so that a busy machine slows all of them alike.
    bench::MedianReporter reporter;
    if (!bench::runInterleaved(argc, argv, 15, &reporter, true)) return 1;
    const double frame = reporter.time("BM_ActionFrame10k"), floor = reporter.time("BM_PlainFadeLoop10k");
    const double direct = reporter.time("BM_DirectFadeSteps10k");
    bench::printRatio("action frame / plain loop (10,000 fades)", frame, floor, "us", 1, "; target at most 3x");
    if (floor > 0 && direct > 0)
        printf("the same steps without the manager / plain loop: %.2fx (median %.1f us)\n", direct / floor, direct);
    bench::printRatio("set-up of 10,000 nodes / 1,000 nodes", reporter.time("BM_SetUpNodes/10000"),
                      reporter.time("BM_SetUpNodes/1000"), "ms", 2, "; target at most 12x", 1);

    // The same two ratios from paired rounds (each side run right after the other).
    {
        FadingScene scene;
        PlainFades plain;
        ActionManager* manager = Director::getInstance()->getActionManager();
        const bench::PairedRatio r = bench::pairedRatio(
            1001, [&] { manager->update(kDt); }, [&] { plain.frame(); });
        printf("paired: action frame / plain loop (10,000 fades): %.2fx (medians %.1f us / %.1f us)\n", r.ratio,
               r.a * 1e6, r.b * 1e6);
    }
    {
        Node* parent = nullptr;
        const bench::PairedRatio r = bench::pairedRatio(
            41, [&] { parent = setUpNodes(10000); }, [&] { parent = setUpNodes(1000); }, [&] { tearDown(parent); });
        tearDown(parent);
        printf("paired: set-up of 10,000 nodes / 1,000 nodes: %.1fx (medians %.2f ms / %.2f ms)\n", r.ratio, r.a * 1e3,
               r.b * 1e3);
    }
    benchmark::Shutdown();
    return 0;
}
