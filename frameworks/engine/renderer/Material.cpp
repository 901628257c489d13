#include "renderer/Material.h"

#include "base/Log.h"
#include "renderer/GLProgramState.h"
#include "renderer/Properties.h"
#include "renderer/Texture2D.h"

namespace engine {

// ---- RenderState ----

bool RenderState::s_initialized = false;

RenderState::StateBlock* RenderState::StateBlock::create() {
    StateBlock* block = new StateBlock();
    block->autorelease();
    return block;
}

void RenderState::initialize() { s_initialized = true; }

void RenderState::finalize() { s_initialized = false; }

RenderState::RenderState() = default;

RenderState::~RenderState() {
    if (_texture) _texture->release();
    if (_state) _state->release();
}

void RenderState::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void RenderState::bind(Pass* pass) {
    if (!pass) log("RenderState::bind: the pass is null");
}

RenderState* RenderState::getTopmost(RenderState* below) {
    RenderState* rs = this;
    if (rs == below) return nullptr;
    while (rs) {
        if (rs->_parent == below || rs->_parent == nullptr) return rs;
        rs = rs->_parent;
    }
    return nullptr;
}

RenderState::StateBlock* RenderState::getStateBlock() const {
    if (!_state) _state = new StateBlock();
    return _state;
}

// ---- Technique ----

Technique* Technique::create(Material* parent) {
    Technique* t = new Technique();
    t->_parent = parent;
    t->autorelease();
    return t;
}

Technique* Technique::createWithGLProgramState(Material* parent, GLProgramState* state) {
    Technique* t = create(parent);
    if (Pass* pass = Pass::createWithGLProgramState(t, state)) t->addPass(pass);
    return t;
}

Technique* Technique::clone() const {
    Technique* t = new Technique();
    t->_name = _name;
    t->_parent = _parent;
    t->setTexture(_texture);
    for (Pass* p : _passes) {
        Pass* copy = p->clone();
        copy->setParent(t);
        t->_passes.pushBack(copy);
    }
    t->autorelease();
    return t;
}

void Technique::addPass(Pass* pass) {
    if (!pass) {
        log("Technique::addPass: the pass is null");
        return;
    }
    pass->setParent(this);
    _passes.pushBack(pass);
}

Pass* Technique::getPassByIndex(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _passes.size()) {
        log("Technique::getPassByIndex: index %zd out of range", static_cast<size_t>(index));
        return nullptr;
    }
    return _passes.at(static_cast<size_t>(index));
}

// ---- Pass ----

Pass* Pass::create(Technique* parent) {
    Pass* p = new Pass();
    p->_parent = parent;
    p->autorelease();
    return p;
}

Pass* Pass::createWithGLProgramState(Technique* parent, GLProgramState* state) {
    if (!state) {
        log("Pass::createWithGLProgramState: the program state is null");
        return nullptr;
    }
    Pass* p = create(parent);
    p->setGLProgramState(state);
    return p;
}

Pass::~Pass() {
    if (_glProgramState) _glProgramState->release();
    if (_vertexAttribBinding) _vertexAttribBinding->release();
}

void Pass::bind(const Mat4& modelView) { bind(modelView, true); }

void Pass::bind(const Mat4& modelView, bool bindAttributes) {
    if (_glProgramState) {
        _glProgramState->applyGLProgram(modelView);
        if (bindAttributes) _glProgramState->applyAttributes();
        _glProgramState->applyUniforms();
    }
    _bound = true;
}

Pass* Pass::clone() const {
    Pass* p = new Pass();
    p->_name = _name;
    p->_parent = _parent;
    p->setTexture(_texture);
    if (_glProgramState) p->setGLProgramState(_glProgramState->clone());
    p->setVertexAttribBinding(_vertexAttribBinding);
    p->autorelease();
    return p;
}

void Pass::setGLProgramState(GLProgramState* state) {
    if (state == _glProgramState) return;
    if (state) state->retain();
    if (_glProgramState) _glProgramState->release();
    _glProgramState = state;
}

uint32_t Pass::getHash() const {
    // Stable for the same program state, texture and blend settings.
    uintptr_t h = reinterpret_cast<uintptr_t>(_glProgramState) * 31u + reinterpret_cast<uintptr_t>(_texture);
    h = h * 31u + getStateBlock()->getBlendFunc().src * 7u + getStateBlock()->getBlendFunc().dst;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void Pass::setVertexAttribBinding(VertexAttribBinding* binding) {
    if (binding == _vertexAttribBinding) return;
    if (binding) binding->retain();
    if (_vertexAttribBinding) _vertexAttribBinding->release();
    _vertexAttribBinding = binding;
}

// ---- Material ----

Material* Material::createWithFilename(const std::string& path) {
    Properties* properties = Properties::createNonRefCounted(path);
    if (!properties) {
        log("Material::createWithFilename: could not read %s", path.c_str());
        return nullptr;
    }
    Material* m = createWithProperties(properties);
    delete properties;
    return m;
}

Material* Material::createWithGLStateProgram(GLProgramState* state) {
    if (!state) {
        log("Material::createWithGLStateProgram: the program state is null");
        return nullptr;
    }
    Material* m = new Material();
    Technique* t = Technique::createWithGLProgramState(m, state);
    m->addTechnique(t);
    m->_currentTechnique = t;
    m->autorelease();
    return m;
}

Material* Material::createWithProperties(Properties* properties) {
    if (!properties) {
        log("Material::createWithProperties: the properties are null");
        return nullptr;
    }
    Material* m = new Material();
    if (!m->initWithProperties(properties)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool Material::initWithProperties(Properties* properties) {
    // A file's top namespace is "material"; its children are techniques, theirs passes.
    Properties* root = properties;
    if (std::string(root->getNamespace()) != "material") {
        root->rewind();
        Properties* child = root->getNextNamespace();
        while (child && std::string(child->getNamespace()) != "material") child = root->getNextNamespace();
        if (!child) {
            log("Material: no material namespace");
            return false;
        }
        root = child;
    }
    _name = root->getId();
    root->rewind();
    while (Properties* ns = root->getNextNamespace()) {
        if (std::string(ns->getNamespace()) != "technique") continue;
        Technique* t = Technique::create(this);
        t->setName(ns->getId());
        ns->rewind();
        while (Properties* passNs = ns->getNextNamespace()) {
            if (std::string(passNs->getNamespace()) != "pass") continue;
            Pass* pass = Pass::create(t);
            passNs->rewind();
            while (Properties* shader = passNs->getNextNamespace()) {
                if (std::string(shader->getNamespace()) != "shader") continue;
                const char* vs = shader->getString("vertexShader");
                const char* fs = shader->getString("fragmentShader");
                const char* defines = shader->getString("defines", "");
                if (vs && fs) {
                    if (GLProgramState* st = GLProgramState::getOrCreateWithShaders(vs, fs, defines ? defines : ""))
                        pass->setGLProgramState(st);
                }
            }
            t->addPass(pass);
        }
        addTechnique(t);
    }
    if (!_techniques.empty()) _currentTechnique = _techniques.at(0);
    return true;
}

Material* Material::clone() const {
    Material* m = new Material();
    m->_name = _name;
    m->setTexture(_texture);
    for (Technique* t : _techniques) {
        Technique* copy = t->clone();
        copy->setParent(m);
        m->_techniques.pushBack(copy);
        if (t == _currentTechnique) m->_currentTechnique = copy;
    }
    m->_target = _target;
    m->autorelease();
    return m;
}

void Material::setTechnique(const std::string& name) {
    if (Technique* t = getTechniqueByName(name))
        _currentTechnique = t;
    else
        log("Material::setTechnique: no technique named %s", name.c_str());
}

Technique* Material::getTechniqueByIndex(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _techniques.size()) {
        log("Material::getTechniqueByIndex: index %zd out of range", static_cast<size_t>(index));
        return nullptr;
    }
    return _techniques.at(static_cast<size_t>(index));
}

Technique* Material::getTechniqueByName(const std::string& name) const {
    for (Technique* t : _techniques)
        if (t->getName() == name) return t;
    return nullptr;
}

void Material::addTechnique(Technique* technique) {
    if (!technique) {
        log("Material::addTechnique: the technique is null");
        return;
    }
    technique->setParent(this);
    _techniques.pushBack(technique);
    if (!_currentTechnique) _currentTechnique = technique;
}

}  // namespace engine
