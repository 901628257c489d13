// The action system of the engine layer where scripts cannot reach it: Bezier paths, mirrored
// reverses of every fixed curve (the Bezier ease included), fades that come back, colours and
// opacities under overshooting curves, degenerate periods and containers, changes made to the
// manager from inside a running action, 3D flips and tiled fades on a grid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "2d/ActionCatmullRom.h"
#include "2d/ActionEase.h"
#include "2d/ActionGrid3D.h"
#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/ActionTiledGrid.h"
#include "2d/Animation.h"
#include "2d/Director.h"
#include "2d/Grid.h"
#include "2d/Node.h"
#include "2d/NodeGrid.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"

namespace {
using namespace engine;

void step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

class EngineActions : public ::testing::Test {
protected:
    void SetUp() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        _node = Node::create();
        _node->retain();
        _node->onEnter();  // running, as in a scene: its actions start at once
    }
    void TearDown() override {
        _node->stopAllActions();
        _node->onExit();
        _node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Node* _node = nullptr;
};

double cubic(double p0, double p1, double p2, double p3, double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
}

TEST_F(EngineActions, BezierActionsFollowTheirCurveAndBezierByRetracesItWhenReversed) {
    ccBezierConfig c;
    c.controlPoint_1 = Vec2(0, 100);
    c.controlPoint_2 = Vec2(50, 100);
    c.endPosition = Vec2(80, -20);
    _node->setPosition(10, 20);
    BezierBy* by = BezierBy::create(1.0f, c);
    by->startWithTarget(_node);
    std::vector<Vec2> path;
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        by->update(static_cast<float>(t));
        EXPECT_NEAR(_node->getPositionX(), 10 + cubic(0, 0, 50, 80, t), 1e-3) << t;
        EXPECT_NEAR(_node->getPositionY(), 20 + cubic(0, 100, 100, -20, t), 1e-3) << t;
        path.push_back(_node->getPosition());
    }
    // The reverse, started at the end, passes the same points backwards.
    BezierBy* back = by->reverse();
    back->startWithTarget(_node);
    for (int i = 0; i < 5; ++i) {
        back->update(i / 4.0f);
        EXPECT_NEAR(_node->getPositionX(), path[4 - i].x, 1e-3) << i;
        EXPECT_NEAR(_node->getPositionY(), path[4 - i].y, 1e-3) << i;
    }
    // BezierTo takes its points in the parent's space, whatever the start.
    _node->setPosition(-30, 5);
    BezierTo* to = BezierTo::create(1.0f, c);
    to->startWithTarget(_node);
    to->update(0.5f);
    EXPECT_NEAR(_node->getPositionX(), cubic(-30, 0, 50, 80, 0.5), 1e-3);
    EXPECT_NEAR(_node->getPositionY(), cubic(5, 100, 100, -20, 0.5), 1e-3);
    to->update(1.0f);
    EXPECT_EQ(_node->getPosition(), Vec2(80, -20));
    // Moves made by others while a BezierBy runs are kept.
    by->startWithTarget(_node);
    by->update(0.5f);
    Vec2 mid = _node->getPosition();
    _node->setPosition(mid + Vec2(7, 7));
    by->update(0.5f);
    EXPECT_EQ(_node->getPosition(), mid + Vec2(7, 7));
}

// The value that an ease over a 0-to-1 float action gives at progress t.
struct Probe {
    float value = NAN;
    ActionFloat* action() {
        return ActionFloat::create(1.0f, 0.0f, 1.0f, [this](float v) { value = v; });
    }
};

TEST_F(EngineActions, EveryFixedCurveReversesIntoItsMirror) {
    using Make = std::function<ActionEase*(ActionInterval*)>;
    const std::vector<std::pair<const char*, Make>> eases = {
        {"quad in", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }},
        {"quad out", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }},
        {"quad in-out", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }},
        {"cubic in", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }},
        {"cubic out", [](ActionInterval* a) { return EaseCubicActionOut::create(a); }},
        {"quart in", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); }},
        {"quint out", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); }},
        {"circle in", [](ActionInterval* a) { return EaseCircleActionIn::create(a); }},
        {"circle out", [](ActionInterval* a) { return EaseCircleActionOut::create(a); }},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"expo in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a, 0.4f); }},
        {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
        {"bezier",
         [](ActionInterval* a) {
             EaseBezierAction* e = EaseBezierAction::create(a);
             e->setBezierParamer(0.0f, 0.8f, 0.3f, 1.0f);
             return e;
         }},
    };
    for (const auto& row : eases) {
        SCOPED_TRACE(row.first);
        Probe forward, backward;
        ActionEase* f = row.second(forward.action());
        ActionEase* r = f->reverse();
        ASSERT_NE(r, nullptr);
        auto* reversedInner = dynamic_cast<ActionFloat*>(r->getInnerAction());
        ASSERT_NE(reversedInner, nullptr);
        reversedInner->initWithDuration(1.0f, 1.0f, 0.0f, [&backward](float v) { backward.value = v; });
        f->startWithTarget(_node);
        r->startWithTarget(_node);
        for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
            f->update(1.0f - t);
            r->update(t);
            EXPECT_NEAR(backward.value, forward.value, 1e-4f) << t;
        }
        // Both end where they should.
        f->update(1.0f);
        r->update(1.0f);
        EXPECT_NEAR(forward.value, 1.0f, 1e-6f);
        EXPECT_NEAR(backward.value, 0.0f, 1e-6f);
    }
}

TEST_F(EngineActions, ExponentialCurvesAreExactAtTheirEnds) {
    EXPECT_EQ(tweenfunc::expoEaseIn(0.0f), 0.0f);
    EXPECT_EQ(tweenfunc::expoEaseIn(1.0f), 1.0f);
    EXPECT_EQ(tweenfunc::expoEaseOut(0.0f), 0.0f);
    EXPECT_EQ(tweenfunc::expoEaseOut(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(tweenfunc::expoEaseIn(0.5f), std::pow(2.0f, -5.0f));
}

TEST_F(EngineActions, AZeroElasticPeriodTakesTheDefaultInsteadOfDividingByZero) {
    for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) {
        EXPECT_NEAR(tweenfunc::elasticEaseIn(t, 0.0f), tweenfunc::elasticEaseIn(t, 0.3f), 1e-6) << t;
        EXPECT_NEAR(tweenfunc::elasticEaseOut(t, 0.0f), tweenfunc::elasticEaseOut(t, 0.3f), 1e-6) << t;
        EXPECT_NEAR(tweenfunc::elasticEaseInOut(t, 0.0f), tweenfunc::elasticEaseInOut(t, 0.45f), 1e-6) << t;
    }
    Probe p;
    EaseElasticOut* e = EaseElasticOut::create(p.action(), 0.3f);
    e->setPeriod(0.0f);
    e->startWithTarget(_node);
    e->update(0.4f);
    EXPECT_TRUE(std::isfinite(p.value));
}

TEST_F(EngineActions, OvershootingCurvesKeepOpacityAndColourInRange) {
    // Back-out passes 1 by about 10%: an opacity going to 250 would reach 275; back-in starts
    // below 0: a colour going from 250 to 5 would start above 255; a NaN progress has no value.
    _node->setOpacity(0);
    ActionInterval* fade = EaseBackOut::create(FadeTo::create(1.0f, 250));
    fade->startWithTarget(_node);
    fade->update(0.6f);
    EXPECT_EQ(_node->getOpacity(), 255);
    fade->update(1.0f);
    EXPECT_EQ(_node->getOpacity(), 250);

    _node->setColor(Color3B(250, 0, 128));
    ActionInterval* tint = EaseBackIn::create(TintTo::create(1.0f, Color3B(5, 255, 128)));
    tint->startWithTarget(_node);
    tint->update(0.2f);
    EXPECT_EQ(_node->getColor(), Color3B(255, 0, 128));
    tint->update(1.0f);
    EXPECT_EQ(_node->getColor(), Color3B(5, 255, 128));

    _node->setColor(Color3B(10, 10, 10));
    TintBy* by = TintBy::create(1.0f, 300, -300, 0);
    by->startWithTarget(_node);
    by->update(1.0f);
    EXPECT_EQ(_node->getColor(), Color3B(255, 0, 10));

    FadeTo* plain = FadeTo::create(1.0f, 200);
    _node->setOpacity(100);
    plain->startWithTarget(_node);
    plain->update(NAN);
    EXPECT_EQ(_node->getOpacity(), 0);
}

TEST_F(EngineActions, AFadeOutsReverseGoesBackToWhereItStartedAndKeepsItAlive) {
    _node->setOpacity(90);
    FadeOut* out = FadeOut::create(0.5f);
    _node->runAction(out);
    FadeTo* back = out->reverse();
    back->retain();
    step(1, 0.0f);
    step(4, 0.25f);
    EXPECT_EQ(_node->getOpacity(), 0);
    // The fade-out has left the manager; its reverse still holds it and reads its start.
    _node->runAction(back);
    back->release();
    step(1, 0.0f);
    step(4, 0.25f);
    EXPECT_EQ(_node->getOpacity(), 90);
    // A fade that is its own reverse is not kept alive by itself.
    long before = Ref::liveCount();
    FadeIn* self = new FadeIn();
    self->initWithDuration(1.0f, 255);
    self->setReverseAction(self);
    self->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(EngineActions, EasesThatWouldContainThemselvesAreRefused) {
    EaseSineIn* a = EaseSineIn::create(DelayTime::create(1.0f));
    EaseSineOut* b = EaseSineOut::create(a);
    EXPECT_FALSE(a->initWithAction(a));
    EXPECT_FALSE(a->initWithAction(b));
    EXPECT_EQ(a->getInnerAction()->getDuration(), 1.0f);
    // Running the ease still works.
    _node->runAction(b);
    step(1, 0.0f);
    step(2, 0.6f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0);
}

TEST_F(EngineActions, TheManagerCopesWithChangesMadeByARunningAction) {
    // An action whose update stops every action of its node, itself included.
    int calls = 0;
    _node->runAction(ActionFloat::create(1.0f, 0.0f, 1.0f, [this, &calls](float) {
        ++calls;
        _node->stopAllActions();
    }));
    _node->runAction(DelayTime::create(5.0f));
    step(1, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0);
    step(2, 0.1f);
    EXPECT_EQ(calls, 1);

    // One that starts another action on its node as it ends: the finished one leaves, the new one runs.
    int later = 0;
    _node->runAction(ActionFloat::create(0.1f, 0.0f, 1.0f, [this, &later](float v) {
        if (v >= 1.0f) _node->runAction(ActionFloat::create(1.0f, 0.0f, 1.0f, [&later](float) { ++later; }));
    }));
    step(1, 0.0f);
    step(1, 0.2f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 1);
    int seen = later;
    step(1, 0.1f);
    EXPECT_EQ(later, seen + 1);

    // One that removes its node from its parent with cleanup while the node has no other owner.
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    Node* child = Node::create();
    parent->addChild(child);
    long before = Ref::liveCount();
    child->runAction(
        ActionFloat::create(1.0f, 0.0f, 1.0f, [child](float) { child->removeFromParentAndCleanup(true); }));
    step(1, 0.0f);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_LT(Ref::liveCount(), before);  // the child and its action are gone
    parent->onExit();
    parent->release();
}

TEST_F(EngineActions, AFollowWithoutAFollowedNodeIsDoneAtOnce) {
    Follow* f = Follow::create(nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isBoundarySet());
    _node->runAction(f);
    step(1, 0.1f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0);
}

TEST_F(EngineActions, AFlipTurnsTheGridTileAboutItsMiddle) {
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 40, 20));
    grid->retain();
    grid->resume();
    FlipX3D* flip = FlipX3D::create(1.0f);
    grid->runAction(flip);
    flip->update(0.5f);
    auto* g = dynamic_cast<Grid3D*>(grid->getGrid());
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->getVertex(Vec2(0, 0)).x, 20.0f, 1e-4);
    EXPECT_NEAR(g->getVertex(Vec2(1, 0)).x, 20.0f, 1e-4);
    EXPECT_NEAR(std::fabs(g->getVertex(Vec2(0, 0)).z), 20.0f, 1e-4);
    flip->update(1.0f);
    EXPECT_NEAR(g->getVertex(Vec2(0, 0)).x, 40.0f, 1e-4);
    EXPECT_NEAR(g->getVertex(Vec2(1, 1)).x, 0.0f, 1e-4);
    grid->stopAllActions();

    FlipY3D* flipY = FlipY3D::create(1.0f);
    grid->runAction(flipY);
    flipY->update(1.0f);
    g = dynamic_cast<Grid3D*>(grid->getGrid());
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->getVertex(Vec2(0, 0)).y, 20.0f, 1e-4);
    EXPECT_NEAR(g->getVertex(Vec2(0, 0)).x, 0.0f, 1e-4);
    grid->stopAllActions();
    grid->release();
}

TEST_F(EngineActions, TiledFadesShrinkTilesFromOneCornerOrEdge) {
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 40, 40));
    grid->retain();
    grid->resume();
    FadeOutTRTiles* tr = FadeOutTRTiles::create(1.0f, Size(4, 4));
    grid->runAction(tr);
    tr->update(0.5f);
    auto* g = dynamic_cast<TiledGrid3D*>(grid->getGrid());
    ASSERT_NE(g, nullptr);
    // testFunc at half time: (i + j) / 4 to the sixth; far tiles are whole, near ones shrink.
    EXPECT_FLOAT_EQ(tr->testFunc(Size(1, 1), 0.5f), std::pow(0.5f, 6));
    Quad3 whole = g->getTile(Vec2(3, 3)), orig = g->getOriginalTile(Vec2(3, 3));
    EXPECT_EQ(whole.bl, orig.bl);
    EXPECT_EQ(whole.tr, orig.tr);
    Quad3 small = g->getTile(Vec2(1, 1)), start = g->getOriginalTile(Vec2(1, 1));
    EXPECT_GT(small.bl.x, start.bl.x);
    EXPECT_LT(small.tr.x, start.tr.x);
    Quad3 off = g->getTile(Vec2(0, 0));
    EXPECT_EQ(off.bl, off.tr);  // testFunc 0: turned off
    tr->update(1.0f);
    Quad3 last = g->getTile(Vec2(3, 3));
    EXPECT_LT(last.tr.x - last.bl.x, 10.0f);
    grid->stopAllActions();

    FadeOutUpTiles* up = FadeOutUpTiles::create(1.0f, Size(4, 4));
    EXPECT_FLOAT_EQ(up->testFunc(Size(3, 1), 0.5f), std::pow(0.5f, 6));
    FadeOutDownTiles* down = FadeOutDownTiles::create(1.0f, Size(4, 4));
    EXPECT_FLOAT_EQ(down->testFunc(Size(0, 1), 0.5f), std::pow(2.0f, 6));
    FadeOutBLTiles* bl = FadeOutBLTiles::create(1.0f, Size(4, 4));
    EXPECT_FLOAT_EQ(bl->testFunc(Size(2, 2), 0.5f), std::pow(1.0f, 6));
    grid->release();
}

TEST_F(EngineActions, GridActionsRefuseSizesNoGridCanHave) {
    // Each frame walks every cell: a NaN or a huge size would never end or never fit.
    for (Size size : {Size(NAN, 2), Size(2, NAN), Size(1e9f, 1e9f), Size(4096, 4096), Size(0.5f, 3), Size(-2, 2)}) {
        SCOPED_TRACE(size.width);
        EXPECT_FALSE(GridBase::isUsableSize(size));
        EXPECT_EQ(FadeOutTRTiles::create(0.5f, size), nullptr);
        EXPECT_EQ(Waves3D::create(0.5f, size, 1, 2.0f), nullptr);
        EXPECT_EQ(TiledGrid3D::create(size), nullptr);
    }
    EXPECT_TRUE(GridBase::isUsableSize(Size(1024, 1024)));
    FlipX3D* flip = new FlipX3D();
    EXPECT_FALSE(flip->initWithSize(Size(NAN, NAN), 1.0f));
    flip->release();
}

// Scripts may call update with any number. NaN changes nothing; a time past either end is that end
// (never a float turned into an out-of-range integer).
TEST_F(EngineActions, TileActionsTakeNonFiniteTimes) {
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 40, 40));
    grid->retain();
    grid->resume();
    TurnOffTiles* off = TurnOffTiles::create(1.0f, Size(4, 4), 7);
    grid->runAction(off);
    auto* g = dynamic_cast<TiledGrid3D*>(grid->getGrid());
    ASSERT_NE(g, nullptr);
    auto offCount = [&] {
        int n = 0;
        for (float i = 0; i < 4; ++i)
            for (float j = 0; j < 4; ++j) n += g->getTile(Vec2(i, j)).bl == g->getTile(Vec2(i, j)).tr;
        return n;
    };
    off->update(0.5f);
    EXPECT_EQ(offCount(), 8);
    off->update(NAN);
    EXPECT_EQ(offCount(), 8);
    for (float end : {INFINITY, 1e30f, 2.0f}) {
        off->update(end);
        EXPECT_EQ(offCount(), 16) << end;
    }
    for (float start : {-INFINITY, -1e30f, -2.0f}) {
        off->update(start);
        EXPECT_EQ(offCount(), 0) << start;
    }
    // Positions outside the grid, NaN and infinities too, read nothing and change nothing.
    for (float bad : {NAN, INFINITY, -INFINITY, 1e30f, -1.0f, 4.0f}) {
        Quad3 q = g->getTile(Vec2(bad, 0));
        EXPECT_EQ(q.bl, Vec3());
        g->setTile(Vec2(0, bad), Quad3());
    }
    grid->stopAllActions();

    Waves3D* waves = Waves3D::create(1.0f, Size(2, 2), 1, 2.0f);
    grid->runAction(waves);
    auto* g3 = dynamic_cast<Grid3D*>(grid->getGrid());
    ASSERT_NE(g3, nullptr);
    for (float bad : {NAN, INFINITY, -INFINITY, 1e30f, 2.5f}) {
        EXPECT_EQ(g3->getVertex(Vec2(bad, bad)), Vec3());
        g3->setVertex(Vec2(bad, 0), Vec3(1, 1, 1));
        waves->update(bad);
    }
    grid->stopAllActions();
    grid->release();

    // Animations and splines turn time into frame and point indices.
    Animation* animation = Animation::create();
    animation->setLoops(4294967295u);
    Sprite* sprite = Sprite::create();
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    animate->startWithTarget(sprite);
    for (float t : {NAN, INFINITY, -INFINITY, 0.9999999f, -1e30f, 0.5f}) animate->update(t);
    PointArray* points = PointArray::create(3);
    points->addControlPoint(Vec2(0, 0));
    points->addControlPoint(Vec2(10, 0));
    points->addControlPoint(Vec2(10, 10));
    Node* node = Node::create();
    CardinalSplineTo* spline = CardinalSplineTo::create(1.0f, points, 0.5f);
    spline->startWithTarget(node);
    spline->update(0.5f);
    Vec2 middle = node->getPosition();
    spline->update(NAN);
    EXPECT_EQ(node->getPosition(), middle);
    for (float t : {INFINITY, -INFINITY, 1e30f, -1e30f}) {
        spline->update(t);
        spline->update(0.5f);
    }
}

}  // namespace
