#pragma once
#include <string>

#include "2d/Sprite.h"

struct cpBody;

namespace engine {
class SpriteFrame;
namespace extension {

// A sprite that follows a physics body: its position is the body's and its rotation the body's
// angle as clockwise degrees (unless body rotation is ignored). Setting its position or rotation
// moves the body.
class PhysicsSprite : public Sprite {
public:
    static PhysicsSprite* create();
    static PhysicsSprite* create(const std::string& filename);
    static PhysicsSprite* create(const std::string& filename, const Rect& rect);
    static PhysicsSprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static PhysicsSprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    PhysicsSprite();
    ~PhysicsSprite() override;

    // Always true: the body may have moved since the last frame.
    bool isDirty() const override;
    cpBody* getCPBody() const { return _body; }
    // Holds the body while it follows it (a null body lets go).
    void setCPBody(cpBody* body);
    bool isIgnoreBodyRotation() const { return _ignoreBodyRotation; }
    void setIgnoreBodyRotation(bool ignore) { _ignoreBodyRotation = ignore; }

    using Node::setPosition;
    const Vec2& getPosition() const override;
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override;
    float getPositionY() const override;
    void setPosition(const Vec2& position) override;
    float getRotation() const override;
    void setRotation(float degrees) override;
    const Mat4& getNodeToParentTransform() const override;
    using Node::getNodeToParentTransform;

    // Copies the body's position and angle into the node.
    void syncPhysicsTransform() const;

private:
    cpBody* _body = nullptr;
    bool _ignoreBodyRotation = false;
};

}  // namespace extension
}  // namespace engine
