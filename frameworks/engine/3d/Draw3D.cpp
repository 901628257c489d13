/*
 * Draws meshes, indexed or not, and a cube-map sky with direct GL calls, and holds the GLSL for
 * both. A draw fetches its program, sets the uniforms, then the depth, cull and blend state, then
 * the vertex pointers, issues one draw call and ends in restore(), which puts a fixed state back.
 * The two programs are built on first use and shared by later draws. Buffer pairs a GL name with
 * the context generation it was made in, so a name from an earlier context is replaced and not
 * bound. Without a current context, draws and uploads return early.
 */
#include "3d/Draw3D.h"

#include <GL/glew.h>

#include "platform/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace engine {
namespace draw3d {

namespace {

// Without scene lights the shading is done here per vertex: 0.4 is constant and up to 0.6 is
// diffuse. A vertex facing the light gets 1.0, one at 60 degrees 0.4 + 0.6 * 0.5 = 0.7, and one
// facing away 0.4. u_lightDir is the way the light travels, hence the minus sign. Unlit meshes and
// meshes without normals get 1.0, which leaves their colour unchanged.
const char* kMeshVertex = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform vec3 u_lightDir;
uniform float u_lit;
uniform float u_hasNormal;
varying vec2 v_texCoord;
varying float v_light;
varying vec3 v_worldPos;
varying vec3 v_normal;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_texCoord = a_texCoord;
    vec3 n = normalize(mat3(u_model) * a_normal);
    float diffuse = max(dot(n, normalize(-u_lightDir)), 0.0);
    v_light = (u_lit > 0.5 && u_hasNormal > 0.5) ? 0.4 + 0.6 * diffuse : 1.0;
    v_worldPos = (u_model * vec4(a_position, 1.0)).xyz;
    v_normal = n;
}
)";

// With scene lights: ambient plus each light's diffuse term per fragment (so a point light's range
// and a spot's cone show inside one face). A mesh without normals takes each light at full strength.
const char* kMeshFragment = R"(
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform float u_hasTexture;
uniform float u_lit;
uniform float u_hasNormal;
uniform float u_sceneLit;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform int u_lightKind[8];
uniform vec3 u_lightColor[8];
uniform vec3 u_lightPos[8];
uniform vec3 u_lightDirs[8];
uniform float u_lightRange[8];
uniform vec2 u_lightCone[8];
varying vec2 v_texCoord;
varying float v_light;
varying vec3 v_worldPos;
varying vec3 v_normal;
void main() {
    vec4 c = u_color;
    if (u_hasTexture > 0.5) c *= texture2D(u_texture, v_texCoord);
    if (u_sceneLit < 0.5 || u_lit < 0.5) {
        gl_FragColor = vec4(c.rgb * v_light, c.a);
        return;
    }
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < 8; ++i) {
        if (i >= u_lightCount) break;
        vec3 toLight;
        float att = 1.0;
        if (u_lightKind[i] == 0) {
            toLight = -u_lightDirs[i];
        } else {
            vec3 d = u_lightPos[i] - v_worldPos;
            float dist = length(d);
            toLight = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
            att = clamp(1.0 - dist / u_lightRange[i], 0.0, 1.0);
            if (u_lightKind[i] == 2) {
                float cosAngle = dot(-toLight, u_lightDirs[i]);
                att *= clamp((cosAngle - u_lightCone[i].y) / (u_lightCone[i].x - u_lightCone[i].y), 0.0, 1.0);
            }
        }
        float diffuse = u_hasNormal > 0.5 ? max(dot(n, toLight), 0.0) : 1.0;
        light += u_lightColor[i] * diffuse * att;
    }
    gl_FragColor = vec4(c.rgb * light, c.a);
}
)";

// The cube corner itself serves as the lookup direction, so no texture coordinates are needed.
// Copying w into z gives a depth of w / w = 1 after the divide, which is the far plane whatever
// the size of the box.
const char* kSkyVertex = R"(
attribute vec3 a_position;
uniform mat4 u_mvp;
varying vec3 v_dir;
void main() {
    v_dir = a_position;
    vec4 p = u_mvp * vec4(a_position, 1.0);
    gl_Position = p.xyww;
}
)";

const char* kSkyFragment = R"(
uniform samplerCube u_cube;
uniform vec4 u_color;
varying vec3 v_dir;
void main() {
    gl_FragColor = textureCube(u_cube, v_dir) * u_color;
}
)";

// Builds the program into the caller's slot once and retains it, so it outlives the autorelease
// pool. Linking is tried again on each call while the program is not linked; callers get null
// until it succeeds and must then skip the draw.
GLProgram* program(GLProgram*& slot, const char* vertex, const char* fragment) {
    if (!slot) {
        slot = GLProgram::createWithByteArrays(vertex, fragment);
        if (slot) slot->retain();
    }
    if (slot && !slot->isLinked()) slot->link();
    return slot && slot->isLinked() ? slot : nullptr;
}

GLProgram* meshProgram() {
    static GLProgram* p = nullptr;
    return program(p, kMeshVertex, kMeshFragment);
}

GLProgram* skyProgram() {
    static GLProgram* p = nullptr;
    return program(p, kSkyVertex, kSkyFragment);
}

void applyBlend(const BlendFunc& blend) {
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
}

// Both draws must end here, since they change GL state directly. The depth mask has to be on again
// because glClear leaves the depth buffer alone while it is off. The cache is told to forget last,
// as what it remembers no longer matches the GL state.
void restore() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
    glVertexAttrib3f(GLProgram::VERTEX_ATTRIB_NORMAL, 0.0f, 0.0f, 1.0f);
    GLStateCache::forgetAll();
}

// The program must already be in use, because glUniform calls act on the current one. When
// sceneLit is off the remaining uniforms keep old values, which does no harm: the fragment shader
// returns before reading them.
void uploadLighting(GLProgram* p, const Lighting& l) {
    glUniform1f(p->getUniformLocation("u_sceneLit"), l.sceneLit ? 1.0f : 0.0f);
    if (!l.sceneLit) return;
    glUniform3f(p->getUniformLocation("u_ambient"), l.ambient.x, l.ambient.y, l.ambient.z);
    // The arrays below and in the shader hold eight lights, so the count is clamped to 0..8: 11
    // lights upload the first eight, and -1 counts as none.
    const int count = l.count < 0 ? 0 : (l.count > kMaxLightsPerDraw ? kMaxLightsPerDraw : l.count);
    glUniform1i(p->getUniformLocation("u_lightCount"), count);
    // With no lights the shader loop breaks at i = 0, leaving the ambient term alone, so the
    // arrays need no upload.
    if (count == 0) return;
    GLint kind[kMaxLightsPerDraw];
    GLfloat color[kMaxLightsPerDraw * 3], pos[kMaxLightsPerDraw * 3], dir[kMaxLightsPerDraw * 3];
    GLfloat range[kMaxLightsPerDraw], cone[kMaxLightsPerDraw * 2];
    for (int i = 0; i < count; ++i) {
        const LightParams& s = l.lights[i];
        kind[i] = static_cast<GLint>(s.kind);
        const Vec3* v[] = {&s.color, &s.position, &s.direction};
        GLfloat* out[] = {color, pos, dir};
        // Packs the vectors tightly as glUniform3fv expects: light 2 fills floats 6, 7 and 8 of
        // each array.
        for (int k = 0; k < 3; ++k) {
            out[k][i * 3] = v[k]->x;
            out[k][i * 3 + 1] = v[k]->y;
            out[k][i * 3 + 2] = v[k]->z;
        }
        range[i] = s.range;
        // The shader fades a spot linearly between the two cosines. With cosInner 0.9 and cosOuter
        // 0.8, a fragment at 0.85 gets (0.85 - 0.8) / (0.9 - 0.8) = 0.5 of the light.
        cone[i * 2] = s.cosInner;
        cone[i * 2 + 1] = s.cosOuter;
    }
    glUniform1iv(p->getUniformLocation("u_lightKind"), count, kind);
    glUniform3fv(p->getUniformLocation("u_lightColor"), count, color);
    glUniform3fv(p->getUniformLocation("u_lightPos"), count, pos);
    glUniform3fv(p->getUniformLocation("u_lightDirs"), count, dir);
    glUniform1fv(p->getUniformLocation("u_lightRange"), count, range);
    glUniform2fv(p->getUniformLocation("u_lightCone"), count, cone);
}

}  // namespace

// Deletes the name only in the generation that made it. In a newer context the same number may
// belong to another buffer, which would be deleted instead.
Buffer::~Buffer() {
    if (name && generation == GLContext::getGeneration() && GLContext::isCurrent()) glDeleteBuffers(1, &name);
}

// The data is read only when a buffer is made. Later calls in the same generation just bind it, so
// changed bytes do not reach GL through the same Buffer. The buffer stays bound to the target on
// return.
unsigned int Buffer::upload(unsigned int target, const void* data, size_t bytes) {
    if (!GLContext::isCurrent()) return 0;
    if (name && generation == GLContext::getGeneration()) {
        glBindBuffer(target, name);
        return name;
    }
    glGenBuffers(1, &name);
    generation = GLContext::getGeneration();
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    return name;
}

void drawMesh(const MeshDraw& d) {
    if (!GLContext::isCurrent() || d.vertexCount == 0 || (d.indexCount == 0 && d.indices)) return;
    GLProgram* p = meshProgram();
    if (!p) return;
    p->use();
    const Mat4 mvp = d.projection * d.model;
    glUniformMatrix4fv(p->getUniformLocation("u_mvp"), 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(p->getUniformLocation("u_model"), 1, GL_FALSE, d.model.m);
    glUniform3f(p->getUniformLocation("u_lightDir"), d.lightDir.x, d.lightDir.y, d.lightDir.z);
    glUniform1f(p->getUniformLocation("u_lit"), d.lit ? 1.0f : 0.0f);
    glUniform1f(p->getUniformLocation("u_hasNormal"), d.layout.normal >= 0 ? 1.0f : 0.0f);
    glUniform4f(p->getUniformLocation("u_color"), d.color.x, d.color.y, d.color.z, d.color.w);
    // The texture counts only if the layout has coordinates and the bind succeeds; otherwise the
    // mesh is drawn in its plain colour.
    const bool textured = d.texture && d.layout.texCoord >= 0 && d.texture->bind(0);
    glUniform1f(p->getUniformLocation("u_hasTexture"), textured ? 1.0f : 0.0f);
    glUniform1i(p->getUniformLocation("u_texture"), 0);
    uploadLighting(p, d.lighting);

    if (d.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // GL writes no depth while the depth test is off, so depthWrite has an effect only together
    // with depthTest.
    glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
    if (d.cullFace) {
        glEnable(GL_CULL_FACE);
        glCullFace(d.cullMode);
    } else {
        glDisable(GL_CULL_FACE);
    }
    applyBlend(d.blend);
    if (d.wire) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    // The layout counts floats and GL wants bytes: a stride of 8 becomes 32, and a texture
    // coordinate offset of 6 becomes 24.
    const GLsizei stride = static_cast<GLsizei>(d.layout.stride * sizeof(float));
    // With a buffer bound, GL takes the pointer as an offset into it, so the base is null; with
    // vbo 0 it is the address of the caller's array, which must stay alive until the draw call.
    const char* base = d.vbo ? nullptr : reinterpret_cast<const char*>(d.vertices);
    auto pointer = [&](GLuint index, int size, int offset) {
        if (offset < 0) {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, base + offset * sizeof(float));
    };
    pointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, d.layout.position);
    glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    pointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, d.layout.texCoord);
    pointer(GLProgram::VERTEX_ATTRIB_NORMAL, 3, d.layout.normal);
    // A disabled array makes GL use the attribute's constant value for every vertex, so it is set
    // here and not left to an earlier draw.
    if (d.layout.normal < 0) glVertexAttrib3f(GLProgram::VERTEX_ATTRIB_NORMAL, 0.0f, 0.0f, 1.0f);
    if (d.layout.texCoord < 0) glVertexAttrib2f(GLProgram::VERTEX_ATTRIB_TEX_COORD, 0.0f, 0.0f);
    if (d.indices || d.ibo) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
        glDrawElements(d.primitive, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT, d.ibo ? nullptr : d.indices);
    } else {
        glDrawArrays(d.primitive, 0, static_cast<GLsizei>(d.vertexCount));
    }
    restore();
}

void drawSkybox(TextureCube* texture, const Mat4& projection, const Mat4& view, const Vec4& color) {
    if (!GLContext::isCurrent() || !texture) return;
    GLProgram* p = skyProgram();
    if (!p || !texture->bindCube(0)) return;
    p->use();
    // The view without its translation: the box stays around the eye.
    Mat4 rotation = view;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    const Mat4 mvp = projection * rotation;
    glUniformMatrix4fv(p->getUniformLocation("u_mvp"), 1, GL_FALSE, mvp.m);
    glUniform4f(p->getUniformLocation("u_color"), color.x, color.y, color.z, color.w);
    glUniform1i(p->getUniformLocation("u_cube"), 0);
    // The eight corners are shared by twelve triangles, two per face, which gives the 36 indices
    // drawn below.
    static const float kCube[] = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
    static const uint32_t kIndices[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 3, 7, 0, 7, 4,
                                        1, 5, 6, 1, 6, 2, 3, 2, 6, 3, 6, 7, 0, 4, 5, 0, 5, 1};
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1, equal to a depth buffer cleared to 1, so GL_LESS would reject it.
    // Depth writes stay off so that the sky hides nothing drawn later.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The eye is inside the box and sees the inner faces, so culling must not drop them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // With no buffers bound, kCube and kIndices are read as plain memory addresses and not as
    // buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint i = 1; i < 4; ++i) glDisableVertexAttribArray(i);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, kCube);
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_INT, kIndices);
    restore();
}

}  // namespace draw3d
}  // namespace engine
