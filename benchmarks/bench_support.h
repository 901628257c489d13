// What the benchmark programs share: interleaved repetitions, a console reporter that keeps the
// median runs, and the common ratio line.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Initialises the library with `repetitions` interleaved rounds reporting aggregates only, placed
// before the command line's own flags so that those still win. With `strict`, an argument the
// library does not know is reported and the result is false.
inline bool initInterleaved(int argc, char** argv, int repetitions, bool strict = false) {
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repeat.data(), interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !(strict && benchmark::ReportUnrecognizedArguments(count, args.data()));
}

// initInterleaved, then runs the benchmarks through `reporter` (null: the library's default one).
inline bool runInterleaved(int argc, char** argv, int repetitions, benchmark::BenchmarkReporter* reporter,
                           bool strict = false) {
    if (!initInterleaved(argc, argv, repetitions, strict)) return false;
    benchmark::RunSpecifiedBenchmarks(reporter);
    return true;
}

// Prints the console report and keeps each benchmark's median run for the ratios at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median" && !r.error_occurred) medians_[r.run_name.str()] = r;
        ConsoleReporter::ReportRuns(runs);
    }

    // The median run whose name is `name` or goes on from it after a '/' (arguments, options), so
    // "BM_Load" finds "BM_Load/min_time:0.100" but not "BM_LoadFloor"; null when there is none.
    const Run* median(const std::string& name) const {
        for (const auto& [full, run] : medians_)
            if (full.compare(0, name.size(), name) == 0 && (full.size() == name.size() || full[name.size()] == '/'))
                return &run;
        return nullptr;
    }

    // The median's real time per iteration in the benchmark's own unit; 0 when there is none.
    double time(const std::string& name) const {
        const Run* r = median(name);
        return r ? r->GetAdjustedRealTime() : 0;
    }

    // A counter of the median run; 0 when there is no such run or counter.
    double counter(const std::string& name, const std::string& counterName) const {
        const Run* r = median(name);
        if (!r) return 0;
        auto it = r->counters.find(counterName);
        return it != r->counters.end() ? it->second.value : 0;
    }

private:
    std::map<std::string, Run> medians_;
};

// Prints "<what>: <ratio>x (medians <value> <unit> / <floor> <unit><detail>)" when the floor was
// measured; `digits` is the precision of the medians, `ratioDigits` that of the ratio.
inline void printRatio(const char* what, double value, double floor, const char* unit, int digits,
                       const std::string& detail = "", int ratioDigits = 2) {
    if (floor > 0)
        printf("%s: %.*fx (medians %.*f %s / %.*f %s%s)\n", what, ratioDigits, value / floor, digits, value, unit,
               digits, floor, unit, detail.c_str());
}

// The median of `rounds` ratios a / b, each from one run of `a` right after one run of `b` (after
// `prepare`, untimed, when given): on a shared machine a burst of other work then slows both sides
// of a ratio alike, where medians of separate runs can each catch a different burst.
struct PairedRatio {
    double ratio = 0, a = 0, b = 0;  // medians: of the ratios, and of each side's seconds
};
inline PairedRatio pairedRatio(int rounds, const std::function<void()>& a, const std::function<void()>& b,
                               const std::function<void()>& prepare = nullptr) {
    using Clock = std::chrono::steady_clock;
    auto timed = [&](const std::function<void()>& work) {
        if (prepare) prepare();
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> ratios, as, bs;
    for (int i = 0; i < rounds; ++i) {
        const double tb = timed(b), ta = timed(a);
        if (tb <= 0) continue;
        ratios.push_back(ta / tb);
        as.push_back(ta);
        bs.push_back(tb);
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(ratios), median(as), median(bs)};
}

}  // namespace bench
