#pragma once
#include <string>
#include <unordered_map>
#include <vector>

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

// A shader program: GLSL compiled and linked on the current GL context (compatibility profile).
// Sources may be written for GL ES: a prologue gives them a GLSL version that accepts precision
// qualifiers, and declares the built-in uniforms (CC_PMatrix, CC_Texture0, ...) that they use
// without declaring. Without a GL context the sources are kept and nothing is compiled: link()
// is false with one log line, locations are -1 and uniform values are only remembered.
class GLProgram : public Ref {
public:
    // The built-in programs of the program cache (sources in GLProgramCache.cpp).
    // The active attributes of a linked GL program, as GL lists them: the location is negative
    // for a built-in input.
    struct ActiveAttribute {
        std::string name;
        int size = 0;
        unsigned type = 0;
        int location = -1;
    };
    static std::vector<ActiveAttribute> activeAttributes(unsigned program);

    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* const SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE;
    static const char* const SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    static const char* const SHADER_NAME_POSITION_U_COLOR;
    static const char* const SHADER_NAME_POSITION_GRAYSCALE;
    // Text from glyph pages: coverage (A8) tinted by the vertex colour, and two-channel pages
    // (glyph coverage, glyph-and-outline coverage) with the outline colour in u_effectColor. Both
    // give premultiplied colour.
    static const char* const SHADER_NAME_LABEL_NORMAL;
    static const char* const SHADER_NAME_LABEL_OUTLINE;
    // A radial gradient over the node-space positions the texture coordinates carry (uniforms
    // u_startColor, u_endColor, u_center, u_radius, u_expand).
    static const char* const SHADER_NAME_LAYER_RADIAL_GRADIENT;

    // Attribute locations bound before every link.
    enum {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2,
        VERTEX_ATTRIB_NORMAL = 3,
        VERTEX_ATTRIB_MAX = 4
    };
    static const char* const ATTRIBUTE_NAME_POSITION;   // a_position
    static const char* const ATTRIBUTE_NAME_COLOR;      // a_color
    static const char* const ATTRIBUTE_NAME_TEX_COORD;  // a_texCoord
    static const char* const ATTRIBUTE_NAME_NORMAL;     // a_normal

    // Built-in uniforms, set for every draw.
    static const char* const UNIFORM_NAME_P_MATRIX;    // CC_PMatrix
    static const char* const UNIFORM_NAME_MV_MATRIX;   // CC_MVMatrix
    static const char* const UNIFORM_NAME_MVP_MATRIX;  // CC_MVPMatrix
    static const char* const UNIFORM_NAME_NORMAL_MATRIX;
    static const char* const UNIFORM_NAME_TIME;
    static const char* const UNIFORM_NAME_SIN_TIME;
    static const char* const UNIFORM_NAME_COS_TIME;
    static const char* const UNIFORM_NAME_RANDOM01;
    static const char* const UNIFORM_NAME_SAMPLER0;  // CC_Texture0 .. 3
    static const char* const UNIFORM_NAME_SAMPLER1;
    static const char* const UNIFORM_NAME_SAMPLER2;
    static const char* const UNIFORM_NAME_SAMPLER3;
    static const char* const UNIFORM_NAME_ALPHA_TEST_VALUE;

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

    // Keeps the sources and, with GL, compiles them (false with the compile logs when that fails).
    // Compile-time defines are "#define" lines or "NAME;NAME=VALUE" lists.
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

    // Binds the standard attribute names and the ones given, links, and reads the active
    // attributes and uniforms. False without GL (one log line) or when linking fails (the log is
    // in getProgramLog()).
    bool link();
    bool isLinked() const;
    void use();
    void reset();
    // Points the sampler uniforms CC_Texture0..3 at texture units 0..3.
    void updateUniforms();
    // The built-in matrices: projection and model-view of the frame being drawn, or the ones given.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    void setBuiltinUniforms(const Mat4& projection, const Mat4& modelView);

    std::string getVertexShaderLog() const { return _vertexLog; }
    std::string getFragmentShaderLog() const { return _fragmentLog; }
    std::string getProgramLog() const { return _programLog; }
    const std::string& getVertexShaderSource() const { return _vertexSource; }
    const std::string& getFragmentShaderSource() const { return _fragmentSource; }

    // Takes effect at the next link.
    void bindAttribLocation(const std::string& attributeName, unsigned int index);
    int getAttribLocation(const std::string& attributeName) const;
    int getUniformLocation(const std::string& uniformName) const;
    int getUniformLocationForName(const char* name) const;
    // Null when the linked program has no active uniform of that name.
    Uniform* getUniform(const std::string& name);
    // The name of the active uniform at a location, or empty.
    std::string getUniformNameForLocation(int location) const;
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _uniforms; }

    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith2i(int location, int i1, int i2);
    void setUniformLocationWith3i(int location, int i1, int i2, int i3);
    void setUniformLocationWith4i(int location, int i1, int i2, int i3, int i4);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    // Arrays and matrices by location (count elements); nothing for a location below 0.
    void setUniformLocationWith1fv(int location, const float* values, int count);
    void setUniformLocationWith2fv(int location, const float* values, int count);
    void setUniformLocationWith3fv(int location, const float* values, int count);
    void setUniformLocationWith4fv(int location, const float* values, int count);
    void setUniformLocationWithMatrix2fv(int location, const float* values, int count);
    void setUniformLocationWithMatrix3fv(int location, const float* values, int count);
    void setUniformLocationWithMatrix4fv(int location, const float* values, int count);
    // The values last set at a location through the setters above (null when none).
    const float* getUniformValues(int location) const;

    // The GL name; 0 without GL.
    unsigned int getProgram() const { return _program; }

private:
    bool compileAndKeep(const std::string& vertex, const std::string& fragment);
    bool compile(unsigned int shader, const std::string& source, std::string* log);
    void readActiveVariables();
    void setUniformNow(int location, int components, const float* values, bool integers);

    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _headers;
    std::string _defines;
    std::string _vertexLog;
    std::string _fragmentLog;
    std::string _programLog;
    unsigned int _program = 0;
    unsigned int _vertexShader = 0;
    unsigned int _fragmentShader = 0;
    unsigned int _glGeneration = 0;
    unsigned int _failedGeneration = 0;  // the context this program failed to build in
    bool _linked = false;
    std::unordered_map<std::string, unsigned int> _boundAttributes;
    std::unordered_map<std::string, VertexAttrib> _attributes;
    std::unordered_map<std::string, Uniform> _uniforms;
    std::unordered_map<int, std::vector<float>> _uniformValues;
    // Locations of the built-in matrices (-1 when the program has none).
    int _builtinLocations[3] = {-1, -1, -1};
};

}  // namespace engine
