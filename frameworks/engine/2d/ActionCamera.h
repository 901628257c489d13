#pragma once
#include <string>

#include "2d/ActionInterval.h"

namespace engine {

// Moves the target's point of view: an eye, a centre and an up vector give the target's
// additional transform.
class ActionCamera : public ActionInterval {
public:
    ActionCamera() = default;
    ~ActionCamera() override = default;

    void setEye(const Vec3& eye);
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return _eye; }
    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return _center; }
    void setUp(const Vec3& up);
    const Vec3& getUp() const { return _up; }

    void startWithTarget(Node* target) override;
    ActionCamera* clone() const override;
    ActionCamera* reverse() const override;

protected:
    void updateTransform();

    Vec3 _center;
    Vec3 _eye = Vec3(0, 0, 1);
    Vec3 _up = Vec3(0, 1, 0);
};

// Orbits the target's camera around its centre, in spherical coordinates.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                               float deltaAngleX);

    OrbitCamera() = default;
    ~OrbitCamera() override = default;
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);
    // The camera's spherical coordinates; null pointers are skipped.
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    OrbitCamera* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
    float _radZ = 0.0f;
    float _radDeltaZ = 0.0f;
    float _radX = 0.0f;
    float _radDeltaX = 0.0f;
};

// Changes a named property of the target (an ActionTweenDelegate) from one value to another.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    ActionTween() = default;
    bool initWithDuration(float duration, const std::string& key, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float dt) override;
    ActionTween* reverse() const override;
    ActionTween* clone() const override;

protected:
    std::string _key;
    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
};

}  // namespace engine
