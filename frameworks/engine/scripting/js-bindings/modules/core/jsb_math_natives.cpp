// Point arithmetic on cc and a little 3D math on cc.math, in single precision.
#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include "js_manual_conversions.h"
#include "js_manual_conversions_detail.h"
#include "jsb_core_manual.h"
#include "jsb_report.h"
#include "math/Mat4.h"
#include "math/OBB.h"
#include "math/Quaternion.h"
#include "math/Ray.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace {

// The arguments of one call: every conversion runs, even after one failed; `ok` is checked once.
struct MathArgs {
    // Borrowed, like args, from the running native, so a MathArgs must not outlive the call that
    // built it.
    JSContext* cx;
    const JS::CallArgs& args;
    // Starts true and can only turn false: each reader ANDs its own outcome into it, so one bad
    // argument stays recorded however many good ones follow.
    bool ok = true;

    // The conversion stands to the left of &&, so it runs whatever ok already holds; the other way
    // round, a failure at argument 0 would skip argument 1. With a bad first and a good second
    // argument, ok goes true, false, false. The returned point means nothing once ok is false.
    engine::Vec2 point(unsigned i) {
        engine::Vec2 p;
        ok = jsval_to_Point(cx, args[i], &p) && ok;
        return p;
    }
    // Uses jsval_to_Vec2 where point uses jsval_to_Point, so the two need not accept the same
    // values. Only ccpNormalize reads its argument this way; swapping one for the other can change
    // which script values are refused.
    engine::Vec2 strictPoint(unsigned i) {
        engine::Vec2 p;
        ok = jsval_to_Vec2(cx, args[i], &p) && ok;
        return p;
    }
    // Reads a double and narrows it to float: a script's 0.1 becomes about 0.10000000149. The
    // start value of 0 keeps d defined should the conversion fail without writing it.
    float number(unsigned i) {
        double d = 0;
        ok = jsb_conv::toNumber(cx, args[i], &d) && ok;
        return static_cast<float>(d);
    }
    // This and the readers below keep point's pattern and return their local even after a failure.
    // A body that must not work on a bad value has to test ok itself, as ccobbGetCorners does.
    engine::Vec3 vec3(unsigned i) {
        engine::Vec3 v;
        ok = jsval_to_Vec3(cx, args[i], &v) && ok;
        return v;
    }
    engine::Vec4 vec4(unsigned i) {
        engine::Vec4 v;
        ok = jsval_to_Vec4(cx, args[i], &v) && ok;
        return v;
    }
    engine::Mat4 mat4(unsigned i) {
        engine::Mat4 m;
        ok = jsval_to_Mat4(cx, args[i], &m) && ok;
        return m;
    }
    engine::Quaternion quat(unsigned i) {
        engine::Quaternion q;
        ok = jsval_to_Quaternion(cx, args[i], &q) && ok;
        return q;
    }
    engine::OBB obb(unsigned i) {
        engine::OBB b;
        ok = jsval_to_OBB(cx, args[i], &b) && ok;
        return b;
    }
    engine::Ray ray(unsigned i) {
        engine::Ray r;
        ok = jsval_to_Ray(cx, args[i], &r) && ok;
        return r;
    }
};

// Returns true when the count is wrong, after reporting it. With accepted 2, three arguments pass
// if orMore is set and fail otherwise. Passing this check is what makes args[0] up to
// args[accepted - 1] exist for the readers.
bool countMismatch(JSContext* cx, unsigned argc, unsigned accepted, bool orMore) {
    if (orMore ? argc >= accepted : argc == accepted) return false;
    jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, accepted);
    return true;
}

// Returns false in every case so that mathNative can report and fail in one statement. __FILE__
// and __LINE__ expand here, giving the same position for all the math natives; name is what tells
// them apart.
bool failed(JSContext* cx, const char* name) {
    jsb_report_precondition(cx, __FILE__, __LINE__, name, "Error processing arguments");
    return false;
}

// Widening is exact, so scripts see the float's rounding: a result of 0.1f arrives as about
// 0.10000000149.
JS::Value floatResult(float f) { return jsb_conv::numberValue(static_cast<double>(f)); }

// One native: the count check, then `body` with the converted arguments; `body` sets the result.
template <typename Body>
bool mathNative(JSContext* cx, unsigned argc, JS::Value* vp, const char* name, unsigned accepted, bool orMore,
                Body body) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (countMismatch(cx, argc, accepted, orMore)) return false;
    MathArgs in{cx, args};
    // Rooted because a body may put a freshly made object here; a garbage collection must be able
    // to see and update the reference.
    JS::RootedValue result(cx);
    // The conversions happen inside body, so in.ok can only be read after it. A body may therefore
    // have computed with values that failed to convert; that result is dropped here and never
    // reaches the script.
    if (!body(in, &result) || !in.ok) return failed(cx, name);
    args.rval().set(result);
    return true;
}

// The body is taken as __VA_ARGS__ because braces do not shield commas from the preprocessor: a =
// in.point(0), b = in.point(1) would otherwise split into two macro arguments. It becomes a lambda
// that sees cx, in and out by these names, and #native turns the function's own name into the one
// used in error reports.
#define MATH_NATIVE(native, accepted, orMore, ...)                                                 \
    bool native(JSContext* cx, unsigned argc, JS::Value* vp) {                                     \
        return mathNative(cx, argc, vp, #native, accepted, orMore,                                 \
                          [cx](MathArgs& in, JS::MutableHandleValue out) -> bool { __VA_ARGS__ }); \
    }

}  // namespace

// ---- points ----

MATH_NATIVE(js_engine_ccpAdd, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(Point_to_jsval(cx, engine::Vec2(a.x + b.x, a.y + b.y)));
    return true;
})

MATH_NATIVE(js_engine_ccpDistanceSQ, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(floatResult(a.getDistanceSq(b)));
    return true;
})

MATH_NATIVE(js_engine_ccpDistance, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(floatResult(a.getDistance(b)));
    return true;
})

MATH_NATIVE(js_engine_ccpSub, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(Point_to_jsval(cx, engine::Vec2(a.x - b.x, a.y - b.y)));
    return true;
})

MATH_NATIVE(js_engine_ccpNeg, 1, false, {
    engine::Vec2 a = in.point(0);
    out.set(Point_to_jsval(cx, engine::Vec2(-a.x, -a.y)));
    return true;
})

MATH_NATIVE(js_engine_ccpMult, 2, false, {
    engine::Vec2 a = in.point(0);
    float s = in.number(1);
    out.set(Point_to_jsval(cx, engine::Vec2(a.x * s, a.y * s)));
    return true;
})

MATH_NATIVE(js_engine_ccpMidpoint, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(Point_to_jsval(cx, engine::Vec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f)));
    return true;
})

MATH_NATIVE(js_engine_ccpDot, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(floatResult(a.x * b.x + a.y * b.y));
    return true;
})

MATH_NATIVE(js_engine_ccpCross, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(floatResult(a.x * b.y - a.y * b.x));
    return true;
})

MATH_NATIVE(js_engine_ccpPerp, 1, false, {
    engine::Vec2 a = in.point(0);
    out.set(Point_to_jsval(cx, engine::Vec2(-a.y, a.x)));
    return true;
})

MATH_NATIVE(js_engine_ccpRPerp, 1, false, {
    engine::Vec2 a = in.point(0);
    out.set(Point_to_jsval(cx, engine::Vec2(a.y, -a.x)));
    return true;
})

MATH_NATIVE(js_engine_ccpProject, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(Point_to_jsval(cx, a.project(b)));
    return true;
})

MATH_NATIVE(js_engine_ccpRotate, 2, false, {
    engine::Vec2 a = in.point(0), b = in.point(1);
    out.set(Point_to_jsval(cx, a.rotate(b)));
    return true;
})

MATH_NATIVE(js_engine_ccpNormalize, 1, false, {
    engine::Vec2 a = in.strictPoint(0);
    a.normalize();
    out.set(Point_to_jsval(cx, a));
    return true;
})

MATH_NATIVE(js_engine_ccpClamp, 3, false, {
    engine::Vec2 p = in.point(0), min = in.point(1), max = in.point(2);
    out.set(Point_to_jsval(cx, p.getClampPoint(min, max)));
    return true;
})

MATH_NATIVE(js_engine_ccpLengthSQ, 1, false, {
    engine::Vec2 a = in.point(0);
    out.set(floatResult(a.getLengthSq()));
    return true;
})

MATH_NATIVE(js_engine_ccpLength, 1, false, {
    engine::Vec2 a = in.point(0);
    out.set(floatResult(a.getLength()));
    return true;
})

// ---- cc.math ----

MATH_NATIVE(js_engine_ccobbGetCorners, 1, false, {
    engine::OBB box = in.obb(0);
    if (!in.ok) return false;
    engine::Vec3 corners[8];
    box.getCorners(corners);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 8));
    if (!array) return false;
    JS::RootedValue corner(cx);
    for (uint32_t i = 0; i < 8; ++i) {
        // Kept in a rooted value because JS_SetElement can allocate, and a collection would
        // otherwise miss the new corner object.
        corner = Vec3_to_jsval(cx, corners[i]);
        // Leaving here abandons the part-filled array: out is not set yet, and mathNative turns
        // the false into its error report.
        if (!JS_SetElement(cx, array, i, corner)) return false;
    }
    out.setObject(*array);
    return true;
})

MATH_NATIVE(js_engine_ccobbIntersects, 2, false, {
    engine::OBB a = in.obb(0), b = in.obb(1);
    out.setBoolean(a.intersects(b));
    return true;
})

MATH_NATIVE(js_engine_ccrayIntersectsObb, 2, false, {
    engine::Ray ray = in.ray(0);
    engine::OBB box = in.obb(1);
    out.setBoolean(ray.intersects(box));
    return true;
})

MATH_NATIVE(js_engine_ccmat4CreateTranslation, 1, false, {
    engine::Vec3 t = in.vec3(0);
    out.set(Mat4_to_jsval(cx, engine::Mat4::createTranslation(t)));
    return true;
})

MATH_NATIVE(js_engine_ccmat4CreateRotation, 1, false, {
    engine::Quaternion q = in.quat(0);
    out.set(Mat4_to_jsval(cx, engine::Mat4::createRotation(q)));
    return true;
})

MATH_NATIVE(js_engine_ccmat4Multiply, 2, false, {
    engine::Mat4 a = in.mat4(0), b = in.mat4(1);
    out.set(Mat4_to_jsval(cx, a * b));
    return true;
})

MATH_NATIVE(js_engine_ccmat4MultiplyVec3, 2, false, {
    engine::Mat4 m = in.mat4(0);
    engine::Vec3 v = in.vec3(1);
    out.set(Vec3_to_jsval(cx, m.transformVector(v)));
    return true;
})

MATH_NATIVE(js_engine_ccmat4GetInversed, 1, false, {
    engine::Mat4 m = in.mat4(0);
    out.set(Mat4_to_jsval(cx, m.getInversed()));
    return true;
})

MATH_NATIVE(js_engine_ccmat4TransformVector, 2, true, {
    engine::Mat4 m = in.mat4(0);
    engine::Vec4 v = in.vec4(1);
    out.set(Vec4_to_jsval(cx, m.transformVector(v)));
    return true;
})

MATH_NATIVE(js_engine_ccmat4TransformPoint, 2, true, {
    engine::Mat4 m = in.mat4(0);
    engine::Vec3 p = in.vec3(1);
    engine::Vec4 r = m.transformVector(engine::Vec4(p.x, p.y, p.z, 1.0f));
    out.set(Vec3_to_jsval(cx, engine::Vec3(r.x, r.y, r.z)));
    return true;
})

MATH_NATIVE(js_engine_ccquatMultiply, 2, false, {
    engine::Quaternion a = in.quat(0), b = in.quat(1);
    out.set(Quaternion_to_jsval(cx, a * b));
    return true;
})
