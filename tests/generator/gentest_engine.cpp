/*
 * Keeps running totals in heap-allocated counters behind free functions and defines the instance
 * tallies of the header's classes. Making a counter through these functions raises one file-wide
 * count and freeing a non-null one lowers it, so a test can see whether counters are still alive.
 * The check functions return a message for a refused value and null for an accepted one.
 */
#include "gentest_engine.h"

namespace gentest {
int Widget::instances = 0;
int Plain::instances = 0;
int Reading::instances = 0;
}  // namespace gentest

bool js_gentest_hand_written(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(1234);
    return true;
}

namespace {
int g_counters = 0;
}

gentest::Counter* gentest_counter_new() {
    ++g_counters;
    return new gentest::Counter();
}
void gentest_counter_add(gentest::Counter* c, float v) {
    if (!c) return;
    c->total += v;
    ++c->adds;
}
float gentest_counter_get(const gentest::Counter* c) { return c ? c->total : 0; }
bool gentest_counter_is_empty(const gentest::Counter* c) { return !c || c->adds == 0; }
void gentest_counter_free(gentest::Counter* c) {
    if (!c) return;
    --g_counters;
    delete c;
}
float gentest_scale(float f, int n) { return f * n; }
unsigned int gentest_mask(unsigned int bits, unsigned char flag) { return bits | flag; }
int gentest_sum_bytes(const void* data, int size) {
    int sum = 0;
    // Read as unsigned, a byte of 0xFF adds 255 rather than -1; a size of zero or less gives 0.
    for (int i = 0; i < size; ++i) sum += static_cast<const unsigned char*>(data)[i];
    return sum;
}
float gentest_sum_floats(const float* data, int count) {
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += data[i];
    return sum;
}
// Null gives -1, which keeps it distinct from the 0 of an empty text.
int gentest_text_length(const char* text) { return text ? static_cast<int>(std::string(text).size()) : -1; }
int gentest_offset(const void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }
int gentest_live_counters() { return g_counters; }
gentest::Counter* gentest_counter_new_at(float start) {
    // Going through gentest_counter_new keeps the live count right; adds stays 0, so a counter
    // started at 5 still reads as empty.
    gentest::Counter* c = gentest_counter_new();
    c->total = start;
    return c;
}
const char* gentest_check_start(float start) { return start < 0 ? "a tally starts at zero or more" : nullptr; }
const char* gentest_check_add(gentest::Counter*, float v) { return v < 0 ? "a tally only grows" : nullptr; }
const char* gentest_check_half(float f) { return f < 0 ? "only halves of a size" : nullptr; }
float gentest_half(float f) { return f / 2; }
