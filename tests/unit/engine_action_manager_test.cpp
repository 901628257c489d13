// The action manager and the child list at scale, engine layer only (no script engine): nodes
// that nothing but the manager holds go with their actions, nodes someone holds keep them paused,
// targets run in the order they came in whatever was removed meanwhile, a node can have actions
// in several managers, and children stay sorted by z, ties by arrival, as a plain scan puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/Director.h"
#include "2d/Node.h"
#include "base/AutoreleasePool.h"

namespace {
using namespace engine;

void drainPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(dt);
}

ActionManager* manager() { return Director::getInstance()->getActionManager(); }

class EngineActionManager : public ::testing::Test {
protected:
    void SetUp() override {
        frames(1, 0.0f);
        _live = Ref::liveCount();
        _running = manager()->getNumberOfRunningActions();
    }
    void TearDown() override {
        frames(2, 0.0f);
        EXPECT_EQ(Ref::liveCount(), _live) << "a test left natives behind";
        EXPECT_EQ(manager()->getNumberOfRunningActions(), _running);
    }
    long _live = 0;
    ssize_t _running = 0;
};

TEST_F(EngineActionManager, NodesThatOnlyTheManagerHoldsGoWithTheirActions) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2000; ++i) {
            Node* n = Node::create();  // never in a scene: its actions are paused
            n->runAction(FadeTo::create(1.0f, 5));
            Action* tagged = DelayTime::create(2.0f);
            tagged->setTag(3);
            n->runAction(tagged);
        }
        EXPECT_EQ(manager()->getNumberOfRunningActions(), _running + 4000);
        drainPool();  // the manager is the last holder now
        EXPECT_EQ(Ref::liveCount(), _live + 3 * 2000);
        frames(1, 1.0f / 60.0f);
        EXPECT_EQ(manager()->getNumberOfRunningActions(), _running) << round;
        EXPECT_EQ(Ref::liveCount(), _live) << round;
    }
}

TEST_F(EngineActionManager, ANodeSomeoneHoldsKeepsItsPausedActions) {
    Node* n = Node::create();
    n->retain();
    n->setOpacity(200);
    n->runAction(FadeTo::create(1.0f, 100));
    frames(5, 0.1f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    EXPECT_EQ(n->getOpacity(), 200) << "paused outside a scene";
    n->onEnter();
    frames(1, 0.0f);
    frames(1, 0.5f);
    EXPECT_NEAR(n->getOpacity(), 150, 1);
    n->onExit();
    n->release();
}

TEST_F(EngineActionManager, ANodeLeavingItsParentWithoutCleanupKeepsItsActionsWhileHeld) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(0);
    child->runAction(FadeTo::create(1.0f, 200));
    frames(1, 0.0f);
    frames(1, 0.25f);
    EXPECT_NEAR(child->getOpacity(), 50, 1);

    child->retain();
    child->removeFromParentAndCleanup(false);
    frames(4, 0.25f);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1);
    EXPECT_NEAR(child->getOpacity(), 50, 1) << "paused while out";
    parent->addChild(child);
    frames(1, 0.25f);
    EXPECT_NEAR(child->getOpacity(), 100, 1) << "resumed where it was";

    // Out again, and let go: nothing keeps it any more.
    long withChild = Ref::liveCount();
    child->removeFromParentAndCleanup(false);
    child->release();
    frames(1, 0.25f);
    EXPECT_EQ(Ref::liveCount(), withChild - 2) << "the child and its fade are gone";
    parent->onExit();
    parent->release();
}

TEST_F(EngineActionManager, TargetsRunInTheOrderTheyCameIn) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    std::vector<Node*> nodes;
    std::vector<int> ran;
    // One long action per node that notes the node's number each frame.
    auto start = [&](int i) {
        nodes[static_cast<size_t>(i)]->runAction(
            ActionFloat::create(100.0f, 0.0f, 1.0f, [&ran, i](float) { ran.push_back(i); }));
    };
    const int count = 400;
    std::vector<int> expected;  // the arrival order of the targets with actions
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        parent->addChild(n);
        nodes.push_back(n);
        start(i);
        expected.push_back(i);
    }
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        // Stop many (enough to leave more holes than targets), start some again: they come last.
        for (int k = 0; k < count / 2; ++k) {
            int i = static_cast<int>(random() % count);
            auto at = std::find(expected.begin(), expected.end(), i);
            if (at == expected.end()) continue;
            nodes[static_cast<size_t>(i)]->stopAllActions();
            expected.erase(at);
        }
        for (int k = 0; k < count / 3; ++k) {
            int i = static_cast<int>(random() % count);
            if (std::find(expected.begin(), expected.end(), i) != expected.end()) continue;
            start(i);
            expected.push_back(i);
        }
        ran.clear();
        frames(1, 0.01f);
        EXPECT_EQ(ran, expected) << round;
        EXPECT_EQ(manager()->getNumberOfRunningActions(), _running + static_cast<ssize_t>(expected.size()));
    }
    // Pausing every running target hands them back in the same order.
    Vector<Node*> paused = manager()->pauseAllRunningActions();
    std::vector<Node*> pausedOrder(paused.begin(), paused.end());
    std::vector<Node*> mine;
    for (Node* n : pausedOrder)
        if (std::find(nodes.begin(), nodes.end(), n) != nodes.end()) mine.push_back(n);
    ASSERT_EQ(mine.size(), expected.size());
    for (size_t k = 0; k < mine.size(); ++k) EXPECT_EQ(mine[k], nodes[static_cast<size_t>(expected[k])]);
    manager()->resumeTargets(paused);
    parent->removeAllChildren();
    parent->onExit();
    parent->release();
}

TEST_F(EngineActionManager, ActionsStartedAndStoppedByARunningActionOnOtherTargets) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    int bTicks = 0, cTicks = 0;
    // a's action, which runs first, stops b's and starts one on c, which arrives last.
    a->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) {
        if (b->getNumberOfRunningActions() > 0) b->stopAllActions();
        if (c->getNumberOfRunningActions() == 0)
            c->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&cTicks](float) { ++cTicks; }));
    }));
    b->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&bTicks](float) { ++bTicks; }));
    frames(1, 0.1f);
    EXPECT_EQ(bTicks, 0) << "stopped before its turn";
    EXPECT_EQ(cTicks, 0) << "a target that arrives during a frame first runs on the next";
    EXPECT_EQ(b->getNumberOfRunningActions(), 0);
    frames(1, 0.1f);
    EXPECT_EQ(cTicks, 1);
    // Tags and flags inside a frame: a's action removes c's tagged actions, then b gets one back.
    a->stopAllActions();
    Action* tagged = DelayTime::create(10.0f);
    tagged->setTag(9);
    tagged->setFlags(4);
    c->runAction(tagged);
    a->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) {
        c->stopAllActionsByTag(9);
        c->stopActionsByFlags(4);
        if (b->getNumberOfRunningActions() == 0) b->runAction(DelayTime::create(10.0f));
    }));
    frames(1, 0.1f);
    EXPECT_EQ(c->getActionByTag(9), nullptr);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1);
    parent->removeAllChildren();
    parent->onExit();
    parent->release();
}

TEST_F(EngineActionManager, AnActionTakenOutDuringItsOwnStepLivesUntilTheStepEnds) {
    // Each case removes the running action from inside its own step, the way a callback can;
    // the manager holds the only reference, so an early release would free it mid-step
    // (the sanitizer build sees that).
    struct Case {
        const char* name;
        std::function<void(Node*, Action*)> remove;
    };
    const std::vector<Case> cases = {
        {"stopAction", [](Node* n, Action* self) { n->stopAction(self); }},
        {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stopAllActionsByTag", [](Node* n, Action*) { n->stopAllActionsByTag(7); }},
        {"removeFromParent", [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }},
        {"stop, then run again",
         [](Node* n, Action* self) {
             self->retain();
             n->stopAction(self);
             n->runAction(self);
             self->release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->retain();
        parent->onEnter();
        Node* node = Node::create();
        node->retain();  // read after the case; removeFromParent would free it otherwise
        parent->addChild(node);
        int ticks = 0;
        Action* self = nullptr;
        // The second tick also ends the action: its own stop comes after the removal.
        self = ActionFloat::create(0.05f, 0.0f, 1.0f, [&](float) {
            if (++ticks == 2) c.remove(node, self);
        });
        self->setTag(7);
        node->runAction(self);
        drainPool();
        frames(3, 0.05f);
        EXPECT_GE(ticks, 2);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        node->release();
        parent->removeAllChildren();
        parent->onExit();
        parent->release();
        drainPool();
    }
}

TEST_F(EngineActionManager, ALoneActionChangingItsOwnTargetsActionsDuringItsStep) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    Node* node = Node::create();
    parent->addChild(node);
    int aTicks = 0, bTicks = 0, cTicks = 0;
    Action* a = nullptr;
    // The target's only action adds a second one to it: that one runs in the same frame.
    a = ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) {
        ++aTicks;
        if (aTicks == 1) node->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) { ++bTicks; }));
    });
    node->runAction(a);
    frames(1, 0.1f);
    EXPECT_EQ(aTicks, 1);
    EXPECT_EQ(bTicks, 1);
    frames(1, 0.1f);
    EXPECT_EQ(aTicks, 2);
    EXPECT_EQ(bTicks, 2);
    node->stopAllActions();

    // Alone again, it pauses its target: no step until the target resumes.
    aTicks = 0;
    node->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) {
        if (++aTicks == 2) node->pause();
    }));
    frames(3, 0.1f);
    EXPECT_EQ(aTicks, 2);
    node->resume();
    frames(1, 0.1f);
    EXPECT_EQ(aTicks, 3);
    node->stopAllActions();

    // It takes itself out and puts another in its place: that one runs in the same frame, and
    // from then on alone.
    aTicks = 0;
    a = ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) {
        ++aTicks;
        node->stopAction(a);
        node->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) { ++cTicks; }));
    });
    node->runAction(a);
    frames(1, 0.1f);
    EXPECT_EQ(aTicks, 1);
    EXPECT_EQ(cTicks, 1);
    frames(2, 0.1f);
    EXPECT_EQ(aTicks, 1);
    EXPECT_EQ(cTicks, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    // A second action added from outside a frame: both run, the first one first.
    std::vector<int> order;
    node->stopAllActions();
    node->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) { order.push_back(1); }));
    frames(1, 0.1f);
    node->runAction(ActionFloat::create(10.0f, 0.0f, 1.0f, [&](float) { order.push_back(2); }));
    frames(1, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2}));
    parent->removeAllChildren();
    parent->onExit();
    parent->release();
}

TEST_F(EngineActionManager, ANodeCanHaveActionsInSeveralManagers) {
    ActionManager* other = new ActionManager();
    Node* n = Node::create();
    n->retain();
    n->onEnter();
    // The other manager comes first, then the node's own.
    Action* there = DelayTime::create(10.0f);
    there->setTag(1);
    other->addAction(there, n, false);
    Action* here = DelayTime::create(10.0f);
    here->setTag(2);
    n->runAction(here);
    EXPECT_EQ(other->getActionByTag(1, n), there);
    EXPECT_EQ(other->getActionByTag(2, n), nullptr);
    EXPECT_EQ(n->getActionByTag(2), here);
    EXPECT_EQ(n->getActionByTag(1), nullptr);
    other->pauseTarget(n);
    EXPECT_TRUE(other->isTargetPaused(n));
    EXPECT_FALSE(manager()->isTargetPaused(n));
    other->removeAllActionsFromTarget(n);
    EXPECT_EQ(other->getNumberOfRunningActionsInTarget(n), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    // And again the other way round, after the node's own has let go.
    n->stopAllActions();
    other->addAction(DelayTime::create(10.0f), n, false);
    n->runAction(DelayTime::create(10.0f));
    n->stopAllActions();
    EXPECT_EQ(other->getNumberOfRunningActionsInTarget(n), 1);
    n->runAction(DelayTime::create(10.0f));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    other->removeAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    // A node that moves to another manager takes none of its actions along.
    n->setActionManager(other);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(n), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    n->runAction(DelayTime::create(10.0f));
    EXPECT_EQ(other->getNumberOfRunningActionsInTarget(n), 1);
    n->setActionManager(manager());
    n->onExit();
    n->release();
    other->release();
}

// The child order as a plain scan builds it: after every child of a lower or equal z.
void insertByScan(std::vector<Node*>& order, Node* child, int z) {
    size_t i = 0;
    while (i < order.size() && order[i]->getLocalZOrder() <= z) ++i;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(i), child);
}

TEST_F(EngineActionManager, ChildrenStaySortedByZThenArrival) {
    Node* parent = Node::create();
    parent->retain();
    std::vector<Node*> order;
    std::mt19937 random(11);
    auto check = [&](int step) {
        ASSERT_EQ(parent->getChildren().size(), order.size()) << step;
        for (size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(parent->getChildren().at(i), order[i]) << step << " at " << i;
    };
    for (int step = 0; step < 3000; ++step) {
        const int z = static_cast<int>(random() % 7) - 3;
        const unsigned op = order.size() < 20 ? 0 : random() % 5;
        if (op <= 1) {
            Node* child = Node::create();
            insertByScan(order, child, z);
            parent->addChild(child, z);
        } else if (op == 2) {
            Node* child = order[random() % order.size()];
            order.erase(std::find(order.begin(), order.end(), child));
            insertByScan(order, child, z);
            parent->reorderChild(child, z);
        } else if (op == 3) {
            // Through the child; an unchanged z leaves it where it is.
            Node* child = order[random() % order.size()];
            if (child->getLocalZOrder() != z) {
                order.erase(std::find(order.begin(), order.end(), child));
                insertByScan(order, child, z);
            }
            child->setLocalZOrder(z);
        } else {
            Node* child = order[random() % order.size()];
            order.erase(std::find(order.begin(), order.end(), child));
            parent->removeChild(child, true);
        }
        check(step);
        if (step % 500 == 0) {
            parent->sortAllChildren();  // already sorted: a stable sort changes nothing
            check(step);
            drainPool();
        }
    }
    // Removing a node that is not a child (one of another parent) changes nothing.
    Node* other = Node::create();
    Node* stranger = Node::create();
    other->addChild(stranger, 0);
    parent->removeChild(stranger, true);
    check(-1);
    EXPECT_EQ(stranger->getParent(), other);
    parent->removeAllChildren();
    parent->release();
    drainPool();
}

}  // namespace
