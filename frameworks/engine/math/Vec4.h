/*
 * Four-component float vector, used for homogeneous coordinates and for colours. All four
 * components, w included, take part in length, dot product and arithmetic, so normalising does not
 * perform a perspective divide.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Defaults to 0, which a matrix treats as a direction without translation; a point needs w = 1
    // set explicitly.
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    void set(float xx, float yy, float zz, float ww) {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(lengthSquared()); }
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    // A zero vector stays zero.
    void normalize() {
        const float len = length();
        // The division builds the whole result before assigning it, so every component is divided
        // by the same length. A zero vector skips this and stays zero.
        if (len > 0.0f) *this = *this / len;
    }
    Vec4 getNormalized() const {
        Vec4 v(*this);
        v.normalize();
        return v;
    }

    constexpr Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    constexpr Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    constexpr Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    constexpr Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    constexpr Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(const Vec4& v) { return *this = *this + v; }
    Vec4& operator-=(const Vec4& v) { return *this = *this - v; }
    Vec4& operator*=(float s) { return *this = *this * s; }
    // Exact comparison; a vector holding NaN is unequal to itself.
    constexpr bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    constexpr bool operator!=(const Vec4& v) const { return !(*this == v); }
};

}  // namespace engine
