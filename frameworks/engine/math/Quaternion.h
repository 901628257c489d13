/*
 * Represents 3D rotations as four floats, with the identity as the default value. Rotations are
 * built from an axis and angle, combined with the Hamilton product and applied to vectors through
 * the conjugate. Rotating a vector relies on unit length, which the constructor and set() do not
 * enforce; normalize() restores it after rounding drift.
 */
#pragma once
#include <cmath>

#include "math/Vec3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    static constexpr Quaternion identity() { return Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }
    // Rotation of `angle` radians about `axis` (normalised here; a zero axis gives the identity).
    static Quaternion createFromAxisAngle(const Vec3& axis, float angle) {
        const Vec3 n = axis.getNormalized();
        if (n.isZero()) return identity();
        // Half the angle is used because the vector product applies the quaternion twice. A half
        // turn about z gives (0, 0, 1, 0), up to rounding.
        const float s = std::sin(angle / 2.0f);
        return Quaternion(n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f));
    }

    void set(float xx, float yy, float zz, float ww) {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    // Exact test: (0, 0, 0, -1) describes the same rotation but returns false.
    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    float length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    // A zero quaternion stays zero.
    void normalize() {
        const float len = length();
        if (len > 0.0f) {
            x /= len;
            y /= len;
            z /= len;
            w /= len;
        }
    }
    Quaternion getNormalized() const {
        Quaternion q(*this);
        q.normalize();
        return q;
    }
    // Equals the inverse only at unit length.
    Quaternion getConjugated() const { return Quaternion(-x, -y, -z, w); }

    // Hamilton product this * q (q is applied first when rotating).
    Quaternion operator*(const Quaternion& q) const {
        return Quaternion(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                          w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z);
    }
    Quaternion& operator*=(const Quaternion& q) { return *this = *this * q; }
    // Rotates a vector by a unit quaternion.
    Vec3 operator*(const Vec3& v) const {
        // The vector travels as a quaternion with w = 0. A quaternion of length 2 would also
        // stretch the vector by 4.
        const Quaternion p(v.x, v.y, v.z, 0.0f);
        const Quaternion r = *this * p * getConjugated();
        return Vec3(r.x, r.y, r.z);
    }
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }
};

}  // namespace engine
