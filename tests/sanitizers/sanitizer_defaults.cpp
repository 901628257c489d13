// Linked into every program of a sanitizer build: the settings live in the programs rather than in
// the environment, so children that get a filtered or empty environment (the launcher's host, the
// launcher under test) still write their findings to the build's report folder, and no test sees
// sanitizer variables among the ones it checks. Variables a user sets still win.
#include <dlfcn.h>
#include <cstdlib>
#include <cstring>

#define TVM_NO_SANITIZE __attribute__((no_sanitize("address", "undefined"), used, visibility("default")))
#define TVM_REPORT_PATH TVM_SANITIZER_REPORTS "/report"

// Each sanitizer starts from its own defaults for the shared settings, so each gets them all.
#define TVM_COMMON "log_path=" TVM_REPORT_PATH ":abort_on_error=1:print_suppressions=0"

extern "C" {

// Full stacks through the system libraries (built without frame pointers), so that a leak shows
// which of our calls made it and the suppressions can name library functions.
TVM_NO_SANITIZE const char* __asan_default_options() {
    return TVM_COMMON
        ":detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1"
        ":check_initialization_order=1:strict_init_order=1";
}

TVM_NO_SANITIZE const char* __lsan_default_options() { return TVM_COMMON ":suppressions=" TVM_LSAN_SUPPRESSIONS; }

TVM_NO_SANITIZE const char* __ubsan_default_options() { return TVM_COMMON ":print_stacktrace=1:halt_on_error=1"; }

}  // extern "C"

namespace {

// g++ links UBSan as a runtime of its own beside ASan's. Its log_path lands in ASan's copy of the
// report settings (the call binds to ASan's export), so UBSan's own copy is set here by hand.
__attribute__((constructor)) void routeUndefinedBehaviourReports() {
    const char* options = std::getenv("UBSAN_OPTIONS");
    if (options && std::strstr(options, "log_path=")) return;
    void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!ubsan) return;
    if (auto set = reinterpret_cast<void (*)(const char*)>(dlsym(ubsan, "__sanitizer_set_report_path")))
        set(TVM_REPORT_PATH);
    dlclose(ubsan);
}

// Mesa's software GL: llvmpipe compiles shaders with LLVM, whose JIT registers unwind tables while
// holding the unwinder's lock; the allocator's full unwind (fast_unwind_on_malloc=0 above) then waits
// for that same lock, and the program hangs at its first draw. softpipe draws the same without a
// JIT. Only programs that have a display to draw on get it (the environment of others is theirs,
// and tests look at it); a user's own choice wins.
__attribute__((constructor)) void softwareGLWithoutJit() {
    if (std::getenv("DISPLAY")) setenv("GALLIUM_DRIVER", "softpipe", 0);
}

}  // namespace
