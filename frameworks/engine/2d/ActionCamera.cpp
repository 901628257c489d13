/*
 * Moves a node's view by giving it an extra look-at transform, and tweens named values on targets
 * that accept them. The orbit action turns progress into a point on a sphere around the centre and
 * passes it to setEye, which rebuilds the matrix and hands it to the target. The tween action
 * shares only the interval base and sends each value to its target through a delegate interface.
 */
#include "2d/ActionCamera.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.01745329252f;

Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// A zero vector comes back unchanged, which avoids dividing by zero.
Vec3 normalized(const Vec3& v) {
    float len = v.length();
    return len > 0 ? v / len : v;
}
}  // namespace

void ActionCamera::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

// Copies the duration and the three camera vectors but no target, so the copy has to be started on
// its own.
ActionCamera* ActionCamera::clone() const {
    ActionCamera* a = new ActionCamera();
    a->initWithDuration(_duration);
    a->_center = _center;
    a->_eye = _eye;
    a->_up = _up;
    a->autorelease();
    return a;
}

ActionCamera* ActionCamera::reverse() const { return ActionCamera::clone(); }

void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    updateTransform();
}

void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    updateTransform();
}

// The axes are built in order: z from centre to eye, x across up and z, y from those two. Up must
// not be parallel to z, or x and y become zero. With the eye at (0, 0, 1), the centre at the
// origin and up (0, 1, 0), the axes are the unit axes and the translation is (0, 0, -1).
void ActionCamera::updateTransform() {
    // A look-at matrix from eye, centre and up, applied about the target's anchor.
    Vec3 z = normalized(_eye - _center);
    Vec3 x = normalized(cross(_up, z));
    Vec3 y = cross(z, x);
    Mat4 lookupMatrix;
    lookupMatrix.m[0] = x.x;
    lookupMatrix.m[1] = y.x;
    lookupMatrix.m[2] = z.x;
    lookupMatrix.m[3] = 0;
    lookupMatrix.m[4] = x.y;
    lookupMatrix.m[5] = y.y;
    lookupMatrix.m[6] = z.y;
    lookupMatrix.m[7] = 0;
    lookupMatrix.m[8] = x.z;
    lookupMatrix.m[9] = y.z;
    lookupMatrix.m[10] = z.z;
    lookupMatrix.m[11] = 0;
    lookupMatrix.m[12] = -x.dot(_eye);
    lookupMatrix.m[13] = -y.dot(_eye);
    lookupMatrix.m[14] = -z.dot(_eye);
    lookupMatrix.m[15] = 1;
    // The setters may be called before the action starts; until then the vectors are only stored.
    if (!_target) return;
    Vec2 anchor = _target->getAnchorPointInPoints();
    Mat4 mv = Mat4::createTranslation(anchor.x, anchor.y, 0) * lookupMatrix *
              Mat4::createTranslation(-anchor.x, -anchor.y, 0);
    _target->setAdditionalTransform(&mv);
}

OrbitCamera* OrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    ENGINE_CREATE_WITH(OrbitCamera, initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX))
}

bool OrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    if (!ActionInterval::initWithDuration(t)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    // Only the deltas are converted to radians here. The start angles may still be NaN and wait
    // for startWithTarget.
    _radDeltaZ = deltaAngleZ * kDegToRad;
    _radDeltaX = deltaAngleX * kDegToRad;
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionCamera::startWithTarget(target);
    float r, zenith, azimuth;
    sphericalRadius(&r, &zenith, &azimuth);
    // NaN means "start from where the camera is now". The value found is stored, so a later start
    // or a clone reuses it instead of measuring again.
    if (std::isnan(_radius)) _radius = r;
    if (std::isnan(_angleZ)) _angleZ = zenith / kDegToRad;
    if (std::isnan(_angleX)) _angleX = azimuth / kDegToRad;
    _radZ = _angleZ * kDegToRad;
    _radX = _angleX * kDegToRad;
}

// The argument is progress, not seconds. With radius 1, the centre at the origin, both start
// angles 0 and a Z delta of 90, progress 0.5 gives 45 degrees and an eye at about (0.707, 0,
// 0.707).
void OrbitCamera::update(float dt) {
    float r = (_radius + _deltaRadius * dt);
    float za = _radZ + _radDeltaZ * dt;
    float xa = _radX + _radDeltaX * dt;
    float i = std::sin(za) * std::cos(xa) * r + _center.x;
    float j = std::sin(za) * std::sin(xa) * r + _center.y;
    float k = std::cos(za) * r + _center.z;
    setEye(i, j, k);
}

void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    Vec3 d = _eye - _center;
    float r = d.length();
    float s = std::sqrt(d.x * d.x + d.y * d.y);
    // These small values keep the divisions below defined. An eye straight above the centre gets
    // azimuth 0, and an eye on the centre gets a zenith of 90 degrees.
    if (s == 0.0f) s = 1e-6f;
    if (r == 0.0f) r = 1e-6f;
    if (newRadius) *newRadius = r;
    if (zenith) *zenith = std::acos(d.z / r);
    // asin only covers -90 to 90 degrees, so points with negative x are mirrored: an offset of
    // (-1, 1) gives 180 - 45 = 135 degrees.
    if (azimuth) *azimuth = d.x < 0 ? 3.14159265358979f - std::asin(d.y / s) : std::asin(d.y / s);
}

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    ENGINE_CREATE_WITH(ActionTween, initWithDuration(duration, key, from, to))
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _key = key;
    _to = to;
    _from = from;
    return true;
}

void ActionTween::startWithTarget(Node* target) {
    // An unsuitable target is only reported. The action still runs its time, and update skips it.
    if (!dynamic_cast<ActionTweenDelegate*>(target)) log("ActionTween: the target cannot take tweened values");
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}

void ActionTween::update(float dt) {
    // Counts back from the end value, so progress 1 gives exactly _to. From 10 to 30, progress
    // 0.25 gives 30 - 20 * 0.75 = 15.
    if (ActionTweenDelegate* d = dynamic_cast<ActionTweenDelegate*>(_target))
        d->updateTweenAction(_to - _delta * (1 - dt), _key);
}

ActionTween* ActionTween::reverse() const { return create(_duration, _key, _to, _from); }

ActionTween* ActionTween::clone() const { return create(_duration, _key, _from, _to); }

}  // namespace engine
