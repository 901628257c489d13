// Geometry, colour and math conversions.
#include <js/PropertyAndElement.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "js_manual_conversions.h"
#include "js_test_context.h"

namespace {

using engine::Vec2;

// A float NaN for building engine values whose components are floats. The double NaN declared
// further down serves the expected columns of the tables instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Float equality that treats NaN as equal to NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Two directions meet here. A native value goes out through json(), which stores it in the script
// global made and compares its text; a script expression comes in through runTable(), which
// evaluates it, converts it into a native record and compares the components as doubles. Both work
// in the context cx that comes from JsTest.
class GeometryConversions : public JsTest {
protected:
    // The ASSERT ends only this helper, not the test that called it, so a failed store is reported
    // while the caller carries on with whatever the global held before.
    void setGlobal(const char* name, JS::HandleValue v) {
        JS::RootedObject global(cx, JsTestEnvironment::global());
        ASSERT_TRUE(JS_SetProperty(cx, global, name, v));
    }

    // JSON text of a native-to-script result, as script sees it.
    std::string json(JS::Value v) {
        // Rooted before anything else runs: storing the property and evaluating script can both
        // trigger a garbage collection, and the plain JS::Value parameter is not traced.
        JS::RootedValue rooted(cx, v);
        setGlobal("made", rooted);
        // JSON.stringify writes own enumerable properties in creation order, so one string
        // comparison covers names, order and values together. It writes NaN as null, which is why
        // NaN has a test of its own.
        return utf8(eval("JSON.stringify(made)"));
    }

    // A table of record conversions: the expression, whether it succeeds, the expected
    // components. The out-record starts at a sentinel that a failure must keep.
    template <typename T, size_t N>
    void runTable(const char* name, bool (*convert)(JSContext*, JS::HandleValue, T*),
                  std::function<std::array<double, N>(const T&)> components,
                  const std::vector<std::pair<const char*, std::optional<std::array<double, N>>>>& table,
                  const T& sentinel) {
        // A row with components must convert to exactly those; a row with std::nullopt must be
        // refused and leave the record alone.
        for (const auto& [expr, expected] : table) {
            SCOPED_TRACE(std::string(name) + " of " + expr);
            JS::RootedValue v(cx, eval(expr));
            // A fresh copy for each row, so that nothing written by an earlier row can pass for
            // this row's result.
            T out = sentinel;
            const bool ok = convert(cx, v, &out);
            EXPECT_EQ(ok, expected.has_value());
            const auto got = components(out);
            // For a refused row the sentinel's own components are what is wanted. A conversion
            // that stored x and then failed on y would be caught here, not just one that returned
            // the wrong bool.
            const auto want = expected ? *expected : components(sentinel);
            for (size_t i = 0; i < N; ++i) EXPECT_TRUE(same(got[i], want[i])) << "component " << i << ": " << got[i];
            // This holds for refused rows too: they have to fail silently. Input that fails by
            // raising an exception can't go in a table and is tested separately, as CCPoint with
            // null is.
            EXPECT_FALSE(JS_IsExceptionPending(cx)) << takeException();
        }
    }
};

// One table row: a script expression, then N expected components, or std::nullopt when the
// conversion must return false. Float results are widened to double, so an expected 0.1 has to be
// written 0.1f to compare equal.
template <size_t N>
using Row = std::pair<const char*, std::optional<std::array<double, N>>>;
// Marks a component that is expected to be NaN. It works only because runTable compares with
// same(); a plain == would fail for it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------------------------
// Native to script

TEST_F(GeometryConversions, ObjectsToScriptHaveTheirPropertiesInOrder) {
    // Sixteen different values, each exact in a float, so an element that is lost, repeated or out
    // of storage order changes the JSON text.
    engine::Mat4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i) + 0.5f;
    // The rows hold functions rather than finished values, so each object is created just before
    // json() roots it, and none waits unrooted while others are allocated. The Color4F rows show
    // scaling by 255 with truncation towards zero and no clamping: 0.5 gives 127.5 and so 127,
    // 0.999 gives 254, -0.5 gives -127 and 2 gives 510.
    const std::pair<std::function<JS::Value()>, const char*> table[] = {
        {[&] { return Vec2_to_jsval(cx, Vec2(1.5f, -2)); }, R"({"x":1.5,"y":-2})"},
        {[&] { return Point_to_jsval(cx, Vec2(3, 4)); }, R"({"x":3,"y":4})"},
        {[&] { return Size_to_jsval(cx, engine::Size(10, 20)); }, R"({"width":10,"height":20})"},
        {[&] { return Rect_to_jsval(cx, engine::Rect(1, 2, 3, 4)); }, R"({"x":1,"y":2,"width":3,"height":4})"},
        {[&] { return Vec3_to_jsval(cx, engine::Vec3(1, 2, 3)); }, R"({"x":1,"y":2,"z":3})"},
        {[&] { return Vec4_to_jsval(cx, engine::Vec4(1, 2, 3, 4)); }, R"({"x":1,"y":2,"z":3,"w":4})"},
        {[&] { return Quaternion_to_jsval(cx, engine::Quaternion(0, 0, 0.5f, 1)); }, R"({"x":0,"y":0,"z":0.5,"w":1})"},
        {[&] { return Color3B_to_jsval(cx, engine::Color3B(255, 0, 7)); }, R"({"r":255,"g":0,"b":7})"},
        {[&] { return Color4B_to_jsval(cx, engine::Color4B(1, 2, 3, 255)); }, R"({"r":1,"g":2,"b":3,"a":255})"},
        {[&] { return Color4F_to_jsval(cx, engine::Color4F(1, 0.5f, 0, 0.999f)); },
         R"({"r":255,"g":127,"b":0,"a":254})"},
        {[&] { return Color4F_to_jsval(cx, engine::Color4F(2, -0.5f, 0.2f, 1)); },
         R"({"r":510,"g":-127,"b":51,"a":255})"},
        {[&] {
             // 0xFFFFFFFF doesn't fit a signed 32-bit integer, so it must reach script as
             // 4294967295 and not as -1. 0x0302 is 770.
             return BlendFunc_to_jsval(cx, engine::BlendFunc{0x0302, 0xFFFFFFFFu});
         },
         R"({"src":770,"dst":4294967295})"},
        {[&] { return Acceleration_to_jsval(cx, engine::Acceleration(0.1, -9.81, 0, 12345.5)); },
         R"({"x":0.1,"y":-9.81,"z":0,"timestamp":12345.5})"},
        {[&] { return AffineTransform_to_jsval(cx, engine::__CCAffineTransformMake(1, 2, 3, 4, 5, 6)); },
         R"({"a":1,"b":2,"c":3,"d":4,"tx":5,"ty":6})"},
        {[&] { return Mat4_to_jsval(cx, m); },
         "[0.5,1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5,13.5,14.5,15.5]"},
        {[&] {
             return Vec2_vector_to_jsval(cx, {Vec2(1, 2), Vec2(3, 4)});
         },
         R"([{"x":1,"y":2},{"x":3,"y":4}])"},
        {[&] { return Vec2_vector_to_jsval(cx, {}); }, "[]"},
    };
    for (const auto& [make, expected] : table) {
        EXPECT_EQ(json(make()), expected);
    }
}

// The properties are writable but not configurable, and the object is otherwise an ordinary one
// with Object.prototype as its prototype.
TEST_F(GeometryConversions, PropertiesCannotBeDeletedButCanBeAssigned) {
    const std::function<JS::Value()> makers[] = {
        [&] { return Vec2_to_jsval(cx, Vec2(1, 2)); },
        [&] { return Rect_to_jsval(cx, engine::Rect(1, 2, 3, 4)); },
        [&] { return Color4F_to_jsval(cx, engine::Color4F(1, 1, 1, 1)); },
        [&] { return AffineTransform_to_jsval(cx, engine::AffineTransform()); },
    };
    // The last maker's object is still in made when the strict check after the loop deletes
    // made.a. It therefore needs a property called a: deleting a missing property doesn't throw,
    // even in strict code.
    for (const auto& make : makers) {
        JS::RootedValue v(cx, make());
        setGlobal("made", v);
        // In sloppy code, deleting a non-configurable property returns false instead of throwing,
        // so the function can test the result. The condition names.length > 1 keeps an object
        // without enumerable properties from passing with the loop never entered.
        EXPECT_TRUE(eval(R"(
            (function() {
                var names = Object.keys(made);
                for (var i = 0; i < names.length; i++) {
                    if (delete made[names[i]]) return false;
                    made[names[i]] = 42;
                    if (made[names[i]] !== 42) return false;
                }
                return names.length > 1 && Object.getPrototypeOf(made) === Object.prototype;
            })()
        )")
                        .toBoolean())
            << json(v);
    }
    // Strict code is told about the failed delete.
    EXPECT_TRUE(eval("'use strict'; try { delete made.a; false } catch (e) { e instanceof TypeError }").toBoolean());
}

// Number.isNaN doesn't convert its argument, so an undefined x would fail here, where the global
// isNaN would let it through.
TEST_F(GeometryConversions, NaNBecomesTheScriptNaN) {
    JS::RootedValue v(cx, Vec2_to_jsval(cx, Vec2(kNaN, 1)));
    setGlobal("made", v);
    EXPECT_TRUE(eval("Number.isNaN(made.x) && made.y === 1").toBoolean());
}

// ---------------------------------------------------------------------------------------------
// Script to native: points and the like

TEST_F(GeometryConversions, Vec2RefusesNaNWhilePointAcceptsIt) {
    auto xy = [](const Vec2& v) { return std::array<double, 2>{v.x, v.y}; };
    const Vec2 sentinel(-7, -7);
    // A missing or non-numeric property becomes NaN, and NaN is what this conversion refuses; an
    // array fails the same way because it has no x or y. Numeric strings and booleans convert as
    // in script. Infinity is allowed: 1e40 is too large for a float and is stored as INFINITY.
    runTable<Vec2, 2>("jsval_to_Vec2", jsval_to_Vec2, xy,
                      {
                          Row<2>{"({x: 1, y: 2})", std::array<double, 2>{1, 2}},
                          Row<2>{"({x: '3', y: true})", std::array<double, 2>{3, 1}},
                          Row<2>{"({x: 0.1, y: 1e40})", std::array<double, 2>{0.1f, INFINITY}},
                          Row<2>{"({x: 1})", std::nullopt},
                          Row<2>{"({x: 1, y: 'a'})", std::nullopt},
                          Row<2>{"[1, 2]", std::nullopt},
                          Row<2>{"5", std::nullopt},
                          Row<2>{"null", std::nullopt},
                          Row<2>{"undefined", std::nullopt},
                          Row<2>{"'xy'", std::nullopt},
                      },
                      sentinel);
    // The same input shapes with the NaN check gone: a missing y is stored as NaN and an array
    // gives two NaNs. Primitives are still refused, since there is no object to read from.
    runTable<Vec2, 2>("jsval_to_Point", jsval_to_Point, xy,
                      {
                          Row<2>{"({x: 1, y: 2})", std::array<double, 2>{1, 2}},
                          Row<2>{"({x: 1})", std::array<double, 2>{1, NaN}},
                          Row<2>{"[1, 2]", std::array<double, 2>{NaN, NaN}},
                          Row<2>{"5", std::nullopt},
                          Row<2>{"null", std::nullopt},
                      },
                      sentinel);
    // Primitives are turned into wrapper objects first, and those have no x or y, so 5 succeeds
    // with two NaNs. null and undefined can't be boxed; they raise an exception, so the next test
    // covers them.
    runTable<Vec2, 2>("jsval_to_CCPoint", jsval_to_CCPoint, xy,
                      {
                          Row<2>{"({x: 1, y: 2})", std::array<double, 2>{1, 2}},
                          Row<2>{"5", std::array<double, 2>{NaN, NaN}},  // boxed
                          Row<2>{"'text'", std::array<double, 2>{NaN, NaN}},
                      },
                      sentinel);
}

TEST_F(GeometryConversions, CCPointReportsAMissingObject) {
    for (const char* expr : {"null", "undefined"}) {
        SCOPED_TRACE(expr);
        // Without this, the line logged for null would satisfy the check for undefined.
        logLines.clear();
        JS::RootedValue v(cx, eval(expr));
        Vec2 out(5, 5);
        EXPECT_FALSE(jsval_to_CCPoint(cx, v, &out));
        EXPECT_EQ(out, Vec2(5, 5));
        // The failure shows in two places, a log line naming the function and a pending exception,
        // and both are checked.
        EXPECT_TRUE(logged("Function: jsval_to_CCPoint"));
        EXPECT_EQ(takeException(), "Not a valid JS object");
    }
}

TEST_F(GeometryConversions, SizesRectsAndVectors) {
    // Size and Rect follow the lenient rule of jsval_to_Point: a missing property gives NaN and
    // the conversion still succeeds, while a primitive is refused.
    runTable<engine::Size, 2>(
        "jsval_to_Size", jsval_to_Size,
        [](const engine::Size& s) {
            return std::array<double, 2>{s.width, s.height};
        },
        {
            Row<2>{"({width: '10', height: 20})", std::array<double, 2>{10, 20}},
            Row<2>{"({})", std::array<double, 2>{NaN, NaN}},
            Row<2>{"7", std::nullopt},
        },
        engine::Size(-1, -1));
    runTable<engine::Rect, 4>(
        "jsval_to_Rect", jsval_to_Rect,
        [](const engine::Rect& r) {
            return std::array<double, 4>{r.origin.x, r.origin.y, r.size.width, r.size.height};
        },
        {
            Row<4>{"({x: 1, y: 2, width: 3, height: 4})", std::array<double, 4>{1, 2, 3, 4}},
            Row<4>{"({x: 1, y: 2})", std::array<double, 4>{1, 2, NaN, NaN}},
            Row<4>{"null", std::nullopt},
        },
        engine::Rect(-1, -1, -1, -1));
    // Vec3, Vec4 and Quaternion follow the strict rule of jsval_to_Vec2: one NaN component,
    // whether missing or given as NaN, refuses the whole record.
    runTable<engine::Vec3, 3>(
        "jsval_to_Vec3", jsval_to_Vec3,
        [](const engine::Vec3& v) {
            return std::array<double, 3>{v.x, v.y, v.z};
        },
        {
            Row<3>{"({x: 1, y: 2, z: -3.5})", std::array<double, 3>{1, 2, -3.5}},
            Row<3>{"({x: 1, y: 2})", std::nullopt},
            Row<3>{"({x: 1, y: 2, z: NaN})", std::nullopt},
            Row<3>{"[1, 2, 3]", std::nullopt},
        },
        engine::Vec3(-1, -1, -1));
    runTable<engine::Vec4, 4>(
        "jsval_to_Vec4", jsval_to_Vec4,
        [](const engine::Vec4& v) {
            return std::array<double, 4>{v.x, v.y, v.z, v.w};
        },
        {
            Row<4>{"({x: 1, y: 2, z: 3, w: 4})", std::array<double, 4>{1, 2, 3, 4}},
            Row<4>{"({x: 1, y: 2, z: 3})", std::nullopt},
        },
        engine::Vec4(-1, -1, -1, -1));
    runTable<engine::Quaternion, 4>(
        "jsval_to_Quaternion", jsval_to_Quaternion,
        [](const engine::Quaternion& q) {
            return std::array<double, 4>{q.x, q.y, q.z, q.w};
        },
        {
            Row<4>{"({x: 0, y: 0.5, z: 0, w: 0.5})", std::array<double, 4>{0, 0.5, 0, 0.5}},
            Row<4>{"({x: 0, y: 0, z: 0})", std::nullopt},
        },
        engine::Quaternion(-1, -1, -1, -1));
    // The script side names these x and y although the native fields are u and v. An object with u
    // and v therefore reads as two NaNs and is refused.
    runTable<engine::Tex2F, 2>(
        "jsval_to_Tex2F", jsval_to_Tex2F,
        [](const engine::Tex2F& t) {
            return std::array<double, 2>{t.u, t.v};
        },
        {
            Row<2>{"({x: 0.25, y: 1})", std::array<double, 2>{0.25, 1}},
            Row<2>{"({u: 0.25, v: 1})", std::nullopt},
        },
        engine::Tex2F(-1, -1));
    // Lenient like Size, but in double precision. Through a float, 1e300 would become infinity and
    // the timestamp would lose its fraction.
    runTable<engine::Acceleration, 4>(
        "jsval_to_Acceleration", jsval_to_Acceleration,
        [](const engine::Acceleration& a) {
            return std::array<double, 4>{a.x, a.y, a.z, a.timestamp};
        },
        {
            // Doubles are kept, not narrowed.
            Row<4>{"({x: 0.1, y: -9.81, z: 1e300, timestamp: 123456789.123})",
                   std::array<double, 4>{0.1, -9.81, 1e300, 123456789.123}},
            Row<4>{"({x: 1})", std::array<double, 4>{1, NaN, NaN, NaN}},
            Row<4>{"false", std::nullopt},
        },
        engine::Acceleration(-1, -1, -1, -1));
}

TEST_F(GeometryConversions, AllPropertiesAreReadBeforeAnyIsConverted) {
    // Each getter logs its read and returns an object whose valueOf logs the later conversion to a
    // number, so the two phases can be told apart in one list.
    JS::RootedValue v(cx, eval(R"(
        globalThis.order = [];
        ({
            get x() { order.push('get x'); return {valueOf() { order.push('x'); return 1; }}; },
            get y() { order.push('get y'); return {valueOf() { order.push('y'); return 2; }}; },
        })
    )"));
    Vec2 out;
    ASSERT_TRUE(jsval_to_Vec2(cx, v, &out));
    EXPECT_EQ(out, Vec2(1, 2));
    // Reading and converting one property at a time would give "get x,x,get y,y" instead. Script
    // with side effects can observe the difference.
    EXPECT_EQ(utf8(eval("order.join()")), "get x,get y,x,y");
}

TEST_F(GeometryConversions, ThrowingPropertiesFailWithTheirException) {
    // The getter throws while the property is being read. jsval_to_Point accepts NaN, so the false
    // result can only come from the exception.
    JS::RootedValue v(cx, eval("({get x() { throw new Error('gx'); }, y: 1})"));
    Vec2 out(9, 9);
    EXPECT_FALSE(jsval_to_Point(cx, v, &out));
    EXPECT_EQ(out, Vec2(9, 9));
    EXPECT_EQ(takeException(), "gx");

    // Here both reads succeed and the conversion of y throws. x was already good, yet out must
    // keep its 9, 9.
    v = eval("({x: 1, y: {valueOf() { throw new Error('vy'); }}})");
    EXPECT_FALSE(jsval_to_Vec2(cx, v, &out));
    EXPECT_EQ(out, Vec2(9, 9));
    EXPECT_EQ(takeException(), "vy");
}

// ---------------------------------------------------------------------------------------------
// Colours and blend functions

TEST_F(GeometryConversions, ByteColoursKeepTheLowEightBits) {
    // The explicit double() is needed because going from an integer to double inside braces counts
    // as narrowing and wouldn't compile.
    auto rgb = [](const engine::Color3B& c) { return std::array<double, 3>{double(c.r), double(c.g), double(c.b)}; };
    // The fraction is dropped, then the low byte is kept: 300 is 256 + 44 and gives 44, -1 gives
    // 255, and -255.5 becomes -255 and gives 1. Missing, NaN and infinite components give 0 rather
    // than a refusal. 3e9 is 0xB2D05E00, whose low byte is 0 as well.
    runTable<engine::Color3B, 3>("jsval_to_Color3B", jsval_to_Color3B, rgb,
                                 {
                                     Row<3>{"({r: 256, g: -1, b: 12.7})", std::array<double, 3>{0, 255, 12}},
                                     Row<3>{"({r: 1, g: 2})", std::array<double, 3>{1, 2, 0}},
                                     Row<3>{"({r: 300, g: 255.9, b: NaN})", std::array<double, 3>{44, 255, 0}},
                                     Row<3>{"({r: 3e9, g: -3e9, b: '7'})", std::array<double, 3>{0, 0, 7}},
                                     Row<3>{"({r: -255.5, g: 511, b: Infinity})", std::array<double, 3>{1, 255, 0}},
                                     Row<3>{"5", std::nullopt},
                                 },
                                 engine::Color3B(9, 9, 9));
    // A missing alpha becomes 0, fully transparent, and not 255; an alpha of 256 wraps to 0 too.
    runTable<engine::Color4B, 4>(
        "jsval_to_Color4B", jsval_to_Color4B,
        [](const engine::Color4B& c) {
            return std::array<double, 4>{double(c.r), double(c.g), double(c.b), double(c.a)};
        },
        {
            Row<4>{"({r: 1, g: 2, b: 3, a: 256})", std::array<double, 4>{1, 2, 3, 0}},
            Row<4>{"({r: 1, g: 2, b: 3})", std::array<double, 4>{1, 2, 3, 0}},
            Row<4>{"null", std::nullopt},
        },
        engine::Color4B(9, 9, 9, 9));
}

TEST_F(GeometryConversions, FloatColoursAreScaledBy255) {
    // Components are divided by 255 and not clamped, so 510 gives 2 and -255 gives -1. A missing
    // alpha is stored as NaN, unlike the byte colours, where it becomes 0. The expected quotients
    // are computed in float because the comparison is exact.
    runTable<engine::Color4F, 4>(
        "jsval_to_Color4F", jsval_to_Color4F,
        [](const engine::Color4F& c) {
            return std::array<double, 4>{c.r, c.g, c.b, c.a};
        },
        {
            Row<4>{"({r: 255, g: 0, b: 51, a: 255})", std::array<double, 4>{1, 0, 51.0f / 255.0f, 1}},
            Row<4>{"({r: 510, g: -255, b: 0, a: 127.5})", std::array<double, 4>{2, -1, 0, 127.5f / 255.0f}},
            Row<4>{"({r: 255, g: 255, b: 255})", std::array<double, 4>{1, 1, 1, NaN}},
            Row<4>{"'red'", std::nullopt},
        },
        engine::Color4F(-1, -1, -1, -1));
    // Ties this table to the native-to-script one, where a component of 0.2f comes out as 51.
    EXPECT_FLOAT_EQ(51.0f / 255.0f, 0.2f);

    // Every integer from 0 to 255 survives script -> native -> script.
    for (int i = 0; i <= 255; ++i) {
        // Color4F_to_jsval truncates, so if i / 255 * 255 came out a hair below i, script would
        // get i - 1. Whether rounding does that depends on i, which is why the whole range is
        // tried.
        JS::RootedValue v(cx, eval(("({r: " + std::to_string(i) + ", g: 0, b: 0, a: 255})").c_str()));
        engine::Color4F c;
        ASSERT_TRUE(jsval_to_Color4F(cx, v, &c));
        v = Color4F_to_jsval(cx, c);
        JS::RootedObject obj(cx, &v.toObject());
        JS::RootedValue r(cx);
        ASSERT_TRUE(JS_GetProperty(cx, obj, "r", &r));
        // toInt32 may only be called on a value that holds an int32, so the type is settled first.
        ASSERT_TRUE(r.isInt32());
        EXPECT_EQ(r.toInt32(), i);
    }
}

TEST_F(GeometryConversions, BlendFuncsAndAlpha) {
    // Unlike the byte colours, these wrap modulo 2^32: -1 gives 4294967295, and 4294967297, which
    // is 2^32 + 1, gives 1. NaN and a missing property give 0.
    runTable<engine::BlendFunc, 2>(
        "jsval_to_BlendFunc", jsval_to_BlendFunc,
        [](const engine::BlendFunc& b) {
            return std::array<double, 2>{double(b.src), double(b.dst)};
        },
        {
            Row<2>{"({src: 1, dst: 771})", std::array<double, 2>{1, 771}},
            Row<2>{"({src: -1, dst: 4294967297})", std::array<double, 2>{4294967295.0, 1}},
            Row<2>{"({src: NaN})", std::array<double, 2>{0, 0}},
            Row<2>{"1", std::nullopt},
        },
        engine::BlendFunc{9, 9});

    // expected counts only when ok is true; a refused row is compared with the starting value of
    // out instead.
    struct Case {
        const char* expr;
        bool ok;
        int32_t expected;
    };
    // A property that is there but has no int32 value, such as NaN, text or 3e9, succeeds with
    // INT32_MIN. A property that is missing or undefined fails. Inherited properties and getters
    // count as present.
    const Case alpha[] = {
        {"({a: 128.9})", true, 128},
        {"({a: NaN})", true, INT32_MIN},
        {"({a: 'x'})", true, INT32_MIN},
        {"({a: 3e9})", true, INT32_MIN},
        {"Object.create({a: 7})", true, 7},
        {"({get a() { return 9; }})", true, 9},
        {"({})", false, 0},
        {"({a: undefined})", false, 0},
        {"null", false, 0},
        {"200", false, 0},
    };
    for (const auto& c : alpha) {
        SCOPED_TRACE(c.expr);
        JS::RootedValue v(cx, eval(c.expr));
        // -5 isn't an expected result of any row, so finding it afterwards means that out was not
        // written.
        int32_t out = -5;
        EXPECT_EQ(jsval_to_color_alpha(cx, v, &out), c.ok);
        EXPECT_EQ(out, c.ok ? c.expected : -5);
    }
}

TEST_F(GeometryConversions, ObjectToColor3BNeverFails) {
    struct Case {
        const char* expr;
        engine::Color3B expected;
    };
    // The same low-byte rule as jsval_to_Color3B: 300 gives 44 and -1 gives 255. Text turns into
    // NaN and so 0, null into 0 and true into 1.
    const Case table[] = {
        {"({r: 300, g: 1.9, b: -1})", engine::Color3B(44, 1, 255)},
        {"({})", engine::Color3B(0, 0, 0)},
        {"({r: 'x', g: null, b: true})", engine::Color3B(0, 0, 1)},
    };
    // The function takes an object, not a value, so each expression has to evaluate to one:
    // toObject is valid only for object values.
    for (const auto& c : table) {
        JS::RootedObject obj(cx, &eval(c.expr).toObject());
        EXPECT_EQ(jsobject_to_Color3B(cx, obj), c.expected) << c.expr;
    }
    // A component whose valueOf throws gives 0; the exception is left for the caller to see.
    JS::RootedObject obj(cx, &eval("({r: 5, g: {valueOf() { throw new Error('g'); }}, b: 6})").toObject());
    // b still arrives as 6 after g has thrown, so the exception doesn't cut the conversion short.
    // The returned colour alone doesn't show that anything failed; a caller has to check for a
    // pending exception.
    EXPECT_EQ(jsobject_to_Color3B(cx, obj), engine::Color3B(5, 0, 6));
    EXPECT_EQ(takeException(), "g");
}

// ---------------------------------------------------------------------------------------------
// Transforms

TEST_F(GeometryConversions, AffineTransformBoxesPrimitives) {
    auto parts = [](const engine::AffineTransform& t) { return std::array<double, 6>{t.a, t.b, t.c, t.d, t.tx, t.ty}; };
    // Primitives are boxed as in jsval_to_CCPoint, so 5 gives six NaNs. null and undefined differ
    // from it, though: they are refused here without an exception, which runTable checks.
    runTable<engine::AffineTransform, 6>(
        "jsval_to_AffineTransform", jsval_to_AffineTransform, parts,
        {
            Row<6>{"({a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6})", std::array<double, 6>{1, 2, 3, 4, 5, 6}},
            Row<6>{"5", std::array<double, 6>{NaN, NaN, NaN, NaN, NaN, NaN}},
            Row<6>{"({a: 1, d: 1})", std::array<double, 6>{1, NaN, NaN, 1, NaN, NaN}},
            Row<6>{"null", std::nullopt},
            Row<6>{"undefined", std::nullopt},
        },
        engine::__CCAffineTransformMake(9, 9, 9, 9, 9, 9));
}

TEST_F(GeometryConversions, Mat4NeedsSixteenNumbers) {
    engine::Mat4 sentinel;
    // -1 occurs in none of the arrays below, so an element that still holds it was never written.
    for (float& f : sentinel.m) f = -1;

    JS::RootedValue v(cx, eval("Array.from({length: 16}, (_, i) => i + 0.5)"));
    engine::Mat4 m = sentinel;
    ASSERT_TRUE(jsval_to_Mat4(cx, v, &m));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i + 0.5f);

    // A wrong length fails at once, leaving the matrix as it was.
    struct Case {
        const char* expr;
        const char* message;
    };
    const Case lengths[] = {
        {"Array.from({length: 15}, (_, i) => i)", "array length error: 15, was expecting 16"},
        {"Array.from({length: 17}, (_, i) => i)", "array length error: 17, was expecting 16"},
        {"[]", "array length error: 0, was expecting 16"},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.expr);
        v = eval(c.expr);
        // Restored for each row, so the comparison with the sentinel speaks only for this call.
        m = sentinel;
        EXPECT_FALSE(jsval_to_Mat4(cx, v, &m));
        EXPECT_EQ(m, sentinel);
        EXPECT_EQ(takeException(), c.message);
        EXPECT_FALSE(reportLogged());  // raised only
    }

    // A non-number fails after storing what came before it.
    v = eval("var a = Array.from({length: 16}, (_, i) => i); a[3] = '3'; a");
    // Elements must be real numbers: the string '3' is refused here, although jsval_to_Vec2
    // converts it. Elements 0 to 2 are already stored by then and those from 3 on stay at -1, so
    // after a false result the matrix can be half written and shouldn't be used.
    m = sentinel;
    EXPECT_FALSE(jsval_to_Mat4(cx, v, &m));
    EXPECT_EQ(takeException(), "not supported type in matrix");
    EXPECT_EQ(m.m[0], 0);
    EXPECT_EQ(m.m[2], 2);
    EXPECT_EQ(m.m[3], -1);
    EXPECT_EQ(m.m[15], -1);

    // Not an array: silent failure.
    for (const char* expr : {"({length: 16})", "new Float32Array(16)", "16", "null"}) {
        // Only true arrays are taken: an object with a length and a typed array of the right size
        // are both refused. Unlike a wrong length, this raises nothing, so a caller can't count on
        // an exception after every false.
        v = eval(expr);
        m = sentinel;
        EXPECT_FALSE(jsval_to_Mat4(cx, v, &m)) << expr;
        EXPECT_EQ(m, sentinel);
        EXPECT_FALSE(JS_IsExceptionPending(cx)) << expr;
    }

    // Round trip.
    const engine::Mat4 t = engine::Mat4::createTranslation(1, 2, 3) * engine::Mat4::createScale(2, 2, 2);
    // The translation makes the product asymmetric, so swapping rows and columns in one direction
    // only would show up.
    v = Mat4_to_jsval(cx, t);
    ASSERT_TRUE(jsval_to_Mat4(cx, v, &m));
    EXPECT_EQ(m, t);
}

// ---------------------------------------------------------------------------------------------
// Composite records

const char* const kVertex = "({v3f: {x: 1, y: 2, z: 3}, c4b: {r: 10, g: 20, b: 30, a: 300}, t2f: {x: 0.5, y: 1}})";

TEST_F(GeometryConversions, VertexRecords) {
    JS::RootedValue v(cx, eval(kVertex));
    engine::V3F_C4B_T2F vertex;
    ASSERT_TRUE(jsval_to_V3F_C4B_T2F(cx, v, &vertex));
    EXPECT_EQ(vertex.vertices, engine::Vec3(1, 2, 3));
    // The nested colour follows the byte rule: an alpha of 300 is stored as 44.
    EXPECT_EQ(vertex.colors, engine::Color4B(10, 20, 30, 44));
    EXPECT_EQ(vertex.texCoords, engine::Tex2F(0.5f, 1));

    const char* failures[] = {
        "({v3f: {x: 1, y: 2, z: 3}, c4b: {r: 1, g: 2, b: 3, a: 4}})",               // no t2f
        "({v3f: {x: 1, y: 2}, c4b: {r: 1, g: 2, b: 3, a: 4}, t2f: {x: 0, y: 0}})",  // z is NaN
        "({v3f: {x: 1, y: 2, z: 3}, c4b: 5, t2f: {x: 0, y: 0}})",
        "7",
    };
    for (const char* expr : failures) {
        v = eval(expr);
        engine::V3F_C4B_T2F out;
        // Some of the failing inputs carry a good v3f of 1, 2, 3. Finding 9, 9, 9 afterwards shows
        // that the vertices are not stored when a later part of the record fails.
        out.vertices = engine::Vec3(9, 9, 9);
        EXPECT_FALSE(jsval_to_V3F_C4B_T2F(cx, v, &out)) << expr;
        EXPECT_EQ(out.vertices, engine::Vec3(9, 9, 9)) << expr;
    }

    // A rooted object without an initial value is null, and a null object must be refused like any
    // other bad input.
    JS::RootedObject none(cx);
    EXPECT_FALSE(jsval_to_V3F_C4B_T2F(cx, none, &vertex));
}

TEST_F(GeometryConversions, QuadsTakeFourCornersInOrder) {
    const std::string corner = kVertex;
    // Only bl differs from the other corners, so mixing it up with one of them changes the
    // vertices checked below.
    const std::string quad = "({tl: " + corner +
                             ", bl: {v3f: {x: 4, y: 5, z: 6}, c4b: {r: 0, g: 0, b: 0, a: 0}, "
                             "t2f: {x: 0, y: 0}}, tr: " +
                             corner + ", br: " + corner + "})";
    JS::RootedValue v(cx, eval(quad.c_str()));
    engine::V3F_C4B_T2F_Quad out;
    ASSERT_TRUE(jsval_to_V3F_C4B_T2F_Quad(cx, v, &out));
    EXPECT_EQ(out.tl.vertices, engine::Vec3(1, 2, 3));
    EXPECT_EQ(out.bl.vertices, engine::Vec3(4, 5, 6));
    EXPECT_EQ(out.br.colors, engine::Color4B(10, 20, 30, 44));

    // tl and bl are valid and tr is not, so the conversion fails after good corners, and tl must
    // still be unwritten.
    const std::string broken = "({tl: " + corner + ", bl: " + corner + ", tr: 5, br: " + corner + "})";
    v = eval(broken.c_str());
    engine::V3F_C4B_T2F_Quad untouched;
    untouched.tl.vertices = engine::Vec3(9, 9, 9);
    EXPECT_FALSE(jsval_to_V3F_C4B_T2F_Quad(cx, v, &untouched));
    EXPECT_EQ(untouched.tl.vertices, engine::Vec3(9, 9, 9));
}

TEST_F(GeometryConversions, OrientedBoxesAndRays) {
    const char* box =
        "({center: {x: 1, y: 2, z: 3}, xAxis: {x: 1, y: 0, z: 0}, yAxis: {x: 0, y: 1, z: 0}, "
        "zAxis: {x: 0, y: 0, z: 1}, extents: {x: 2, y: 3, z: 4}, extentX: {x: 2, y: 0, z: 0}, "
        "extentY: {x: 0, y: 3, z: 0}, extentZ: {x: 0, y: 0, z: 4}})";
    JS::RootedValue v(cx, eval(box));
    engine::OBB obb;
    ASSERT_TRUE(jsval_to_OBB(cx, v, &obb));
    EXPECT_EQ(obb.center, engine::Vec3(1, 2, 3));
    EXPECT_EQ(obb.extents, engine::Vec3(2, 3, 4));
    EXPECT_EQ(obb.extentZ, engine::Vec3(0, 0, 4));
    // The box is aligned with the axes and reaches from centre minus extents to centre plus
    // extents: x from -1 to 3, y from -1 to 5, z from -1 to 7. The first point lies inside on each
    // axis; the second leaves it on x alone, with 3.5.
    EXPECT_TRUE(obb.containPoint(engine::Vec3(2.5f, 4.5f, 6.5f)));
    EXPECT_FALSE(obb.containPoint(engine::Vec3(3.5f, 2, 3)));

    // One missing part refuses the whole box. The centre in the input is valid, yet the native box
    // keeps its default one.
    v = eval((std::string("var b = ") + box + "; delete b.extents; b").c_str());
    engine::OBB untouched;
    EXPECT_FALSE(jsval_to_OBB(cx, v, &untouched));
    EXPECT_EQ(untouched.center, engine::Vec3());

    v = eval("({origin: {x: 1, y: 1, z: 1}, direction: {x: 0, y: 0, z: -5}})");
    engine::Ray ray;
    ASSERT_TRUE(jsval_to_Ray(cx, v, &ray));
    EXPECT_EQ(ray.origin, engine::Vec3(1, 1, 1));
    EXPECT_EQ(ray.direction, engine::Vec3(0, 0, -1));  // stored normalised
    v = eval("({origin: {x: 1, y: 1, z: 1}})");
    EXPECT_FALSE(jsval_to_Ray(cx, v, &ray));
    v = eval("null");
    EXPECT_FALSE(jsval_to_Ray(cx, v, &ray));
}

// ---------------------------------------------------------------------------------------------
// Arrays of points and vertices

TEST_F(GeometryConversions, PointBuffers) {
    engine::Vec2* points = nullptr;
    // -1 tells an untouched count from the 0 that an empty array gives.
    int count = -1;
    JS::RootedValue v(cx, eval("[{x: 1, y: 2}, 7]"));
    // The second element is a primitive, which a point refuses. The caller is left with no buffer
    // to free, and count is unchanged too.
    EXPECT_FALSE(jsval_to_Vec2_buffer(cx, v, &points, &count));
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(count, -1);

    v = eval("[]");
    ASSERT_TRUE(jsval_to_Vec2_buffer(cx, v, &points, &count));
    EXPECT_EQ(count, 0);
    // On success the buffer belongs to the caller and is released with delete[], which also
    // accepts a null pointer, so the empty case needs no branch.
    delete[] points;
    points = nullptr;

    v = eval("[{x: 1, y: 2}, {x: 3}]");  // points accept NaN
    ASSERT_TRUE(jsval_to_Vec2_buffer(cx, v, &points, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(points[0], Vec2(1, 2));
    EXPECT_EQ(points[1].x, 3);
    EXPECT_TRUE(std::isnan(points[1].y));
    delete[] points;

    for (const char* bad : {"({length: 1, 0: {x: 1, y: 2}})", "null"}) {
        // The pointer still holds the address freed above, so without this reset the check for
        // nullptr would fail even when the conversion left it alone.
        points = nullptr;
        v = eval(bad);
        EXPECT_FALSE(jsval_to_Vec2_buffer(cx, v, &points, &count)) << bad;
        EXPECT_EQ(points, nullptr);
    }
}

TEST_F(GeometryConversions, PointVectorsKeepFailedElements) {
    std::vector<Vec2> out;
    JS::RootedValue v(cx, eval("[{x: 1, y: 2}, {x: 3}]"));
    EXPECT_FALSE(jsval_to_Vec2_vector(cx, v, &out));
    // The vector uses the strict Vec2 rule, so {x: 3} fails here although the buffer accepts it.
    // The result is false, but the element keeps its place as a default Vec2(0, 0), so indexes
    // still match the script array.
    EXPECT_EQ(out, std::vector<Vec2>({Vec2(1, 2), Vec2(0, 0)}));

    out.clear();
    v = eval("[{x: 1, y: 2}, {x: 3, y: 4}]");
    ASSERT_TRUE(jsval_to_Vec2_vector(cx, v, &out));
    EXPECT_EQ(out, std::vector<Vec2>({Vec2(1, 2), Vec2(3, 4)}));

    out.clear();
    // The getter throws when element 1 itself is fetched, before there is a value to convert, and
    // that exception has to reach the caller.
    v = eval("Object.defineProperty([{x: 1, y: 2}, 0], 1, {get() { throw new Error('element'); }})");
    EXPECT_FALSE(jsval_to_Vec2_vector(cx, v, &out));
    EXPECT_EQ(takeException(), "element");

    std::vector<engine::V3F_C4B_T2F> vertices;
    v = eval((std::string("[") + kVertex + ", 5, " + kVertex + "]").c_str());
    EXPECT_FALSE(jsval_to_V3F_C4B_T2F_vector(cx, v, &vertices));
    // A bad middle element doesn't stop the loop: the third vertex is still converted, and the
    // second stays at its defaults. The size is asserted first because the lines below index into
    // the vector.
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0].vertices, engine::Vec3(1, 2, 3));
    EXPECT_EQ(vertices[1].vertices, engine::Vec3());
    EXPECT_EQ(vertices[2].colors, engine::Color4B(10, 20, 30, 44));
}

}  // namespace
