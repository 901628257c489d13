#include "2d/ProgressTimer.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sp) { ENGINE_CREATE_WITH(ProgressTimer, initWithSprite(sp)) }

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sp) {
    setPercentage(0.0f);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    setBarChangeRate(Vec2(1, 1));
    setSprite(sp);
    return true;
}

void ProgressTimer::setPercentage(float percentage) { _percentage = std::max(0.0f, std::min(100.0f, percentage)); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    _midpoint = Vec2(std::max(0.0f, std::min(1.0f, point.x)), std::max(0.0f, std::min(1.0f, point.y)));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (_sprite) _sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (_sprite) _sprite->setOpacity(opacity);
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    ENGINE_CREATE_WITH(ProgressTo, initWithDuration(duration, percent))
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo::reverse: not supported");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ProgressTimer* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) {
        log("ProgressTo: the target must be a ProgressTimer");
        return;
    }
    _from = timer->getPercentage();
}

void ProgressTo::update(float time) {
    if (ProgressTimer* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    ENGINE_CREATE_WITH(ProgressFromTo, initWithDuration(duration, fromPercentage, toPercentage))
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    _to = toPercentage;
    _from = fromPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!dynamic_cast<ProgressTimer*>(target)) log("ProgressFromTo: the target must be a ProgressTimer");
}

void ProgressFromTo::update(float time) {
    if (ProgressTimer* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

}  // namespace engine
