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

    // The eight corners, in the order of AABB::getCorners: the front face (+z) from top left
    // counter-clockwise, then the back face from top right.
    void getCorners(Vec3* verts) const {
        const Vec3 ex = xAxis * extents.x, ey = yAxis * extents.y, ez = zAxis * extents.z;
        verts[0] = center - ex + ey + ez;
        verts[1] = center - ex - ey + ez;
        verts[2] = center + ex - ey + ez;
        verts[3] = center + ex + ey + ez;
        verts[4] = center + ex + ey - ez;
        verts[5] = center + ex - ey - ez;
        verts[6] = center - ex - ey - ez;
        verts[7] = center - ex + ey - ez;
    }

    // Whether the boxes overlap: no separating axis among the six face normals and their nine
    // cross products.
    bool intersects(const OBB& other) const {
        Vec3 a[8], b[8];
        getCorners(a);
        other.getCorners(b);
        const Vec3 axes[3] = {xAxis, yAxis, zAxis};
        const Vec3 otherAxes[3] = {other.xAxis, other.yAxis, other.zAxis};
        auto separates = [&](const Vec3& axis) {
            if (axis.lengthSquared() < 1e-12f) return false;  // parallel edges give no axis
            float minA = a[0].dot(axis), maxA = minA, minB = b[0].dot(axis), maxB = minB;
            for (int i = 1; i < 8; ++i) {
                const float pa = a[i].dot(axis), pb = b[i].dot(axis);
                minA = pa < minA ? pa : minA;
                maxA = pa > maxA ? pa : maxA;
                minB = pb < minB ? pb : minB;
                maxB = pb > maxB ? pb : maxB;
            }
            return maxA < minB || maxB < minA;
        };
        for (const Vec3& axis : axes)
            if (separates(axis)) return false;
        for (const Vec3& axis : otherAxes)
            if (separates(axis)) return false;
        for (const Vec3& u : axes)
            for (const Vec3& v : otherAxes)
                if (separates(u.cross(v))) return false;
        return true;
    }

    bool containPoint(const Vec3& point) const {
        const Vec3 d = point - center;
        return std::fabs(d.dot(xAxis)) <= extents.x && std::fabs(d.dot(yAxis)) <= extents.y &&
               std::fabs(d.dot(zAxis)) <= extents.z;
    }
};

}  // namespace engine
