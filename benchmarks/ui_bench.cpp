// The widget library's per-frame costs, each beside a plain loop doing the same work in the same run
// (run with --benchmark_repetitions and --benchmark_enable_random_interleaving to interleave them):
// - re-laying out a list of 1,000 items after the list's width changed, against a loop that stacks
//   the same 1,000 widgets by hand (same sizes, same positions set);
// - one frame of inertia scrolling in a view of 200 children, against a loop that decays the same
//   velocity and moves the same container;
// - formatting a rich text of 200 text elements into lines, against making and measuring the same
//   200 labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "base/AutoreleasePool.h"
#include "ui/ListView.h"
#include "ui/RichText.h"
#include "ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kItems = 1000;
constexpr int kElements = 200;

void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// Returns a list that the caller owns and must release. It is made with new and never
// autoreleased, so the drain below leaves it alone.
ListView* makeList() {
    auto* list = new ListView();
    list->init();
    list->setContentSize(Size(300, 400));
    list->setItemsMargin(2.0f);
    for (int i = 0; i < kItems; ++i) {
        Widget* item = Widget::create();
        item->ignoreContentAdaptWithSize(false);
        item->setContentSize(Size(100, 20));
        list->pushBackCustomItem(item);
    }
    // Lays the list out once here, so the first timed pass measures a relayout and not the initial
    // build.
    list->forceDoLayout();
    drain();
    return list;
}

void BM_ListRelayoutAfterResize(benchmark::State& state) {
    ListView* list = makeList();
    bool wide = false;
    for (auto _ : state) {
        // The list starts 300 wide and the first pass sets 320, so every pass really changes the
        // width.
        wide = !wide;
        list->setContentSize(Size(wide ? 320.0f : 300.0f, 400.0f));
        list->forceDoLayout();
    }
    benchmark::DoNotOptimize(list->getItem(kItems - 1)->getPosition().y);
    state.SetItemsProcessed(state.iterations() * kItems);
    list->release();
}
BENCHMARK(BM_ListRelayoutAfterResize)->Unit(benchmark::kMicrosecond);

void BM_ListRelayoutFloor(benchmark::State& state) {
    ListView* list = makeList();
    std::vector<Widget*> items(list->getItems().begin(), list->getItems().end());
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        const float width = wide ? 320.0f : 300.0f;
        // The height of the whole stack: 1,000 items of 20 and 999 gaps of 2 make 21,998. Stacking
        // runs downwards, so the first item's lower edge lands at 21,978 and the last one's at 0.
        float y = kItems * 22.0f - 2.0f;
        for (Widget* w : items) {
            const Size& s = w->getContentSize();
            y -= s.height;
            // A position refers to the widget's anchor, not its corner. With an anchor of (0.5,
            // 0.5), a 100 by 20 item whose lower edge is at y is placed at (50, y + 10).
            w->setPosition(Vec2(width * 0.0f + s.width * w->getAnchorPoint().x, y + s.height * w->getAnchorPoint().y));
            y -= 2.0f;
        }
    }
    benchmark::DoNotOptimize(items.back()->getPosition().y);
    state.SetItemsProcessed(state.iterations() * kItems);
    list->release();
}
BENCHMARK(BM_ListRelayoutFloor)->Unit(benchmark::kMicrosecond);

// Inertia is started the way a released drag starts it.
struct FlingView : ScrollView {
    // Sets the inherited inertia state directly, so no touch sequence has to be played first.
    void fling(const Vec2& v) {
        _inertiaVelocity = v;
        _inertiaScrolling = true;
    }
};

FlingView* makeScroll() {
    auto* view = new FlingView();
    view->init();
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(300, 400));
    // The content is 6,000 high in a view of 400, so the container can travel between -5,600 and
    // 0. The floor clamps to the same range.
    view->setInnerContainerSize(Size(300, 200 * 30));
    for (int i = 0; i < 200; ++i) {
        Widget* w = Widget::create();
        w->setPosition(Vec2(10, i * 30.0f));
        view->addChild(w);
    }
    drain();
    return view;
}

void BM_InertiaFrame(benchmark::State& state) {
    FlingView* view = makeScroll();
    float sign = 1.0f;
    for (auto _ : state) {
        // A fling that has run out is replaced by one in the opposite direction, so the timed
        // frames keep having motion to process and the content is not pushed towards one end for
        // good.
        if (!view->isAutoScrolling()) {
            sign = -sign;
            view->fling(Vec2(0, sign * 3000.0f));
        }
        view->update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(view->getInnerContainerPosition().y);
    view->release();
}
BENCHMARK(BM_InertiaFrame)->Unit(benchmark::kMicrosecond);

void BM_InertiaFrameFloor(benchmark::State& state) {
    FlingView* view = makeScroll();
    Node* inner = view->getInnerContainer();
    Vec2 velocity(0, 3000.0f);
    float sign = 1.0f;
    for (auto _ : state) {
        if (velocity.length() < 10.0f) {
            sign = -sign;
            velocity = Vec2(0, sign * 3000.0f);
        }
        const float dt = 1.0f / 60.0f;
        // Each frame keeps about 96.7% of the velocity. From 3,000 it takes 172 frames to fall
        // below 10, and the check above then starts the next fling the other way.
        velocity = velocity * std::exp(-2.0f * dt);
        Vec2 p = inner->getPosition() + velocity * dt;
        p.y = std::min(0.0f, std::max(p.y, 400.0f - 6000.0f));
        inner->setPosition(p);
    }
    benchmark::DoNotOptimize(inner->getPosition().y);
    view->release();
}
BENCHMARK(BM_InertiaFrameFloor)->Unit(benchmark::kMicrosecond);

// There are only 17 different texts: element 17 repeats element 0. The trailing space separates
// neighbouring elements when they share a line.
std::string elementText(int i) { return "word" + std::to_string(i % 17) + " and more "; }

void BM_RichText200Elements(benchmark::State& state) {
    RichText* rt = RichText::create();
    rt->retain();
    rt->ignoreContentAdaptWithSize(false);
    for (int i = 0; i < kElements; ++i)
        rt->pushBackElement(RichElementText::create(i, Color3B::WHITE, 255, elementText(i), "Verdana", 16));
    bool wide = false;
    for (auto _ : state) {
        // Alternating between 420 and 400 gives the formatter a different wrapping width on every
        // pass.
        wide = !wide;
        rt->setContentSize(Size(wide ? 420.0f : 400.0f, 100.0f));
        rt->formatText();
        // Discarding the previous pass's autoreleased objects is left out of the time. The floor
        // pauses in the same place, so the two stay comparable.
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rt->getLines().size());
    state.SetItemsProcessed(state.iterations() * kElements);
    rt->release();
    drain();
}
BENCHMARK(BM_RichText200Elements)->Unit(benchmark::kMicrosecond);

void BM_RichText200ElementsFloor(benchmark::State& state) {
    for (auto _ : state) {
        float width = 0.0f;
        for (int i = 0; i < kElements; ++i) {
            Label* l = Label::createWithSystemFont(elementText(i), "Verdana", 16);
            // Asking for the size makes measuring the label part of the work, and the sum keeps
            // the result in use.
            width += l->getContentSize().width;
        }
        benchmark::DoNotOptimize(width);
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_RichText200ElementsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
