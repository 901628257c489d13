#pragma once
// Shared failure reporting of the bindings.
#include <jsapi.h>

// Logs "jsb: ERROR: File %s: Line: %d, Function: %s" and the message, then raises the message
// as a script error unless one is already pending.
void jsb_report_precondition(JSContext* cx, const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// Raises the message as a script error unless one is already pending (no log line).
void jsb_raise(JSContext* cx, const char* format, ...) __attribute__((format(printf, 2, 3)));

#define JSB_PRECONDITION_REPORT(cx, ...) jsb_report_precondition((cx), __FILE__, __LINE__, __func__, __VA_ARGS__)

// Checks a condition in a native; on failure reports and returns false.
#define JSB_PRECONDITION2(condition, cx, ret_value, ...)                              \
    do {                                                                              \
        if (!(condition)) {                                                           \
            jsb_report_precondition((cx), __FILE__, __LINE__, __func__, __VA_ARGS__); \
            return ret_value;                                                         \
        }                                                                             \
    } while (0)
