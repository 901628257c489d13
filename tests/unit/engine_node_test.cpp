// Nodes, scenes, protected nodes and the scheduler at the engine layer: visiting order and model-view
// transforms, camera masks and a scene's cameras, parent links, life-cycle callbacks that replace
// themselves, the engine-thread queue, composite actions that would contain themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "engine.h"

namespace {

using engine::Node;

// A node that notes each draw: its name, the transform it was drawn with, the visiting camera.
struct Recorder : Node {
    // The node goes to the autorelease pool, which the fixture clears after the test body has
    // ended. By then the log it points to is gone, so a recorder must not be drawn during
    // teardown.
    static Recorder* make(std::vector<std::string>* log, const std::string& name, int z = 0) {
        auto* r = new Recorder();
        r->log = log;
        r->setName(name);
        r->_setLocalZOrder(z);
        r->autorelease();
        return r;
    }
    void draw(engine::Renderer*, const engine::Mat4& transform, uint32_t) override {
        log->push_back(getName());
        lastTransform = transform;
        // The visiting camera is set only while a scene renders, so it has to be read during the
        // draw.
        lastCamera = engine::Camera::getVisitingCamera();
    }
    std::vector<std::string>* log = nullptr;
    engine::Mat4 lastTransform;
    engine::Camera* lastCamera = nullptr;
};

// Clearing the pool frees what came from create() or Recorder::make. Nodes made with plain new are
// not in it, and the tests that use them release them by hand.
class EngineNodes : public ::testing::Test {
protected:
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(EngineNodes, VisitDrawsInZOrderWithTheModelViewTransform) {
    std::vector<std::string> log;
    Recorder* root = Recorder::make(&log, "root");
    Recorder* a = Recorder::make(&log, "a");
    Recorder* b = Recorder::make(&log, "b");
    Recorder* c = Recorder::make(&log, "c");
    root->addChild(a, 1);
    root->addChild(b, -1);
    root->addChild(c, 1);
    root->setPosition(engine::Vec2(10, 0));
    a->setPosition(engine::Vec2(0, 5));
    root->visit();
    // Children with negative z are drawn before their parent and the rest after it; a and c share
    // z 1 and keep the order in which they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "root", "a", "c"}));
    // Elements 12 and 13 of the column-major matrix hold the x and y translation: (10, 0) from the
    // root plus (0, 5) from a.
    EXPECT_FLOAT_EQ(a->lastTransform.m[12], 10);
    EXPECT_FLOAT_EQ(a->lastTransform.m[13], 5);
    // Only what changed is recomputed, but a change above reaches every node below.
    root->setPosition(engine::Vec2(20, 0));
    // The parent flags are 0, so nothing from above reports a change. The root has to notice its
    // own move and pass it down, since a itself was not touched.
    root->visit(nullptr, engine::Mat4::identityMatrix(), 0);
    EXPECT_FLOAT_EQ(a->lastTransform.m[12], 20);
    a->setScale(2);
    root->visit(nullptr, engine::Mat4::identityMatrix(), 0);
    EXPECT_FLOAT_EQ(a->lastTransform.m[0], 2);
    EXPECT_FLOAT_EQ(a->getModelViewTransform().m[13], 5);
    // Invisible nodes are skipped with their children.
    log.clear();
    root->setVisible(false);
    root->visit();
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineNodes, ProtectedChildrenAreVisitedInZOrderWithTheOthers) {
    std::vector<std::string> log;
    auto* p = engine::ProtectedNode::create();
    p->addChild(Recorder::make(&log, "child-2"), -2);
    p->addProtectedChild(Recorder::make(&log, "prot-1"), -1);
    p->addChild(Recorder::make(&log, "child1"), 1);
    p->addProtectedChild(Recorder::make(&log, "prot0"), 0);
    p->addProtectedChild(Recorder::make(&log, "prot2"), 2);
    p->addChild(Recorder::make(&log, "child2"), 2);
    p->visit();
    // The node itself (which draws nothing) comes between -1 and 0; equal z keeps arrival order.
    EXPECT_EQ(log, (std::vector<std::string>{"child-2", "prot-1", "prot0", "child1", "prot2", "child2"}));
    // Reordering one moves it among both lists.
    p->reorderProtectedChild(p->getProtectedChildren().at(0), 5);
    log.clear();
    p->visit();
    EXPECT_EQ(log.back(), "prot-1");
}

TEST_F(EngineNodes, ProtectedChildrenRefuseTheNodeAndItsAncestors) {
    auto* top = engine::ProtectedNode::create();
    auto* mid = Node::create();
    auto* low = engine::ProtectedNode::create();
    top->addChild(mid);
    mid->addChild(low);
    low->addProtectedChild(low);
    low->addProtectedChild(top);
    EXPECT_TRUE(low->getProtectedChildren().empty());
    // A refused call must not leave a parent link behind either. With top below low, the visit
    // that follows would go round without end.
    EXPECT_EQ(top->getParent(), nullptr);
    top->visit();  // ends
}

TEST_F(EngineNodes, CameraMasksChooseWhatEachCameraDraws) {
    std::vector<std::string> log;
    auto* scene = engine::Scene::create();
    auto* user = engine::Camera::create();
    user->setCameraFlag(engine::CameraFlag::USER1);
    // Cameras render in order of depth, so depth 1 puts this one after the default camera.
    user->setDepth(1);
    scene->addChild(user);
    Recorder* both = Recorder::make(&log, "both");
    both->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::DEFAULT) |
                        static_cast<unsigned short>(engine::CameraFlag::USER1));
    Recorder* second = Recorder::make(&log, "second");
    second->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    Recorder* plain = Recorder::make(&log, "plain");
    scene->addChild(both);
    scene->addChild(second);
    scene->addChild(plain);
    // Cameras join the scene's list when they run in it.
    EXPECT_TRUE(scene->getCameras().empty());
    // Entering the scene makes its children enter too, and that is when the cameras register.
    scene->onEnter();
    ASSERT_EQ(scene->getCameras().size(), 2u);
    EXPECT_EQ(scene->getCameras()[0], scene->getDefaultCamera());
    EXPECT_EQ(scene->getCameras()[1], user);
    scene->render(nullptr, engine::Mat4::identityMatrix(), nullptr);
    // The default camera draws "both" and "plain", then the user camera draws "both" and "second".
    // A node whose mask was never set belongs to the default camera alone.
    EXPECT_EQ(log, (std::vector<std::string>{"both", "plain", "both", "second"}));
    EXPECT_EQ(second->lastCamera, user);
    // The visiting camera is reset after rendering, so a later visit does not see an old one.
    EXPECT_EQ(engine::Camera::getVisitingCamera(), nullptr);
    // An order change is seen; a camera that leaves is gone from the list.
    user->setDepth(-5);
    EXPECT_EQ(scene->getCameras()[0], user);
    scene->removeChild(user);
    EXPECT_EQ(scene->getCameras().size(), 1u);
    scene->onExit();
    EXPECT_TRUE(scene->getCameras().empty());
}

TEST_F(EngineNodes, ParentLinksRefuseCyclesAndForgetAParentThatGoes) {
    Node* a = new Node();
    Node* b = new Node();
    // This only sets a link: b does not own a, and a does not keep b alive. The next two calls
    // would close a cycle, b under a and a under itself, and must be ignored.
    a->setParent(b);
    b->setParent(a);
    a->setParent(a);
    EXPECT_EQ(a->getParent(), b);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(a->getScene(), nullptr);
    b->release();
    EXPECT_EQ(a->getParent(), nullptr);
    // A node that dies first takes itself out of its loose parent's list.
    Node* c = new Node();
    a->setParent(c);
    // The child goes before its parent here. If c still listed it, releasing c would touch freed
    // memory.
    a->release();
    c->release();
    // A child keeps a link set elsewhere when its old parent goes.
    auto* p = new Node();
    auto* q = new Node();
    auto* child = new Node();
    p->addChild(child);
    // Now p still holds the child in its list while the child's link names q. When p goes, it may
    // clear the link only if it still points to p.
    child->setParent(q);
    p->release();
    EXPECT_EQ(child->getParent(), q);
    q->release();
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

TEST_F(EngineNodes, ACallbackThatReplacesItselfRunsToItsEnd) {
    auto* n = new Node();
    auto held = std::make_shared<int>(7);
    int seen = 0;
    n->setOnEnterCallback([n, held, &seen]() {
        n->setOnEnterCallback(nullptr);  // destroys the node's callable, not the running copy
        seen = *held;
    });
    // Leaves the callback as the sole owner of the number. If the callable were destroyed while
    // running, the number would be freed before it is read; getting 7 proves that a copy was still
    // alive.
    held.reset();
    n->onEnter();
    EXPECT_EQ(seen, 7);
    // The copy that ran must not be put back over the null set from inside it.
    EXPECT_FALSE(n->getOnEnterCallback());
    n->onExit();
    n->release();
}

TEST_F(EngineNodes, LifeCallbacksAndTheParentToNodeTransformBeforeAndAfterFirstUse) {
    auto* n = Node::create();
    // Nothing set yet: every getter gives an empty callback and the life cycle runs without one.
    EXPECT_FALSE(n->getOnEnterCallback());
    EXPECT_FALSE(n->getOnExitCallback());
    EXPECT_FALSE(n->getonEnterTransitionDidFinishCallback());
    EXPECT_FALSE(n->getonExitTransitionDidStartCallback());
    std::string seen;
    n->setOnExitCallback([&seen] { seen += "exit "; });
    n->setonExitTransitionDidStartCallback([&seen] { seen += "exitStart "; });
    // Setting some of the callbacks must leave the others empty.
    EXPECT_FALSE(n->getOnEnterCallback());
    n->onEnter();
    n->onEnterTransitionDidFinish();
    n->onExitTransitionDidStart();
    n->onExit();
    EXPECT_EQ(seen, "exitStart exit ");

    // The inverse follows the node's transform each time it changes.
    for (float x : {10.0f, -3.5f}) {
        n->setPosition(engine::Vec2(x, 4.0f));
        n->setScale(2.0f);
        const engine::Mat4 product = n->getNodeToParentTransform() * n->getParentToNodeTransform();
        // Indices 0, 5, 10 and 15, those divisible by 5, are the diagonal, so this compares the
        // product with the identity matrix.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << x << " " << i;
        // The point lies (2, 2) from the node's position, and the scale of 2 halves that to (1,
        // 1).
        const engine::Vec2 inside = n->convertToNodeSpace(engine::Vec2(x + 2.0f, 6.0f));
        EXPECT_NEAR(inside.x, 1.0f, 1e-5f);
        EXPECT_NEAR(inside.y, 1.0f, 1e-5f);
    }
}

TEST_F(EngineNodes, EnumerateChildrenMatchesPatterns) {
    auto* root = Node::create();
    for (const char* name : {"item1", "item2", "other"}) {
        auto* c = Node::create();
        c->setName(name);
        auto* leaf = Node::create();
        leaf->setName("leaf");
        c->addChild(leaf);
        root->addChild(c);
    }
    auto names = [&](const std::string& pattern) {
        std::vector<std::string> out;
        root->enumerateChildren(pattern, [&](Node* n) {
            out.push_back(n->getName() + (n->getParent() ? "<" + n->getParent()->getName() : ""));
            // Returning false goes on to the next match; true ends the search.
            return false;
        });
        return out;
    };
    // The root was given no name, so nothing follows the "<".
    EXPECT_EQ(names("item[0-9]"), (std::vector<std::string>{"item1<", "item2<"}));
    // A slash steps down one level, while a leading "//" searches at any depth and so finds all
    // three leaves. A pattern that is no valid regular expression matches nothing instead of
    // throwing.
    EXPECT_EQ(names("item1/leaf"), (std::vector<std::string>{"leaf<item1"}));
    EXPECT_EQ(names("//leaf").size(), 3u);
    EXPECT_TRUE(names("[").empty());
    int calls = 0;
    // Two children match, but the first call returns true, so the second is not visited.
    root->enumerateChildren("item.*", [&](Node*) { return ++calls == 1; });
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineNodes, TheEngineThreadQueueDropsEmptyFunctionsAndRefusesNestedPasses) {
    auto* s = new engine::Scheduler();
    int ran = 0;
    // Calling an empty std::function throws, so it must be dropped and not run with the queue.
    s->performFunctionInEngineThread(std::function<void()>());
    s->performFunctionInEngineThread([&] {
        ++ran;
        s->update(1.0f);  // inside the pass: refused
    });
    // Queueing runs nothing by itself; the function waits for the next pass and is gone after it.
    EXPECT_EQ(ran, 0);
    s->update(0.0f);
    EXPECT_EQ(ran, 1);
    s->update(0.0f);
    EXPECT_EQ(ran, 1);
    int ticks = 0;
    s->schedule([&](float) { ++ticks, s->update(1.0f); }, s, 0.0f, false, "t");
    s->update(0.1f);
    s->update(0.1f);
    s->update(0.1f);
    // The first pass starts the clock and the other two tick once each. A nested update that was
    // let through would call the timer from within itself.
    EXPECT_EQ(ticks, 2);
    s->release();
}

TEST_F(EngineNodes, CompositeActionsRefuseActionsThatContainThem) {
    auto* move = engine::MoveBy::create(1.0f, engine::Vec2(1, 0));
    auto* seq = engine::Sequence::createWithTwoActions(move, engine::DelayTime::create(1.0f));
    auto* rep = engine::Repeat::create(seq, 2);
    // The repeat already holds this sequence, so taking it in would close a loop. The refusal
    // leaves the sequence as it was, and the next line still finds the move inside it.
    EXPECT_FALSE(seq->initWithTwoActions(rep, nullptr));
    EXPECT_TRUE(rep->contains(seq) && rep->contains(move) && !seq->contains(rep));
    auto* forever = engine::RepeatForever::create(rep);
    forever->setInnerAction(forever);
    // The setter reports nothing, so the refusal shows only in the inner action being unchanged.
    EXPECT_EQ(forever->getInnerAction(), rep);
    auto* speed = engine::Speed::create(forever, 2.0f);
    // The search goes through every level: speed, forever, repeat, sequence, move.
    EXPECT_TRUE(speed->contains(move));
    auto* ease = engine::EaseSineIn::create(move);
    auto* holder = engine::Spawn::createWithTwoActions(ease, engine::DelayTime::create(1.0f));
    EXPECT_FALSE(ease->initWithAction(holder));
    EXPECT_EQ(ease->getInnerAction(), move);
    // Still runs.
    auto* n = Node::create();
    speed->startWithTarget(n);
    // Ten steps of 0.3 at double speed are about 6 seconds against the 4 of one full repeat, so
    // the inner actions also start over. A loop among them would keep a step from returning.
    for (int i = 0; i < 10; ++i) speed->step(0.3f);
}

TEST_F(EngineNodes, RepeatsStartEachRoundAtItsOwnProgress) {
    auto* n = Node::create();
    auto* rep = engine::Repeat::create(engine::MoveBy::create(0.5f, engine::Vec2(10, 0)), 3);
    rep->startWithTarget(n);
    // The first step only starts the action's clock, so the time given to the next one counts in
    // full.
    rep->step(0.0f);
    rep->step(0.75f);  // half way through the second round
    // One round of 0.5 seconds adds 10, and the remaining 0.25 seconds add half of the next: 15.
    EXPECT_NEAR(n->getPositionX(), 15.0f, 1e-3f);
    auto* m = Node::create();
    auto* forever = engine::RepeatForever::create(engine::MoveBy::create(0.5f, engine::Vec2(10, 0)));
    forever->startWithTarget(m);
    forever->step(0.0f);
    forever->step(1.75f);  // three and a half rounds in one frame
    // The one step has to finish three rounds, each starting where the last ended, and carry the
    // rest into the fourth: 30 + 5.
    EXPECT_NEAR(m->getPositionX(), 35.0f, 1e-3f);
}

}  // namespace
