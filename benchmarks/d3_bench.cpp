// The 3D layer's heavy paths, each beside a floor in the same run (repeated, in random interleaving):
// - loading a 100,000-triangle OBJ model (Bundle3D, every count checked, vertices shared) against a
//   plain loop reading the same numbers and indices from the same text;
// - one frame of 100 crowd agents stepped from script (mesh.update in a script loop, the agents on
//   nodes, a script callback per agent per frame that turns it round at each end), against plain
//   Detour stepping the same agents on the same navigation mesh (dtCrowd::update, positions
//   copied out, turned round at each end in C++).
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "3d/Bundle3D.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "bench_runtime.h"
#include "bench_support.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshData.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kGrid = 224;  // 2 x 224 x 224 = 100,352 triangles
// The script set-up writes 100 agents and the divisor 99 as literals. Its check against this
// constant catches a count that no longer agrees.
constexpr int kAgents = 100;
// Both crowds advance by this step per frame, whatever the real time taken.
constexpr float kDt = 1.0f / 30.0f;

std::string folder() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/tvm-d3-bench-XXXXXX";
        return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
    }();
    return dir;
}

// Built on first use and then shared, so both loaders read identical text and its formatting is
// never timed. It holds 225 x 225 = 50,625 vertices, row by row in z, with a wavy height.
const std::string& objText() {
    static const std::string text = [] {
        std::ostringstream out;
        for (int z = 0; z <= kGrid; ++z)
            for (int x = 0; x <= kGrid; ++x)
                out << "v " << x * 0.5f << " " << std::sin(x * 0.1f + z * 0.07f) << " " << z * 0.5f << "\n";
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) {
                // OBJ indices start at 1. For x = 3, z = 2 the corners are a = 2 * 225 + 3 + 1 =
                // 454, b = 455, c = 679 and d = 680.
                const int a = z * (kGrid + 1) + x + 1, b = a + 1, c = a + kGrid + 1, d = c + 1;
                // The two triangles share the edge from b to c and have the same winding, so both
                // face upwards.
                out << "f " << a << " " << c << " " << b << "\nf " << b << " " << c << " " << d << "\n";
            }
        return out.str();
    }();
    return text;
}

void BM_LoadObj100kTriangles(benchmark::State& state) {
    const std::string path = folder() + "/grid.obj";
    {
        // The inner scope closes the stream, which flushes the text to disk before the first load.
        std::ofstream f(path);
        f << objText();
    }
    size_t triangles = 0;
    for (auto _ : state) {
        // A new bundle for each iteration makes every load start from nothing; its destruction is
        // timed as well.
        engine::Bundle3D bundle;
        if (!bundle.load(path)) state.SkipWithError("the model did not load");
        // Three indices make a triangle, so a full load reports 100,352. The grid has no groups or
        // materials, and the count is taken from the first part of the first mesh.
        triangles = bundle.getData().meshes.front().subMeshIndices.front().size() / 3;
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LoadObj100kTriangles)->Unit(benchmark::kMillisecond);

// The floor: the file read and its numbers and indices taken into arrays, nothing checked or shared.
void BM_LoadObj100kTrianglesFloor(benchmark::State& state) {
    const std::string path = folder() + "/grid.obj";
    {
        std::ofstream f(path);
        f << objText();
    }
    for (auto _ : state) {
        // The file is read inside the loop because the model load it is compared with also starts
        // from the path.
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
        std::vector<float> v;
        std::vector<uint32_t> idx;
        // The scan relies on the terminating zero of c_str(): it ends the outer loop and also
        // stops the number parsers at the end of the text.
        const char* p = text.c_str();
        while (*p) {
            if (p[0] == 'v' && p[1] == ' ') {
                char* end = const_cast<char*>(p + 2);
                // strtof skips leading blanks and moves `end` past the number it read, so each
                // pass continues where the last one stopped.
                for (int i = 0; i < 3; ++i) v.push_back(std::strtof(end, &end));
                p = end;
            } else if (p[0] == 'f' && p[1] == ' ') {
                char* end = const_cast<char*>(p + 2);
                // Indices become zero-based: "f 454 679 455" stores 453, 678 and 454. This handles
                // only plain triangles without slashes, which is all objText writes.
                for (int i = 0; i < 3; ++i) idx.push_back(static_cast<uint32_t>(std::strtol(end, &end, 10) - 1));
                p = end;
            }
            while (*p && *p != '\n') ++p;
            // Steps over the newline but not over the terminating zero, which the outer loop still
            // has to see.
            if (*p) ++p;
        }
        // The arrays are otherwise unused, so these two calls keep the parsing from being
        // optimised away.
        benchmark::DoNotOptimize(v.data());
        benchmark::DoNotOptimize(idx.data());
    }
}
BENCHMARK(BM_LoadObj100kTrianglesFloor)->Unit(benchmark::kMillisecond);

// ---- crowds ----

// A flat 60 x 110 level (rows of agents a metre apart), its set written once.
const std::string& levelPath() {
    static const std::string path = [] {
        // Two triangles cover x from -30 to 30 and z from -55 to 55, wound so that their normals
        // point up. The walks, at x up to 25 and z up to 50 either way, stay 5 clear of the edges.
        std::vector<engine::Vec3> tris = {{-30, 0, -55}, {-30, 0, 55}, {30, 0, 55},
                                          {-30, 0, -55}, {30, 0, 55},  {30, 0, -55}};
        engine::NavMeshBuildConfig config;
        config.cellSize = 0.5f;
        engine::NavMeshSet set;
        std::string error;
        if (!engine::buildNavMeshSet(tris, config, &set, &error)) fprintf(stderr, "level: %s\n", error.c_str());
        const std::vector<unsigned char> bytes = engine::writeNavMeshSet(set);
        const std::string p = folder() + "/level.bin";
        // The stream closes when the lambda returns, so the file is complete before a caller gets
        // its path. Both crowd benchmarks load this one file.
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    return path;
}

void startRuntime() {
    // The static starts the runtime once, although the library may call the benchmark function
    // many times.
    static bench::RuntimeApp* app = bench::startRuntime();
    (void)app;
}

// Agent i walks between x = -25 and x = 25 on its own row, a metre from the next.
float rowOf(int i) { return -50.0f + 100.0f * static_cast<float>(i) / (kAgents - 1); }

// The library calls this for each trial and repetition, so the whole crowd is built anew in script
// before the timed loop and taken down after it.
void BM_100AgentsFromScript(benchmark::State& state) {
    startRuntime();
    ScriptingCore* core = ScriptingCore::instance();
    // Each agent gets its own closure, because `var` inside a plain loop would leave all of them
    // sharing one z and one direction. `turn` passes itself to the next move, which keeps the walk
    // going; it returns early unless `left` is exactly 0, and only then flips the direction. The
    // first goal is x = 25, so the first turn sends the agent to -25. The final expression is the
    // value that the check below reads.
    const std::string setup =
        "var benchMesh = jsb.NavMesh.create('" + levelPath() +
        "', ''); var benchHold = new cc.Scene(); benchHold.setNavMesh(benchMesh);"
        "var benchAgents = [], benchTurns = 0, benchCalls = 0;"
        "for (var i = 0; i < 100; ++i) (function (i) {"
        "  var z = -50 + 100 * i / 99, node = new cc.Node();"
        "  node.setPosition3D({x: -25, y: 0, z: z}); benchHold.addChild(node);"
        "  var agent = jsb.NavMeshAgent.create({radius: 0.4, height: 2, maxAcceleration: 8,"
        "    maxSpeed: 3.5, collisionQueryRange: 4, pathOptimizationRange: 10, separationWeight: 2,"
        "    updateFlags: 31, obstacleAvoidanceType: 3, queryFilterType: 0});"
        "  node.addComponent(agent); benchMesh.addNavMeshAgent(agent);"
        "  var east = true;"
        "  function turn(a, left) {"
        "    ++benchCalls; if (left !== 0) return;"
        "    ++benchTurns;"
        "    east = !east; a.move({x: east ? 25 : -25, y: 0, z: z}, turn);"
        "  }"
        "  agent.move({x: 25, y: 0, z: z}, turn); benchAgents.push(agent);"
        "})(i); benchAgents.length";
    // Rooted because the garbage collector has to know about values that C++ holds while script
    // runs.
    JS::RootedValue n(core->scriptContext());
    if (!core->evaluateSourceWithResult(setup, &n) || !n.isInt32() || n.toInt32() != kAgents) {
        state.SkipWithError("the script set-up failed");
        return;
    }
    // std::to_string writes six decimals, so the script steps by 0.033333, while the Detour side
    // passes the float itself; the gap is about one part in 100,000.
    const std::string frame = "benchMesh.update(" + std::to_string(kDt) + ");";
    for (auto _ : state) core->evaluateSource(frame);
    state.SetItemsProcessed(state.iterations() * kAgents);
    // Every agent walks: a callback each frame, a turn at each end.
    JS::RootedValue calls(core->scriptContext()), turns(core->scriptContext());
    core->evaluateSourceWithResult("benchCalls", &calls);
    core->evaluateSourceWithResult("benchTurns", &turns);
    // 100 here means that each agent called back once per frame; a lower figure shows that some
    // stood idle and that the comparison does less work than intended.
    state.counters["callbacks_per_frame"] = calls.toNumber() / static_cast<double>(state.iterations());
    state.counters["turns"] = turns.toNumber();
    // Runs after the counters are read. Dropping the mesh, nodes and agents keeps one pass's crowd
    // from staying attached while the next is built.
    core->evaluateSource(
        "benchHold.setNavMesh(null); benchHold.removeAllChildren(); benchAgents = null; benchMesh = null;");
    // Empties the autorelease pool at the end of the pass, so that its objects do not pile up over
    // the repetitions.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_100AgentsFromScript)->Unit(benchmark::kMicrosecond);

void BM_100AgentsPlainDetour(benchmark::State& state) {
    engine::NavMesh* mesh = engine::NavMesh::create(levelPath(), "");
    if (!mesh) {
        state.SkipWithError("the level did not load");
        return;
    }
    // Holds the mesh for as long as the crowd and the query use its Detour data; the release at
    // the end pairs with it.
    mesh->retain();
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd as the engine sets it up: its agent radius bound and avoidance configurations.
    crowd->init(engine::NavMesh::kMaxAgents, 0.6f * 4.0f, mesh->getDetourMesh());
    // Starts from a copy of the crowd's own defaults, so fields not set below keep their values.
    // The agents use configuration 3, which gets 7 divisions, 3 rings and depth 3.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = divs[i];
        avoid.adaptiveRings = rings[i];
        avoid.adaptiveDepth = depth[i];
        crowd->setObstacleAvoidanceParams(i, &avoid);
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh->getDetourMesh(), 2048);
    // Zeroed first, then given the same values as the script's NavMeshAgent.create call; the two
    // lists have to change together.
    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 2;
    p.maxAcceleration = 8;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = 4;
    p.pathOptimizationRange = 10;
    p.separationWeight = 2;
    p.updateFlags = 31;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = 0;
    // Half-extents of the search box around a goal: 2 either way in x and z, 4 in height.
    const float ext[3] = {2, 4, 2};
    dtQueryFilter filter;
    std::vector<int> ids(kAgents);
    std::vector<bool> east(kAgents, true);
    std::vector<float> positions(kAgents * 3);
    double turns = 0;
    // A crowd target needs a polygon reference, so the goal is first snapped to the nearest
    // polygon. It reads east[i] and ids[i], so the agent has to be added, or its direction
    // flipped, before the call.
    auto target = [&](int i) {
        const float goal[3] = {east[i] ? 25.0f : -25.0f, 0, rowOf(i)};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(goal, ext, &filter, &ref, nearest);
        crowd->requestMoveTarget(ids[i], ref, nearest);
    };
    for (int i = 0; i < kAgents; ++i) {
        const float pos[3] = {-25.0f, 0, rowOf(i)};
        ids[i] = crowd->addAgent(pos, &p);
        target(i);
    }
    for (auto _ : state) {
        crowd->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(ids[i]);
            // Copying the positions out stands in for the script side placing its nodes.
            positions[i * 3] = a->npos[0];
            positions[i * 3 + 1] = a->npos[1];
            positions[i * 3 + 2] = a->npos[2];
            const float dx = a->npos[0] - (east[i] ? 25.0f : -25.0f), dz = a->npos[2] - rowOf(i);
            // Height is left out of the distance. At x = 24.95 on its row an agent is 0.05 from
            // its goal and turns; the new goal is then 49.95 away, so one arrival counts once.
            if (std::sqrt(dx * dx + dz * dz) < 0.1f) {
                ++turns;
                east[i] = !east[i];
                target(i);
            }
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
    state.counters["turns"] = turns;
    // The query and crowd both refer to the navigation mesh, so they are freed before it is
    // released.
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
    mesh->release();
}
BENCHMARK(BM_100AgentsPlainDetour)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::runInterleaved(argc, argv, 7, &reporter);
    // The lookup accepts only a full name or one followed by '/', so the first name does not pick
    // up the Floor benchmark.
    const double obj = reporter.time("BM_LoadObj100kTriangles"),
                 objFloor = reporter.time("BM_LoadObj100kTrianglesFloor");
    const double script = reporter.time("BM_100AgentsFromScript"), detour = reporter.time("BM_100AgentsPlainDetour");
    // A time of 0 means the floor was not measured, and the check avoids dividing by it. The
    // printed units have to follow the registrations: milliseconds for loading, microseconds for
    // the crowds.
    if (objFloor > 0) printf("100k-triangle OBJ: %.1f ms, plain read %.1f ms (%.2fx)\n", obj, objFloor, obj / objFloor);
    if (detour > 0)
        printf("100 agents a frame: from script %.1f us, plain Detour %.1f us (%.2fx)\n", script, detour,
               script / detour);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    std::string cmd = "rm -rf '" + folder() + "'";
    if (system(cmd.c_str()) != 0) return 1;
    return 0;
}
