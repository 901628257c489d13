#pragma once
#include <cmath>

#include "math/Vec3.h"

namespace engine {

// Oriented bounding box: centre, three unit axes, half extents along them, and the axes
// scaled by their extent.
struct OBB {
    Vec3 center;
    Vec3 xAxis{1.0f, 0.0f, 0.0f};
    Vec3 yAxis{0.0f, 1.0f, 0.0f};
    Vec3 zAxis{0.0f, 0.0f, 1.0f};
    Vec3 extents;
    Vec3 extentX;
    Vec3 extentY;
    Vec3 extentZ;

    OBB() = default;
    // Axis-aligned box from its two corners.
    OBB(const Vec3& minCorner, const Vec3& maxCorner) {
        center = (minCorner + maxCorner) * 0.5f;
        extents = (maxCorner - minCorner) * 0.5f;
        extentX = xAxis * extents.x;
        extentY = yAxis * extents.y;
        extentZ = zAxis * extents.z;
    }

    bool containPoint(const Vec3& point) const {
        const Vec3 d = point - center;
        return std::fabs(d.dot(xAxis)) <= extents.x && std::fabs(d.dot(yAxis)) <= extents.y &&
               std::fabs(d.dot(zAxis)) <= extents.z;
    }
};

}  // namespace engine
