/*
 * Turns script calls on program states and render textures into engine calls, and shader records
 * into script values. The two uniform setters are one template given different element types: it
 * finds the native state, converts the values into a vector that lives for the call, checks the
 * count against it and passes a plain pointer on. A first argument that works as a location is
 * preferred, and otherwise the whole conversion is tried again with a name. The two record
 * conversions give null for a null pointer instead of failing.
 */
#include "jsb_render_natives.h"

#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <vector>

#include "2d/RenderTexture.h"
#include "jsb_binding_tables.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Uniform.h"

namespace {

// __LINE__ is expanded here, so the recorded line is that of this definition and not of the check
// that fails later.
constexpr JSBNativeInfo kSetUniformVec2v{"js_engine_GLProgramState_setUniformVec2v", "engine::GLProgramState", __FILE__,
                                         __LINE__};
constexpr JSBNativeInfo kSetUniformVec3v{"js_engine_GLProgramState_setUniformVec3v", "engine::GLProgramState", __FILE__,
                                         __LINE__};
constexpr JSBNativeInfo kNewImage{"js_engine_RenderTexture_newImage", "engine::RenderTexture", __FILE__, __LINE__};

// Every element of an array by jsval_to_Vec3, appended in order; true only when the value is an
// array and every element converted.
bool vec3Vector(JSContext* cx, JS::HandleValue v, std::vector<engine::Vec3>* out) {
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) return false;
    uint32_t length = 0;
    if (!jsb_array_length(cx, array, &length)) return false;
    bool ok = true;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, array, i, &element)) return false;
        engine::Vec3 p;
        // The conversion stands before "&& ok" so that it still runs after an earlier element
        // failed. The vector therefore gets one entry per element even when the result is false,
        // and callers must not use it then.
        ok = jsval_to_Vec3(cx, element, &p) && ok;
        out->push_back(p);
    }
    return ok;
}

bool vec2Vector(JSContext* cx, JS::HandleValue v, std::vector<engine::Vec2>* out) {
    return jsval_to_Vec2_vector(cx, v, out);
}

// The location-then-name setters of arrays: (location or name, count, values).
template <typename T, bool (*Convert)(JSContext*, JS::HandleValue, std::vector<T>*),
          void (engine::GLProgramState::*ByLocation)(int, ssize_t, const T*),
          void (engine::GLProgramState::*ByName)(const std::string&, ssize_t, const T*)>
bool setUniformArray(JSContext* cx, unsigned argc, JS::Value* vp, const JSBNativeInfo& info) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* state = jsb_this_native<engine::GLProgramState>(cx, args);
    if (!state) return jsb_fail_invalid_native(cx, info);
    if (argc != 3) return jsb_fail_count(cx, info);
    // The count must lie within the values converted for the call, which live until it returns.
    auto values = [&](ssize_t* count, std::vector<T>* out) {
        // The sign is tested before the cast, since -1 as size_t would be a huge number. With
        // three converted values, counts 0 to 3 pass and 4 fails; a count of 2 sends only the
        // first two.
        return jsval_to_ssize_t(cx, args[1], count) && Convert(cx, args[2], out) && *count >= 0 &&
               static_cast<size_t>(*count) <= out->size();
    };
    int32_t location = 0;
    ssize_t count = 0;
    std::vector<T> converted;
    if (jsval_to_int32_t(cx, args[0], &location) && values(&count, &converted)) {
        (state->*ByLocation)(location, count, converted.empty() ? nullptr : converted.data());
        args.rval().setUndefined();
        return true;
    }
    std::string name;
    // Convert may append, as vec3Vector does. Without the clear, three values left by a failed
    // location attempt would become six here, and a count of 6 would pass for an array of three.
    converted.clear();
    if (jsval_to_string(cx, args[0], &name) && values(&count, &converted)) {
        (state->*ByName)(name, count, converted.empty() ? nullptr : converted.data());
        args.rval().setUndefined();
        return true;
    }
    return jsb_fail_count(cx, info);
}

bool setProperty(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue v) {
    return JS_SetProperty(cx, obj, name, v);
}

}  // namespace

bool js_engine_GLProgramState_setUniformVec2v(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The member name is given twice because the template's parameter types pick the overload: the
    // one taking an int location first, then the one taking a string name.
    return setUniformArray<engine::Vec2, vec2Vector, &engine::GLProgramState::setUniformVec2v,
                           &engine::GLProgramState::setUniformVec2v>(cx, argc, vp, kSetUniformVec2v);
}

bool js_engine_GLProgramState_setUniformVec3v(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setUniformArray<engine::Vec3, vec3Vector, &engine::GLProgramState::setUniformVec3v,
                           &engine::GLProgramState::setUniformVec3v>(cx, argc, vp, kSetUniformVec3v);
}

bool js_engine_RenderTexture_newImage(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* rt = jsb_this_native<engine::RenderTexture>(cx, args);
    if (!rt) return jsb_fail_invalid_native(cx, kNewImage);
    if (argc > 1) return jsb_fail_count_expecting(cx, kNewImage, argc, 0);
    // A missing argument means true, but an undefined passed explicitly follows script truthiness
    // and means false.
    const bool flip = argc == 0 || JS::ToBoolean(args[0]);
    engine::Image* image = rt->newImage(flip);
    if (!image) {
        args.rval().setNull();
        return true;
    }
    // Owned by the pool from here: the script object keeps it while the script does.
    image->autorelease();
    args.rval().set(jsb_to_jsval(cx, image));
    return true;
}

JS::Value jsb_to_jsval(JSContext* cx, engine::Uniform* uniform) {
    return uniform ? Uniform_to_jsval(cx, *uniform) : JS::NullValue();
}

JS::Value jsb_to_jsval(JSContext* cx, engine::VertexAttrib* attribute) {
    if (!attribute) return JS::NullValue();
    // Rooted because creating the name string and setting properties can run the collector, which
    // may move or free an unrooted object.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue index(cx, uint32_t_to_jsval(cx, attribute->index));
    JS::RootedValue size(cx, JS::Int32Value(attribute->size));
    JS::RootedValue type(cx, uint32_t_to_jsval(cx, attribute->type));
    JS::RootedValue name(cx, string_to_jsval(cx, attribute->name));
    // A property that cannot be set gives null, so script does not receive a partly filled record.
    if (!setProperty(cx, obj, "index", index) || !setProperty(cx, obj, "size", size) ||
        !setProperty(cx, obj, "type", type) || !setProperty(cx, obj, "name", name))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}
