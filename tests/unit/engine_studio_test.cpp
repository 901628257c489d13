// The editor-timeline and armature layer where scripts cannot look: frames applied at chosen
// frames, eased tweens, callbacks once per pass in order (also across one long step), loops, and
// index arguments clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "studio/ActionTimeline.h"
#include "studio/TweenFunction.h"

namespace {
using namespace studio::timeline;

void drain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

constexpr float kFrame = 1.0f / 60.0f;

// A root with one child tagged 7, and a 60-frame timeline moving it from (0,0) at 0 to (60,120) at
// 30 and fading it from 255 at 0 to 55 at 40.
struct Scene {
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    ActionTimeline* action = ActionTimeline::create();
    PositionFrame* p0 = PositionFrame::create();
    PositionFrame* p1 = PositionFrame::create();

    Scene() {
        root->retain();
        action->retain();
        root->addChild(child);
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
    ~Scene() {
        action->release();
        root->release();
        drain();
    }
    void steps(int frames) {
        for (int i = 0; i < frames; ++i) action->step(kFrame);
    }
};

TEST(EngineStudioTimeline, FramesAreAppliedAtChosenFramesLinearAndEased) {
    Scene s;
    s.action->gotoFrameAndPlay(0, false);
    EXPECT_EQ(s.child->getPosition(), engine::Vec2(0, 0));
    s.steps(15);
    EXPECT_EQ(s.action->getCurrentFrame(), 15);
    EXPECT_NEAR(s.child->getPosition().x, 30, 1e-3);
    EXPECT_NEAR(s.child->getPosition().y, 60, 1e-3);
    EXPECT_EQ(s.child->getOpacity(), static_cast<uint8_t>(255 - 200 * 15 / 40));
    s.steps(15);
    EXPECT_EQ(s.child->getPosition(), engine::Vec2(60, 120));
    s.steps(10);
    EXPECT_EQ(s.child->getOpacity(), 55);

    // Eased: quadratic in at the half way point gives a quarter of the way.
    s.p0->setTweenType(studio::Quad_EaseIn);
    s.action->gotoFrameAndPause(15);
    EXPECT_NEAR(s.child->getPosition().x, 15, 1e-3);
    // Custom easing takes the curve's y values from the parameters.
    s.p0->setTweenType(studio::CUSTOM_EASING);
    s.p0->setEasingParams({0, 0, 0.25f, 1, 0.75f, 1, 1, 1});
    s.action->gotoFrameAndPause(15);
    EXPECT_NEAR(s.child->getPosition().x,
                60 * studio::tweenTo(0.5f, studio::CUSTOM_EASING, {0, 0, 0.25f, 1, 0.75f, 1, 1, 1}), 1e-3);
    EXPECT_GT(s.child->getPosition().x, 30);
    // No tween: the value holds until the next frame.
    s.p0->setTween(false);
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

struct Recorder {
    std::vector<std::string> calls;
};

TEST(EngineStudioTimeline, CallbacksFireOncePerPassInOrderAlsoAcrossOneLongStep) {
    Scene s;
    auto* events = Timeline::create();
    events->setActionTag(7);
    std::vector<EventFrame*> frames;
    for (int index : {5, 6, 9}) {
        auto* e = EventFrame::create();
        e->setFrameIndex(static_cast<unsigned>(index));
        e->setEvent("e" + std::to_string(index));
        events->addFrame(e);
        frames.push_back(e);
    }
    s.action->addTimeline(events);
    Recorder r;
    s.action->setFrameEventCallFunc([&](Frame* f) { r.calls.push_back(static_cast<EventFrame*>(f)->getEvent()); });
    s.action->addFrameEndCallFunc(9, "b", [&] { r.calls.push_back("end9b"); });
    s.action->addFrameEndCallFunc(9, "a", [&] { r.calls.push_back("end9a"); });
    s.action->addAnimationInfo(AnimationInfo("walk", 0, 9));
    s.action->setAnimationEndCallFunc("walk", [&] { r.calls.push_back("walk-end"); });
    s.action->setLastFrameCallFunc([&] { r.calls.push_back("last"); });

    s.action->play("walk", true);
    // One step crossing frames 5, 6 and 9 (and the end of the range).
    s.action->step(9.5f * kFrame);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"e5", "e6", "e9", "end9a", "end9b", "walk-end", "last"}));
    // The loop: frame 0 again, then the same events once more in the next pass.
    r.calls.clear();
    s.action->step(10.0f * kFrame);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"e5", "e6", "e9", "end9a", "end9b", "walk-end", "last"}));
    EXPECT_EQ(s.action->getCurrentFrame(), 9);

    // Not looping: plays to the end once and stops there.
    r.calls.clear();
    s.action->play("walk", false);
    s.steps(30);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"e5", "e6", "e9", "end9a", "end9b", "walk-end", "last"}));
    EXPECT_FALSE(s.action->isPlaying());

    // Removed and cleared callbacks are not called; one that clears itself runs once.
    r.calls.clear();
    s.action->removeFrameEndCallFunc(9, "a");
    s.action->clearLastFrameCallFunc();
    s.action->setFrameEventCallFunc([&](Frame*) {
        r.calls.push_back("once");
        s.action->clearFrameEventCallFunc();
    });
    s.action->play("walk", false);
    s.steps(12);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"once", "end9b", "walk-end"}));
    s.action->clearFrameEndCallFuncs();
}

TEST(EngineStudioTimeline, IndicesAreClampedOrRefusedWithALogLine) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    Scene s;
    s.action->gotoFrameAndPlay(0, 10, 50, false);
    EXPECT_EQ(s.action->getCurrentFrame(), 10);
    s.action->gotoFrameAndPlay(-3, 10, 0, false);  // refused: nothing changes
    EXPECT_EQ(s.action->getStartFrame(), 0);
    s.action->setCurrentFrame(99);
    EXPECT_EQ(s.action->getCurrentFrame(), 10);
    s.action->play("nothing", true);
    auto* timeline = Timeline::create();
    timeline->addFrame(nullptr);
    timeline->insertFrame(VisibleFrame::create(), 5);
    EXPECT_EQ(timeline->getFrames().size(), 1u);
    timeline->gotoFrame(-4);  // a frame with no node does nothing
    s.action->addTimeline(nullptr);
    s.action->setAnimationEndCallFunc("nothing", [] {});
    EXPECT_EQ(lines.size(), 8u);
    engine::setLogSink(nullptr);
    // A huge step is bounded.
    s.action->gotoFrameAndPlay(0, 1, true);
    s.action->step(1e9f);
    EXPECT_TRUE(s.action->isPlaying());
}

TEST(EngineStudioTimeline, EveryFrameKindSetsItsProperty) {
    auto* node = engine::Node::create();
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
    alpha->setAlpha(static_cast<uint8_t>(300));
    check(alpha);
    EXPECT_EQ(node->getOpacity(), 44);
    // Clones carry their values and index.
    auto* copy = static_cast<ScaleFrame*>(scale->clone());
    EXPECT_FLOAT_EQ(copy->getScaleY(), 3);
    drain();
}

}  // namespace
