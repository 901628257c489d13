/*
 * Defines two ways to listen to touches. One listener takes touches singly and keeps a list of
 * those it claimed, which decides who receives the later phases of a touch; the other takes them
 * in groups and keeps no record. Both are created autoreleased without callbacks, so the callbacks
 * must be assigned before the listener is added to a dispatcher.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "base/Event.h"
#include "base/EventListener.h"
#include "base/Touch.h"

namespace engine {

// Touches one at a time: a touch whose began callback returns true is claimed, and only a claimed
// touch reaches the moved, ended and cancelled callbacks.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_touch_one_by_one";

    static EventListenerTouchOneByOne* create() {
        auto* l = new (std::nothrow) EventListenerTouchOneByOne();
        if (l) l->autorelease();
        return l;
    }
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool init() { return true; }

    // The only touch callback with a result, since its return value decides the claim.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    // Only the began callback is required: without it no touch could be claimed, and the other
    // three would never have anything to receive.
    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() override {
        auto* l = create();
        if (!l) return nullptr;
        l->onTouchBegan = onTouchBegan;
        l->onTouchMoved = onTouchMoved;
        l->onTouchEnded = onTouchEnded;
        l->onTouchCancelled = onTouchCancelled;
        // The swallow setting is copied but the claimed touches are not, because the clone has not
        // accepted any touch itself.
        l->_swallowTouches = _swallowTouches;
        return l;
    }

    // The dispatcher's record of the touches this listener claimed.
    std::vector<Touch*>& claimedTouches() { return _claimedTouches; }
    // Compares addresses and not touch contents, so the same Touch object has to be used from the
    // beginning of a touch to its end.
    bool hasClaimed(Touch* touch) const {
        return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
    }

private:
    bool _swallowTouches = false;
    // Plain pointers that this class neither retains nor removes, so the code that fills the list
    // must take a touch out before the object dies.
    std::vector<Touch*> _claimedTouches;
};

// Receives each phase as a vector of touches. It has no claiming and no swallow setting, so no
// phase depends on an earlier one.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_touch_all_at_once";

    static EventListenerTouchAllAtOnce* create() {
        auto* l = new (std::nothrow) EventListenerTouchAllAtOnce();
        if (l) l->autorelease();
        return l;
    }
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    // Any one callback is enough. With only onTouchesEnded set this is true, and the three empty
    // ones must be tested before they are called.
    bool checkAvailable() override { return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled; }
    EventListenerTouchAllAtOnce* clone() override {
        auto* l = create();
        if (!l) return nullptr;
        l->onTouchesBegan = onTouchesBegan;
        l->onTouchesMoved = onTouchesMoved;
        l->onTouchesEnded = onTouchesEnded;
        l->onTouchesCancelled = onTouchesCancelled;
        return l;
    }
};

}  // namespace engine
