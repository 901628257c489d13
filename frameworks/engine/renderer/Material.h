#pragma once
// Render states and their hierarchy: a material holds techniques, a technique holds passes.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Mat4.h"

namespace engine {
class GLProgramState;
class Node;
class Pass;
class Properties;
class Texture2D;

// Vertex attribute layout of a pass.
class VertexAttribBinding : public Ref {
public:
    VertexAttribBinding() = default;
    ~VertexAttribBinding() override = default;
};

// Render state shared along the material, technique, pass chain.
class RenderState : public Ref {
public:
    // Fixed-function state (blending, depth, culling). Only what was set overrides the state of a
    // render state higher up when a pass is bound.
    class StateBlock : public Ref {
    public:
        enum Bits : unsigned { BLEND = 1, BLEND_FUNC = 2, DEPTH_TEST = 4, DEPTH_WRITE = 8, CULL_FACE = 16 };
        static StateBlock* create();
        StateBlock() = default;
        ~StateBlock() override = default;
        void setBlend(bool enabled) { _blendEnabled = enabled, _set |= BLEND; }
        bool isBlend() const { return _blendEnabled; }
        void setBlendFunc(const BlendFunc& func) { _blendFunc = func, _set |= BLEND_FUNC; }
        const BlendFunc& getBlendFunc() const { return _blendFunc; }
        void setDepthTest(bool enabled) { _depthTest = enabled, _set |= DEPTH_TEST; }
        bool isDepthTest() const { return _depthTest; }
        void setDepthWrite(bool enabled) { _depthWrite = enabled, _set |= DEPTH_WRITE; }
        bool isDepthWrite() const { return _depthWrite; }
        void setCullFace(bool enabled) { _cullFace = enabled, _set |= CULL_FACE; }
        bool isCullFace() const { return _cullFace; }
        unsigned getSetBits() const { return _set; }
        // Takes what `other` set.
        void overrideWith(const StateBlock& other);
        // Applies the block (to GL when there is a context) and remembers it as the current state.
        void bind();
        // The state the last bind applied.
        static const StateBlock& current();
        // Reads "blend", "blendSrc", "blendDst", "depthTest", "depthWrite", "cullFace" of a
        // renderState namespace; unknown names and values are logged and skipped.
        void setState(const std::string& key, const std::string& value);

    private:
        bool _blendEnabled = false;
        BlendFunc _blendFunc = BlendFunc::DISABLE;
        bool _depthTest = false;
        bool _depthWrite = false;
        bool _cullFace = false;
        unsigned _set = 0;
    };

    static void initialize();
    static void finalize();

    RenderState();
    ~RenderState() override;
    virtual std::string getName() const { return _name; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void bind(Pass* pass);
    // Refused (with a log line) when it would make a cycle; the link is cleared when the parent dies.
    void setParent(RenderState* parent);
    RenderState* getParent() const { return _parent; }
    // The highest ancestor (this one included) below `below`, or the root.
    RenderState* getTopmost(RenderState* below);
    StateBlock* getStateBlock() const;
    // The state block when one was made (by getStateBlock or a material file), else null.
    const StateBlock* getStateBlockIfMade() const { return _state; }

protected:
    std::string _name;
    Texture2D* _texture = nullptr;
    RenderState* _parent = nullptr;         // not retained: the parent owns this state
    std::vector<RenderState*> _dependents;  // states whose parent this is (not retained)
    mutable StateBlock* _state = nullptr;
    static bool s_initialized;
};

class Technique : public RenderState {
public:
    static Technique* create(class Material* parent);
    static Technique* createWithGLProgramState(class Material* parent, GLProgramState* state);

    Technique() = default;
    ~Technique() override = default;
    void setName(const std::string& name) { _name = name; }
    Technique* clone() const;
    void addPass(Pass* pass);
    Pass* getPassByIndex(ssize_t index) const;
    ssize_t getPassCount() const { return static_cast<ssize_t>(_passes.size()); }
    const Vector<Pass*>& getPasses() const { return _passes; }

private:
    Vector<Pass*> _passes;
};

class Pass : public RenderState {
public:
    static Pass* create(Technique* parent);
    static Pass* createWithGLProgramState(Technique* parent, GLProgramState* state);

    Pass() = default;
    ~Pass() override;
    void setName(const std::string& name) { _name = name; }
    void bind(const Mat4& modelView);
    void bind(const Mat4& modelView, bool bindAttributes);
    void unbind() { _bound = false; }
    bool isBound() const { return _bound; }
    Pass* clone() const;
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    void setGLProgramState(GLProgramState* state);
    uint32_t getHash() const;
    VertexAttribBinding* getVertexAttributeBinding() const { return _vertexAttribBinding; }
    void setVertexAttribBinding(VertexAttribBinding* binding);

private:
    GLProgramState* _glProgramState = nullptr;
    VertexAttribBinding* _vertexAttribBinding = nullptr;
    bool _bound = false;
};

class Material : public RenderState {
public:
    static Material* createWithFilename(const std::string& path);
    static Material* createWithGLStateProgram(GLProgramState* state);
    static Material* createWithProperties(Properties* properties);

    Material() = default;
    ~Material() override = default;
    void setName(const std::string& name) { _name = name; }
    Material* clone() const;
    Technique* getTechnique() const { return _currentTechnique; }
    void setTechnique(const std::string& name);
    Technique* getTechniqueByIndex(ssize_t index) const;
    Technique* getTechniqueByName(const std::string& name) const;
    ssize_t getTechniqueCount() const { return static_cast<ssize_t>(_techniques.size()); }
    const Vector<Technique*>& getTechniques() const { return _techniques; }
    void addTechnique(Technique* technique);
    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }

private:
    bool initWithProperties(Properties* properties);

    Vector<Technique*> _techniques;
    Technique* _currentTechnique = nullptr;
    Node* _target = nullptr;
};

}  // namespace engine
