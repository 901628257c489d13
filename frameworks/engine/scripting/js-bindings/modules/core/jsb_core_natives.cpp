/*
 * Checks and converts script arguments for engine calls that take a raw pointer with a separate
 * count, and turns viewports into plain script objects and back. Each native resolves its engine
 * object from `this`, checks how many arguments came, and converts them into locals that live
 * until the engine call returns. The three drawing natives share one helper that compares the
 * count with the points really converted; the value-map native compares its count with the text in
 * the same way. A refused call reports an error and returns false before the engine is reached.
 */
#include "jsb_core_natives.h"

#include <js/PropertyAndElement.h>

#include <vector>

#include "2d/DrawNode.h"
#include "jsb_generated_support.h"
#include "platform/FileUtils.h"

namespace {

// The points of an array, and its count when that count is within the array.
bool pointsWithCount(JSContext* cx, JS::HandleValue points, JS::HandleValue count, std::vector<engine::Vec2>* out,
                     long long* n, bool isSigned) {
    // The points are converted first because the count is judged against what actually arrived in
    // `out`. The count is converted even if the points failed, so both conversions run on every
    // call.
    bool ok = jsval_to_Vec2_vector(cx, points, out);
    // The caller picks the signedness of the engine parameter it will fill, so the later cast back
    // from long long to int or unsigned int loses nothing.
    if (isSigned) {
        int32_t c = 0;
        ok = jsval_to_int32_t(cx, count, &c) && ok;
        *n = c;
    } else {
        uint32_t c = 0;
        ok = jsval_to_uint32_t(cx, count, &c) && ok;
        *n = c;
    }
    // A long long holds every int32_t and uint32_t value, so nothing wraps before the comparison.
    // With three points, counts 0 to 3 pass, while 4, -1 and 4294967295 are refused. A count
    // smaller than the array is allowed and draws only the leading points.
    return ok && *n >= 0 && static_cast<unsigned long long>(*n) <= out->size();
}

// An empty vector yields a definite null pointer. pointsWithCount has then accepted no count but
// 0, so null is never paired with a positive count.
const engine::Vec2* storage(const std::vector<engine::Vec2>& v) { return v.empty() ? nullptr : v.data(); }

}  // namespace

// Two overloads told apart by the number of arguments: (points, count, size, color) and (points,
// count, color). The && chain stops at the first argument that does not convert, and the engine is
// called only once the whole chain has succeeded.
bool js_engine_DrawNode_drawPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* cobj = jsb_this_native<engine::DrawNode>(cx, args);
    if (!cobj) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_DrawNode_drawPoints",
                                "js_engine_DrawNode_drawPoints : Invalid Native Object");
        return false;
    }
    JSBArgState state;
    std::vector<engine::Vec2> points;
    long long count = 0;
    if (argc == 4) {
        float size = 0;
        engine::Color4F color;
        if (pointsWithCount(cx, args[0], args[1], &points, &count, false) && jsb_arg(cx, args[2], &size, state) &&
            jsb_arg(cx, args[3], &color, state)) {
            cobj->drawPoints(storage(points), static_cast<unsigned int>(count), size, color);
            args.rval().setUndefined();
            return true;
        }
    }
    if (argc == 3) {
        points.clear();
        engine::Color4F color;
        if (pointsWithCount(cx, args[0], args[1], &points, &count, false) && jsb_arg(cx, args[2], &color, state)) {
            cobj->drawPoints(storage(points), static_cast<unsigned int>(count), color);
            args.rval().setUndefined();
            return true;
        }
    }
    // Reached with any count other than 3 or 4, and also when an argument of a matching overload
    // did not convert, so this one message covers both cases.
    JS_ReportErrorUTF8(cx, "js_engine_DrawNode_drawPoints : wrong number of arguments");
    return false;
}

bool js_engine_DrawNode_drawPolygon(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* cobj = jsb_this_native<engine::DrawNode>(cx, args);
    if (!cobj) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_DrawNode_drawPolygon",
                                "js_engine_DrawNode_drawPolygon : Invalid Native Object");
        return false;
    }
    if (argc != 5) {
        JS_ReportErrorUTF8(cx, "js_engine_DrawNode_drawPolygon : wrong number of arguments: %d, was expecting %d", argc,
                           5);
        return false;
    }
    JSBArgState state;
    std::vector<engine::Vec2> points;
    long long count = 0;
    engine::Color4F fill, border;
    float width = 0;
    // The engine takes a signed count here, hence the signed conversion, under which a negative
    // count is refused. In the lines below the conversion stands left of `&& ok`, so each argument
    // is still converted after an earlier one failed and the failure is kept.
    bool ok = pointsWithCount(cx, args[0], args[1], &points, &count, true);
    ok = jsb_arg(cx, args[2], &fill, state) && ok;
    ok = jsb_arg(cx, args[3], &width, state) && ok;
    ok = jsb_arg(cx, args[4], &border, state) && ok;
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_DrawNode_drawPolygon",
                                "js_engine_DrawNode_drawPolygon : Error processing arguments");
        return false;
    }
    cobj->drawPolygon(storage(points), static_cast<int>(count), fill, width, border);
    args.rval().setUndefined();
    return true;
}

bool js_engine_DrawNode_drawSolidPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* cobj = jsb_this_native<engine::DrawNode>(cx, args);
    if (!cobj) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_DrawNode_drawSolidPoly",
                                "js_engine_DrawNode_drawSolidPoly : Invalid Native Object");
        return false;
    }
    if (argc != 3) {
        JS_ReportErrorUTF8(cx, "js_engine_DrawNode_drawSolidPoly : wrong number of arguments: %d, was expecting %d",
                           argc, 3);
        return false;
    }
    JSBArgState state;
    std::vector<engine::Vec2> points;
    long long count = 0;
    engine::Color4F color;
    bool ok = pointsWithCount(cx, args[0], args[1], &points, &count, false);
    ok = jsb_arg(cx, args[2], &color, state) && ok;
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_DrawNode_drawSolidPoly",
                                "js_engine_DrawNode_drawSolidPoly : Error processing arguments");
        return false;
    }
    // The engine gets a pointer into the local vector, which is valid only for the duration of
    // this call.
    cobj->drawSolidPoly(storage(points), static_cast<unsigned int>(count), color);
    args.rval().setUndefined();
    return true;
}

bool js_engine_FileUtils_getValueMapFromData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* cobj = jsb_this_native<engine::FileUtils>(cx, args);
    if (!cobj) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_FileUtils_getValueMapFromData",
                                "js_engine_FileUtils_getValueMapFromData : Invalid Native Object");
        return false;
    }
    if (argc != 2) {
        JS_ReportErrorUTF8(
            cx, "js_engine_FileUtils_getValueMapFromData : wrong number of arguments: %d, was expecting %d", argc, 2);
        return false;
    }
    // The text is copied into a local string, whose size in bytes is the limit for the count. For
    // a text of 10 bytes a count of 10 passes and 11 is refused.
    std::string data;
    int32_t count = 0;
    bool ok = jsval_to_string(cx, args[0], &data);
    ok = jsval_to_int32_t(cx, args[1], &count) && ok;
    // The engine reads count bytes of the text: never more than it has.
    if (!ok || (count > 0 && static_cast<size_t>(count) > data.size())) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_FileUtils_getValueMapFromData",
                                "js_engine_FileUtils_getValueMapFromData : Error processing arguments");
        return false;
    }
    engine::ValueMap map = cobj->getValueMapFromData(data.c_str(), count);
    args.rval().set(ValueMap_to_jsval(cx, map));
    return true;
}

// ---------------------------------------------------------------------------------------------

bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::experimental::Viewport* out, JSBArgState&) {
    // All four numbers are gathered before `out` is written, so a failed conversion leaves the
    // caller's viewport as it was.
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    double f[4];
    // The order of the names must match the constructor's parameters, because f[i] is passed on by
    // position: f[0] is left and f[3] is height.
    const char* names[] = {"left", "bottom", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        JS::RootedValue p(cx);
        if (!JS_GetProperty(cx, obj, names[i], &p) || !jsb_number_arg(cx, p, &f[i])) return false;
    }
    *out = engine::experimental::Viewport(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                          static_cast<float>(f[3]));
    return true;
}

// Gives null when the object cannot be allocated. The property names are the ones jsb_from_jsval
// reads, so a viewport can go out to a script and come back; the two lists must change together.
// Widening float to double is exact.
JS::Value jsb_to_jsval(JSContext* cx, const engine::experimental::Viewport& v) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // One rooted value is reused for all four properties; it holds plain numbers.
    JS::RootedValue n(cx);
    n.setNumber(static_cast<double>(v._left));
    JS_SetProperty(cx, obj, "left", n);
    n.setNumber(static_cast<double>(v._bottom));
    JS_SetProperty(cx, obj, "bottom", n);
    n.setNumber(static_cast<double>(v._width));
    JS_SetProperty(cx, obj, "width", n);
    n.setNumber(static_cast<double>(v._height));
    JS_SetProperty(cx, obj, "height", n);
    return JS::ObjectValue(*obj);
}
