#pragma once
#include "2d/ActionInterval.h"
#include "2d/Node.h"

namespace engine {
class Sprite;

// Shows part of a sprite: a radial sweep or a bar, by percentage.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL = 0, BAR = 1 };

    static ProgressTimer* create(Sprite* sp);
    ProgressTimer() = default;
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sp);

    Type getType() const { return _type; }
    void setType(Type type) { _type = type; }
    float getPercentage() const { return _percentage; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool value) { _reverseDirection = value; }
    void setReverseProgress(bool reverse) { _reverseDirection = reverse; }
    void setMidpoint(const Vec2& point);
    Vec2 getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& barChangeRate) { _barChangeRate = barChangeRate; }
    Vec2 getBarChangeRate() const { return _barChangeRate; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

protected:
    Type _type = Type::RADIAL;
    Vec2 _midpoint;
    Vec2 _barChangeRate;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;  // retained
    bool _reverseDirection = false;
};

// Moves a progress timer's percentage to a value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo() = default;
    bool initWithDuration(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo() = default;
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};

}  // namespace engine
