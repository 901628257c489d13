#pragma once
// Actions with a duration, and the two actions that wrap or follow without one: Speed and Follow.
#include "2d/Action.h"
#include "math/Rect.h"
#include "math/Vec2.h"

namespace engine {
class ActionInterval;
class Node;

class FiniteTimeAction : public Action {
public:
    ~FiniteTimeAction() override = default;
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override { return static_cast<FiniteTimeAction*>(Action::clone()); }
    FiniteTimeAction* reverse() const override { return static_cast<FiniteTimeAction*>(Action::reverse()); }

protected:
    FiniteTimeAction() = default;
    float _duration = 0.0f;
};

// Runs an inner action at a changed speed.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    Speed() = default;
    ~Speed() override;
    bool initWithAction(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

    Speed* clone() const override;
    Speed* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    float _speed = 0.0f;
    ActionInterval* _innerAction = nullptr;  // retained
};

// Keeps a node centred on the followed node, inside optional bounds.
class Follow : public Action {
public:
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);
    static Follow* createWithOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect = Rect::ZERO);
    Follow() = default;
    ~Follow() override;
    bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);
    bool initWithTargetAndOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect = Rect::ZERO);

    bool isBoundarySet() const { return _boundarySet; }
    void setBoundarySet(bool value) { _boundarySet = value; }
    Node* getFollowedNode() const { return _followedNode; }

    Follow* clone() const override;
    Follow* reverse() const override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

    // Read and written directly by the bindings, as the engine's fields are.
    bool _boundarySet = false;

protected:
    Node* _followedNode = nullptr;  // retained
    bool _boundaryFullyCovered = false;
    Vec2 _halfScreenSize;
    Vec2 _fullScreenSize;
    float _leftBoundary = 0.0f;
    float _rightBoundary = 0.0f;
    float _topBoundary = 0.0f;
    float _bottomBoundary = 0.0f;
    float _offsetX = 0.0f;
    float _offsetY = 0.0f;
    Rect _worldRect;
};

}  // namespace engine
