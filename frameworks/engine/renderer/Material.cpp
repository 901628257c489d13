/*
 * Builds a tree of material, techniques and passes, either from a parsed properties file or from a
 * ready program state, and applies one pass at a time. The nodes share a base with a name, a
 * texture, an optional state block and a parent link that is not retained. Loading creates the
 * nodes top down and fills their blocks through setState. Pass::bind later follows the parent
 * links to the root, merges the blocks it finds and copies the result into a single process-wide
 * current state.
 */
#include "renderer/Material.h"

#include <algorithm>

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

// Going through the setters also sets the bits here, so merged blocks add up: BLEND here and
// DEPTH_TEST in o give _set 1 | 4 = 5. Fields whose bit is clear in o keep their value.
void RenderState::StateBlock::overrideWith(const StateBlock& o) {
    if (o._set & BLEND) setBlend(o._blendEnabled);
    if (o._set & BLEND_FUNC) setBlendFunc(o._blendFunc);
    if (o._set & DEPTH_TEST) setDepthTest(o._depthTest);
    if (o._set & DEPTH_WRITE) setDepthWrite(o._depthWrite);
    if (o._set & CULL_FACE) setCullFace(o._cullFace);
}

namespace {
// Allocated on first use and never deleted, so the reference stays valid even while static objects
// are destroyed at exit.
RenderState::StateBlock& currentState() {
    static RenderState::StateBlock* block = new RenderState::StateBlock();
    return *block;
}

// Only these exact spellings count, so "True" is refused. When the result is false, *out has not
// been written.
bool parseBool(const std::string& v, bool* out) {
    if (v == "true" || v == "TRUE" || v == "1") {
        *out = true;
        return true;
    }
    if (v == "false" || v == "FALSE" || v == "0") {
        *out = false;
        return true;
    }
    return false;
}

bool parseBlendFactor(const std::string& v, GLenumValue* out) {
    static const struct {
        const char* name;
        GLenumValue value;
    } kFactors[] = {{"ZERO", 0},
                    {"ONE", 1},
                    {"SRC_COLOR", 0x0300},
                    {"ONE_MINUS_SRC_COLOR", 0x0301},
                    {"SRC_ALPHA", 0x0302},
                    {"ONE_MINUS_SRC_ALPHA", 0x0303},
                    {"DST_ALPHA", 0x0304},
                    {"ONE_MINUS_DST_ALPHA", 0x0305},
                    {"DST_COLOR", 0x0306},
                    {"ONE_MINUS_DST_COLOR", 0x0307},
                    {"SRC_ALPHA_SATURATE", 0x0308}};
    for (const auto& f : kFactors)
        if (v == f.name) {
            *out = f.value;
            return true;
        }
    return false;
}
}  // namespace

void RenderState::StateBlock::bind() {
    // With a GL context the renderer applies these; headless, the block is the state.
    StateBlock& cur = currentState();
    // Copying field by field leaves the Ref base of the current block alone. This replaces the old
    // state rather than merging into it: fields not set in this block go across with their
    // defaults.
    cur._blendEnabled = _blendEnabled;
    cur._blendFunc = _blendFunc;
    cur._depthTest = _depthTest;
    cur._depthWrite = _depthWrite;
    cur._cullFace = _cullFace;
    cur._set = _set;
}

const RenderState::StateBlock& RenderState::StateBlock::current() { return currentState(); }

// Values are parsed inside the conditions, so a known key with a bad value falls to the last
// branch and is logged like an unknown key.
void RenderState::StateBlock::setState(const std::string& key, const std::string& value) {
    bool b;
    GLenumValue factor;
    if (key == "blend" && parseBool(value, &b)) {
        setBlend(b);
    } else if (key == "blendSrc" && parseBlendFactor(value, &factor)) {
        // The two factors arrive as separate keys, so each branch keeps the other half, or assumes
        // ONE for the source and ZERO for the destination. blendDst = ONE gives {1, 1}, and
        // blendSrc = SRC_ALPHA then gives {0x0302, 1}; the reverse order ends the same.
        setBlendFunc(BlendFunc{factor, (_set & BLEND_FUNC) ? _blendFunc.dst : GLenumValue(0)});
    } else if (key == "blendDst" && parseBlendFactor(value, &factor)) {
        setBlendFunc(BlendFunc{(_set & BLEND_FUNC) ? _blendFunc.src : GLenumValue(1), factor});
    } else if (key == "depthTest" && parseBool(value, &b)) {
        setDepthTest(b);
    } else if (key == "depthWrite" && parseBool(value, &b)) {
        setDepthWrite(b);
    } else if (key == "cullFace" && parseBool(value, &b)) {
        setCullFace(b);
    } else {
        log("RenderState: %s = %s is not a render state", key.c_str(), value.c_str());
    }
}

void RenderState::initialize() { s_initialized = true; }

void RenderState::finalize() { s_initialized = false; }

RenderState::RenderState() = default;

// _dependents belongs to this base, so it still exists while the members of a derived class are
// destroyed, and a child dying at that point can unlink itself. Children that live on are cut
// loose by writing _parent directly, because setParent would erase from the list being walked.
RenderState::~RenderState() {
    // Nothing keeps a link to a state that is gone.
    for (RenderState* child : _dependents) child->_parent = nullptr;
    setParent(nullptr);
    if (_texture) _texture->release();
    if (_state) _state->release();
}

void RenderState::setParent(RenderState* parent) {
    if (parent == _parent) return;
    // Walking up from the new parent finds a cycle before anything changes. If A is the parent of
    // B, A->setParent(B) visits B and then A itself, so it is refused and A keeps its old parent.
    for (RenderState* p = parent; p; p = p->_parent) {
        if (p == this) {
            log("RenderState::setParent: %s would become its own ancestor", getName().c_str());
            return;
        }
    }
    if (_parent) {
        auto& list = _parent->_dependents;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _parent = parent;
    if (parent) parent->_dependents.push_back(this);
}

void RenderState::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // The new texture is retained first, in case releasing the old one drops the last other
    // reference to it.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void RenderState::bind(Pass* pass) {
    if (!pass) log("RenderState::bind: the pass is null");
}

// In a chain of material, technique and pass, a pass asked with the material returns the
// technique, and asked with null returns the material. A `below` that is not an ancestor also
// gives the root; one equal to this state gives null.
RenderState* RenderState::getTopmost(RenderState* below) {
    RenderState* rs = this;
    if (rs == below) return nullptr;
    while (rs) {
        if (rs->_parent == below || rs->_parent == nullptr) return rs;
        rs = rs->_parent;
    }
    return nullptr;
}

// Made on demand even on a const object, since _state is mutable; the destructor releases it. A
// fresh block has no bits set, so creating one does not change what Pass::bind computes.
RenderState::StateBlock* RenderState::getStateBlock() const {
    if (!_state) _state = new StateBlock();
    return _state;
}

// ---- Technique ----

Technique* Technique::create(Material* parent) {
    Technique* t = new Technique();
    t->setParent(parent);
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
    // The copy gets the source's parent but is not added to that parent's technique list.
    // Material::clone moves it under the new material.
    t->setParent(_parent);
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
    p->setParent(parent);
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
    // The render state: the material's, then the technique's, then the pass's own settings.
    std::vector<const RenderState*> chain;
    // Collected from the pass upwards and read in reverse, so the root comes first and the pass
    // has the last word. If the material turns blend and cullFace on and the pass turns blend off,
    // the result is blend off, cullFace on.
    for (const RenderState* rs = this; rs; rs = rs->getParent()) chain.push_back(rs);
    // Starting from defaults on each call keeps settings of the previously bound pass out. The
    // block lives on the stack, so it must not be retained or autoreleased.
    StateBlock effective;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const StateBlock* block = (*it)->getStateBlockIfMade()) effective.overrideWith(*block);
    effective.bind();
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
    p->setParent(_parent);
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

// Addresses are hashed, not contents, so the value can differ between runs and should not be
// stored. Only the pass's own block counts, not inherited settings, and getStateBlock creates that
// block if there was none.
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
    // The material joins the autorelease pool only after this succeeds, so a plain delete is right
    // on failure. The caller keeps ownership of the properties.
    if (!m->initWithProperties(properties)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

namespace {
// The renderState namespaces directly inside ns, into the state block of target.
void readRenderState(Properties* ns, RenderState* target) {
    // The iteration position lives inside the Properties object, so it is reset before the walk
    // and again afterwards, for the caller's own loop over the same object.
    ns->rewind();
    while (Properties* child = ns->getNextNamespace()) {
        if (std::string(child->getNamespace()) != "renderState") continue;
        child->rewind();
        while (const char* key = child->getNextProperty()) {
            // Without a name, getString reads the property getNextProperty just stepped to.
            // Duplicate keys therefore each reach setState, and the last valid one wins.
            const char* value = child->getString();
            target->getStateBlock()->setState(key, value ? value : "");
        }
    }
    ns->rewind();
}
}  // namespace

bool Material::initWithProperties(Properties* properties) {
    // A file's top namespace is "material"; its children are techniques, theirs passes.
    Properties* root = properties;
    // Properties::parse folds a lone top namespace into the root, so a file with just one material
    // arrives here as that material. Otherwise the first material among the direct children is
    // used.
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
    readRenderState(root, this);
    root->rewind();
    while (Properties* ns = root->getNextNamespace()) {
        if (std::string(ns->getNamespace()) != "technique") continue;
        Technique* t = Technique::create(this);
        t->setName(ns->getId());
        readRenderState(ns, t);
        ns->rewind();
        while (Properties* passNs = ns->getNextNamespace()) {
            if (std::string(passNs->getNamespace()) != "pass") continue;
            Pass* pass = Pass::create(t);
            pass->setName(passNs->getId());
            readRenderState(passNs, pass);
            passNs->rewind();
            while (Properties* shader = passNs->getNextNamespace()) {
                if (std::string(shader->getNamespace()) != "shader") continue;
                // Shader files are found beside the material file too.
                std::string vs, fs;
                if (!shader->getPath("vertexShader", &vs)) vs = shader->getString("vertexShader", "");
                if (!shader->getPath("fragmentShader", &fs)) fs = shader->getString("fragmentShader", "");
                const char* defines = shader->getString("defines", "");
                // A block lacking either name is passed over without a log line. Of several usable
                // blocks, the last that yields a program wins.
                if (!vs.empty() && !fs.empty()) {
                    if (GLProgramState* st = GLProgramState::getOrCreateWithShaders(vs, fs, defines ? defines : ""))
                        pass->setGLProgramState(st);
                    else
                        log("Material: the shaders %s and %s give no program", vs.c_str(), fs.c_str());
                }
            }
            t->addPass(pass);
        }
        addTechnique(t);
    }
    // A material without techniques still loads, so getTechnique can return null.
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
        // Matching by address rather than by name picks the right counterpart even when two
        // techniques share a name.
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

// The first match in list order wins; a miss gives null without a log line.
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
