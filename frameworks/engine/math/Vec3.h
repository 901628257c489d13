/*
 * Three-component float vector for positions, directions and axes, with value-returning arithmetic
 * and compound forms built on it. Length, distance and normalisation all derive from
 * lengthSquared(). Comparisons are exact.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    void set(float xx, float yy, float zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distance(const Vec3& v) const { return (*this - v).length(); }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Perpendicular to both inputs and dependent on their order: UNIT_X with UNIT_Y gives UNIT_Z,
    // and swapping them gives the opposite. Parallel inputs give zero, apart from rounding.
    Vec3 cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    // A zero vector stays zero.
    void normalize() {
        const float len = length();
        // Keeps a zero vector from becoming NaN, so callers can detect a missing direction with
        // isZero() after normalising.
        if (len > 0.0f) {
            x /= len;
            y /= len;
            z /= len;
        }
    }
    Vec3 getNormalized() const {
        Vec3 v(*this);
        v.normalize();
        return v;
    }

    constexpr Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    constexpr Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    constexpr Vec3 operator-() const { return Vec3(-x, -y, -z); }
    constexpr Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    constexpr Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v) { return *this = *this + v; }
    Vec3& operator-=(const Vec3& v) { return *this = *this - v; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(const Vec3& v) const { return !(*this == v); }

    // Defined in MathConstants.cpp, since the type is incomplete at this point.
    static const Vec3 ZERO, ONE, UNIT_X, UNIT_Y, UNIT_Z;
};

// Lets the scalar stand on the left as well.
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace engine
