// Hand-written rendering natives: program uniforms by location, program-state uniforms and vertex
// attributes, texture parameters, a tile layer's raw tiles and flags, TrueType labels from a
// configuration object, saving a render texture with a callback, a batch node's descendants, a
// sprite's texture state and the vertex-attribute switch.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "2d/SpriteBatchNode.h"
#include "2d/TMXLayer.h"
#include "ScriptingCore.h"
#include "engine.h"
#include "js_manual_conversions.h"
#include "js_manual_conversions_geometry.h"
#include "jsb_core_manual.h"
#include "jsb_generated_support.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace {

template <typename T>
T* thisNative(JSContext* cx, const JS::CallArgs& args) {
    return jsb_this_native<T>(cx, args);
}

// The message carries no native name, unlike jsb_core_count_error, which takes one. The casts
// match the %d in the format, which expects int.
bool countError(JSContext* cx, unsigned argc, unsigned expected) {
    return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc),
                           static_cast<int>(expected));
}

// A number without a fraction, from 0 up to the largest offset a vertex can hold.
bool attributeOffset(JS::HandleValue v, uintptr_t* out) {
    // Only real numbers pass; a string such as "16" is refused without conversion, so no script
    // code can run from here.
    if (!v.isNumber()) return false;
    const double d = v.toNumber();
    // Writing the first test as !(d >= 0) refuses NaN along with negatives, since every comparison
    // with NaN is false. The upper bound stops infinity and keeps the cast below in range. So 16
    // passes, 12.5 fails because its floor is 12, and a refused value leaves *out untouched.
    if (!(d >= 0) || d > 4294967295.0 || std::floor(d) != d) return false;
    *out = static_cast<uintptr_t>(d);
    return true;
}

}  // namespace

// Fills ret from a plain script object and returns false if a property cannot be read or
// converted. When custom glyphs are used, ret->customGlyphs points into the caller's customGlyphs
// string, so that string must stay alive and unchanged for as long as ret is used. A false return
// can leave ret partly filled, so callers must not use it then.
bool jsval_to_TTFConfig(JSContext* cx, JS::HandleValue v, engine::TTFConfig* ret, std::string* customGlyphs) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue path(cx), size(cx), outline(cx), glyphs(cx), custom(cx), distance(cx);
    // A property that is absent reads as undefined and is no failure here; only a throwing getter
    // or a similar error stops the conversion.
    if (!JS_GetProperty(cx, obj, "fontFilePath", &path) || !JS_GetProperty(cx, obj, "fontSize", &size) ||
        !JS_GetProperty(cx, obj, "outlineSize", &outline) || !JS_GetProperty(cx, obj, "glyphs", &glyphs) ||
        !JS_GetProperty(cx, obj, "customGlyphs", &custom) || !JS_GetProperty(cx, obj, "distanceFieldEnable", &distance))
        return false;
    double sizeNumber = 0, outlineNumber = 0, glyphsNumber = 0;
    // An absent number becomes NaN at this step, which ToInt32 further down turns into 0. An
    // object's valueOf may run and throw, which makes the whole conversion fail.
    if (!JS::ToNumber(cx, size, &sizeNumber) || !JS::ToNumber(cx, outline, &outlineNumber) ||
        !JS::ToNumber(cx, glyphs, &glyphsNumber))
        return false;
    if (!jsval_to_string(cx, path, &ret->fontFilePath)) return false;
    std::string customText;
    if (!jsval_to_string(cx, custom, &customText)) return false;
    // The size is cut to a whole number before it is stored as a float: 24.7 gives 24, and a
    // missing size gives 0.
    ret->fontSize = static_cast<float>(JS::ToInt32(sizeNumber));
    ret->outlineSize = JS::ToInt32(outlineNumber);
    // Outside the known collections the engine's dynamic one is used.
    const int32_t collection = JS::ToInt32(glyphsNumber);
    // The range is tested on the integer, before the cast, so that no value outside the
    // enumeration is ever formed. A missing glyphs property arrives as 0 and passes the test.
    ret->glyphs = collection >= 0 && collection <= static_cast<int>(engine::GlyphCollection::CUSTOM)
                      ? static_cast<engine::GlyphCollection>(collection)
                      : engine::GlyphCollection::DYNAMIC;
    // Script truthiness decides: undefined and 0 switch the distance field off, but a non-empty
    // string such as "false" switches it on.
    ret->distanceFieldEnabled = JS::ToBoolean(distance);
    *customGlyphs = customText;
    // The pointer is cleared first, so a config that is used again keeps no address from an
    // earlier call. It is taken only after the string has received its final text, because
    // assigning to a string may move its characters.
    ret->customGlyphs = nullptr;
    if (ret->glyphs == engine::GlyphCollection::CUSTOM && !customGlyphs->empty())
        ret->customGlyphs = customGlyphs->c_str();
    return true;
}

bool js_engine_CCGLProgram_getProgram(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* program = thisNative<engine::GLProgram>(cx, args);
    if (!program) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 0) return countError(cx, argc, 0);
    args.rval().set(uint32_t_to_jsval(cx, program->getProgram()));
    return true;
}

bool js_engine_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* program = thisNative<engine::GLProgram>(cx, args);
    if (!program) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    // Besides the location, one to four components are accepted. Any other count sets nothing and
    // returns undefined without an error. This check also bounds the loop below: with at most 5
    // arguments, i - 1 never exceeds 3, the last index of values.
    if (argc < 2 || argc > 5) return true;
    int32_t location = 0;
    double values[4] = {0, 0, 0, 0};
    bool ok = jsval_to_int32_t(cx, args[0], &location);
    // Argument i fills component i - 1, and the loop stops at the first failure. A call (location,
    // 1, 2, 3) has argc 4, fills values[0] to values[2] and ends in the 3f setter.
    for (unsigned i = 1; ok && i < argc; ++i) ok = JS::ToNumber(cx, args[i], &values[i - 1]);
    if (!ok) return JSB_CORE_FAIL(cx, "Error processing arguments");
    const float f[4] = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
                        static_cast<float>(values[3])};
    // The number of arguments picks the setter, so a vec2 uniform needs exactly two components
    // after the location; they are not padded to four.
    switch (argc) {
    case 2:
        program->setUniformLocationWith1f(location, f[0]);
        break;
    case 3:
        program->setUniformLocationWith2f(location, f[0], f[1]);
        break;
    case 4:
        program->setUniformLocationWith3f(location, f[0], f[1], f[2]);
        break;
    default:
        program->setUniformLocationWith4f(location, f[0], f[1], f[2], f[3]);
        break;
    }
    return true;
}

bool js_engine_CCGLProgram_setUniformLocationWithMatrixfvUnion(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* program = thisNative<engine::GLProgram>(cx, args);
    if (!program) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 4) return countError(cx, argc, 4);
    int32_t location = 0, dimension = 0;
    uint32_t count = 0;
    std::vector<float> values;
    // The arguments are location, flat float array, matrix count and dimension, in this order. The
    // chain stops at the first that fails, and the size test below runs only on complete values.
    bool ok = jsval_to_int32_t(cx, args[0], &location) && jsval_to_float_vector(cx, args[1], &values) &&
              jsval_to_uint32_t(cx, args[2], &count) && jsval_to_int32_t(cx, args[3], &dimension);
    // GL reads count matrices of dimension²: fewer values would send memory past the array.
    if (ok && dimension >= 2 && dimension <= 4 &&
        static_cast<uint64_t>(count) * static_cast<uint64_t>(dimension * dimension) > values.size())
        ok = false;
    if (!ok) return JSB_CORE_FAIL(cx, "Error processing arguments");
    // For dimensions 2 to 4 the test above has already tied count to the size of the array: two
    // 3x3 matrices need 18 floats, and 17 are refused. That product is formed in 64 bits because
    // 2^28 matrices of 16 floats would wrap to 0 in 32 bits and pass.
    const int n = static_cast<int>(count);
    switch (dimension) {
    case 2:
        program->setUniformLocationWithMatrix2fv(location, values.data(), n);
        break;
    case 3:
        program->setUniformLocationWithMatrix3fv(location, values.data(), n);
        break;
    case 4:
        program->setUniformLocationWithMatrix4fv(location, values.data(), n);
        break;
    // Another dimension has no setter: nothing is uploaded, the call still succeeds and its result
    // is undefined.
    default:
        break;
    }
    return true;
}

bool js_engine_GLProgramState_setVertexAttribPointer(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_GLProgramState_setVertexAttribPointer";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* state = thisNative<engine::GLProgramState>(cx, args);
    if (!state) return JSB_CORE_FAIL(cx, "%s : Invalid Native Object", kName);
    if (argc != 6) return jsb_core_count_error(cx, kName, argc, 6);
    std::string name;
    int32_t size = 0, stride = 0;
    uint32_t type = 0;
    uint16_t normalized = 0;
    uintptr_t offset = 0;
    // Every argument is converted even when an earlier one has failed, and ok keeps the failure.
    // The count check above makes args[0] to args[5] valid to read.
    bool ok = jsval_to_string(cx, args[0], &name);
    ok = jsval_to_int32_t(cx, args[1], &size) && ok;
    ok = jsval_to_uint32_t(cx, args[2], &type) && ok;
    ok = jsval_to_uint16_t(cx, args[3], &normalized) && ok;
    ok = jsval_to_int32_t(cx, args[4], &stride) && ok;
    ok = attributeOffset(args[5], &offset) && ok;
    if (!ok) return JSB_CORE_FAIL(cx, "%s : Error processing arguments", kName);
    // The offset travels as a pointer value, following the GL convention for vertex data in a
    // buffer; it is not the address of anything in memory. Only the low byte of normalized is
    // passed on, so 1 stays 1. A false result from the state becomes a script error.
    if (!state->setVertexAttribPointer(name, size, type, static_cast<unsigned char>(normalized & 0xff), stride,
                                       reinterpret_cast<const void*>(offset)))
        return JSB_CORE_FAIL(cx, "%s : the attribute does not fit the renderer's vertices", kName);
    return true;
}

bool js_engine_GLProgramState_setUniformVec4(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_GLProgramState_setUniformVec4";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* state = thisNative<engine::GLProgramState>(cx, args);
    if (!state) return JSB_CORE_FAIL(cx, "%s : Invalid Native Object", kName);
    if (argc == 2) {
        std::string name;
        engine::Vec4 value;
        // Two overloads share this native, one by uniform name and one by location. The name is
        // tried first, so a first argument that converts to a string is taken as a name, and the
        // location is reached only if that attempt fails.
        if (jsval_to_string(cx, args[0], &name) && jsval_to_Vec4(cx, args[1], &value)) {
            state->setUniformVec4(name, value);
            return true;
        }
        // The failed attempt may have left an exception pending. It must go before the second one,
        // which could otherwise succeed and return true with an exception still set.
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        int location = 0;
        if (jsval_to_signed_int(cx, args[0], &location) && jsval_to_Vec4(cx, args[1], &value)) {
            state->setUniformVec4(location, value);
            return true;
        }
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    }
    // Reached by a wrong count and also by two arguments that fit neither overload, so both cases
    // end in the same error.
    return jsb_core_count_error(cx, kName, argc, 2);
}

bool js_engine_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* layer = thisNative<engine::TMXLayer>(cx, args);
    if (!layer) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 1) return countError(cx, argc, 1);
    engine::Vec2 pos;
    if (!jsval_to_Point(cx, args[0], &pos)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    const engine::Size& size = layer->getLayerSize();
    // The position is checked before the layer is asked for the tile. The negated comparisons
    // refuse NaN as well. In a layer 10 tiles wide, x = 9.5 passes and x = 10 does not; with a
    // width of 10.5 the floor keeps the limit at 10.
    if (!(pos.x >= 0) || !(pos.y >= 0) || !(pos.x < std::floor(size.width)) || !(pos.y < std::floor(size.height)))
        return JSB_CORE_FAIL(cx, "Error processing arguments: (%g, %g) is outside the layer", pos.x, pos.y);
    // Starting from 0 gives the script a defined result even where no flag is written. The tile id
    // that getTileGIDAt returns is not needed here.
    engine::TMXTileFlags flags = static_cast<engine::TMXTileFlags>(0);
    layer->getTileGIDAt(pos, &flags);
    args.rval().set(uint32_t_to_jsval(cx, static_cast<uint32_t>(flags)));
    return true;
}

bool js_engine_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* layer = thisNative<engine::TMXLayer>(cx, args);
    if (!layer) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 0) return countError(cx, argc, 0);
    const engine::Size& size = layer->getLayerSize();
    const float product = size.height * size.width;
    // Casting a negative or NaN float to size_t is undefined, so both become 0 and lead to an
    // empty array. A layer of 20 by 15 gives 300.
    const size_t count = product > 0 ? static_cast<size_t>(product) : 0;
    const uint32_t* tiles = layer->getTiles();
    // Released tiles (or fewer than the size says) cannot be copied.
    if (count > 0 && (!tiles || layer->getTileCount() < count))
        return JSB_CORE_FAIL(cx, "the layer's tiles were released (%zu of %zu)", tiles ? layer->getTileCount() : 0,
                             count);
    // The script receives its own array, filled by copying, so writing to it does not change the
    // layer's tiles.
    JS::RootedObject array(cx, JS_NewUint32Array(cx, count));
    if (!array) return jsb_core_report(cx, "Can't allocate enough memory.");
    if (count > 0) {
        bool shared = false;
        // The data pointer leads into memory that a garbage collection may move or free. Nothing
        // that allocates script memory may be added between fetching it and the end of this block.
        JS::AutoCheckCannotGC nogc;
        uint32_t* data = JS_GetUint32ArrayData(array, &shared, nogc);
        std::copy(tiles, tiles + count, data);
    }
    args.rval().setObject(*array);
    return true;
}

bool js_engine_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* texture = thisNative<engine::Texture2D>(cx, args);
    if (!texture) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 4) return countError(cx, argc, 4);
    uint32_t v[4] = {0, 0, 0, 0};
    bool ok = true;
    // All four values are converted before any is used, so a bad argument leaves the texture as it
    // was.
    for (unsigned i = 0; i < 4; ++i) ok = jsval_to_uint32_t(cx, args[i], &v[i]) && ok;
    if (!ok) return JSB_CORE_FAIL(cx, "Error processing arguments");
    engine::Texture2D::TexParams params;
    // The order of the script arguments is fixed by these four lines: min filter, mag filter, wrap
    // S, wrap T.
    params.minFilter = v[0];
    params.magFilter = v[1];
    params.wrapS = v[2];
    params.wrapT = v[3];
    texture->setTexParameters(params);
    return true;
}

bool js_engine_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_Label_createWithTTF";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc < 2) return false;
    if (argc > 4) return jsb_core_report(cx, "%s : wrong number of arguments", kName);
    // config may point into custom, so both live in the same scope and last until the label has
    // been initialised. Alignment and width stay 0 when they are left out.
    engine::TTFConfig config;
    std::string custom, text;
    int32_t alignment = 0, width = 0;
    // This chain stops at the first failure, so the text is not converted when the configuration
    // is bad. The optional arguments are read only if argc says they are there.
    bool ok = jsval_to_TTFConfig(cx, args[0], &config, &custom) && jsval_to_string(cx, args[1], &text);
    if (ok && argc >= 3) ok = jsval_to_int32_t(cx, args[2], &alignment);
    if (ok && argc == 4) ok = jsval_to_int32_t(cx, args[3], &width);
    if (!ok) return JSB_CORE_FAIL(cx, "%s : Error processing arguments", kName);
    // Outside the known alignments the label aligns left.
    const engine::TextHAlignment h = alignment >= 0 && alignment <= static_cast<int>(engine::TextHAlignment::RIGHT)
                                         ? static_cast<engine::TextHAlignment>(alignment)
                                         : engine::TextHAlignment::LEFT;
    auto* label = new (std::nothrow) engine::Label();
    if (!label) return jsb_core_report(cx, "%s : Can't allocate enough memory.", kName);
    // An alignment such as 7 or -1 has already been replaced by LEFT, so the label sees only
    // enumerators. It is initialised before a script object is made for it.
    label->initWithTTF(config, text, h, width);
    JSObject* obj =
        newJSObjectForAutoreleasedRef(cx, label, jsb_lookup_native_type<engine::Label>(label), "engine::Label");
    // obj is a raw pointer that no root protects. It goes straight into the return value, which
    // the collector does trace; a call that can collect must not be put in between.
    if (!obj) return false;
    args.rval().setObject(*obj);
    return true;
}

bool js_engine_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_Label_setTTFConfig";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* label = thisNative<engine::Label>(cx, args);
    if (!label) return JSB_CORE_FAIL(cx, "%s : Invalid Native Object", kName);
    if (argc != 1) return jsb_core_report(cx, "%s : wrong number of arguments", kName);
    engine::TTFConfig config;
    std::string custom;
    // custom is declared next to config because config may refer to its characters; it must not
    // leave scope before setTTFConfig returns. If the conversion fails, the label keeps its
    // present configuration.
    if (!jsval_to_TTFConfig(cx, args[0], &config, &custom))
        return JSB_CORE_FAIL(cx, "%s : Error processing arguments", kName);
    label->setTTFConfig(config);
    return true;
}

namespace {

// The engine's save callback calling a script function with (render texture, file path).
engine::RenderTexture::SaveCallback saveCallback(JSContext* cx, JS::HandleObject self, JS::HandleValue fn) {
    // SaveCallback copies share this one wrapper through the shared pointer, and it is released
    // with the last copy. That keeps the function and its `this` available if the engine calls
    // back after the native has returned. cx is captured as a plain pointer and has to outlive the
    // callback.
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, self, fn);
    return [cx, wrapper](engine::RenderTexture* rt, const std::string& path) {
        JS::RootedValueArray<2> argv(cx);
        // The values are rooted because making the object and the string can both trigger a
        // collection. A render texture that gets no script object is passed as null, and the
        // function is still called.
        if (JSObject* obj = jsb_jsobject_for_native<engine::RenderTexture>(cx, rt))
            argv[0].setObject(*obj);
        else
            argv[0].setNull();
        argv[1].set(string_to_jsval(cx, path));
        JS::RootedValue rval(cx);
        // The callback returns nothing, so a script error cannot be handed to a caller and is
        // reported on the spot. A call can also fail with no exception pending, and then there is
        // nothing to report.
        if (!wrapper->call(2, argv.begin(), &rval) && JS_IsExceptionPending(cx))
            ScriptingCore::instance()->reportPendingException(cx);
    };
}

}  // namespace

bool js_engine_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_RenderTexture_saveToFile";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* rt = thisNative<engine::RenderTexture>(cx, args);
    if (!rt) return JSB_CORE_FAIL(cx, "%s : Invalid Native Object", kName);
    JS::RootedObject self(cx, &args.thisv().toObject());
    std::string file;
    int32_t format = 0;
    // A boolean second argument is the RGBA flag, never a format.
    auto toFormat = [&]() { return !args[1].isBoolean() && jsval_to_int32_t(cx, args[1], &format); };
    // The count is tested before args[0] is read. A bad count and an unusable file name both skip
    // the dispatch and end in the error at the bottom.
    const bool fileOk = argc >= 1 && argc <= 4 && jsval_to_string(cx, args[0], &file);
    if (fileOk) {
        bool result = false;
        bool matched = true;
        // The accepted forms are (file), (file, format), (file, rgba), (file, format, rgba),
        // (file, rgba, callback) and (file, format, rgba, callback). toFormat reads args[1], so it
        // may be called only where argc is at least 2.
        if (argc == 1) {
            result = rt->saveToFile(file, true);
        } else if (argc == 2) {
            if (toFormat())
                result = rt->saveToFile(file, format, true, nullptr);
            else
                result = rt->saveToFile(file, JS::ToBoolean(args[1]));
        } else if (argc == 3) {
            // The second argument decides what the third means. After ("a.png", true, fn) fn is
            // the callback, while after ("a.png", 1, fn) it is read as the RGBA flag, counts as
            // true and is never called.
            if (toFormat())
                result = rt->saveToFile(file, format, JS::ToBoolean(args[2]), nullptr);
            else
                result = rt->saveToFile(file, JS::ToBoolean(args[1]), saveCallback(cx, self, args[2]));
        } else if (toFormat()) {
            result = rt->saveToFile(file, format, JS::ToBoolean(args[2]), saveCallback(cx, self, args[3]));
        } else {
            // Four arguments have just one form, so a second argument that is no format leaves
            // nothing to call.
            matched = false;
        }
        if (matched) {
            args.rval().setBoolean(result);
            return true;
        }
    }
    // Exceptions left by the attempted conversions are dropped, so the script sees the message
    // below and not a leftover from one of the tries.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    return jsb_core_report(cx, "%s : wrong number of arguments", kName);
}

bool js_engine_SpriteBatchNode_getDescendants(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_SpriteBatchNode_getDescendants";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* batch = thisNative<engine::SpriteBatchNode>(cx, args);
    if (!batch) return JSB_CORE_FAIL(cx, "%s : Invalid Native Object", kName);
    if (argc != 0) return jsb_core_count_error(cx, kName, argc, 0);
    // The loop works on its own copy of the list, because creating script objects runs other code
    // and should not depend on the batch node's container staying unchanged.
    std::vector<engine::Sprite*> sprites(batch->getDescendants().begin(), batch->getDescendants().end());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    // The binding is looked up once, from the first sprite, and passed along for the whole list;
    // an empty list needs none.
    JSClassBinding* binding = sprites.empty() ? nullptr : jsb_lookup_native_type<engine::Sprite>(sprites[0]);
    for (uint32_t i = 0; i < sprites.size(); ++i) {
        JS::RootedValue element(cx);
        // A null entry, or a sprite for which no object could be made, stays undefined at its own
        // index. The array therefore keeps the length and order of the descendants.
        if (sprites[i]) {
            if (JSObject* obj = getOrNewRootedJSObject(cx, jsb_native_key(sprites[i]), binding, "engine::Sprite"))
                element.setObject(*obj);
        }
        JS_SetElement(cx, array, i, element);
    }
    args.rval().setObject(*array);
    return true;
}

bool js_engine_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* sprite = thisNative<engine::Sprite>(cx, args);
    if (!sprite) return jsb_core_report(cx, "Invalid Native Object");
    // True means only that the sprite holds a texture at this moment; nothing is asked about the
    // texture itself.
    args.rval().setBoolean(sprite->getTexture() != nullptr);
    return true;
}

bool js_engine_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // This native looks up nothing from `this`, because the switch acts on GL state that is shared
    // and not on one object.
    if (argc != 1) return countError(cx, argc, 1);
    uint32_t flags = 0;
    if (!jsval_to_uint32_t(cx, args[0], &flags)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    engine::GL::enableVertexAttribs(flags);
    return true;
}
