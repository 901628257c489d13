#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace engine {
class GLProgram;
class Node;
class Texture2D;
struct Uniform;
struct VertexAttrib;

// A program with the values of its uniforms (by name, or by location), its auto-bindings and the
// callbacks of uniforms and attributes; applied when something is drawn with it. Values set before
// a GL context exists are applied once one does.
class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    // The state shared by every user of the program (kept by the program cache).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& programName);
    // A state of its own with the texture as CC_Texture0.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& programName, Texture2D* texture);
    static GLProgramState* getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                  const std::string& compileTimeDefines);

    GLProgramState();
    ~GLProgramState() override;
    bool init(GLProgram* program);

    GLProgramState* clone() const;
    // Program with the built-in matrices (projection of the frame, this model-view), attributes,
    // uniforms.
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyAttributes(bool applyAttribFlags = true);
    // Sets every uniform on the program and runs the uniform callbacks; textures go to units 1 up.
    void applyUniforms();
    // The value a uniform takes at each apply: WORLD_VIEW_PROJECTION_MATRIX, WORLD_VIEW_MATRIX,
    // WORLD_MATRIX, VIEW_MATRIX, PROJECTION_MATRIX, VIEW_PROJECTION_MATRIX.
    void setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    void applyAutoBinding(const std::string& uniformName, const std::string& autoBinding);

    GLProgram* getGLProgram() const { return _glprogram; }
    void setGLProgram(GLProgram* program);
    Node* getNodeBinding() const { return _nodeBinding; }
    // Not retained (a node often holds the state bound to it); a node that goes is forgotten by
    // every state bound to it (forgetNode), so the binding never points at a node gone.
    void setNodeBinding(Node* node);
    // Called by a node as it goes.
    static void forgetNode(Node* node);
    ssize_t getUniformCount() const { return static_cast<ssize_t>(_uniforms.size()); }
    // The program's active attributes and the ones with a callback.
    ssize_t getVertexAttribCount() const;
    uint32_t getVertexAttribsFlags() const;

    void setVertexAttribCallback(const std::string& name, const std::function<void(VertexAttrib*)>& callback);
    // An attribute read from the renderer's vertices (V3F_C4B_T2F, 24 bytes each) at each draw:
    // size 1 to 4 components of a GL type (byte, short, their unsigned forms, float), stride 0
    // (packed) or more, pointer a byte offset into each vertex. An attribute that would read past
    // its vertex is refused (false, log line).
    bool setVertexAttribPointer(const std::string& name, int size, unsigned int type, unsigned char normalized,
                                int stride, const void* pointer);
    struct VertexAttribPointer {
        int size = 0;
        unsigned int type = 0;
        bool normalized = false;
        int stride = 0;
        uintptr_t offset = 0;
    };
    // The attribute pointers set, by name.
    const std::map<std::string, VertexAttribPointer>& getVertexAttribPointers() const { return _attributePointers; }

    void setUniformInt(const std::string& name, int value);
    void setUniformInt(int location, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformFloat(int location, float value);
    // Arrays: size elements are copied from the pointer; a negative size or a null pointer is refused.
    void setUniformFloatv(const std::string& name, ssize_t size, const float* pointer);
    void setUniformFloatv(int location, ssize_t size, const float* pointer);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec2(int location, const Vec2& value);
    void setUniformVec2v(const std::string& name, ssize_t size, const Vec2* pointer);
    void setUniformVec2v(int location, ssize_t size, const Vec2* pointer);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec3(int location, const Vec3& value);
    void setUniformVec3v(const std::string& name, ssize_t size, const Vec3* pointer);
    void setUniformVec3v(int location, ssize_t size, const Vec3* pointer);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformVec4(int location, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformMat4(int location, const Mat4& value);
    void setUniformTexture(const std::string& name, Texture2D* texture);
    void setUniformTexture(int location, Texture2D* texture);
    void setUniformCallback(const std::string& name, const std::function<void(GLProgram*, Uniform*)>& callback);
    void setUniformCallback(int location, const std::function<void(GLProgram*, Uniform*)>& callback);

    // The floats last set for a uniform (empty when none); by location: the key "#location".
    std::vector<float> getUniformFloats(const std::string& name) const;
    Texture2D* getUniformTexture(const std::string& name) const;
    const std::map<std::string, std::string>& getAutoBindings() const { return _autoBindings; }

private:
    struct UniformValue {
        std::vector<float> floats;
        bool integer = false;
        Texture2D* texture = nullptr;  // retained
        std::function<void(GLProgram*, Uniform*)> callback;
    };
    // Uniforms set by location that the program cannot name are kept as "#location".
    std::string nameForLocation(int location) const;
    int locationFor(const std::string& key) const;
    UniformValue* valueFor(const std::string& name);
    void setFloats(const std::string& name, std::vector<float> values, bool integer = false);

    GLProgram* _glprogram = nullptr;
    Node* _nodeBinding = nullptr;
    Mat4 _lastModelView;
    std::map<std::string, UniformValue> _uniforms;
    std::map<std::string, std::function<void(VertexAttrib*)>> _attributeCallbacks;
    std::map<std::string, VertexAttribPointer> _attributePointers;
    std::map<std::string, std::string> _autoBindings;
};

}  // namespace engine
