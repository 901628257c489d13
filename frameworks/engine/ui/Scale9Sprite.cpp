/*
 * Builds a stretchable sprite from a file, a sprite frame or another sprite, and turns its cap
 * insets into the normalised centre rectangle that the base class stretches. The create functions
 * run an init function on a new object, and the loading ones meet in the longest updateWithSprite,
 * which holds the source sprite, initialises the base class from its texture, then applies insets,
 * size and state in that order. applyInsets derives the edge insets from _capInsets, _rect and the
 * rendering type. When a file or frame is not found, init runs without a texture and false is
 * returned, which makes create return null.
 */
#include "ui/Scale9Sprite.h"

#include <algorithm>

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Texture2D.h"

namespace engine {
namespace ui {

namespace {
// Runs initCall on a new object and hands it over autoreleased, so a caller that wants to keep it
// must retain it or add it to a parent. When initCall returns false the object is deleted at once
// and the caller gets null.
template <typename F>
Scale9Sprite* make(F&& initCall) {
    auto* s = new Scale9Sprite();
    if (initCall(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite* s) { return s->init(); });
}
// An empty name and a file that cannot be loaded both give null, because initWithFile returns
// false for either; create() without arguments is the way to an empty sprite.
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, Rect::ZERO, Rect::ZERO); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, Rect::ZERO); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(capInsets, file); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, Rect::ZERO); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, Rect::ZERO); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

// Gives back the reference taken in updateWithSprite. resetRender clears the pointer after its own
// release, so the image is not released twice.
Scale9Sprite::~Scale9Sprite() {
    if (_scale9Image) _scale9Image->release();
}

std::string Scale9Sprite::getDescription() const { return "<Scale9Sprite | tag = " + std::to_string(_tag) + ">"; }

bool Scale9Sprite::init() {
    if (!Sprite::init()) return false;
    setStretchEnabled(true);
    return true;
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    const Size size = rect.size.width > 0 ? rect.size : (sprite ? sprite->getTextureRect().size : Size::ZERO);
    return init(sprite, rect, rotated, Vec2::ZERO, size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                        const Rect& capInsets) {
    // A null sprite counts as success here, whereas updateWithSprite returns false for it. A
    // caller that needs an image has to test for null first, as resizableSpriteWithCapInsets does.
    if (!sprite) {
        // Nothing to show: an empty sprite that a later load fills.
        init();
        return true;
    }
    return updateWithSprite(sprite, rect, rotated, offset, originalSize, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    // The null test is needed although the longer overload refuses a null sprite, because this
    // size is worked out before that call.
    const Size size = rect.size.width > 0 ? rect.size : (sprite ? sprite->getTextureRect().size : Size::ZERO);
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, size, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets) {
    if (!sprite) {
        log("Scale9Sprite::updateWithSprite: no sprite");
        return false;
    }
    // Passing the sprite already held changes no reference count. For another one, the new sprite
    // is retained before the old one is released, so that the release cannot take the new one with
    // it.
    if (sprite != _scale9Image) {
        sprite->retain();
        if (_scale9Image) _scale9Image->release();
        _scale9Image = sprite;
    }
    Rect textureRect = rect;
    bool isRotated = rotated;
    // A rectangle without area means the sprite's own. The rotation flag is replaced together with
    // it, since the flag describes how that very rectangle lies in the sheet.
    if (textureRect.size.width <= 0 || textureRect.size.height <= 0) {
        textureRect = sprite->getTextureRect();
        isRotated = sprite->isTextureRectRotated();
    }
    // Read before the base class is initialised again: setContentSize is overridden here and
    // writes _preferredSize, so a size set during that call would overwrite the one to keep.
    const Size keep = _preferredSize;
    // The original size is zero until a first image is set and again after resetRender, so it
    // tells a first load from a change of image. A sprite enlarged to 200x80 stays 200x80 when a
    // 64x64 image replaces the old one; on a first load it becomes 64x64.
    const bool hadImage = _originalSize.width > 0;
    if (!Sprite::initWithTexture(sprite->getTexture(), textureRect, isRotated)) return false;
    setStretchEnabled(true);
    _originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : textureRect.size;
    (void)offset;
    _capInsets = capInsets;
    // Has to follow initWithTexture, because the insets are measured against the _rect of the new
    // texture.
    applyInsets();
    // A sprite that already had a size keeps it; a new one takes the image's.
    setPreferredSize(hadImage && keep.width > 0 ? keep : textureRect.size);
    // Chosen again after the base initialisation, so that a GRAY sprite stays grey when its image
    // changes.
    setState(_brightState);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    // The rectangle counts as given when its width is positive; otherwise the whole file is used,
    // and the zero rectangle passed on below makes updateWithSprite take the sprite's own.
    Sprite* sprite = file.empty() ? nullptr : rect.size.width > 0 ? Sprite::create(file, rect) : Sprite::create(file);
    if (!sprite) {
        if (!file.empty()) log("Scale9Sprite::initWithFile: cannot load %s", file.c_str());
        // The object is left as an initialised empty sprite even though the call reports failure.
        // An empty name gets there without a log line.
        init();
        return false;
    }
    return init(sprite, rect, false, Vec2::ZERO, sprite->getTextureRect().size, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) { return initWithSpriteFrame(frame, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite::initWithSpriteFrame: no frame");
        init();
        return false;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return false;
    // The frame supplies rectangle, rotation and untrimmed size together, so a frame packed
    // rotated in its sheet is read the right way round.
    return init(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrameName(name, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite::initWithSpriteFrameName: no frame named %s", name.c_str());
        init();
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

// Unlike initWithSpriteFrame, a null frame leaves the current image untouched. A size set earlier
// survives the change, by the rule in updateWithSprite.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite::setSpriteFrame: no frame");
        return;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (sprite)
        updateWithSprite(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(),
                         capInsets);
}

Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) const {
    auto* copy = new Scale9Sprite();
    // The image test comes first because init would accept a null sprite and return an empty copy.
    // The copy shares the source sprite, which its own updateWithSprite retains.
    if (!_scale9Image || !copy->init(_scale9Image, _rect, _rectRotated, Vec2::ZERO, _originalSize, capInsets)) {
        delete copy;
        return nullptr;
    }
    copy->autorelease();
    return copy;
}

void Scale9Sprite::copyTo(Scale9Sprite* copy) const {
    if (!copy) {
        log("Scale9Sprite::copyTo: no sprite to copy to");
        return;
    }
    if (_scale9Image)
        copy->updateWithSprite(_scale9Image, _rect, _rectRotated, Vec2::ZERO, _originalSize, _capInsets);
    else
        copy->resetRender();
    copy->setRenderingType(_renderingType);
    copy->setState(_brightState);
    // Set after the image, since updateWithSprite either keeps the target's former size or takes
    // the texture's, and neither need be this sprite's.
    copy->setPreferredSize(_preferredSize);
    copy->setFlippedX(_flippedX);
    copy->setFlippedY(_flippedY);
    copy->setColor(_realColor);
    copy->setOpacity(_realOpacity);
}

void Scale9Sprite::resetRender() {
    if (_scale9Image) _scale9Image->release();
    _scale9Image = nullptr;
    // Initialising with no texture comes before the fields are zeroed, so a size stored by the
    // overridden setContentSize during the call does not survive the reset.
    Sprite::initWithTexture(nullptr, Rect::ZERO, false);
    _capInsets = Rect::ZERO;
    _originalSize = Size::ZERO;
    _preferredSize = Size::ZERO;
    _insetLeft = _insetTop = _insetRight = _insetBottom = 0.0f;
    Sprite::setContentSize(Size::ZERO);
}

// Works on a local copy of _capInsets, so getCapInsets still returns what the caller passed, while
// the four edge insets hold the values brought inside the image.
void Scale9Sprite::applyInsets() {
    const float w = _rect.size.width, h = _rect.size.height;
    // Without a texture rectangle the divisions further down would be by zero, so the insets
    // become zero and the centre covers everything.
    if (w <= 0 || h <= 0) {
        _insetLeft = _insetTop = _insetRight = _insetBottom = 0.0f;
        setCenterRectNormalized(Rect(0, 0, 1, 1));
        return;
    }
    Rect c = _capInsets;
    // For a 90x60 texture the default middle is (30, 20, 30, 20), which gives insets of 30 left
    // and right and 20 top and bottom.
    if (c.origin.x == 0 && c.origin.y == 0 && c.size.width == 0 && c.size.height == 0)
        c = Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    // Insets outside the image are brought inside it.
    c.origin.x = std::min(std::max(c.origin.x, 0.0f), w);
    // The origin is limited before the size, because the space left for the size depends on it.
    // With a width of 100, an origin of 80 and a middle width of 50, the middle shrinks to 20 and
    // the right inset becomes 0.
    c.origin.y = std::min(std::max(c.origin.y, 0.0f), h);
    c.size.width = std::min(std::max(c.size.width, 0.0f), w - c.origin.x);
    c.size.height = std::min(std::max(c.size.height, 0.0f), h - c.origin.y);
    _insetLeft = c.origin.x;
    _insetTop = c.origin.y;
    _insetRight = w - c.getMaxX();
    _insetBottom = h - c.getMaxY();
    // SIMPLE still computes the edge insets above but stretches the whole texture, so switching
    // back to SLICE restores the same parts.
    if (_renderingType == RenderingType::SLICE)
        setCenterRectNormalized(Rect(c.origin.x / w, c.origin.y / h, c.size.width / w, c.size.height / h));
    else
        setCenterRectNormalized(Rect(0, 0, 1, 1));
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    applyInsets();
}

namespace {
// Turns four edge distances into the middle rectangle: on 90x60, edges of 10, 20, 30 and 20 give
// (10, 20, 50, 20). Edges that overlap give a negative size, which applyInsets raises to zero.
Rect insetsRect(float l, float t, float r, float b, const Size& s) {
    return Rect(l, t, s.width - l - r, s.height - t - b);
}
}  // namespace

// Changes one edge and rebuilds the middle from the other three as they were last limited, so the
// edges have to be set after the image is loaded.
void Scale9Sprite::setInsetLeft(float v) {
    setCapInsets(insetsRect(v, _insetTop, _insetRight, _insetBottom, _rect.size));
}
void Scale9Sprite::setInsetTop(float v) {
    setCapInsets(insetsRect(_insetLeft, v, _insetRight, _insetBottom, _rect.size));
}
void Scale9Sprite::setInsetRight(float v) {
    setCapInsets(insetsRect(_insetLeft, _insetTop, v, _insetBottom, _rect.size));
}
void Scale9Sprite::setInsetBottom(float v) {
    setCapInsets(insetsRect(_insetLeft, _insetTop, _insetRight, v, _rect.size));
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative sizes become zero. This override also serves setPreferredSize, so the preferred
    // size and the content size stay equal whichever of the two is called.
    const Size s(std::max(0.0f, size.width), std::max(0.0f, size.height));
    _preferredSize = s;
    Sprite::setContentSize(s);
}

void Scale9Sprite::setRenderingType(RenderingType type) {
    if (!isValidEnum(type, 0, 1)) {
        log("Scale9Sprite::setRenderingType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    _renderingType = type;
    applyInsets();
}

// Picks the shader program for the state and remembers it, so that updateWithSprite and copyTo can
// apply it again. An unknown value leaves the current state in place.
void Scale9Sprite::setState(State state) {
    if (!isValidEnum(state, 0, 1)) {
        log("Scale9Sprite::setState: unknown state %d refused", static_cast<int>(state));
        return;
    }
    _brightState = state;
    if (state == State::GRAY)
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
    else
        setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
}

}  // namespace ui
}  // namespace engine
