#pragma once
#include "math/Vec3.h"

namespace engine {

// Half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& dir) { set(o, dir); }

    // The direction is normalised (a zero direction stays zero).
    void set(const Vec3& o, const Vec3& dir) {
        origin = o;
        direction = dir.getNormalized();
    }
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
