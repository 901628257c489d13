#pragma once
#include <string>
#include <vector>

#include "base/FontDefinition.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "platform/PixelFormat.h"

namespace engine {
class GLProgram;
class Image;

// A texture. Headless: it holds its size, format, parameters and the pixels it was made from.
class Texture2D : public Ref {
public:
    // The formats are the platform's: images read them too.
    using PixelFormat = engine::PixelFormat;

    struct TexParams {
        unsigned int minFilter = 0x2601;  // GL_LINEAR
        unsigned int magFilter = 0x2601;
        unsigned int wrapS = 0x812F;  // GL_CLAMP_TO_EDGE
        unsigned int wrapT = 0x812F;
    };

    static void setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }
    static PixelFormat getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

    Texture2D();
    ~Texture2D() override;

    bool initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    bool initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat format, int pixelsWide, int pixelsHigh);
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    bool initWithString(const char* text, const FontDefinition& fontDefinition);
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP, bool enableWrap = true, int overflow = 0);

    void releaseGLTexture();
    void generateMipmap() { _hasMipmaps = true; }
    void setTexParameters(const TexParams& params) { _texParams = params; }
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool hasMipmaps() const { return _hasMipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }

    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    unsigned int getName() const { return _name; }
    unsigned int getAlphaTextureName() const;
    float getMaxS() const { return _maxS; }
    void setMaxS(float maxS) { _maxS = maxS; }
    float getMaxT() const { return _maxT; }
    void setMaxT(float maxT) { _maxT = maxT; }
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return _contentSize; }
    std::string getDescription() const;
    const std::string& getPath() const { return _filePath; }
    void setPath(const std::string& path) { _filePath = path; }
    const char* getStringForFormat() const;
    unsigned int getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }
    unsigned int getBitsPerPixelForFormat(PixelFormat format) const;

    void drawAtPoint(const Vec2& point) {}
    void drawInRect(const Rect& rect) {}

    GLProgram* getGLProgram() const { return _glProgram; }
    void setGLProgram(GLProgram* program);
    Texture2D* getAlphaTexture() const { return _alphaTexture; }
    void setAlphaTexture(Texture2D* texture);

    const std::vector<unsigned char>& getData() const { return _data; }

protected:
    static PixelFormat s_defaultAlphaPixelFormat;

    PixelFormat _pixelFormat = PixelFormat::NONE;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    unsigned int _name = 0;
    float _maxS = 0.0f;
    float _maxT = 0.0f;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    bool _antialiasEnabled = true;
    TexParams _texParams;
    std::string _filePath;
    GLProgram* _glProgram = nullptr;
    Texture2D* _alphaTexture = nullptr;
    std::vector<unsigned char> _data;
};

// A cube-map texture made of six images.
class TextureCube : public Texture2D {
public:
    static TextureCube* create(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
                               const std::string& negativeY, const std::string& positiveZ,
                               const std::string& negativeZ);
    TextureCube() = default;
    ~TextureCube() override = default;
    bool init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
              const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);
    const std::vector<std::string>& getImagePaths() const { return _imgPath; }

private:
    std::vector<std::string> _imgPath;
};

}  // namespace engine
