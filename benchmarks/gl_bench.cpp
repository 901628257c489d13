// The gl object's call cost on a real GL context, in the same run: gl.uniform4f and
// gl.bufferSubData from script beside the same GL calls made directly from C++. Reports both
// ratios. Needs a display (run it under xvfb-run).
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "platform/FileUtils.h"
#include "platform/desktop/GLViewImpl.h"

namespace {

// One benchmark iteration is a whole batch of this many calls, so the cost of evaluating the
// script source once per iteration is spread over 100,000 calls. The loop index passed as a float
// stays exact, as 99,999 is far below 2^24.
constexpr int kCallsPerRun = 100000;
// Must match the length of benchBlock in kSetup, or the two sides upload different amounts. 64
// floats of 4 bytes fit well inside the 1024 floats the buffer is created with.
constexpr int kFloats = 64;  // the bufferSubData block: 256 bytes

// Filled in by ready(). GL silently ignores uniform calls at location -1, so a direct loop run
// before that would time calls that do nothing.
GLint g_location = -1;
std::vector<float> g_block(kFloats, 0.5f);

// A linked program with a vec4 uniform in use and an array buffer bound, made from script; the
// direct loops use the same GL objects.
const char* kSetup = R"(
var benchProgram = (function () {
    var vs = gl._createShader(0x8B31), fs = gl._createShader(0x8B30);
    gl._shaderSource(vs, "attribute vec4 a_position; uniform vec4 u_colour; void main() { gl_Position = a_position + u_colour; }");
    gl._shaderSource(fs, "void main() { gl_FragColor = vec4(1.0); }");
    gl._compileShader(vs);
    gl._compileShader(fs);
    var p = gl._createProgram();
    gl._attachShader(p, vs);
    gl._attachShader(p, fs);
    gl._linkProgram(p);
    gl._useProgram(p);
    return p;
})();
var benchLocation = gl._getUniformLocation(benchProgram, "u_colour");
var benchBuffer = gl._createBuffer();
gl._bindBuffer(0x8892, benchBuffer);
gl.bufferData(0x8892, new Float32Array(1024), 0x88E8);
var benchBlock = new Float32Array(64).fill(0.5);
)";

// The static initialiser runs once, on the first benchmark that asks, and its result is kept. A
// failed set-up is therefore not retried, and each later caller skips too.
bool ready() {
    static bool ok = [] {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
        engine::GLViewImpl* view =
            engine::GLViewImpl::createWithRect("gl_bench", engine::Rect(0, 0, 64, 64), 1.0f, false, false);
        if (!view) return false;
        // The view comes before kSetup runs, because the script's shader, program and buffer calls
        // need a GL context.
        engine::Director::getInstance()->setOpenGLView(view);
        if (!bench::startRuntime()) return false;
        ScriptingCore* core = ScriptingCore::instance();
        if (!core->evaluateSource(kSetup)) return false;
        // The script leaves its program in use, so its id is read back from GL state instead of
        // being passed out of the script.
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        g_location = glGetUniformLocation(static_cast<GLuint>(program), "u_colour");
        // The vertex shader adds u_colour to gl_Position, which keeps the uniform active. An
        // unused one could be dropped by the linker and give -1 here.
        return g_location >= 0;
    }();
    return ok;
}

// The call text is pasted into the loop body and may use loc, block and the index i.
void scriptLoop(benchmark::State& state, const char* call) {
    if (!ready()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    ScriptingCore* core = ScriptingCore::instance();
    // Copying the globals into function locals keeps global lookups out of the measured loop.
    const std::string source = std::string("(function () { var loc = benchLocation, block = benchBlock; ") +
                               "for (var i = 0; i < " + std::to_string(kCallsPerRun) + "; i++) " + call + "; })()";
    for (auto _ : state) {
        if (!core->evaluateSource(source)) state.SkipWithError("script failed");
    }
    // Runs after timing has ended: the loops measure issuing calls, and waiting here keeps queued
    // GL work from spilling into the next benchmark.
    glFinish();
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_ScriptUniform4f(benchmark::State& state) { scriptLoop(state, "gl.uniform4f(loc, i, 2, 3, 4)"); }
void BM_ScriptBufferSubData(benchmark::State& state) { scriptLoop(state, "gl.bufferSubData(0x8892, 0, block)"); }

void BM_DirectUniform4f(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kCallsPerRun; ++i) glUniform4f(g_location, static_cast<float>(i), 2, 3, 4);
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

// Relies on the buffer that kSetup left bound, so nothing run in between may bind another.
void BM_DirectBufferSubData(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kCallsPerRun; ++i)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(kFloats * sizeof(float)), g_block.data());
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

BENCHMARK(BM_ScriptUniform4f)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectUniform4f)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptBufferSubData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBufferSubData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Rounds of the four loops alternate, so that a noisy machine slows all of them alike.
    bench::MedianReporter reporter;
    bench::runInterleaved(argc, argv, 9, &reporter);
    const std::string perRun = " per " + std::to_string(kCallsPerRun) + " calls";
    // Results are looked up by registered name, so renaming a benchmark function means changing
    // its string here as well.
    bench::printRatio("gl.uniform4f / glUniform4f", reporter.time("BM_ScriptUniform4f"),
                      reporter.time("BM_DirectUniform4f"), "ms", 3, perRun);
    bench::printRatio("gl.bufferSubData / glBufferSubData (256 bytes)", reporter.time("BM_ScriptBufferSubData"),
                      reporter.time("BM_DirectBufferSubData"), "ms", 3, perRun);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    engine::Director::destroyInstance();
    return 0;
}
