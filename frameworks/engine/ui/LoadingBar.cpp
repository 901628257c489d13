/*
 * Draws a bar whose visible width follows a percentage of the widget's width. Setters store their
 * value and end in adaptRenderers, which pins the sprite to the starting edge, or directly in
 * updateProgressBar, which sizes it. A plain bar is cut from _fullTextureRect, the uncut rectangle
 * saved by loadTexture, while a scale-9 bar is resized as a whole. The texture must be loaded
 * before cap insets are set, because they are limited to its size.
 */
#include "ui/LoadingBar.h"

#include <algorithm>

#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* b = create();
    // Percentage is applied after the texture; a new bar starts at 100, so passing 100 changes
    // nothing and the full bar drawn by loadTexture stands.
    if (!b) return nullptr;
    b->loadTexture(textureName, texType);
    b->setPercent(percentage);
    return b;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    if (_barRenderer) return true;  // made by an earlier init
    _barRenderer = Scale9Sprite::create();
    _barRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_barRenderer, -1, -1);
    _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    return true;
}

void LoadingBar::setDirection(Direction direction) {
    if (!isValidEnum(direction, 0, 1)) {
        log("LoadingBar::setDirection: unknown direction %d refused", static_cast<int>(direction));
        return;
    }
    if (_direction == direction) return;
    _direction = direction;
    adaptRenderers();
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (texture.empty()) return;
    if (!isValidEnum(texType, 0, 1)) {
        log("LoadingBar::loadTexture: unknown texture type %d refused", static_cast<int>(texType));
        return;
    }
    _renderBarTexType = texType;
    _textureFile = texture;
    if (texType == TextureResType::LOCAL)
        _barRenderer->initWithFile(texture);
    else
        _barRenderer->initWithSpriteFrameName(texture);
    _barRenderer->setRenderingType(_scale9Enabled ? Scale9Sprite::RenderingType::SLICE
                                                  : Scale9Sprite::RenderingType::SIMPLE);
    // Saved before the bar is cut: updateProgressBar cuts from this rectangle each time, so
    // successive cuts do not add up.
    _fullTextureRect = _barRenderer->getTextureRect();
    _barRendererTextureSize = _barRenderer->getOriginalSize();
    // The insets kept so far were limited to the previous texture and have to be limited again to
    // this one.
    if (_scale9Enabled) setCapInsets(_capInsets);
    if (_ignoreSize) ProtectedNode::setContentSize(_barRendererTextureSize);
    onSizeChanged();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _barRenderer->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE);
    if (enabled) {
        // ignoreContentAdaptWithSize(false) overwrites _prevIgnoreSize with false, so the earlier
        // setting is saved first and put back, ready for when scale-9 is turned off.
        const bool ignore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        _prevIgnoreSize = ignore;
    } else {
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
    setCapInsets(_capInsets);
    onSizeChanged();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    // In scale-9 mode a request to follow the texture's size is dropped, since such a bar is
    // stretched to a size given from outside; a request to stop following it still passes.
    if (!_scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _capInsets = Helper::restrictCapInsetRect(capInsets, _barRendererTextureSize);
    if (_scale9Enabled) _barRenderer->setCapInsets(_capInsets);
}

void LoadingBar::setPercent(float percent) {
    // NaN ends up as 0, because std::max returns its first argument when the comparison is false.
    percent = std::min(100.0f, std::max(0.0f, percent));
    if (_percent == percent) return;
    _percent = percent;
    updateProgressBar();
}

Node* LoadingBar::getVirtualRenderer() { return _barRenderer; }

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

void LoadingBar::adaptRenderers() {
    if (!_barRenderer) return;
    _totalLength = _contentSize.width;
    if (_direction == Direction::LEFT) {
        // The sprite is held by its starting edge, so a change of width moves just the other end.
        _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
        _barRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2.0f));
    } else {
        _barRenderer->setAnchorPoint(Vec2(1.0f, 0.5f));
        _barRenderer->setPosition(Vec2(_totalLength, _contentSize.height / 2.0f));
    }
    updateProgressBar();
}

void LoadingBar::updateProgressBar() {
    if (!_barRenderer) return;
    const float fraction = _percent / 100.0f;
    if (_scale9Enabled) {
        _barRenderer->setPreferredSize(Size(_totalLength * fraction, _contentSize.height));
        return;
    }
    if (_fullTextureRect.size.width <= 0) return;
    // The texture is cut at the percentage: the shown part keeps the image's scale.
    Rect rect = _fullTextureRect;
    // For a 200 wide image at 25 percent the cut is 50 wide. It starts at the image's left edge,
    // or, for RIGHT, at 0 + 200 - 50 = 150.
    rect.size.width = _fullTextureRect.size.width * fraction;
    if (_direction == Direction::RIGHT)
        rect.origin.x = _fullTextureRect.origin.x + _fullTextureRect.size.width - rect.size.width;
    _barRenderer->setTextureRect(rect, _barRenderer->isTextureRectRotated(), rect.size);
    // The scale comes from the uncut image: on a 400 wide bar it is 400 / 200 = 2, so the 50 wide
    // cut is drawn 100 wide, a quarter of the bar.
    const float scaleX = _barRendererTextureSize.width > 0 ? _totalLength / _barRendererTextureSize.width : 1.0f;
    const float scaleY =
        _barRendererTextureSize.height > 0 ? _contentSize.height / _barRendererTextureSize.height : 1.0f;
    _barRenderer->setPreferredSize(Size(rect.size.width * scaleX, rect.size.height * scaleY));
}

void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* bar = dynamic_cast<LoadingBar*>(widget);
    if (!bar) return;
    _prevIgnoreSize = bar->_prevIgnoreSize;
    // The mode is set before the texture loads so the sprite gets the right rendering type, and
    // the insets follow the texture that limits them.
    setScale9Enabled(bar->_scale9Enabled);
    loadTexture(bar->_textureFile, bar->_renderBarTexType);
    setCapInsets(bar->_capInsets);
    setPercent(bar->_percent);
    setDirection(bar->_direction);
}

}  // namespace ui
}  // namespace engine
