// The editor-timeline and armature layer where scripts cannot look: frames applied at chosen
// frames, eased tweens, callbacks once per pass in order (also across one long step), loops, and
// index arguments clamped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "renderer/Renderer.h"
#include "studio/ActionManagerEx.h"
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"
#include "studio/Components.h"
#include "studio/SkeletonNode.h"
#include "studio/TweenFunction.h"

namespace {
using namespace studio::timeline;

// The test programs run no frame loop of their own, so objects whose last reference belongs to the
// autorelease pool stay alive until this call. Pointers from create() that nobody retained must
// not be used after it.
void drain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

// At time speed 1, one step of this length advances a timeline by exactly one frame.
constexpr float kFrame = 1.0f / 60.0f;

// A root with one child tagged 7, and a 60-frame timeline moving it from (0,0) at 0 to (60,120) at
// 30 and fading it from 255 at 0 to 55 at 40.
struct Scene {
    // Only root and action are retained by the scene. The other pointers are borrowed, which holds
    // because nothing drains the pool before the destructor.
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    ActionTimeline* action = ActionTimeline::create();
    PositionFrame* p0 = PositionFrame::create();
    PositionFrame* p1 = PositionFrame::create();

    Scene() {
        root->retain();
        action->retain();
        root->addChild(child);
        // The 7 ties this node to the timelines below: each one carries the same action tag, and
        // that is how the action knows which node to move.
        child->setUserObject(ActionTimelineData::create(7));
        auto* position = Timeline::create();
        position->setActionTag(7);
        p0->setFrameIndex(0);
        p0->setPosition({0, 0});
        p1->setFrameIndex(30);
        p1->setPosition({60, 120});
        position->addFrame(p1);  // out of order on purpose: the timeline sorts
        position->addFrame(p0);
        auto* alpha = Timeline::create();
        alpha->setActionTag(7);
        // The first alpha frame sets no index and relies on the default of 0, while the second is
        // placed at 40.
        auto* a0 = AlphaFrame::create();
        a0->setAlpha(255);
        auto* a1 = AlphaFrame::create();
        a1->setFrameIndex(40);
        a1->setAlpha(55);
        alpha->addFrame(a0);
        alpha->addFrame(a1);
        action->addTimeline(position);
        action->addTimeline(alpha);
        action->setDuration(60);
        action->startWithTarget(root);
    }
    // Giving up the two retains is not enough, because create() left references in the pool as
    // well. The drain comes last and drops those, so that one test's nodes do not live on into the
    // next.
    ~Scene() {
        action->release();
        root->release();
        drain();
    }
    // Advances one frame per call rather than by one long delta, so every frame on the way is
    // visited by a separate step.
    void steps(int frames) {
        for (int i = 0; i < frames; ++i) action->step(kFrame);
    }
};

TEST(EngineStudioTimeline, FramesAreAppliedAtChosenFramesLinearAndEased) {
    Scene s;
    s.action->gotoFrameAndPlay(0, false);
    EXPECT_EQ(s.child->getPosition(), engine::Vec2(0, 0));
    // Frame 15 is half way to the position key at 30, so (60, 120) gives (30, 60).
    s.steps(15);
    EXPECT_EQ(s.action->getCurrentFrame(), 15);
    EXPECT_NEAR(s.child->getPosition().x, 30, 1e-3);
    EXPECT_NEAR(s.child->getPosition().y, 60, 1e-3);
    // Opacity runs to its own key at 40, independent of the position timeline: 200 * 15 / 40 is 75
    // in whole numbers, leaving 180.
    EXPECT_EQ(s.child->getOpacity(), static_cast<uint8_t>(255 - 200 * 15 / 40));
    s.steps(15);
    // On the key frame itself the position has to match exactly, so no tolerance is given.
    EXPECT_EQ(s.child->getPosition(), engine::Vec2(60, 120));
    s.steps(10);
    // The steps add up to 15 + 15 + 10 = 40, the frame of the second alpha key.
    EXPECT_EQ(s.child->getOpacity(), 55);

    // Eased: quadratic in at the half way point gives a quarter of the way.
    s.p0->setTweenType(studio::Quad_EaseIn);
    // Going to a frame applies its values at once, without a step. Half way squared is 0.25, and
    // 60 * 0.25 is 15.
    s.action->gotoFrameAndPause(15);
    EXPECT_NEAR(s.child->getPosition().x, 15, 1e-3);
    // Custom easing takes the curve's y values from the parameters.
    s.p0->setTweenType(studio::CUSTOM_EASING);
    s.p0->setEasingParams({0, 0, 0.25f, 1, 0.75f, 1, 1, 1});
    // The expected value below comes from tweenTo itself, so this checks that the frame hands its
    // type and parameters on. Plain linear motion would give exactly 30, which is why the value
    // must also be greater than 30.
    s.action->gotoFrameAndPause(15);
    EXPECT_NEAR(s.child->getPosition().x,
                60 * studio::tweenTo(0.5f, studio::CUSTOM_EASING, {0, 0, 0.25f, 1, 0.75f, 1, 1, 1}), 1e-3);
    EXPECT_GT(s.child->getPosition().x, 30);
    // No tween: the value holds until the next frame.
    s.p0->setTween(false);
    // Frame 29 is the last one before the next key. A linear tween would already be at x = 58
    // there, and the easing type set above no longer counts once tweening is off.
    s.action->gotoFrameAndPause(29);
    EXPECT_EQ(s.child->getPosition(), engine::Vec2(0, 0));
}

TEST(EngineStudioTimeline, SpeedScalesTheFrameRate) {
    Scene s;
    s.action->setTimeSpeed(2);
    s.action->gotoFrameAndPlay(0, false);
    s.steps(10);
    EXPECT_EQ(s.action->getCurrentFrame(), 20);
    s.action->setTimeSpeed(0.5f);
    s.steps(10);
    EXPECT_EQ(s.action->getCurrentFrame(), 25);
}

// All kinds of callback write into this one list, so the order between different kinds can be
// compared and not only the order within one kind.
struct Recorder {
    std::vector<std::string> calls;
};

// Checks which callbacks run and in what order when one step skips over frames, when the range
// loops, when it ends, and after callbacks are removed. The order within frame 9 is event,
// frame-end callbacks, end of the named animation, then last frame.
TEST(EngineStudioTimeline, CallbacksFireOncePerPassInOrderAlsoAcrossOneLongStep) {
    Scene s;
    auto* events = Timeline::create();
    events->setActionTag(7);
    std::vector<EventFrame*> frames;
    // Two neighbouring frames and the last frame of the range, so that a step which looks only at
    // the frame it lands on would miss some of them.
    for (int index : {5, 6, 9}) {
        auto* e = EventFrame::create();
        e->setFrameIndex(static_cast<unsigned>(index));
        e->setEvent("e" + std::to_string(index));
        events->addFrame(e);
        frames.push_back(e);
    }
    s.action->addTimeline(events);
    Recorder r;
    // The cast to EventFrame holds because the events timeline is the only one here whose frames
    // raise events.
    s.action->setFrameEventCallFunc([&](Frame* f) { r.calls.push_back(static_cast<EventFrame*>(f)->getEvent()); });
    // "b" is registered before "a" on purpose. The expected lists have end9a first, so callbacks
    // on one frame run in order of their key and not of registration.
    s.action->addFrameEndCallFunc(9, "b", [&] { r.calls.push_back("end9b"); });
    s.action->addFrameEndCallFunc(9, "a", [&] { r.calls.push_back("end9a"); });
    s.action->addAnimationInfo(AnimationInfo("walk", 0, 9));
    // The name must already be known through addAnimationInfo, since setting an end callback for
    // an unknown animation only writes a log line.
    s.action->setAnimationEndCallFunc("walk", [&] { r.calls.push_back("walk-end"); });
    s.action->setLastFrameCallFunc([&] { r.calls.push_back("last"); });

    s.action->play("walk", true);
    // One step crossing frames 5, 6 and 9 (and the end of the range).
    s.action->step(9.5f * kFrame);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"e5", "e6", "e9", "end9a", "end9b", "walk-end", "last"}));
    // The loop: frame 0 again, then the same events once more in the next pass.
    r.calls.clear();
    // This step starts past the end, so it has to wrap to frame 0 before it meets 5, 6 and 9
    // again. It stops at 9 without wrapping a second time, hence one set of calls.
    s.action->step(10.0f * kFrame);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"e5", "e6", "e9", "end9a", "end9b", "walk-end", "last"}));
    EXPECT_EQ(s.action->getCurrentFrame(), 9);

    // Not looping: plays to the end once and stops there.
    r.calls.clear();
    s.action->play("walk", false);
    // Thirty single steps go far beyond the ten frames of the range, so any call repeated after
    // the end would show up in the list. The order must be the same as for the one long step.
    s.steps(30);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"e5", "e6", "e9", "end9a", "end9b", "walk-end", "last"}));
    EXPECT_FALSE(s.action->isPlaying());

    // Removed and cleared callbacks are not called; one that clears itself runs once.
    r.calls.clear();
    // Only key "a" goes; "b" on the same frame has to keep working.
    s.action->removeFrameEndCallFunc(9, "a");
    s.action->clearLastFrameCallFunc();
    // Frame 5 calls this, and it clears its own slot while it is still running. The step in
    // progress has to cope with that, and frames 6 and 9 then find no callback to call.
    s.action->setFrameEventCallFunc([&](Frame*) {
        r.calls.push_back("once");
        s.action->clearFrameEventCallFunc();
    });
    s.action->play("walk", false);
    s.steps(12);
    // One "once" stands for three event frames. end9a and last are gone, while the end callback of
    // the animation was left in place and still runs.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"once", "end9b", "walk-end"}));
    s.action->clearFrameEndCallFuncs();
}

// Nine calls with bad arguments are made while the sink collects, and nine log lines are expected.
// A tenth message from anywhere, the scene's own setup included, would fail the count.
TEST(EngineStudioTimeline, IndicesAreClampedOrRefusedWithALogLine) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    Scene s;
    // The arguments are start 0, end 10 and current 50. The current frame is pulled back to the
    // end of the range instead of the call being refused.
    s.action->gotoFrameAndPlay(0, 10, 50, false);
    EXPECT_EQ(s.action->getCurrentFrame(), 10);
    s.action->gotoFrameAndPlay(-3, 10, 0, false);  // refused: nothing changes
    EXPECT_EQ(s.action->getStartFrame(), 0);
    // The limit is the end of the range being played, 10, and not the action's duration of 60.
    s.action->setCurrentFrame(99);
    EXPECT_EQ(s.action->getCurrentFrame(), 10);
    s.action->play("nothing", true);
    auto* timeline = Timeline::create();
    timeline->addFrame(nullptr);
    // Index 5 is past the end of an empty list, yet the frame is still added. The null above is
    // not, so the list holds one frame.
    timeline->insertFrame(VisibleFrame::create(), 5);
    EXPECT_EQ(timeline->getFrames().size(), 1u);
    timeline->gotoFrame(-4);  // a frame with no node does nothing
    s.action->addTimeline(nullptr);
    s.action->setAnimationEndCallFunc("nothing", [] {});
    EXPECT_EQ(lines.size(), 9u);
    // The sink writes into a local vector through a reference, so it has to be taken out before
    // that vector goes away.
    engine::setLogSink(nullptr);
    // A huge step is bounded.
    s.action->gotoFrameAndPlay(0, 1, true);
    // 1e9 seconds at 60 frames a second is 6e10 frames, more than a 32-bit int can hold, and the
    // range is only frames 0 to 1. Walking through every pass would take practically for ever, so
    // the step has to limit its work and leave the loop playing.
    s.action->step(1e9f);
    EXPECT_TRUE(s.action->isPlaying());
}

// Each frame kind is applied by hand, without a timeline, to one shared node, and then the
// property it should have changed is read back.
TEST(EngineStudioTimeline, EveryFrameKindSetsItsProperty) {
    auto* node = engine::Node::create();
    // The node has to be set before onEnter, because onEnter writes the frame's value straight to
    // that node.
    auto check = [&](Frame* frame) {
        frame->setNode(node);
        frame->onEnter(nullptr, 0);
    };
    auto* visible = VisibleFrame::create();
    visible->setVisible(false);
    check(visible);
    EXPECT_FALSE(node->isVisible());
    auto* rotation = RotationFrame::create();
    rotation->setRotation(30);
    check(rotation);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 30);
    auto* skew = SkewFrame::create();
    skew->setSkewX(5);
    skew->setSkewY(6);
    check(skew);
    EXPECT_FLOAT_EQ(node->getSkewX(), 5);
    // This kind writes the node's rotation skew, while SkewFrame above writes its plain skew. They
    // are separate properties, so the values of one must not be looked for in the other.
    auto* rotationSkew = RotationSkewFrame::create();
    rotationSkew->setSkewX(11);
    rotationSkew->setSkewY(12);
    check(rotationSkew);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 12);
    auto* scale = ScaleFrame::create();
    scale->setScaleX(2);
    scale->setScaleY(3);
    check(scale);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    auto* anchor = AnchorPointFrame::create();
    anchor->setAnchorPoint({0.25f, 0.75f});
    check(anchor);
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
    auto* color = ColorFrame::create();
    color->setColor(engine::Color3B(1, 2, 3));
    check(color);
    EXPECT_EQ(node->getColor(), engine::Color3B(1, 2, 3));
    auto* z = ZOrderFrame::create();
    z->setZOrder(4);
    check(z);
    EXPECT_EQ(node->getLocalZOrder(), 4);
    auto* alpha = AlphaFrame::create();
    // The cast wraps before setAlpha sees the number: 300 - 256 is 44, which is the opacity
    // expected below.
    alpha->setAlpha(static_cast<uint8_t>(300));
    check(alpha);
    EXPECT_EQ(node->getOpacity(), 44);
    // Clones carry their values and index.
    auto* copy = static_cast<ScaleFrame*>(scale->clone());
    EXPECT_FLOAT_EQ(copy->getScaleY(), 3);
    drain();
}

// ---- armatures ----

const std::string kFixtures = STUDIO_FIXTURES;

// Loads the hero file into the shared data manager and holds one armature built from it.
// Destroying the manager afterwards gives the next test an empty one, since the data would
// otherwise outlive this test.
struct ArmatureFixture {
    ArmatureFixture() {
        // The data has to be loaded first: create() looks the name up and returns an armature
        // without bones when it is not found.
        EXPECT_TRUE(studio::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFixtures + "/hero.json"));
        armature = studio::Armature::create("hero");
        armature->retain();
    }
    // The pool still holds a reference from create(), so the armature is really destroyed in
    // drain(), after the manager is gone. Its destructor therefore must not depend on the
    // manager's data.
    ~ArmatureFixture() {
        armature->release();
        studio::ArmatureDataManager::destroyInstance();
        drain();
    }
    // Drives the armature directly, without the scheduler, so the number of frames passed is
    // exact.
    void frames(int n) {
        for (int i = 0; i < n; ++i) armature->update(kFrame);
    }
    studio::Armature* armature = nullptr;
};

TEST(EngineStudioArmature, TheReaderRefusesWholeFilesItCannotRead) {
    struct Case {
        const char* text;
        // A part of the message, not all of it. Wording around it may change without breaking the
        // test.
        const char* error;
    };
    // Each text has one fault and is otherwise just complete enough to get as far as the check it
    // is meant for. The parent case, for example, shows that a bone may only name a parent listed
    // earlier in the same armature.
    const Case cases[] = {
        {"", "not JSON"},
        {"[1]", "not a JSON object"},
        {"{\"armatures\": {}}", "\"armatures\" is not an array"},
        {"{\"armatures\": [{\"bones\": []}]}", "\"name\" is missing"},
        {"{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\"}, {\"name\": \"b\"}]}]}", "named twice"},
        {"{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"parent\": \"c\"}]}]}",
         "is not a bone before it"},
        {"{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"x\": \"1\"}]}]}", "is not a number"},
        {"{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"a\": 300}]}]}", "outside 0..255"},
        {"{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"bones\": [{\"name\": \"b\"}]}]}]}",
         "no \"frames\""},
        {"{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"bones\": [{\"name\": \"b\", "
         "\"frames\": [{\"duration\": 0}]}]}]}]}",
         "outside 1.."},
        {"{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\"}, {\"name\": \"m\"}]}]}", "named twice"},
        {"{\"textures\": [{\"name\": \"t\", \"contours\": [{\"vertices\": [{\"x\": 1, \"y\": 1}]}]}]}",
         "fewer than three"},
        {"{\"spriteSheets\": [1]}", "not a string"},
    };
    for (const Case& c : cases) {
        // Content and error are new for each case, so a message left from one text cannot satisfy
        // the next.
        studio::ArmatureFileContent content;
        std::string error;
        EXPECT_FALSE(studio::readArmatureJson(c.text, &content, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    // Deep nesting is parsed without recursion and refused as a whole.
    std::string deep(100000, '[');
    studio::ArmatureFileContent content;
    std::string error;
    EXPECT_FALSE(studio::readArmatureJson(deep, &content, &error));
}

// Three loads fail for different reasons: the wrong format, a bad parent inside valid JSON, and no
// file at all. Each one writes a single log line and leaves no armature or animation data behind,
// not even the parts read before the fault.
TEST(EngineStudioArmature, BadFilesLoadNothing) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto* manager = studio::ArmatureDataManager::getInstance();
    EXPECT_FALSE(manager->addArmatureFileInfo(kFixtures + "/hero.xml"));
    EXPECT_FALSE(manager->addArmatureFileInfo(kFixtures + "/broken.json"));
    EXPECT_FALSE(manager->addArmatureFileInfo(kFixtures + "/missing.json"));
    engine::setLogSink(nullptr);
    EXPECT_TRUE(manager->getArmatureDatas().empty());
    EXPECT_TRUE(manager->getAnimationDatas().empty());
    // A fatal check, because the lines below index into the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("only JSON"), std::string::npos);
    EXPECT_NE(lines[1].find("is not a bone before it"), std::string::npos);
    // An armature of data never loaded is empty.
    auto* empty = studio::Armature::create("broken");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getBoneDic().empty());
    studio::ArmatureDataManager::destroyInstance();
    drain();
}

TEST(EngineStudioArmature, TheFileBuildsBonesDisplaysAndContours) {
    ArmatureFixture f;
    auto* manager = studio::ArmatureDataManager::getInstance();
    auto* texture = manager->getTextureData("arm.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContourData(0)->vertexList.size(), 4u);
    // An index past the contour list gives null rather than the nearest contour.
    EXPECT_EQ(texture->getContourData(5), nullptr);
    // This order is also what the index-based play calls use: 0 is walk and 1 is wave.
    EXPECT_EQ(manager->getAnimationData("hero")->movementNames, (std::vector<std::string>{"walk", "wave"}));
    EXPECT_EQ(manager->getAnimationData("hero")->getMovement("walk")->duration, 20);

    studio::Armature* a = f.armature;
    ASSERT_EQ(a->getBoneDic().size(), 2u);
    studio::Bone* body = a->getBone("body");
    studio::Bone* arm = a->getBone("arm");
    EXPECT_EQ(arm->getParentBone(), body);
    // The parent bone is the parent node as well, so the arm inherits the body's transform through
    // the ordinary node tree.
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(a->getBoneDic().at("arm"), arm);  // the same object every time
    EXPECT_EQ(arm->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(arm->getDisplayManager()->getDecorativeDisplayList().size(), 2u);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 0);
    // Only the bone whose display has a contour gets a detector. For other bones the pointer is
    // null and has to be checked.
    EXPECT_NE(arm->getColliderDetector(), nullptr);
    EXPECT_EQ(body->getColliderDetector(), nullptr);
    EXPECT_EQ(arm->getLocalZOrder(), 2);
}

// Plays walk through a whole loop, then wave once, then a list, comparing bone poses and events at
// known frames. The later parts start from the state the earlier ones leave, so their order
// matters.
TEST(EngineStudioArmature, MovementsPlayWithTransformsAtChosenFramesEventsAndLoops) {
    ArmatureFixture f;
    studio::Armature* a = f.armature;
    std::vector<std::string> calls;
    // Events are recorded as number and movement name. As the lists below show, 0 comes on start,
    // 1 on the end of a movement that does not loop, and 2 each time a loop passes its end.
    a->getAnimation()->setMovementEventCallFunc(
        [&](studio::Armature* who, studio::MovementEventType type, const std::string& id) {
            EXPECT_EQ(who, a);
            calls.push_back(std::to_string(type) + ":" + id);
        });
    a->getAnimation()->setFrameEventCallFunc([&](studio::Bone* bone, const std::string& name, int origin, int current) {
        calls.push_back(bone->getName() + ":" + name + ":" + std::to_string(origin) + ":" + std::to_string(current));
    });
    a->getAnimation()->play("walk");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");
    // Body x goes from 0 at frame 0 to 20 at frame 10, so frame 5 gives 10.
    f.frames(5);
    studio::Bone* body = a->getBone("body");
    studio::Bone* arm = a->getBone("arm");
    EXPECT_NEAR(body->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(arm->getRotationSkewX(), 45, 1e-3);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:walk"}));
    f.frames(5);
    EXPECT_NEAR(body->getPositionX(), 20, 1e-3);
    // The arm's display changes on the same frame as its "hit" event, frame 10.
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(calls.back(), "arm:hit:10:10");
    // Looping tweens back to the first frame, then passes the end.
    f.frames(5);
    EXPECT_NEAR(body->getPositionX(), 10, 1e-3);
    // Cleared at frame 15 so that only the wrap at frame 20 is recorded. The single "2:walk" also
    // shows that a loop does not announce a second start.
    calls.clear();
    f.frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"2:walk"}));
    EXPECT_NEAR(body->getPositionX(), 0, 1e-3);

    // Speed doubles the rate.
    a->getAnimation()->setSpeedScale(2);
    // Two updates at double speed cover 4 frames, and 20 * 4 / 10 is 8.
    f.frames(2);
    EXPECT_NEAR(body->getPositionX(), 8, 1e-3);
    a->getAnimation()->setSpeedScale(1);

    // Blending: over durationTo frames from the pose at play time to the first frame, then eased.
    arm->getTweenData()->skewX = 80;
    arm->applyPose();
    calls.clear();
    a->getAnimation()->play("wave");
    f.frames(2);
    EXPECT_NEAR(arm->getRotationSkewX(), 40, 1e-3);  // half way from 80 to 0
    // Four frames in all bring the blend to 0. Only after that does the movement's own time begin,
    // which is why the next check counts its 3 frames from here.
    f.frames(2);
    EXPECT_NEAR(arm->getRotationSkewX(), 0, 1e-3);
    f.frames(3);  // quadratic in at 3/5
    // 3/5 squared is 0.36, so the arm is at 14.4 on its way to 40.
    EXPECT_NEAR(arm->getRotationSkewX(), 40 * 0.36f, 1e-2);
    // More frames than the movement has left. The arm stays at its last pose instead of falling
    // back to the first.
    f.frames(10);
    EXPECT_NEAR(arm->getRotationSkewX(), 40, 1e-3);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:wave", "1:wave"}));
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // The current name is emptied when the movement ends, so code that needs to know what finished
    // should take the name from the event.
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");

    // Lists play in turn.
    calls.clear();
    // The list is played in the order given, wave (1) before walk (0), and not in the order of the
    // file. The 7 lies outside the two movements and must not stop the others.
    a->getAnimation()->playWithIndexes({1, 0, 7}, 0, false);
    f.frames(11);
    EXPECT_EQ(calls.front(), "0:wave");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");
}

// Seven calls with bad indexes or names are made while the sink collects, and each should leave
// the armature as it was and account for one of the seven lines.
TEST(EngineStudioArmature, IndicesOutsideTheirListsAreIgnoredWithALogLine) {
    ArmatureFixture f;
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    studio::Bone* arm = f.armature->getBone("arm");
    arm->changeDisplayWithIndex(9, true);
    arm->changeDisplayWithIndex(-2, true);
    arm->removeDisplay(7);
    f.armature->getAnimation()->playWithIndex(-1);
    f.armature->getAnimation()->playWithIndex(2);
    f.armature->getAnimation()->play("nothing");
    EXPECT_EQ(studio::ArmatureDataManager::getInstance()->getTextureData("arm.png")->getContourData(-1), nullptr);
    engine::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 0);
    // -1 is a valid display index and means that nothing is shown, unlike the -2 refused above.
    // The render node is null afterwards.
    arm->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    arm->changeDisplayWithName("arm-open.png", false);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 1);
}

TEST(EngineStudioArmature, ContoursFollowTheBoneInWorldSpace) {
    ArmatureFixture f;
    studio::Bone* arm = f.armature->getBone("arm");
    f.armature->setRotation(90);
    // No movement plays and no time passes; this call alone has to bring the contour vertices up
    // to date with the new rotation.
    f.armature->updatePose();
    auto* body = arm->getColliderDetector()->getColliderBodyList().at(0);
    const auto& v = body->getCalculatedVertexList();
    ASSERT_EQ(v.size(), 4u);
    // Rotated 90 degrees clockwise: (x, y) goes to (y, -x), after the arm's offset (10, 20).
    EXPECT_NEAR(v[1].x, 20, 1e-3);
    EXPECT_NEAR(v[1].y, -20, 1e-3);
    EXPECT_NEAR(v[2].x, 24, 1e-3);
    EXPECT_NEAR(v[2].y, -20, 1e-3);
}

TEST(EngineStudioArmature, AsyncLoadsReportProgressOnLaterFramesEndingAtOne) {
    auto* manager = studio::ArmatureDataManager::getInstance();
    std::vector<float> progress;
    // Both requests are queued before any frame runs, so each counts against a total of two: 0.5
    // after the first and 1 after the second.
    manager->addArmatureFileInfoAsync(kFixtures + "/hero.json", [&](float p) { progress.push_back(p); });
    manager->addArmatureFileInfoAsync(kFixtures + "/broken.json", [&](float p) { progress.push_back(p); });
    EXPECT_TRUE(progress.empty());  // nothing yet: the next frames load
    auto* scheduler = engine::FrameHost::get()->getScheduler();
    // Four updates are more than two files need; the extra ones must report nothing. The second
    // file is broken and is still counted, so a progress of 1 means that all were tried, not that
    // all were loaded.
    for (int i = 0; i < 4; ++i) scheduler->update(kFrame);
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_NE(manager->getArmatureData("hero"), nullptr);
    // A manager gone with a load pending calls nothing.
    manager->addArmatureFileInfoAsync(kFixtures + "/hero.json", [&](float p) { progress.push_back(p); });
    // Destroyed before any frame could start the load. The updates that follow must neither reach
    // the old manager nor call the callback, so the count stays at 2.
    studio::ArmatureDataManager::destroyInstance();
    for (int i = 0; i < 3; ++i) scheduler->update(kFrame);
    EXPECT_EQ(progress.size(), 2u);
    drain();
}

// ---- skeleton nodes, editor actions, components ----

TEST(EngineStudioSkeleton, BonesShowSkinsAndTheRootFindsBonesAndSwitchesGroups) {
    auto* root = studio::timeline::SkeletonNode::create();
    auto* arm = studio::timeline::BoneNode::create(30);
    arm->setName("arm");
    auto* hand = studio::timeline::BoneNode::create(-5);  // clamped to 0
    hand->setName("hand");
    root->addChild(arm);
    arm->addChild(hand);
    EXPECT_EQ(hand->getDebugDrawLength(), 0);
    // The hand sits two levels down and finds the root by way of the arm.
    EXPECT_EQ(hand->getRootSkeletonNode(), root);
    EXPECT_EQ(root->getBoneNode("hand"), hand);
    // This map covers bones at any depth, while getChildBones() below lists only direct children,
    // hence 2 against 1.
    EXPECT_EQ(root->getAllSubBonesMap().size(), 2u);
    EXPECT_EQ(root->getChildBones().size(), 1u);
    auto* open = engine::Node::create();
    open->setName("open");
    auto* closed = engine::Node::create();
    closed->setName("closed");
    hand->addSkin(open, true);
    // The third argument hides the skins already there, so "open" goes dark as "closed" is added.
    // The null on the next line is ignored and adds no entry.
    hand->addSkin(closed, true, true);
    hand->addSkin(nullptr, true);
    EXPECT_FALSE(open->isVisible());
    EXPECT_EQ(hand->getVisibleSkins().size(), 1u);
    // A group maps bone names to skin names and is only stored here; nothing changes until
    // changeSkins(). An entry for a bone that does not exist, such as "nobody", is passed over and
    // the rest of the group still applies.
    root->addSkinGroup("fist", {{"hand", "closed"}});
    root->addSkinGroup("palm", {{"hand", "open"}, {"nobody", "x"}});
    root->changeSkins("palm");
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(closed->isVisible());
    hand->displaySkin("", true);
    EXPECT_TRUE(hand->getVisibleSkins().empty());
    // Hidden skins remain attached to their bone: none is visible now, yet both are still counted.
    EXPECT_EQ(root->getAllSubSkins().size(), 2u);
    // Removing the node through the ordinary child call has to take it off the skin list too, or
    // the bone would keep a pointer to a skin it no longer holds.
    hand->removeChild(open);
    EXPECT_EQ(hand->getSkins().size(), 1u);
    drain();
}

TEST(EngineStudioActions, ActionObjectsAreBuiltFromTheDocumentAndPlayByName) {
    auto* root = engine::Node::create();
    root->retain();
    auto* child = engine::Node::create();
    // The tag has to equal the ActionTag in the document below, as that is how the action finds
    // the node it moves.
    child->setTag(5);
    root->addChild(child);
    rapidjson::Document doc;
    doc.Parse(R"({"actionlist": [{"name": "move", "unittime": 0.1, "actionnodelist": [{"ActionTag": 5,
        "actionframelist": [{"frameid": 0, "positionx": 0, "positiony": 0, "opacity": 255},
                            {"frameid": 10, "positionx": 100, "positiony": 50, "opacity": 55}]}]}]})");
    auto* manager = studio::ActionManagerEx::getInstance();
    ASSERT_TRUE(manager->initWithDictionary("ui.json", doc, root, 3));
    EXPECT_EQ(manager->getStudioVersionNumber(), 3);
    studio::ActionObject* move = manager->getActionByName("ui.json", "move");
    ASSERT_NE(move, nullptr);
    // The last frame id is 10 and one unit lasts 0.1 seconds, which makes 1 second in all.
    EXPECT_NEAR(move->getTotalTime(), 1.0f, 1e-5);
    // Half a second is frame 5, half way between the two keys: x is 50 and the opacity is 255 -
    // 100 = 155.
    move->updateToFrameByTime(0.5f);
    EXPECT_NEAR(child->getPositionX(), 50, 1e-3);
    EXPECT_EQ(child->getOpacity(), 155);
    EXPECT_EQ(manager->playActionByName("ui.json", "move"), move);
    EXPECT_TRUE(move->isPlaying());
    auto* scheduler = engine::FrameHost::get()->getScheduler();
    for (int i = 0; i < 3; ++i) scheduler->update(0.1f);
    // The frame loop moved it on (a timer's first frame may only start it).
    EXPECT_GE(move->getCurrentTime(), 0.2f - 1e-4f);
    // x covers 100 in 1 second, so it has to match the action's own clock whether or not the first
    // update counted.
    EXPECT_NEAR(child->getPositionX(), move->getCurrentTime() * 100, 1e-2);
    manager->stopActionByName("ui.json", "move");
    EXPECT_FALSE(move->isPlaying());
    EXPECT_EQ(manager->playActionByName("ui.json", "none"), nullptr);
    // The top level is an array and not an object. Loading is refused and nothing is registered
    // under that file name.
    rapidjson::Document bad;
    bad.Parse("[1]");
    EXPECT_FALSE(manager->initWithDictionary("bad.json", bad, root));
    EXPECT_EQ(manager->getActionByName("bad.json", "move"), nullptr);
    // The manager goes before root, because its actions work on nodes that root holds.
    studio::ActionManagerEx::destroyInstance();
    root->release();
    drain();
}

TEST(EngineStudioComponents, AttributesParseAFileAndKeepWhatTheyHadOnFailure) {
    auto* attributes = studio::ComAttribute::create();
    // The file does not mention "lives", so its value has to survive the parse: loading adds to
    // the attributes and does not replace the whole set.
    attributes->setInt("lives", 3);
    const std::string path = ::testing::TempDir() + "/studio-attributes.json";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"speed": 2.5, "name": "hero", "boss": true, "skip": [1]})", f);
    // Closing flushes the text to disk; parsing earlier could read an empty file.
    std::fclose(f);
    EXPECT_TRUE(attributes->parse(path));
    EXPECT_FLOAT_EQ(attributes->getFloat("speed"), 2.5f);
    EXPECT_EQ(attributes->getString("name"), "hero");
    EXPECT_TRUE(attributes->getBool("boss"));
    EXPECT_EQ(attributes->getInt("lives"), 3);
    // An array is not a value this component keeps, so the entry is left out without failing the
    // file and the default -1 comes back.
    EXPECT_EQ(attributes->getInt("skip", -1), -1);
    EXPECT_FALSE(attributes->parse(path + ".missing"));
    EXPECT_EQ(attributes->getString("name"), "hero");
    std::remove(path.c_str());
    studio::InputDelegate input;
    // 7 is not stored as given; it reads back as 1.
    input.setTouchMode(7);
    EXPECT_EQ(input.getTouchMode(), 1);
    drain();
}

}  // namespace

namespace {
TEST(EngineStudioArmature, AnArmatureLeavesNothingBehind) {
    ASSERT_TRUE(studio::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFixtures + "/hero.json"));
    // The first skins fill the shared caches (textures, program states): made once, kept.
    studio::Armature::create("hero");
    drain();
    // The count is taken after one armature has been built and dropped, so that caches filled on
    // first use are part of the baseline and are not mistaken for leaks.
    const long before = engine::Ref::liveCount();
    for (int round = 0; round < 2; ++round) {
        auto* armature = studio::Armature::create("hero");
        armature->getAnimation()->play("walk");
        // Thirty frames pass the arm's display change and event at 10 and the loop at 20, so
        // objects made along the way are counted too.
        for (int i = 0; i < 30; ++i) armature->update(kFrame);
        // Nothing retained the armature, so emptying the pool must destroy it with everything it
        // built. The exact count, checked in both rounds, catches even one object left over.
        drain();
        EXPECT_EQ(engine::Ref::liveCount(), before) << "round " << round;
    }
    studio::ArmatureDataManager::destroyInstance();
    drain();
}
}  // namespace

namespace {
TEST(EngineStudioSkeleton, DebugDrawingQueuesTheRackOnlyWhenOn) {
    // Made with new and not create(), so the test owns the reference and gives it back itself.
    auto* renderer = new engine::Renderer();
    auto* bone = studio::timeline::BoneNode::create(40);
    const engine::Mat4 identity;
    // draw() is called directly, without a scene, so every queued command comes from this bone:
    // none while debug drawing is off and one when it is on.
    bone->draw(renderer, identity, 0);
    EXPECT_EQ(renderer->getQueuedCommandCount(), 0u);
    bone->setDebugDrawEnabled(true);
    bone->setDebugDrawColor(engine::Color4F(1, 0, 0, 1));
    bone->draw(renderer, identity, 0);
    EXPECT_EQ(renderer->getQueuedCommandCount(), 1u);
    renderer->release();
    drain();
}
}  // namespace

namespace {
// An armature shown inside itself (directly or through others) would build itself for ever: that
// display is refused with a log line and shows an empty node; nesting is also bounded in depth,
// and a nesting that ends builds as before.
TEST(EngineStudioArmature, ArmaturesShownInsideThemselvesAreRefused) {
    // self holds itself directly, ping and pong hold each other, and outer with leaf is a nesting
    // that ends. Display type 1 makes a display show another armature by name.
    std::string armatures =
        R"({"name": "self", "bones": [{"name": "b", "displays": [{"name": "self", "displayType": 1}]}]},
        {"name": "ping", "bones": [{"name": "b", "displays": [{"name": "pong", "displayType": 1}]}]},
        {"name": "pong", "bones": [{"name": "b", "displays": [{"name": "ping", "displayType": 1}]}]},
        {"name": "outer", "bones": [{"name": "b", "displays": [{"name": "leaf", "displayType": 1}]}]},
        {"name": "leaf", "bones": [{"name": "b"}]})";
    // A chain twelve deep: level0 shows level1, ... level11 shows nothing.
    for (int i = 0; i < 12; ++i)
        armatures += R"(, {"name": "level)" + std::to_string(i) +
                     R"(", "bones": [{"name": "b", "displays": [{"name": "level)" + std::to_string(i + 1) +
                     R"(", "displayType": 1}]}]})";
    const std::string path = ::testing::TempDir() + "/studio-nesting.json";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs((R"({"armatures": [)" + armatures + "]}").c_str(), f);
    std::fclose(f);
    // Cycles are no reason to refuse the file. They are caught later, when create() builds the
    // displays.
    ASSERT_TRUE(studio::ArmatureDataManager::getInstance()->addArmatureFileInfo(path));
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // The armature a bone shows, or null when it shows something else.
    auto shown = [](studio::Armature* a) {
        return dynamic_cast<studio::Armature*>(a->getBone("b")->getDisplayRenderNode());
    };

    studio::Armature* self = studio::Armature::create("self");
    EXPECT_EQ(shown(self), nullptr);
    EXPECT_NE(self->getBone("b")->getDisplayRenderNode(), nullptr);
    studio::Armature* ping = studio::Armature::create("ping");
    ASSERT_NE(shown(ping), nullptr);
    EXPECT_EQ(shown(ping)->getName(), "pong");
    // ping may show pong, since that alone is no cycle. The pong inside it would show ping again,
    // and that is where building stops.
    EXPECT_EQ(shown(shown(ping)), nullptr);
    studio::Armature* outer = studio::Armature::create("outer");
    ASSERT_NE(shown(outer), nullptr);
    EXPECT_EQ(shown(outer)->getName(), "leaf");
    int depth = 0;
    // level0 counts as the first, so level0 to level7 make 8. The display for level8 is refused,
    // and the null from shown() ends the loop.
    for (studio::Armature* a = studio::Armature::create("level0"); a; a = shown(a)) ++depth;
    EXPECT_EQ(depth, 8);
    engine::setLogSink(nullptr);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "studio: armature 'self' is not shown in bone 'b': it would hold itself"),
        lines.end());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "studio: armature 'ping' is not shown in bone 'b': it would hold itself"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "studio: armature 'level8' is not shown in bone 'b': armatures nest deeper than 8"),
              lines.end());
    std::remove(path.c_str());
    studio::ArmatureDataManager::destroyInstance();
    drain();
}
}  // namespace
