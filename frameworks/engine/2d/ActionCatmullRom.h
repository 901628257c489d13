/*
 * Declares a reference-counted point list and the actions that run a node through it.
 * CardinalSplineTo holds the timing, the curve and the list; CardinalSplineBy changes how a
 * computed position reaches the node and how the path is reversed, and the Catmull-Rom classes fix
 * the tension. An action keeps the list it is given, not a copy, so editing that list later also
 * changes the action's path.
 */
#pragma once
// Spline actions: a node moves along a cardinal spline (Catmull-Rom is tension 0.5) through a
// list of control points.
#include <vector>

#include "2d/ActionInterval.h"

namespace engine {

// Control points of a spline.
class PointArray : public Ref {
public:
    static PointArray* create(ssize_t capacity);
    PointArray() = default;
    ~PointArray() override = default;
    bool initWithCapacity(ssize_t capacity);

    void addControlPoint(const Vec2& controlPoint) { _controlPoints.push_back(controlPoint); }
    void insertControlPoint(const Vec2& controlPoint, ssize_t index);
    void replaceControlPoint(const Vec2& controlPoint, ssize_t index);
    // Indices are clamped into the array; an empty array gives the zero point.
    Vec2 getControlPointAtIndex(ssize_t index) const;
    void removeControlPointAtIndex(ssize_t index);
    ssize_t count() const { return static_cast<ssize_t>(_controlPoints.size()); }
    PointArray* reverse() const;
    // Works in place, so an action holding this list sees the new order; reverse() gives a
    // separate list.
    void reverseInline();
    PointArray* clone() const;
    const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }
    void setControlPoints(std::vector<Vec2> controlPoints) { _controlPoints = std::move(controlPoints); }

private:
    std::vector<Vec2> _controlPoints;
};

// A point of a cardinal spline between p1 and p2 at t in 0..1.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    CardinalSplineTo() = default;
    ~CardinalSplineTo() override;
    bool initWithDuration(float duration, PointArray* points, float tension);
    // Receives the curve position from update. An override must also set _previousPosition to the
    // position it wrote.
    virtual void updatePosition(const Vec2& newPos);
    PointArray* getPoints() { return _points; }
    void setPoints(PointArray* points);

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    PointArray* _points = nullptr;  // retained
    // Share of the 0..1 run that one segment takes, computed at start; a list of another length
    // needs a new start.
    float _deltaT = 0.0f;
    float _tension = 0.0f;
    // Where this action last put the node, or where the node stood at the start.
    Vec2 _previousPosition;
    Vec2 _accumulatedDiff;
};

// Reads the points as offsets from the node's position at the start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);
    CardinalSplineBy() = default;
    void startWithTarget(Node* target) override;
    void updatePosition(const Vec2& newPos) override;
    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;

protected:
    Vec2 _startPosition;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float dt, PointArray* points);
    CatmullRomTo() = default;
    bool initWithDuration(float dt, PointArray* points);
    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};

// Its two-argument initWithDuration hides the inherited one and sets the tension to 0.5.
class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float dt, PointArray* points);
    CatmullRomBy() = default;
    bool initWithDuration(float dt, PointArray* points);
    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};

}  // namespace engine
