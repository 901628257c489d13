#include "renderer/GLProgram.h"

#include <sstream>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {
unsigned int g_nextProgram = 1;

// GL type of a GLSL type name (0 when unknown).
unsigned int glTypeOf(const std::string& t) {
    if (t == "float") return 0x1406;
    if (t == "vec2") return 0x8B50;
    if (t == "vec3") return 0x8B51;
    if (t == "vec4") return 0x8B52;
    if (t == "int") return 0x1404;
    if (t == "bool") return 0x8B56;
    if (t == "mat2") return 0x8B5A;
    if (t == "mat3") return 0x8B5B;
    if (t == "mat4") return 0x8B5C;
    if (t == "sampler2D") return 0x8B5E;
    if (t == "samplerCube") return 0x8B60;
    return 0;
}

template <class F>
void forEachDeclaration(const std::string& source, const std::string& keyword, F f) {
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w;
        std::vector<std::string> tokens;
        while (words >> w) tokens.push_back(w);
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i] != keyword) continue;
            // Skip precision qualifiers.
            size_t j = i + 1;
            while (j < tokens.size() && (tokens[j] == "lowp" || tokens[j] == "mediump" || tokens[j] == "highp")) ++j;
            if (j + 1 >= tokens.size()) break;
            std::string name = tokens[j + 1];
            int size = 1;
            size_t cut = name.find_first_of(";[");
            if (cut != std::string::npos) {
                if (name[cut] == '[') size = std::atoi(name.c_str() + cut + 1);
                name = name.substr(0, cut);
            }
            if (!name.empty()) f(tokens[j], name, size > 0 ? size : 1);
            break;
        }
    }
}
}  // namespace

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* const GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";

#define ENGINE_CREATE_PROGRAM(initCall)   \
    GLProgram* program = new GLProgram(); \
    if (program->initCall) {              \
        program->link();                  \
        program->autorelease();           \
        return program;                   \
    }                                     \
    delete program;                       \
    return nullptr;

GLProgram* GLProgram::createWithByteArrays(const char* v, const char* f){ENGINE_CREATE_PROGRAM(initWithByteArrays(
    v, f))} GLProgram* GLProgram::createWithByteArrays(const char* v, const char* f,
                                                       const std::string& defines){ENGINE_CREATE_PROGRAM(
    initWithByteArrays(v, f, defines))} GLProgram* GLProgram::createWithByteArrays(const char* v, const char* f,
                                                                                   const std::string& headers,
                                                                                   const std::string& defines){
    ENGINE_CREATE_PROGRAM(initWithByteArrays(v, f, headers,
                                             defines))} GLProgram* GLProgram::createWithFilenames(const std::string& v,
                                                                                                  const std::string& f){
    ENGINE_CREATE_PROGRAM(initWithFilenames(v,
                                            f))} GLProgram* GLProgram::createWithFilenames(const std::string& v,
                                                                                           const std::string& f,
                                                                                           const std::string& defines){
    ENGINE_CREATE_PROGRAM(initWithFilenames(
        v, f, defines))} GLProgram* GLProgram::createWithFilenames(const std::string& v, const std::string& f,
                                                                   const std::string& headers,
                                                                   const std::string& defines){
    ENGINE_CREATE_PROGRAM(initWithFilenames(v, f, headers, defines))}
#undef ENGINE_CREATE_PROGRAM

GLProgram::GLProgram() = default;
GLProgram::~GLProgram() = default;

bool GLProgram::initWithByteArrays(const char* v, const char* f) { return initWithByteArrays(v, f, "", ""); }

bool GLProgram::initWithByteArrays(const char* v, const char* f, const std::string& defines) {
    return initWithByteArrays(v, f, "", defines);
}

bool GLProgram::initWithByteArrays(const char* v, const char* f, const std::string& headers,
                                   const std::string& defines) {
    if (!v || !f || !*v || !*f) {
        log("GLProgram: both shader sources are needed");
        _vertexLog = (!v || !*v) ? "empty vertex shader" : "";
        _fragmentLog = (!f || !*f) ? "empty fragment shader" : "";
        return false;
    }
    _vertexSource = headers + defines + v;
    _fragmentSource = headers + defines + f;
    _vertexLog.clear();
    _fragmentLog.clear();
    _attributes.clear();
    _uniforms.clear();
    _uniformValues.clear();
    _nextLocation = 0;
    _nextAttrib = 0;
    _program = g_nextProgram++;
    _linked = false;
    return true;
}

bool GLProgram::initWithFilenames(const std::string& v, const std::string& f) {
    return initWithFilenames(v, f, "", "");
}

bool GLProgram::initWithFilenames(const std::string& v, const std::string& f, const std::string& defines) {
    return initWithFilenames(v, f, "", defines);
}

bool GLProgram::initWithFilenames(const std::string& v, const std::string& f, const std::string& headers,
                                  const std::string& defines) {
    FileUtils* fu = FileUtils::getInstance();
    std::string vs = fu->getStringFromFile(fu->fullPathForFilename(v));
    std::string fs = fu->getStringFromFile(fu->fullPathForFilename(f));
    if (vs.empty() || fs.empty()) log("GLProgram: could not read %s or %s", v.c_str(), f.c_str());
    return initWithByteArrays(vs.c_str(), fs.c_str(), headers, defines);
}

bool GLProgram::link() {
    if (_program == 0) return false;
    forEachDeclaration(_vertexSource, "attribute", [this](const std::string& type, const std::string& name, int size) {
        if (_attributes.count(name)) return;
        VertexAttrib a;
        a.index = _nextAttrib++;
        a.size = size;
        a.type = glTypeOf(type);
        a.name = name;
        _attributes[name] = a;
    });
    auto addUniform = [this](const std::string& type, const std::string& name, int size) {
        if (_uniforms.count(name)) return;
        Uniform u;
        u.location = _nextLocation++;
        u.size = size;
        u.type = glTypeOf(type);
        u.name = name;
        _uniforms[name] = u;
    };
    forEachDeclaration(_vertexSource, "uniform", addUniform);
    forEachDeclaration(_fragmentSource, "uniform", addUniform);
    _linked = true;
    return true;
}

void GLProgram::reset() {
    _vertexSource.clear();
    _fragmentSource.clear();
    _attributes.clear();
    _uniforms.clear();
    _uniformValues.clear();
    _program = 0;
    _linked = false;
}

void GLProgram::bindAttribLocation(const std::string& name, unsigned int index) {
    VertexAttrib& a = _attributes[name];
    a.name = name;
    a.index = index;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? -1 : static_cast<int>(it->second.index);
}

int GLProgram::getUniformLocation(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? -1 : it->second.location;
}

int GLProgram::getUniformLocationForName(const char* name) const { return name ? getUniformLocation(name) : -1; }

Uniform* GLProgram::getUniform(const std::string& name) {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

std::string GLProgram::getUniformNameForLocation(int location) const {
    for (const auto& kv : _uniforms)
        if (kv.second.location == location) return kv.first;
    return "";
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? nullptr : &it->second;
}

#define ENGINE_SET_UNIFORM(...) \
    if (location < 0) return;   \
    _uniformValues[location] = std::array<float, 4>{__VA_ARGS__};

void GLProgram::setUniformLocationWith1i(int location, int i1) { ENGINE_SET_UNIFORM(float(i1), 0, 0, 0) }
void GLProgram::setUniformLocationWith2i(int location, int i1, int i2) {
    ENGINE_SET_UNIFORM(float(i1), float(i2), 0, 0)
}
void GLProgram::setUniformLocationWith3i(int location, int i1, int i2, int i3) {
    ENGINE_SET_UNIFORM(float(i1), float(i2), float(i3), 0)
}
void GLProgram::setUniformLocationWith4i(int location, int i1, int i2, int i3, int i4) {
    ENGINE_SET_UNIFORM(float(i1), float(i2), float(i3), float(i4))
}
void GLProgram::setUniformLocationWith1f(int location, float f1) { ENGINE_SET_UNIFORM(f1, 0, 0, 0) }
void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) { ENGINE_SET_UNIFORM(f1, f2, 0, 0) }
void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    ENGINE_SET_UNIFORM(f1, f2, f3, 0)
}
void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    ENGINE_SET_UNIFORM(f1, f2, f3, f4)
}
#undef ENGINE_SET_UNIFORM

const float* GLProgram::getUniformValues(int location) const {
    auto it = _uniformValues.find(location);
    return it == _uniformValues.end() ? nullptr : it->second.data();
}

}  // namespace engine
