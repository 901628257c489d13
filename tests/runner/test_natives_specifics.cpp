// Test-only natives for the hand-written core natives of files, storage, components, drawn nodes,
// the gl object and the audio engine.
#include <GL/glew.h>
#include <js/Conversions.h>
#include <sys/stat.h>

#include <string>

#include "audio/AudioEngine.h"
#include "engine.h"
#include "jsb_generated_support.h"
#include "platform/GLContext.h"
#include "renderer/GLStateCache.h"
#include "test_natives_parts.h"

namespace {

// Reads native engine and OpenGL state for test scripts and copies it into plain script numbers,
// arrays and objects. defineSpecificsTestNatives puts the natives on the test object; a call then
// unwraps its engine object with nativeArg or its text with utf8Arg, asks the engine or GL, and
// builds the result, with setNumber filling named fields. A wrong engine object or a missing GL
// context is answered with null, while returning false is kept for failed script-engine
// operations. Nothing is remembered between calls, so each result is a snapshot of the moment.
std::string utf8Arg(JSContext* cx, JS::HandleValue v) {
    // ToString also accepts numbers and other values, so a script may pass 12 and have it read as
    // "12". The string is rooted because the encoding below may allocate and so start a garbage
    // collection.
    JS::RootedString s(cx, JS::ToString(cx, v));
    if (!s) return "";
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    // The encoded characters belong to chars and are freed on return, so they are copied into the
    // std::string here. A failed encoding gives the empty string.
    return chars ? chars.get() : "";
}

// __test.fileExists(path): whether a file (of any kind) is there.
bool testFileExists(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    struct stat st;
    // args.get(0) is undefined when the script passes nothing, so the path tried is then the text
    // "undefined". A failing stat for whatever reason, such as an unreadable parent directory,
    // counts as not there.
    args.rval().setBoolean(stat(utf8Arg(cx, args.get(0)).c_str(), &st) == 0);
    return true;
}

// Gives the engine object behind argument i, or null when that argument is missing or is no
// object. The isObject test must come first because toObject may be used only on a value that
// holds an object.
template <typename T>
T* nativeArg(JSContext* cx, const JS::CallArgs& args, unsigned i) {
    if (!args.get(i).isObject()) return nullptr;
    JS::RootedObject obj(cx, &args.get(i).toObject());
    return jsb_native_as<T>(cx, obj);
}

// Stores one number as a named property and reports failure as false, so callers can chain calls
// with || and stop at the first that fails. Flags go through here too, as 1 or 0.
bool setNumber(JSContext* cx, JS::HandleObject obj, const char* name, double n) {
    JS::RootedValue v(cx, JS::NumberValue(n));
    return JS_SetProperty(cx, obj, name, v);
}

// __test.programUniform(program, location, n): the first n values last set at the location, or null.
bool programUniform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The result slot shares its place with the callee, not with the arguments, so null can be set
    // first and the arguments still read afterwards. The early returns below rely on it.
    args.rval().setNull();
    auto* program = nativeArg<engine::GLProgram>(cx, args, 0);
    if (!program) return true;
    // A location that is not a number becomes -1, the value GL itself uses for a uniform that does
    // not exist.
    const float* values = program->getUniformValues(args.get(1).isNumber() ? args.get(1).toNumber() : -1);
    if (!values) return true;
    // The pointer carries no length, so n must not exceed the floats kept at that location.
    // Leaving n out reads four, a vec4; a 4x4 matrix needs 16, and zero gives an empty array.
    const int n = args.get(2).isNumber() ? static_cast<int>(args.get(2).toNumber()) : 4;
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (int i = 0; i < n; ++i) {
        JS::RootedValue v(cx, JS::NumberValue(values[i]));
        if (!JS_SetElement(cx, array, i, v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// __test.labelTTF(label): {path, size, glyphs, distanceField, outline} of its TTF configuration.
bool labelTTF(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* label = nativeArg<engine::Label>(cx, args, 0);
    if (!label) return true;
    // This is a reference into the label, not a copy, so the fields are read out before control
    // returns to the script.
    const engine::TTFConfig& c = label->getTTFConfig();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedString path(cx, JS_NewStringCopyZ(cx, c.fontFilePath.c_str()));
    // One check covers both allocations; neither result is used before it.
    if (!obj || !path) return false;
    JS::RootedValue pathValue(cx, JS::StringValue(path));
    if (!JS_SetProperty(cx, obj, "path", pathValue) || !setNumber(cx, obj, "size", c.fontSize) ||
        !setNumber(cx, obj, "glyphs", static_cast<int>(c.glyphs)) ||
        !setNumber(cx, obj, "distanceField", c.distanceFieldEnabled ? 1 : 0) ||
        !setNumber(cx, obj, "outline", c.outlineSize))
        return false;
    args.rval().setObject(*obj);
    return true;
}

// __test.attribPointer(state, name): {size, type, normalized, stride, offset} set by name, or null.
bool attribPointer(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* state = nativeArg<engine::GLProgramState>(cx, args, 0);
    if (!state) return true;
    const auto& all = state->getVertexAttribPointers();
    // find leaves the map as it was for an unknown name, where operator[] would add an empty entry
    // and change the state being tested.
    auto it = all.find(utf8Arg(cx, args.get(1)));
    if (it == all.end()) return true;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj || !setNumber(cx, obj, "size", it->second.size) || !setNumber(cx, obj, "type", it->second.type) ||
        !setNumber(cx, obj, "normalized", it->second.normalized ? 1 : 0) ||
        !setNumber(cx, obj, "stride", it->second.stride) ||
        !setNumber(cx, obj, "offset", static_cast<double>(it->second.offset)))
        return false;
    args.rval().setObject(*obj);
    return true;
}

// __test.stateUniform(state, name): the floats last set for a program state's uniform.
bool stateUniform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* state = nativeArg<engine::GLProgramState>(cx, args, 0);
    if (!state) return true;
    // An empty list becomes an empty array, so a script can tell it from null, which means the
    // first argument was no program state.
    const std::vector<float> values = state->getUniformFloats(utf8Arg(cx, args.get(1)));
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        JS::RootedValue v(cx, JS::NumberValue(values[i]));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// __test.texParams(texture): [min, mag, wrapS, wrapT].
bool texParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* texture = nativeArg<engine::Texture2D>(cx, args, 0);
    if (!texture) return true;
    const auto& p = texture->getTexParameters();
    // The order here is the order the script sees: index 0 is the minifying filter and index 3 the
    // wrap mode along T.
    const unsigned values[4] = {p.minFilter, p.magFilter, p.wrapS, p.wrapT};
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (int i = 0; i < 4; ++i) {
        JS::RootedValue v(cx, JS::NumberValue(values[i]));
        if (!JS_SetElement(cx, array, i, v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// __test.enabledVertexAttribs(): the flags last given to the vertex-attribute switch.
bool enabledVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp) {
    // No context check is needed as in glGet and bufferSize, since this asks the engine's own
    // record by way of GL::getEnabledVertexAttribs.
    JS::CallArgsFromVp(argc, vp).rval().setNumber(engine::GL::getEnabledVertexAttribs());
    return true;
}

// __test.glGet(pname, n, kind): n values of a GL state ("f" floats, "i" integers, "l" 64-bit integers
// (unsigned values unclamped), "b" booleans as 1/0), or null without a GL context.
bool glGet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    if (!engine::GLContext::isCurrent()) return true;
    const GLenum pname = static_cast<GLenum>(args.get(0).isNumber() ? args.get(0).toNumber() : 0);
    const int n = args.get(1).isNumber() ? static_cast<int>(args.get(1).toNumber()) : 1;
    // The buffers below hold 16 values, enough for a 4x4 matrix, so any other count is refused
    // with null before GL is asked.
    if (n < 1 || n > 16) return true;
    const std::string kind = utf8Arg(cx, args.get(2));
    double values[16] = {0};
    if (kind == "f") {
        // GL decides from pname how many values it writes, not from n. Starting from zeros means
        // that entries it leaves alone, or a pname it rejects, read as 0.
        GLfloat f[16] = {0};
        glGetFloatv(pname, f);
        for (int i = 0; i < n; ++i) values[i] = f[i];
    } else if (kind == "b") {
        GLboolean b[16] = {0};
        glGetBooleanv(pname, b);
        for (int i = 0; i < n; ++i) values[i] = b[i] ? 1 : 0;
    } else if (kind == "l") {
        // The wider query keeps values beyond the 32-bit signed range, such as an unsigned mask of
        // 4294967295. A double holds whole numbers exactly up to 2^53.
        GLint64 v[16] = {0};
        glGetInteger64v(pname, v);
        for (int i = 0; i < n; ++i) values[i] = static_cast<double>(v[i]);
    } else {
        GLint v[16] = {0};
        glGetIntegerv(pname, v);
        // Kind "u" reads the same 32 bits as unsigned: -1 becomes 4294967295, while other kinds
        // reaching this branch keep -1. An unknown or missing kind is treated as "i".
        for (int i = 0; i < n; ++i) values[i] = kind == "u" ? static_cast<double>(static_cast<GLuint>(v[i])) : v[i];
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (int i = 0; i < n; ++i) {
        JS::RootedValue v(cx, JS::NumberValue(values[i]));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// __test.bufferSize(target): the size in bytes of the buffer bound to the target (GL).
bool bufferSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    if (!engine::GLContext::isCurrent()) return true;
    // With no buffer bound to the target GL reports an error and writes nothing, so the script
    // gets this 0.
    GLint size = 0;
    glGetBufferParameteriv(static_cast<GLenum>(args.get(0).isNumber() ? args.get(0).toNumber() : 0), GL_BUFFER_SIZE,
                           &size);
    args.rval().setInt32(size);
    return true;
}

// __test.modelView(): the director's model-view matrix now (16 numbers).
bool modelView(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const engine::Mat4& m =
        engine::Director::getInstance()->getMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (int i = 0; i < 16; ++i) {
        // The entries go out in the order the matrix stores them, with no transposing. They are
        // copied, so later changes to the matrix do not reach the script's array.
        JS::RootedValue v(cx, JS::NumberValue(m.m[i]));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// __test.audioEngineDevice(): whether the ID-based audio engine plays through a device.
bool audioEngineDevice(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(engine::experimental::AudioEngine::hasDevice());
    return true;
}

}  // namespace

void defineSpecificsTestNatives(JSContext* cx, JS::HandleObject test) {
    // The number in each entry is only the function's length property as scripts see it; calls
    // with fewer arguments still arrive, and args.get then gives undefined. JS_FS_END must stay
    // last, because the table is walked until that entry.
    static const JSFunctionSpec fns[] = {JS_FN("fileExists", testFileExists, 1, 0),
                                         JS_FN("programUniform", programUniform, 3, 0),
                                         JS_FN("labelTTF", labelTTF, 1, 0),
                                         JS_FN("attribPointer", attribPointer, 2, 0),
                                         JS_FN("texParams", texParams, 1, 0),
                                         JS_FN("stateUniform", stateUniform, 2, 0),
                                         JS_FN("enabledVertexAttribs", enabledVertexAttribs, 0, 0),
                                         JS_FN("glGet", glGet, 3, 0),
                                         JS_FN("bufferSize", bufferSize, 1, 0),
                                         JS_FN("modelView", modelView, 0, 0),
                                         JS_FN("audioEngineDevice", audioEngineDevice, 0, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, test, fns);
}
