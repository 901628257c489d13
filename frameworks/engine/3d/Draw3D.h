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

// The scene's lights as one draw sees them: world-space values, already filtered by the mesh's mask.
// Without `sceneLit` the fixed direction `MeshDraw::lightDir` shades as before lights existed.
enum class LightKind { DIRECTIONAL = 0, POINT = 1, SPOT = 2 };
struct LightParams {
    LightKind kind = LightKind::DIRECTIONAL;
    Vec3 color;      // colour x intensity, 0..1 per channel before the intensity
    Vec3 position;   // point and spot
    Vec3 direction;  // directional and spot: where the light travels, unit length
    float range = 0.0f;
    float cosInner = 1.0f;  // spot: full light inside, none outside the outer cone
    float cosOuter = 1.0f;
};
// Lights past this many in one draw are left out (ambient lights are summed and never count).
constexpr int kMaxLightsPerDraw = 8;
struct Lighting {
    bool sceneLit = false;
    Vec3 ambient;
    int count = 0;
    LightParams lights[kMaxLightsPerDraw];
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
    Lighting lighting;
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
