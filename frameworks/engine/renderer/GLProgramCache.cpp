#include "renderer/GLProgramCache.h"

#include "base/Log.h"
#include "renderer/GLProgram.h"

namespace engine {
namespace {
GLProgramCache* g_programCache = nullptr;

const char* kDefaultVertex =
    "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n"
    "uniform mat4 CC_MVPMatrix;\nvarying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n"
    "void main() { gl_Position = CC_MVPMatrix * a_position; v_fragmentColor = a_color; v_texCoord = a_texCoord; }\n";
const char* kDefaultFragment =
    "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nuniform sampler2D CC_Texture0;\n"
    "void main() { gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord); }\n";
const char* kColorFragment = "varying vec4 v_fragmentColor;\nvoid main() { gl_FragColor = v_fragmentColor; }\n";
const char* kUColorFragment = "uniform vec4 u_color;\nvoid main() { gl_FragColor = u_color; }\n";
}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) {
        g_programCache = new GLProgramCache();
        g_programCache->loadDefaultGLPrograms();
    }
    return g_programCache;
}

void GLProgramCache::destroyInstance() {
    GLProgramCache* cache = g_programCache;
    g_programCache = nullptr;
    if (cache) cache->release();
}

GLProgramCache::GLProgramCache() = default;

GLProgramCache::~GLProgramCache() {
    for (auto& kv : _programs) kv.second->release();
    if (g_programCache == this) g_programCache = nullptr;
}

void GLProgramCache::loadDefaultGLPrograms() {
    struct Def {
        const char* name;
        const char* fragment;
    };
    const Def defs[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, kDefaultFragment},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, kDefaultFragment},
        {GLProgram::SHADER_NAME_POSITION_COLOR, kColorFragment},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE, kDefaultFragment},
        {GLProgram::SHADER_NAME_POSITION_U_COLOR, kUColorFragment},
    };
    for (const Def& d : defs) {
        if (_programs.count(d.name)) continue;
        if (GLProgram* p = GLProgram::createWithByteArrays(kDefaultVertex, d.fragment)) addGLProgram(p, d.name);
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (auto& kv : _programs) {
        GLProgram* p = kv.second;
        std::string v = p->getVertexShaderSource(), f = p->getFragmentShaderSource();
        if (p->initWithByteArrays(v.c_str(), f.c_str())) p->link();
    }
}

void GLProgramCache::reloadDefaultGLProgramsRelativeToLights() { reloadDefaultGLPrograms(); }

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        if (it->second == program) return;
        it->second->release();
        _programs.erase(it);
    }
    if (!program) return;
    program->retain();
    _programs[key] = program;
}

}  // namespace engine
