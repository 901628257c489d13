#pragma once
#include <array>
#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "renderer/Uniform.h"

namespace engine {

// One vertex attribute of a GL program.
struct VertexAttrib {
    unsigned int index = 0;
    int size = 0;
    unsigned int type = 0;  // GLenum
    std::string name;
};

// A shader program. Headless: it keeps its sources, attribute bindings and uniform values;
// locations are handed out in order of first use.
class GLProgram : public Ref {
public:
    // Names of the built-in programs of the cache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE;
    static const char* const SHADER_NAME_POSITION_U_COLOR;

    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeDefines);
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders,
                                           const std::string& compileTimeDefines);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeHeaders, const std::string& compileTimeDefines);

    GLProgram();
    ~GLProgram() override;

    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                            const std::string& compileTimeDefines);
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                            const std::string& compileTimeHeaders, const std::string& compileTimeDefines);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeDefines);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeHeaders, const std::string& compileTimeDefines);

    bool link();
    void use() {}
    void reset();
    void updateUniforms() {}
    void setUniformsForBuiltins() {}
    void setUniformsForBuiltins(const Mat4& modelView) { _lastModelView = modelView; }

    std::string getVertexShaderLog() const { return _vertexLog; }
    std::string getFragmentShaderLog() const { return _fragmentLog; }
    const std::string& getVertexShaderSource() const { return _vertexSource; }
    const std::string& getFragmentShaderSource() const { return _fragmentSource; }

    void bindAttribLocation(const std::string& attributeName, unsigned int index);
    int getAttribLocation(const std::string& attributeName) const;
    int getUniformLocation(const std::string& uniformName) const;
    int getUniformLocationForName(const char* name) const;
    Uniform* getUniform(const std::string& name);
    // The name of the uniform at a location, or empty.
    std::string getUniformNameForLocation(int location) const;
    VertexAttrib* getVertexAttrib(const std::string& name);

    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith2i(int location, int i1, int i2);
    void setUniformLocationWith3i(int location, int i1, int i2, int i3);
    void setUniformLocationWith4i(int location, int i1, int i2, int i3, int i4);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    // The values last set at a location (empty when none).
    const float* getUniformValues(int location) const;

    unsigned int getProgram() const { return _program; }

private:
    int locationFor(const std::string& name);

    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _vertexLog;
    std::string _fragmentLog;
    unsigned int _program = 0;
    bool _linked = false;
    std::unordered_map<std::string, VertexAttrib> _attributes;
    std::unordered_map<std::string, Uniform> _uniforms;
    std::unordered_map<int, std::array<float, 4>> _uniformValues;
    int _nextLocation = 0;
    unsigned int _nextAttrib = 0;
    Mat4 _lastModelView;
};

}  // namespace engine
