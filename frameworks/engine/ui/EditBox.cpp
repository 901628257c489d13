/*
 * Runs a text field: a label over up to three background sprites, fed by the keyboard through
 * IMEDelegate. A tap leads to openKeyboard; the attach and detach callbacks set the editing flag
 * and inform the delegate, and typed input passes through insertText and deleteBackward to
 * textChanged. Text set from code goes through setText and is not reported. Text is handled as
 * UTF-8, and length limits count characters, not bytes. Changes to the text, fonts, colours or
 * size end in refreshLabel, which sets the label up again from the stored fields.
 */
#include "ui/EditBox.h"

#include <cstring>

#include "base/Log.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace ui {

namespace {

// Counts the bytes that do not continue a character; in UTF-8, continuation bytes have the top
// bits 10. The bytes C3 A9 give 1. A letter followed by a separate combining accent counts as two.
size_t charCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Bytes of the first `chars` characters of a UTF-8 text.
size_t bytesOfChars(const std::string& s, size_t chars) {
    // For characters of 1, 2 and 3 bytes, chars = 2 gives 3. A count beyond the end gives the full
    // size, and well-formed text is not cut inside a character.
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite) {
    auto* box = new EditBox();
    if (box->initWithSizeAndBackgroundSprite(size, normalSprite, pressedSprite, disabledSprite)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    return create(size, normalImage, "", "", texType);
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                         const std::string& disabledImage, TextureResType texType) {
    auto* box = new EditBox();
    if (box->initWithSizeAndTexture(size, normalImage, pressedImage, disabledImage, texType)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // Still attached: the dispatcher must not call a box that is gone (nor its delegate).
    _delegate = nullptr;
    if (_editing) IMEDelegate::detachWithIME();
    // Balances the retain in setDelegate.
    if (_delegateRef) _delegateRef->release();
}

// Holds a delegate that is also a Ref. Another kind is not held, so its owner must clear it here
// before destroying it.
void EditBox::setDelegate(EditBoxDelegate* delegate) {
    Ref* ref = dynamic_cast<Ref*>(delegate);
    // Retaining first matters when the same delegate is set again: a count of 1 goes to 2 and back
    // to 1, where the other order would destroy it.
    if (ref) ref->retain();
    if (_delegateRef) _delegateRef->release();
    _delegateRef = ref;
    _delegate = delegate;
}

// The label marks the one-time setup as done, so a further call just applies the new size.
bool EditBox::initCommon(const Size& size) {
    if (!_label) {
        if (!Widget::init()) return false;
        // The box has the size it is given, whatever its background's.
        ignoreContentAdaptWithSize(false);
        _label = Label::createWithSystemFont("", _fontName, static_cast<float>(_fontSize));
        if (!_label) return false;
        // With the anchor at the left middle, the x that refreshLabel sets is the label's left
        // edge.
        _label->setAnchorPoint(Vec2(0.0f, 0.5f));
        // Drawn above the backgrounds, which setBackground adds at z -1.
        addProtectedChild(_label, 1, -1);
        setTouchEnabled(true);
    }
    setContentSize(size);
    refreshLabel();
    return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
    return initWithSizeAndBackgroundSprite(size, normalSprite, nullptr, nullptr);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                              TextureResType texType) {
    return initWithSizeAndTexture(size, normalImage, "", "", texType);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                                              Scale9Sprite* disabledSprite) {
    if (!initCommon(size)) return false;
    setBackground(_backgroundNormal, normalSprite, _capInsetsNormal);
    setBackground(_backgroundPressed, pressedSprite, _capInsetsPressed);
    setBackground(_backgroundDisabled, disabledSprite, _capInsetsDisabled);
    // setBackground adds sprites hidden and unsized, so sizing and choosing one to show must
    // follow.
    onSizeChanged();
    showBackground(_enabled ? _backgroundNormal : _backgroundDisabled);
    return true;
}

bool EditBox::initWithSizeAndTexture(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                                     const std::string& disabledImage, TextureResType texType) {
    if (!initCommon(size)) return false;
    loadTextures(normalImage, pressedImage, disabledImage, texType);
    return true;
}

// The slot refers to one of the three background members, so the stored pointer and the child are
// replaced together. A null sprite empties the slot.
void EditBox::setBackground(Scale9Sprite*& slot, Scale9Sprite* sprite, const Rect& insets) {
    // Removing and adding back the same sprite could drop its last reference in between.
    if (slot == sprite) return;
    if (slot) removeProtectedChild(slot);
    slot = sprite;
    if (!slot) return;
    if (slot->getParent()) slot->removeFromParent();
    slot->setAnchorPoint(Vec2::ZERO);
    // Zero insets count as not set, and the sprite keeps its own.
    if (!(insets == Rect::ZERO)) slot->setCapInsets(insets);
    addProtectedChild(slot, -1, -1);
    slot->setVisible(false);
}

// On an empty name, an unknown type or a failed load, the old background stays in place.
void EditBox::loadTexture(Scale9Sprite*& slot, const std::string& file, TextureResType type, const Rect& insets) {
    if (file.empty()) return;
    if (!isValidEnum(type, 0, 1)) {
        log("EditBox: unknown texture type %d refused", static_cast<int>(type));
        return;
    }
    Scale9Sprite* sprite =
        type == TextureResType::LOCAL ? Scale9Sprite::create(file) : Scale9Sprite::createWithSpriteFrameName(file);
    if (!sprite) {
        log("EditBox: texture \"%s\" not loaded", file.c_str());
        return;
    }
    setBackground(slot, sprite, insets);
    onSizeChanged();
    // Chosen again because the new sprite arrives hidden and the replaced one may have been
    // showing. Disabled outranks highlighted.
    showBackground(!_enabled ? _backgroundDisabled : _highlight ? _backgroundPressed : _backgroundNormal);
}

void EditBox::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(pressed, texType);
    loadTextureDisabled(disabled, texType);
}

void EditBox::loadTextureNormal(const std::string& normal, TextureResType texType) {
    loadTexture(_backgroundNormal, normal, texType, _capInsetsNormal);
}
void EditBox::loadTexturePressed(const std::string& pressed, TextureResType texType) {
    loadTexture(_backgroundPressed, pressed, texType, _capInsetsPressed);
}
void EditBox::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    loadTexture(_backgroundDisabled, disabled, texType, _capInsetsDisabled);
}

void EditBox::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}
void EditBox::setCapInsetsNormalRenderer(const Rect& capInsets) {
    // Stored as well as applied, so that a sprite loaded later gets the same insets from
    // setBackground.
    _capInsetsNormal = capInsets;
    if (_backgroundNormal) _backgroundNormal->setCapInsets(capInsets);
}
void EditBox::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = capInsets;
    if (_backgroundPressed) _backgroundPressed->setCapInsets(capInsets);
}
void EditBox::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = capInsets;
    if (_backgroundDisabled) _backgroundDisabled->setCapInsets(capInsets);
}

void EditBox::showBackground(Scale9Sprite* sprite) {
    // A missing look falls back to the normal one.
    if (!sprite) sprite = _backgroundNormal;
    // If there is no normal background either, nothing is shown.
    for (Scale9Sprite* s : {_backgroundNormal, _backgroundPressed, _backgroundDisabled})
        if (s) s->setVisible(s == sprite);
}

void EditBox::onPressStateChangedToNormal() { showBackground(_backgroundNormal); }
void EditBox::onPressStateChangedToPressed() { showBackground(_backgroundPressed); }
void EditBox::onPressStateChangedToDisabled() { showBackground(_backgroundDisabled); }

void EditBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    // An open keyboard would go on sending text to a disabled box, so editing is ended.
    if (!enabled && _editing) closeKeyboard();
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    onSizeChanged();
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Scale9Sprite* s : {_backgroundNormal, _backgroundPressed, _backgroundDisabled})
        if (s) s->setPreferredSize(_contentSize);
    refreshLabel();
}

// Returns a reference to a member. For a password that is _displayed, which the next call
// rewrites, so copy it if it has to last. The placeholder is shown unmasked.
const std::string& EditBox::getDisplayedText() const {
    if (_text.empty()) return _placeholder;
    if (_inputFlag == InputFlag::PASSWORD) {
        _displayed.clear();
        // One mark for each character: two characters stored in three bytes show two marks.
        for (size_t i = 0, n = charCount(_text); i < n; ++i) _displayed += "\xE2\x80\xA2";
        return _displayed;
    }
    return _text;
}

// The width is read after font and string are set, since it depends on both; measuring earlier
// would place the new text by the old width.
void EditBox::refreshLabel() {
    if (!_label) return;
    const bool placeholder = _text.empty();
    _label->setSystemFontName(placeholder ? _placeholderFontName : _fontName);
    _label->setSystemFontSize(static_cast<float>(placeholder ? _placeholderFontSize : _fontSize));
    _label->setString(getDisplayedText());
    const Color4B& c = placeholder ? _placeholderFontColor : _fontColor;
    _label->setTextColor(c);
    const float pad = 5.0f;
    const float w = _label->getContentSize().width;
    float x = pad;
    // In a box 200 wide with a label of 60, left gives 5, centre 70 and right 135. Text wider than
    // the box goes past its edge: 220 centred starts at -10.
    if (_alignment == TextHAlignment::CENTER)
        x = (_contentSize.width - w) / 2.0f;
    else if (_alignment == TextHAlignment::RIGHT)
        x = _contentSize.width - w - pad;
    _label->setPosition(Vec2(x, _contentSize.height / 2.0f));
}

// Cuts by characters: with a limit of 3, five letters become the first three. The delegate is not
// called, so it can use this from its own text callback without a loop.
void EditBox::setText(const char* text) {
    // The copy is made first because setMaxLength passes in the buffer of _text itself.
    std::string t = text ? text : "";
    if (_maxLength >= 0 && charCount(t) > static_cast<size_t>(_maxLength))
        t.resize(bytesOfChars(t, static_cast<size_t>(_maxLength)));
    if (t == _text) return;
    _text = t;
    refreshLabel();
}

void EditBox::setFont(const char* fontName, int fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}
void EditBox::setFontName(const char* fontName) {
    _fontName = fontName ? fontName : "";
    refreshLabel();
}
void EditBox::setFontSize(int fontSize) {
    // A refused size leaves the previous one in use.
    if (fontSize <= 0) {
        log("EditBox::setFontSize: size %d refused", fontSize);
        return;
    }
    _fontSize = fontSize;
    refreshLabel();
}
void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color)); }
void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    refreshLabel();
}
void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}
void EditBox::setPlaceholderFontName(const char* fontName) {
    _placeholderFontName = fontName ? fontName : "";
    refreshLabel();
}
void EditBox::setPlaceholderFontSize(int fontSize) {
    if (fontSize <= 0) {
        log("EditBox::setPlaceholderFontSize: size %d refused", fontSize);
        return;
    }
    _placeholderFontSize = fontSize;
    refreshLabel();
}
void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color)); }
void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderFontColor = color;
    refreshLabel();
}
void EditBox::setPlaceHolder(const char* placeholder) {
    _placeholder = placeholder ? placeholder : "";
    refreshLabel();
}

void EditBox::setInputMode(InputMode mode) {
    if (!isValidEnum(mode, 0, 6)) {
        log("EditBox::setInputMode: unknown mode %d refused", static_cast<int>(mode));
        return;
    }
    _inputMode = mode;
}
void EditBox::setMaxLength(int maxLength) {
    // Negative limits become -1, meaning no limit; 0 is a real limit and leaves no text.
    _maxLength = maxLength < 0 ? -1 : maxLength;
    // Cuts text already entered down to the new limit.
    setText(_text.c_str());
}
void EditBox::setInputFlag(InputFlag flag) {
    if (!isValidEnum(flag, 0, 5)) {
        log("EditBox::setInputFlag: unknown flag %d refused", static_cast<int>(flag));
        return;
    }
    _inputFlag = flag;
    // The password flag changes what the label shows, so it is redrawn.
    refreshLabel();
}
void EditBox::setReturnType(KeyboardReturnType type) {
    if (!isValidEnum(type, 0, 5)) {
        log("EditBox::setReturnType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    _returnType = type;
}
void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
    if (!isValidEnum(alignment, 0, 2)) {
        log("EditBox::setTextHorizontalAlignment: unknown alignment %d refused", static_cast<int>(alignment));
        return;
    }
    _alignment = alignment;
    refreshLabel();
}

// Asks for the keyboard; _editing changes when didAttachWithIME is called, not here.
void EditBox::openKeyboard() {
    if (!_enabled) return;
    attachWithIME();
}

void EditBox::closeKeyboard() { detachWithIME(); }

bool EditBox::attachWithIME() { return IMEDelegate::attachWithIME(); }
bool EditBox::detachWithIME() { return IMEDelegate::detachWithIME(); }

void EditBox::didAttachWithIME() {
    _editing = true;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIME() {
    _editing = false;
    // Detached by its own destructor: there is nobody to tell, and a box that is going cannot be
    // held (the release would delete it a second time).
    if (!_delegate || getReferenceCount() == 0) return;
    // The delegate may drop the box: keep it alive through the calls.
    retain();
    if (_delegate) {
        _delegate->editBoxEditingDidEnd(this);
        _delegate->editBoxEditingDidEndWithAction(this, EditBoxEndAction::UNKNOWN);
    }
    release();
}

// The label is updated first, so the delegate finds it showing the new text.
void EditBox::textChanged() {
    refreshLabel();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

// Takes input up to the first newline, which acts as the return key, and drops what follows. With
// "hi", a newline and "you", the box adds "hi", reports the change and then the return.
void EditBox::insertText(const char* text, size_t len) {
    if (!text || len == 0) return;
    // Stops at a null byte within len and does not read past len if there is none.
    std::string in(text, strnlen(text, len));
    const size_t nl = in.find('\n');
    const bool isReturn = nl != std::string::npos;
    if (isReturn) in.resize(nl);
    if (!in.empty()) {
        if (_maxLength >= 0) {
            const size_t have = charCount(_text);
            // The comparison guards the unsigned subtraction, which would wrap to a huge number if
            // the text were over the limit. With a limit of 5 and 3 characters present, room is 2.
            const size_t room = have >= static_cast<size_t>(_maxLength) ? 0 : static_cast<size_t>(_maxLength) - have;
            in.resize(bytesOfChars(in, room));
        }
        if (!in.empty()) {
            _text += in;
            textChanged();
        }
    }
    if (isReturn) {
        // The delegate may drop the box in editBoxReturn, while closeKeyboard still needs it.
        retain();
        if (_delegate) _delegate->editBoxReturn(this);
        closeKeyboard();
        release();
    }
}

// Steps back over continuation bytes to the last character's first byte. With the bytes 61 C3 A9,
// start goes from 2 to 1 and both bytes of the character are erased, leaving 61.
void EditBox::deleteBackward() {
    if (_text.empty()) return;
    size_t start = _text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(_text[start]) & 0xC0) == 0x80) --start;
    _text.erase(start);
    textChanged();
}

void EditBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    openKeyboard();
}

// Gives the new box this one's size and a label; no background is set here.
Widget* EditBox::createCloneInstance() {
    auto* box = new EditBox();
    box->initCommon(_contentSize);
    box->autorelease();
    return box;
}

}  // namespace ui
}  // namespace engine
