/*
 * Sends the drawing of a node tree into a texture and shows the result through a sprite. begin()
 * pushes a queue on the renderer, the nodes visited next fill it, and end() binds the frame
 * buffer, makes the pending clear and renders the queue. _drawing ties the two together: it is set
 * only when the push took place, and end(), the clears and visit() go by it.
 * GLContext::isCurrent() is asked anew at each step to choose between the frame buffer and pixels
 * in memory. Saving goes through newImage(), which reads either one back as RGBA8888.
 */
#include "2d/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/GLContext.h"
#include "platform/Image.h"
#include "renderer/RenderTarget.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {
// Formats outside this list are turned down before a texture is made.
bool isRenderableFormat(Texture2D::PixelFormat f) {
    switch (f) {
    case Texture2D::PixelFormat::RGBA8888:
    case Texture2D::PixelFormat::BGRA8888:
    case Texture2D::PixelFormat::RGB888:
    case Texture2D::PixelFormat::RGB565:
    case Texture2D::PixelFormat::RGBA4444:
    case Texture2D::PixelFormat::RGB5A1:
        return true;
    default:
        return false;
    }
}

// Clamps before scaling, so 1.5 gives 255 and -0.2 gives 0; 0.5 gives 127.5, which rounds to 128.
// NaN counts as 0.
unsigned char toByte(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<unsigned char>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}
}  // namespace

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat) {
    ENGINE_CREATE_WITH(RenderTexture, initWithWidthAndHeight(w, h, format, depthStencilFormat))
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) {
    ENGINE_CREATE_WITH(RenderTexture, initWithWidthAndHeight(w, h, format))
}

RenderTexture* RenderTexture::create(int w, int h) {
    ENGINE_CREATE_WITH(RenderTexture, initWithWidthAndHeight(w, h, Texture2D::PixelFormat::RGBA8888, 0))
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (_drawing) {
        // begin without end: what was queued for this texture goes unrendered.
        log("RenderTexture: destroyed between begin and end");
    }
    // The frame buffer was made over the texture, so it goes before the texture's reference is
    // given up.
    _target.reset();
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
}

Renderer* RenderTexture::renderer() const { return Director::getInstance()->getRenderer(); }

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

// May be called again on a live object. The checks come first and the new texture and target are
// built in locals, so a call that returns false leaves the earlier texture, size and sprite in
// place.
bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    const int limit = GLContext::getMaxTextureSize();
    if (w <= 0 || h <= 0 || w > limit || h > limit) {
        log("RenderTexture: size %dx%d refused (1 to %d a side)", w, h, limit);
        return false;
    }
    if (!isRenderableFormat(format)) {
        log("RenderTexture: pixel format %d cannot be rendered to", static_cast<int>(format));
        return false;
    }
    if (!RenderTarget::isDepthStencilFormat(depthStencilFormat)) {
        log("RenderTexture: depth-stencil format 0x%x refused", depthStencilFormat);
        return false;
    }
    // end() draws into _target, so swapping it now would send a pass that has begun to a different
    // texture.
    if (_drawing) {
        log("RenderTexture: cannot be initialised between begin and end");
        return false;
    }
    Texture2D* texture = new Texture2D();
    const float csf = Director::getInstance()->getContentScaleFactor();
    // Pixels to points: 512 pixels at a content scale factor of 2 make 256 points.
    const Size size(w / csf, h / csf);
    bool ok;
    // With GL no pixels are handed over, and the clear at the end of this method fills the
    // texture. Without it a zeroed buffer is handed over, its size worked out in size_t so that
    // large sides do not overflow an int.
    if (GLContext::isCurrent()) {
        ok = texture->initWithData(nullptr, 0, format, w, h, size);
    } else {
        // The pixels in memory, rows from the bottom up as a frame buffer holds them.
        std::vector<unsigned char> zero(static_cast<size_t>(w) * h * (bitsPerPixelOf(format) / 8), 0);
        ok = texture->initWithData(zero.data(), static_cast<ssize_t>(zero.size()), format, w, h, size);
    }
    if (!ok) {
        texture->release();
        return false;
    }
    // The colours count as already multiplied by alpha. The sprite's blend function and opacity
    // setting below must agree with this, or translucent parts come out too dark or too bright.
    texture->setPremultipliedAlpha(true);
    auto target = std::make_unique<RenderTarget>();
    if (!target->init(texture, depthStencilFormat)) {
        log("RenderTexture: the frame buffer cannot be made");
        texture->release();
        return false;
    }
    // Nothing from here on returns false, so the members change together. The reference from new
    // passes to _texture.
    if (_texture) _texture->release();
    _texture = texture;
    _target = std::move(target);
    _width = w;
    _height = h;
    _pixelFormat = format;
    _depthStencilFormat = depthStencilFormat;
    // All three rectangles cover the whole texture until setVirtualViewport() is called; a second
    // init drops an earlier virtual viewport.
    _rtTextureRect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    _fullRect = _rtTextureRect;
    _fullviewPort = _rtTextureRect;
    _virtualViewport = false;
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (sprite) {
        // The texture's rows run from the bottom up, so the sprite is flipped to show them
        // upright.
        sprite->setFlippedY(true);
        sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        sprite->setOpacityModifyRGB(true);
    }
    setSprite(sprite);
    setContentSize(size);
    // A new frame buffer holds whatever the memory held: start transparent.
    Clear blank;
    // Depth and stencil are cleared only if the target has a format for them: 0x4000 alone without
    // one, 0x4500 with one.
    blank.flags = CLEAR_COLOR | (depthStencilFormat ? CLEAR_DEPTH | CLEAR_STENCIL : 0);
    if (GLContext::isCurrent() && _target->begin()) {
        _target->clear(blank.flags, blank.color, blank.depth, blank.stencil);
        _target->end();
    }
    return true;
}

// Retains the new sprite before releasing the old one, in case the old one held the last reference
// to it. Null is accepted, and draw() then shows nothing.
void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

void RenderTexture::begin() {
    if (!_texture) {
        log("RenderTexture::begin: the render texture has no texture");
        return;
    }
    if (_drawing) {
        log("RenderTexture::begin: already drawing (end was not called)");
        return;
    }
    Renderer* r = renderer();
    // The depth before and after the push tells whether it took place. When it did not, _drawing
    // stays false, and end() will not pop a queue that was never pushed.
    const size_t depth = r->getQueueDepth();
    r->pushQueue();
    if (r->getQueueDepth() == depth) return;  // refused: nested too deep
    _drawing = true;
    // Starts each pass without a clear; beginWithClear() and visit() fill this in after begin()
    // returns.
    _pendingClear = Clear();
    if (!_keepMatrix) {
        // The projection is in points: a texture of 1024 x 512 pixels at a scale factor of 2 spans
        // 512 x 256. With a virtual viewport it spans the whole larger screen, and end() shifts
        // the viewport to pick out the part wanted.
        const Rect area = _virtualViewport ? _fullRect : Rect(0, 0, _width, _height);
        const float csf = Director::getInstance()->getContentScaleFactor();
        r->setProjection(Mat4::createOrthographic(0, area.size.width / csf, 0, area.size.height / csf, -1024, 1024));
    }
}

// Only notes the clear. end() makes it before the queued drawing, so it does not matter that it is
// set after begin().
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (!_drawing) return;
    _pendingClear.flags |= CLEAR_COLOR;
    _pendingClear.color = Color4F(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a);
    if (!_drawing) return;
    _pendingClear.flags |= CLEAR_DEPTH;
    _pendingClear.depth = depthValue;
}

// Each overload calls the shorter one and adds its own flag, so this one ends with 0x4000 | 0x0100
// | 0x0400 = 0x4500. The test of _drawing is repeated because begin() may have refused.
void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    beginWithClear(r, g, b, a, depthValue);
    if (!_drawing) return;
    _pendingClear.flags |= CLEAR_STENCIL;
    _pendingClear.stencil = stencilValue;
}

void RenderTexture::end() {
    if (!_drawing) {
        log("RenderTexture::end: begin was not called");
        return;
    }
    // Dropped before rendering, so a clear() called by something drawn acts at once instead of
    // joining a queue that is already being rendered.
    _drawing = false;
    Renderer* r = renderer();
    retain();  // what is drawn may run scripts
    if (GLContext::isCurrent()) {
        int vp[4] = {0, 0, 0, 0};
        // Shifts the viewport so that the point rtBegin lands on the texture's corner. With
        // fullRect (0, 0, 960, 640), a full viewport of 1920 x 1280 and rtBegin (100, 50), both
        // scales are 2 and the viewport is (-200, -100, 1920, 1280). Without a virtual viewport
        // four zeros are passed.
        if (_virtualViewport && _fullRect.size.width > 0 && _fullRect.size.height > 0) {
            const float kx = _fullviewPort.size.width / _fullRect.size.width;
            const float ky = _fullviewPort.size.height / _fullRect.size.height;
            vp[0] = static_cast<int>(std::lround((_fullRect.origin.x - _rtTextureRect.origin.x) * kx));
            vp[1] = static_cast<int>(std::lround((_fullRect.origin.y - _rtTextureRect.origin.y) * ky));
            vp[2] = static_cast<int>(std::lround(_fullviewPort.size.width));
            vp[3] = static_cast<int>(std::lround(_fullviewPort.size.height));
        }
        if (_target->begin(vp[0], vp[1], vp[2], vp[3])) {
            if (_pendingClear.flags)
                _target->clear(_pendingClear.flags, _pendingClear.color, _pendingClear.depth, _pendingClear.stencil);
            r->popQueueAndRender();
            _target->end();
        } else {
            // The queue is popped on every path, so each push by begin() has its pop even when the
            // frame buffer cannot be bound.
            r->popQueueAndRender();
        }
    } else {
        if (_pendingClear.flags) clearNow(_pendingClear);
        r->popQueueAndRender();
    }
    _pendingClear = Clear();
    // This may be the last reference, so no member is touched after it.
    release();
}

// Serves both the clears made at once and those queued between begin() and end().
void RenderTexture::clearNow(const Clear& clear) {
    if (!_texture) return;
    if (GLContext::isCurrent()) {
        // A queued clear runs inside end(), where the target is already bound and must stay bound
        // for the drawing that follows. Outside a pass it is bound just for the clear.
        if (_target->isBound()) {
            _target->clear(clear.flags, clear.color, clear.depth, clear.stencil);
        } else if (_target->begin()) {
            _target->clear(clear.flags, clear.color, clear.depth, clear.stencil);
            _target->end();
        }
        return;
    }
    // Memory holds colour only, so a clear of depth or stencil alone changes nothing there.
    if (!(clear.flags & CLEAR_COLOR)) return;
    const unsigned char rgba[4] = {toByte(clear.color.r), toByte(clear.color.g), toByte(clear.color.b),
                                   toByte(clear.color.a)};
    std::vector<unsigned char> pixel;
    // Converts one pixel to the texture's format and repeats it. In RGB565 a pixel takes 2 bytes,
    // so a 4 x 2 texture gets 8 copies, 16 bytes in all.
    if (!Texture2D::convertPixels(rgba, 1, Texture2D::PixelFormat::RGBA8888, _pixelFormat, &pixel)) return;
    const size_t count = static_cast<size_t>(_width) * _height;
    std::vector<unsigned char> pixels(count * pixel.size());
    for (size_t i = 0; i < count; ++i) std::copy(pixel.begin(), pixel.end(), pixels.begin() + i * pixel.size());
    _texture->updateData(pixels.data(), static_cast<ssize_t>(pixels.size()));
}

// During a pass the clear is queued as a command, which keeps its place between the nodes visited
// before and after it. The values are captured by copy, as c is gone by the time end() runs the
// command.
void RenderTexture::clear(float r, float g, float b, float a) {
    Clear c;
    c.flags = CLEAR_COLOR;
    c.color = Color4F(r, g, b, a);
    if (_drawing)
        renderer()->addCustom([this, c]() { clearNow(c); });
    else
        clearNow(c);
}

// Queued or made at once just as clear() is; without GL it has no effect.
void RenderTexture::clearDepth(float depthValue) {
    Clear c;
    c.flags = CLEAR_DEPTH;
    c.depth = depthValue;
    if (_drawing)
        renderer()->addCustom([this, c]() { clearNow(c); });
    else
        clearNow(c);
}

void RenderTexture::clearStencil(int stencilValue) {
    Clear c;
    c.flags = CLEAR_STENCIL;
    c.stencil = stencilValue;
    if (_drawing)
        renderer()->addCustom([this, c]() { clearNow(c); });
    else
        clearNow(c);
}

// Between begin() and end() the image lacks what has been queued so far, since that is drawn only
// at end(). Returns null when there is no texture or the pixels cannot be read or converted.
Image* RenderTexture::newImage(bool flipImage) {
    if (!_texture || _width <= 0 || _height <= 0) return nullptr;
    std::vector<unsigned char> rgba;
    if (GLContext::isCurrent()) {
        if (!_target->readPixels(&rgba)) return nullptr;
    } else {
        const std::vector<unsigned char>& data = _texture->getData();
        if (data.empty() || !Texture2D::convertPixels(data.data(), static_cast<size_t>(_width) * _height, _pixelFormat,
                                                      Texture2D::PixelFormat::RGBA8888, &rgba))
            return nullptr;
    }
    // Rows come from the bottom up: an image is read from the top down.
    if (flipImage) {
        const size_t row = static_cast<size_t>(_width) * 4;
        // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3,
        // while row 2 stays.
        for (int y = 0; y < _height / 2; ++y)
            std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row,
                             rgba.begin() + (_height - 1 - y) * row);
    }
    Image* image = new Image();
    if (!image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), _width, _height, 8, true)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA) {
    Image* image = newImage(true);
    if (!image) return false;
    // The image's flag has the opposite sense of isRGBA, hence the negation.
    const bool ok = image->saveToFile(fileName, !isRGBA);
    image->release();
    return ok;
}

namespace {
// The callback of a save, later on the engine thread; the texture is kept until then.
void callBackLater(RenderTexture* rt, const std::string& fileName, RenderTexture::SaveCallback callback) {
    if (!callback) return;
    FileUtils* fu = FileUtils::getInstance();
    // The callback is given the full path, so a relative name gets the writable folder in front.
    std::string path = fu->isAbsolutePath(fileName) ? fileName : fu->getWritablePath() + fileName;
    rt->retain();
    // The path and callback are captured by copy, since the caller's strings may be gone when this
    // runs. The release matches the retain above.
    FrameHost::performInEngineThread([rt, path, callback]() {
        callback(rt, path);
        rt->release();
    });
}
}  // namespace

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    // A bool as second argument picks the overload without a callback, not the one taking an int
    // format. The save is over when it returns; only the callback waits, and after a failure it is
    // not called.
    if (!saveToFile(fileName, isRGBA)) return false;
    callBackLater(this, fileName, std::move(callback));
    return true;
}

bool RenderTexture::saveToFile(const std::string& fileName, int format, bool isRGBA, SaveCallback callback) {
    // Checked while still an int, before the cast to the enum and before any pixels are read back.
    if (format != static_cast<int>(Image::Format::PNG) && format != static_cast<int>(Image::Format::JPG)) {
        log("RenderTexture::saveToFile: format %d refused; PNG (%d) and JPEG (%d) are written", format,
            static_cast<int>(Image::Format::PNG), static_cast<int>(Image::Format::JPG));
        return false;
    }
    Image* image = newImage(true);
    if (!image) return false;
    const bool ok = image->saveToFile(fileName, static_cast<Image::Format>(format), !isRGBA);
    image->release();
    if (ok) callBackLater(this, fileName, std::move(callback));
    return ok;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; end() divides
    // by the size of fullRect.
    if (!(fullRect.size.width > 0) || !(fullRect.size.height > 0) || !(fullViewport.size.width > 0) ||
        !(fullViewport.size.height > 0)) {
        log("RenderTexture::setVirtualViewport: the rectangles must have a size");
        return;
    }
    _rtTextureRect.origin = rtBegin;
    _fullRect = fullRect;
    _fullviewPort = fullViewport;
    // begin() reads these rectangles for the projection and end() for the viewport, so a change
    // between the two would mix the old and new settings.
    _virtualViewport = true;
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !renderer) return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // Children are drawn only with auto-draw on, and then into the texture, not the scene. Without
    // it just the sprite is shown, with whatever the texture already holds.
    if (_autoDraw) {
        begin();
        if (_drawing) {
            // With no flags set the last picture stays and the children are drawn over it.
            if (_clearFlags) {
                _pendingClear.flags = _clearFlags;
                _pendingClear.color = _clearColor;
                _pendingClear.depth = _clearDepth;
                _pendingClear.stencil = _clearStencil;
            }
            if (_reorderChildDirty) sortAllChildren();
            // Loops over a copy, since a child's visit may change the child list.
            Vector<Node*> children(_children);
            // The sprite may also be a child. It shows the very texture being drawn into, so it is
            // left out here and drawn after end().
            for (Node* child : children)
                if (child != _sprite) child->visit(renderer, transform, parentFlags);
            end();
        }
    }
    draw(renderer, transform, parentFlags);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer && _sprite) _sprite->visit(renderer, transform, flags);
}

}  // namespace engine
