// The Chipmunk bindings beside plain Chipmunk in the same run:
// - one step of a space of 1,000 bodies from script (the method and the flat function), against
//   cpSpaceStep on the same scene built in C;
// - one step of 200 boxes resting on the ground with a preSolve handler in script (object and
//   flat forms), against the same scene with the handler in C;
// - reading the positions of 1,000 bodies from script (methods and flat functions), against a C
//   loop reading them.
// Each measured round is 20 steps (or 20 frames of reads); repetitions of all of them alternate;
// the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "platform/FileUtils.h"

namespace {

// The script text writes 1000 and 200 as literals, so a change to either constant has to be made
// there as well or the two sides measure different scenes.
constexpr int kBodies = 1000;
constexpr int kBoxes = 200;
// Each measured round runs this many steps (or frames of reads), so that evaluating the round's
// script text costs little beside them.
constexpr int kRounds = 20;

// The grid has 40 columns and 25 rows, 30 apart with radius 5, which leaves gaps of 20. Boxes have
// side 10 and centres at y = 5, so they start exactly on the ground; the last one, at x = 5970, is
// still within the segment's end at 6010. Each form gets its own space, and 120 steps settle it
// before any timing. Everything measured hangs off the global `bench`, which keeps it reachable
// between evaluations.
const char* kScenes = R"(
var bench = {};
(function () {
    var z = {x: 0, y: 0};
    // 1,000 bodies on a grid, far enough apart never to touch.
    bench.space = new cp.Space();
    bench.bodies = [];
    bench.ids = [];
    for (var i = 0; i < 1000; i++) {
        var b = bench.space.addBody(new cp.Body(1, 1));
        b.setPosition({x: (i % 40) * 30, y: Math.floor(i / 40) * 30});
        bench.space.addShape(new cp.CircleShape(b, 5, z));
        bench.bodies.push(b);
        bench.ids.push(b.getHandle());
    }
    bench.spaceId = bench.space.getHandle();
    // 200 boxes resting on the ground, each in one pair with it.
    function boxes(form) {
        var s = new cp.Space();
        s.setGravity({x: 0, y: -100});
        var ground = s.addShape(new cp.SegmentShape(s.getStaticBody(), {x: -10, y: 0}, {x: 6010, y: 0}, 0));
        ground.setCollisionType(2);
        for (var i = 0; i < 200; i++) {
            var b = s.addBody(new cp.Body(1, cp.momentForBox(1, 10, 10)));
            b.setPosition({x: i * 30, y: 5});
            s.addShape(new cp.PolyShape(b, [-5, -5, 5, -5, 5, 5, -5, 5], z)).setCollisionType(1);
        }
        bench.calls = 0;
        if (form === "object") s.addCollisionHandler(1, 2, null, function (arb, space) { bench.calls++; return true; }, null, null);
        else cp.spaceAddCollisionHandler(s.getHandle(), 1, 2, null, function (arb, space) { bench.calls++; return true; }, null, null);
        for (i = 0; i < 120; i++) s.step(1 / 60);
        return s;
    }
    bench.objectForm = boxes("object");
    bench.flatForm = boxes("flat");
})();
)";

// The C twins of the script scenes. `calls` plays the part of bench.calls, so both handlers do the
// same small piece of work.
struct CScenes {
    cpSpace* grid = nullptr;
    std::vector<cpBody*> bodies;
    cpSpace* boxes = nullptr;
    int calls = 0;
};
// Null until app() has run buildC, so a C benchmark has to call app() before it touches this.
CScenes* g_c = nullptr;

// Returning cpTrue lets the contact be solved as usual; with cpFalse the boxes would sink through
// the ground and the handler would stop being reached.
cpBool countPreSolve(cpArbiter*, cpSpace*, cpDataPointer data) {
    ++static_cast<CScenes*>(data)->calls;
    return cpTrue;
}

// Repeats kScenes value for value: positions, masses, collision types, gravity and settling steps.
// A change on one side needs the same change on the other, or the ratios compare different work.
void buildC() {
    g_c = new CScenes();
    g_c->grid = cpSpaceNew();
    for (int i = 0; i < kBodies; ++i) {
        cpBody* b = cpSpaceAddBody(g_c->grid, cpBodyNew(1, 1));
        // The integer division gives the row, as Math.floor does in the script: body 85 is in
        // column 5 of row 2, at (150, 60).
        cpBodySetPosition(b, cpv((i % 40) * 30, (i / 40) * 30));
        cpSpaceAddShape(g_c->grid, cpCircleShapeNew(b, 5, cpvzero));
        // Kept in creation order for the position loop, like bench.bodies.
        g_c->bodies.push_back(b);
    }
    cpSpace* s = g_c->boxes = cpSpaceNew();
    cpSpaceSetGravity(s, cpv(0, -100));
    cpShape* ground = cpSpaceAddShape(s, cpSegmentShapeNew(cpSpaceGetStaticBody(s), cpv(-10, 0), cpv(6010, 0), 0));
    cpShapeSetCollisionType(ground, 2);
    const cpVect verts[] = {cpv(-5, -5), cpv(5, -5), cpv(5, 5), cpv(-5, 5)};
    for (int i = 0; i < kBoxes; ++i) {
        // The moment is 1 * (10² + 10²) / 12, about 16.67, the same call as in the script.
        cpBody* b = cpSpaceAddBody(s, cpBodyNew(1, static_cast<float>(cpMomentForBox(1, 10, 10))));
        cpBodySetPosition(b, cpv(i * 30, 5));
        cpShape* box = cpSpaceAddShape(s, cpPolyShapeNew(b, 4, verts, cpTransformIdentity, 0));
        cpShapeSetCollisionType(box, 1);
    }
    // The handler applies to the pair of types 1 (boxes) and 2 (ground). Only preSolve is
    // replaced; the other callbacks keep the defaults that Chipmunk fills in.
    cpCollisionHandler* h = cpSpaceAddCollisionHandler(s, 1, 2);
    h->preSolveFunc = countPreSolve;
    // Chipmunk passes this pointer to the callback as its third argument, where countPreSolve
    // casts it back to CScenes.
    h->userData = g_c;
    // Two simulated seconds at 1/60, matching the settling loop in the script.
    for (int i = 0; i < 120; ++i) cpSpaceStep(s, static_cast<float>(1.0 / 60));
}

// The static initialiser runs once, whichever benchmark comes first: the runtime has to exist
// before the script scenes, and the C scenes follow. Callers invoke it ahead of their timed loop,
// so the building is not measured.
bench::RuntimeApp* app() {
    static bench::RuntimeApp* a = [] {
        auto* made = bench::startRuntime();
        ScriptingCore::instance()->evaluateSource(kScenes);
        buildC();
        return made;
    }();
    return a;
}

// The function wrapper keeps `round` and the variables of `source` local instead of making them
// globals. The text is put together once, but each iteration evaluates it again, so that cost is
// part of the result and is spread over the 20 rounds.
void script(benchmark::State& state, const char* source) {
    app();
    ScriptingCore* core = ScriptingCore::instance();
    std::string text = std::string("(function () { for (var round = 0; round < ") + std::to_string(kRounds) +
                       "; round++) {" + source + "} })()";
    for (auto _ : state)
        if (!core->evaluateSource(text)) state.SkipWithError("script failed");
}

void BM_StepScriptMethod(benchmark::State& state) { script(state, "bench.space.step(1 / 60);"); }
void BM_StepScriptFlat(benchmark::State& state) { script(state, "cp.spaceStep(bench.spaceId, 1 / 60);"); }
void BM_StepC(benchmark::State& state) {
    app();
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) cpSpaceStep(g_c->grid, static_cast<float>(1.0 / 60));
}

// With all 200 boxes touching the ground, one measured iteration of 20 steps makes 4,000 calls
// from the engine into script.
void BM_PreSolveScriptObject(benchmark::State& state) { script(state, "bench.objectForm.step(1 / 60);"); }
void BM_PreSolveScriptFlat(benchmark::State& state) { script(state, "bench.flatForm.step(1 / 60);"); }
void BM_PreSolveC(benchmark::State& state) {
    app();
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) cpSpaceStep(g_c->boxes, static_cast<float>(1.0 / 60));
}

// The sum gives each returned position a use, as the C loop does with its own total.
void BM_PositionsScriptMethod(benchmark::State& state) {
    script(state, "var b = bench.bodies, x = 0; for (var i = 0; i < 1000; i++) x += b[i].getPosition().x;");
}
void BM_PositionsScriptFlat(benchmark::State& state) {
    script(state, "var ids = bench.ids, x = 0; for (var i = 0; i < 1000; i++) x += cp.bodyGetPosition(ids[i]).x;");
}
void BM_PositionsC(benchmark::State& state) {
    app();
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            double x = 0;
            for (cpBody* b : g_c->bodies) x += cpBodyGetPosition(b).x;
            // Without this the compiler could drop the sum and the reads behind it.
            benchmark::DoNotOptimize(x);
        }
}

// The unit has to stay microseconds in all nine registrations, because ratio() takes times in the
// benchmark's own unit and labels them "us".
BENCHMARK(BM_StepScriptMethod)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepScriptFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepC)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreSolveScriptObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreSolveScriptFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreSolveC)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionsScriptMethod)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionsScriptFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionsC)->Unit(benchmark::kMicrosecond);

// The line of a benchmark against its C floor, when both were measured.
void ratio(const bench::MedianReporter& reporter, const char* what, const char* a, const char* floor) {
    // A filter on the command line may leave out either side; the line is then omitted instead of
    // showing a zero. Medians of 300 and 200 us would print 1.50x.
    if (reporter.median(a) && reporter.median(floor))
        bench::printRatio(what, reporter.time(a), reporter.time(floor), "us", 1,
                          " per " + std::to_string(kRounds) + " rounds");
}

}  // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    // Strict mode is off here, so arguments the library does not know are ignored.
    bench::runInterleaved(argc, argv, 9, &reporter);
    // These strings have to match the registered function names exactly; a name that is not found
    // just loses its line.
    ratio(reporter, "step of 1,000 bodies, script method / C", "BM_StepScriptMethod", "BM_StepC");
    ratio(reporter, "step of 1,000 bodies, script flat function / C", "BM_StepScriptFlat", "BM_StepC");
    ratio(reporter, "step with 200 preSolve calls, script object form / C", "BM_PreSolveScriptObject", "BM_PreSolveC");
    ratio(reporter, "step with 200 preSolve calls, script flat form / C", "BM_PreSolveScriptFlat", "BM_PreSolveC");
    ratio(reporter, "1,000 positions, script methods / C", "BM_PositionsScriptMethod", "BM_PositionsC");
    ratio(reporter, "1,000 positions, script flat functions / C", "BM_PositionsScriptFlat", "BM_PositionsC");
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    return 0;
}
