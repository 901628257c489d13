// A table view of 10,000 rows scrolled from end to end, 24 points per step (items per second: rows
// passed), two ways in the same run:
// - its data source takes a cell from the table's reuse queue when there is one (as games do);
// - its data source makes a new cell for every row that comes into view (the cost reuse saves).
// Rounds alternate; the medians' ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "bench_support.h"
#include "extension/TableView.h"
#include "extension/TableViewCell.h"

namespace {

constexpr ssize_t kRows = 10000;
constexpr float kRowHeight = 20.0f;
constexpr float kStep = 24.0f;
const engine::Size kView(320.0f, 480.0f);

class Rows : public engine::extension::TableViewDataSource {
public:
    explicit Rows(bool reuse) : _reuse(reuse) {}
    engine::Size tableCellSizeForIndex(engine::extension::TableView*, ssize_t) override {
        return engine::Size(kView.width, kRowHeight);
    }
    engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table, ssize_t) override {
        engine::extension::TableViewCell* cell = _reuse ? table->dequeueCell() : nullptr;
        if (cell) {
            ++reused;
            return cell;
        }
        ++created;
        return engine::extension::TableViewCell::create();
    }
    ssize_t numberOfCellsInTableView(engine::extension::TableView*) override { return kRows; }

    long created = 0;
    long reused = 0;

private:
    bool _reuse;
};

void scrollThrough(benchmark::State& state, bool reuse) {
    Rows rows(reuse);
    auto* table = engine::extension::TableView::create(&rows, kView);
    table->retain();
    table->setBounceable(false);
    const float top = table->minContainerOffset().y;
    const float bottom = table->maxContainerOffset().y;
    for (auto _ : state) {
        for (float y = top; y <= bottom; y += kStep) table->setContentOffset(engine::Vec2(0.0f, y));
        table->setContentOffset(engine::Vec2(0.0f, top));
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["created"] =
        benchmark::Counter(static_cast<double>(rows.created), benchmark::Counter::kAvgIterations);
    state.counters["reused"] = benchmark::Counter(static_cast<double>(rows.reused), benchmark::Counter::kAvgIterations);
    table->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_ScrollReusingCells(benchmark::State& state) { scrollThrough(state, true); }
void BM_ScrollCreatingCells(benchmark::State& state) { scrollThrough(state, false); }
BENCHMARK(BM_ScrollReusingCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollCreatingCells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::runInterleaved(argc, argv, 9, &reporter, true)) return 1;
    bench::printRatio("10,000 rows end to end: new cells / reused cells", reporter.time("BM_ScrollCreatingCells"),
                      reporter.time("BM_ScrollReusingCells"), "ms", 2);
    return 0;
}
