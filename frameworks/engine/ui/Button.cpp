#include "ui/Button.h"

#include <cmath>

#include "2d/Label.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "ui/Helper.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace ui {

namespace {
// The images can share one depth because a single one is visible at a time; the title must stay
// above them.
constexpr int kNormalZ = -2, kPressedZ = -2, kDisabledZ = -2, kTitleZ = -1;

// The name must be longer than the suffix, end in lower-case ".ttf" and exist as a file.
// Otherwise, as with "Arial" or a missing "a.ttf", the caller treats it as a system font name.
bool isFontFile(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0 &&
           FileUtils::getInstance()->isFileExist(name);
}
}  // namespace

Button* Button::create() {
    auto* b = new Button();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                       TextureResType texType) {
    auto* b = new Button();
    if (b->init(normal, selected, disabled, texType)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Button::Button() = default;
Button::~Button() = default;

std::string Button::getDescription() const { return "<Button | tag = " + std::to_string(_tag) + ">"; }

bool Button::init() {
    if (!Widget::init()) return false;
    if (_buttonNormalRenderer) return true;  // made by an earlier init
    _buttonNormalRenderer = Scale9Sprite::create();
    _buttonClickedRenderer = Scale9Sprite::create();
    _buttonDisabledRenderer = Scale9Sprite::create();
    // Must agree with _scale9Enabled, which starts false: setScale9Enabled returns early when the
    // flag doesn't change and so wouldn't correct a sprite in another mode.
    for (Scale9Sprite* r : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer})
        r->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_buttonNormalRenderer, kNormalZ, -1);
    addProtectedChild(_buttonClickedRenderer, kPressedZ, -1);
    addProtectedChild(_buttonDisabledRenderer, kDisabledZ, -1);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisabledRenderer->setVisible(false);
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                  TextureResType texType) {
    if (!init()) return false;
    // Empty names are skipped by the loaders, so a button given just a normal image leaves the
    // other two looks unloaded.
    loadTextures(normal, selected, disabled, texType);
    return true;
}

bool Button::loadInto(Scale9Sprite* renderer, const std::string& file, TextureResType type) {
    // A refused type leaves the sprite as it was and returns false, so the caller marks the look
    // as not loaded.
    if (!isValidEnum(type, 0, 1)) {
        log("Button: unknown texture type %d refused", static_cast<int>(type));
        return false;
    }
    const bool ok =
        type == TextureResType::LOCAL ? renderer->initWithFile(file) : renderer->initWithSpriteFrameName(file);
    // Set again after the sprite's init, so that the new image follows the button's scale-9 mode
    // whatever mode that init leaves behind.
    renderer->setRenderingType(_scale9Enabled ? Scale9Sprite::RenderingType::SLICE
                                              : Scale9Sprite::RenderingType::SIMPLE);
    return ok;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

// An empty name keeps the present image; resetNormalRender is the way to clear it. This loader,
// unlike the pressed and disabled ones, may change the button's size.
void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    if (normal.empty()) return;
    _normalFileName = normal;
    _normalTexType = texType;
    _normalLoaded = loadInto(_buttonNormalRenderer, normal, texType);
    _normalTextureSize = _buttonNormalRenderer->getOriginalSize();
    // The new texture may be smaller than the last, so the insets are clamped again to its size.
    if (_scale9Enabled) setCapInsetsNormalRenderer(_capInsetsNormal);
    updateFlippedX();
    updateFlippedY();
    // The qualified call goes past any override of the setter, so onSizeChanged is run by hand
    // after it.
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
    // The current look may be this one.
    if (!_bright) onPressStateChangedToDisabled();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    if (selected.empty()) return;
    _clickedFileName = selected;
    _pressedTexType = texType;
    _pressedLoaded = loadInto(_buttonClickedRenderer, selected, texType);
    _pressedTextureSize = _buttonClickedRenderer->getOriginalSize();
    if (_scale9Enabled) setCapInsetsPressedRenderer(_capInsetsPressed);
    updateFlippedX();
    updateFlippedY();
    // The pressed image has no say in the button's size; its sprite is fitted to the size the
    // button already has.
    adaptRenderers();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    if (disabled.empty()) return;
    _disabledFileName = disabled;
    _disabledTexType = texType;
    _disabledLoaded = loadInto(_buttonDisabledRenderer, disabled, texType);
    _disabledTextureSize = _buttonDisabledRenderer->getOriginalSize();
    if (_scale9Enabled) setCapInsetsDisabledRenderer(_capInsetsDisabled);
    updateFlippedX();
    updateFlippedY();
    // As with the pressed image, the sprite is fitted to the button and not the other way round.
    adaptRenderers();
}

// Clears the record together with the sprite: with _normalLoaded false the title may set the size,
// and with the name empty a copy of this button skips the load.
void Button::resetNormalRender() {
    _normalFileName.clear();
    _normalTexType = TextureResType::LOCAL;
    _normalTextureSize = Size::ZERO;
    _normalLoaded = false;
    _buttonNormalRenderer->resetRender();
}

// With _pressedLoaded false a press shows the normal sprite instead.
void Button::resetPressedRender() {
    _clickedFileName.clear();
    _pressedTexType = TextureResType::LOCAL;
    _pressedTextureSize = Size::ZERO;
    _pressedLoaded = false;
    _buttonClickedRenderer->resetRender();
}

// With _disabledLoaded false the disabled look falls back on the normal sprite, greyed if it has
// an image.
void Button::resetDisabledRender() {
    _disabledFileName.clear();
    _disabledTexType = TextureResType::LOCAL;
    _disabledTextureSize = Size::ZERO;
    _disabledLoaded = false;
    _buttonDisabledRenderer->resetRender();
}

// The same rect is clamped to three texture sizes, so the stored results may differ between the
// looks.
void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    // Stored even while scale-9 is off; setScale9Enabled hands it to the sprite when the mode is
    // turned on.
    _capInsetsNormal = Helper::restrictCapInsetRect(capInsets, _normalTextureSize);
    if (_scale9Enabled) _buttonNormalRenderer->setCapInsets(_capInsetsNormal);
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = Helper::restrictCapInsetRect(capInsets, _pressedTextureSize);
    if (_scale9Enabled) _buttonClickedRenderer->setCapInsets(_capInsetsPressed);
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = Helper::restrictCapInsetRect(capInsets, _disabledTextureSize);
    if (_scale9Enabled) _buttonDisabledRenderer->setCapInsets(_capInsetsDisabled);
}

void Button::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    // Changed before the calls below, because ignoreContentAdaptWithSize and the inset setters
    // read it.
    _scale9Enabled = enabled;
    const auto type = enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE;
    _buttonNormalRenderer->setRenderingType(type);
    _buttonClickedRenderer->setRenderingType(type);
    _buttonDisabledRenderer->setRenderingType(type);
    if (enabled) {
        // ignoreContentAdaptWithSize(false) also overwrites _prevIgnoreSize, so the old value is
        // saved first and put back after. A button that followed its image's size (true) thus gets
        // true back when scale-9 is turned off.
        const bool ignore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        _prevIgnoreSize = ignore;
        setCapInsetsNormalRenderer(_capInsetsNormal);
        setCapInsetsPressedRenderer(_capInsetsPressed);
        setCapInsetsDisabledRenderer(_capInsetsDisabled);
    } else {
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
    adaptRenderers();
    setBrightStyle(BrightStyle::NONE);
    setBright(_bright);
}

// With scale-9 on, a request to follow the image's size is dropped and _prevIgnoreSize stays
// untouched, since a stretched button needs a size of its own. With a unified size the request
// goes straight to the base class.
void Button::ignoreContentAdaptWithSize(bool ignore) {
    if (_unifySize) {
        Widget::ignoreContentAdaptWithSize(ignore);
        return;
    }
    if (!_scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

// The first source that applies wins: the unified size, the normal image, a title with text, then
// the present size. A 100 x 40 image with an 80 x 20 title gives 100 x 40; without the image the
// result is 80 x 20.
Size Button::getVirtualRendererSize() const {
    if (_unifySize) return _contentSize;
    if (_normalLoaded) return _normalTextureSize;
    // Without an image the title sets the size.
    if (_titleRenderer) {
        Size s = _titleRenderer->getContentSize();
        if (!_normalLoaded && !_titleRenderer->getString().empty()) return s;
    }
    return _contentSize;
}

// Follows the same fallbacks as the press state handlers: a look without its own image is
// represented by the normal sprite.
Node* Button::getVirtualRenderer() {
    if (_bright) {
        if (_brightStyle == BrightStyle::HIGHLIGHT && _pressedLoaded) return _buttonClickedRenderer;
        return _buttonNormalRenderer;
    }
    return _disabledLoaded ? _buttonDisabledRenderer : _buttonNormalRenderer;
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    updateTitleLocation();
}

void Button::adaptRenderers() {
    if (!_buttonNormalRenderer) return;
    // All three sprites take the full content size, hidden ones included, so a change of look
    // needs no new layout. For a 200 x 60 button the centre is (100, 30).
    const Vec2 center(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    for (Scale9Sprite* r : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer}) {
        r->setPreferredSize(_contentSize);
        r->setPosition(center);
    }
    updateTitleLocation();
}

void Button::updateTitleLocation() {
    if (_titleRenderer) _titleRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void Button::onPressStateChangedToNormal() {
    if (!_buttonNormalRenderer) return;  // not made yet (during the base init)
    _buttonNormalRenderer->setVisible(true);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisabledRenderer->setVisible(false);
    // Removes the grey that the disabled look may have left on this sprite.
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    if (_pressedActionEnabled) {
        _buttonNormalRenderer->setScale(1.0f);
        _buttonClickedRenderer->setScale(1.0f);
        if (_titleRenderer) _titleRenderer->setScale(1.0f);
    }
}

void Button::onPressStateChangedToPressed() {
    if (!_buttonNormalRenderer) return;  // not made yet (during the base init)
    // The sprite may still be grey from the disabled look, and it stays visible when there is no
    // pressed image.
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    if (_pressedLoaded) {
        _buttonNormalRenderer->setVisible(false);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
        // With the default _zoomScale of 0.1 the sprite is drawn at 1.1 times its size.
        if (_pressedActionEnabled) _buttonClickedRenderer->setScale(1.0f + _zoomScale);
    } else {
        // Without a pressed image the normal one zooms.
        _buttonNormalRenderer->setVisible(true);
        _buttonClickedRenderer->setVisible(false);
        _buttonDisabledRenderer->setVisible(false);
        _buttonNormalRenderer->setScale(1.0f + _zoomScale);
    }
    if (_pressedActionEnabled && _titleRenderer) _titleRenderer->setScale(1.0f + _zoomScale);
}

void Button::onPressStateChangedToDisabled() {
    if (!_buttonNormalRenderer) return;  // not made yet (during the base init)
    if (!_disabledLoaded) {
        // Without a disabled image the normal one turns grey.
        if (_normalLoaded) _buttonNormalRenderer->setState(Scale9Sprite::State::GRAY);
        _buttonNormalRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
    } else {
        _buttonNormalRenderer->setVisible(false);
        _buttonDisabledRenderer->setVisible(true);
    }
    _buttonClickedRenderer->setVisible(false);
    // A button disabled in the middle of a press would otherwise keep its zoom.
    _buttonNormalRenderer->setScale(1.0f);
    _buttonClickedRenderer->setScale(1.0f);
}

void Button::updateFlippedX() {
    if (!_buttonNormalRenderer) return;
    const float s = _flippedX ? -1.0f : 1.0f;
    // The sign comes from the flag and the magnitude from the present scale, so repeated calls
    // don't flip back: 1.1 becomes -1.1 and then stays there. The loaders rely on this, calling it
    // after each image.
    if (_titleRenderer) _titleRenderer->setScaleX(s * std::abs(_titleRenderer->getScaleX()));
    _buttonNormalRenderer->setFlippedX(_flippedX);
    _buttonClickedRenderer->setFlippedX(_flippedX);
    _buttonDisabledRenderer->setFlippedX(_flippedX);
}

void Button::updateFlippedY() {
    if (!_buttonNormalRenderer) return;
    const float s = _flippedY ? -1.0f : 1.0f;
    // Same rule as for the horizontal flip: only the sign is replaced, so the call can be
    // repeated.
    if (_titleRenderer) _titleRenderer->setScaleY(s * std::abs(_titleRenderer->getScaleY()));
    _buttonNormalRenderer->setFlippedY(_flippedY);
    _buttonClickedRenderer->setFlippedY(_flippedY);
    _buttonDisabledRenderer->setFlippedY(_flippedY);
}

// ---- title ---------------------------------------------------------------------------------

void Button::createTitleRendererIfNeeded() {
    if (_titleRenderer) return;
    _titleRenderer = Label::create();
    _titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    // _fontSize may already differ from its default here, because copySpecialProperties sets it
    // before the label exists.
    _titleRenderer->setSystemFontSize(_fontSize);
    addProtectedChild(_titleRenderer, kTitleZ, -1);
    updateTitleLocation();
}

void Button::setTitleText(const std::string& text) {
    // Without a label the present text counts as empty, so setting an empty title creates nothing.
    if (text == getTitleText()) return;
    createTitleRendererIfNeeded();
    _titleRenderer->setString(text);
    // With no normal image the title decides the size, so new text means a new size; with an image
    // loaded the size stays.
    if (_ignoreSize && !_normalLoaded) {
        ProtectedNode::setContentSize(getVirtualRendererSize());
        onSizeChanged();
    }
    updateTitleLocation();
}

std::string Button::getTitleText() const { return _titleRenderer ? _titleRenderer->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    createTitleRendererIfNeeded();
    // Color3B has no alpha, so the text becomes fully opaque.
    _titleRenderer->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    // Answers without making a label, so that merely reading the colour leaves an untitled button
    // untitled.
    if (!_titleRenderer) return Color3B::WHITE;
    return Color3B(_titleRenderer->getTextColor());
}

void Button::setTitleFontSize(float size) {
    createTitleRendererIfNeeded();
    _fontSize = size;
    // A TTF label holds its size in its font config, so the config is read, changed and set back;
    // other labels take the size directly.
    if (_titleRenderer->getLabelType() == Label::LabelType::TTF) {
        TTFConfig config = _titleRenderer->getTTFConfig();
        config.fontSize = size;
        _titleRenderer->setTTFConfig(config);
    } else {
        _titleRenderer->setSystemFontSize(size);
    }
}

float Button::getTitleFontSize() const { return _fontSize; }

void Button::setTitleFontName(const std::string& fontName) {
    createTitleRendererIfNeeded();
    _fontName = fontName;
    if (isFontFile(fontName)) {
        // Starting from the present config keeps the label's other TTF settings. The size is
        // written too, as the label may have been using a system font until now.
        TTFConfig config = _titleRenderer->getTTFConfig();
        config.fontFilePath = fontName;
        config.fontSize = _fontSize;
        _titleRenderer->setTTFConfig(config);
    } else {
        _titleRenderer->setSystemFontName(fontName);
        _titleRenderer->setSystemFontSize(_fontSize);
    }
}

std::string Button::getTitleFontName() const { return _fontName; }

void Button::setTitleAlignment(TextHAlignment hAlignment) {
    createTitleRendererIfNeeded();
    _titleRenderer->setHorizontalAlignment(hAlignment);
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    createTitleRendererIfNeeded();
    _titleRenderer->setAlignment(hAlignment, vAlignment);
}

void Button::setTitleLabel(Label* label) {
    // Going on with the same label would remove it, and perhaps free it, before adding it again.
    if (label == _titleRenderer) return;
    if (_titleRenderer) removeProtectedChild(_titleRenderer, true);
    // Null leaves the button without a title; the next title setter that needs a label makes a new
    // one.
    _titleRenderer = label;
    if (label) {
        if (label->getParent()) label->removeFromParent();
        addProtectedChild(label, kTitleZ, -1);
        updateTitleLocation();
    }
}

void Button::copySpecialProperties(Widget* widget) {
    auto* button = dynamic_cast<Button*>(widget);
    if (!button) return;
    _prevIgnoreSize = button->_prevIgnoreSize;
    // The mode is set before the images are loaded, because loadInto picks the rendering type from
    // it.
    setScale9Enabled(button->_scale9Enabled);
    loadTextureNormal(button->_normalFileName, button->_normalTexType);
    loadTexturePressed(button->_clickedFileName, button->_pressedTexType);
    loadTextureDisabled(button->_disabledFileName, button->_disabledTexType);
    // The insets follow the images, since they are clamped to the texture sizes that the loaders
    // have just recorded.
    setCapInsetsNormalRenderer(button->_capInsetsNormal);
    setCapInsetsPressedRenderer(button->_capInsetsPressed);
    setCapInsetsDisabledRenderer(button->_capInsetsDisabled);
    // Skipped for a source without a title, because the setters below would create a label here.
    if (button->_titleRenderer) {
        _fontSize = button->_fontSize;
        setTitleText(button->getTitleText());
        setTitleFontName(button->getTitleFontName());
        setTitleFontSize(button->getTitleFontSize());
        setTitleColor(button->getTitleColor());
    }
    setPressedActionEnabled(button->_pressedActionEnabled);
    setZoomScale(button->_zoomScale);
}

}  // namespace ui
}  // namespace engine
