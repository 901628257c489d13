// Engine value types and text helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/StringUtils.h"
#include "base/Types.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace {

using namespace engine;

// Each row checks the return value and the output together, so a rejected text must also leave the
// caller's string as it was.
TEST(EngineStringUtils, Utf8ToUtf16AcceptsOnlyWellFormedText) {
    struct Case {
        std::string utf8;
        bool ok;
        // Read for accepted rows alone; a rejected row is compared with the seed text instead.
        std::u16string utf16;
    };
    // Accepted rows sit near the limits of each encoded length. C3 A9 carries the bits 3 and 0x29,
    // and 3 * 64 + 41 = 233, which is U+00E9. EF BF BF is the largest three-byte value, and F4 8F
    // BF BF is the last code point, stored as a surrogate pair. The row with a NUL passes its
    // length, because a plain literal would stop at the NUL.
    const Case table[] = {
        {"", true, u""},
        {"plain", true, u"plain"},
        {std::string("a\0b", 3), true, std::u16string(u"a\0b", 3)},
        {"\xC3\xA9", true, u"\u00e9"},
        {"\xE2\x82\xAC", true, u"\u20ac"},
        {"\xEF\xBF\xBF", true, u"\uffff"},
        {"\xF0\x9F\x98\x80", true, u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
        {"\x80", false, u""},                  // lone continuation byte
        {"\xC3", false, u""},                  // truncated
        {"\xE2\x82", false, u""},              // truncated
        {"\xC3\x28", false, u""},              // bad continuation
        {"\xC0\xAF", false, u""},              // overlong '/'
        {"\xE0\x80\xAF", false, u""},          // overlong
        {"\xF0\x80\x80\xAF", false, u""},      // overlong
        {"\xED\xA0\x80", false, u""},          // encoded surrogate
        {"\xF4\x90\x80\x80", false, u""},      // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false, u""},  // five-byte form
        {"\xFF", false, u""},
    };
    for (const auto& c : table) {
        // Seeded anew for every row, so neither a cleared nor a half-written result can pass for
        // an untouched one.
        std::u16string out = u"unchanged";
        EXPECT_EQ(StringUtils::UTF8ToUTF16(c.utf8, out), c.ok) << c.utf8;
        EXPECT_EQ(out, c.ok ? c.utf16 : u"unchanged") << c.utf8;
    }
}

// A cut or broken sequence yields one U+FFFD for the longest prefix that could still have become
// valid, and the byte that broke it is then read again as a new start.
TEST(EngineStringUtils, LossyUtf8ToUtf16ReplacesEachIllFormedSequenceOnce) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // E2 82 is a valid beginning, so the pair costs one replacement. After E0 the second byte must
    // be A0 to BF, so in E0 80 AF the sequence fails at once: E0, 80 and AF are replaced one by
    // one, three in all. F4 90 fails the same way, since F4 allows 80 to 8F next.
    const Case table[] = {
        {"", u""},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", u"h\u00e9 \u20ac \U0001F600 \U0010FFFF"},
        {"\x80", u"\uFFFD"},            // lone continuation byte
        {"\x80\xBF", u"\uFFFD\uFFFD"},  // each stray byte
        {"\xC3", u"\uFFFD"},            // cut at the end
        {"\xE2\x82", u"\uFFFD"},        // one for the whole cut sequence
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xE2\x82x", u"\uFFFDx"},  // the breaking byte starts what follows
        {"\xC3\x28", u"\uFFFD("},
        {"\xE2\xC3\xA9", u"\uFFFD\u00e9"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong: C0 is never a lead
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},  // overlong: found at the second byte
        {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xED\x9F\xBF", u"\ud7ff"},                        // the last code point before them
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xFF\xFEok", u"\uFFFD\uFFFDok"},
    };
    for (const auto& c : table) {
        // Pointer and length are passed separately, so the NUL inside the second row does not end
        // the input.
        EXPECT_EQ(StringUtils::UTF8ToUTF16Lossy(c.utf8.data(), c.utf8.size()), c.utf16) << c.utf8;
        // Well-formed text reads the same as through the strict conversion.
        std::u16string strict;
        // Ill-formed rows fail here and skip the comparison; they have no strict result to agree
        // with.
        if (StringUtils::UTF8ToUTF16(c.utf8, strict)) {
            EXPECT_EQ(strict, c.utf16) << c.utf8;
        }
    }
    // A null pointer gives an empty result even when the length claims five units.
    EXPECT_EQ(StringUtils::UTF8ToUTF16Lossy(nullptr, 5), u"");
}

TEST(EngineStringUtils, Utf16ToUtf8RoundTripsAndRejectsLoneSurrogates) {
    // Holds characters of one, two, three and four UTF-8 bytes. The last is the pair D83D DE00 in
    // UTF-16: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    const std::u16string text = u"h\u00e9llo \u20ac \U0001F600";
    std::string utf8;
    ASSERT_TRUE(StringUtils::UTF16ToUTF8(text, utf8));
    EXPECT_EQ(utf8, "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80");
    std::u16string back;
    ASSERT_TRUE(StringUtils::UTF8ToUTF16(utf8, back));
    EXPECT_EQ(back, text);
    // The three ways a surrogate can stand alone: a high one at the end of the text, a low one
    // with nothing before it, and a high one followed by an ordinary unit.
    for (const std::u16string& bad :
         {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'), std::u16string{u'\xD800', u'x'}}) {
        std::string out = "unchanged";
        EXPECT_FALSE(StringUtils::UTF16ToUTF8(bad, out));
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(EngineVectors, ArithmeticLengthAndNormalize) {
    // A 3-4-5 triangle, so the length is a whole number and can be compared exactly.
    const Vec2 a(3, 4);
    EXPECT_EQ(a.length(), 5);
    EXPECT_EQ(a + Vec2(1, 1), Vec2(4, 5));
    EXPECT_EQ(a - Vec2(1, 1), Vec2(2, 3));
    EXPECT_EQ(a * 2, Vec2(6, 8));
    EXPECT_EQ(2 * a, Vec2(6, 8));
    EXPECT_EQ(a.dot(Vec2(1, 0)), 3);
    EXPECT_EQ(a.getNormalized(), Vec2(0.6f, 0.8f));
    Vec2 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec2());  // no NaN from a zero vector

    const Vec3 x(1, 0, 0), y(0, 1, 0);
    // Fixes the handedness: x cross y is +z, and swapping the operands would flip the sign.
    EXPECT_EQ(x.cross(y), Vec3(0, 0, 1));
    EXPECT_EQ(Vec3(0, 0, -5).getNormalized(), Vec3(0, 0, -1));
    EXPECT_EQ(Vec3(1, 2, 2).length(), 3);
}

TEST(EngineRects, ContainmentIntersectionAndUnion) {
    const Rect r(0, 0, 10, 5);
    // The far corner counts as inside, so the right and top edges are inclusive.
    EXPECT_TRUE(r.containsPoint(Vec2(10, 5)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.1f, 2)));
    EXPECT_TRUE(r.intersectsRect(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 1, 1)));
    // x runs from min(0, -1) = -1 to max(10, 1) = 10, a width of 11; y runs from 0 to max(5, 12) =
    // 12, a height of 12.
    EXPECT_EQ(r.unionWithRect(Rect(-1, 2, 2, 10)), Rect(-1, 0, 11, 12));
    EXPECT_EQ(r.getMidX(), 5);
}

// Compares element by element with a tolerance, because products that include rotations carry
// rounding errors that exact equality would reject.
void expectNear(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << "element " << i;
}

TEST(EngineMat4, IdentityTranslationAndProduct) {
    const Mat4 id;
    EXPECT_TRUE(id.isIdentity());
    const Mat4 t = Mat4::createTranslation(1, 2, 3);
    // The translation occupies elements 12 to 14, which is column-major storage.
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t * id, t);
    EXPECT_EQ(id * t, t);
    EXPECT_EQ(t.transformPoint(Vec3(1, 1, 1)), Vec3(2, 3, 4));
    EXPECT_EQ(t.transformVector(Vec3(1, 1, 1)), Vec3(1, 1, 1));  // directions ignore translation

    // Scale then translate: the product applies its right operand first.
    const Mat4 s = Mat4::createScale(2, 2, 2);
    // (1, 1, 1) is scaled to (2, 2, 2), then moved by (1, 2, 3). The next line moves first, to (2,
    // 3, 4), and then doubles.
    EXPECT_EQ((t * s).transformPoint(Vec3(1, 1, 1)), Vec3(3, 4, 5));
    EXPECT_EQ((s * t).transformPoint(Vec3(1, 1, 1)), Vec3(4, 6, 8));

    // Row-major construction is the transpose of the storage.
    const Mat4 rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // 5 opens the second row, so it is stored second in the first column; 2 heads the second
    // column and lands at index 4.
    EXPECT_EQ(rows.m[1], 5);
    EXPECT_EQ(rows.m[4], 2);
    EXPECT_EQ(rows.getTransposed().m[1], 2);
}

TEST(EngineMat4, RotationAndInverse) {
    // A positive quarter turn about z takes +x to +y. The float cosine of that angle is not
    // exactly zero, hence the tolerances below.
    const Mat4 r = Mat4::createRotation(Vec3(0, 0, 1), static_cast<float>(M_PI / 2));
    const Vec3 p = r.transformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);

    const Mat4 m =
        Mat4::createTranslation(3, -2, 7) * Mat4::createRotation(Vec3(1, 1, 0), 0.7f) * Mat4::createScale(2, 3, 0.5f);
    // inverse() works in place, so the copy keeps m available for the products.
    Mat4 inv = m;
    ASSERT_TRUE(inv.inverse());
    expectNear(m * inv, Mat4());
    expectNear(inv * m, Mat4());
    // The determinant is the product of the scales, 2 * 3 * 0.5 = 3, as translation and a proper
    // rotation contribute 1. The axis (1, 1, 0) is not of unit length, so this also relies on it
    // being normalised.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);

    // The zero scale on y makes the determinant 0. A failed inversion must report false and keep
    // the matrix as it was.
    Mat4 singular = Mat4::createScale(1, 0, 1);
    const Mat4 before = singular;
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, before);
}

TEST(EngineQuaternion, RotateAndCompose) {
    // The axis has length 2; the expected quarter turn holds only if the length does not affect
    // the rotation.
    const Quaternion q = Quaternion::createFromAxisAngle(Vec3(0, 0, 2), static_cast<float>(M_PI / 2));
    const Vec3 v = q * Vec3(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 1, 1e-6f);
    const Quaternion half = q * q;  // 180 degrees
    const Vec3 w = half * Vec3(1, 0, 0);
    EXPECT_NEAR(w.x, -1, 1e-6f);
    // A zero axis defines no direction, and the result is the identity rather than NaN.
    EXPECT_TRUE(Quaternion::createFromAxisAngle(Vec3(), 1).isIdentity());
    Quaternion n(0, 0, 0, 2);
    n.normalize();
    EXPECT_EQ(n, Quaternion::identity());

    // The matrix of a quaternion rotates the same way.
    const Vec3 viaMatrix = Mat4::createRotation(q).transformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(viaMatrix.y, 1, 1e-6f);
}

TEST(EngineAffineTransform, ApplyConcatAndInvert) {
    const AffineTransform t = AffineTransformTranslate(AffineTransformMakeIdentity(), 10, 20);
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), t), Vec2(11, 21));
    const AffineTransform s = AffineTransformScale(AffineTransformMakeIdentity(), 2, 3);
    // t then s.
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), AffineTransformConcat(t, s)), Vec2(22, 63));
    const AffineTransform inv = AffineTransformInvert(AffineTransformConcat(t, s));
    // Undoes both steps in reverse: 22 / 2 - 10 = 1 and 63 / 3 - 20 = 1.
    const Vec2 back = PointApplyAffineTransform(Vec2(22, 63), inv);
    EXPECT_NEAR(back.x, 1, 1e-5f);
    EXPECT_NEAR(back.y, 1, 1e-5f);
    // The determinant is 1 * 4 - 2 * 2 = 0. There is no failure flag here: the inversion hands
    // back its input.
    const AffineTransform singular = __CCAffineTransformMake(1, 2, 2, 4, 0, 0);
    EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformInvert(singular), singular));
    EXPECT_EQ(RectApplyAffineTransform(Rect(0, 0, 1, 1), s), Rect(0, 0, 2, 3));
}

TEST(EngineColours, ConversionsBetweenForms) {
    // 0.5 * 255 = 127.5 rounds up to 128, and the alpha of 2 is clamped to 1 before scaling.
    EXPECT_EQ(Color4B(Color4F(1, 0.5f, 0, 2)), Color4B(255, 128, 0, 255));
    // Negative and NaN components both become 0.
    EXPECT_EQ(Color4B(Color4F(-1, NAN, 0, 0)), Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    EXPECT_EQ(Color4F(Color4B(255, 0, 255, 0)), Color4F(1, 0, 1, 0));
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED.src, 1u);
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED.dst, 0x0303u);
}

}  // namespace
