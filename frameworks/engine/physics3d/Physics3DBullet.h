#pragma once
// Conversions between the engine's math types and Bullet's (single precision both), for the
// layer's own sources.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

// Rotation and translation of a matrix (a scale in it is dropped: each axis is normalised).
inline btTransform toBt(const Mat4& m) {
    btVector3 axes[3];
    for (int c = 0; c < 3; ++c) {
        axes[c] = btVector3(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]);
        const btScalar len = axes[c].length();
        if (len > btScalar(0)) axes[c] /= len;
    }
    btMatrix3x3 basis(axes[0].x(), axes[1].x(), axes[2].x(), axes[0].y(), axes[1].y(), axes[2].y(), axes[0].z(),
                      axes[1].z(), axes[2].z());
    return btTransform(basis, btVector3(m.m[12], m.m[13], m.m[14]));
}

inline Mat4 fromBt(const btTransform& t) {
    Mat4 m;
    t.getOpenGLMatrix(m.m);
    return m;
}

// A zero (or non-finite) quaternion is no rotation: Bullet would divide by its length.
inline btQuaternion toBt(const Quaternion& q) {
    const float len = q.length();
    if (!(len > 0.0f) || !std::isfinite(len)) return btQuaternion::getIdentity();
    return btQuaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

inline bool finite3(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine
