/*
 * Builds GL programs from shader sources and keeps those sources, so that a program can be made
 * before there is a context and built again for a later one. The init methods store and, with a
 * context, compile; link fixes the attribute slots, links, lists the active variables and sends
 * the values set so far; use does the building late where it is still needed. The context
 * generation recorded at compile time tells whether the GL names held belong to the current
 * context. Uniform setters remember their values by location and send them at once if the program
 * is linked.
 */
#include "renderer/GLProgram.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/GLContext.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderHost.h"
#include "renderer/Renderer.h"

namespace engine {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* const GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";
const char* const GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* const GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
const char* const GLProgram::SHADER_NAME_LAYER_RADIAL_GRADIENT = "ShaderLayerRadialGradient";

// link() ties these four spellings to the engine's fixed vertex slots, so a shader must use them
// to receive the standard vertex data.
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";

// The same spellings stand as literals in kBuiltinUniforms below. A name changed in one place only
// would declare one uniform and look up another.
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* const GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* const GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* const GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* const GLProgram::UNIFORM_NAME_RANDOM01 = "CC_Random01";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* const GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* const GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* const GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
const char* const GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "CC_alpha_value";

namespace {

// A GLSL version that takes GL ES sources: precision qualifiers are accepted (and mean nothing),
// attribute, varying, texture2D and gl_FragColor still exist in the compatibility profile.
const char* const kPrologue = "#version 130\n";

struct BuiltinUniform {
    const char* type;
    const char* name;
};
// Declared ahead of each shader that does not declare them itself. Those a shader leaves unused
// are not active after the link, get location -1 and are skipped when values are sent.
const BuiltinUniform kBuiltinUniforms[] = {
    {"mat4", "CC_PMatrix"},       {"mat4", "CC_MVMatrix"},      {"mat4", "CC_MVPMatrix"},
    {"mat3", "CC_NormalMatrix"},  {"vec4", "CC_Time"},          {"vec4", "CC_SinTime"},
    {"vec4", "CC_CosTime"},       {"vec4", "CC_Random01"},      {"sampler2D", "CC_Texture0"},
    {"sampler2D", "CC_Texture1"}, {"sampler2D", "CC_Texture2"}, {"sampler2D", "CC_Texture3"},
    {"float", "CC_alpha_value"},
};

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the source declares a uniform of that name itself (a redeclaration would not compile).
bool declaresUniform(const std::string& source, const std::string& name) {
    // Each whole-word hit is judged by the text between the last ';', '{' or '}' and the name. In
    // "uniform mat4 CC_PMatrix;" that text is "uniform mat4 " and the answer is true; in
    // "gl_Position = CC_PMatrix * p;" it is "gl_Position = ", so the search moves on.
    for (size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1)) {
        // Skips a hit inside a longer word: CC_Texture0 is not declared by a uniform called
        // CC_Texture01.
        if ((at > 0 && isWordChar(source[at - 1])) ||
            (at + name.size() < source.size() && isWordChar(source[at + name.size()])))
            continue;
        size_t start = source.find_last_of(";{}", at);
        start = start == std::string::npos ? 0 : start + 1;
        std::string statement = source.substr(start, at - start);
        for (size_t u = statement.find("uniform"); u != std::string::npos; u = statement.find("uniform", u + 1)) {
            // The keyword must be a whole word too, so a type or variable such as uniformScale
            // does not count; 7 is the length of "uniform".
            const bool before = u == 0 || !isWordChar(statement[u - 1]);
            const bool after = u + 7 >= statement.size() || !isWordChar(statement[u + 7]);
            if (before && after) return true;
        }
    }
    return false;
}

// A leading "#version" line of the source is turned into a comment (the prologue has its own).
std::string withoutVersion(const char* source) {
    // A null source becomes an empty string. Putting "//" in front, rather than cutting the line
    // out, keeps the line count, so line numbers in compile errors still fit the source.
    std::string s(source ? source : "");
    size_t i = s.find_first_not_of(" \t\r\n");
    if (i != std::string::npos && s.compare(i, 8, "#version") == 0) s.insert(i, "//");
    return s;
}

std::string definesText(const std::string& defines) {
    if (defines.empty()) return "";
    // Text that already holds a #define is taken as finished preprocessor lines and passed through
    // whole.
    if (defines.find("#define") != std::string::npos) return defines + "\n";
    std::string out;
    std::stringstream in(defines);
    std::string item;
    // Otherwise the text is a list split at semicolons: "A=1; B" gives "#define A 1" and "#define
    // B". Blank items, such as one after a closing semicolon, are skipped, and only the first '='
    // separates name from value, so "X=a==b" defines X as a==b.
    while (std::getline(in, item, ';')) {
        size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        if (a == std::string::npos) continue;
        item = item.substr(a, b - a + 1);
        size_t eq = item.find('=');
        out += "#define " + (eq == std::string::npos ? item : item.substr(0, eq) + " " + item.substr(eq + 1)) + "\n";
    }
    return out;
}

// The order counts. #version has to come before all other code, and the defines follow the
// headers, so a header's own #ifdef does not see them. The uniforms may stand ahead of the
// source's precision statement because desktop GLSL needs no default precision for floats.
std::string fullSource(const std::string& headers, const std::string& defines, const std::string& source) {
    std::string out = kPrologue;
    out += headers;
    if (!headers.empty() && headers.back() != '\n') out += "\n";
    out += definesText(defines);
    for (const BuiltinUniform& u : kBuiltinUniforms)
        if (!declaresUniform(source, u.name)) out += std::string("uniform ") + u.type + " " + u.name + ";\n";
    // GLSL 1.30 numbers the line after "#line N" as N + 1.
    out += "#line 0\n";
    out += source;
    return out;
}

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing NUL in the length, so 1 also means an empty log.
    if (length <= 1) return "";
    std::string text(static_cast<size_t>(length), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, &text[0]);
    else
        glGetShaderInfoLog(object, length, nullptr, &text[0]);
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

}  // namespace

// Common body of the create functions. Only a failed init gives null. The result of link is not
// looked at: without a context it fails, yet the program is returned and use() builds it later.
// updateUniforms must follow link, as it needs the sampler locations. The result is autoreleased,
// so a caller that keeps it retains it.
#define ENGINE_CREATE_PROGRAM(initCall)   \
    GLProgram* program = new GLProgram(); \
    if (program->initCall) {              \
        program->link();                  \
        program->updateUniforms();        \
        program->autorelease();           \
        return program;                   \
    }                                     \
    delete program;                       \
    return nullptr;

// Six factories that differ only in the init they call: three take source text and three take file
// names. With three arguments the last is the defines; with four the headers come before the
// defines.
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

// Through reset() the GL objects are deleted only if the context they belong to is current.
GLProgram::~GLProgram() { reset(); }

bool GLProgram::initWithByteArrays(const char* v, const char* f) { return initWithByteArrays(v, f, "", ""); }

bool GLProgram::initWithByteArrays(const char* v, const char* f, const std::string& defines) {
    return initWithByteArrays(v, f, "", defines);
}

bool GLProgram::initWithByteArrays(const char* v, const char* f, const std::string& headers,
                                   const std::string& defines) {
    // Lets an object be initialised again with nothing left of the earlier shaders. Slots recorded
    // by bindAttribLocation are not cleared by reset and apply to the new program too.
    reset();
    if (!v || !f || !*v || !*f) {
        log("GLProgram: both shader sources are needed");
        // The logs name the missing shader, so a caller that reads them learns which of the two
        // was empty.
        _vertexLog = (!v || !*v) ? "empty vertex shader" : "";
        _fragmentLog = (!f || !*f) ? "empty fragment shader" : "";
        return false;
    }
    // Stored before the context check, since link() compiles from these copies when there was no
    // context here or the context has changed.
    _vertexSource = withoutVersion(v);
    _fragmentSource = withoutVersion(f);
    _headers = headers;
    _defines = defines;
    if (!GLContext::isCurrent()) return true;  // compiled when a context is there
    return compileAndKeep(_vertexSource, _fragmentSource);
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
    // Only logs: the empty text makes initWithByteArrays return false just below.
    if (vs.empty() || fs.empty()) log("GLProgram: could not read %s or %s", v.c_str(), f.c_str());
    return initWithByteArrays(vs.c_str(), fs.c_str(), headers, defines);
}

// The null length array tells GL that the text ends at its NUL. The log is fetched on success as
// well, so warnings are kept. The caller owns the shader and deletes it on failure.
bool GLProgram::compile(unsigned int shader, const std::string& source, std::string* logText) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    *logText = infoLog(shader, false);
    return ok == GL_TRUE;
}

bool GLProgram::compileAndKeep(const std::string& vertex, const std::string& fragment) {
    // Marks the new GL names as belonging to this context; link, isLinked and reset compare
    // against it.
    _glGeneration = GLContext::getGeneration();
    _program = glCreateProgram();
    _vertexShader = glCreateShader(GL_VERTEX_SHADER);
    _fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    // Both shaders are compiled before either result is checked, so both logs are filled. If both
    // fail, the message shows the vertex log, and the other stays in _fragmentLog.
    const bool vertexOk = compile(_vertexShader, fullSource(_headers, _defines, vertex), &_vertexLog);
    const bool fragmentOk = compile(_fragmentShader, fullSource(_headers, _defines, fragment), &_fragmentLog);
    if (!vertexOk || !fragmentOk) {
        log("GLProgram: the %s shader does not compile: %s", vertexOk ? "fragment" : "vertex",
            (vertexOk ? _fragmentLog : _vertexLog).c_str());
        // Nothing half built remains: with the names back at 0, a later link() starts from the
        // sources again.
        glDeleteShader(_vertexShader);
        glDeleteShader(_fragmentShader);
        glDeleteProgram(_program);
        _vertexShader = _fragmentShader = _program = 0;
        return false;
    }
    glAttachShader(_program, _vertexShader);
    glAttachShader(_program, _fragmentShader);
    return true;
}

// Needs a current context and stored sources. Right after an init with a context it uses the
// shaders compiled there; otherwise it compiles first. On failure the sources and the remembered
// uniform values stay, so another try is possible.
bool GLProgram::link() {
    if (!GLContext::isCurrent()) {
        log("GLProgram::link: no GL context; the program is not linked");
        return false;
    }
    if (_vertexSource.empty() || _fragmentSource.empty()) {
        log("GLProgram::link: the program has no sources");
        return false;
    }
    // Programs made before this context (or before any) are compiled now; a program linked before
    // is compiled again (its shaders went with the first link).
    if (_program == 0 || _glGeneration != GLContext::getGeneration() || !_vertexShader || !_fragmentShader) {
        // Names from an earlier context are dropped without a delete, because in the current one
        // the same numbers may belong to other objects.
        if (_glGeneration == GLContext::getGeneration()) {
            if (_vertexShader) glDeleteShader(_vertexShader);
            if (_fragmentShader) glDeleteShader(_fragmentShader);
            if (_program) {
                glDeleteProgram(_program);
                // GL may hand the freed number to the next program, so the state cache must not go
                // on taking it for the one in use.
                GLStateCache::forgetProgram();
            }
        }
        _program = _vertexShader = _fragmentShader = 0;
        _linked = false;
        if (!compileAndKeep(_vertexSource, _fragmentSource)) return false;
    }
    // GL applies attribute bindings only at the next link, so they must all come before
    // glLinkProgram. Names that the shader does not have do no harm.
    glBindAttribLocation(_program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(_program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(_program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glBindAttribLocation(_program, VERTEX_ATTRIB_NORMAL, ATTRIBUTE_NAME_NORMAL);
    // Comes after the four fixed ones, so a slot chosen by the caller for one of those names wins.
    for (const auto& kv : _boundAttributes) glBindAttribLocation(_program, kv.second, kv.first.c_str());
    glLinkProgram(_program);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    _programLog = infoLog(_program, true);
    // A linked program no longer needs its shaders; detaching them lets the delete free them right
    // away. The zeros left behind make a further link() compile again.
    if (_vertexShader) {
        glDetachShader(_program, _vertexShader);
        glDeleteShader(_vertexShader);
        _vertexShader = 0;
    }
    if (_fragmentShader) {
        glDetachShader(_program, _fragmentShader);
        glDeleteShader(_fragmentShader);
        _fragmentShader = 0;
    }
    // Emptied before the result is looked at, so a failed link leaves no variables of the previous
    // program behind.
    _attributes.clear();
    _uniforms.clear();
    _linked = ok == GL_TRUE;
    if (!_linked) {
        log("GLProgram::link: %s", _programLog.empty() ? "the program does not link" : _programLog.c_str());
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    readActiveVariables();
    // Values set before the link (or before the context) take effect now.
    auto values = _uniformValues;
    for (const auto& kv : values) {
        auto it = std::find_if(_uniforms.begin(), _uniforms.end(),
                               [&kv](const auto& u) { return u.second.location == kv.first; });
        // Sent with integers false, so the type of the uniform picks the call: a sampler unit 2,
        // remembered as 2.0f, goes out through glUniform1i again. Values whose location matches no
        // listed uniform are passed over.
        if (it != _uniforms.end()) setUniformNow(kv.first, static_cast<int>(kv.second.size()), kv.second.data(), false);
    }
    return true;
}

// Works on any linked program name, not just this object's, and changes no state of the class.
std::vector<GLProgram::ActiveAttribute> GLProgram::activeAttributes(unsigned program) {
    std::vector<ActiveAttribute> attributes;
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // With no attributes GL reports a maximum length of 0; the buffer then still has two
    // characters.
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type,
                          name.data());
        // The index i is only a position in GL's list. The slot must be asked for by name, and GL
        // gives -1 for built-in attributes.
        attributes.push_back({name.data(), size, type, glGetAttribLocation(program, name.data())});
    }
    return attributes;
}

void GLProgram::readActiveVariables() {
    for (const ActiveAttribute& attribute : activeAttributes(_program)) {
        VertexAttrib a;
        a.name = attribute.name;
        a.size = attribute.size;
        a.type = attribute.type;
        a.index = attribute.location < 0 ? 0u : static_cast<unsigned>(attribute.location);
        _attributes[a.name] = a;
    }
    GLint count = 0, maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type,
                           name.data());
        // A uniform array of four, reported as "u_lights[0]", is stored as "u_lights" with size 4;
        // GL gives the same location for both spellings.
        std::string uniformName = name.data();
        // Arrays are reported as "name[0]".
        if (uniformName.size() > 3 && uniformName.compare(uniformName.size() - 3, 3, "[0]") == 0)
            uniformName.resize(uniformName.size() - 3);
        Uniform u;
        u.location = glGetUniformLocation(_program, uniformName.c_str());
        u.size = size;
        u.type = type;
        u.name = uniformName;
        _uniforms[uniformName] = u;
    }
    // Looked up once per link, so setBuiltinUniforms needs no search by name. That method relies
    // on this order: projection, model-view, then their product. A matrix the shader does not use
    // stays at -1.
    _builtinLocations[0] = getUniformLocation(UNIFORM_NAME_P_MATRIX);
    _builtinLocations[1] = getUniformLocation(UNIFORM_NAME_MV_MATRIX);
    _builtinLocations[2] = getUniformLocation(UNIFORM_NAME_MVP_MATRIX);
}

// The answer can change without a call on this object: it turns false while no context is current,
// and when the context has been replaced since the build.
bool GLProgram::isLinked() const {
    return _linked && _program != 0 && GLContext::isCurrent() && _glGeneration == GLContext::getGeneration();
}

void GLProgram::use() {
    if (!GLContext::isCurrent()) return;
    // A program of an earlier context, or made before any, is built for this one first.
    if (!isLinked() && !_vertexSource.empty() && _failedGeneration != GLContext::getGeneration()) {
        // A failed build is remembered by generation, so a broken shader is not compiled and
        // logged again at each use. After a failure in generation 2, later uses skip the build
        // until the generation changes.
        if (!link()) _failedGeneration = GLContext::getGeneration();
        // A freshly linked program has all its samplers on unit 0, so they are assigned again.
        // After a failed link this returns at once.
        updateUniforms();
    }
    // If the build failed, GL keeps whichever program was in use before.
    if (isLinked()) GLStateCache::useProgram(_program);
}

void GLProgram::reset() {
    // Without the owning context the names are just forgotten. Deleting them in another context
    // could destroy objects that happen to carry the same numbers.
    if (GLContext::isCurrent() && _glGeneration == GLContext::getGeneration()) {
        if (_vertexShader) glDeleteShader(_vertexShader);
        if (_fragmentShader) glDeleteShader(_fragmentShader);
        if (_program) {
            glDeleteProgram(_program);
            GLStateCache::forgetProgram();
        }
    }
    _vertexShader = _fragmentShader = _program = 0;
    _vertexSource.clear();
    _fragmentSource.clear();
    _vertexLog.clear();
    _fragmentLog.clear();
    _programLog.clear();
    _attributes.clear();
    _uniforms.clear();
    _uniformValues.clear();
    _linked = false;
    _failedGeneration = 0;
    // The mark for an absent uniform is -1, since 0 is a valid location.
    _builtinLocations[0] = _builtinLocations[1] = _builtinLocations[2] = -1;
}

void GLProgram::updateUniforms() {
    static const char* const samplers[] = {UNIFORM_NAME_SAMPLER0, UNIFORM_NAME_SAMPLER1, UNIFORM_NAME_SAMPLER2,
                                           UNIFORM_NAME_SAMPLER3};
    if (!isLinked()) return;
    // Ties each sampler to the unit with its own number: CC_Texture2 reads from unit 2. Samplers
    // the shader does not use are skipped.
    for (int unit = 0; unit < 4; ++unit) {
        const int location = getUniformLocation(samplers[unit]);
        if (location >= 0) setUniformLocationWith1i(location, unit);
    }
}

// The projection comes from the render host's renderer; if either is absent, a default Mat4 is
// sent. This form passes a default model-view as well, the one below takes the caller's.
void GLProgram::setUniformsForBuiltins() {
    RenderHost* host = RenderHost::get();
    Renderer* renderer = host ? host->getRenderer() : nullptr;
    setBuiltinUniforms(renderer ? renderer->getDrawingProjection() : Mat4(), Mat4());
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    RenderHost* host = RenderHost::get();
    Renderer* renderer = host ? host->getRenderer() : nullptr;
    setBuiltinUniforms(renderer ? renderer->getDrawingProjection() : Mat4(), modelView);
}

void GLProgram::setBuiltinUniforms(const Mat4& projection, const Mat4& modelView) {
    if (!isLinked()) return;
    // The glUniform calls write to the program in use, so this one has to be selected first.
    GLStateCache::useProgram(_program);
    if (_builtinLocations[0] >= 0) glUniformMatrix4fv(_builtinLocations[0], 1, GL_FALSE, projection.m);
    if (_builtinLocations[1] >= 0) glUniformMatrix4fv(_builtinLocations[1], 1, GL_FALSE, modelView.m);
    if (_builtinLocations[2] >= 0) {
        // Worked out only for shaders that use the product. Unlike the setters further down, these
        // three matrices are not remembered, so they must be set again after a new link.
        const Mat4 mvp = projection * modelView;
        glUniformMatrix4fv(_builtinLocations[2], 1, GL_FALSE, mvp.m);
    }
}

// Only records the wish; it takes effect at the next link(). A later call with the same name
// replaces the slot.
void GLProgram::bindAttribLocation(const std::string& name, unsigned int index) {
    if (name.empty()) {
        log("GLProgram::bindAttribLocation: the attribute needs a name");
        return;
    }
    // 16 is the least that GL 3.0 guarantees, used while there is no context to ask. Under it
    // index 15 is taken and 16 refused.
    GLint maxAttributes = 16;
    if (GLContext::isCurrent()) glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    if (index >= static_cast<unsigned>(maxAttributes)) {
        log("GLProgram::bindAttribLocation: index %u beyond the %d attributes", index, maxAttributes);
        return;
    }
    _boundAttributes[name] = index;
}

// While linked, GL itself is asked; otherwise the list from the last successful link answers, even
// if its context is gone. Unknown names give -1.
int GLProgram::getAttribLocation(const std::string& name) const {
    if (isLinked()) return glGetAttribLocation(_program, name.c_str());
    auto it = _attributes.find(name);
    return it == _attributes.end() ? -1 : static_cast<int>(it->second.index);
}

int GLProgram::getUniformLocation(const std::string& name) const {
    // The list comes first, as it needs no GL call and still answers without a context. A name
    // such as "u_lights[2]" is not in it and goes to GL.
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second.location;
    // Elements and fields of arrays and structures are not listed by name.
    return isLinked() ? glGetUniformLocation(_program, name.c_str()) : -1;
}

int GLProgram::getUniformLocationForName(const char* name) const { return name ? getUniformLocation(name) : -1; }

Uniform* GLProgram::getUniform(const std::string& name) {
    // The pointer leads into the map, so it is good only until the next link or reset clears it.
    // The same holds for getVertexAttrib.
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

std::string GLProgram::getUniformNameForLocation(int location) const {
    // Stops -1 from matching a listed uniform that has no location of its own.
    if (location < 0) return "";
    for (const auto& kv : _uniforms)
        if (kv.second.location == location) return kv.first;
    return "";
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? nullptr : &it->second;
}

// components is the number of floats in all, not per element: 8 floats for a vec4 uniform are sent
// as 8 / 4 = 2 array elements. Does nothing until the program is linked, so callers remember the
// value first.
void GLProgram::setUniformNow(int location, int components, const float* values, bool integers) {
    if (!isLinked() || location < 0) return;
    GLStateCache::useProgram(_program);
    if (integers) {
        GLint i[4] = {0, 0, 0, 0};
        // Stops at the given count, so a short array is not read past its end; unused places stay
        // 0.
        for (int c = 0; c < components && c < 4; ++c) i[c] = static_cast<GLint>(values[c]);
        switch (components) {
        case 1:
            glUniform1i(location, i[0]);
            break;
        case 2:
            glUniform2i(location, i[0], i[1]);
            break;
        case 3:
            glUniform3i(location, i[0], i[1], i[2]);
            break;
        default:
            glUniform4i(location, i[0], i[1], i[2], i[3]);
            break;
        }
        return;
    }
    // The uniform's own type decides how floats are handed over (a vector, an array, a matrix).
    std::string name = getUniformNameForLocation(location);
    auto it = _uniforms.find(name);
    const GLenum type = it == _uniforms.end() ? GL_FLOAT : it->second.type;
    switch (type) {
    case GL_FLOAT_VEC2:
        glUniform2fv(location, components / 2, values);
        break;
    case GL_FLOAT_VEC3:
        glUniform3fv(location, components / 3, values);
        break;
    case GL_FLOAT_VEC4:
        glUniform4fv(location, components / 4, values);
        break;
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(location, components / 16, GL_FALSE, values);
        break;
    case GL_FLOAT_MAT3:
        glUniformMatrix3fv(location, components / 9, GL_FALSE, values);
        break;
    // GL refuses float calls for integers and samplers, so the remembered float is turned back
    // into an integer.
    case GL_INT:
    case GL_BOOL:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_CUBE:
        glUniform1i(location, static_cast<GLint>(values[0]));
        break;
    default:
        glUniform1fv(location, components, values);
        break;
    }
}

namespace {
// A new value replaces the one kept for that location. Negative locations, the answer for an
// absent uniform, are dropped.
void remember(std::unordered_map<int, std::vector<float>>& values, int location, std::vector<float> v) {
    if (location >= 0) values[location] = std::move(v);
}
}  // namespace

// The integer setters share this pattern: remember the value, so that a later link can send it,
// then send it now if possible. Both paths carry the integers as floats, which are exact up to
// 2^24.
void GLProgram::setUniformLocationWith1i(int location, int i1) {
    remember(_uniformValues, location, {float(i1)});
    const float f[1] = {float(i1)};
    setUniformNow(location, 1, f, true);
}
void GLProgram::setUniformLocationWith2i(int location, int i1, int i2) {
    remember(_uniformValues, location, {float(i1), float(i2)});
    const float f[2] = {float(i1), float(i2)};
    setUniformNow(location, 2, f, true);
}
void GLProgram::setUniformLocationWith3i(int location, int i1, int i2, int i3) {
    remember(_uniformValues, location, {float(i1), float(i2), float(i3)});
    const float f[3] = {float(i1), float(i2), float(i3)};
    setUniformNow(location, 3, f, true);
}
void GLProgram::setUniformLocationWith4i(int location, int i1, int i2, int i3, int i4) {
    remember(_uniformValues, location, {float(i1), float(i2), float(i3), float(i4)});
    const float f[4] = {float(i1), float(i2), float(i3), float(i4)};
    setUniformNow(location, 4, f, true);
}
// The float setters call GL directly instead of going through setUniformNow, which saves the
// search for the uniform's type. Before the link only the remembering happens.
void GLProgram::setUniformLocationWith1f(int location, float f1) {
    remember(_uniformValues, location, {f1});
    if (isLinked() && location >= 0) {
        GLStateCache::useProgram(_program);
        glUniform1f(location, f1);
    }
}
void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    remember(_uniformValues, location, {f1, f2});
    if (isLinked() && location >= 0) {
        GLStateCache::useProgram(_program);
        glUniform2f(location, f1, f2);
    }
}
void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    remember(_uniformValues, location, {f1, f2, f3});
    if (isLinked() && location >= 0) {
        GLStateCache::useProgram(_program);
        glUniform3f(location, f1, f2, f3);
    }
}
void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    remember(_uniformValues, location, {f1, f2, f3, f4});
    if (isLinked() && location >= 0) {
        GLStateCache::useProgram(_program);
        glUniform4f(location, f1, f2, f3, f4);
    }
}

// count is in elements, not floats: Matrix4fv with count 2 reads and keeps 2 * 16 = 32 floats, and
// the caller's array must hold that many. The values are copied, so the array may go after the
// call. Null, an empty count or a negative location is ignored.
#define ENGINE_SET_UNIFORM_V(suffix, components, call)                                             \
    void GLProgram::setUniformLocationWith##suffix(int location, const float* values, int count) { \
        if (!values || count <= 0 || location < 0) return;                                         \
        remember(_uniformValues, location,                                                         \
                 std::vector<float>(values, values + static_cast<size_t>(count) * (components)));  \
        if (!isLinked()) return;                                                                   \
        GLStateCache::useProgram(_program);                                                        \
        call;                                                                                      \
    }
ENGINE_SET_UNIFORM_V(1fv, 1, glUniform1fv(location, count, values))
ENGINE_SET_UNIFORM_V(2fv, 2, glUniform2fv(location, count, values))
ENGINE_SET_UNIFORM_V(3fv, 3, glUniform3fv(location, count, values))
ENGINE_SET_UNIFORM_V(4fv, 4, glUniform4fv(location, count, values))
ENGINE_SET_UNIFORM_V(Matrix2fv, 4, glUniformMatrix2fv(location, count, GL_FALSE, values))
ENGINE_SET_UNIFORM_V(Matrix3fv, 9, glUniformMatrix3fv(location, count, GL_FALSE, values))
ENGINE_SET_UNIFORM_V(Matrix4fv, 16, glUniformMatrix4fv(location, count, GL_FALSE, values))
#undef ENGINE_SET_UNIFORM_V

const float* GLProgram::getUniformValues(int location) const {
    // Gives null where nothing was set. The pointer is good until that location is set again or
    // the program is reset.
    auto it = _uniformValues.find(location);
    return it == _uniformValues.end() || it->second.empty() ? nullptr : it->second.data();
}

}  // namespace engine
