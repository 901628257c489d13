/*
 * Turns the light nodes of a scene into the lighting values that 3D draws take. forNode finds the
 * node's scene and, on the first request for another frame or scene, has collect walk its tree,
 * where gather converts each enabled light through toSceneLight and drops the unusable ones.
 * select then picks from that list by mask for each draw. The list lives in statics shared by all
 * callers, so the calls must stay on one thread.
 */
#include "3d/SceneLights.h"

#include <cmath>

#include "2d/Director.h"
#include "2d/Light.h"
#include "2d/Scene.h"
#include "base/Log.h"

namespace engine {
namespace scenelights {
namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A zero vector comes back as it is, which avoids a division by zero. Point lights pass through
// here too, with whatever direction LightParams starts with.
Vec3 unit(const Vec3& v) {
    const float len = v.length();
    return len > 0.0f ? v / len : v;
}

Vec3 worldPosition(const Node* node) {
    // Elements 12 to 14 are the translation of the matrix, so this is where the node's own origin
    // lies in the world.
    const Mat4 world = node->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

// One light in world space; false when it cannot light anything.
bool toSceneLight(const BaseLight* light, SceneLight* out) {
    const float intensity = light->getIntensity();
    if (!std::isfinite(intensity) || intensity <= 0.0f) return false;
    const Color3B& c = light->getColor();
    out->flag = static_cast<unsigned int>(light->getLightFlag());
    // Intensity is multiplied into the color here and not kept apart, so a channel can go above 1:
    // red 255 at intensity 2 gives 2.0.
    out->params.color = Vec3(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f) * intensity;
    switch (light->getLightType()) {
    case LightType::AMBIENT:
        out->ambient = true;
        return true;
    case LightType::DIRECTIONAL: {
        out->params.kind = draw3d::LightKind::DIRECTIONAL;
        out->params.direction = static_cast<const DirectionLight*>(light)->getDirectionInWorld();
        return finite(out->params.direction) && out->params.direction.length() > 0.0f;
    }
    case LightType::POINT: {
        const auto* point = static_cast<const PointLight*>(light);
        out->params.kind = draw3d::LightKind::POINT;
        out->params.position = worldPosition(point);
        out->params.range = point->getRange();
        return finite(out->params.position) && std::isfinite(out->params.range) && out->params.range > 0.0f;
    }
    case LightType::SPOT: {
        const auto* spot = static_cast<const SpotLight*>(light);
        out->params.kind = draw3d::LightKind::SPOT;
        out->params.position = worldPosition(spot);
        out->params.direction = spot->getDirectionInWorld();
        out->params.range = spot->getRange();
        float inner = spot->getCosInnerAngle(), outer = spot->getCosOuterAngle();
        if (!std::isfinite(inner) || !std::isfinite(outer)) return false;
        // An inner cone wider than the outer one is taken as a hard edge at the outer cone.
        if (inner < outer) inner = outer;
        // Keeps the two cosines at least 1e-4 apart, so their difference is never zero. Inner 0.5
        // with outer 0.8 is first raised to 0.8 and then to 0.8001.
        if (inner - outer < 1e-4f) inner = outer + 1e-4f;
        out->params.cosInner = inner;
        out->params.cosOuter = outer;
        return finite(out->params.position) && finite(out->params.direction) && out->params.direction.length() > 0.0f &&
               std::isfinite(out->params.range) && out->params.range > 0.0f;
    }
    }
    return false;
}

void gather(const Node* node, std::vector<SceneLight>* out) {
    if (const auto* light = dynamic_cast<const BaseLight*>(node)) {
        SceneLight entry;
        if (light->isEnabled() && toSceneLight(light, &entry)) {
            if (!entry.ambient) entry.params.direction = unit(entry.params.direction);
            out->push_back(entry);
        }
    }
    // Children are visited even when this node is a disabled or rejected light, since each light
    // is judged on its own.
    for (const Node* child : node->getChildren()) gather(child, out);
}

}  // namespace

std::vector<SceneLight> collect(const Node* root) {
    std::vector<SceneLight> lights;
    if (root) gather(root, &lights);
    return lights;
}

draw3d::Lighting select(const std::vector<SceneLight>& lights, unsigned int mask) {
    draw3d::Lighting out;
    // Set before the mask is looked at: a mesh whose mask matches no light still counts as being
    // in a lit scene.
    out.sceneLit = !lights.empty();
    bool capped = false;
    for (const SceneLight& light : lights) {
        if ((light.flag & mask) == 0) continue;
        if (light.ambient) {
            out.ambient += light.params.color;
        } else if (out.count < draw3d::kMaxLightsPerDraw) {
            // Only these lights count towards the cap. Ambient ones are summed without limit, even
            // after the cap is reached.
            out.lights[out.count++] = light.params;
        } else {
            capped = true;
        }
    }
    static bool told = false;
    if (capped && !told) {
        told = true;
        log("3D lights: more than %d lights on one mesh; the ones after the first %d are left out",
            draw3d::kMaxLightsPerDraw, draw3d::kMaxLightsPerDraw);
    }
    return out;
}

draw3d::Lighting forNode(const Node* node, unsigned int mask) {
    const Scene* scene = node ? node->getScene() : nullptr;
    if (!scene) return draw3d::Lighting();
    // Values only, never pointers: a stale entry can only be one frame's wrong colours.
    static const Scene* cachedScene = nullptr;
    static unsigned int cachedFrame = 0;
    static std::vector<SceneLight> cached;
    const unsigned int frame = Director::getInstance()->getTotalFrames();
    // Both must match, because two scenes can be drawn within the same frame.
    if (scene != cachedScene || frame != cachedFrame) {
        cached = collect(scene);
        cachedScene = scene;
        cachedFrame = frame;
    }
    return select(cached, mask);
}

}  // namespace scenelights
}  // namespace engine
