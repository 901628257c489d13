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

// A texture: its pixels kept in memory (rows top to bottom, in its pixel format) and, when a GL
// context is current, a GL texture made from them (uploaded again after the context comes, at the
// first bind). Without a context the name is 0 and everything but drawing works.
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

    // The format images with alpha become when no format is asked for; values outside the
    // enumeration, NONE and compressed formats are refused (log line).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

    Texture2D();
    ~Texture2D() override;

    // Pixels of the format (or none: a texture of that size whose pixels are undefined, as render
    // targets use). Refused: sizes below 1 or beyond the maximum texture size, unknown or
    // compressed formats, too few bytes.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    bool initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat format, int pixelsWide, int pixelsHigh);
    bool initWithImage(Image* image);
    // The image converted to the format (AUTO: the image's own, or the default alpha format for an
    // image with alpha).
    bool initWithImage(Image* image, PixelFormat format);
    // The text drawn by the platform's text rasterizer (RGBA8888, premultiplied); false, with the
    // texture unchanged, when it cannot be drawn.
    bool initWithString(const char* text, const FontDefinition& fontDefinition);
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP, bool enableWrap = true, int overflow = 0);

    // Drops the GL texture (the pixels stay; a later bind uploads them again).
    void releaseGLTexture();
    void generateMipmap();
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _texParams; }
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool hasMipmaps() const { return _hasMipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { _hasPremultipliedAlpha = premultiplied; }

    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // The GL name; 0 without a GL context.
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
    // 0, with a log line, for values outside the enumeration.
    unsigned int getBitsPerPixelForFormat(PixelFormat format) const;

    // Draws the texture now into the target being drawn (GL only), at a point or into a rectangle
    // of the current projection.
    void drawAtPoint(const Vec2& point);
    void drawInRect(const Rect& rect);

    GLProgram* getGLProgram() const { return _glProgram; }
    void setGLProgram(GLProgram* program);
    Texture2D* getAlphaTexture() const { return _alphaTexture; }
    void setAlphaTexture(Texture2D* texture);

    // The pixels in the texture's format, rows top to bottom.
    const std::vector<unsigned char>& getData() const { return _data; }
    // Replaces the pixels (same size and format); uploaded at once when GL is current.
    bool updateData(const void* data, ssize_t dataLen);
    // Replaces a rectangle of the pixels (x, y from the top-left): `data` is its first pixel, in
    // rows `dataRowPixels` pixels apart. Only that rectangle goes to GL when the texture is there
    // already (else the next bind uploads everything). Refused outside the texture, for a texture
    // without kept pixels or a row shorter than the rectangle.
    bool updateSubData(const void* data, int x, int y, int width, int height, int dataRowPixels);
    // Bytes handed to GL as texture pixels so far, whole images and rectangles (a debug stat).
    static unsigned long long getUploadedBytes();
    // Binds the texture to a unit, uploading it first when needed; false without GL.
    bool bind(unsigned int unit = 0);
    // The RGBA bytes of the pixel (x, y from the top-left) of the kept pixels; false outside.
    bool getPixel(int x, int y, unsigned char rgba[4]) const;

    // Converts pixels between uncompressed formats; false for formats it cannot convert.
    static bool convertPixels(const unsigned char* in, size_t pixelCount, PixelFormat from, PixelFormat to,
                              std::vector<unsigned char>* out);

protected:
    bool upload();
    void applyTexParameters();

    static PixelFormat s_defaultAlphaPixelFormat;

    PixelFormat _pixelFormat = PixelFormat::NONE;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    unsigned int _name = 0;
    bool _uploaded = false;
    unsigned int _glGeneration = 0;  // the context the name belongs to
    float _maxS = 0.0f;
    float _maxT = 0.0f;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    bool _wantsMipmaps = false;
    bool _antialiasEnabled = true;
    TexParams _texParams;
    std::string _filePath;
    GLProgram* _glProgram = nullptr;
    Texture2D* _alphaTexture = nullptr;
    std::vector<unsigned char> _data;
};

// A cube-map texture made of six square images of one size (+x, -x, +y, -y, +z, -z). Its faces
// are kept as RGBA8888 and uploaded as a GL cube map at the first bind.
class TextureCube : public Texture2D {
public:
    static TextureCube* create(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
                               const std::string& negativeY, const std::string& positiveZ,
                               const std::string& negativeZ);
    TextureCube() = default;
    ~TextureCube() override;
    bool init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
              const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);
    const std::vector<std::string>& getImagePaths() const { return _imgPath; }
    // Reads the six images again; false (the faces kept) when one no longer loads.
    bool reloadTexture();
    void setTexParameters(const TexParams& params);
    // Binds the cube map to a unit, uploading it first when needed; false without GL or faces.
    bool bindCube(unsigned int unit = 0);
    // The RGBA bytes of a face's pixel (x, y from the top-left); false outside.
    bool getFacePixel(int face, int x, int y, unsigned char rgba[4]) const;
    int getFaceSize() const { return _faceSize; }

private:
    bool loadFaces(const std::vector<std::string>& paths, std::vector<std::vector<unsigned char>>* faces, int* size);

    std::vector<std::string> _imgPath;
    std::vector<std::vector<unsigned char>> _faces;
    int _faceSize = 0;
    unsigned int _cubeName = 0;
    unsigned int _cubeGeneration = 0;
    bool _cubeUploaded = false;
};

}  // namespace engine
