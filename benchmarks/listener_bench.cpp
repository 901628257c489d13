// Scene-graph listeners in numbers: N touch-enabled buttons added to a running parent (each
// registers its listener and resumes it on entering) and taken out again (each listener paused and
// removed), for N = 10,000 and 20,000; and one touch (began, ended) dispatched past N listeners
// that it misses. The time should grow with N, not with N squared: twice the buttons, about twice
// the time. Reports both ratios at the end, and the first again from paired rounds.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "base/EventTouch.h"
#include "base/Touch.h"
#include "bench_support.h"
#include "ui/Button.h"

namespace {
using namespace engine;

void drainPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// A running parent holding n touch-enabled buttons, side by side from (0, 0).
Node* addButtons(int n) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    for (int i = 0; i < n; ++i) {
        auto* button = ui::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(10, 10));
        button->setPosition(Vec2(static_cast<float>(i % 100) * 10.0f, static_cast<float>(i / 100) * 10.0f));
        button->setTouchEnabled(true);
        parent->addChild(button);
    }
    return parent;
}

void removeButtons(Node*& parent) {
    if (!parent) return;
    parent->removeAllChildren();
    parent->onExit();
    parent->release();
    parent = nullptr;
    drainPool();
}

void setUpAndTearDown(int n) {
    Node* parent = addButtons(n);
    removeButtons(parent);
}

void BM_ButtonsInAndOut(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) setUpAndTearDown(n);
    state.SetItemsProcessed(state.iterations() * n);
}

// One touch far from every button: each listener is asked and none takes it.
struct MissedTouch {
    Touch* touch = nullptr;
    EventTouch* event = nullptr;
    MissedTouch() {
        touch = new Touch();
        touch->setTouchInfo(0, -5000.0f, -5000.0f);
        event = new EventTouch();
        event->setTouches({touch});
    }
    ~MissedTouch() {
        event->release();
        touch->release();
    }
    void send() {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        for (EventTouch::EventCode code : {EventTouch::EventCode::BEGAN, EventTouch::EventCode::ENDED}) {
            event->setEventCode(code);
            dispatcher->dispatchEvent(event);
        }
    }
};

void BM_TouchPastButtons(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Node* parent = addButtons(n);
    drainPool();
    MissedTouch touch;
    for (auto _ : state) touch.send();
    state.SetItemsProcessed(state.iterations() * n);
    removeButtons(parent);
}

BENCHMARK(BM_ButtonsInAndOut)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchPastButtons)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Rounds of the benchmarks alternate, so that a busy machine slows all of them alike.
    bench::MedianReporter reporter;
    if (!bench::runInterleaved(argc, argv, 9, &reporter, true)) return 1;
    bench::printRatio("buttons in and out, 20,000 / 10,000", reporter.time("BM_ButtonsInAndOut/20000"),
                      reporter.time("BM_ButtonsInAndOut/10000"), "ms", 2, "; target about 2x, at most 2.5x");
    bench::printRatio("a touch past 20,000 / 10,000 buttons", reporter.time("BM_TouchPastButtons/20000"),
                      reporter.time("BM_TouchPastButtons/10000"), "ms", 3, "; target about 2x, at most 2.5x");

    // The first ratio again from paired rounds (each side run right after the other).
    {
        const bench::PairedRatio r = bench::pairedRatio(
            9, [] { setUpAndTearDown(20000); }, [] { setUpAndTearDown(10000); });
        printf("paired: buttons in and out, 20,000 / 10,000: %.2fx (medians %.1f ms / %.1f ms)\n", r.ratio, r.a * 1e3,
               r.b * 1e3);
    }
    benchmark::Shutdown();
    return 0;
}
