// The engine's side of scheduling, input and the math the scripts reach: update priorities and
// targets that come and go, touches in GL and view coordinates, input events through the view host,
// point, box and ray math, menu grids, transitions that hand over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/MenuGrid.h"
#include "base/AutoreleasePool.h"
#include "engine.h"
#include "platform/ViewHost.h"

namespace {

using namespace engine;

// The Director, its dispatcher and the autorelease pool are shared between tests, so what one test
// leaves behind reaches the next. Clearing the pool here drops the objects made through create();
// a listener given to the shared dispatcher has to be removed by the test itself.
class EngineInput : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// ---- scheduler ----

TEST_F(EngineInput, UpdatesRunFirstByPriorityThenTheTimers) {
    Scheduler s;
    std::vector<std::string> order;
    // The scheduler tells its targets apart by address, so the values of these ints play no part;
    // they only need to be distinct objects.
    int a = 0, b = 0, c = 0, timer = 0;
    // The timer is scheduled first on purpose: when it still comes last in the order, that is
    // because updates run before timers and not because of who came first.
    s.schedule([&](float) { order.push_back("timer"); }, &timer, 0.0f, false, "t");
    s.scheduleUpdate([&](float) { order.push_back("+5"); }, &a, 5, false);
    s.scheduleUpdate([&](float) { order.push_back("-5"); }, &b, -5, false);
    s.scheduleUpdate([&](float) { order.push_back("0"); }, &c, 0, false);
    s.update(0.1f);  // the timer's first pass starts its clock; updates run at once
    EXPECT_EQ(order, (std::vector<std::string>{"-5", "0", "+5"}));
    order.clear();
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"-5", "0", "+5", "timer"}));
    // Scheduling again moves an update to its new priority.
    s.scheduleUpdate([&](float) { order.push_back("+5"); }, &a, -10, false);
    int priority = 0;
    ASSERT_TRUE(s.getUpdatePriority(&a, &priority));
    EXPECT_EQ(priority, -10);
    order.clear();
    s.update(0.1f);
    // The tag still reads "+5" but the entry now runs at -10, so it goes ahead of "-5". It shows
    // up once, which proves that the old entry at 5 was replaced and not kept beside the new one.
    EXPECT_EQ(order, (std::vector<std::string>{"+5", "-5", "0", "timer"}));
    EXPECT_FALSE(s.getUpdatePriority(&timer, &priority)) << "a timer is no update";
}

TEST_F(EngineInput, AMinimumPriorityKeepsOnlyTheUpdatesBelowIt) {
    Scheduler s;
    // The callbacks add 1, 10 and 100, so the digits of the total tell which of them ran.
    int low = 0, high = 0, timer = 0, calls = 0;
    s.scheduleUpdate([&](float) { calls += 1; }, &low, -3, false);
    s.scheduleUpdate([&](float) { calls += 10; }, &high, 3, false);
    s.schedule([&](float) { calls += 100; }, &timer, 0.0f, false, "t");
    s.unscheduleAllWithMinPriority(0);
    // Two passes are needed because a timer's first pass only starts its clock. Had the timer
    // survived, the second pass would add 100; with just the update at -3 left, the total is 1 + 1
    // = 2.
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(s.isScheduled(Scheduler::kUpdateKey, &low));
    EXPECT_FALSE(s.isScheduled(Scheduler::kUpdateKey, &high));
    EXPECT_FALSE(s.isScheduled("t", &timer));
}

TEST_F(EngineInput, ATargetWithoutTimersForgetsThatItWasPaused) {
    Scheduler s;
    int target = 0, calls = 0;
    s.schedule([&](float) { ++calls; }, &target, 0.0f, true, "a");
    EXPECT_TRUE(s.isTargetPaused(&target));
    s.unschedule("a", &target);
    EXPECT_FALSE(s.isTargetPaused(&target)) << "gone with its last timer";
    // A new target at the same address starts as scheduled.
    s.schedule([&](float) { ++calls; }, &target, 0.0f, false, "b");
    // The first pass starts the clock of "b" and the second calls it, hence one call. If the pause
    // set through "a" had stuck to the address, the count would still be 0.
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(calls, 1);
    // A timer that ran its repeats goes too.
    int once = 0;
    // This overload takes a repeat count and a delay before the paused flag. With 0 repeats the
    // timer fires once, on the second pass below, and is then removed along with its target's
    // entry, so neither its key nor a pause state is left.
    s.schedule([&](float) { ++calls; }, &once, 0.0f, 0, 0.0f, false, "once");
    s.pauseTarget(&once);
    s.resumeTarget(&once);
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_FALSE(s.isScheduled("once", &once));
    EXPECT_FALSE(s.isTargetPaused(&once));
}

// ---- touches and input events ----

TEST_F(EngineInput, ATouchKeepsItsForceAndGivesItsPointsInViewCoordinates) {
    Touch* t = Touch::create(2, 10, 20);
    // Each setTouchInfo makes the current point the previous one, while the point given to create
    // stays the start. After both calls the start is (10, 20), the previous point (12, 25) and the
    // current one (14, 30).
    t->setTouchInfo(2, 12, 25, 0.5f, 1.0f);
    EXPECT_EQ(t->getCurrentForce(), 0.5f);
    EXPECT_EQ(t->getMaxForce(), 1.0f);
    t->setTouchInfo(2, 14, 30);
    EXPECT_EQ(t->getCurrentForce(), 0.0f) << "three numbers: no force";
    const float height = Director::getInstance()->getWinSize().height;
    // The view counts y from the opposite edge, so x is kept and y becomes height - y.
    EXPECT_EQ(t->getLocationInView(), Vec2(14, height - 30));
    EXPECT_EQ(t->getPreviousLocationInView(), Vec2(12, height - 25));
    EXPECT_EQ(t->getStartLocationInView(), Vec2(10, height - 20));
}

TEST_F(EngineInput, TheViewHostHandsInputToTheDirectorsDispatcher) {
    ViewHost* host = ViewHost::get();
    ASSERT_NE(host, nullptr);
    auto* listener = EventListenerKeyboard::create();
    std::vector<int> seen;
    // Presses are noted as positive codes and releases as negative ones, so one list shows the
    // kind and the order of the events.
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { seen.push_back(static_cast<int>(code)); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { seen.push_back(-static_cast<int>(code)); };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    auto* down = new EventKeyboard(EventKeyboard::KeyCode::KEY_ENTER, true);
    host->dispatchInputEvent(down);
    auto* up = new EventKeyboard(EventKeyboard::KeyCode::KEY_KP_ENTER, false);
    host->dispatchInputEvent(up);
    // A null event must be accepted and reach no listener; the list below still has two entries.
    host->dispatchInputEvent(nullptr);
    // The events were made with new and the test still holds that reference after dispatching, so
    // it gives it up here.
    down->release();
    up->release();
    // The callbacks hold a reference to the local list, and the dispatcher outlives this test.
    // Left registered, the listener would write to a dead vector on the next key event.
    dispatcher->removeEventListener(listener);
    EXPECT_EQ(seen, (std::vector<int>{164, -35}));
}

// The dispatch order (fixed priorities below 0, scene-graph listeners from the top of the drawing
// down, fixed priorities above 0; ties in registration order) holds through many removals, removals
// during a dispatch, listeners registered again, and pausing and removing by target.
TEST_F(EngineInput, TheDispatchOrderHoldsThroughManyRemovalsAndRegistrations) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> seen;
    // Every listener looks at this hook when it is called, so assigning it once changes what they
    // all do. It is tested before the call because calling an empty std::function throws.
    std::function<void(const std::string&)> onCall;
    auto listener = [&](const std::string& tag) {
        auto* l = EventListenerCustom::create("order.test", [&seen, &onCall, tag](EventCustom*) {
            seen.push_back(tag);
            if (onCall) onCall(tag);
        });
        // The extra reference keeps a listener alive after the dispatcher drops it, which is what
        // allows it to be registered again. The releases at the end of the test balance it.
        l->retain();
        return l;
    };
    // The lambda returns a copy of the list, so a result kept from one dispatch is not changed by
    // the next.
    auto fire = [&] {
        seen.clear();
        dispatcher->dispatchCustomEvent("order.test");
        return seen;
    };

    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    constexpr int kNodes = 120;
    std::vector<Node*> nodes;
    std::vector<EventListenerCustom*> onNode;
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        parent->addChild(n, i % 3);  // drawn by z, then by arrival
        nodes.push_back(n);
        onNode.push_back(listener("n" + std::to_string(i)));
        dispatcher->addEventListenerWithSceneGraphPriority(onNode.back(), n);
    }
    EventListenerCustom* second = listener("n7b");  // a second listener on node 7: after the first
    dispatcher->addEventListenerWithSceneGraphPriority(second, nodes[7]);
    EventListenerCustom* a = listener("a1");
    EventListenerCustom* b = listener("b1");
    EventListenerCustom* c = listener("c-1");
    EventListenerCustom* d = listener("d1");
    dispatcher->addEventListenerWithFixedPriority(a, 1);
    dispatcher->addEventListenerWithFixedPriority(b, 1);
    dispatcher->addEventListenerWithFixedPriority(c, -1);
    dispatcher->addEventListenerWithFixedPriority(d, 1);

    // What the order must be: the live node listeners, top first.
    std::vector<bool> live(kNodes, true);
    bool secondLive = true;
    // Builds the wanted order from the live flags, without asking the dispatcher. Nodes on top are
    // called first: z runs from 2 down to 0, and within one z the later child comes first. With
    // every node live it starts n119, n116, n113 and reaches z 1 with n118. The fixed listeners go
    // around the nodes as given.
    auto expected = [&](const std::vector<std::string>& before, const std::vector<std::string>& after) {
        std::vector<std::string> out = before;
        for (int z = 2; z >= 0; --z) {
            for (int i = kNodes - 1; i >= 0; --i) {
                if (i % 3 != z || !live[static_cast<size_t>(i)]) continue;
                out.push_back("n" + std::to_string(i));
                if (i == 7 && secondLive) out.push_back("n7b");
            }
        }
        out.insert(out.end(), after.begin(), after.end());
        return out;
    };
    EXPECT_EQ(fire(), expected({"c-1"}, {"a1", "b1", "d1"}));

    // Registered again: last among its equals.
    dispatcher->removeEventListener(a);
    dispatcher->addEventListenerWithFixedPriority(a, 1);
    EXPECT_EQ(fire(), expected({"c-1"}, {"b1", "d1", "a1"}));

    // Most of the node listeners removed one by one, some registered again.
    for (int i = 0; i < kNodes; ++i) {
        // Nodes 3, 7, 11 and so on stay, 30 of the 120. Node 7 is among them, so its pair of
        // listeners remains under test.
        if (i % 4 == 3) continue;
        dispatcher->removeEventListener(onNode[static_cast<size_t>(i)]);
        live[static_cast<size_t>(i)] = false;
    }
    EXPECT_EQ(fire(), expected({"c-1"}, {"b1", "d1", "a1"}));
    // These three were removed just above and have z 0, 2 and 1, so one returns to every layer. A
    // node listener goes back to the place its node has in the drawing, not to the end.
    for (int i : {0, 8, 64}) {
        dispatcher->addEventListenerWithSceneGraphPriority(onNode[static_cast<size_t>(i)],
                                                           nodes[static_cast<size_t>(i)]);
        live[static_cast<size_t>(i)] = true;
    }
    EXPECT_EQ(fire(), expected({"c-1"}, {"b1", "d1", "a1"}));

    // The first listener called removes many of the others: they are not called any more.
    onCall = [&](const std::string& tag) {
        // The listener at -1 runs before the others, so its removals take effect while they are
        // still waiting. Of the even nodes just 0, 8 and 64 are registered at this point; the
        // other removals are repeats and must change nothing.
        if (tag != "c-1") return;
        for (int i = 0; i < kNodes; i += 2) {
            dispatcher->removeEventListener(onNode[static_cast<size_t>(i)]);
            live[static_cast<size_t>(i)] = false;
        }
        dispatcher->removeEventListener(b);
    };
    // (the dispatch first: the callback changes what is expected)
    const std::vector<std::string> got = fire();
    EXPECT_EQ(got, expected({"c-1"}, {"d1", "a1"}));
    onCall = nullptr;
    EXPECT_EQ(fire(), expected({"c-1"}, {"d1", "a1"}));

    // By target: paused and resumed with the parent (recursive), then removed with it.
    dispatcher->pauseEventListenersForTarget(parent, true);
    // Listeners with a fixed priority belong to no node, so pausing by target leaves them running.
    EXPECT_EQ(fire(), (std::vector<std::string>{"c-1", "d1", "a1"}));
    dispatcher->resumeEventListenersForTarget(parent, true);
    EXPECT_EQ(fire(), expected({"c-1"}, {"d1", "a1"}));
    // Removing by target takes both listeners of node 7, so both flags are cleared.
    dispatcher->removeEventListenersForTarget(nodes[7]);
    live[7] = false;
    secondLive = false;
    EXPECT_EQ(fire(), expected({"c-1"}, {"d1", "a1"}));
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(fire(), (std::vector<std::string>{"c-1", "d1", "a1"}));
    EXPECT_TRUE(dispatcher->hasEventListener("order.test"));
    dispatcher->removeCustomEventListeners("order.test");
    EXPECT_FALSE(dispatcher->hasEventListener("order.test"));
    EXPECT_TRUE(fire().empty());

    for (EventListenerCustom* l : onNode) l->release();
    for (EventListenerCustom* l : {second, a, b, c, d}) l->release();
    parent->onExit();
    parent->release();
}

TEST_F(EngineInput, KeyCodesKeepTheirNumbers) {
    using K = EventKeyboard::KeyCode;
    // The samples are spread over the enum: an entry inserted or dropped shifts the numbers after
    // it, and the next sample fails.
    EXPECT_EQ(static_cast<int>(K::KEY_ESCAPE), 6);
    EXPECT_EQ(K::KEY_BACK, K::KEY_ESCAPE);
    EXPECT_EQ(static_cast<int>(K::KEY_F12), 58);
    EXPECT_EQ(static_cast<int>(K::KEY_SPACE), 59);
    EXPECT_EQ(static_cast<int>(K::KEY_9), 85);
    EXPECT_EQ(static_cast<int>(K::KEY_Z), 149);
    EXPECT_EQ(static_cast<int>(K::KEY_PLAY), 165);
    EXPECT_EQ(static_cast<int>(K::KEY_WORLD_2), 194);
}

// ---- math ----

TEST_F(EngineInput, PointMath) {
    Vec2 a(3, 4);
    EXPECT_EQ(a.getLength(), 5.0f);
    EXPECT_EQ(a.getLengthSq(), 25.0f);
    EXPECT_EQ(a.getDistanceSq(Vec2(0, 0)), 25.0f);
    // The dot product 8 over the squared length 16 gives 0.5, and half of (4, 0) is (2, 0).
    EXPECT_EQ(Vec2(2, 2).project(Vec2(4, 0)), Vec2(2, 0));
    // Rotation multiplies the points as complex numbers: 1 times i is i, that is (0, 1).
    EXPECT_EQ(Vec2(1, 0).rotate(Vec2(0, 1)), Vec2(0, 1));
    EXPECT_EQ(Vec2(5, -5).getClampPoint(Vec2(0, 0), Vec2(2, 2)), Vec2(2, 0));
    Vec2 p = Vec2(1, 1).project(Vec2(0, 0));
    EXPECT_TRUE(std::isnan(p.x)) << "onto nothing: NaN, no crash";
}

// A cube centred at x on the x axis, reaching e from its centre along every axis.
OBB box(float x, float e) {
    OBB b(Vec3(x - e, -e, -e), Vec3(x + e, e, e));
    return b;
}

TEST_F(EngineInput, BoxesAndRays) {
    Vec3 corners[8];
    box(0, 1).getCorners(corners);
    Vec3 fromAabb[8];
    AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1)).getCorners(fromAabb);
    // The corners have to match index by index, so both box types must list them in the same
    // order.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], fromAabb[i]) << i;
    EXPECT_TRUE(box(0, 1).intersects(box(1.5f, 1)));
    EXPECT_FALSE(box(0, 1).intersects(box(3, 0.5f)));
    // A rotated box: 45 degrees about z reaches further along x.
    OBB turned = box(2.3f, 0.5f);
    const float c = std::sqrt(0.5f);
    // The centre and extents stay; the new axes must remain perpendicular and of unit length.
    turned.xAxis = Vec3(c, c, 0);
    turned.yAxis = Vec3(-c, c, 0);
    // The turned box reaches down to 2.3 - 0.707, about 1.593, which is beyond the other box's
    // face at 1. The right side is therefore false, and the boxes must not meet.
    EXPECT_TRUE(box(0, 1).intersects(turned) == (2.3f - 0.5f * std::sqrt(2.0f) <= 1.0f));
    float distance = 0;
    EXPECT_TRUE(Ray(Vec3(-5, 0, 0), Vec3(1, 0, 0)).intersects(box(0, 1), &distance));
    // From x = -5 to the near face at x = -1.
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_FALSE(Ray(Vec3(-5, 3, 0), Vec3(1, 0, 0)).intersects(box(0, 1)));
    EXPECT_FALSE(Ray(Vec3(5, 0, 0), Vec3(1, 0, 0)).intersects(box(0, 1))) << "behind the ray";
    EXPECT_TRUE(Ray(Vec3(0, 0, 0), Vec3(0, 1, 0)).intersects(box(0, 1), &distance)) << "from inside";
    EXPECT_EQ(distance, 0.0f);
}

// ---- menus, scenes, transitions ----

TEST_F(EngineInput, MenuGridsRefuseCountsThatDoNotFit) {
    Menu* menu = Menu::create();
    menu->setContentSize(Size(300, 200));
    std::vector<MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = MenuItem::create();
        item->setContentSize(Size(40, 20));
        menu->addChild(item);
        items.push_back(item);
    }
    alignMenuItemsInColumns(menu, {Value(2), Value(1)});
    // Each number is the count of items in one row, here two and then one. The width of 300 is
    // split in three for two items, so the first sits at -150 + 100 = -50, and a lone item lands
    // in the middle.
    EXPECT_EQ(items[0]->getPosition(), Vec2(-50, 12.5f));
    EXPECT_EQ(items[2]->getPosition(), Vec2(0, -12.5f));
    // For three items these are a sum too small, a zero in a sum that fits, a string in place of a
    // number, a sum too large, and no counts. Each must be refused before the first item is moved.
    for (const ValueVector& bad : {ValueVector{Value(1)}, ValueVector{Value(0), Value(3)},
                                   ValueVector{Value("2"), Value(1)}, ValueVector{Value(9)}, ValueVector{}}) {
        alignMenuItemsInRows(menu, bad);
        EXPECT_EQ(items[2]->getPosition(), Vec2(0, -12.5f)) << "nothing moved";
    }
    alignMenuItemsInColumns(nullptr, {Value(1)});
    alignMenuItemsInRows(menu, {Value(3)});
    EXPECT_EQ(items[0]->getPosition().x, 0.0f);
}

TEST_F(EngineInput, AScenesDebugCamerasAreKeptAndItHasNo3DWorldYet) {
    Scene* scene = Scene::create();
    Camera* camera = Camera::create();
    camera->retain();
    // The count is taken as a baseline, so the checks do not depend on how many references create
    // and retain leave.
    const unsigned refs = camera->getReferenceCount();
    scene->setPhysics3DDebugCamera(camera);
    scene->setNavMeshDebugCamera(camera);
    // Each setter holds its own reference, even to the same camera, so clearing one slot below
    // gives back exactly one.
    EXPECT_EQ(camera->getReferenceCount(), refs + 2);
    scene->setNavMeshDebugCamera(nullptr);
    EXPECT_EQ(camera->getReferenceCount(), refs + 1);
    EXPECT_EQ(scene->getPhysics3DWorld(), nullptr);
    EXPECT_EQ(scene->getNavMesh(), nullptr);
    scene->setPhysics3DDebugCamera(nullptr);
    camera->release();
}

}  // namespace
