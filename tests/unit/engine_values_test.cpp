// Engine variant values, the legacy containers, and what components and actions hand to the
// script engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Action.h"
#include "2d/Component.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"
#include "base/Touch.h"
#include "base/Value.h"
#include "base/__Array.h"
#include "base/__Dictionary.h"
#include "base/__Primitives.h"

using namespace engine;

namespace {

// The counter is static so a deletion can still be seen when no pointer to the object is valid any
// more. A test that uses it sets it to 0 first.
struct Counted : Ref {
    static int destroyed;
    ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

// Clearing the pool gives up the references held for autoreleased objects, as the end of a frame
// would. Tests call it before checking what such objects leave behind.
void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// Records the events the engine hands over; answers with a fixed result.
struct RecordingEngine : ScriptEngineProtocol {
    // Holds copies of the values behind the event's pointers, because those pointers need not stay
    // valid once deliverEvent returns. For component events the time stays 0.
    struct Seen {
        int kind;
        void* native;
        int code;
        float time;
    };
    std::vector<Seen> seen;
    // With 0 an action still runs its own update after the event. The action test sets it to 1 to
    // claim the step for the script.
    int answer = 0;
    int runCodeString(const char*) override { return 0; }
    int runCodeFile(const char*) override { return 0; }
    int callGlobalFunction(const char*) override { return 0; }
    int deliverEvent(ScriptEvent* e) override {
        // The type tag decides what the untyped data points to, so it is compared before the cast.
        // An event of another type is not recorded but still gets the answer.
        if (e->type == kComponentEvent) {
            auto* d = static_cast<BasicScriptData*>(e->data);
            seen.push_back({e->type, d->nativeObject, *static_cast<int*>(d->value), 0});
        } else if (e->type == kScriptActionEvent) {
            auto* d = static_cast<ActionObjectScriptData*>(e->data);
            seen.push_back({e->type, d->nativeObject, *d->eventType, *static_cast<float*>(d->param)});
        }
        return answer;
    }
};

struct RecordingAction : Action {
    std::vector<float> updates;
    void update(float t) override { updates.push_back(t); }
};

class WithEngine : public ::testing::Test {
protected:
    RecordingEngine engine;
    // The manager receives the address of a fixture member, so TearDown has to detach it before
    // the fixture is destroyed.
    void SetUp() override { ScriptEngineManager::getInstance()->setScriptEngine(&engine); }
    void TearDown() override {
        ScriptEngineManager::getInstance()->removeScriptEngine();
        drain();
    }
};

}  // namespace

TEST(EngineValue, ScalarReadingsConvertBetweenKinds) {
    struct Row {
        Value v;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Each row reads one value in four ways. The unsigned row shows the difference: 4000000000
    // does not fit an int and wraps by 2^32 to -294967296, while the double and the string keep
    // the full number. Text is read up to its first non-digit, and the text "0" counts as false.
    // Null and container values read as zero, false and an empty string.
    const std::vector<Row> rows = {
        {Value(7), 7, 7, true, "7"},
        {Value(2.75), 2, 2.75, true, "2.75"},
        {Value(1.5f), 1, 1.5, true, "1.5"},
        {Value(true), 1, 1, true, "true"},
        {Value(static_cast<unsigned char>(200)), 200, 200, true, "200"},
        {Value(4000000000u), -294967296, 4000000000.0, true, "4000000000"},
        {Value("12abc"), 12, 12, true, "12abc"},
        {Value("0"), 0, 0, false, "0"},
        {Value(), 0, 0, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].v.asInt(), rows[i].asInt);
        EXPECT_DOUBLE_EQ(rows[i].v.asDouble(), rows[i].asDouble);
        EXPECT_EQ(rows[i].v.asBool(), rows[i].asBool);
        EXPECT_EQ(rows[i].v.asString(), rows[i].asString);
    }
    EXPECT_EQ(Value(1e300).asInt(), 0) << "out of range is 0, not undefined behaviour";
    // Pins the number behind the enumerator, so inserting or reordering kinds before it fails
    // here.
    EXPECT_EQ(static_cast<int>(Value::Type::INT_KEY_MAP), 10);
}

TEST(EngineValue, ContainersAreDeepCopiesAndWrongKindsGiveEmptyOnes) {
    ValueMap inner{{"k", Value("v")}};
    Value a(ValueVector{Value(1), Value(inner)});
    Value b = a;
    // Writes through two levels of nesting. If the copy shared the vector or the inner map, the
    // value read from a on the next line would be "changed" too.
    b.asValueVector()[1].asValueMap()["k"] = Value("changed");
    EXPECT_EQ(a.asValueVector()[1].asValueMap().at("k").asString(), "v");
    EXPECT_NE(a, b);
    Value moved = std::move(b);
    // Moving leaves the source as a null value rather than a second view of the contents.
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(moved.asValueVector().size(), 2u);
    a = a;  // self-assignment keeps the value
    EXPECT_EQ(a.asValueVector().size(), 2u);

    Value number(3);
    EXPECT_TRUE(number.asValueMap().empty());
    number.asValueMap()["lost"] = Value(1);  // goes to a scratch map, not into the number
    EXPECT_EQ(number.getType(), Value::Type::INTEGER);
    EXPECT_TRUE(number.asIntKeyMap().empty());
    EXPECT_EQ(Value(ValueMapIntKey{{3, Value(1)}}).asIntKeyMap().count(3), 1u);
}

TEST(LegacyContainers, HoldOneReferenceEachAndKeepInsertionOrder) {
    Counted::destroyed = 0;
    auto* a = new Counted();
    auto* b = new Counted();
    {
        __Array* array = __Array::createWithCapacity(1u << 30);  // a huge hint reserves nothing
        ASSERT_NE(array, nullptr);
        array->addObject(a);
        array->addObject(nullptr);
        array->insertObject(b, 0);
        // Three calls but two elements, since the null object was ignored. Inserting b at index 0
        // moved a to index 1.
        EXPECT_EQ(array->count(), 2u);
        EXPECT_EQ(array->getObjectAtIndex(0), b);
        EXPECT_EQ(array->getObjectAtIndex(5), nullptr);
        // One reference from new and one from the array.
        EXPECT_EQ(a->getReferenceCount(), 2u);

        __Dictionary* dict = __Dictionary::create();
        dict->setObject(a, "x");
        dict->setObject(b, intptr_t{3});
        dict->setObject(b, "y");
        dict->setObject(a, "y");  // replaces in place
        EXPECT_EQ(dict->count(), 3u);
        // Overwriting "y" kept its position after "x". The third counted entry has the integer key
        // 3, so it is not among the string keys.
        EXPECT_EQ(dict->allStringKeys(), (std::vector<std::string>{"x", "y"}));
        EXPECT_EQ(dict->objectForKey("y"), a);
        EXPECT_EQ(dict->objectForKey(intptr_t{3}), b);
        EXPECT_EQ(dict->objectForKey("3"), nullptr) << "string and integer keys are apart";
        // One reference each from new, the array and the entry under 3. The "y" entry gave its
        // reference back when a replaced b there.
        EXPECT_EQ(b->getReferenceCount(), 3u);
        dict->removeObjectForKey(intptr_t{3});
        EXPECT_EQ(b->getReferenceCount(), 2u);
    }
    // The two containers were autoreleased by their create functions. Draining destroys them, and
    // they drop their references, which leaves each object with the one from new.
    drain();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(Counted::destroyed, 2);

    __String* s = __String::create("text");
    EXPECT_EQ(s->getString(), "text");
    EXPECT_EQ(__Integer::create(-4)->getValue(), -4);
    drain();
}

TEST(EngineTouch, KeepsItsStartAndPreviousLocations) {
    Touch* t = Touch::create(3, 10, 20);
    // The first update moves the touch to (15, 25) and the second to (18, 20). The previous
    // location is then (15, 25) and the delta (18 - 15, 20 - 25), while the start stays at the
    // location given to create.
    t->setTouchInfo(3, 15, 25);
    t->setTouchInfo(3, 18, 20);
    EXPECT_EQ(t->getID(), 3);
    EXPECT_EQ(t->getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(t->getPreviousLocation(), Vec2(15, 25));
    EXPECT_EQ(t->getDelta(), Vec2(3, -5));
    drain();
}

TEST_F(WithEngine, ComponentsOfferEveryStepWithItsCode) {
    Component* c = Component::create();
    c->onAdd();
    c->onEnter();
    c->update(0.5f);
    c->onExit();
    c->onRemove();
    ASSERT_EQ(engine.seen.size(), 5u);
    // Listed in the order of the calls above, because the loop compares by position.
    const int codes[] = {kComponentOnAdd, kComponentOnEnter, kComponentOnUpdate, kComponentOnExit, kComponentOnRemove};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(engine.seen[i].kind, kComponentEvent);
        EXPECT_EQ(engine.seen[i].native, static_cast<void*>(c));
        EXPECT_EQ(engine.seen[i].code, codes[i]);
    }
}

TEST_F(WithEngine, AnActionUpdatesItselfUnlessTheScriptTookTheStep) {
    auto* a = new RecordingAction();
    a->step(0.1f);
    EXPECT_TRUE(engine.seen.empty()) << "without a script object whose update may be a script's, never offered";
    EXPECT_EQ(a->updates, std::vector<float>{0.1f});
    a->updates.clear();
    ScriptObjectRecord record;
    record.scriptUpdate = true;
    // The action borrows the address of a local record, so the pointer is cleared before the
    // action is released and the record goes out of scope.
    a->_scriptObject = &record;
    a->step(0.25f);
    ASSERT_EQ(engine.seen.size(), 1u);
    EXPECT_EQ(engine.seen[0].kind, kScriptActionEvent);
    EXPECT_EQ(engine.seen[0].code, kScriptActionUpdate);
    EXPECT_EQ(engine.seen[0].time, 0.25f);
    EXPECT_EQ(a->updates, std::vector<float>{0.25f});
    // A nonzero answer means the script handled the step, so the list must keep the single entry
    // from the step before.
    engine.answer = 1;
    a->step(0.5f);
    EXPECT_EQ(a->updates, std::vector<float>{0.25f}) << "the script's update replaced the engine's";
    // TearDown removes the engine again, so removal has to work when none is set.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    a->step(0.75f);
    EXPECT_EQ(a->updates.back(), 0.75f) << "no script engine: the engine's own update";
    a->_scriptObject = nullptr;
    a->release();
}
