#pragma once
// Base of the controls: a layer with a state (normal, highlighted, disabled, selected) that tracks
// the touches on it and sends its events (bits of a mask) to the targets registered for them.
#include <cstdint>
#include <memory>
#include <vector>

#include "2d/Layer.h"
#include "extension/ExtensionTypes.h"
#include "extension/LifeToken.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace extension {

class Control : public Layer {
public:
    using State = ControlState;
    using EventType = ControlEventType;
    // What a target is called with: the control and the one event that happened.
    using Handler = void (Ref::*)(Ref* sender, EventType event);

    static Control* create();
    Control();
    ~Control() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    State getState() const { return _state; }
    // Whether every ancestor is visible.
    bool hasVisibleParents() const;
    // Lays the control out for its state (subclasses).
    virtual void needsLayout() {}

    // Calls the targets of every event of the mask, in the order of the events' bits, then of
    // registration. Bits that are no event are ignored.
    virtual void sendActionsForControlEvents(EventType controlEvents);
    // Registers the target's action for each event of the mask (a null target or action, or a mask
    // without events, is refused). The target is not retained: whoever owns it removes it before
    // it goes.
    virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
    // Removes, for each event of the mask, the registrations of the target with that action (any
    // action when the action is null); a null target removes every registration of the events.
    virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
    // Every registration of the target, whatever its events.
    void removeAllActionsOfTarget(Ref* target);
    // Registrations of the event bit (tests).
    size_t getActionCount(EventType event) const;

    // The touch in this control's space; Vec2::ZERO for a null touch.
    virtual Vec2 getTouchLocation(Touch* touch);
    // Whether the touch lies inside the control's box (in its parent's space).
    virtual bool isTouchInside(Touch* touch);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) override;

    // Observers of the control's life (targets that must not outlive their registrations).
    std::weak_ptr<char> watchLife() const { return _life.watch(); }

protected:
    struct Invocation {
        Ref* target;
        Handler action;
        uint64_t id;
    };
    void updateState();
    std::vector<Invocation>& invocationsFor(int bit) { return _dispatchTable[bit]; }

    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _opacityModifyRGB = false;
    State _state = State::NORMAL;
    EventListenerTouchOneByOne* _touchListener = nullptr;

private:
    std::vector<Invocation> _dispatchTable[kControlEventCount];
    uint64_t _nextInvocation = 1;
    LifeToken _life;
};

}  // namespace extension
}  // namespace engine
