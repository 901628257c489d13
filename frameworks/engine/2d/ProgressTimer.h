#pragma once
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/Node.h"

namespace engine {
class Sprite;

// Shows part of a sprite, by percentage: a radial sweep clockwise from twelve o'clock around the
// midpoint (anticlockwise when reversed), or a bar that grows from the midpoint along the axes of
// the bar change rate. Drawn as triangles with the sprite's texture, colour and blend function.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL = 0, BAR = 1 };

    static ProgressTimer* create(Sprite* sp);
    ProgressTimer() = default;
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sp);

    Type getType() const { return _type; }
    // Values outside the enumeration are refused (log line).
    void setType(Type type);
    float getPercentage() const { return _percentage; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    // The triangles drawn now, in this node's space (vertices, and indices into them).
    void getTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const;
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
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    // A point of the sprite's quad at (u, v), 0 to 1 from its bottom-left, with its texture
    // coordinates and colour.
    V3F_C4B_T2F vertexAt(float u, float v) const;
    void radialTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const;
    void barTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const;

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
