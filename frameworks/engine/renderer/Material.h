#pragma once
// Render states and their hierarchy: a material holds techniques, a technique holds passes.
#include <sys/types.h>

#include <cstdint>
#include <string>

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
    // Fixed-function state (blending, depth, culling).
    class StateBlock : public Ref {
    public:
        static StateBlock* create();
        StateBlock() = default;
        ~StateBlock() override = default;
        void setBlend(bool enabled) { _blendEnabled = enabled; }
        bool isBlend() const { return _blendEnabled; }
        void setBlendFunc(const BlendFunc& func) { _blendFunc = func; }
        const BlendFunc& getBlendFunc() const { return _blendFunc; }
        void setDepthTest(bool enabled) { _depthTest = enabled; }
        bool isDepthTest() const { return _depthTest; }
        void setDepthWrite(bool enabled) { _depthWrite = enabled; }
        bool isDepthWrite() const { return _depthWrite; }
        void setCullFace(bool enabled) { _cullFace = enabled; }
        bool isCullFace() const { return _cullFace; }
        void bind() {}

    private:
        bool _blendEnabled = false;
        BlendFunc _blendFunc = BlendFunc::DISABLE;
        bool _depthTest = false;
        bool _depthWrite = false;
        bool _cullFace = false;
    };

    static void initialize();
    static void finalize();

    RenderState();
    ~RenderState() override;
    virtual std::string getName() const { return _name; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void bind(Pass* pass);
    void setParent(RenderState* parent) { _parent = parent; }
    RenderState* getParent() const { return _parent; }
    // The highest ancestor (this one included) below `below`, or the root.
    RenderState* getTopmost(RenderState* below);
    StateBlock* getStateBlock() const;

protected:
    std::string _name;
    Texture2D* _texture = nullptr;
    RenderState* _parent = nullptr;  // not retained: the parent owns this state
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
