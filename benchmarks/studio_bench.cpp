// Editor animation per frame, each beside a plain loop doing the same work in the same run
// (repeated, in random interleaving): 100 armatures of 30 chained bones playing a looping movement
// (every bone tweening rotation and position between two key frames), updated and posed every
// frame, against plain arrays interpolating the same keys into the same nodes; and a 60-frame
// timeline over 500 nodes (position and rotation tweened), stepped every frame, against a loop
// setting the same values on the same nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"

namespace {

constexpr int kArmatures = 100;
constexpr int kBones = 30;
constexpr int kNodes = 500;
constexpr float kDt = 1.0f / 60.0f;

// No frame loop runs here to empty the autorelease pool, so each benchmark does it by hand.
// Whatever must outlive the call needs a reference of its own first.
void drain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

// Bone b0 is the root. Each later bone names the one before it as its parent and sits 10 along x
// from it, which gives a single chain. In the movement every bone has two key frames of 30 frames
// each, so one loop lasts 60 frames.
std::string armatureText() {
    std::string bones, moves;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        // The outer parentheses make the right side a std::string before the separator is joined
        // on. Without them the code would try to add two plain character pointers.
        bones += (i ? ", " : "") + ("{\"name\": \"" + name + "\"" +
                                    (i ? ", \"parent\": \"b" + std::to_string(i - 1) + "\", \"x\": 10" : "") + "}");
        moves += (i ? ", " : "") + ("{\"name\": \"" + name +
                                    "\", \"frames\": [{\"duration\": 30, \"skewX\": 0, \"skewY\": 0}, "
                                    "{\"duration\": 30, \"skewX\": 20, \"skewY\": 20, \"x\": 4, \"y\": 2}]}");
    }
    return "{\"armatures\": [{\"name\": \"rig\", \"bones\": [" + bones +
           "]}], \"animations\": [{\"name\": \"rig\", \"movements\": [{\"name\": \"sway\", \"loop\": true, "
           "\"bones\": [" +
           moves + "]}]}]}";
}

void BM_ArmaturesOf30Bones(benchmark::State& state) {
    studio::ArmatureFileContent content;
    std::string error;
    if (!studio::readArmatureJson(armatureText(), &content, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The data has to be registered under "rig" before the loop below creates armatures by that
    // name.
    auto* manager = studio::ArmatureDataManager::getInstance();
    manager->addArmatureData("rig", content.armatures[0]);
    manager->addAnimationData("rig", content.animations[0]);
    std::vector<studio::Armature*> armatures;
    for (int i = 0; i < kArmatures; ++i) {
        auto* a = studio::Armature::create("rig");
        // The reference keeps the armature alive through the drain before the timed loop. It is
        // given back after the loop.
        a->retain();
        a->getAnimation()->play("sway");
        // Staggers the armatures so that they are not all at the same point of the movement:
        // armature 12 starts 12 updates in, armature 13 starts at none again, and the last, 99,
        // starts 8 in.
        for (int f = 0; f < i % 13; ++f) a->update(kDt);
        armatures.push_back(a);
    }
    drain();
    for (auto _ : state)
        for (studio::Armature* a : armatures) a->update(kDt);
    // "b29" is the end of the chain only while kBones is 30. With fewer bones no bone has that
    // name, so change the two together.
    benchmark::DoNotOptimize(armatures.back()->getBone("b29")->getRotationSkewX());
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);
    // Teardown runs in order: the armatures go first, then the manager whose data they were made
    // from, then whatever is left in the pool.
    for (studio::Armature* a : armatures) a->release();
    studio::ArmatureDataManager::destroyInstance();
    drain();
}
BENCHMARK(BM_ArmaturesOf30Bones)->Unit(benchmark::kMicrosecond);

// The floor: the same nodes, the same two-key interpolation per bone, set directly.
void BM_ArmaturesOf30BonesFloor(benchmark::State& state) {
    // One chain of nodes. The first entry is the root, and each later one is a child of the entry
    // before it. The frame counter runs from 0 up to, but not including, 60.
    struct Rig {
        std::vector<engine::Node*> bones;
        float frame = 0;
    };
    std::vector<Rig> rigs(kArmatures);
    for (int i = 0; i < kArmatures; ++i) {
        engine::Node* parent = engine::Node::create();
        // Only the root gets a reference of its own. The other nodes stay alive through their
        // parents, so releasing the front entry at the end frees the whole chain.
        parent->retain();
        rigs[i].bones.push_back(parent);
        for (int b = 1; b < kBones; ++b) {
            engine::Node* bone = engine::Node::create();
            parent->addChild(bone);
            rigs[i].bones.push_back(bone);
            parent = bone;
        }
        rigs[i].frame = static_cast<float>(i % 13);
    }
    drain();
    for (auto _ : state) {
        for (Rig& r : rigs) {
            // Each pass moves one whole frame, and frame 59 wraps to 0. The first 30 frames go
            // from the first key to the second and the next 30 go back. Frame 15 gives p = 0.5, a
            // rotation of 10 and an offset of (2, 1). Frame 45 gives the same values on the way
            // back.
            r.frame = std::fmod(r.frame + 1.0f, 60.0f);
            const bool first = r.frame < 30;
            const float p = first ? r.frame / 30.0f : (r.frame - 30) / 30.0f;
            const float rot = first ? 20 * p : 20 - 20 * p;
            const float dx = first ? 4 * p : 4 - 4 * p, dy = first ? 2 * p : 2 - 2 * p;
            for (size_t b = 0; b < r.bones.size(); ++b) {
                engine::Node* n = r.bones[b];
                // The tweened offset is added to the bone's rest position, which is 0 for the root
                // and 10 for the others, matching the x values in armatureText.
                n->setPosition(engine::Vec2((b ? 10.0f : 0.0f) + dx, dy));
                n->setRotationSkewX(rot);
                n->setRotationSkewY(rot);
                n->setScaleX(1);
                n->setScaleY(1);
            }
        }
    }
    benchmark::DoNotOptimize(rigs.back().bones.back()->getRotationSkewX());
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);
    for (Rig& r : rigs) r.bones.front()->release();
    drain();
}
BENCHMARK(BM_ArmaturesOf30BonesFloor)->Unit(benchmark::kMicrosecond);

void BM_TimelineOver500Nodes(benchmark::State& state) {
    using namespace studio::timeline;
    auto* root = engine::Node::create();
    root->retain();
    auto* action = ActionTimeline::create();
    action->retain();
    for (int i = 0; i < kNodes; ++i) {
        auto* node = engine::Node::create();
        // The node's data and both of its timelines carry the same tag, i + 1. Keep the three
        // equal, since the tag is what they have in common.
        node->setUserObject(ActionTimelineData::create(i + 1));
        root->addChild(node);
        auto* position = Timeline::create();
        position->setActionTag(i + 1);
        // The first frame is given no index and relies on the default, as the first rotation frame
        // does for both its index and its angle. Only the closing frames are placed explicitly, at
        // 60.
        auto* p0 = PositionFrame::create();
        p0->setPosition(engine::Vec2(0, 0));
        auto* p1 = PositionFrame::create();
        p1->setFrameIndex(60);
        p1->setPosition(engine::Vec2(100, static_cast<float>(i)));
        position->addFrame(p0);
        position->addFrame(p1);
        auto* rotation = Timeline::create();
        rotation->setActionTag(i + 1);
        auto* r0 = RotationFrame::create();
        auto* r1 = RotationFrame::create();
        r1->setFrameIndex(60);
        r1->setRotation(90);
        rotation->addFrame(r0);
        rotation->addFrame(r1);
        action->addTimeline(position);
        action->addTimeline(rotation);
    }
    // Matches the index of the last key frames, so playback covers the full tween before it loops.
    action->setDuration(60);
    // The children and timelines are all in place by now. The action is bound to the root first
    // and only then told to play from frame 0, looping.
    action->startWithTarget(root);
    action->gotoFrameAndPlay(0, true);
    drain();
    for (auto _ : state) action->step(kDt);
    benchmark::DoNotOptimize(root->getChildren().back()->getPositionX());
    state.SetItemsProcessed(state.iterations() * kNodes);
    action->release();
    root->release();
    drain();
}
BENCHMARK(BM_TimelineOver500Nodes)->Unit(benchmark::kMicrosecond);

// The floor: the same nodes, the same two tweens per node, set directly.
void BM_TimelineOver500NodesFloor(benchmark::State& state) {
    auto* root = engine::Node::create();
    root->retain();
    for (int i = 0; i < kNodes; ++i) root->addChild(engine::Node::create());
    drain();
    int frame = 0;
    for (auto _ : state) {
        // The modulus is 61, not 60, so that both ends are reached: frame 60 gives p = 1, and the
        // next pass returns to 0.
        frame = (frame + 1) % 61;
        const float p = static_cast<float>(frame) / 60.0f;
        int i = 0;
        for (engine::Node* n : root->getChildren()) {
            // Node i heads for (100, i), the same end point as its key frame above. At frame 30
            // the last node, 499, is at (50, 249.5) with a rotation of 45.
            n->setPosition(engine::Vec2(100 * p, static_cast<float>(i++) * p));
            n->setRotation(90 * p);
        }
    }
    benchmark::DoNotOptimize(root->getChildren().back()->getPositionX());
    state.SetItemsProcessed(state.iterations() * kNodes);
    root->release();
    drain();
}
BENCHMARK(BM_TimelineOver500NodesFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The arguments are copied because the list has to grow. The three settings are writable
    // arrays, since the library takes char pointers, and they live until main returns.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    // The settings go right after the program name, ahead of the caller's own flags, so a flag
    // given on the command line is parsed later and wins.
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    // Counted after the insertion, so that it includes the added settings.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
