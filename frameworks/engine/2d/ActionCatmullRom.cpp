/*
 * Moves a node along a cardinal spline through a list of points. startWithTarget works out the
 * share of time one segment gets; update turns a time into a segment and a place within it, blends
 * four neighbouring points in ccCardinalSplineAt and hands the result to the virtual
 * updatePosition. The To actions take the points as positions, while the By actions add the node's
 * position at the start. startWithTarget has to run before update, which divides by _deltaT.
 * Cloning and reversing work on copies, so the source action keeps its points.
 */
#include "2d/ActionCatmullRom.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace engine {

// ---- PointArray ----

PointArray* PointArray::create(ssize_t capacity) { ENGINE_CREATE_WITH(PointArray, initWithCapacity(capacity)) }

bool PointArray::initWithCapacity(ssize_t capacity) {
    _controlPoints.clear();
    if (capacity > 0) _controlPoints.reserve(static_cast<size_t>(capacity));
    return true;
}

// Clamps the index instead of refusing it: with three points, index 9 appends and index -4 inserts
// at the front.
void PointArray::insertControlPoint(const Vec2& controlPoint, ssize_t index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) > _controlPoints.size()) index = static_cast<ssize_t>(_controlPoints.size());
    _controlPoints.insert(_controlPoints.begin() + index, controlPoint);
}

// A write outside the array is logged and dropped; it is not clamped as a read is.
void PointArray::replaceControlPoint(const Vec2& controlPoint, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _controlPoints.size()) {
        log("PointArray::replaceControlPoint: index %zd out of range", static_cast<size_t>(index));
        return;
    }
    _controlPoints[static_cast<size_t>(index)] = controlPoint;
}

Vec2 PointArray::getControlPointAtIndex(ssize_t index) const {
    if (_controlPoints.empty()) return Vec2();
    // Clamping lets update ask for neighbours before the first point and after the last; the end
    // point is then used again in their place.
    index = std::min(static_cast<ssize_t>(_controlPoints.size()) - 1, std::max(index, static_cast<ssize_t>(0)));
    return _controlPoints[static_cast<size_t>(index)];
}

void PointArray::removeControlPointAtIndex(ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _controlPoints.size()) return;
    _controlPoints.erase(_controlPoints.begin() + index);
}

PointArray* PointArray::reverse() const {
    PointArray* r = create(count());
    std::vector<Vec2> pts(_controlPoints.rbegin(), _controlPoints.rend());
    r->setControlPoints(std::move(pts));
    return r;
}

void PointArray::reverseInline() { std::reverse(_controlPoints.begin(), _controlPoints.end()); }

PointArray* PointArray::clone() const {
    PointArray* c = create(count());
    c->setControlPoints(_controlPoints);
    return c;
}

// Cubic Hermite blend that is at p1 for t 0 and at p2 for t 1, with end tangents s * (p2 - p0) and
// s * (p3 - p1). The four weights add up to 1, so four equal points give that same point. Tension
// 0.5 makes s 0.25, and at t 0.5 the weights are -0.03125, 0.53125, 0.53125 and -0.03125. Tension
// 1 removes the tangents and leaves straight lines.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    float s = (1 - tension) / 2;
    float b1 = s * ((-t3 + (2 * t2)) - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

// ---- CardinalSplineTo ----

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    ENGINE_CREATE_WITH(CardinalSplineTo, initWithDuration(duration, points, tension))
}

CardinalSplineTo::~CardinalSplineTo() {
    if (_points) _points->release();
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    if (!points || points->count() == 0) {
        log("CardinalSplineTo: at least one control point is needed");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    setPoints(points);
    _tension = tension;
    return true;
}

void CardinalSplineTo::setPoints(PointArray* points) {
    if (points == _points) return;
    // The new array is retained before the old one is let go. Null is accepted and leaves an
    // action whose update does nothing.
    if (points) points->retain();
    if (_points) _points->release();
    _points = points;
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    return _points ? create(_duration, _points->clone(), _tension) : nullptr;
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    // The points are positions, so the opposite order is enough to run the path backwards.
    return _points ? create(_duration, _points->reverse(), _tension) : nullptr;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ssize_t n = _points ? _points->count() : 0;
    // Five points make four segments of 0.25 each. A single point gets 1, which avoids a division
    // by zero.
    _deltaT = n > 1 ? 1.0f / (n - 1) : 1.0f;
    if (target) _previousPosition = target->getPosition();
    // Cleared so that a second run does not inherit the offset gathered in the first.
    _accumulatedDiff = Vec2();
}

void CardinalSplineTo::update(float time) {
    if (!_points) return;
    ssize_t p;
    float lt;
    if (time == 1) {
        // At lt 1 only the weight of pp2 is left, and its index, one past the last, is clamped to
        // the last point, so the run ends exactly there.
        p = _points->count() - 1;
        lt = 1;
    } else {
        // NaN changes nothing; a time past either end (an overshooting ease) is held to one
        // segment beyond it before it becomes an index.
        if (std::isnan(time)) return;
        // With five points, time 0.6 gives 0.6 / 0.25 = 2.4, so segment 2 and lt 0.4.
        float segment = std::trunc(time / _deltaT);
        segment = std::min(static_cast<float>(_points->count()), std::max(-1.0f, segment));
        p = static_cast<ssize_t>(segment);
        lt = (time - _deltaT * segment) / _deltaT;
    }
    Vec2 pp0 = _points->getControlPointAtIndex(p - 1);
    Vec2 pp1 = _points->getControlPointAtIndex(p + 0);
    Vec2 pp2 = _points->getControlPointAtIndex(p + 1);
    Vec2 pp3 = _points->getControlPointAtIndex(p + 2);
    Vec2 newPos = ccCardinalSplineAt(pp0, pp1, pp2, pp3, _tension, lt);
    if (_target) {
        Vec2 diff = _target->getPosition() - _previousPosition;
        if (diff.x != 0 || diff.y != 0) {
            _accumulatedDiff = _accumulatedDiff + diff;
            newPos = newPos + _accumulatedDiff;
        }
    }
    updatePosition(newPos);
}

void CardinalSplineTo::updatePosition(const Vec2& newPos) {
    if (_target) _target->setPosition(newPos);
    _previousPosition = newPos;
}

// ---- CardinalSplineBy ----

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    ENGINE_CREATE_WITH(CardinalSplineBy, initWithDuration(duration, points, tension))
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Taken afresh at each start, so a repeated run goes on from where the node is by then.
    if (target) _startPosition = target->getPosition();
}

void CardinalSplineBy::updatePosition(const Vec2& newPos) {
    Vec2 p = newPos + _startPosition;
    if (_target) _target->setPosition(p);
    // Stored with the start position included, because update compares it with the node's own
    // position; the bare offset would look like movement from outside.
    _previousPosition = p;
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    return _points ? create(_duration, _points->clone(), _tension) : nullptr;
}

// Turns the offsets into steps, reverses them and sums them up again with the sign flipped. In one
// axis, 0, 10, 30 becomes the steps 0, 10, 20, then 20, 10, 0. The first point is moved back to
// the front, giving 0, 20, 10, and the running sum ends as 0, -20, -30.
CardinalSplineBy* CardinalSplineBy::reverse() const {
    if (!_points || _points->count() == 0) return nullptr;
    // The relative points, walked backwards.
    PointArray* copy = _points->clone();
    Vec2 p = copy->getControlPointAtIndex(0);
    for (ssize_t i = 1; i < copy->count(); ++i) {
        Vec2 current = copy->getControlPointAtIndex(i);
        copy->replaceControlPoint(current - p, i);
        // Keeps the unmodified point, since slot i now holds a step and the next difference needs
        // the offset.
        p = current;
    }
    PointArray* reversed = copy->reverse();
    p = -reversed->getControlPointAtIndex(reversed->count() - 1);
    reversed->removeControlPointAtIndex(reversed->count() - 1);
    p = -p;
    reversed->insertControlPoint(p, 0);
    for (ssize_t i = 1; i < reversed->count(); ++i) {
        Vec2 current = -reversed->getControlPointAtIndex(i);
        Vec2 abs = current + p;
        reversed->replaceControlPoint(abs, i);
        p = abs;
    }
    return create(_duration, reversed, _tension);
}

// ---- Catmull-Rom ----

CatmullRomTo* CatmullRomTo::create(float dt, PointArray* points) {
    ENGINE_CREATE_WITH(CatmullRomTo, initWithDuration(dt, points))
}

bool CatmullRomTo::initWithDuration(float dt, PointArray* points) {
    return CardinalSplineTo::initWithDuration(dt, points, 0.5f);
}

CatmullRomTo* CatmullRomTo::clone() const { return _points ? create(_duration, _points->clone()) : nullptr; }

CatmullRomTo* CatmullRomTo::reverse() const { return _points ? create(_duration, _points->reverse()) : nullptr; }

CatmullRomBy* CatmullRomBy::create(float dt, PointArray* points) {
    ENGINE_CREATE_WITH(CatmullRomBy, initWithDuration(dt, points))
}

bool CatmullRomBy::initWithDuration(float dt, PointArray* points) {
    return CardinalSplineTo::initWithDuration(dt, points, 0.5f);
}

CatmullRomBy* CatmullRomBy::clone() const { return _points ? create(_duration, _points->clone()) : nullptr; }

CatmullRomBy* CatmullRomBy::reverse() const {
    // The qualified call builds a plain CardinalSplineBy just for its reversed points. The new
    // action retains that same array, so it outlives the temporary one.
    CardinalSplineBy* r = CardinalSplineBy::reverse();
    if (!r) return nullptr;
    return create(_duration, r->getPoints());
}

}  // namespace engine
