// The scene graph's two per-frame costs, each beside a plain loop doing the same work in the same
// run (items per second: nodes visited, actions stepped):
// - visiting a tree of 10,000 nodes whose transforms all changed since the last frame (a rotation
//   set on every node), against a loop over plain records that builds the same local matrices from
//   the same properties and multiplies them by their parents' model-view matrices;
// - stepping 10,000 running move actions (one per node), against a loop that interpolates the same
//   positions from the same start, delta and clock and sets them on the same nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"

namespace {

constexpr int kBranches = 100;  // the root's children
constexpr int kLeaves = 99;     // each child's children: 1 + 100 + 9,900 = 10,001 nodes
constexpr float kDegToRad = 0.01745329252f;

struct Tree {
    engine::Node* root = nullptr;
    std::vector<engine::Node*> nodes;  // every node, the root first

    Tree() {
        root = new engine::Node();
        nodes.push_back(root);
        for (int i = 0; i < kBranches; ++i) {
            auto* branch = new engine::Node();
            branch->setPosition(engine::Vec2(static_cast<float>(i), 10.0f));
            branch->setScale(1.01f);
            root->addChild(branch);
            branch->release();
            nodes.push_back(branch);
            for (int j = 0; j < kLeaves; ++j) {
                auto* leaf = new engine::Node();
                leaf->setPosition(engine::Vec2(static_cast<float>(j), 2.0f));
                branch->addChild(leaf);
                leaf->release();
                nodes.push_back(leaf);
            }
        }
    }
    ~Tree() { root->release(); }
};

void BM_VisitDirtyTree(benchmark::State& state) {
    Tree tree;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        for (engine::Node* n : tree.nodes) n->setRotation(angle);
        tree.root->visit(nullptr, engine::Mat4::identityMatrix(), 0);
    }
    benchmark::DoNotOptimize(tree.nodes.back()->getModelViewTransform().m[12]);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.nodes.size()));
}
BENCHMARK(BM_VisitDirtyTree)->Unit(benchmark::kMicrosecond);

// The floor: the same properties in plain records, parents before children.
struct PlainNode {
    int parent;
    float x, y, rotation, scale;
    engine::Mat4 modelView;
};

void BM_VisitDirtyTreeFloor(benchmark::State& state) {
    std::vector<PlainNode> nodes;
    nodes.push_back({-1, 0.0f, 0.0f, 0.0f, 1.0f, {}});
    for (int i = 0; i < kBranches; ++i) {
        const int branch = static_cast<int>(nodes.size());
        nodes.push_back({0, static_cast<float>(i), 10.0f, 0.0f, 1.01f, {}});
        for (int j = 0; j < kLeaves; ++j) nodes.push_back({branch, static_cast<float>(j), 2.0f, 0.0f, 1.0f, {}});
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        for (PlainNode& n : nodes) n.rotation = angle;
        for (PlainNode& n : nodes) {
            const float half = -n.rotation * 0.5f * kDegToRad;
            engine::Mat4 local =
                engine::Mat4::createRotation(engine::Quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
            local.m[12] = n.x;
            local.m[13] = n.y;
            for (int k = 0; k < 3; ++k) {
                local.m[k] *= n.scale;
                local.m[4 + k] *= n.scale;
                local.m[8 + k] *= n.scale;
            }
            n.modelView = n.parent < 0 ? local : nodes[static_cast<size_t>(n.parent)].modelView * local;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(nodes.back().modelView.m[12]);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size()));
}
BENCHMARK(BM_VisitDirtyTreeFloor)->Unit(benchmark::kMicrosecond);

constexpr int kActions = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongTime = 1.0e6f;  // the actions run for the whole benchmark

void BM_StepRunningActions(benchmark::State& state) {
    auto* manager = new engine::ActionManager();
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < kActions; ++i) {
        auto* n = new engine::Node();
        nodes.push_back(n);
        auto* move = new engine::MoveBy();
        move->initWithDuration(kLongTime, engine::Vec2(static_cast<float>(i), 1000.0f));
        manager->addAction(move, n, false);
        move->release();
    }
    for (auto _ : state) manager->update(kFrame);
    benchmark::DoNotOptimize(nodes.back()->getPositionY());
    state.SetItemsProcessed(state.iterations() * kActions);
    manager->removeAllActions();
    manager->release();
    for (engine::Node* n : nodes) n->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_StepRunningActions)->Unit(benchmark::kMicrosecond);

// The floor: the same interpolation (start, delta, elapsed over duration) set on the same nodes.
void BM_StepRunningActionsFloor(benchmark::State& state) {
    struct Move {
        engine::Node* node;
        engine::Vec3 start, delta;
        float elapsed;
    };
    std::vector<Move> moves;
    for (int i = 0; i < kActions; ++i) {
        auto* n = new engine::Node();
        moves.push_back({n, n->getPosition3D(), engine::Vec3(static_cast<float>(i), 1000.0f, 0.0f), 0.0f});
    }
    for (auto _ : state) {
        for (Move& m : moves) {
            m.elapsed += kFrame;
            const float t = std::max(0.0f, std::min(1.0f, m.elapsed / kLongTime));
            m.node->setPosition3D(m.start + m.delta * t);
        }
    }
    benchmark::DoNotOptimize(moves.back().node->getPositionY());
    state.SetItemsProcessed(state.iterations() * kActions);
    for (Move& m : moves) m.node->release();
}
BENCHMARK(BM_StepRunningActionsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
