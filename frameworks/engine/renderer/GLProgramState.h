#pragma once
#include <sys/types.h>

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

// A program with the values of its uniforms and the callbacks of its attributes.
class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& programName);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& programName, Texture2D* texture);
    static GLProgramState* getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                  const std::string& compileTimeDefines);

    GLProgramState();
    ~GLProgramState() override;
    bool init(GLProgram* program);

    GLProgramState* clone() const;
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();
    void setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    void applyAutoBinding(const std::string& uniformName, const std::string& autoBinding);

    GLProgram* getGLProgram() const { return _glprogram; }
    void setGLProgram(GLProgram* program);
    Node* getNodeBinding() const { return _nodeBinding; }
    void setNodeBinding(Node* node) { _nodeBinding = node; }
    ssize_t getUniformCount() const { return static_cast<ssize_t>(_uniforms.size()); }
    ssize_t getVertexAttribCount() const { return static_cast<ssize_t>(_attributeCallbacks.size()); }
    uint32_t getVertexAttribsFlags() const;

    void setVertexAttribCallback(const std::string& name, const std::function<void(VertexAttrib*)>& callback);

    void setUniformInt(const std::string& name, int value);
    void setUniformInt(int location, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformFloat(int location, float value);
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

    // The floats last set for a uniform (empty when none).
    std::vector<float> getUniformFloats(const std::string& name) const;
    Texture2D* getUniformTexture(const std::string& name) const;

private:
    struct UniformValue {
        std::vector<float> floats;
        Texture2D* texture = nullptr;  // retained
        std::function<void(GLProgram*, Uniform*)> callback;
    };
    std::string nameForLocation(int location) const;
    UniformValue* valueFor(const std::string& name);
    void setFloats(const std::string& name, std::vector<float> values);

    GLProgram* _glprogram = nullptr;
    Node* _nodeBinding = nullptr;
    std::map<std::string, UniformValue> _uniforms;
    std::map<std::string, std::function<void(VertexAttrib*)>> _attributeCallbacks;
    std::map<std::string, std::string> _autoBindings;
};

}  // namespace engine
