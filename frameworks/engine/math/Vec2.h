/*
 * Two-component float vector used for points, directions and anchors. The arithmetic operators
 * return new vectors, and the compound forms are built from them, so each formula exists once.
 * Length-based methods all go through lengthSquared(), which also serves comparisons that need no
 * square root. Equality and the zero test are exact, without tolerance.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy) {
        x = xx;
        y = yy;
    }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product. It is positive when v lies counter-clockwise from
    // this vector with y up: (1, 0) with (0, 1) gives 1.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    // A zero vector stays zero.
    void normalize() {
        // The length is taken once before the divisions, since changing x would alter it. The test
        // avoids 0 / 0, which would leave NaN.
        const float len = length();
        if (len > 0.0f) {
            x /= len;
            y /= len;
        }
    }
    // Normalises a copy, so a zero vector comes back as zero here too.
    Vec2 getNormalized() const {
        Vec2 v(*this);
        v.normalize();
        return v;
    }
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    // Leaves out the square root; compare the result with a squared limit, such as 25 for a
    // distance of 5.
    float getDistanceSq(const Vec2& v) const { return (*this - v).lengthSquared(); }
    // This vector projected onto `other` (NaN components for a zero `other`).
    Vec2 project(const Vec2& other) const { return other * (dot(other) / other.dot(other)); }
    // This vector rotated and scaled as by the complex product with `other`.
    Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
    // Each component clamped between those of min and max.
    Vec2 getClampPoint(const Vec2& min, const Vec2& max) const {
        // The lower bound is tested first, so min should not exceed max on either axis.
        return Vec2(x < min.x ? min.x : (x > max.x ? max.x : x), y < min.y ? min.y : (y > max.y ? max.y : y));
    }

    constexpr Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    constexpr Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    constexpr Vec2 operator-() const { return Vec2(-x, -y); }
    constexpr Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    constexpr Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) { return *this = *this + v; }
    Vec2& operator-=(const Vec2& v) { return *this = *this - v; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const Vec2& v) const { return !(*this == v); }

    // Only declared here, because Vec2 is still incomplete inside its own body; the definitions
    // are in MathConstants.cpp.
    static const Vec2 ZERO, ONE, UNIT_X, UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE, ANCHOR_BOTTOM_LEFT, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT, ANCHOR_TOP_RIGHT,
        ANCHOR_MIDDLE_RIGHT, ANCHOR_MIDDLE_LEFT, ANCHOR_MIDDLE_TOP, ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

}  // namespace engine
