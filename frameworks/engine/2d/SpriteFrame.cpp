/*
 * Keeps a frame's geometry in two units, texture pixels and scaled points, and manages its
 * reference to a texture that may be loaded late. The short init forms convert their point
 * rectangle to pixels and hand over to the long ones, which fill both units. A frame made from a
 * filename starts with no texture; getTexture fetches it through the texture cache on demand and
 * setTexture takes the reference. Converted values are worked out when a value is set, so a later
 * change of the content scale factor does not reach existing frames.
 */
#include "2d/SpriteFrame.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {
// Content scale factor: points to pixels.
float csf() { return Director::getInstance()->getContentScaleFactor(); }
// At a scale factor of 2, the point rectangle (10, 20, 30, 40) becomes (20, 40, 60, 80) in pixels.
Rect toPixels(const Rect& r) {
    float f = csf();
    return Rect(r.origin.x * f, r.origin.y * f, r.size.width * f, r.size.height * f);
}
Rect toPoints(const Rect& r) {
    float f = csf();
    return Rect(r.origin.x / f, r.origin.y / f, r.size.width / f, r.size.height / f);
}
}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    ENGINE_CREATE_WITH(SpriteFrame, initWithTextureFilename(filename, rect))
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    ENGINE_CREATE_WITH(SpriteFrame, initWithTextureFilename(filename, rect, rotated, offset, originalSize))
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    ENGINE_CREATE_WITH(SpriteFrame, initWithTexture(texture, rect))
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    ENGINE_CREATE_WITH(SpriteFrame, initWithTexture(texture, rect, rotated, offset, originalSize))
}

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

// Takes points, while the longer overload takes pixels, hence the conversion. The frame counts as
// untrimmed: its original size is the rectangle's own size.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    Rect inPixels = toPixels(rect);
    return initWithTexture(texture, inPixels, false, Vec2(), inPixels.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rectInPixels = rect;
    _rect = toPoints(rect);
    _offsetInPixels = offset;
    _offset = offset / csf();
    _originalSizeInPixels = originalSize;
    _originalSize = originalSize / csf();
    _rotated = rotated;
    // NaN is only a placeholder and never compares equal, even to itself, so the flags tell
    // whether a value was set.
    _anchorPoint = Vec2(NAN, NAN);
    _hasAnchorPoint = false;
    _centerRect = Rect(NAN, NAN, NAN, NAN);
    _hasCenterRect = false;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    Rect inPixels = toPixels(rect);
    return initWithTextureFilename(filename, inPixels, false, Vec2(), inPixels.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    // This clears any earlier texture, so getTexture will load from the filename. The file is not
    // opened here; a missing one shows up only at that first use.
    if (!initWithTexture(nullptr, rect, rotated, offset, originalSize)) return false;
    _textureFilename = filename;
    return true;
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = toPoints(rectInPixels);
}

void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = toPixels(rect);
}

void SpriteFrame::setCenterRectInPixels(const Rect& centerRect) {
    _centerRect = toPoints(centerRect);
    _hasCenterRect = true;
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / csf();
}

void SpriteFrame::setOffset(const Vec2& offsets) {
    _offset = offsets;
    _offsetInPixels = offsets * csf();
}

void SpriteFrame::setAnchorPoint(const Vec2& anchorPoint) {
    _anchorPoint = anchorPoint;
    _hasAnchorPoint = true;
}

// A texture already set wins over the filename. A failed load leaves _texture null, so the next
// call tries again.
Texture2D* SpriteFrame::getTexture() {
    if (_texture) return _texture;
    if (!_textureFilename.empty()) {
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(_textureFilename);
        if (texture) setTexture(texture);
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = new SpriteFrame();
    // The filename init leaves the copy without a texture, so the current one, possibly null, is
    // set afterwards. Cloning does not trigger a load.
    copy->initWithTextureFilename(_textureFilename, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->setTexture(_texture);
    if (_hasAnchorPoint) copy->setAnchorPoint(_anchorPoint);
    if (_hasCenterRect) {
        // Copied directly because _centerRect is already in points; setCenterRectInPixels would
        // divide by the scale again.
        copy->_centerRect = _centerRect;
        copy->_hasCenterRect = true;
    }
    // A caller that keeps the copy must retain it.
    copy->autorelease();
    return copy;
}

}  // namespace engine
