/*
 * Draws a value from zero to a maximum as a ball and a filled strip on a bar, and turns touches
 * back into that value. Loading a texture or changing the size leads to adaptRenderers, which
 * records the bar length and then has updateVisualSlider place the ball and cut the strip. Touches
 * go the other way: the point is brought into node space, getPercentWithBallPos makes a percentage
 * of it, setPercent stores and redraws it, and percentChangedEvent tells the listeners. The
 * renderers are built in init, so textures and percentages can be set once that has run.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "ui/Helper.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace ui {

// The new object goes to the autorelease pool, so a caller that wants to keep it must retain it or
// add it to a parent. When init fails the object has not reached the pool yet and is deleted
// directly.
Slider* Slider::create() {
    auto* s = new Slider();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// A texture that fails to load does not make this return null, since the load methods report
// nothing back. The progress strip and the pressed and disabled balls are left without textures
// here.
Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType resType) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(bar, resType);
    s->loadSlidBallTextureNormal(ball, resType);
    return s;
}

// The base init runs before the renderers exist, which is why the state and layout methods below
// test for null pointers.
bool Slider::init() {
    if (!Widget::init()) return false;
    if (_barRenderer) return true;  // made by an earlier init
    _barRenderer = Scale9Sprite::create();
    _progressBarRenderer = Scale9Sprite::create();
    _barRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _progressBarRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    // Anchored at the middle of its left edge, the strip stays fixed at the bar's start and grows
    // to the right as its width changes.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_barRenderer, -1, -1);
    addProtectedChild(_progressBarRenderer, -1, -1);
    _slidBallNormalRenderer = Sprite::create();
    _slidBallPressedRenderer = Sprite::create();
    _slidBallDisabledRenderer = Sprite::create();
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallRenderer = Node::create();
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    // Colour and opacity set on the ball node must reach its three sprites, because the node
    // itself draws nothing.
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    // The order value 1 puts the ball above the bar and the strip, which were added with -1.
    addProtectedChild(_slidBallRenderer, 1, -1);
    setTouchEnabled(true);
    return true;
}

bool Slider::loadInto(Scale9Sprite* sprite, const std::string& file, TextureResType type) {
    if (!isValidEnum(type, 0, 1)) {
        log("Slider: unknown texture type %d refused", static_cast<int>(type));
        return false;
    }
    const bool ok = type == TextureResType::LOCAL ? sprite->initWithFile(file) : sprite->initWithSpriteFrameName(file);
    // The mode is set after the init call, so the sprite ends up in the one _scale9Enabled asks
    // for, whatever the init left behind.
    sprite->setRenderingType(_scale9Enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE);
    return ok;
}

bool Slider::loadBall(Sprite* sprite, const std::string& file, TextureResType type) {
    if (!isValidEnum(type, 0, 1)) {
        log("Slider: unknown texture type %d refused", static_cast<int>(type));
        return false;
    }
    return type == TextureResType::LOCAL ? sprite->initWithFile(file) : sprite->initWithSpriteFrameName(file);
}

// An empty name leaves the current bar untouched. The name and type are stored before the load, so
// getBackFile and clones report what was last asked for, not whether it loaded.
void Slider::loadBarTexture(const std::string& fileName, TextureResType resType) {
    if (fileName.empty()) return;
    _textureFile = fileName;
    _barTexType = resType;
    loadInto(_barRenderer, fileName, resType);
    // The stored insets are restricted again, because the new texture may be smaller than the one
    // they were fitted to.
    if (_scale9Enabled) setCapInsetsBarRenderer(_capInsetsBarRenderer);
    // Naming the ProtectedNode version keeps overrides lower in the hierarchy from running.
    // onSizeChanged is therefore called by hand next, and it lays the parts out even when the size
    // was left alone.
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType resType) {
    if (fileName.empty()) return;
    _progressBarTextureFile = fileName;
    _progressBarTexType = resType;
    loadInto(_progressBarRenderer, fileName, resType);
    // Set again after the load, because updateVisualSlider relies on the left edge being the fixed
    // point.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    // This size must be taken before the insets are restricted against it and before
    // adaptRenderers divides by it.
    _progressBarTextureSize = _progressBarRenderer->getOriginalSize();
    if (_scale9Enabled) setCapInsetProgressBarRenderer(_capInsetsProgressBarRenderer);
    adaptRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType resType) {
    if (normal.empty()) return;
    _slidBallNormalTextureFile = normal;
    _ballNTexType = resType;
    loadBall(_slidBallNormalRenderer, normal, resType);
    updateVisualSlider();
}

// The flag follows the result of the load: after a failure, pressing enlarges the normal ball
// instead of swapping sprites. An empty name keeps both the old picture and the old flag.
void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType) {
    if (pressed.empty()) return;
    _slidBallPressedTextureFile = pressed;
    _ballPTexType = resType;
    _isSliderBallPressedTextureLoaded = loadBall(_slidBallPressedRenderer, pressed, resType);
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType) {
    if (disabled.empty()) return;
    _slidBallDisabledTextureFile = disabled;
    _ballDTexType = resType;
    _isSliderBallDisabledTexturedLoaded = loadBall(_slidBallDisabledRenderer, disabled, resType);
}

void Slider::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    const auto type = enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE;
    _barRenderer->setRenderingType(type);
    _progressBarRenderer->setRenderingType(type);
    if (enabled) {
        // ignoreContentAdaptWithSize(false) overwrites _prevIgnoreSize with false, so the current
        // setting is saved first and put back afterwards. Switching scale9 off later can then
        // restore it.
        const bool ignore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        _prevIgnoreSize = ignore;
    } else {
        // _scale9Enabled is already false here, so the override lets a restored value of true
        // through.
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
    setCapInsetsBarRenderer(_capInsetsBarRenderer);
    setCapInsetProgressBarRenderer(_capInsetsProgressBarRenderer);
    adaptRenderers();
}

// While scale9 is on, a request to follow the texture size is dropped, because a sliced bar takes
// its size from the content size. Turning the setting off is accepted in both modes.
void Slider::ignoreContentAdaptWithSize(bool ignore) {
    if (!_scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

void Slider::setCapInsets(const Rect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRenderer(capInsets);
}

// The restricted insets are stored even while scale9 is off, and setScale9Enabled passes them on
// when it is switched on.
void Slider::setCapInsetsBarRenderer(const Rect& capInsets) {
    _capInsetsBarRenderer = Helper::restrictCapInsetRect(capInsets, _barRenderer->getOriginalSize());
    if (_scale9Enabled) _barRenderer->setCapInsets(_capInsetsBarRenderer);
}

void Slider::setCapInsetProgressBarRenderer(const Rect& capInsets) {
    _capInsetsProgressBarRenderer = Helper::restrictCapInsetRect(capInsets, _progressBarTextureSize);
    if (_scale9Enabled) _progressBarRenderer->setCapInsets(_capInsetsProgressBarRenderer);
}

// With a maximum of 100, 130 becomes 100 and -5 becomes 0. No event is sent from here, so
// listeners hear of changes made by touch but not of those made by code.
void Slider::setPercent(int percent) {
    percent = std::min(_maxPercent, std::max(0, percent));
    _percent = percent;
    updateVisualSlider();
}

// The floor of 1 keeps updateVisualSlider from dividing by zero. Lowering the maximum pulls the
// value down with it: 80 becomes 50 when the maximum drops to 50. Raising it keeps the value, so
// 50 moves from halfway to a quarter when 100 becomes 200.
void Slider::setMaxPercent(int percent) {
    if (percent < 1) {
        log("Slider::setMaxPercent: %d raised to 1", percent);
        percent = 1;
    }
    _maxPercent = percent;
    if (_percent > _maxPercent) _percent = _maxPercent;
    updateVisualSlider();
}

void Slider::updateVisualSlider() {
    if (!_slidBallRenderer) return;
    const float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    const float dis = _barLength * fraction;
    _slidBallRenderer->setPosition(Vec2(dis, _contentSize.height / 2.0f));
    if (_scale9Enabled) {
        // In scale9 mode the strip is resized whole, so its caps keep their shape instead of being
        // cut.
        _progressBarRenderer->setPreferredSize(Size(dis, _contentSize.height));
    } else if (_progressBarTextureSize.width > 0) {
        Sprite* sprite = _progressBarRenderer;
        Rect rect =
            _progressBarRenderer->getSprite() ? _progressBarRenderer->getSprite()->getTextureRect() : Rect::ZERO;
        // Outside scale9 the texture is cropped rather than squeezed. With a 100 wide texture on a
        // 200 long bar at 25 percent, the crop is 25 wide, sx is 2 and the strip is drawn 50 wide,
        // which is the same as dis.
        rect.size.width = _progressBarTextureSize.width * fraction;
        sprite->setTextureRect(rect, _progressBarRenderer->isTextureRectRotated(), rect.size);
        const float sx = _barLength / _progressBarTextureSize.width;
        const float sy =
            _progressBarTextureSize.height > 0 ? _contentSize.height / _progressBarTextureSize.height : 1.0f;
        _progressBarRenderer->setPreferredSize(Size(rect.size.width * sx, rect.size.height * sy));
    }
}

// Points beyond the ends are clamped and the result is rounded to the nearest whole value. On a
// 200 long bar with a maximum of 100, x 51.2 gives 25.6 and so 26, while x 250 gives 100. A bar
// without length yields 0 instead of a division by zero.
int Slider::getPercentWithBallPos(const Vec2& pt) const {
    if (_barLength <= 0.0f) return 0;
    const float fraction = std::min(1.0f, std::max(0.0f, pt.x / _barLength));
    return static_cast<int>(std::lround(fraction * static_cast<float>(_maxPercent)));
}

bool Slider::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    // The bar's box, and the ball's wherever it sticks out.
    if (Widget::hitTest(pt, camera, p)) return true;
    Vec3 local;
    if (!Widget::hitTest(pt, camera, &local)) {
        const Rect ball = _slidBallNormalRenderer->getBoundingBox();
        // The sprite's bounding box is in the space of the ball node, so the node's position is
        // subtracted from the point before the two are compared.
        const Vec2 inBall(local.x - _slidBallRenderer->getPositionX(), local.y - _slidBallRenderer->getPositionY());
        if (ball.containsPoint(inBall)) {
            if (p) *p = local;
            return true;
        }
    }
    return false;
}

// Both events go out even when the touch leaves the percentage as it was, unlike in onTouchMoved.
// The percentage is set first, so the listener for the down event already reads the new one.
bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    const Vec2 nsp = convertToNodeSpace(_touchBeganPosition);
    setPercent(getPercentWithBallPos(nsp));
    percentChangedEvent(EventType::ON_SLIDEBALL_DOWN);
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    _touchMovePosition = touch->getLocation();
    const Vec2 nsp = convertToNodeSpace(_touchMovePosition);
    const int percent = getPercentWithBallPos(nsp);
    // Several touch points can round to the same value, and comparing first spares listeners the
    // repeats.
    if (percent != _percent) {
        setPercent(percent);
        percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
    }
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    // A click handler run by the base class may drop the last reference to the slider. This one
    // keeps it alive until the up event has been sent.
    retain();
    Widget::onTouchEnded(touch, event);
    percentChangedEvent(EventType::ON_SLIDEBALL_UP);
    release();
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    Widget::onTouchCancelled(touch, event);
    percentChangedEvent(EventType::ON_SLIDEBALL_CANCEL);
    release();
}

void Slider::percentChangedEvent(EventType event) {
    // The first callback may release the slider, and the second check still reads its members.
    retain();
    if (_eventCallback) _eventCallback(this, event);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(event));
    release();
}

Size Slider::getVirtualRendererSize() const { return _barRenderer ? _barRenderer->getOriginalSize() : Size::ZERO; }

Node* Slider::getVirtualRenderer() { return _barRenderer; }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

// The bar length is refreshed before updateVisualSlider, which measures both the ball position and
// the strip with it.
void Slider::adaptRenderers() {
    if (!_barRenderer) return;
    _barLength = _contentSize.width;
    _barRenderer->setPreferredSize(_contentSize);
    _barRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _progressBarRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2.0f));
    updateVisualSlider();
}

void Slider::onPressStateChangedToNormal() {
    if (!_slidBallNormalRenderer) return;  // not made yet (during the base init)
    _slidBallNormalRenderer->setVisible(true);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
}

void Slider::onPressStateChangedToPressed() {
    if (!_slidBallNormalRenderer) return;  // not made yet (during the base init)
    if (!_isSliderBallPressedTextureLoaded) {
        // The zoom is added to the stored scale rather than to the current one, so repeated
        // presses do not build up: 1.0 with a zoom of 0.1 gives 1.1 each time.
        _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX + _zoomScale,
                                          _sliderBallNormalTextureScaleY + _zoomScale);
    } else {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallPressedRenderer->setVisible(true);
        _slidBallDisabledRenderer->setVisible(false);
    }
}

void Slider::onPressStateChangedToDisabled() {
    if (!_slidBallNormalRenderer) return;  // not made yet (during the base init)
    if (!_isSliderBallDisabledTexturedLoaded) {
        _slidBallNormalRenderer->setColor(Color3B::GRAY);
    } else {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallDisabledRenderer->setVisible(true);
    }
    // Takes back the enlargement that a press may have left on the normal ball.
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
    _slidBallPressedRenderer->setVisible(false);
}

void Slider::copySpecialProperties(Widget* widget) {
    auto* slider = dynamic_cast<Slider*>(widget);
    if (!slider) return;
    _prevIgnoreSize = slider->_prevIgnoreSize;
    // The mode is set before the textures, so that loadInto prepares the sprites for it. Names
    // that are empty in the source are skipped by the load methods.
    setScale9Enabled(slider->_scale9Enabled);
    loadBarTexture(slider->_textureFile, slider->_barTexType);
    loadProgressBarTexture(slider->_progressBarTextureFile, slider->_progressBarTexType);
    loadSlidBallTextureNormal(slider->_slidBallNormalTextureFile, slider->_ballNTexType);
    loadSlidBallTexturePressed(slider->_slidBallPressedTextureFile, slider->_ballPTexType);
    loadSlidBallTextureDisabled(slider->_slidBallDisabledTextureFile, slider->_ballDTexType);
    // The maximum must come before the value: 150 out of 200 would otherwise be clamped to the
    // default maximum of 100.
    setMaxPercent(slider->_maxPercent);
    setPercent(slider->_percent);
    _zoomScale = slider->_zoomScale;
    _eventCallback = slider->_eventCallback;
}

}  // namespace ui
}  // namespace engine
