#include "2d/RenderTexture.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "platform/Image.h"

namespace engine {

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat) {
    ENGINE_CREATE_WITH(RenderTexture, initWithWidthAndHeight(w, h, format, depthStencilFormat))
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) {
    ENGINE_CREATE_WITH(RenderTexture, initWithWidthAndHeight(w, h, format))
}

RenderTexture* RenderTexture::create(int w, int h) {
    ENGINE_CREATE_WITH(RenderTexture, initWithWidthAndHeight(w, h, Texture2D::PixelFormat::RGBA8888, 0))
}

RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    // Bounded so that a bad size cannot ask for gigabytes.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        log("RenderTexture: invalid size %dx%d", w, h);
        return false;
    }
    if (format == Texture2D::PixelFormat::A8) {
        log("RenderTexture: A8 cannot be rendered to");
        return false;
    }
    _width = w;
    _height = h;
    _pixelFormat = format;
    _depthStencilFormat = depthStencilFormat;
    _pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    Texture2D* texture = new Texture2D();
    texture->initWithData(_pixels.data(), static_cast<ssize_t>(_pixels.size()), format, w, h,
                          Size(static_cast<float>(w), static_cast<float>(h)));
    if (_texture) _texture->release();
    _texture = texture;
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (sprite) {
        sprite->setFlippedY(true);
        sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    }
    setSprite(sprite);
    _rtTextureRect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

void RenderTexture::begin() { _drawing = true; }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a);
    clearDepth(depthValue);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    beginWithClear(r, g, b, a, depthValue);
    clearStencil(stencilValue);
}

void RenderTexture::end() {
    if (!_drawing) log("RenderTexture::end: begin was not called");
    _drawing = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<unsigned char>(std::max(0.0f, std::min(1.0f, v)) * 255.0f + 0.5f); };
    unsigned char px[4] = {byte(r), byte(g), byte(b), byte(a)};
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4) std::copy(px, px + 4, _pixels.begin() + i);
}

Image* RenderTexture::newImage(bool flipImage) {
    if (_pixels.empty()) return nullptr;
    std::vector<unsigned char> data(_pixels);
    if (flipImage) {
        size_t row = static_cast<size_t>(_width) * 4;
        for (int y = 0; y < _height / 2; ++y)
            std::swap_ranges(data.begin() + y * row, data.begin() + (y + 1) * row,
                             data.begin() + (_height - 1 - y) * row);
    }
    Image* image = new Image();
    if (!image->initWithRawData(data.data(), static_cast<ssize_t>(data.size()), _width, _height, 8)) {
        delete image;
        return nullptr;
    }
    return image;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    _rtTextureRect.origin = rtBegin;
    _fullRect = fullRect;
    _fullviewPort = fullViewport;
}

}  // namespace engine
