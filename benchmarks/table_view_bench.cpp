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

double g_reuse = 0;
double g_create = 0;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.aggregate_name != "median") continue;
            const std::string& name = r.run_name.function_name;
            if (name == "BM_ScrollReusingCells") g_reuse = r.GetAdjustedRealTime();
            if (name == "BM_ScrollCreatingCells") g_create = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_reuse > 0)
        printf("10,000 rows end to end: new cells / reused cells: %.2fx (medians %.2f ms / %.2f ms)\n",
               g_create / g_reuse, g_create, g_reuse);
    return 0;
}
