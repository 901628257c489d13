/*
 * Defines small structs meant to be copied by value and nested in one another. Colours start at
 * zero, so a default colour with an alpha is fully transparent, and they convert between byte and
 * float form only through explicit constructors. Quads and triangles are built from whole
 * vertices, so a change to a colour or vertex field shifts the offsets in everything that contains
 * it.
 */
#pragma once
// Value types shared across the engine: colours, blend functions, accelerometer samples and
// vertex records.
#include <cstdint>

#include "math/Vec2.h"
#include "math/Vec3.h"

namespace engine {

using GLubyte = unsigned char;
using GLenumValue = unsigned int;  // a GL enumeration value (GLenum)

// Color3B names both types in its constructors before they are defined; references to incomplete
// types are enough for that.
struct Color4B;
struct Color4F;

struct Color3B {
    GLubyte r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(GLubyte rr, GLubyte gg, GLubyte bb) : r(rr), g(gg), b(bb) {}
    // This type has no alpha, so a conversion to it drops that component, and the way back has to
    // supply one.
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, because the type is still incomplete inside its own body; the
    // definitions belong in a source file.
    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B {
    GLubyte r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(GLubyte rr, GLubyte gg, GLubyte bb, GLubyte aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Opaque unless the caller gives another alpha, unlike the default constructor, which leaves
    // alpha at 0.
    explicit constexpr Color4B(const Color3B& c, GLubyte aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);

    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// Components on the scale 0 to 1 (not clamped).
struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Maps 0 to 0.0, 51 to 0.2 and 255 to 1.0. The alpha argument is already on the float scale
    // and is not divided.
    explicit constexpr Color4F(const Color3B& c, float aa = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    explicit constexpr Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    // Compares exactly, with no tolerance, so colours that differ by a rounding error are unequal,
    // and a NaN component makes a colour unequal to itself.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Tex2F {
    float u = 0.0f, v = 0.0f;

    constexpr Tex2F() = default;
    constexpr Tex2F(float uu, float vv) : u(uu), v(vv) {}
    constexpr bool operator==(const Tex2F& o) const { return u == o.u && v == o.v; }
};

// Vertex with position, colour and texture coordinates.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4F_T2F {
    Vec2 vertices;
    // Four floats per colour instead of four bytes, so this record is larger than V2F_C4B_T2F and
    // the two cannot share a vertex layout.
    Color4F colors;
    Tex2F texCoords;
};

// A sprite quad: top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

struct V2F_C4B_T2F_Triangle {
    V2F_C4B_T2F a;
    V2F_C4B_T2F b;
    V2F_C4B_T2F c;
};

// Source and destination factors of glBlendFunc.
struct BlendFunc {
    // A default object has both factors 0, which differs from DISABLE, whose source factor is ONE.
    GLenumValue src = 0;
    GLenumValue dst = 0;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;                  // ONE, ZERO
    // For colours already multiplied by their alpha: white at half alpha is stored as 0.5 and
    // added as it is to half of the destination.
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

// One accelerometer sample.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;

    constexpr Acceleration() = default;
    constexpr Acceleration(double xx, double yy, double zz, double ts) : x(xx), y(yy), z(zz), timestamp(ts) {}
};

}  // namespace engine
