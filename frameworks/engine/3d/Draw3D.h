#pragma once
// GL drawing of 3D geometry for the 3D classes: run inside a renderer custom command, with depth
// test, the command's projection and a program of the 3D layer.
#include <cstdint>
#include <vector>

#include "base/Types.h"
#include "math/Mat4.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace engine {
class GLProgram;
class Texture2D;
class TextureCube;

namespace draw3d {

// Interleaved float vertices: offsets in floats of position (required), normal and texture
// coordinates (-1: none).
struct VertexLayout {
    int stride = 3;
    int position = 0;
    int normal = -1;
    int texCoord = -1;
};

struct MeshDraw {
    const float* vertices = nullptr;  // or a GL buffer (`vbo`, non-zero)
    unsigned int vbo = 0;
    size_t vertexCount = 0;
    VertexLayout layout;
    const uint32_t* indices = nullptr;  // or a GL buffer (`ibo`, non-zero)
    unsigned int ibo = 0;
    size_t indexCount = 0;
    unsigned int primitive = 0x0004;  // GL_TRIANGLES
    Mat4 projection;                  // the camera's view-projection
    Mat4 model;                       // node to world
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Texture2D* texture = nullptr;
    bool lit = true;
    Vec3 lightDir{-1.0f, -1.0f, -1.0f};
    bool depthTest = true;
    bool depthWrite = true;
    bool cullFace = false;
    unsigned int cullMode = 0x0405;  // GL_BACK
    BlendFunc blend = BlendFunc::DISABLE;
    bool wire = false;
};

// Draws now (GL only; nothing without a context).
void drawMesh(const MeshDraw& d);
// A cube map around the camera (depth at the far plane).
void drawSkybox(TextureCube* texture, const Mat4& projection, const Mat4& view, const Vec4& color);

// GL buffers of the current context: made (or made again in a new context) from the data.
struct Buffer {
    unsigned int name = 0;
    unsigned int generation = 0;
    ~Buffer();
    // Binds the buffer holding the bytes (uploaded when new); 0 without GL.
    unsigned int upload(unsigned int target, const void* data, size_t bytes);
};

}  // namespace draw3d
}  // namespace engine
