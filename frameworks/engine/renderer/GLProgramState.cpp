#include "renderer/GLProgramState.h"

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
    GLProgramState* state = new GLProgramState();
    if (state->init(program)) {
        state->autorelease();
        return state;
    }
    delete state;
    return nullptr;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) { return create(program); }

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& programName) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
    if (!program) {
        log("GLProgramState: no program named %s", programName.c_str());
        return nullptr;
    }
    return create(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& programName, Texture2D* texture) {
    GLProgramState* state = getOrCreateWithGLProgramName(programName);
    if (state && texture) state->setUniformTexture("CC_Texture0", texture);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                       const std::string& compileTimeDefines) {
    std::string key = vertexShader + "+" + fragShader + "+" + compileTimeDefines;
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(key);
    if (!program) {
        program = GLProgram::createWithFilenames(vertexShader, fragShader, compileTimeDefines);
        if (!program) return nullptr;
        cache->addGLProgram(program, key);
    }
    return create(program);
}

GLProgramState::GLProgramState() = default;

GLProgramState::~GLProgramState() {
    for (auto& kv : _uniforms)
        if (kv.second.texture) kv.second.texture->release();
    if (_glprogram) _glprogram->release();
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) {
        log("GLProgramState::init: the program is null");
        return false;
    }
    setGLProgram(program);
    return true;
}

GLProgramState* GLProgramState::clone() const {
    GLProgramState* copy = new GLProgramState();
    copy->setGLProgram(_glprogram);
    copy->_uniforms = _uniforms;
    for (auto& kv : copy->_uniforms)
        if (kv.second.texture) kv.second.texture->retain();
    copy->_attributeCallbacks = _attributeCallbacks;
    copy->_autoBindings = _autoBindings;
    copy->_nodeBinding = _nodeBinding;
    copy->autorelease();
    return copy;
}

void GLProgramState::setGLProgram(GLProgram* program) {
    if (program == _glprogram) return;
    if (program) program->retain();
    if (_glprogram) _glprogram->release();
    _glprogram = program;
}

void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes();
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    if (!_glprogram) return;
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool) {
    if (!_glprogram) return;
    for (auto& kv : _attributeCallbacks)
        if (kv.second) kv.second(_glprogram->getVertexAttrib(kv.first));
}

void GLProgramState::applyUniforms() {
    if (!_glprogram) return;
    for (auto& kv : _uniforms) {
        Uniform* u = _glprogram->getUniform(kv.first);
        if (kv.second.callback) {
            kv.second.callback(_glprogram, u);
            continue;
        }
        if (!u || kv.second.floats.empty()) continue;
        const std::vector<float>& f = kv.second.floats;
        _glprogram->setUniformLocationWith4f(u->location, f[0], f.size() > 1 ? f[1] : 0.0f, f.size() > 2 ? f[2] : 0.0f,
                                             f.size() > 3 ? f[3] : 0.0f);
    }
}

void GLProgramState::setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    _autoBindings[uniformName] = autoBinding;
}

void GLProgramState::applyAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    _autoBindings[uniformName] = autoBinding;
}

uint32_t GLProgramState::getVertexAttribsFlags() const {
    uint32_t flags = 0;
    if (!_glprogram) return 0;
    for (const auto& kv : _attributeCallbacks) {
        int loc = _glprogram->getAttribLocation(kv.first);
        if (loc >= 0 && loc < 32) flags |= 1u << loc;
    }
    return flags;
}

void GLProgramState::setVertexAttribCallback(const std::string& name,
                                             const std::function<void(VertexAttrib*)>& callback) {
    _attributeCallbacks[name] = callback;
}

std::string GLProgramState::nameForLocation(int location) const {
    // Locations the program does not know keep a name of their own.
    std::string name = _glprogram ? _glprogram->getUniformNameForLocation(location) : "";
    return name.empty() ? "#" + std::to_string(location) : name;
}

GLProgramState::UniformValue* GLProgramState::valueFor(const std::string& name) {
    if (name.empty()) {
        log("GLProgramState: a uniform needs a name");
        return nullptr;
    }
    return &_uniforms[name];
}

void GLProgramState::setFloats(const std::string& name, std::vector<float> values) {
    if (UniformValue* v = valueFor(name)) {
        v->floats = std::move(values);
        v->callback = nullptr;
    }
}

void GLProgramState::setUniformInt(const std::string& name, int value) { setFloats(name, {float(value)}); }
void GLProgramState::setUniformInt(int location, int value) { setUniformInt(nameForLocation(location), value); }
void GLProgramState::setUniformFloat(const std::string& name, float value) { setFloats(name, {value}); }
void GLProgramState::setUniformFloat(int location, float value) { setUniformFloat(nameForLocation(location), value); }

void GLProgramState::setUniformFloatv(const std::string& name, ssize_t size, const float* pointer) {
    if (!pointer || size < 0) {
        log("GLProgramState::setUniformFloatv: no values");
        return;
    }
    setFloats(name, std::vector<float>(pointer, pointer + size));
}
void GLProgramState::setUniformFloatv(int location, ssize_t size, const float* pointer) {
    setUniformFloatv(nameForLocation(location), size, pointer);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& v) { setFloats(name, {v.x, v.y}); }
void GLProgramState::setUniformVec2(int location, const Vec2& v) { setUniformVec2(nameForLocation(location), v); }

void GLProgramState::setUniformVec2v(const std::string& name, ssize_t size, const Vec2* pointer) {
    if (!pointer || size < 0) {
        log("GLProgramState::setUniformVec2v: no values");
        return;
    }
    std::vector<float> f;
    for (ssize_t i = 0; i < size; ++i) {
        f.push_back(pointer[i].x);
        f.push_back(pointer[i].y);
    }
    setFloats(name, std::move(f));
}
void GLProgramState::setUniformVec2v(int location, ssize_t size, const Vec2* pointer) {
    setUniformVec2v(nameForLocation(location), size, pointer);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& v) { setFloats(name, {v.x, v.y, v.z}); }
void GLProgramState::setUniformVec3(int location, const Vec3& v) { setUniformVec3(nameForLocation(location), v); }

void GLProgramState::setUniformVec3v(const std::string& name, ssize_t size, const Vec3* pointer) {
    if (!pointer || size < 0) {
        log("GLProgramState::setUniformVec3v: no values");
        return;
    }
    std::vector<float> f;
    for (ssize_t i = 0; i < size; ++i) {
        f.push_back(pointer[i].x);
        f.push_back(pointer[i].y);
        f.push_back(pointer[i].z);
    }
    setFloats(name, std::move(f));
}
void GLProgramState::setUniformVec3v(int location, ssize_t size, const Vec3* pointer) {
    setUniformVec3v(nameForLocation(location), size, pointer);
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& v) { setFloats(name, {v.x, v.y, v.z, v.w}); }
void GLProgramState::setUniformVec4(int location, const Vec4& v) { setUniformVec4(nameForLocation(location), v); }

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& m) {
    setFloats(name, std::vector<float>(m.m, m.m + 16));
}
void GLProgramState::setUniformMat4(int location, const Mat4& m) { setUniformMat4(nameForLocation(location), m); }

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    UniformValue* v = valueFor(name);
    if (!v) return;
    if (texture) texture->retain();
    if (v->texture) v->texture->release();
    v->texture = texture;
    v->floats = {texture ? float(texture->getName()) : 0.0f};
}
void GLProgramState::setUniformTexture(int location, Texture2D* texture) {
    setUniformTexture(nameForLocation(location), texture);
}

void GLProgramState::setUniformCallback(const std::string& name,
                                        const std::function<void(GLProgram*, Uniform*)>& callback) {
    if (UniformValue* v = valueFor(name)) v->callback = callback;
}
void GLProgramState::setUniformCallback(int location, const std::function<void(GLProgram*, Uniform*)>& callback) {
    setUniformCallback(nameForLocation(location), callback);
}

std::vector<float> GLProgramState::getUniformFloats(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? std::vector<float>() : it->second.floats;
}

Texture2D* GLProgramState::getUniformTexture(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : it->second.texture;
}

}  // namespace engine
