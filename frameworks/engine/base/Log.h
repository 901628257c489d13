#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// printf-style log line; a newline is added. Goes to standard error unless a sink is set.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args);

// Lets a host or a test capture log lines (each without its newline).
using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace engine
