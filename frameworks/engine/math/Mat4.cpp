/*
 * Implements a 4x4 float matrix for building, combining and inverting 3D transforms and for
 * applying them to points and directions. Storage is column-major, so element (row, c) sits at m[c
 * * 4 + row] and the product a * b applies b first. The create functions start from the identity
 * that a default Mat4 holds and overwrite only the elements they need. In-place operations compute
 * a complete new matrix and assign it at the end, so no element is read after being overwritten.
 */
#include "math/Mat4.h"

#include <cmath>
#include <cstring>

namespace engine {

Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
           float m33, float m34, float m41, float m42, float m43, float m44) {
    // Reorders the row-major arguments into columns: m14, the x translation as written on paper,
    // becomes the thirteenth value and so lands in m[12].
    const float values[16] = {m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44};
    set(values);
}

Mat4::Mat4(const float* columnMajor16) { set(columnMajor16); }

// Built on first use, so it can also be called while other static objects are being initialised.
const Mat4& Mat4::identityMatrix() {
    static const Mat4 identity;
    return identity;
}

Mat4 Mat4::createTranslation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::createScale(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// Expects a unit quaternion; another length would mix scaling into the result. For a quarter turn
// about z, z and w are about 0.707, so zz2 and wz2 are 1. That gives m[0] = 0, m[1] = 1 and m[4] =
// -1, which sends the x axis to the y axis.
Mat4 Mat4::createRotation(const Quaternion& q) {
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    const float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    const float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
    Mat4 r;
    r.m[0] = 1.0f - yy2 - zz2;
    r.m[1] = xy2 + wz2;
    r.m[2] = xz2 - wy2;
    r.m[4] = xy2 - wz2;
    r.m[5] = 1.0f - xx2 - zz2;
    r.m[6] = yz2 + wx2;
    r.m[8] = xz2 + wy2;
    r.m[9] = yz2 - wx2;
    r.m[10] = 1.0f - xx2 - yy2;
    return r;
}

Mat4 Mat4::createRotation(const Vec3& axis, float angle) {
    return createRotation(Quaternion::createFromAxisAngle(axis, angle));
}

Mat4 Mat4::createOrthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    // A volume with no extent along some axis would divide by zero, so the identity is returned.
    if (right == left || top == bottom || zFar == zNear) return r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    // The minus sign is there because the view looks along negative z: z = -zNear maps to -1 and z
    // = -zFar to 1.
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

void Mat4::setIdentity() { *this = identityMatrix(); }

bool Mat4::isIdentity() const { return *this == identityMatrix(); }

// The source must hold sixteen floats and must not overlap m, as memcpy requires.
void Mat4::set(const float* columnMajor16) { std::memcpy(m, columnMajor16, sizeof m); }

void Mat4::transpose() { *this = getTransposed(); }

Mat4 Mat4::getTransposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

namespace {
// Cofactor expansion shared by determinant() and inverse().
struct Minors {
    // The a values are the 2x2 minors of the first two columns, the b values those of the last
    // two. The determinant pairs each a with the b built from the remaining rows.
    float a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;
    explicit Minors(const float* m) {
        a0 = m[0] * m[5] - m[1] * m[4];
        a1 = m[0] * m[6] - m[2] * m[4];
        a2 = m[0] * m[7] - m[3] * m[4];
        a3 = m[1] * m[6] - m[2] * m[5];
        a4 = m[1] * m[7] - m[3] * m[5];
        a5 = m[2] * m[7] - m[3] * m[6];
        b0 = m[8] * m[13] - m[9] * m[12];
        b1 = m[8] * m[14] - m[10] * m[12];
        b2 = m[8] * m[15] - m[11] * m[12];
        b3 = m[9] * m[14] - m[10] * m[13];
        b4 = m[9] * m[15] - m[11] * m[13];
        b5 = m[10] * m[15] - m[11] * m[14];
    }
    float det() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};
}  // namespace

float Mat4::determinant() const { return Minors(m).det(); }

bool Mat4::inverse() {
    const Minors k(m);
    const float det = k.det();
    if (det == 0.0f || !std::isfinite(det)) return false;
    // Each element below still reads the original m, so the adjugate is collected in r. Dividing
    // by the determinant comes last.
    Mat4 r;
    r.m[0] = m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3;
    r.m[1] = -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3;
    r.m[2] = m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3;
    r.m[3] = -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3;
    r.m[4] = -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1;
    r.m[5] = m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1;
    r.m[6] = -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1;
    r.m[7] = m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1;
    r.m[8] = m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0;
    r.m[9] = -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0;
    r.m[10] = m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0;
    r.m[11] = -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0;
    r.m[12] = -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0;
    r.m[13] = m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0;
    r.m[14] = -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0;
    r.m[15] = m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0;
    *this = r * (1.0f / det);
    return true;
}

// A singular matrix comes back as a plain copy; callers who need to know must call inverse() and
// check its result.
Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    r.inverse();
    return r;
}

// Multiplying on the right makes the translation act before what the matrix already does, so a
// matrix scaling by 2 moves points by twice x.
void Mat4::translate(float x, float y, float z) { *this = *this * createTranslation(x, y, z); }

void Mat4::scale(float s) { *this = *this * createScale(s, s, s); }

Vec4 Mat4::transformVector(const Vec4& v) const {
    return Vec4(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    const Vec4 r = transformVector(Vec4(p.x, p.y, p.z, 1.0f));
    return Vec3(r.x, r.y, r.z);
}

Vec3 Mat4::transformVector(const Vec3& v) const {
    const Vec4 r = transformVector(Vec4(v.x, v.y, v.z, 0.0f));
    return Vec3(r.x, r.y, r.z);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    // The product goes into its own matrix, so *= works even when both operands are the same
    // object.
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

Mat4 Mat4::operator+(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] + o.m[i];
    return r;
}

Mat4 Mat4::operator-(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] - o.m[i];
    return r;
}

Mat4 Mat4::operator*(float s) const {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] * s;
    return r;
}

// Compares exactly, without tolerance: rounding differences count as unequal, and a matrix holding
// NaN does not equal itself.
bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace engine
