#pragma once
// The gl object's hand-written natives and the guard of its generated ones. Every native runs on
// the engine thread; without a current GL context (or an entry point the driver lacks) nothing is
// called in GL.
#include <GL/glew.h>
#include <jsapi.h>

#include "jsb_cfunction_kinds.h"

// The entry point, or a stand-in of the same signature that logs "gl: <name> is not available"
// and does nothing (no context, or the driver lacks it).
void jsb_gl_log_missing(const char* name);
bool jsb_gl_available(const void* entry);

template <typename R, typename... A>
struct JSBGLMissing {
    static thread_local const char* name;
    static R call(A...) {
        jsb_gl_log_missing(name);
        return R();
    }
};
template <typename R, typename... A>
thread_local const char* JSBGLMissing<R, A...>::name = "";

template <typename R, typename... A>
auto jsb_gl_entry(R (*fn)(A...), const char* name) -> R (*)(A...) {
    if (jsb_gl_available(reinterpret_cast<const void*>(fn))) return fn;
    JSBGLMissing<R, A...>::name = name;
    return &JSBGLMissing<R, A...>::call;
}

// The kinds of the generated functions' first argument: the plain conversion, then a current GL
// context required ("<no context>" reported otherwise), so that no call reaches GL without one.
bool jsb_ckind_arg_cuint(JSContext* cx, JS::HandleValue v, uint32_t* out);
bool jsb_ckind_arg_cint(JSContext* cx, JS::HandleValue v, int32_t* out);
bool jsb_ckind_arg_cfloat(JSContext* cx, JS::HandleValue v, float* out);
bool jsb_ckind_arg_cflag(JSContext* cx, JS::HandleValue v, uint16_t* out);

// Hand-written natives (named in the declarations with `external`).
#define JSB_GL_NATIVE(name) bool JSB_##name(JSContext* cx, unsigned argc, JS::Value* vp);
JSB_GL_NATIVE(glGetSupportedExtensions)
JSB_GL_NATIVE(glDeleteBuffers)
JSB_GL_NATIVE(glDeleteFramebuffers)
JSB_GL_NATIVE(glDeleteRenderbuffers)
JSB_GL_NATIVE(glDeleteTextures)
JSB_GL_NATIVE(glGenBuffers)
JSB_GL_NATIVE(glGenFramebuffers)
JSB_GL_NATIVE(glGenRenderbuffers)
JSB_GL_NATIVE(glGenTextures)
JSB_GL_NATIVE(glGetActiveAttrib)
JSB_GL_NATIVE(glGetActiveUniform)
JSB_GL_NATIVE(glGetAttachedShaders)
JSB_GL_NATIVE(glGetProgramInfoLog)
JSB_GL_NATIVE(glGetProgramiv)
JSB_GL_NATIVE(glGetShaderInfoLog)
JSB_GL_NATIVE(glGetShaderSource)
JSB_GL_NATIVE(glGetShaderiv)
JSB_GL_NATIVE(glGetTexParameterfv)
JSB_GL_NATIVE(glGetUniformfv)
JSB_GL_NATIVE(glShaderSource)
JSB_GL_NATIVE(glGetUniformLocation)
JSB_GL_NATIVE(glUniform1fv)
JSB_GL_NATIVE(glUniform2fv)
JSB_GL_NATIVE(glUniform3fv)
JSB_GL_NATIVE(glUniform4fv)
JSB_GL_NATIVE(glUniform1iv)
JSB_GL_NATIVE(glUniform2iv)
JSB_GL_NATIVE(glUniform3iv)
JSB_GL_NATIVE(glUniform4iv)
JSB_GL_NATIVE(glUniformMatrix2fv)
JSB_GL_NATIVE(glUniformMatrix3fv)
JSB_GL_NATIVE(glUniformMatrix4fv)
JSB_GL_NATIVE(glVertexAttrib1fv)
JSB_GL_NATIVE(glVertexAttrib2fv)
JSB_GL_NATIVE(glVertexAttrib3fv)
JSB_GL_NATIVE(glVertexAttrib4fv)
JSB_GL_NATIVE(glCompressedTexImage2D)
JSB_GL_NATIVE(glCompressedTexSubImage2D)
JSB_GL_NATIVE(glTexImage2D)
JSB_GL_NATIVE(glTexSubImage2D)
JSB_GL_NATIVE(glReadPixels)
JSB_GL_NATIVE(glDrawElements)
JSB_GL_NATIVE(glDrawArrays)
JSB_GL_NATIVE(glVertexAttribPointer)
JSB_GL_NATIVE(glFinish)
JSB_GL_NATIVE(glFlush)
JSB_GL_NATIVE(glGetError)
JSB_GL_NATIVE(glCreateProgram)
JSB_GL_NATIVE(glReleaseShaderCompiler)
#undef JSB_GL_NATIVE

// cc.GLNode (the script-drawn node), registered on cc by the gl module.
void js_engine_GLNode_register(JSContext* cx, JS::HandleObject cc);
