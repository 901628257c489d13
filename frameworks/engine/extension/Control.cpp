/*
 * Keeps three flags (enabled, selected, highlighted), derives one state from them and asks the
 * subclass for a new layout whenever a flag is set. init also registers a one-by-one touch
 * listener whose callbacks lead to the virtual touch handlers; here these decline or ignore the
 * touch, so a subclass supplies the behaviour. What happened is reported through
 * sendActionsForControlEvents, which walks a table with one list of registrations per event bit.
 * The add and remove methods edit the same table, even while a send is under way.
 */
#include "extension/Control.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace extension {

Control* Control::create() { ENGINE_CREATE_WITH(Control, init()) }

Control::Control() = default;

// The listener's callbacks capture this without holding it, so the listener leaves the dispatcher
// before the control is gone. The release pairs with the retain in init.
Control::~Control() {
    if (_touchListener) {
        if (EventDispatcher* d = getEventDispatcher()) d->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
}

// The setters are virtual and run before a subclass has finished its own init, so an override must
// cope with being called that early. A second init resets the flags but keeps the listener already
// registered, so a touch is not handled twice.
bool Control::init() {
    if (!Layer::init()) return false;
    _state = State::NORMAL;
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    if (!_touchListener) {
        if (EventDispatcher* dispatcher = getEventDispatcher()) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
            listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
            listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
            listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
            dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
            listener->retain();
            _touchListener = listener;
        }
    }
    return true;
}

// The order of the tests is the precedence: a disabled control that is also highlighted is
// DISABLED. The flags themselves stay, so enabling it again gives HIGH_LIGHTED.
void Control::updateState() {
    if (!_enabled)
        _state = State::DISABLED;
    else if (_selected)
        _state = State::SELECTED;
    else if (_highlighted)
        _state = State::HIGH_LIGHTED;
    else
        _state = State::NORMAL;
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    updateState();
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    updateState();
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    updateState();
    needsLayout();
}

// Leaves out the control's own visibility, which a caller has to test itself. Without a parent the
// answer is true.
bool Control::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Control::setOpacityModifyRGB(bool modify) {
    _opacityModifyRGB = modify;
    for (Node* child : _children) child->setOpacityModifyRGB(modify);
}

// ---- targets ----

void Control::sendActionsForControlEvents(EventType controlEvents) {
    const int mask = static_cast<int>(controlEvents);
    if (mask & ~kControlEventMask)
        log("Control: events 0x%x are no control events; ignored", mask & ~kControlEventMask);
    // An action may drop the last reference to this control; the hold keeps the table valid until
    // the loop ends.
    RefHold hold(this);
    for (int bit = 0; bit < kControlEventCount; ++bit) {
        if (!(mask & (1 << bit))) continue;
        // A target's action may add or remove registrations: each one is called only while it
        // is still registered.
        const std::vector<Invocation> snapshot = _dispatchTable[bit];
        // Ids decide, not the target and action: a pair removed and added again during the send
        // has a new id and waits for the next one. A mask of 0x5 runs bit 0 to its end and then
        // takes the snapshot of bit 2, so what an action of bit 0 added there is called.
        for (const Invocation& inv : snapshot) {
            const std::vector<Invocation>& live = _dispatchTable[bit];
            const bool registered =
                std::any_of(live.begin(), live.end(), [&](const Invocation& i) { return i.id == inv.id; });
            if (!registered) continue;
            (inv.target->*inv.action)(this, static_cast<EventType>(1 << bit));
        }
    }
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents) {
    const int mask = static_cast<int>(controlEvents);
    if (!target || !action) {
        log("Control::addTargetWithActionForControlEvents: the target and the action must be given");
        return;
    }
    if (!(mask & kControlEventMask)) {
        log("Control::addTargetWithActionForControlEvents: 0x%x holds no control event", mask);
        return;
    }
    if (mask & ~kControlEventMask)
        log("Control: events 0x%x are no control events; ignored", mask & ~kControlEventMask);
    // Each bit gets an id of its own, and nothing looks for duplicates: adding the same pair twice
    // calls it twice.
    for (int bit = 0; bit < kControlEventCount; ++bit)
        if (mask & (1 << bit)) _dispatchTable[bit].push_back(Invocation{target, action, _nextInvocation++});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents) {
    const int mask = static_cast<int>(controlEvents);
    for (int bit = 0; bit < kControlEventCount; ++bit) {
        if (!(mask & (1 << bit))) continue;
        std::vector<Invocation>& list = _dispatchTable[bit];
        if (!target) {
            list.clear();
            continue;
        }
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&](const Invocation& i) { return i.target == target && (!action || i.action == action); }),
            list.end());
    }
}

void Control::removeAllActionsOfTarget(Ref* target) {
    if (!target) return;
    for (std::vector<Invocation>& list : _dispatchTable)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Invocation& i) { return i.target == target; }),
                   list.end());
}

// A registration made for two events counts twice when the mask holds both.
size_t Control::getActionCount(EventType event) const {
    const int mask = static_cast<int>(event);
    size_t n = 0;
    for (int bit = 0; bit < kControlEventCount; ++bit)
        if (mask & (1 << bit)) n += _dispatchTable[bit].size();
    return n;
}

// ---- touches ----

Vec2 Control::getTouchLocation(Touch* touch) {
    if (!touch) {
        log("Control::getTouchLocation: the touch is null");
        return Vec2::ZERO;
    }
    return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(Touch* touch) {
    if (!touch) {
        log("Control::isTouchInside: the touch is null");
        return false;
    }
    // The bounding box is in the parent's coordinates, so the touch is converted to them too;
    // without a parent the world location serves.
    const Vec2 location = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(location);
}

bool Control::onTouchBegan(Touch*, Event*) { return false; }
void Control::onTouchMoved(Touch*, Event*) {}
void Control::onTouchEnded(Touch*, Event*) {}
void Control::onTouchCancelled(Touch*, Event*) {}

}  // namespace extension
}  // namespace engine
