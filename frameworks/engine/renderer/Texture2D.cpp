#include "renderer/Texture2D.h"

#include <cstring>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"

namespace engine {
namespace {
unsigned int g_nextTextureName = 1;
}

Texture2D::PixelFormat Texture2D::s_defaultAlphaPixelFormat = Texture2D::PixelFormat::DEFAULT;

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (_glProgram) _glProgram->release();
    if (_alphaTexture) _alphaTexture->release();
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Texture2D::initWithData: invalid size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    if (data && dataLen > 0) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        _data.assign(bytes, bytes + dataLen);
    } else {
        _data.clear();
    }
    _pixelFormat = format == PixelFormat::AUTO ? PixelFormat::RGBA8888 : format;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _maxS = contentSize.width / static_cast<float>(pixelsWide);
    _maxT = contentSize.height / static_cast<float>(pixelsHigh);
    _hasPremultipliedAlpha = false;
    _hasMipmaps = false;
    if (_name == 0) _name = g_nextTextureName++;
    return true;
}

bool Texture2D::initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat format, int pixelsWide,
                                int pixelsHigh) {
    if (!mipmaps || mipmapsNum <= 0) {
        log("Texture2D::initWithMipmaps: no mipmaps given");
        return false;
    }
    if (!initWithData(mipmaps[0].address, mipmaps[0].len, format, pixelsWide, pixelsHigh,
                      Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh))))
        return false;
    _hasMipmaps = mipmapsNum > 1;
    return true;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, PixelFormat::NONE); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image) {
        log("Texture2D::initWithImage: the image is null");
        return false;
    }
    if (image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D::initWithImage: the image has no size");
        return false;
    }
    PixelFormat pf = format == PixelFormat::NONE || format == PixelFormat::AUTO ? image->getRenderFormat() : format;
    if (!initWithData(image->getData(), image->getDataLen(), pf, image->getWidth(), image->getHeight(),
                      Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()))))
        return false;
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    _hasMipmaps = image->getNumberOfMipmaps() > 1;
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& def) {
    if (!text) return false;
    // Without a font rasteriser, the texture takes the size the text would roughly need.
    const float size = def.fontSize > 0 ? static_cast<float>(def.fontSize) : 12.0f;
    float width = def.dimensions.width > 0 ? def.dimensions.width : size * 0.6f * std::strlen(text);
    float height = def.dimensions.height > 0 ? def.dimensions.height : size * 1.2f;
    int w = width < 1.0f ? 1 : static_cast<int>(width);
    int h = height < 1.0f ? 1 : static_cast<int>(height);
    return initWithData(nullptr, 0, PixelFormat::A8, w, h, Size(width, height));
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment, bool enableWrap, int) {
    FontDefinition def;
    def.fontName = fontName;
    def.fontSize = static_cast<int>(fontSize);
    def.dimensions = dimensions;
    def.alignment = hAlignment;
    def.vertAlignment = vAlignment;
    def.enableWrap = enableWrap;
    return initWithString(text, def);
}

void Texture2D::releaseGLTexture() { _name = 0; }

void Texture2D::setAliasTexParameters() {
    _antialiasEnabled = false;
    _texParams.minFilter = _texParams.magFilter = 0x2600;  // GL_NEAREST
}

void Texture2D::setAntiAliasTexParameters() {
    _antialiasEnabled = true;
    _texParams.minFilter = _texParams.magFilter = 0x2601;  // GL_LINEAR
}

unsigned int Texture2D::getAlphaTextureName() const { return _alphaTexture ? _alphaTexture->getName() : 0; }

Size Texture2D::getContentSize() const { return _contentSize; }

std::string Texture2D::getDescription() const {
    return "<Texture2D | Name = " + std::to_string(_name) + " | Dimensions = " + std::to_string(_pixelsWide) + " x " +
           std::to_string(_pixelsHigh) + ">";
}

const char* Texture2D::getStringForFormat() const {
    switch (_pixelFormat) {
    case PixelFormat::RGBA8888:
        return "RGBA8888";
    case PixelFormat::RGB888:
        return "RGB888";
    case PixelFormat::RGB565:
        return "RGB565";
    case PixelFormat::RGBA4444:
        return "RGBA4444";
    case PixelFormat::RGB5A1:
        return "RGB5A1";
    case PixelFormat::AI88:
        return "AI88";
    case PixelFormat::A8:
        return "A8";
    case PixelFormat::I8:
        return "I8";
    case PixelFormat::PVRTC4:
        return "PVRTC4";
    case PixelFormat::PVRTC2:
        return "PVRTC2";
    case PixelFormat::BGRA8888:
        return "BGRA8888";
    case PixelFormat::ETC:
        return "ETC";
    default:
        return "unrecognized pixel format";
    }
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) const {
    switch (format) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888:
        return 32;
    case PixelFormat::RGB888:
        return 24;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88:
        return 16;
    case PixelFormat::A8:
    case PixelFormat::I8:
    case PixelFormat::S3TC_DXT3:
    case PixelFormat::S3TC_DXT5:
    case PixelFormat::ATC_EXPLICIT_ALPHA:
    case PixelFormat::ATC_INTERPOLATED_ALPHA:
        return 8;
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::ETC:
    case PixelFormat::S3TC_DXT1:
    case PixelFormat::ATC_RGB:
        return 4;
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
        return 2;
    default:
        return 0;
    }
}

void Texture2D::setGLProgram(GLProgram* program) {
    if (program == _glProgram) return;
    if (program) program->retain();
    if (_glProgram) _glProgram->release();
    _glProgram = program;
}

void Texture2D::setAlphaTexture(Texture2D* texture) {
    if (texture == _alphaTexture || texture == this) return;
    if (texture) texture->retain();
    if (_alphaTexture) _alphaTexture->release();
    _alphaTexture = texture;
}

TextureCube* TextureCube::create(const std::string& px, const std::string& nx, const std::string& py,
                                 const std::string& ny, const std::string& pz, const std::string& nz) {
    TextureCube* cube = new TextureCube();
    if (cube->init(px, nx, py, ny, pz, nz)) {
        cube->autorelease();
        return cube;
    }
    delete cube;
    return nullptr;
}

bool TextureCube::init(const std::string& px, const std::string& nx, const std::string& py, const std::string& ny,
                       const std::string& pz, const std::string& nz) {
    _imgPath = {px, nx, py, ny, pz, nz};
    Image first;
    for (const std::string& p : _imgPath) {
        Image image;
        if (!image.initWithImageFile(p)) return false;
        if (&p == &_imgPath.front()) first.initWithImageFile(p);
    }
    return initWithData(nullptr, 0, first.getRenderFormat(), first.getWidth(), first.getHeight(),
                        Size(static_cast<float>(first.getWidth()), static_cast<float>(first.getHeight())));
}

}  // namespace engine
