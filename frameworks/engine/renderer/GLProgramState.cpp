/*
 * Keeps uniform values, auto-bindings, attribute pointers and callbacks for a shader program and
 * sends them to GL when something is drawn. Setters store into maps keyed by name, so they need no
 * GL context; the apply calls later look up locations and upload. The full path is apply: use the
 * program and remember the model-view, set up the attributes, then send auto-bound matrices
 * followed by stored uniforms. The program and the textures are reference-counted here, while a
 * bound node is a plain pointer that a file-wide set of bound states helps to clear.
 */
#include "renderer/GLProgramState.h"

#include <GL/glew.h>

#include <cstdlib>
#include <set>

#include "base/Log.h"
#include "platform/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderHost.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/Uniform.h"

namespace engine {
namespace {

// Used just for the log line in setParameterAutoBinding; the matrices themselves are chosen by
// string comparisons in applyUniforms, so a new name has to be added in both places.
const char* const kAutoBindings[] = {
    "WORLD_VIEW_PROJECTION_MATRIX", "WORLD_VIEW_MATRIX", "WORLD_MATRIX", "VIEW_MATRIX", "PROJECTION_MATRIX",
    "VIEW_PROJECTION_MATRIX"};

bool knownAutoBinding(const std::string& name) {
    for (const char* b : kAutoBindings)
        if (name == b) return true;
    return false;
}

// The states with a node binding, so that a node that goes can be forgotten by them.
std::set<GLProgramState*>& boundStates() {
    // Built on first call. A state is in the set exactly while its _nodeBinding is non-null;
    // setNodeBinding, forgetNode and the destructor keep the two in step.
    static std::set<GLProgramState*> states;
    return states;
}

// Falls back to a default Mat4 when there is no host or renderer, so auto-bound matrices can still
// be computed.
Mat4 currentProjection() {
    RenderHost* host = RenderHost::get();
    Renderer* renderer = host ? host->getRenderer() : nullptr;
    return renderer ? renderer->getDrawingProjection() : Mat4();
}

}  // namespace

// The result is autoreleased, so a caller that keeps it must retain it. A state whose init fails
// was never autoreleased and is deleted directly.
GLProgramState* GLProgramState::create(GLProgram* program) {
    GLProgramState* state = new GLProgramState();
    if (state->init(program)) {
        state->autorelease();
        return state;
    }
    delete state;
    return nullptr;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) {
        log("GLProgramState::getOrCreateWithGLProgram: the program is null");
        return nullptr;
    }
    return GLProgramCache::getInstance()->getSharedState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& programName) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
    if (!program) {
        log("GLProgramState: no program named %s", programName.c_str());
        return nullptr;
    }
    return getOrCreateWithGLProgram(program);
}

// With a texture the state is newly created on each call, in spite of the name: storing the
// texture in the shared state would change it for every other user of the program. Without a
// texture the shared state is returned.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& programName, Texture2D* texture) {
    if (!texture) return getOrCreateWithGLProgramName(programName);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
    if (!program) {
        log("GLProgramState: no program named %s", programName.c_str());
        return nullptr;
    }
    GLProgramState* state = create(program);
    if (state) state->setUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER0, texture);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                       const std::string& compileTimeDefines) {
    // The defines are part of the key because the same two files give a different program under
    // other defines: "a.vert", "b.frag" and "X" give "a.vert+b.frag+X".
    std::string key = vertexShader + "+" + fragShader + "+" + compileTimeDefines;
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(key);
    if (!program) {
        program = GLProgram::createWithFilenames(vertexShader, fragShader, compileTimeDefines);
        // A failed build is not cached, so the next call with the same arguments tries again.
        if (!program) return nullptr;
        cache->addGLProgram(program, key);
    }
    return getOrCreateWithGLProgram(program);
}

GLProgramState::GLProgramState() = default;

GLProgramState::~GLProgramState() {
    // Without this the set would keep a pointer to a deleted state, and the next forgetNode would
    // read through it.
    if (_nodeBinding) boundStates().erase(this);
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

// The copy shares the program and textures but has its own maps, so later setter calls on one do
// not reach the other. The last model-view is not copied; the clone gets one at its first
// applyGLProgram.
GLProgramState* GLProgramState::clone() const {
    GLProgramState* copy = new GLProgramState();
    copy->setGLProgram(_glprogram);
    copy->_uniforms = _uniforms;
    // Copying the map copied raw texture pointers. Each needs its own reference, since the clone's
    // destructor releases them as well.
    for (auto& kv : copy->_uniforms)
        if (kv.second.texture) kv.second.texture->retain();
    copy->_attributeCallbacks = _attributeCallbacks;
    copy->_attributePointers = _attributePointers;
    copy->_autoBindings = _autoBindings;
    // Goes through the setter rather than a plain assignment so that the clone is registered in
    // boundStates and forgetNode can reach it.
    copy->setNodeBinding(_nodeBinding);
    copy->autorelease();
    return copy;
}

// Rebinding from one node to another leaves a single entry, since the set holds states and not
// nodes. Null unregisters the state.
void GLProgramState::setNodeBinding(Node* node) {
    _nodeBinding = node;
    if (node)
        boundStates().insert(this);
    else
        boundStates().erase(this);
}

void GLProgramState::forgetNode(Node* node) {
    if (!node || boundStates().empty()) return;
    for (auto it = boundStates().begin(); it != boundStates().end();) {
        if ((*it)->_nodeBinding == node) {
            (*it)->_nodeBinding = nullptr;
            // erase returns the following iterator; advancing the erased one would be invalid. The
            // scan goes on after a match because several states may be bound to the same node.
            it = boundStates().erase(it);
        } else {
            ++it;
        }
    }
}

// Stored values survive a change of program: named uniforms are looked up again in the new one,
// while "#5" keeps meaning location 5, whatever that is there. The new program is retained before
// the old one is released. Null is accepted and leaves the apply calls with nothing to send.
void GLProgramState::setGLProgram(GLProgram* program) {
    if (program == _glprogram) return;
    if (program) program->retain();
    if (_glprogram) _glprogram->release();
    _glprogram = program;
}

// The order matters: applyGLProgram makes the program current and stores the model-view from which
// applyUniforms computes auto-bound matrices.
void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes();
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    // Stored even when there is no program, so a later applyUniforms works from the latest matrix.
    _lastModelView = modelView;
    if (!_glprogram) return;
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags) {
    if (!_glprogram) return;
    // The arrays of the renderer's vertices: position, colour, texture coordinates.
    if (applyAttribFlags && _glprogram->isLinked()) {
        for (unsigned i = 0; i < GLProgram::VERTEX_ATTRIB_NORMAL; ++i) glEnableVertexAttribArray(i);
    }
    if (_glprogram->isLinked()) {
        // Offsets into the vertices of the array buffer the renderer bound.
        for (const auto& kv : _attributePointers) {
            const VertexAttrib* attrib = _glprogram->getVertexAttrib(kv.first);
            // A name the current program does not have is skipped but stays stored, and takes
            // effect if a program with that attribute is set.
            if (!attrib) continue;
            const VertexAttribPointer& p = kv.second;
            glEnableVertexAttribArray(attrib->index);
            // The last argument is a byte offset dressed as a pointer, which GL reads relative to
            // the bound array buffer.
            glVertexAttribPointer(attrib->index, p.size, p.type, p.normalized ? GL_TRUE : GL_FALSE, p.stride,
                                  reinterpret_cast<const void*>(p.offset));
        }
    }
    if (_attributeCallbacks.empty()) return;
    // Callbacks may replace or clear themselves: run them from a copy.
    auto callbacks = _attributeCallbacks;
    // Callbacks run even when the program is not linked, and may be handed a null attribute if the
    // program has none of that name.
    for (auto& kv : callbacks)
        if (kv.second) kv.second(_glprogram->getVertexAttrib(kv.first));
}

// Setting by location ends in the same map entry as setting by name whenever the program can name
// the location, so the later call wins. Otherwise location 7 is stored as "#7".
std::string GLProgramState::nameForLocation(int location) const {
    std::string name = _glprogram ? _glprogram->getUniformNameForLocation(location) : "";
    return name.empty() ? "#" + std::to_string(location) : name;
}

// Inverse of nameForLocation: "#7" gives 7 without asking the program, other keys are looked up by
// name. A negative result means there is nowhere to send the value.
int GLProgramState::locationFor(const std::string& key) const {
    if (!key.empty() && key[0] == '#') return std::atoi(key.c_str() + 1);
    return _glprogram ? _glprogram->getUniformLocation(key) : -1;
}

void GLProgramState::applyUniforms() {
    if (!_glprogram) return;
    GLProgram* program = _glprogram;
    // The local pointer matters too: after the release() at the end this object may be gone, and
    // the program must still be reachable for its own release.
    program->retain();  // a callback may drop this state or its program
    retain();
    const bool gl = program->isLinked();
    if (gl) program->updateUniforms();  // another state may have pointed the samplers elsewhere
    // Counts up over the texture uniforms. Unit 0 is left alone, so these textures do not displace
    // one bound there.
    unsigned unit = 1;
    // Auto-bound matrices first: explicit values of the same name win.
    if (gl) {
        const Mat4 projection = currentProjection();
        for (const auto& kv : _autoBindings) {
            const int location = program->getUniformLocation(kv.first);
            if (location < 0) continue;
            Mat4 m;
            if (kv.second == "WORLD_VIEW_PROJECTION_MATRIX")
                m = projection * _lastModelView;
            else if (kv.second == "WORLD_VIEW_MATRIX" || kv.second == "WORLD_MATRIX")
                m = _lastModelView;
            else if (kv.second == "PROJECTION_MATRIX" || kv.second == "VIEW_PROJECTION_MATRIX")
                m = projection;
            else if (kv.second != "VIEW_MATRIX")
                continue;
            program->setUniformLocationWithMatrix4fv(location, m.m, 1);
        }
    }
    // Callbacks may change the uniforms: walk a copy of the keys.
    std::vector<std::string> keys;
    for (const auto& kv : _uniforms) keys.push_back(kv.first);
    for (const std::string& key : keys) {
        auto it = _uniforms.find(key);
        // An earlier callback in this loop may have removed the entry or changed it, so it is
        // looked up afresh for each key.
        if (it == _uniforms.end()) continue;
        const int location = locationFor(key);
        // A callback takes precedence over a stored value or texture, and runs even when the
        // program is not linked or the uniform was not found.
        if (it->second.callback) {
            Uniform* active = program->getUniform(key[0] == '#' ? program->getUniformNameForLocation(location) : key);
            // Gives the callback a usable Uniform when the program has none under this name. It
            // lives on the stack, so the callback must not keep the pointer.
            Uniform fallback;
            fallback.location = location;
            fallback.name = key;
            // Called through a copy because the callback may replace itself, which would destroy
            // the function object while it runs.
            auto callback = it->second.callback;
            callback(program, active ? active : &fallback);
            continue;
        }
        if (!gl || location < 0) continue;
        UniformValue& v = it->second;
        if (v.texture) {
            if (v.texture->bind(unit)) program->setUniformLocationWith1i(location, static_cast<int>(unit));
            // The unit is used up even if the bind failed, so the units of later textures do not
            // depend on that result.
            ++unit;
            continue;
        }
        if (v.floats.empty()) continue;
        if (v.integer) {
            program->setUniformLocationWith1i(location, static_cast<int>(v.floats[0]));
            continue;
        }
        // The declared type decides how the flat floats are grouped. Going by location also finds
        // the type for "#location" keys.
        const std::string name = program->getUniformNameForLocation(location);
        const Uniform* u = name.empty() ? nullptr : program->getUniform(name);
        const unsigned type = u ? u->type : 0;
        const int n = static_cast<int>(v.floats.size());
        switch (type) {
        case GL_FLOAT_VEC2:
            program->setUniformLocationWith2fv(location, v.floats.data(), n / 2);
            break;
        case GL_FLOAT_VEC3:
            // Counts are whole elements: 7 floats for a vec3 array send 2 vectors and the last
            // float is ignored.
            program->setUniformLocationWith3fv(location, v.floats.data(), n / 3);
            break;
        case GL_FLOAT_VEC4:
            program->setUniformLocationWith4fv(location, v.floats.data(), n / 4);
            break;
        case GL_FLOAT_MAT4:
            program->setUniformLocationWithMatrix4fv(location, v.floats.data(), n / 16);
            break;
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D:
            // Reached by values set as floats: 2.7 becomes 2. A null texture also lands here as 0,
            // which points the sampler at unit 0.
            program->setUniformLocationWith1i(location, static_cast<int>(v.floats[0]));
            break;
        // Plain floats, and uniforms whose type could not be found.
        default:
            program->setUniformLocationWith1fv(location, v.floats.data(), n);
            break;
        }
    }
    // The textures were bound outside GLStateCache::bindTexture2D as far as this code relies on,
    // so the cached bindings are dropped and the next bind is issued for real.
    if (unit > 1) GLStateCache::forgetTextures();
    release();
    program->release();
}

void GLProgramState::setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    if (uniformName.empty()) {
        log("GLProgramState::setParameterAutoBinding: the uniform needs a name");
        return;
    }
    // An unknown binding is logged but still stored, so getAutoBindings shows it; applyUniforms
    // passes over it.
    if (!knownAutoBinding(autoBinding)) log("GLProgramState: unknown auto-binding %s", autoBinding.c_str());
    _autoBindings[uniformName] = autoBinding;
}

void GLProgramState::applyAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    setParameterAutoBinding(uniformName, autoBinding);
}

ssize_t GLProgramState::getVertexAttribCount() const {
    // A set, so that an attribute with both a callback and a place in the program counts once.
    std::set<std::string> names;
    for (const auto& kv : _attributeCallbacks) names.insert(kv.first);
    if (_glprogram && _glprogram->isLinked()) {
        for (const char* n : {GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::ATTRIBUTE_NAME_COLOR,
                              GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::ATTRIBUTE_NAME_NORMAL})
            if (_glprogram->getVertexAttrib(n)) names.insert(n);
    }
    return static_cast<ssize_t>(names.size());
}

// Covers just the attributes with a callback: locations 2 and 3 give 4 | 8 = 12. Names without a
// location add nothing, and the upper bound keeps the shift within 32 bits.
uint32_t GLProgramState::getVertexAttribsFlags() const {
    uint32_t flags = 0;
    if (!_glprogram) return 0;
    for (const auto& kv : _attributeCallbacks) {
        int loc = _glprogram->getAttribLocation(kv.first);
        if (loc >= 0 && loc < 32) flags |= 1u << loc;
    }
    return flags;
}

// Checks that one attribute fits in one step of the buffer. Two floats at offset 16 with stride 24
// end at byte 24 and are accepted; at offset 20 they would end at 28 and are refused. On refusal
// an earlier pointer of that name stays in place.
bool GLProgramState::setVertexAttribPointer(const std::string& name, int size, unsigned int type,
                                            unsigned char normalized, int stride, const void* pointer) {
    size_t component = 0;
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        component = 1;
        break;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        component = 2;
        break;
    case GL_FLOAT:
        component = 4;
        break;
    // Other types leave component at 0, which the check below refuses.
    default:
        break;
    }
    const uintptr_t offset = reinterpret_cast<uintptr_t>(pointer);
    const size_t bytes = component * static_cast<size_t>(size > 0 ? size : 0);
    // Stride 0 means packed, so the step is the attribute's own size and the only offset that
    // passes is 0.
    const size_t step = stride > 0 ? static_cast<size_t>(stride) : bytes;
    // The renderer's buffer holds whole vertices: an attribute stays within each one.
    if (name.empty() || size < 1 || size > 4 || component == 0 || stride < 0 || step > sizeof(V3F_C4B_T2F) ||
        offset > sizeof(V3F_C4B_T2F) || offset + bytes > step) {
        log("GLProgramState::setVertexAttribPointer: %s (size %d, type 0x%x, stride %d, offset %zu) would read "
            "past a vertex; refused",
            name.c_str(), size, type, stride, static_cast<size_t>(offset));
        return false;
    }
    VertexAttribPointer& p = _attributePointers[name];
    p.size = size;
    p.type = type;
    p.normalized = normalized != 0;
    p.stride = stride;
    p.offset = offset;
    return true;
}

void GLProgramState::setVertexAttribCallback(const std::string& name,
                                             const std::function<void(VertexAttrib*)>& callback) {
    if (name.empty()) {
        log("GLProgramState::setVertexAttribCallback: the attribute needs a name");
        return;
    }
    _attributeCallbacks[name] = callback;
}

// Creates the entry when it is missing, so a call makes the uniform count in getUniformCount. Map
// entries do not move, so the pointer holds until that entry is erased.
GLProgramState::UniformValue* GLProgramState::valueFor(const std::string& name) {
    if (name.empty()) {
        log("GLProgramState: a uniform needs a name");
        return nullptr;
    }
    return &_uniforms[name];
}

// Shared end of the numeric setters. Dropping the callback and texture is needed for the value to
// show, since applyUniforms looks at both before the floats.
void GLProgramState::setFloats(const std::string& name, std::vector<float> values, bool integer) {
    if (UniformValue* v = valueFor(name)) {
        v->floats = std::move(values);
        v->integer = integer;
        v->callback = nullptr;
        if (v->texture) {
            v->texture->release();
            v->texture = nullptr;
        }
    }
}

// The integer travels as a float, which is exact up to 16777216 in magnitude; the flag makes
// applyUniforms send it as an int whatever the declared type.
void GLProgramState::setUniformInt(const std::string& name, int value) { setFloats(name, {float(value)}, true); }
void GLProgramState::setUniformInt(int location, int value) { setUniformInt(nameForLocation(location), value); }
void GLProgramState::setUniformFloat(const std::string& name, float value) { setFloats(name, {value}); }
void GLProgramState::setUniformFloat(int location, float value) { setUniformFloat(nameForLocation(location), value); }

// Size 0 with a valid pointer stores an empty vector, which applyUniforms skips, so the program
// keeps the value it had.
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

// The size counts vectors, not floats: 3 vectors are stored as 6 floats, x before y, and
// applyUniforms divides by 2 to get the count back.
void GLProgramState::setUniformVec2v(const std::string& name, ssize_t size, const Vec2* pointer) {
    if (!pointer || size < 0) {
        log("GLProgramState::setUniformVec2v: no values");
        return;
    }
    std::vector<float> f;
    f.reserve(static_cast<size_t>(size) * 2);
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
    f.reserve(static_cast<size_t>(size) * 3);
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
    // Retained before the old one is released, so setting the same texture again cannot free it in
    // between.
    if (texture) texture->retain();
    if (v->texture) v->texture->release();
    v->texture = texture;
    v->callback = nullptr;
    v->integer = false;
    // With a texture this is its GL name, for getUniformFloats to report; drawing uses the texture
    // pointer instead.
    v->floats = {texture ? float(texture->getName()) : 0.0f};
}
void GLProgramState::setUniformTexture(int location, Texture2D* texture) {
    setUniformTexture(nameForLocation(location), texture);
}

void GLProgramState::setUniformCallback(const std::string& name,
                                        const std::function<void(GLProgram*, Uniform*)>& callback) {
    // The stored floats and texture stay underneath: setting an empty callback later brings them
    // back into use.
    if (UniformValue* v = valueFor(name)) v->callback = callback;
}
void GLProgramState::setUniformCallback(int location, const std::function<void(GLProgram*, Uniform*)>& callback) {
    setUniformCallback(nameForLocation(location), callback);
}

// Looks up the key as given, so a value set by location is found under the uniform's name if the
// program could name it, else under "#location".
std::vector<float> GLProgramState::getUniformFloats(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? std::vector<float>() : it->second.floats;
}

// The texture is not retained for the caller; it may go once the uniform is set to something else.
Texture2D* GLProgramState::getUniformTexture(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : it->second.texture;
}

}  // namespace engine
