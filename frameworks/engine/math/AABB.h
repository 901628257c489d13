/*
 * Holds a box as its lowest and highest corners, with tests for overlap and points, and growth by
 * merging. A new or reset box is inverted, so the first merge takes over the other box, as long as
 * coordinates stay within 99999 of zero. set() does not sort the corners it is given.
 */
#pragma once
// An axis-aligned bounding box.
#include <algorithm>

#include "math/Mat4.h"
#include "math/Vec3.h"

namespace engine {

struct AABB {
    Vec3 _min;
    Vec3 _max;

    AABB() { reset(); }
    AABB(const Vec3& min, const Vec3& max) : _min(min), _max(max) {}

    Vec3 getCenter() const { return (_min + _max) * 0.5f; }
    // dst needs room for eight corners: four at the highest z, then four at the lowest.
    void getCorners(Vec3* dst) const {
        dst[0] = Vec3(_min.x, _max.y, _max.z);
        dst[1] = Vec3(_min.x, _min.y, _max.z);
        dst[2] = Vec3(_max.x, _min.y, _max.z);
        dst[3] = Vec3(_max.x, _max.y, _max.z);
        dst[4] = Vec3(_max.x, _max.y, _min.z);
        dst[5] = Vec3(_max.x, _min.y, _min.z);
        dst[6] = Vec3(_min.x, _min.y, _min.z);
        dst[7] = Vec3(_min.x, _max.y, _min.z);
    }
    // Boxes that only touch count as intersecting.
    bool intersects(const AABB& aabb) const {
        return _min.x <= aabb._max.x && _max.x >= aabb._min.x && _min.y <= aabb._max.y && _max.y >= aabb._min.y &&
               _min.z <= aabb._max.z && _max.z >= aabb._min.z;
    }
    bool containPoint(const Vec3& p) const {
        return p.x >= _min.x && p.x <= _max.x && p.y >= _min.y && p.y <= _max.y && p.z >= _min.z && p.z <= _max.z;
    }
    // On one axis, merging 2..5 into a reset box gives min(99999, 2) = 2 and max(-99999, 5) = 5.
    void merge(const AABB& box) {
        _min.set(std::min(_min.x, box._min.x), std::min(_min.y, box._min.y), std::min(_min.z, box._min.z));
        _max.set(std::max(_max.x, box._max.x), std::max(_max.y, box._max.y), std::max(_max.z, box._max.z));
    }
    void set(const Vec3& min, const Vec3& max) {
        _min = min;
        _max = max;
    }
    // Empty: min above max.
    void reset() {
        _min.set(99999.0f, 99999.0f, 99999.0f);
        _max.set(-99999.0f, -99999.0f, -99999.0f);
    }
    // One inverted axis is enough; a box of a single point is not empty.
    bool isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }
};

}  // namespace engine
