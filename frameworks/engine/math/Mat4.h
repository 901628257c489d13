#pragma once
#include "math/Quaternion.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace engine {

// 4x4 matrix stored column-major (as GL takes it): m[12], m[13], m[14] hold the translation.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4() = default;
    // Row-major arguments, as a matrix is written on paper.
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
         float m33, float m34, float m41, float m42, float m43, float m44);
    explicit Mat4(const float* columnMajor16);

    static const Mat4& identityMatrix();
    static Mat4 createTranslation(float x, float y, float z);
    static Mat4 createTranslation(const Vec3& t) { return createTranslation(t.x, t.y, t.z); }
    static Mat4 createScale(float x, float y, float z);
    static Mat4 createRotation(const Quaternion& q);
    // Rotation of `angle` radians about `axis`.
    static Mat4 createRotation(const Vec3& axis, float angle);
    static Mat4 createOrthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    void setIdentity();
    bool isIdentity() const;
    void set(const float* columnMajor16);
    void transpose();
    Mat4 getTransposed() const;
    float determinant() const;
    // False (and the matrix unchanged) when it is singular.
    bool inverse();
    Mat4 getInversed() const;
    void translate(float x, float y, float z);
    void scale(float s);

    Vec3 transformPoint(const Vec3& p) const;   // w = 1
    Vec3 transformVector(const Vec3& v) const;  // w = 0
    Vec4 transformVector(const Vec4& v) const;

    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other) { return *this = *this * other; }
    Mat4 operator+(const Mat4& other) const;
    Mat4 operator-(const Mat4& other) const;
    Mat4 operator*(float s) const;
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }
};

}  // namespace engine
