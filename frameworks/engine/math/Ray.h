#pragma once
#include <cmath>

#include "math/OBB.h"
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

    // Whether the ray meets the box (a ray starting inside it does); the distance to the first
    // point met, when asked for.
    bool intersects(const OBB& box, float* distance = nullptr) const {
        const Vec3 axes[3] = {box.xAxis, box.yAxis, box.zAxis};
        const float half[3] = {box.extents.x, box.extents.y, box.extents.z};
        const Vec3 toCenter = box.center - origin;
        float tMin = 0.0f, tMax = INFINITY;
        for (int i = 0; i < 3; ++i) {
            const float e = axes[i].dot(toCenter);
            const float f = axes[i].dot(direction);
            if (std::fabs(f) > 1e-6f) {
                float t1 = (e + half[i]) / f, t2 = (e - half[i]) / f;
                if (t1 > t2) {
                    const float s = t1;
                    t1 = t2;
                    t2 = s;
                }
                tMin = t1 > tMin ? t1 : tMin;
                tMax = t2 < tMax ? t2 : tMax;
                if (tMin > tMax) return false;
            } else if (-e - half[i] > 0.0f || -e + half[i] < 0.0f) {
                return false;  // parallel to the slab and outside it
            }
        }
        if (distance) *distance = tMin;
        return true;
    }
};

}  // namespace engine
