/*
 * Keeps shader programs by name, with one shared state per program, behind an instance made on
 * first use. The built-in GLSL texts are paired in a table, and a single helper builds a row both
 * at first load and on reload. Programs are found by name and states by program pointer, and the
 * two maps hold separate references, so a program can outlive its name. Linking and sampler setup
 * happen only while a GL context is current; otherwise a program is cached with its sources alone.
 */
#include "renderer/GLProgramCache.h"

#include "base/Log.h"
#include "platform/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"

namespace engine {
namespace {
// Carries the reference from new until destroyInstance() gives it up.
GLProgramCache* g_programCache = nullptr;

// The built-in programs. Vertices come with a_position, a_color and a_texCoord; the "noMVP"
// programs take vertices the renderer already moved to world space (projection only).
const char* const kTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kTextureColorNoMvpVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kTextureColorFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// The test uses the texture's own alpha, before the vertex colour is applied, so fading a node
// does not change which pixels are cut. The comparison includes equality: with CC_alpha_value at
// 0.5, a texel alpha of 0.5 is discarded.
const char* const kAlphaTestFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    if (texel.a <= CC_alpha_value) discard;
    gl_FragColor = texel * v_fragmentColor;
}
)";

const char* const kColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kColorNoMvpVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kColorFragment = R"(
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// Writes no v_fragmentColor, so it can only be paired with fragment shaders that do not read it.
const char* const kTextureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const kTextureFragment = R"(
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

// u_color is declared here because it is not one of the built-in uniforms that the prologue
// supplies.
const char* const kTextureUColorFragment = R"(
uniform vec4 u_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// Only alpha is scaled by the coverage and rgb stays as given, so the result is not premultiplied,
// unlike the label shaders below.
const char* const kTextureA8ColorFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

const char* const kUColorVertex = R"(
attribute vec4 a_position;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
}
)";

const char* const kUColorFragment = R"(
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

// The weights add up to 1, so white stays white. The vertex colour is applied before the grey is
// taken, so a tint changes brightness but leaves no hue.
const char* const kGrayScaleFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// Glyph coverage in the texture's alpha, the text colour from the vertices.
const char* const kLabelNormalFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    float a = v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a;
    gl_FragColor = vec4(v_fragmentColor.rgb * a, a);
}
)";

// Two-channel glyphs: the glyph's own coverage (luminance) in the text colour over the coverage of
// glyph and outline together (alpha) in the outline colour.
const char* const kLabelOutlineFragment = R"(
uniform vec4 u_effectColor;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    float glyph = v_fragmentColor.a * texel.r;
    float outline = u_effectColor.a * texel.a * (1.0 - glyph);
    gl_FragColor = vec4(v_fragmentColor.rgb * glyph + u_effectColor.rgb * outline, glyph + outline);
}
)";

// The start colour within expand (a fraction of the radius) of the centre, the end colour from
// the radius out, mixed between; positions in the node's space come as texture coordinates.
const char* const kRadialGradientVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_position;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_position = a_texCoord;
}
)";

const char* const kRadialGradientFragment = R"(
uniform vec4 u_startColor;
uniform vec4 u_endColor;
uniform vec2 u_center;
uniform float u_radius;
uniform float u_expand;
varying vec2 v_position;
void main() {
    float t = u_radius > 0.0 ? min(1.0, distance(v_position, u_center) / u_radius) : 1.0;
    float e = clamp(u_expand, 0.0, 1.0);
    t = e >= 1.0 ? 0.0 : max(0.0, (t - e) / (1.0 - e));
    gl_FragColor = mix(u_startColor, u_endColor, t);
}
)";

// Holds the address of the name constant, so the name is read only when a loop dereferences it and
// the table does not depend on initialisation order.
struct BuiltinProgram {
    const char* const* name;
    const char* vertex;
    const char* fragment;
};

// Both shaders of a row must agree on their varyings, or the link fails. The grayscale, label and
// radial gradient rows use projection-only vertex shaders although their names do not say so. A
// row added here is picked up by both loading and reloading.
const BuiltinProgram kBuiltins[] = {
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, kTextureColorVertex, kTextureColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, kTextureColorNoMvpVertex, kTextureColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, kTextureColorVertex, kAlphaTestFragment},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, kTextureColorNoMvpVertex, kAlphaTestFragment},
    {&GLProgram::SHADER_NAME_POSITION_COLOR, kColorVertex, kColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, kColorNoMvpVertex, kColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE, kTextureVertex, kTextureFragment},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, kTextureVertex, kTextureUColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, kTextureColorVertex, kTextureA8ColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_U_COLOR, kUColorVertex, kUColorFragment},
    {&GLProgram::SHADER_NAME_POSITION_GRAYSCALE, kTextureColorNoMvpVertex, kGrayScaleFragment},
    {&GLProgram::SHADER_NAME_LABEL_NORMAL, kTextureColorNoMvpVertex, kLabelNormalFragment},
    {&GLProgram::SHADER_NAME_LABEL_OUTLINE, kTextureColorNoMvpVertex, kLabelOutlineFragment},
    {&GLProgram::SHADER_NAME_LAYER_RADIAL_GRADIENT, kRadialGradientVertex, kRadialGradientFragment},
};

// Sources kept; compiled, linked and given their sampler units when a context is current.
bool buildBuiltin(GLProgram* program, const BuiltinProgram& b) {
    if (!program->initWithByteArrays(b.vertex, b.fragment)) return false;
    // Having no context counts as success, so the caller still caches the program.
    if (GLContext::isCurrent()) {
        if (!program->link()) return false;
        // Must follow link(), since uniform locations exist only in a linked program.
        program->updateUniforms();
    }
    return true;
}
}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) {
        g_programCache = new GLProgramCache();
        // The global is set before loading, so a getInstance() call made during the load returns
        // this instance instead of starting another.
        g_programCache->loadDefaultGLPrograms();
    }
    return g_programCache;
}

void GLProgramCache::destroyInstance() {
    GLProgramCache* cache = g_programCache;
    // Cleared before the release, so the global never points at a cache being destroyed. If others
    // hold references, the old cache lives on while getInstance() makes a new one.
    g_programCache = nullptr;
    if (cache) cache->release();
}

GLProgramCache::GLProgramCache() = default;

GLProgramCache::~GLProgramCache() {
    // Each entry owns a reference to its state and another to its key program; the state goes
    // first, while its program is still held.
    for (auto& kv : _sharedStates) {
        kv.second->release();
        kv.first->release();
    }
    for (auto& kv : _programs) kv.second->release();
    // The check protects a newer instance created after destroyInstance() cleared the global.
    if (g_programCache == this) g_programCache = nullptr;
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const BuiltinProgram& b : kBuiltins) {
        // A name already taken is left alone, so repeated calls only fill gaps.
        if (_programs.count(*b.name)) continue;
        GLProgram* program = new GLProgram();
        if (buildBuiltin(program, b)) {
            addGLProgram(program, *b.name);
            // Every user of a built-in program shares one state, made with the cache.
            getSharedState(program);
        } else {
            log("GLProgramCache: the built-in program %s cannot be made", *b.name);
        }
        // Drops the reference from new. After success the two maps keep the program alive; after
        // failure this frees it.
        program->release();
    }
}

// Rebuilds existing programs in place, so pointers held by callers and shared states stay valid.
// Whatever program is registered under a built-in name receives the built-in sources. A missing
// one is created without a shared state, which getSharedState() makes on request.
void GLProgramCache::reloadDefaultGLPrograms() {
    for (const BuiltinProgram& b : kBuiltins) {
        GLProgram* program = getGLProgram(*b.name);
        if (program) {
            buildBuiltin(program, b);
        } else {
            program = new GLProgram();
            if (buildBuiltin(program, b)) addGLProgram(program, *b.name);
            program->release();
        }
    }
}

void GLProgramCache::reloadDefaultGLProgramsRelativeToLights() { reloadDefaultGLPrograms(); }

// The pointer is borrowed: a caller that keeps it past a replacement or the cache's end must
// retain it.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        // Without this return, releasing first could destroy the very program about to be stored
        // again.
        if (it->second == program) return;
        it->second->release();
        _programs.erase(it);
    }
    // Passing null therefore just removes the key.
    if (!program) return;
    program->retain();
    _programs[key] = program;
}

// The returned state is borrowed from the cache. A failed init stores nothing, so the next call
// tries again.
GLProgramState* GLProgramCache::getSharedState(GLProgram* program) {
    if (!program) return nullptr;
    auto it = _sharedStates.find(program);
    if (it != _sharedStates.end()) return it->second;
    GLProgramState* state = new GLProgramState();
    if (!state->init(program)) {
        state->release();
        return nullptr;
    }
    // Holding the key program keeps its address from being reused by another program, which would
    // otherwise find this state. It stays held even after addGLProgram() replaces it under its
    // name.
    program->retain();
    // The map takes over the state's reference from new, so no retain is needed.
    _sharedStates[program] = state;
    return state;
}

}  // namespace engine
