/*
 * Formats printf-style lines and hands each to the installed sink, or to standard error when none
 * is set. log packs its arguments for logv, which formats before taking the lock and holds it only
 * while delivering.
 */
#include "base/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
// Loaders on worker threads log too: the sink gets one line at a time (recursive: a sink may log).
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

void setLogSink(LogSink s) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    sink() = std::move(s);
}

void logv(const char* format, va_list args) {
    char small[1024];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first try gets a copy and args stays usable
    // for the second.
    va_copy(copy, args);
    int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string line;
    // n leaves out the terminator: 1023 characters still fit, 1024 need the heap buffer.
    if (static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        vsnprintf(big.data(), big.size(), format, args);
        line.assign(big.data(), static_cast<size_t>(n));
    }
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    if (sink()) {
        sink()(line);
    } else {
        line.push_back('\n');
        fwrite(line.data(), 1, line.size(), stderr);
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(format, args);
    va_end(args);
}

}  // namespace engine
