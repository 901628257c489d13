/*
 * Declares the one-shot actions as a family under ActionInstant, which supplies step, isDone and
 * the _done flag, while the subclasses supply update, clone and reverse. Objects come from the
 * static create methods, which pair construction with the matching init call where a value has to
 * be stored. CallFunc adds a level of its own: its update leads to the virtual execute, which
 * CallFuncN overrides to pass the target.
 */
#pragma once
// Actions that happen at once: show, hide, toggle, remove, flip, place and the call-func actions.
#include <functional>

#include "2d/FiniteTimeAction.h"
#include "math/Vec2.h"

namespace engine {
class Node;

class ActionInstant : public FiniteTimeAction {
public:
    ~ActionInstant() override = default;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override { return static_cast<ActionInstant*>(Action::clone()); }
    ActionInstant* reverse() const override { return static_cast<ActionInstant*>(Action::reverse()); }

protected:
    ActionInstant() = default;
    // Set by step and cleared by startWithTarget, so a parent that calls update directly leaves it
    // unchanged.
    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show() = default;
    void update(float time) override;
    // Returns the common base because the reverse of a Show is a Hide, which is not a Show.
    ActionInstant* reverse() const override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide() = default;
    void update(float time) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility() = default;
    void update(float time) override;
    ToggleVisibility* reverse() const override;
    ToggleVisibility* clone() const override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    RemoveSelf() = default;
    bool init(bool isNeedCleanUp);
    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    bool _isNeedCleanUp = true;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    FlipX() = default;
    bool initWithFlipX(bool x);
    void update(float time) override;
    FlipX* reverse() const override;
    FlipX* clone() const override;

protected:
    bool _flipX = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    FlipY() = default;
    bool initWithFlipY(bool y);
    void update(float time) override;
    FlipY* reverse() const override;
    FlipY* clone() const override;

protected:
    bool _flipY = false;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    Place() = default;
    bool initWithPosition(const Vec2& pos);
    void update(float time) override;
    Place* reverse() const override;
    Place* clone() const override;

protected:
    Vec2 _position;
};

// Calls a function when it runs.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    CallFunc() = default;
    ~CallFunc() override;
    bool initWithFunction(const std::function<void()>& func);
    // The step that subclasses replace; update calls it and drops the time.
    virtual void execute();
    void update(float time) override;
    CallFunc* reverse() const override;
    CallFunc* clone() const override;
    // An object the call is made for (retained), as the script wrappers use it.
    Ref* getTargetCallback() const { return _selectorTarget; }
    // Retains the new object and releases the old one; null clears the slot.
    void setTargetCallback(Ref* sel);

protected:
    // Owned reference, released in the destructor; a clone retains the same object and does not
    // copy it.
    Ref* _selectorTarget = nullptr;
    std::function<void()> _function;
};

// Calls a function with the target node when it runs.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    CallFuncN() = default;
    // Overloads do not cross class scopes, so this one hides CallFunc::initWithFunction; setting
    // the plain function on a CallFuncN needs the qualified name.
    bool initWithFunction(const std::function<void(Node*)>& func);
    void execute() override;
    CallFuncN* clone() const override;

protected:
    // When empty, execute falls back on _function of CallFunc.
    std::function<void(Node*)> _functionN;
};

}  // namespace engine
