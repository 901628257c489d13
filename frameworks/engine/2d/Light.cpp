/*
 * Builds the light nodes and computes what depends on their settings: unit directions in world
 * space, and the cosines of a spot light's angles. The create functions set up a new light and
 * hand it to the autorelease pool, so a caller that wants to keep it must retain it or add it to a
 * parent.
 */
#include "2d/Light.h"

#include <cmath>

namespace engine {
namespace {
template <class T>
T* autoreleased(T* light) {
    light->autorelease();
    return light;
}

// Carries a local direction through the node's world transform. Scaling in that transform can
// change the length, so the result is normalized again; a zero vector is returned as it is, which
// avoids dividing by zero.
Vec3 worldDirection(const Node* node, const Vec3& dir) {
    Mat4 world = node->getNodeToWorldTransform();
    Vec3 v = world.transformVector(dir);
    float len = v.length();
    return len > 0 ? v / len : v;
}
}  // namespace

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    DirectionLight* light = new DirectionLight();
    light->setDirection(direction);
    light->setColor(color);
    return autoreleased(light);
}

Vec3 DirectionLight::getDirectionInWorld() const { return worldDirection(this, _direction); }

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    PointLight* light = new PointLight();
    light->setPosition3D(position);
    light->setColor(color);
    light->_range = range;
    return autoreleased(light);
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    SpotLight* light = new SpotLight();
    light->setDirection(direction);
    light->setPosition3D(position);
    light->setColor(color);
    // The angles go through their setters so that the cached cosines are computed with them.
    light->setInnerAngle(innerAngle);
    light->setOuterAngle(outerAngle);
    light->_range = range;
    return autoreleased(light);
}

Vec3 SpotLight::getDirectionInWorld() const { return worldDirection(this, _direction); }

void SpotLight::setInnerAngle(float angle) {
    _innerAngle = angle;
    _cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    _outerAngle = angle;
    _cosOuterAngle = std::cos(angle);
}

AmbientLight* AmbientLight::create(const Color3B& color) {
    AmbientLight* light = new AmbientLight();
    light->setColor(color);
    return autoreleased(light);
}

}  // namespace engine
