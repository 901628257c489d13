// The gl object's hand-written natives: names made and deleted one at a time, queries answered
// with script values, and the calls that hand GL a script array, each checked against what GL
// will read or write so that no call reaches past the array.
#include "jsb_opengl_manual.h"

#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Log.h"
#include "js_manual_conversions.h"
#include "jsb_report.h"
#include "platform/GLContext.h"
#include "renderer/GLProgram.h"

// Writes a log line and nothing more: no script error is raised here, so a caller that must fail
// the script call has to do that itself. The name goes to a %s, so it must be a real string.
void jsb_gl_log_missing(const char* name) {
    engine::log("gl: %s is not available (no GL context, or the driver lacks it); nothing was called", name);
}

// Answers without reporting, unlike ready() below, so a caller can pick another path. GLEW entry
// points are pointers that stay null until loaded, hence the null test. A loaded pointer is still
// not enough: GL calls act on the current context, so that is tested too.
bool jsb_gl_available(const void* entry) { return entry && engine::GLContext::isCurrent(); }

namespace {
// Must be called inside a native that can fail: on false an error has been reported on cx and the
// caller has to return false in turn.
bool requireContext(JSContext* cx) {
    if (engine::GLContext::isCurrent()) return true;
    jsb_report_precondition(cx, __FILE__, __LINE__, "gl", "gl: no GL context is current");
    return false;
}
}  // namespace

// The conversion runs first and its result is kept, then the context is tested whatever that
// result was. So a missing context is reported even when the argument was bad too, and true means
// both that the value converted and that a context was current. The three variants below follow
// the same order.
bool jsb_ckind_arg_cuint(JSContext* cx, JS::HandleValue v, uint32_t* out) {
    const bool ok = jsb_ckind_arg_uint(cx, v, out);
    return requireContext(cx) && ok;
}
bool jsb_ckind_arg_cint(JSContext* cx, JS::HandleValue v, int32_t* out) {
    const bool ok = jsb_ckind_arg_int(cx, v, out);
    return requireContext(cx) && ok;
}
bool jsb_ckind_arg_cfloat(JSContext* cx, JS::HandleValue v, float* out) {
    const bool ok = jsb_ckind_arg_float(cx, v, out);
    return requireContext(cx) && ok;
}
bool jsb_ckind_arg_cflag(JSContext* cx, JS::HandleValue v, uint16_t* out) {
    const bool ok = jsb_ckind_arg_flag(cx, v, out);
    return requireContext(cx) && ok;
}

namespace {

// The comma expression reports the failure and then has the value false, so one return statement
// does both. It expects variables called cx and native where it is used, which is why the
// functions below take native as a parameter or declare it as a static string.
#define GL_FAIL(...) (jsb_report_precondition(cx, __FILE__, __LINE__, native, __VA_ARGS__), false)

// A current context and the entry point; otherwise a clear failure and no call.
bool ready(JSContext* cx, const char* native, const void* entry, const char* glName) {
    // The context is tested before the entry point, so with neither present the script hears about
    // the context, the condition it can more likely change. Callers must pass this test before any
    // GL query as well, since getInt() and the pixel and vertex checks need a current context.
    if (!engine::GLContext::isCurrent()) return GL_FAIL("%s: no GL context is current", glName);
    if (!entry) return GL_FAIL("%s: the GL library has no such entry point", glName);
    return true;
}
// The # operator keeps the argument as written, so the message names the plain GL function even
// where GLEW defines that name as a macro for a function pointer. The cast uses the expanded form
// and so passes the pointer's present value.
#define GL_READY(fn) ready(cx, native, reinterpret_cast<const void*>(fn), #fn)

// Fit only for queries that write a single integer, since v has room for one. A query the driver
// does not know leaves v at 0 and also records a GL error, which a later glGetError can return.
GLint getInt(GLenum pname) {
    GLint v = 0;  // what GL leaves unset counts as 0
    glGetIntegerv(pname, &v);
    return v;
}

// The flags make the property visible to enumeration and impossible to delete. Without a read-only
// flag it can still be assigned by script. False means the engine could not define it, and the
// caller must pass that failure on.
bool setProperty(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue v) {
    return JS_DefineProperty(cx, obj, name, v, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

// ---- names made and deleted one at a time ----

template <typename Gen>
bool genOne(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, Gen gen, const void* entry,
            const char* glName) {
    // CallArgs is a view over vp and copies nothing. The argument count is tested before anything
    // else so that no function here reads an args slot that script did not fill.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return GL_FAIL("Invalid number of arguments");
    if (!ready(cx, native, entry, glName)) return false;
    // Starts at 0, which GL does not use for a generated name, so script sees 0 if GL creates
    // nothing.
    GLuint name = 0;
    gen(&name);
    // The unsigned name is stored as a signed 32-bit value: 7 stays 7, while a name of 2147483648
    // or more would appear negative in script.
    args.rval().setInt32(static_cast<int32_t>(name));
    return true;
}

// Mirror of genOne for one name. The argument is converted before the context is tested, so a bad
// argument is the failure reported when both are wrong. GL itself ignores a 0 or a name that does
// not exist, so deleting twice is no error here.
template <typename Del>
bool deleteOne(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, Del del, const void* entry,
               const char* glName) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return GL_FAIL("Invalid number of arguments");
    GLuint name = 0;
    if (!jsval_to_GLuint(cx, args[0], &name)) return GL_FAIL("Error processing arguments");
    if (!ready(cx, native, entry, glName)) return false;
    del(&name);
    args.rval().setUndefined();
    return true;
}

}  // namespace

// Makes a pair of natives from two GL names. The lambdas fix the count at 1, which is what makes
// the address of a single GLuint enough. Since ## and # do not expand their operands, the results
// are called JSB_glGenBuffers and so on even where GLEW defines the GL names as macros.
#define GL_GEN_DELETE(gen, del)                                                                                 \
    bool JSB_##gen(JSContext* cx, unsigned argc, JS::Value* vp) {                                               \
        return genOne(                                                                                          \
            cx, argc, vp, "JSB_" #gen, [](GLuint* n) { gen(1, n); }, reinterpret_cast<const void*>(gen), #gen); \
    }                                                                                                           \
    bool JSB_##del(JSContext* cx, unsigned argc, JS::Value* vp) {                                               \
        return deleteOne(                                                                                       \
            cx, argc, vp, "JSB_" #del, [](GLuint* n) { del(1, n); }, reinterpret_cast<const void*>(del), #del); \
    }
GL_GEN_DELETE(glGenBuffers, glDeleteBuffers)
GL_GEN_DELETE(glGenFramebuffers, glDeleteFramebuffers)
GL_GEN_DELETE(glGenRenderbuffers, glDeleteRenderbuffers)
GL_GEN_DELETE(glGenTextures, glDeleteTextures)
#undef GL_GEN_DELETE

// ---- the extension list ----

bool JSB_glGetSupportedExtensions(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glGetSupportedExtensions";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return GL_FAIL("Invalid number of arguments");
    // The array is rooted because creating strings and setting elements can trigger garbage
    // collection, which could otherwise free or move it.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return GL_FAIL("Error creating JS Object");
    // The result is set before any GL call, so each plain "return true" further down hands script
    // this same array with whatever has been added by then.
    args.rval().setObject(*array);
    // No context: no extension string, an empty list.
    if (!engine::GLContext::isCurrent()) return true;
    const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    uint32_t k = 0;
    if (text) {
        // Names end at a blank, a comma or the end; the character after a separator never
        // separates.
        const std::string copy(text);
        // j runs up to and including length, so the end of the text closes the last name just as a
        // separator would. With "A_x B_y " a name ends at 3 and another at 7. Then j becomes 9,
        // past the length of 8, and the trailing blank adds no empty entry.
        const size_t length = copy.size();
        size_t start = 0;
        for (size_t j = 0; j <= length;) {
            if (j == length || copy[j] == ' ' || copy[j] == ',') {
                JS::RootedValue name(cx, cstr_to_jsval(cx, copy.substr(start, j - start).c_str()));
                JS_SetElement(cx, array, k++, name);
                start = j + 1;
                // Steps over the separator and the first character of the next name, which is not
                // tested. start was set to j + 1 beforehand, so that character still belongs to
                // the name.
                j += 2;
            } else {
                ++j;
            }
        }
        return true;
    }
    // Core profiles have no single extension string: the names one by one.
    while (glGetError() != GL_NO_ERROR) {}
    // A core profile answers the single-string query with null and an error, and the loop above
    // clears it so that script does not meet it later. It also clears errors left from earlier
    // calls. The loop can end because a context is known to be current here. Where glGetStringi is
    // absent the list stays empty.
    if (!jsb_gl_available(reinterpret_cast<const void*>(glGetStringi))) return true;
    const GLint count = getInt(GL_NUM_EXTENSIONS);
    // A count GL did not supply is 0 from getInt(), so the loop does not run. Skipped null names
    // leave no hole, because k advances only when a name is stored.
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!name) continue;
        JS::RootedValue value(cx, cstr_to_jsval(cx, name));
        JS_SetElement(cx, array, k++, value);
    }
    return true;
}

// ---- active attributes and uniforms, attached shaders ----

namespace {

// Shared body for active attributes and active uniforms: maxLengthName picks the query that sizes
// the name buffer and getActive makes the matching GL call. The answer is a new object with size,
// type and name.
template <typename GetActive>
bool activeInfo(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, GLenum maxLengthName,
                GetActive getActive, const void* entry, const char* glName) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("Invalid number of arguments");
    GLuint program = 0, index = 0;
    // ok stands on the right of && in the following conversion, so that one runs even after a
    // failure and the failure is still remembered. The other multi-argument natives use the same
    // pattern.
    bool ok = jsval_to_GLuint(cx, args[0], &program);
    ok = jsval_to_GLuint(cx, args[1], &index) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!ready(cx, native, entry, glName)) return false;
    GLint maxLength = 0;
    glGetProgramiv(program, maxLengthName, &maxLength);
    // GL's maximum length already counts the terminating zero, and one more element is added. For
    // a longest name of 10 characters GL reports 11 and the buffer holds 12. With 0 or less the
    // buffer still has one element, so data() and back() stay valid.
    std::vector<GLchar> name(static_cast<size_t>(maxLength > 0 ? maxLength : 0) + 1, 0);
    // These starting values survive when GL refuses the program or index and writes nothing.
    // Script then gets size -1, type -1 and an empty name rather than an exception.
    GLint size = -1;
    GLenum type = static_cast<GLenum>(-1);
    getActive(program, index, static_cast<GLsizei>(name.size()), &size, &type, name.data());
    name.back() = 0;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    // Returns false without GL_FAIL because the engine call that failed has already set the error
    // on cx.
    if (!obj) return false;
    JS::RootedValue sizeValue(cx, JS::Int32Value(size));
    JS::RootedValue typeValue(cx, JS::Int32Value(static_cast<int32_t>(type)));
    JS::RootedValue nameValue(cx, cstr_to_jsval(cx, name.data()));
    if (!setProperty(cx, obj, "size", sizeValue) || !setProperty(cx, obj, "type", typeValue) ||
        !setProperty(cx, obj, "name", nameValue))
        return false;
    args.rval().setObject(*obj);
    return true;
}

}  // namespace

// Supplies the attribute variant. The lambda passes null for the written length, since activeInfo
// finds the end of the name by its terminating zero.
bool JSB_glGetActiveAttrib(JSContext* cx, unsigned argc, JS::Value* vp) {
    return activeInfo(
        cx, argc, vp, "JSB_glGetActiveAttrib", GL_ACTIVE_ATTRIBUTE_MAX_LENGTH,
        [](GLuint p, GLuint i, GLsizei n, GLint* s, GLenum* t, GLchar* b) {
            glGetActiveAttrib(p, i, n, nullptr, s, t, b);
        },
        reinterpret_cast<const void*>(glGetActiveAttrib), "glGetActiveAttrib");
}

// Same path as for attributes with the uniform queries. GL reports an array uniform once, with the
// element count in size and usually a name ending in "[0]".
bool JSB_glGetActiveUniform(JSContext* cx, unsigned argc, JS::Value* vp) {
    return activeInfo(
        cx, argc, vp, "JSB_glGetActiveUniform", GL_ACTIVE_UNIFORM_MAX_LENGTH,
        [](GLuint p, GLuint i, GLsizei n, GLint* s, GLenum* t, GLchar* b) {
            glGetActiveUniform(p, i, n, nullptr, s, t, b);
        },
        reinterpret_cast<const void*>(glGetActiveUniform), "glGetActiveUniform");
}

// Returns the shader names as a script array. The count is asked for first so that the vector can
// be sized exactly, and it is also the limit given to GL, which therefore cannot write past the
// vector.
bool JSB_glGetAttachedShaders(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glGetAttachedShaders";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return GL_FAIL("Invalid number of arguments");
    GLuint program = 0;
    if (!jsval_to_GLuint(cx, args[0], &program)) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glGetAttachedShaders)) return false;
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    // A program name GL refuses leaves count at 0, which gives script an empty array. A negative
    // count would turn into a huge size in the cast below, so it is cut to 0.
    if (count < 0) count = 0;
    std::vector<GLuint> shaders(static_cast<size_t>(count), 0);
    GLsizei written = 0;
    if (count > 0) glGetAttachedShaders(program, count, &written, shaders.data());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, static_cast<size_t>(count)));
    if (!array) return GL_FAIL("Error creating JS Object");
    for (GLint i = 0; i < count; ++i) {
        JS::RootedValue v(cx, JS::Int32Value(static_cast<int32_t>(shaders[static_cast<size_t>(i)])));
        JS_SetElement(cx, array, static_cast<uint32_t>(i), v);
    }
    args.rval().setObject(*array);
    return true;
}

// ---- info logs, shader source, parameters ----

namespace {

// Shared body for the two info logs and the shader source. It asks for the length, makes a zeroed
// buffer, lets GL fill it and turns the text into a script string.
template <typename GetLength, typename GetText>
bool textOf(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, GetLength getLength, GetText getText,
            const void* entry, const char* glName) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return GL_FAIL("Invalid number of arguments");
    GLuint name = 0;
    if (!jsval_to_GLuint(cx, args[0], &name)) return GL_FAIL("Error processing arguments");
    if (!ready(cx, native, entry, glName)) return false;
    GLint length = 0;
    getLength(name, &length);
    // The length GL reports includes the terminating zero, so the text "ok" gives 3 and a buffer
    // of 4. A length of 0 means no text: getText is skipped and script gets an empty string.
    std::vector<GLchar> text(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    if (length > 0) getText(name, length, text.data());
    // The last element is forced to zero so that the conversion, which reads up to a zero, stops
    // inside the buffer whatever the driver wrote.
    text.back() = 0;
    args.rval().set(cstr_to_jsval(cx, text.data()));
    return true;
}

}  // namespace

// Pairs the program length query with the program log call. Mixing a program query with a shader
// call would size the buffer for the wrong object.
bool JSB_glGetProgramInfoLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    return textOf(
        cx, argc, vp, "JSB_glGetProgramInfoLog", [](GLuint p, GLint* n) { glGetProgramiv(p, GL_INFO_LOG_LENGTH, n); },
        [](GLuint p, GLint n, GLchar* b) { glGetProgramInfoLog(p, n, nullptr, b); },
        reinterpret_cast<const void*>(glGetProgramInfoLog), "glGetProgramInfoLog");
}

bool JSB_glGetShaderInfoLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    return textOf(
        cx, argc, vp, "JSB_glGetShaderInfoLog", [](GLuint s, GLint* n) { glGetShaderiv(s, GL_INFO_LOG_LENGTH, n); },
        [](GLuint s, GLint n, GLchar* b) { glGetShaderInfoLog(s, n, nullptr, b); },
        reinterpret_cast<const void*>(glGetShaderInfoLog), "glGetShaderInfoLog");
}

bool JSB_glGetShaderSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    return textOf(
        cx, argc, vp, "JSB_glGetShaderSource", [](GLuint s, GLint* n) { glGetShaderiv(s, GL_SHADER_SOURCE_LENGTH, n); },
        [](GLuint s, GLint n, GLchar* b) { glGetShaderSource(s, n, nullptr, b); },
        reinterpret_cast<const void*>(glGetShaderSource), "glGetShaderSource");
}

namespace {

// Shared body for the program and shader queries: two unsigned arguments in, an integer out.
template <typename Get>
bool parameterOf(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, Get get, const void* entry,
                 const char* glName) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("Invalid number of arguments");
    GLuint name = 0, pname = 0;
    bool ok = jsval_to_GLuint(cx, args[0], &name);
    ok = jsval_to_GLuint(cx, args[1], &pname) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!ready(cx, native, entry, glName)) return false;
    // Stays 0 when GL refuses the name or the parameter. As 0 is also an ordinary answer, for
    // example a failed compile status, script can tell the two apart only through glGetError.
    GLint value = 0;
    get(name, pname, &value);
    args.rval().setInt32(value);
    return true;
}

}  // namespace

bool JSB_glGetProgramiv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return parameterOf(
        cx, argc, vp, "JSB_glGetProgramiv", [](GLuint p, GLenum n, GLint* v) { glGetProgramiv(p, n, v); },
        reinterpret_cast<const void*>(glGetProgramiv), "glGetProgramiv");
}

bool JSB_glGetShaderiv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return parameterOf(
        cx, argc, vp, "JSB_glGetShaderiv", [](GLuint s, GLenum n, GLint* v) { glGetShaderiv(s, n, v); },
        reinterpret_cast<const void*>(glGetShaderiv), "glGetShaderiv");
}

bool JSB_glGetTexParameterfv(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glGetTexParameterfv";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("JSB_glGetTexParameterfv: Invalid number of arguments");
    GLuint target = 0, pname = 0;
    bool ok = jsval_to_GLuint(cx, args[0], &target);
    ok = jsval_to_GLuint(cx, args[1], &pname) && ok;
    if (!ok) return GL_FAIL("JSB_glGetTexParameterfv: Error processing arguments");
    if (!GL_READY(glGetTexParameterfv)) return false;
    GLfloat value = 0;
    glGetTexParameterfv(target, pname, &value);
    // Script values can be stored with their type tag inside NaN bit patterns, so a NaN with
    // unusual bits from the driver could be taken for another kind of value. Canonicalizing turns
    // a NaN into the one pattern the engine accepts and leaves other numbers alone.
    args.rval().setDouble(JS::CanonicalizeNaN(static_cast<double>(value)));
    return true;
}

// ---- reading a uniform back ----

bool JSB_glGetUniformfv(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glGetUniformfv";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("JSB_glGetUniformfv: Invalid number of arguments");
    GLuint program = 0;
    int32_t location = 0;
    bool ok = jsval_to_GLuint(cx, args[0], &program);
    ok = jsval_to_int32_t(cx, args[1], &location) && ok;
    if (!ok) return GL_FAIL("JSB_glGetUniformfv: Error processing arguments");
    if (!GL_READY(glGetUniformfv)) return false;
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<GLchar> name(static_cast<size_t>(maxLength > 0 ? maxLength : 0) + 1, 0);
    // This marker matches no case in the switch below, so a location that no active uniform has
    // ends in the "not supported" failure and no value is read.
    GLenum type = static_cast<GLenum>(-1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum t = 0;
        name[0] = 0;
        // The limit passed is one less than the buffer size, and GL counts the terminator within
        // its limit, so the last element is spare. name[0] was cleared just before so that a
        // refused call does not leave the previous uniform's name to be looked up again.
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size() - 1), nullptr, &size, &t,
                           name.data());
        name.back() = 0;
        // For an array GL reports the name of element 0, so the location of a later element finds
        // no match here.
        if (glGetUniformLocation(program, name.data()) == location) {
            type = t;
            break;
        }
    }
    // elements is the number of scalars, not of vectors or columns: a 3 × 3 matrix gives 9. The
    // flag integer chooses both the GL call and the kind of typed array. Types without a case,
    // such as samplers and booleans, are refused.
    size_t elements = 0;
    bool integer = false;
    switch (type) {
    case GL_FLOAT:
        elements = 1;
        break;
    case GL_FLOAT_VEC2:
        elements = 2;
        break;
    case GL_FLOAT_VEC3:
        elements = 3;
        break;
    case GL_FLOAT_VEC4:
        elements = 4;
        break;
    case GL_FLOAT_MAT2:
        elements = 4;
        break;
    case GL_FLOAT_MAT3:
        elements = 9;
        break;
    case GL_FLOAT_MAT4:
        elements = 16;
        break;
    case GL_INT:
        elements = 1, integer = true;
        break;
    case GL_INT_VEC2:
        elements = 2, integer = true;
        break;
    case GL_INT_VEC3:
        elements = 3, integer = true;
        break;
    case GL_INT_VEC4:
        elements = 4, integer = true;
        break;
    default:
        return GL_FAIL("JSB_glGetUniformfv: Uniform Type not supported");
    }
    JS::RootedObject array(cx);
    if (integer) {
        // 16 is the largest count the switch can give, reached by the 4 × 4 matrix, so GL's write
        // fits for each accepted type. The zeros are what script gets if GL refuses the read.
        GLint values[16] = {0};
        glGetUniformiv(program, location, values);
        array = JS_NewInt32Array(cx, elements);
        if (!array) return false;
        bool shared = false;
        // A typed array's data pointer can become stale if the collector moves the array. The
        // pointer is therefore fetched after the allocation and used at once, and this guard marks
        // the stretch in which no collection may happen.
        JS::AutoCheckCannotGC nogc;
        memcpy(JS_GetInt32ArrayData(array, &shared, nogc), values, elements * sizeof(GLint));
    } else {
        GLfloat values[16] = {0};
        glGetUniformfv(program, location, values);
        array = JS_NewFloat32Array(cx, elements);
        if (!array) return false;
        bool shared = false;
        JS::AutoCheckCannotGC nogc;
        memcpy(JS_GetFloat32ArrayData(array, &shared, nogc), values, elements * sizeof(GLfloat));
    }
    args.rval().setObject(*array);
    return true;
}

// ---- shader source, uniform locations ----

bool JSB_glShaderSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glShaderSource";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("Invalid number of arguments");
    GLuint shader = 0;
    const char* source = nullptr;
    bool ok = jsval_to_GLuint(cx, args[0], &shader);
    ok = jsval_to_charptr(cx, args[1], &source) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glShaderSource)) return false;
    // A null length array tells GL to read the source up to its terminating zero. GL copies the
    // text during the call, so the pointer need not stay valid afterwards.
    glShaderSource(shader, 1, &source, nullptr);
    args.rval().setUndefined();
    return true;
}

bool JSB_glGetUniformLocation(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glGetUniformLocation";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("Invalid number of arguments");
    uint32_t program = 0;
    const char* name = nullptr;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &program);
    // The name's result is kept apart from ok because the output below depends on the name alone.
    // It is printed even when the program argument failed or no context is current.
    const bool named = jsb_ckind_arg_string(cx, args[1], &name);
    // Each queried name goes to standard output, followed by one blank.
    if (named) {
        fputs(name, stdout);
        fputc(' ', stdout);
        fflush(stdout);
    }
    if (!ok || !named) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glGetUniformLocation)) return false;
    // GL answers -1 for a name that is not an active uniform, and that is passed to script as an
    // ordinary number, not as a failure.
    args.rval().setInt32(glGetUniformLocation(program, name));
    return true;
}

// ---- calls that hand GL a script array ----

namespace {

// uniform{1..4}{f,i}v (location, count, array): GL reads count × n values.
template <size_t N, bool Float>
bool uniformVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) return GL_FAIL("Invalid number of arguments");
    int32_t location = 0, count = 0;
    JSBTypedData data;
    bool ok = jsb_ckind_arg_int(cx, args[0], &location);
    ok = jsb_ckind_arg_int(cx, args[1], &count) && ok;
    ok = (Float ? jsb_ckind_arg_f32array(cx, args[2], &data) : jsb_ckind_arg_i32array(cx, args[2], &data)) && ok;
    // The product is taken in 64 bits because a large count times 4 does not fit in 32. For N = 3
    // and count = 2, GL reads 6 values, so an array of 5 is refused and one of 6 or more passes.
    // The test for a negative count must come first, as the cast would make it enormous.
    if (ok && (count < 0 || static_cast<uint64_t>(count) * N > static_cast<uint64_t>(data.count))) ok = false;
    if (!ok) return GL_FAIL("Error processing arguments");
    if constexpr (Float) {
        // The table holds the addresses of GLEW's pointer variables, not their values. It is built
        // once, at the first call, and reading through it on each call picks up entry points that
        // GLEW loads later.
        static void (*const* const kFns[])(GLint, GLsizei, const GLfloat*) = {&__glewUniform1fv, &__glewUniform2fv,
                                                                              &__glewUniform3fv, &__glewUniform4fv};
        auto fn = *kFns[N - 1];
        if (!ready(cx, native, reinterpret_cast<const void*>(fn), "glUniformfv")) return false;
        fn(location, count, static_cast<const GLfloat*>(data.data));
    } else {
        static void (*const* const kFns[])(GLint, GLsizei, const GLint*) = {&__glewUniform1iv, &__glewUniform2iv,
                                                                            &__glewUniform3iv, &__glewUniform4iv};
        auto fn = *kFns[N - 1];
        if (!ready(cx, native, reinterpret_cast<const void*>(fn), "glUniformiv")) return false;
        fn(location, count, static_cast<const GLint*>(data.data));
    }
    args.rval().setUndefined();
    return true;
}

// uniformMatrix{2,3,4}fv (location, transpose, array): GL reads one matrix of N × N floats.
template <size_t N>
bool uniformMatrix(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) return GL_FAIL("Invalid number of arguments");
    int32_t location = 0;
    uint16_t transpose = 0;
    JSBTypedData data;
    bool ok = jsb_ckind_arg_int(cx, args[0], &location);
    ok = jsb_ckind_arg_flag(cx, args[1], &transpose) && ok;
    ok = jsb_ckind_arg_f32array(cx, args[2], &data) && ok;
    // A 3 × 3 matrix needs 9 floats, so an array of 8 fails here before GL could read a ninth.
    if (ok && static_cast<size_t>(data.count) < N * N) ok = false;
    if (!ok) return GL_FAIL("Error processing arguments");
    static void (*const* const kFns[])(GLint, GLsizei, GLboolean, const GLfloat*) = {
        &__glewUniformMatrix2fv, &__glewUniformMatrix3fv, &__glewUniformMatrix4fv};
    // The table starts with the 2 × 2 matrix, hence N - 2. Only 2, 3 and 4 are valid template
    // arguments.
    auto fn = *kFns[N - 2];
    if (!ready(cx, native, reinterpret_cast<const void*>(fn), "glUniformMatrixfv")) return false;
    // GLboolean is one byte wide, so the low byte of the 16-bit flag is what GL receives.
    fn(location, 1, static_cast<GLboolean>(transpose & 0xff), static_cast<const GLfloat*>(data.data));
    args.rval().setUndefined();
    return true;
}

// vertexAttrib{1..4}fv (index, array): GL reads N floats.
template <size_t N>
bool vertexAttribVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return GL_FAIL("Invalid number of arguments");
    uint32_t index = 0;
    JSBTypedData data;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &index);
    ok = jsb_ckind_arg_f32array(cx, args[1], &data) && ok;
    if (ok && static_cast<size_t>(data.count) < N) ok = false;
    if (!ok) return GL_FAIL("Error processing arguments");
    static void (*const* const kFns[])(GLuint, const GLfloat*) = {&__glewVertexAttrib1fv, &__glewVertexAttrib2fv,
                                                                  &__glewVertexAttrib3fv, &__glewVertexAttrib4fv};
    auto fn = *kFns[N - 1];
    if (!ready(cx, native, reinterpret_cast<const void*>(fn), "glVertexAttribfv")) return false;
    fn(index, static_cast<const GLfloat*>(data.data));
    args.rval().setUndefined();
    return true;
}

// Bytes per pixel of a format and type; 0 for a pair GL would refuse.
size_t bytesPerPixel(GLenum format, GLenum type) {
    size_t components = 0;
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_DEPTH_COMPONENT:
    case GL_STENCIL_INDEX:
    case GL_RED_INTEGER:
        components = 1;
        break;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
    case GL_RG_INTEGER:
    case GL_DEPTH_STENCIL:
        components = 2;
        break;
    case GL_RGB:
    case GL_BGR:
    case GL_RGB_INTEGER:
        components = 3;
        break;
    case GL_RGBA:
    case GL_BGRA:
    case GL_RGBA_INTEGER:
        components = 4;
        break;
    default:
        return 0;
    }
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return components;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
        return components * 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        return components * 4;
    // A packed type holds the whole pixel in one unit, so the component count plays no part: RGB
    // as 5_6_5 takes 2 bytes. The same holds for the 4-byte packed types below.
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
        return 2;
    case GL_UNSIGNED_INT_24_8:
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
        return 4;
    default:
        return 0;
    }
}

// The bytes GL reads (unpack) or writes (pack) for a width × height rectangle under the pixel
// store state now set; false when the format and type do not name a pixel.
bool rectangleBytes(GLint width, GLint height, GLenum format, GLenum type, bool pack, uint64_t* bytes) {
    const size_t bpp = bytesPerPixel(format, type);
    if (bpp == 0) return false;
    *bytes = 0;
    // The size stays 0, so the caller's comparison passes and GL still receives the call and can
    // record its own error for a negative size. The format and type were checked above, so an
    // unknown pair fails even for an empty rectangle.
    if (width <= 0 || height <= 0) return true;  // GL refuses or reads nothing
    const GLint alignment = getInt(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT);
    const GLint rowLength = getInt(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH);
    const GLint skipPixels = getInt(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS);
    const GLint skipRows = getInt(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS);
    // A set row length replaces the width as the distance between rows, for rectangles cut out of
    // a wider image. A value the driver does not know comes back as 0 from getInt(), which falls
    // back to the width here and to an alignment of 1 below.
    const uint64_t pixelsPerRow = static_cast<uint64_t>(rowLength > 0 ? rowLength : width);
    const uint64_t align = static_cast<uint64_t>(alignment > 0 ? alignment : 1);
    // Rounds the row up to the alignment. Three RGB byte pixels take 9 bytes, so with alignment 4
    // the stride is 12. For 2 such rows and nothing skipped the total is (2 - 1) × 12 + 9 = 21,
    // not 24: the last row is counted without its padding, so a view that ends at the last pixel
    // is accepted.
    const uint64_t stride = (pixelsPerRow * bpp + align - 1) / align * align;
    *bytes = (static_cast<uint64_t>(skipRows > 0 ? skipRows : 0) + static_cast<uint64_t>(height) - 1) * stride +
             (static_cast<uint64_t>(skipPixels > 0 ? skipPixels : 0) + static_cast<uint64_t>(width)) * bpp;
    return true;
}

}  // namespace

// n is both the template argument and part of the function's name, so the number in the name
// cannot drift from the component count that is checked. isFloat has to agree with the suffix:
// true for fv and false for iv.
#define GL_UNIFORM_V(n, suffix, isFloat)                                            \
    bool JSB_glUniform##n##suffix(JSContext* cx, unsigned argc, JS::Value* vp) {    \
        return uniformVector<n, isFloat>(cx, argc, vp, "JSB_glUniform" #n #suffix); \
    }
GL_UNIFORM_V(1, fv, true)
GL_UNIFORM_V(2, fv, true)
GL_UNIFORM_V(3, fv, true)
GL_UNIFORM_V(4, fv, true)
GL_UNIFORM_V(1, iv, false)
GL_UNIFORM_V(2, iv, false)
GL_UNIFORM_V(3, iv, false)
GL_UNIFORM_V(4, iv, false)
#undef GL_UNIFORM_V

bool JSB_glUniformMatrix2fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return uniformMatrix<2>(cx, argc, vp, "JSB_glUniformMatrix2fv");
}
bool JSB_glUniformMatrix3fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return uniformMatrix<3>(cx, argc, vp, "JSB_glUniformMatrix3fv");
}
bool JSB_glUniformMatrix4fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return uniformMatrix<4>(cx, argc, vp, "JSB_glUniformMatrix4fv");
}
bool JSB_glVertexAttrib1fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return vertexAttribVector<1>(cx, argc, vp, "JSB_glVertexAttrib1fv");
}
bool JSB_glVertexAttrib2fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return vertexAttribVector<2>(cx, argc, vp, "JSB_glVertexAttrib2fv");
}
bool JSB_glVertexAttrib3fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return vertexAttribVector<3>(cx, argc, vp, "JSB_glVertexAttrib3fv");
}
bool JSB_glVertexAttrib4fv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return vertexAttribVector<4>(cx, argc, vp, "JSB_glVertexAttrib4fv");
}

bool JSB_glCompressedTexImage2D(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glCompressedTexImage2D";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 8) return GL_FAIL("Invalid number of arguments");
    uint32_t target = 0, internalFormat = 0;
    int32_t level = 0, width = 0, height = 0, border = 0, imageSize = 0;
    JSBView data;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &target);
    ok = jsb_ckind_arg_int(cx, args[1], &level) && ok;
    ok = jsb_ckind_arg_uint(cx, args[2], &internalFormat) && ok;
    ok = jsb_ckind_arg_int(cx, args[3], &width) && ok;
    ok = jsb_ckind_arg_int(cx, args[4], &height) && ok;
    ok = jsb_ckind_arg_int(cx, args[5], &border) && ok;
    ok = jsb_ckind_arg_int(cx, args[6], &imageSize) && ok;
    ok = jsb_ckind_arg_view(cx, args[7], &data) && ok;
    // GL reads imageSize bytes.
    if (ok && (imageSize < 0 || imageSize > data.size)) ok = false;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glCompressedTexImage2D)) return false;
    // With a pixel unpack buffer bound, GL takes the data pointer as an offset into that buffer,
    // so the check of the view's size would say nothing about what is read. The query needs a
    // context and so comes after GL_READY.
    if (getInt(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0) return GL_FAIL("a pixel unpack buffer is bound");
    glCompressedTexImage2D(target, level, internalFormat, width, height, border, imageSize, data.data);
    args.rval().setUndefined();
    return true;
}

// The same two guards as for the full image: imageSize must lie within the view, and no unpack
// buffer may be bound. The position and dimensions go to GL unchecked, since they do not alter how
// many bytes it reads from the view.
bool JSB_glCompressedTexSubImage2D(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glCompressedTexSubImage2D";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 9) return GL_FAIL("Invalid number of arguments");
    uint32_t target = 0, format = 0;
    int32_t level = 0, x = 0, y = 0, width = 0, height = 0, imageSize = 0;
    JSBView data;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &target);
    ok = jsb_ckind_arg_int(cx, args[1], &level) && ok;
    ok = jsb_ckind_arg_int(cx, args[2], &x) && ok;
    ok = jsb_ckind_arg_int(cx, args[3], &y) && ok;
    ok = jsb_ckind_arg_int(cx, args[4], &width) && ok;
    ok = jsb_ckind_arg_int(cx, args[5], &height) && ok;
    ok = jsb_ckind_arg_uint(cx, args[6], &format) && ok;
    ok = jsb_ckind_arg_int(cx, args[7], &imageSize) && ok;
    ok = jsb_ckind_arg_view(cx, args[8], &data) && ok;
    if (ok && (imageSize < 0 || imageSize > data.size)) ok = false;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glCompressedTexSubImage2D)) return false;
    if (getInt(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0) return GL_FAIL("a pixel unpack buffer is bound");
    glCompressedTexSubImage2D(target, level, x, y, width, height, format, imageSize, data.data);
    args.rval().setUndefined();
    return true;
}

namespace {

// glTexImage2D and glTexSubImage2D take the same kinds of arguments (target, level, four integers of
// which two from `widthAt` are the width and height, format, type, pixels) and the same checks.
template <typename Call>
bool texImage(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, const void* entry, const char* glName,
              int widthAt, Call call) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 9) return GL_FAIL("Invalid number of arguments");
    uint32_t target = 0, format = 0, type = 0;
    int32_t level = 0, ints[4] = {0, 0, 0, 0};
    JSBView data;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &target);
    ok = jsb_ckind_arg_int(cx, args[1], &level) && ok;
    // The four integers are args[2] to args[5] in script order. They are kept as an array so that
    // widthAt can point at the width, with the height right after it, whichever function is being
    // called.
    for (int i = 0; i < 4; ++i) ok = jsb_ckind_arg_int(cx, args[2 + i], &ints[i]) && ok;
    ok = jsb_ckind_arg_uint(cx, args[6], &format) && ok;
    ok = jsb_ckind_arg_uint(cx, args[7], &type) && ok;
    ok = jsb_ckind_arg_view(cx, args[8], &data) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!ready(cx, native, entry, glName)) return false;
    uint64_t bytes = 0;
    // Only now can the size be computed, since rectangleBytes() queries GL and ready() has just
    // confirmed a context. A view larger than needed is fine, and a smaller one fails before GL
    // reads.
    if (!rectangleBytes(ints[widthAt], ints[widthAt + 1], format, type, false, &bytes) ||
        bytes > static_cast<uint64_t>(data.size))
        return GL_FAIL("Error processing arguments");
    if (getInt(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0) return GL_FAIL("a pixel unpack buffer is bound");
    call(target, level, ints, format, type, data.data);
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool JSB_glTexImage2D(JSContext* cx, unsigned argc, JS::Value* vp) {
    // internalFormat, width, height, border
    return texImage(cx, argc, vp, "JSB_glTexImage2D", reinterpret_cast<const void*>(glTexImage2D), "glTexImage2D", 1,
                    [](GLenum target, GLint level, const int32_t* i, GLenum format, GLenum type, const GLvoid* data) {
                        glTexImage2D(target, level, i[0], i[1], i[2], i[3], format, type, data);
                    });
}

bool JSB_glTexSubImage2D(JSContext* cx, unsigned argc, JS::Value* vp) {
    // x, y, width, height
    return texImage(cx, argc, vp, "JSB_glTexSubImage2D", reinterpret_cast<const void*>(glTexSubImage2D),
                    "glTexSubImage2D", 2,
                    [](GLenum target, GLint level, const int32_t* i, GLenum format, GLenum type, const GLvoid* data) {
                        glTexSubImage2D(target, level, i[0], i[1], i[2], i[3], format, type, data);
                    });
}

// The opposite direction of texImage: GL writes straight into the script view's memory. The pack
// state is therefore the one that counts, and a view that is too short must be refused before the
// call.
bool JSB_glReadPixels(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glReadPixels";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 7) return GL_FAIL("Invalid number of arguments");
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t format = 0, type = 0;
    JSBView data;
    bool ok = jsb_ckind_arg_int(cx, args[0], &x);
    ok = jsb_ckind_arg_int(cx, args[1], &y) && ok;
    ok = jsb_ckind_arg_int(cx, args[2], &width) && ok;
    ok = jsb_ckind_arg_int(cx, args[3], &height) && ok;
    ok = jsb_ckind_arg_uint(cx, args[4], &format) && ok;
    ok = jsb_ckind_arg_uint(cx, args[5], &type) && ok;
    ok = jsb_ckind_arg_view(cx, args[6], &data) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glReadPixels)) return false;
    // GL writes the whole rectangle: the view must hold it.
    uint64_t bytes = 0;
    // For RGBA bytes, a 2 × 2 rectangle at alignment 4 with nothing skipped needs 8 + 8 = 16
    // bytes. A view of 15 is refused as a whole, with no partial read.
    if (!rectangleBytes(width, height, format, type, true, &bytes) || bytes > static_cast<uint64_t>(data.size))
        return GL_FAIL("Error processing arguments");
    // With a pack buffer bound, GL would take the view's address as an offset into that buffer and
    // write there instead of into the view.
    if (getInt(GL_PIXEL_PACK_BUFFER_BINDING) != 0) return GL_FAIL("a pixel pack buffer is bound");
    glReadPixels(x, y, width, height, format, type, data.data);
    args.rval().setUndefined();
    return true;
}

namespace {
// Bytes one vertex takes for an attribute: 3 floats give 12, and 2 shorts give 4. The two packed
// 10-bit types put their components in one 4-byte unit, so size is not multiplied in.
// vertexArraysError() uses the result as the length of the last read and, with stride 0, as the
// step.
uint64_t attributeBytes(GLint size, GLenum type) {
    // GL allows GL_BGRA in place of a component count and it means four components. Taken as a
    // number it would give an absurd size.
    if (size == GL_BGRA) size = 4;
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return static_cast<uint64_t>(size);
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
        return 2u * static_cast<uint64_t>(size);
    case GL_DOUBLE:
        return 8u * static_cast<uint64_t>(size);
    case GL_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
        return 4;
    default:  // int, unsigned int, float, fixed
        return 4u * static_cast<uint64_t>(size);
    }
}

// How many attribute locations an active attribute of this type takes, per array element.
GLint locationsOf(GLenum type) {
    switch (type) {
    case GL_FLOAT_MAT2:
    case GL_FLOAT_MAT2x3:
    case GL_FLOAT_MAT2x4:
        return 2;
    case GL_FLOAT_MAT3:
    case GL_FLOAT_MAT3x2:
    case GL_FLOAT_MAT3x4:
        return 3;
    case GL_FLOAT_MAT4:
    case GL_FLOAT_MAT4x2:
    case GL_FLOAT_MAT4x3:
        return 4;
    default:
        return 1;
    }
}

// The attribute locations the current program reads (empty without a program).
std::vector<GLuint> programLocations(GLint maxLocations) {
    std::vector<GLuint> locations;
    const GLint program = getInt(GL_CURRENT_PROGRAM);
    if (program == 0) return locations;
    for (const engine::GLProgram::ActiveAttribute& a :
         engine::GLProgram::activeAttributes(static_cast<GLuint>(program))) {
        const GLint first = a.location;
        if (first < 0) continue;  // a built-in input, such as gl_VertexID
        // An array input repeats its locations for each element. A single 4 × 4 matrix at location
        // 2 gives 2, 3, 4 and 5, and an array of two 3 × 3 matrices takes 6. The loop below also
        // stops at the driver's limit, so no location outside the valid range is queried later.
        const GLint taken = (a.size > 0 ? a.size : 1) * locationsOf(a.type);
        for (GLint l = first; l < first + taken && l < maxLocations; ++l) locations.push_back(static_cast<GLuint>(l));
    }
    return locations;
}

// What refuses a draw reading vertices 0 to lastVertex, or null. GL reads an enabled attribute
// array with no buffer behind it from the address its offset names, and an array the program
// reads whose buffer is too short past the buffer's end.
const char* vertexArraysError(uint64_t lastVertex) {
    const GLint count = getInt(GL_MAX_VERTEX_ATTRIBS);
    for (GLint i = 0; i < count; ++i) {
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;
        glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (buffer == 0) return "an enabled vertex attribute array has no buffer bound";
    }
    // The second pass binds other buffers to ask for their size, so the script's own binding is
    // remembered here. The return in the first pass comes before this point and has nothing to
    // restore.
    const GLint arrayBuffer = getInt(GL_ARRAY_BUFFER_BINDING);
    const char* error = nullptr;
    for (GLuint index : programLocations(count)) {
        GLint enabled = 0, buffer = 0, size = 0, type = 0, stride = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;  // a constant value, no array
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        void* offset = nullptr;
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        const uint64_t element = attributeBytes(size, static_cast<GLenum>(type));
        // A stride of 0 means the vertices lie back to back, so the step is the element's own
        // size.
        const uint64_t step = stride > 0 ? static_cast<uint64_t>(stride) : element;
        GLint bufferSize = 0;
        // GL gives a buffer's size only through a binding target. Rebinding GL_ARRAY_BUFFER does
        // not disturb the attributes, as each keeps the buffer that was bound when its pointer was
        // set.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bufferSize);
        const uint64_t start = reinterpret_cast<uintptr_t>(offset);
        // lastVertex is below 2^32 and step below 2^31: no overflow.
        if (start + lastVertex * step + element > static_cast<uint64_t>(bufferSize > 0 ? bufferSize : 0)) {
            error = "a draw reads past the end of an enabled vertex attribute array's buffer";
            // Leaves the loop rather than the function, so that the script's array buffer is bound
            // again below. Returning here would leave a different buffer bound for the script's
            // next calls.
            break;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    return error;
}

// The largest of count indices of the given size (1, 2 or 4 bytes); the view need not be aligned.
uint64_t largestIndex(const void* data, int32_t count, uint64_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t largest = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        if (size == 1) {
            v = bytes[i];
        } else if (size == 2) {
            uint16_t h;
            // Copying the bytes avoids reading a 16-bit value through a pointer that may be
            // misaligned, which C++ does not allow. The byte order is the machine's own, the same
            // one GL uses for the indices.
            std::memcpy(&h, bytes + 2 * static_cast<size_t>(i), 2);
            v = h;
        } else {
            std::memcpy(&v, bytes + 4 * static_cast<size_t>(i), 4);
        }
        if (v > largest) largest = v;
    }
    return largest;
}
}  // namespace

bool JSB_glDrawArrays(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glDrawArrays";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) return GL_FAIL("Invalid number of arguments");
    uint32_t mode = 0;
    int32_t first = 0, count = 0;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &mode);
    ok = jsb_ckind_arg_int(cx, args[1], &first) && ok;
    ok = jsb_ckind_arg_int(cx, args[2], &count) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glDrawArrays)) return false;
    // A negative first or count is GL's own error to report; an empty draw reads nothing.
    if (first >= 0 && count > 0) {
        // The sum is made in 64 bits, as two large positive integers could overflow 32. For first
        // = 2 and count = 4 the last vertex is 5. The returned text is used as the format of the
        // message, so texts added to vertexArraysError() should contain no percent sign.
        if (const char* error = vertexArraysError(static_cast<uint64_t>(first) + static_cast<uint64_t>(count) - 1))
            return GL_FAIL(error);
    }
    glDrawArrays(mode, first, count);
    args.rval().setUndefined();
    return true;
}

// Checks in two stages: first that the view holds the indices themselves, then that the vertices
// they name lie inside the buffers. The second stage reads the indices, so it relies on the first.
// It scans them on each draw, at a cost that grows with count.
bool JSB_glDrawElements(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glDrawElements";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 4) return GL_FAIL("Invalid number of arguments");
    uint32_t mode = 0, type = 0;
    int32_t count = 0;
    JSBView data;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &mode);
    ok = jsb_ckind_arg_int(cx, args[1], &count) && ok;
    ok = jsb_ckind_arg_uint(cx, args[2], &type) && ok;
    ok = jsb_ckind_arg_view(cx, args[3], &data) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glDrawElements)) return false;
    const uint64_t size = type == GL_UNSIGNED_BYTE    ? 1
                          : type == GL_UNSIGNED_SHORT ? 2
                          : type == GL_UNSIGNED_INT   ? 4
                                                      : 0;
    // The indices are script memory: GL reads count of them from the view.
    if (size == 0 || static_cast<uint64_t>(count > 0 ? count : 0) * size > static_cast<uint64_t>(data.size))
        return GL_FAIL("Error processing arguments");
    // With an element buffer bound, GL would take the view's address as an offset into that
    // buffer, and the indices checked here would not be the ones drawn.
    if (getInt(GL_ELEMENT_ARRAY_BUFFER_BINDING) != 0)
        return GL_FAIL("an element array buffer is bound; the indices are taken from the view only");
    if (count > 0) {
        // The largest index is enough, because the check covers vertices 0 up to it. Indices 0, 2,
        // 7, 1 are tested as a draw that reaches vertex 7, however few of the vertices between are
        // used.
        if (const char* error = vertexArraysError(largestIndex(data.data, count, size))) return GL_FAIL(error);
    }
    glDrawElements(mode, count, type, data.data);
    args.rval().setUndefined();
    return true;
}

bool JSB_glVertexAttribPointer(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* native = "JSB_glVertexAttribPointer";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 6) return GL_FAIL("Invalid number of arguments");
    uint32_t index = 0, type = 0;
    int32_t size = 0, stride = 0, offset = 0;
    uint16_t normalized = 0;
    bool ok = jsb_ckind_arg_uint(cx, args[0], &index);
    ok = jsb_ckind_arg_int(cx, args[1], &size) && ok;
    ok = jsb_ckind_arg_uint(cx, args[2], &type) && ok;
    ok = jsb_ckind_arg_flag(cx, args[3], &normalized) && ok;
    ok = jsb_ckind_arg_int(cx, args[4], &stride) && ok;
    ok = jsb_ckind_arg_offset(cx, args[5], &offset) && ok;
    if (!ok) return GL_FAIL("Error processing arguments");
    if (!GL_READY(glVertexAttribPointer)) return false;
    // The offset is into the bound array buffer; without one GL would read memory at that address.
    if (offset < 0 || getInt(GL_ARRAY_BUFFER_BINDING) == 0)
        return GL_FAIL("Error processing arguments: the offset needs a bound array buffer");
    // The last parameter of this GL function is declared as a pointer although it carries a byte
    // offset. Going through intptr_t widens the 32-bit integer to pointer size before the cast.
    glVertexAttribPointer(index, size, type, static_cast<GLboolean>(normalized & 0xff), stride,
                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
    args.rval().setUndefined();
    return true;
}

// ---- the calls without arguments ----

namespace {

// Shared body for GL calls without arguments. call receives cx, because making a script value may
// need it, and must return the JS::Value that becomes the result. It runs only after the count,
// context and entry point have passed.
template <typename Call>
bool noArguments(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, const void* entry, const char* glName,
                 Call call) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return GL_FAIL("Invalid number of arguments");
    if (!ready(cx, native, entry, glName)) return false;
    args.rval().set(call(cx));
    return true;
}

}  // namespace

bool JSB_glFinish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noArguments(cx, argc, vp, "JSB_glFinish", reinterpret_cast<const void*>(glFinish), "glFinish",
                       [](JSContext*) {
                           glFinish();
                           return JS::UndefinedValue();
                       });
}

bool JSB_glFlush(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noArguments(cx, argc, vp, "JSB_glFlush", reinterpret_cast<const void*>(glFlush), "glFlush", [](JSContext*) {
        glFlush();
        return JS::UndefinedValue();
    });
}

// GL hands back one recorded error and clears it, so script may have to call this until it gets 0.
// With no current context this fails in ready() and does not return a code.
bool JSB_glGetError(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noArguments(cx, argc, vp, "JSB_glGetError", reinterpret_cast<const void*>(glGetError), "glGetError",
                       [](JSContext* c) { return jsb_ckind_result_uint(c, glGetError()); });
}

// GL gives 0 when it cannot create a program, and script receives that 0 as the result, not as an
// exception.
bool JSB_glCreateProgram(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noArguments(cx, argc, vp, "JSB_glCreateProgram", reinterpret_cast<const void*>(glCreateProgram),
                       "glCreateProgram", [](JSContext* c) { return jsb_ckind_result_uint(c, glCreateProgram()); });
}

// This entry point is missing from older desktop GL libraries. There the pointer is null and
// ready() turns the call into a script failure rather than a jump to address 0.
bool JSB_glReleaseShaderCompiler(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noArguments(cx, argc, vp, "JSB_glReleaseShaderCompiler",
                       reinterpret_cast<const void*>(glReleaseShaderCompiler), "glReleaseShaderCompiler",
                       [](JSContext*) {
                           glReleaseShaderCompiler();
                           return JS::UndefinedValue();
                       });
}
