/*
 * Keeps a CPU copy of each texture's pixels and builds the GL texture from it whenever a context
 * is there. The init methods end in initWithData(), which checks and stores the pixels, then calls
 * upload() if a context is current; otherwise bind() uploads later. A GL name counts only together
 * with the context generation it was made in, so a new context leads to a fresh upload from the
 * kept pixels. Texture2D works on unit 0 with direct GL calls, then tells GLStateCache to forget
 * its bindings. TextureCube adds six RGBA faces with a GL name, generation and upload flag of
 * their own.
 */
#include "renderer/Texture2D.h"

#include <GL/glew.h>

#include <atomic>
#include <cstring>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/GLContext.h"
#include "platform/Image.h"
#include "platform/TextRasterizer.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {

// How a format is handed to glTexImage2D: internal format, format, type.
struct GLFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

// Fills `out` only for formats that can be uploaded uncompressed. On false it is left untouched,
// so callers must test the result before using it.
bool glFormatOf(PixelFormat f, GLFormat* out) {
    switch (f) {
    case PixelFormat::RGBA8888:
        *out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
        return true;
    // Only the order of the bytes handed in differs from RGBA8888; GL still stores the texture as
    // RGBA.
    case PixelFormat::BGRA8888:
        *out = {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case PixelFormat::RGB888:
        *out = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE};
        return true;
    case PixelFormat::RGB565:
        *out = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case PixelFormat::RGBA4444:
        *out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        return true;
    case PixelFormat::RGB5A1:
        *out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        return true;
    case PixelFormat::A8:
        *out = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE};
        return true;
    case PixelFormat::I8:
        *out = {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE};
        return true;
    case PixelFormat::AI88:
        *out = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        return true;
    default:
        return false;
    }
}

// Scales a `bits`-wide value to 0..255 with rounding, so that the largest value gives exactly 255.
// With 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132, where a plain shift by 3 would give 128 and
// turn full white into 248.
inline unsigned char expand(unsigned v, unsigned bits) {
    const unsigned max = (1u << bits) - 1;
    return static_cast<unsigned char>((v * 255 + max / 2) / max);
}
// The reverse of expand(), rounding to the nearest step: 132 in 5 bits is (132 * 31 + 127) / 255 =
// 16, the value expand() started from.
inline unsigned shrink(unsigned char v, unsigned bits) {
    const unsigned max = (1u << bits) - 1;
    return (v * max + 127) / 255;
}

// One pixel of a format as RGBA.
void toRGBA(const unsigned char* p, PixelFormat f, unsigned char o[4]) {
    switch (f) {
    case PixelFormat::RGBA8888:
        std::memcpy(o, p, 4);
        break;
    case PixelFormat::BGRA8888:
        o[0] = p[2], o[1] = p[1], o[2] = p[0], o[3] = p[3];
        break;
    case PixelFormat::RGB888:
        o[0] = p[0], o[1] = p[1], o[2] = p[2], o[3] = 255;
        break;
    // Alpha-only pixels read as white with that alpha, so converting them to a colour format gives
    // white shapes rather than black ones.
    case PixelFormat::A8:
        o[0] = o[1] = o[2] = 255, o[3] = p[0];
        break;
    case PixelFormat::I8:
        o[0] = o[1] = o[2] = p[0], o[3] = 255;
        break;
    case PixelFormat::AI88:
        o[0] = o[1] = o[2] = p[0], o[3] = p[1];
        break;
    case PixelFormat::RGB565: {
        // The low byte comes first in memory. Bytes 0x00, 0xF8 make v = 0xF800, whose top five
        // bits are 31, so the pixel is pure red (255, 0, 0).
        unsigned v = p[0] | (p[1] << 8);
        o[0] = expand((v >> 11) & 31, 5), o[1] = expand((v >> 5) & 63, 6), o[2] = expand(v & 31, 5), o[3] = 255;
        break;
    }
    case PixelFormat::RGBA4444: {
        unsigned v = p[0] | (p[1] << 8);
        o[0] = expand((v >> 12) & 15, 4), o[1] = expand((v >> 8) & 15, 4), o[2] = expand((v >> 4) & 15, 4),
        o[3] = expand(v & 15, 4);
        break;
    }
    case PixelFormat::RGB5A1: {
        unsigned v = p[0] | (p[1] << 8);
        o[0] = expand((v >> 11) & 31, 5), o[1] = expand((v >> 6) & 31, 5), o[2] = expand((v >> 1) & 31, 5),
        o[3] = (v & 1) ? 255 : 0;
        break;
    }
    // A format without a case gives transparent black, so `o` is set on every path.
    default:
        o[0] = o[1] = o[2] = o[3] = 0;
        break;
    }
}

// One RGBA pixel in a format (16-bit formats little-endian, as GL reads them on this machine).
void fromRGBA(const unsigned char i[4], PixelFormat f, unsigned char* p) {
    auto put16 = [p](unsigned v) {
        p[0] = static_cast<unsigned char>(v & 0xFF);
        p[1] = static_cast<unsigned char>(v >> 8);
    };
    switch (f) {
    case PixelFormat::RGBA8888:
        std::memcpy(p, i, 4);
        break;
    case PixelFormat::BGRA8888:
        p[0] = i[2], p[1] = i[1], p[2] = i[0], p[3] = i[3];
        break;
    case PixelFormat::RGB888:
        p[0] = i[0], p[1] = i[1], p[2] = i[2];
        break;
    case PixelFormat::A8:
        p[0] = i[3];
        break;
    case PixelFormat::I8:
        // Weighted brightness in integers: the weights add up to 1000 and the 500 rounds to
        // nearest. Pure red gives (255 * 299 + 500) / 1000 = 76, and white stays 255. Alpha is
        // dropped here, while AI88 below keeps it in its second byte.
        p[0] = static_cast<unsigned char>((i[0] * 299 + i[1] * 587 + i[2] * 114 + 500) / 1000);
        break;
    case PixelFormat::AI88:
        p[0] = static_cast<unsigned char>((i[0] * 299 + i[1] * 587 + i[2] * 114 + 500) / 1000), p[1] = i[3];
        break;
    case PixelFormat::RGB565:
        put16((shrink(i[0], 5) << 11) | (shrink(i[1], 6) << 5) | shrink(i[2], 5));
        break;
    case PixelFormat::RGBA4444:
        put16((shrink(i[0], 4) << 12) | (shrink(i[1], 4) << 8) | (shrink(i[2], 4) << 4) | shrink(i[3], 4));
        break;
    case PixelFormat::RGB5A1:
        // One bit is left for alpha, so it is cut at the middle: 127 becomes fully transparent,
        // 128 fully opaque.
        put16((shrink(i[0], 5) << 11) | (shrink(i[1], 5) << 6) | (shrink(i[2], 5) << 1) | (i[3] >= 128 ? 1 : 0));
        break;
    default:
        break;
    }
}

}  // namespace

// Shared by all textures and read by initWithImage() at the time of the call, so a change affects
// later loads and leaves existing textures as they are.
Texture2D::PixelFormat Texture2D::s_defaultAlphaPixelFormat = Texture2D::PixelFormat::DEFAULT;

namespace {
// Running total fed by upload() and updateSubData(). Relaxed order is enough because the number
// stands alone: no other data is published through it.
std::atomic<unsigned long long> s_uploadedBytes{0};
}  // namespace

unsigned long long Texture2D::getUploadedBytes() { return s_uploadedBytes.load(std::memory_order_relaxed); }

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    // AUTO is let through on purpose: initWithImage() takes it to mean that images with alpha keep
    // their own format.
    if (format != PixelFormat::AUTO && !isUncompressedPixelFormat(format)) {
        log("Texture2D::setDefaultAlphaPixelFormat: %d is not a format textures are made in", static_cast<int>(format));
        return;
    }
    s_defaultAlphaPixelFormat = format;
}

// Goes through an 8-bit RGBA pixel, so each format needs one reader and one writer instead of a
// routine for each pair. Narrow targets lose precision, and I8 or A8 lose whole channels. `in`
// must hold `count` pixels of `from`; a count of 0 succeeds with an empty `out`.
bool Texture2D::convertPixels(const unsigned char* in, size_t count, PixelFormat from, PixelFormat to,
                              std::vector<unsigned char>* out) {
    if (!isUncompressedPixelFormat(from) || !isUncompressedPixelFormat(to) || !out) return false;
    const size_t inStep = bitsPerPixelOf(from) / 8, outStep = bitsPerPixelOf(to) / 8;
    out->resize(count * outStep);
    // Equal formats are copied byte for byte. The count test keeps memcpy away from the pointer of
    // an empty vector, which may be null.
    if (from == to) {
        if (count) std::memcpy(out->data(), in, count * inStep);
        return true;
    }
    unsigned char rgba[4];
    for (size_t i = 0; i < count; ++i) {
        toRGBA(in + i * inStep, from, rgba);
        fromRGBA(rgba, to, out->data() + i * outStep);
    }
    return true;
}

Texture2D::Texture2D() = default;

// The GL name is deleted only if its context is current; the program and the alpha texture are let
// go because their setters retained them.
Texture2D::~Texture2D() {
    releaseGLTexture();
    if (_glProgram) _glProgram->release();
    if (_alphaTexture) _alphaTexture->release();
}

// Every check comes before the first change, so a refused call leaves the old texture intact. True
// means the pixels are stored; it does not tell whether they have reached GL, as that may wait for
// bind().
bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    const int limit = GLContext::getMaxTextureSize();
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > limit || pixelsHigh > limit) {
        log("Texture2D::initWithData: size %dx%d refused (1 to %d a side)", pixelsWide, pixelsHigh, limit);
        return false;
    }
    if (format == PixelFormat::AUTO) format = PixelFormat::RGBA8888;
    if (!isUncompressedPixelFormat(format)) {
        log("Texture2D::initWithData: pixel format %d is not supported", static_cast<int>(format));
        return false;
    }
    // The cast comes first so that the product is computed in size_t, not int. A 100x50 RGB565
    // texture needs 100 * 50 * 2 = 10000 bytes; longer input is accepted and the rest ignored.
    const size_t need = static_cast<size_t>(pixelsWide) * pixelsHigh * (bitsPerPixelOf(format) / 8);
    if (data && dataLen >= 0 && static_cast<size_t>(dataLen) < need) {
        log("Texture2D::initWithData: %zd bytes given, %zu needed", static_cast<size_t>(dataLen), need);
        return false;
    }
    // The old GL texture goes before the fields change, and the upload below then makes a new
    // name. Names read from getName() earlier are no longer valid after this.
    releaseGLTexture();
    if (data) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        _data.assign(bytes, bytes + need);
    } else {
        // An empty `_data` marks a texture without kept pixels: upload() then only reserves
        // storage, and getPixel() and updateSubData() refuse.
        _data.clear();
    }
    _pixelFormat = format;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    // The share of the texture that the content covers, used as texture coordinates by
    // drawInRect(). Content 100 wide in a texture 128 wide gives 100 / 128 = 0.78125.
    _maxS = contentSize.width / static_cast<float>(pixelsWide);
    _maxT = contentSize.height / static_cast<float>(pixelsHigh);
    // These flags start afresh with each init, so callers such as initWithImage() must set
    // premultiplied alpha after this call, not before it.
    _hasPremultipliedAlpha = false;
    _hasMipmaps = false;
    _wantsMipmaps = false;
    if (GLContext::isCurrent()) upload();
    return true;
}

// Only the first entry is read. The count merely decides whether a chain of smaller levels is
// generated by GL, so the contents of the other entries have no effect.
bool Texture2D::initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat format, int pixelsWide,
                                int pixelsHigh) {
    if (!mipmaps || mipmapsNum <= 0 || !mipmaps[0].address || mipmaps[0].len <= 0) {
        log("Texture2D::initWithMipmaps: no mipmaps given");
        return false;
    }
    if (!initWithData(mipmaps[0].address, mipmaps[0].len, format, pixelsWide, pixelsHigh,
                      Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh))))
        return false;
    // Further levels are made from the first.
    if (mipmapsNum > 1) generateMipmap();
    return true;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, PixelFormat::AUTO); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image) {
        log("Texture2D::initWithImage: the image is null");
        return false;
    }
    if (image->getWidth() <= 0 || image->getHeight() <= 0 || !image->getData()) {
        log("Texture2D::initWithImage: the image holds no pixels");
        return false;
    }
    if (!isKnownPixelFormat(format)) {
        log("Texture2D::initWithImage: unknown pixel format %d", static_cast<int>(format));
        return false;
    }
    const PixelFormat source = image->getRenderFormat();
    PixelFormat target = format;
    // An explicit format wins. Otherwise the image keeps its own, unless it has alpha and a
    // default is set: with the default at RGBA4444, an RGBA8888 image with alpha becomes RGBA4444,
    // while an RGB888 image without alpha stays RGB888.
    if (target == PixelFormat::AUTO || target == PixelFormat::NONE) {
        target = source;
        if (image->hasAlpha() && s_defaultAlphaPixelFormat != PixelFormat::AUTO) target = s_defaultAlphaPixelFormat;
    }
    if (!isUncompressedPixelFormat(target) || !isUncompressedPixelFormat(source)) {
        log("Texture2D::initWithImage: pixel format %d cannot be made from the image", static_cast<int>(target));
        return false;
    }
    std::vector<unsigned char> pixels;
    const size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
    if (!convertPixels(image->getData(), count, source, target, &pixels)) return false;
    if (!initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), target, image->getWidth(), image->getHeight(),
                      Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()))))
        return false;
    // Must follow initWithData(), which clears the flag. The conversion leaves colours as they are
    // relative to alpha, so the image's own flag still holds for the new pixels.
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& def) {
    if (!text) {
        log("Texture2D::initWithString: the text is null");
        return false;
    }
    TextBitmap bitmap;
    // Drawn into a local bitmap first, so text that cannot be drawn never reaches initWithData()
    // and the texture keeps its pixels.
    if (!rasterizeText(text, def, &bitmap) || bitmap.width <= 0 || bitmap.height <= 0) {
        log("Texture2D::initWithString: the text cannot be drawn");
        return false;
    }
    if (!initWithData(bitmap.pixels.data(), static_cast<ssize_t>(bitmap.pixels.size()), PixelFormat::RGBA8888,
                      bitmap.width, bitmap.height,
                      Size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height))))
        return false;
    _hasPremultipliedAlpha = true;
    return true;
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment, bool enableWrap, int) {
    FontDefinition def;
    def.fontName = fontName;
    // The size is cut to a whole number: 12.9 becomes 12.
    def.fontSize = static_cast<int>(fontSize);
    def.dimensions = dimensions;
    def.alignment = hAlignment;
    def.vertAlignment = vAlignment;
    def.enableWrap = enableWrap;
    return initWithString(text, def);
}

// Sends all the kept pixels to GL as level 0. In the same context an existing name is reused, so
// updateData() changes the picture without changing getName(). Returns false without a context, a
// size or an uploadable format.
bool Texture2D::upload() {
    if (!GLContext::isCurrent() || _pixelsWide <= 0 || _pixelsHigh <= 0) return false;
    GLFormat f;
    if (!glFormatOf(_pixelFormat, &f)) return false;
    // A name of an earlier context means nothing in this one.
    if (_glGeneration != GLContext::getGeneration()) _name = 0;
    if (_name == 0) glGenTextures(1, &_name);
    _glGeneration = GLContext::getGeneration();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    // Kept rows are packed, but GL expects rows to start at multiples of 4 bytes by default. An
    // RGB888 texture 3 pixels wide has rows of 9 bytes; GL would step 12 and shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, _pixelsWide, _pixelsHigh, 0, f.format, f.type,
                 _data.empty() ? nullptr : _data.data());
    s_uploadedBytes.fetch_add(_data.size(), std::memory_order_relaxed);
    // Filters and wrap modes belong to the GL texture object, so a newly made name needs them set
    // again from `_texParams`.
    applyTexParameters();
    // The smaller levels are computed from level 0, so this has to come after glTexImage2D. The
    // wish is remembered, which restores the levels after a context change too.
    if (_wantsMipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        _hasMipmaps = true;
    }
    // The calls above bound a texture without going through the cache. If it kept its old record,
    // a later cached bind could be skipped as already done.
    GLStateCache::forgetTextures();
    _uploaded = true;
    return true;
}

// Acts on whatever is bound to GL_TEXTURE_2D on the active unit, so callers bind `_name` first.
void Texture2D::applyTexParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(_texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_texParams.wrapT));
}

bool Texture2D::updateData(const void* data, ssize_t dataLen) {
    const size_t need = static_cast<size_t>(_pixelsWide) * _pixelsHigh * (bitsPerPixelOf(_pixelFormat) / 8);
    // `need` is 0 for a texture that was never given a size, so an init must come before any
    // update.
    if (!data || need == 0 || dataLen < 0 || static_cast<size_t>(dataLen) < need) {
        log("Texture2D::updateData: %zd bytes given, %zu needed", static_cast<size_t>(dataLen), need);
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    _data.assign(bytes, bytes + need);
    if (GLContext::isCurrent()) upload();
    return true;
}

bool Texture2D::updateSubData(const void* data, int x, int y, int width, int height, int dataRowPixels) {
    const size_t bpp = bitsPerPixelOf(_pixelFormat) / 8;
    // The bounds are tested by subtraction because x + width could overflow an int. In a texture
    // 100 wide, a rectangle 30 wide may start at 70 at most.
    if (!data || bpp == 0 || !isUncompressedPixelFormat(_pixelFormat) || _data.empty() || x < 0 || y < 0 ||
        width <= 0 || height <= 0 || x > _pixelsWide - width || y > _pixelsHigh - height || dataRowPixels < width) {
        log("Texture2D::updateSubData: rectangle %d,%d %dx%d (rows of %d) refused for a %dx%d texture", x, y, width,
            height, dataRowPixels, _pixelsWide, _pixelsHigh);
        return false;
    }
    const auto* src = static_cast<const unsigned char*>(data);
    // Copies row by row because both sides have their own row length. In a 10-wide RGBA8888
    // texture, x = 2, y = 3 starts at byte (3 * 10 + 2) * 4 = 128. The caller must supply (height
    // - 1) * dataRowPixels + width pixels in the texture's format, as no length is passed to
    // check.
    for (int row = 0; row < height; ++row)
        std::memcpy(&_data[((static_cast<size_t>(y) + row) * _pixelsWide + x) * bpp],
                    src + static_cast<size_t>(row) * dataRowPixels * bpp, static_cast<size_t>(width) * bpp);
    // If nothing has been uploaded yet, or only in an earlier context, changing the kept pixels is
    // enough: bind() then sends all of them.
    if (!GLContext::isCurrent() || !_uploaded || _glGeneration != GLContext::getGeneration()) return true;
    GLFormat f;
    if (!glFormatOf(_pixelFormat, &f)) return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    // The rectangle is read out of the kept pixels in place: rows a texture's width apart, packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With these three settings GL skips y rows of `_pixelsWide` pixels and then x pixels,
    // arriving at the same first pixel the copy above wrote to.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, _pixelsWide);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, f.format, f.type, _data.data());
    // Unpack settings are global GL state and upload() sets only the alignment, so values left
    // here would make the next full upload read from the wrong places.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    s_uploadedBytes.fetch_add(static_cast<unsigned long long>(width) * height * bpp, std::memory_order_relaxed);
    // GL does not derive the smaller levels from a changed level 0 by itself; without this, the
    // texture would show old pixels when drawn small.
    if (_hasMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    GLStateCache::forgetTextures();
    return true;
}

bool Texture2D::bind(unsigned int unit) {
    if (!GLContext::isCurrent()) return false;
    // upload() may create a new `_name`, so the name is read only afterwards, in the cached bind
    // below.
    if ((!_uploaded || _glGeneration != GLContext::getGeneration()) && !upload()) return false;
    GLStateCache::bindTexture2D(unit, _name);
    return true;
}

void Texture2D::releaseGLTexture() {
    // A name from an earlier generation is only forgotten: in the present context the same number
    // may belong to another texture, which would be deleted instead.
    if (_name != 0 && GLContext::isCurrent() && _glGeneration == GLContext::getGeneration()) {
        glDeleteTextures(1, &_name);
        GLStateCache::forgetTextures();
    }
    _name = 0;
    _uploaded = false;
}

// Records the wish for mipmaps and moves a plain filter to its mipmap form, since GL reads smaller
// levels only with such a filter. Filters already in mipmap form are kept.
void Texture2D::generateMipmap() {
    _wantsMipmaps = true;
    if (_texParams.minFilter == GL_LINEAR) _texParams.minFilter = GL_LINEAR_MIPMAP_NEAREST;
    if (_texParams.minFilter == GL_NEAREST) _texParams.minFilter = GL_NEAREST_MIPMAP_NEAREST;
    if (!GLContext::isCurrent() || !_uploaded) {
        // For a texture not yet uploaded the flag runs ahead of GL: it is set now so that mipmap
        // filters are accepted, and upload() builds the levels later.
        _hasMipmaps = _pixelsWide > 0;
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glGenerateMipmap(GL_TEXTURE_2D);
    applyTexParameters();
    GLStateCache::forgetTextures();
    _hasMipmaps = true;
}

// Stores the parameters even without a context, and upload() applies them later. The stored min
// filter can differ from the one passed in, as getTexParameters() will show.
void Texture2D::setTexParameters(const TexParams& params) {
    _texParams = params;
    if (!_hasMipmaps && !_wantsMipmaps) {
        // Mipmap filters need mipmaps: without them the texture would sample nothing.
        if (_texParams.minFilter != GL_LINEAR && _texParams.minFilter != GL_NEAREST)
            _texParams.minFilter = _antialiasEnabled ? GL_LINEAR : GL_NEAREST;
    }
    if (GLContext::isCurrent() && _uploaded) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _name);
        applyTexParameters();
        GLStateCache::forgetTextures();
    }
}

void Texture2D::setAliasTexParameters() {
    // Set before setTexParameters(), which consults it when it has to replace a mipmap filter. The
    // wrap modes carry over because `p` starts as a copy of the current parameters.
    _antialiasEnabled = false;
    TexParams p = _texParams;
    p.minFilter = _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    p.magFilter = GL_NEAREST;
    setTexParameters(p);
}

void Texture2D::setAntiAliasTexParameters() {
    _antialiasEnabled = true;
    TexParams p = _texParams;
    p.minFilter = _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    p.magFilter = GL_LINEAR;
    setTexParameters(p);
}

// 0 stands both for no alpha texture and for one that has no GL name at the moment.
unsigned int Texture2D::getAlphaTextureName() const { return _alphaTexture ? _alphaTexture->getName() : 0; }

Size Texture2D::getContentSize() const { return _contentSize; }

std::string Texture2D::getDescription() const {
    return "<Texture2D | Name = " + std::to_string(_name) + " | Dimensions = " + std::to_string(_pixelsWide) + " x " +
           std::to_string(_pixelsHigh) + " | Coordinates = (" + std::to_string(_maxS) + ", " + std::to_string(_maxT) +
           ")>";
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
    const unsigned int bits = bitsPerPixelOf(format);
    if (bits == 0) log("Texture2D::getBitsPerPixelForFormat: unknown pixel format %d", static_cast<int>(format));
    return bits;
}

bool Texture2D::getPixel(int x, int y, unsigned char rgba[4]) const {
    const size_t bpp = bitsPerPixelOf(_pixelFormat) / 8;
    if (x < 0 || y < 0 || x >= _pixelsWide || y >= _pixelsHigh || bpp == 0) return false;
    const size_t i = (static_cast<size_t>(y) * _pixelsWide + x) * bpp;
    // Catches textures that have a size but no kept pixels, where the coordinates alone would
    // pass.
    if (i + bpp > _data.size()) return false;
    toRGBA(_data.data() + i, _pixelFormat, rgba);
    return true;
}

// The point is the lower left corner, and the texture is drawn at its content size.
void Texture2D::drawAtPoint(const Vec2& point) {
    drawInRect(Rect(point.x, point.y, _contentSize.width, _contentSize.height));
}

void Texture2D::drawInRect(const Rect& rect) {
    if (_pixelsWide <= 0) return;
    V3F_C4B_T2F_Quad quad;
    const float l = rect.origin.x, b = rect.origin.y, r = rect.origin.x + rect.size.width,
                t = rect.origin.y + rect.size.height;
    quad.bl.vertices = Vec3(l, b, 0);
    quad.br.vertices = Vec3(r, b, 0);
    quad.tl.vertices = Vec3(l, t, 0);
    quad.tr.vertices = Vec3(r, t, 0);
    // The top corners get t = 0 because the first kept row is the top of the picture and GL places
    // the first uploaded row at t = 0. Swapping the two would draw it upside down.
    quad.bl.texCoords = Tex2F(0, _maxT);
    quad.br.texCoords = Tex2F(_maxS, _maxT);
    quad.tl.texCoords = Tex2F(0, 0);
    quad.tr.texCoords = Tex2F(_maxS, 0);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = Color4B::WHITE;
    Renderer::drawQuadNow(this, _glProgram,
                          _hasPremultipliedAlpha ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED,
                          quad);
}

// Holds a reference to the program. The new one is retained before the old one is released, in
// case the old one was what kept it alive. Null clears it.
void Texture2D::setGLProgram(GLProgram* program) {
    if (program == _glProgram) return;
    if (program) program->retain();
    if (_glProgram) _glProgram->release();
    _glProgram = program;
}

void Texture2D::setAlphaTexture(Texture2D* texture) {
    // A texture holding a reference to itself would never reach a count of zero, so it is refused
    // as its own alpha texture.
    if (texture == _alphaTexture || texture == this) return;
    if (texture) texture->retain();
    if (_alphaTexture) _alphaTexture->release();
    _alphaTexture = texture;
}

TextureCube* TextureCube::create(const std::string& px, const std::string& nx, const std::string& py,
                                 const std::string& ny, const std::string& pz, const std::string& nz) {
    TextureCube* cube = new TextureCube();
    // Only a loaded cube enters the autorelease pool, so a failed one can be deleted directly.
    // Callers who want to keep the result must retain it.
    if (cube->init(px, nx, py, ny, pz, nz)) {
        cube->autorelease();
        return cube;
    }
    delete cube;
    return nullptr;
}

TextureCube::~TextureCube() {
    // Deals with the cube map's name alone; the 2D name is handled by the base destructor, which
    // runs next.
    if (_cubeName && _cubeGeneration == GLContext::getGeneration() && GLContext::isCurrent())
        glDeleteTextures(1, &_cubeName);
}

// Clears and fills its outputs as it goes, so after a failure they hold partial results. Callers
// pass locals and move them into the members only on success.
bool TextureCube::loadFaces(const std::vector<std::string>& paths, std::vector<std::vector<unsigned char>>* faces,
                            int* size) {
    faces->clear();
    *size = 0;
    for (const std::string& path : paths) {
        Image image;
        if (!image.initWithImageFile(path)) {
            log("TextureCube: the face %s does not load", path.c_str());
            return false;
        }
        // A size of 0 means no face has been read yet, so the first image sets the size for the
        // rest: after a 256x256 face, a 128x128 one is refused.
        if (image.getWidth() != image.getHeight() || (*size && image.getWidth() != *size)) {
            log("TextureCube: the six images must be square and of one size (%s is %dx%d)", path.c_str(),
                image.getWidth(), image.getHeight());
            return false;
        }
        *size = image.getWidth();
        std::vector<unsigned char> rgba;
        const size_t pixels = static_cast<size_t>(image.getWidth()) * image.getHeight();
        if (!convertPixels(image.getData(), pixels, image.getRenderFormat(), PixelFormat::RGBA8888, &rgba) ||
            rgba.size() != pixels * 4) {
            log("TextureCube: the face %s has pixels that cannot be used", path.c_str());
            return false;
        }
        faces->push_back(std::move(rgba));
    }
    return true;
}

bool TextureCube::init(const std::string& px, const std::string& nx, const std::string& py, const std::string& ny,
                       const std::string& pz, const std::string& nz) {
    std::vector<std::string> paths = {px, nx, py, ny, pz, nz};
    std::vector<std::vector<unsigned char>> faces;
    int size = 0;
    if (!loadFaces(paths, &faces, &size)) return false;
    Image first;
    // The +x image is loaded once more to serve as the ordinary 2D texture of the base class,
    // which gives the inherited size, format and pixel methods something to work on.
    if (!first.initWithImageFile(px) || !initWithImage(&first)) return false;
    _imgPath = std::move(paths);
    _faces = std::move(faces);
    _faceSize = size;
    // The GL cube map, if there is one, keeps its name; clearing the flag makes bindCube() fill it
    // again.
    _cubeUploaded = false;
    return true;
}

bool TextureCube::reloadTexture() {
    std::vector<std::vector<unsigned char>> faces;
    int size = 0;
    if (_imgPath.size() != 6 || !loadFaces(_imgPath, &faces, &size)) return false;
    _faces = std::move(faces);
    _faceSize = size;
    _cubeUploaded = false;
    return true;
}

// Filters reach the cube map only during the upload in bindCube(), so a change has to clear the
// flag. The next bind then sends all six faces again as well.
void TextureCube::setTexParameters(const TexParams& params) {
    Texture2D::setTexParameters(params);
    _cubeUploaded = false;
}

bool TextureCube::getFacePixel(int face, int x, int y, unsigned char rgba[4]) const {
    if (face < 0 || face >= static_cast<int>(_faces.size()) || x < 0 || y < 0 || x >= _faceSize || y >= _faceSize)
        return false;
    const unsigned char* p = _faces[face].data() + (static_cast<size_t>(y) * _faceSize + x) * 4;
    std::copy(p, p + 4, rgba);
    return true;
}

bool TextureCube::bindCube(unsigned int unit) {
    if (!GLContext::isCurrent() || _faces.size() != 6) return false;
    // After a context change the old name is dropped without deleting it, and the faces kept in
    // memory fill a new cube map.
    if (_cubeGeneration != GLContext::getGeneration()) {
        _cubeName = 0;
        _cubeUploaded = false;
    }
    // glBindTexture() acts on the active unit, so the unit must be chosen first. Unlike the 2D
    // upload, this works on the caller's unit and leaves the cube map bound there.
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!_cubeName) {
        glGenTextures(1, &_cubeName);
        _cubeGeneration = GLContext::getGeneration();
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, _cubeName);
    if (!_cubeUploaded) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL numbers the face targets in a row as +x, -x, +y, -y, +z, -z, the order init() lists
        // the paths in, so face 3 is -y.
        for (int i = 0; i < 6; ++i)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA, _faceSize, _faceSize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, _faces[i].data());
        const TexParams& p = getTexParameters();
        // Cube maps have no mip levels here: mipmap filters fall back to their base filter.
        const GLint minFilter = (p.minFilter == GL_NEAREST || p.minFilter == GL_NEAREST_MIPMAP_NEAREST ||
                                 p.minFilter == GL_NEAREST_MIPMAP_LINEAR)
                                    ? GL_NEAREST
                                    : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, p.magFilter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
        // Always clamped, whatever wrap modes were set, so that filtering at a face's border does
        // not pull in texels from its opposite edge.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        _cubeUploaded = true;
    }
    return true;
}

}  // namespace engine
