#pragma once
// Hand-written natives of the core tables for textures, shaders and render textures (declared
// `external` there), and the script form of the shader records that callbacks and getters hand
// out.
#include <jsapi.h>

namespace engine {
struct Uniform;
struct VertexAttrib;
}  // namespace engine

// cc.GLProgramState: a count with an array of points or vectors; a count beyond the array (or
// below 0) fails the conversion, so the engine never reads past the converted values.
bool js_engine_GLProgramState_setUniformVec2v(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_GLProgramState_setUniformVec3v(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.RenderTexture: the new image is autoreleased, as create functions hand theirs out.
bool js_engine_RenderTexture_newImage(JSContext* cx, unsigned argc, JS::Value* vp);

// A uniform as {location, size, type, name}; null for none.
JS::Value jsb_to_jsval(JSContext* cx, engine::Uniform* uniform);
// A vertex attribute (no script class) as a plain {index, size, type, name}; null for none.
JS::Value jsb_to_jsval(JSContext* cx, engine::VertexAttrib* attribute);
