/*
 * Runs one-shot changes on a node as actions without length. startWithTarget clears _done, a
 * single step calls update with a progress of 1 and sets _done, and the concrete classes put their
 * change in update and ignore the time passed in. A parent such as Sequence calls update directly,
 * and then _done stays as it was. Outside the call-func classes, an update without a suitable
 * target does nothing.
 */
#include "2d/ActionInstant.h"

#include "2d/ActionCreate.h"
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/Log.h"

namespace engine {

// Clearing _done lets the same object run again after it has finished.
void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    float updateDt = 1.0f;
    // A script that handles the update replaces the native one; either way the action is done
    // after this one step.
    if (!sendUpdateToScript(updateDt)) update(updateDt);
    _done = true;
}

Show* Show::create() { ENGINE_CREATE_PLAIN(Show) }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }
Show* Show::clone() const { return create(); }

Hide* Hide::create() { ENGINE_CREATE_PLAIN(Hide) }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }
Hide* Hide::clone() const { return create(); }

ToggleVisibility* ToggleVisibility::create() { ENGINE_CREATE_PLAIN(ToggleVisibility) }
void ToggleVisibility::update(float) {
    // Reads the visibility when it runs, not when it starts, so two toggles in a row cancel out.
    if (_target) _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) { ENGINE_CREATE_WITH(RemoveSelf, init(isNeedCleanUp)) }
bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_isNeedCleanUp);
}
RemoveSelf* RemoveSelf::reverse() const { return create(_isNeedCleanUp); }
RemoveSelf* RemoveSelf::clone() const { return create(_isNeedCleanUp); }

FlipX* FlipX::create(bool x) { ENGINE_CREATE_WITH(FlipX, initWithFlipX(x)) }
bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}
void FlipX::update(float) {
    if (Sprite* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipX);
}
// The reverse sets the opposite flag and not the sprite's earlier state: after create(true) it
// sets false even on a sprite that was flipped before.
FlipX* FlipX::reverse() const { return create(!_flipX); }
FlipX* FlipX::clone() const { return create(_flipX); }

FlipY* FlipY::create(bool y) { ENGINE_CREATE_WITH(FlipY, initWithFlipY(y)) }
bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}
void FlipY::update(float) {
    if (Sprite* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipY);
}
FlipY* FlipY::reverse() const { return create(!_flipY); }
FlipY* FlipY::clone() const { return create(_flipY); }

Place* Place::create(const Vec2& pos) { ENGINE_CREATE_WITH(Place, initWithPosition(pos)) }
bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}
Place* Place::reverse() const { return clone(); }
Place* Place::clone() const { return create(_position); }

CallFunc* CallFunc::create(const std::function<void()>& func) { ENGINE_CREATE_WITH(CallFunc, initWithFunction(func)) }

CallFunc::~CallFunc() {
    if (_selectorTarget) _selectorTarget->release();
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}

void CallFunc::setTargetCallback(Ref* sel) {
    if (sel == _selectorTarget) return;
    // The new object is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (sel) sel->retain();
    if (_selectorTarget) _selectorTarget->release();
    _selectorTarget = sel;
}

void CallFunc::execute() {
    if (_function) _function();
}

void CallFunc::update(float) { execute(); }

// clone is virtual, so a CallFuncN reversed through here gives a CallFuncN that calls the same
// function.
CallFunc* CallFunc::reverse() const { return clone(); }

CallFunc* CallFunc::clone() const {
    CallFunc* a = new CallFunc();
    a->initWithFunction(_function);
    a->setTargetCallback(_selectorTarget);
    a->autorelease();
    return a;
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    ENGINE_CREATE_WITH(CallFuncN, initWithFunction(func))
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _functionN = func;
    return true;
}

void CallFuncN::execute() {
    if (_functionN)
        _functionN(_target);
    else
        CallFunc::execute();
}

CallFuncN* CallFuncN::clone() const {
    CallFuncN* a = new CallFuncN();
    a->initWithFunction(_functionN);
    // Named through CallFunc because the overload in this class hides the base one; _function must
    // be copied too, since execute falls back on it.
    a->CallFunc::initWithFunction(_function);
    a->setTargetCallback(_selectorTarget);
    a->autorelease();
    return a;
}

}  // namespace engine
