/*
 * Runs an editable text in two layers: an inner field that talks to the input method and a widget
 * around it. A touch on the widget attaches the field to the keyboard; typed text and deletions
 * then reach the field, which asks its own hook whether to go on, passes the change to its base
 * and reports a step through onStep. The widget turns each step into an event, resizes itself if
 * the text changed and calls its listeners. The step function captures the widget, so it must be
 * cleared before the widget goes away.
 */
#include "ui/TextField.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"
#include "base/Touch.h"
#include "platform/TextLayout.h"

namespace engine {
namespace ui {

namespace {
// Byte length of the first `chars` characters of UTF-8 text (whole characters only).
size_t bytesOfChars(const char* text, size_t len, size_t chars) {
    // A byte of the form 10xxxxxx continues a character and any other byte starts one. The loop
    // stops at the start of the character after the last wanted one, so no character is split: for
    // "aéb" (61 C3 A9 62) and two characters it returns 3. A shorter text gives its full length.
    size_t i = 0, count = 0;
    while (i < len) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == chars) break;
            ++count;
        }
        ++i;
    }
    return i;
}

// Counts the bytes that start a character, using the same test as bytesOfChars, so the two agree
// on what one character is.
size_t countChars(const char* text, size_t len) {
    size_t count = 0;
    for (size_t i = 0; i < len; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}
}  // namespace

// ---- UICCTextField -------------------------------------------------------------------------

UICCTextField* UICCTextField::create() { return create("", "", 12.0f); }

// A size of zero or less is replaced by 12 instead of making creation fail. The placeholder is set
// separately, after the base has been initialised.
UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* f = new UICCTextField();
    if (f->initWithPlaceHolder("", fontName, fontSize > 0 ? fontSize : 12.0f)) {
        if (!placeholder.empty()) f->setPlaceHolder(placeholder);
        f->autorelease();
        return f;
    }
    delete f;
    return nullptr;
}

// In these four hooks, false lets the action go on and true stops it. They only ever raise their
// flag, so a caller that polls the flags has to put them back through the setters.
bool UICCTextField::onTextFieldAttachWithIME(TextFieldTTF*) {
    setAttachWithIME(true);
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(TextFieldTTF*) {
    setDetachWithIME(true);
    return false;
}

// A lone newline passes even when the text is full, and does not raise the insert flag. Any other
// text is stopped once the count has reached an enabled maximum.
bool UICCTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, size_t nLen) {
    if (text && nLen == 1 && text[0] == '\n') return false;
    if (_maxLengthEnabled && getCharCount() >= static_cast<size_t>(_maxLength)) return true;
    setInsertText(true);
    return false;
}

bool UICCTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) {
    setDeleteBackward(true);
    return false;
}

std::size_t UICCTextField::getCharCount() const { return utf8Length(getString()); }

// Cuts the input to what still fits, so a long paste is shortened rather than rejected as a whole.
// The step is reported after the base has inserted the text, so a listener that reads the string
// finds it complete.
void UICCTextField::insertText(const char* text, size_t len) {
    if (!text) {
        log("UICCTextField::insertText: no text");
        return;
    }
    // Stops at the first zero byte and reads no further than len, so the input need not be
    // terminated.
    len = strnlen(text, len);
    if (len == 0) return;
    if (onTextFieldInsertText(this, text, len)) return;
    size_t take = len;
    if (_maxLengthEnabled && !(len == 1 && text[0] == '\n')) {
        // The min keeps the unsigned subtraction from wrapping when the text is already longer
        // than the maximum. With a maximum of 5 and 3 characters present, room is 2, and "héllo"
        // is cut to "hé", which is 3 bytes.
        const size_t room = static_cast<size_t>(_maxLength) - std::min(getCharCount(), static_cast<size_t>(_maxLength));
        take = bytesOfChars(text, len, room);
        if (take == 0) return;
    }
    TextFieldTTF::insertText(text, take);
    if (onStep) onStep(static_cast<int>(TextFieldEventType::INSERT_TEXT));
}

// Steps back over continuation bytes so that the hook is told of the whole last character: for
// "né" (6E C3 A9) start goes from 2 to 1 and the length is 2. An empty text returns early and
// reports no step.
void UICCTextField::deleteBackward() {
    const std::string& s = getString();
    if (s.empty()) return;
    size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    if (onTextFieldDeleteBackward(this, s.c_str() + start, s.size() - start)) return;
    TextFieldTTF::deleteBackward();
    if (onStep) onStep(static_cast<int>(TextFieldEventType::DELETE_BACKWARD));
}

void UICCTextField::openIME() { attachWithIME(); }
void UICCTextField::closeIME() { detachWithIME(); }

// The hook comes first and can veto; the base is then told, and the listener hears of it last,
// when the field has finished attaching. Detaching keeps the same order.
void UICCTextField::didAttachWithIME() {
    if (onTextFieldAttachWithIME(this)) return;
    TextFieldTTF::didAttachWithIME();
    if (onStep) onStep(static_cast<int>(TextFieldEventType::ATTACH_WITH_IME));
}

void UICCTextField::didDetachWithIME() {
    if (onTextFieldDetachWithIME(this)) return;
    TextFieldTTF::didDetachWithIME();
    if (onStep) onStep(static_cast<int>(TextFieldEventType::DETACH_WITH_IME));
}

// The maximum counts characters, not bytes, and a negative one becomes 0, which admits no text
// while the limit is enabled.
void UICCTextField::setMaxLength(int length) {
    if (length < 0) {
        log("UICCTextField::setMaxLength: %d raised to 0", length);
        length = 0;
    }
    _maxLength = length;
    // A text longer than the new maximum is cut to it.
    if (_maxLengthEnabled && getCharCount() > static_cast<size_t>(length)) {
        // s refers to the field's own string, but substr makes a new one, so setString never
        // receives part of the string it is replacing.
        const std::string& s = getString();
        setString(s.substr(0, bytesOfChars(s.c_str(), s.size(), static_cast<size_t>(length))));
    }
}

void UICCTextField::setPasswordEnabled(bool enable) { setSecureTextEntry(enable); }

// A style of several characters would make the shown text longer than the password, so it is
// refused and the former style stays. Bytes may be more than one: "•" takes three in UTF-8 and is
// accepted.
void UICCTextField::setPasswordStyleText(const std::string& styleText) {
    // One character shows for each character of the password.
    if (styleText.empty() || countChars(styleText.c_str(), styleText.size()) != 1) {
        log("UICCTextField::setPasswordStyleText: the style is one character");
        return;
    }
    setPasswordTextStyle(styleText);
}

void UICCTextField::setPasswordText(const std::string& text) { setString(text); }

// ---- TextField -----------------------------------------------------------------------------

TextField* TextField::create() {
    auto* t = new TextField();
    if (t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

// Font and size precede the placeholder, so its measure is taken in the final font. A size of zero
// or less is refused by setFontSize and the earlier one stays.
TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setPlaceHolder(placeholder);
    return t;
}

// onStep is cleared first because detaching reports a step, which would otherwise call the
// listeners with a widget that is half destroyed. Detaching then ends the input session before the
// field is released.
TextField::~TextField() {
    if (_textFieldRenderer) {
        _textFieldRenderer->onStep = nullptr;
        _textFieldRenderer->detachWithIME();
    }
}

std::string TextField::getDescription() const { return "<TextField | tag = " + std::to_string(_tag) + ">"; }

bool TextField::init() {
    if (!Widget::init()) return false;
    if (_textFieldRenderer) return true;  // made by an earlier init
    _textFieldRenderer = UICCTextField::create("", "", 12.0f);
    _textFieldRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Captures a bare this without retaining it, as the widget owns the field; the destructor
    // clears the function.
    _textFieldRenderer->onStep = [this](int step) { dispatchFieldEvent(static_cast<EventType>(step)); };
    addProtectedChild(_textFieldRenderer, -1, -1);
    // Touches open the keyboard, so the widget has to receive them from the start.
    setTouchEnabled(true);
    return true;
}

// The size is brought up to date before the listeners run, so they see the widget as it is after
// the edit. retain keeps the widget alive if the first listener drops the last other reference;
// without it the second callback would be read from freed memory.
void TextField::dispatchFieldEvent(EventType event) {
    if (event == EventType::INSERT_TEXT || event == EventType::DELETE_BACKWARD) updateContentSize();
    retain();
    if (_eventCallback) _eventCallback(this, event);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(event));
    release();
}

bool TextField::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    if (!_useTouchArea) return Widget::hitTest(pt, camera, p);
    // A touch area of its own, centred on the widget.
    Vec3 local;
    // Called for the local point it writes; its result is ignored, because the area tested here
    // may be larger or smaller than the widget.
    Widget::hitTest(pt, camera, &local);
    if (p) *p = local;
    // For a widget of 100 x 40 and a touch area of 140 x 60 the centre is 50, 20, so x from -20 to
    // 120 and y from -10 to 50 count as a hit, edges included.
    const float cx = _contentSize.width / 2.0f, cy = _contentSize.height / 2.0f;
    return local.x >= cx - _touchWidth / 2 && local.x <= cx + _touchWidth / 2 && local.y >= cy - _touchHeight / 2 &&
           local.y <= cy + _touchHeight / 2;
}

// The base call has to come first, since _hitted is read straight after it. A hit opens the
// keyboard, and a touch that misses closes it. The base's result is returned unchanged.
bool TextField::onTouchBegan(Touch* touch, Event* event) {
    const bool pass = Widget::onTouchBegan(touch, event);
    if (_hitted) {
        if (isFocusEnabled()) requestFocus();
        _textFieldRenderer->attachWithIME();
    } else {
        didNotSelectSelf();
    }
    return pass;
}

void TextField::didNotSelectSelf() { _textFieldRenderer->detachWithIME(); }

void TextField::attachWithIME() { _textFieldRenderer->attachWithIME(); }

void TextField::setPlaceHolder(const std::string& value) {
    _textFieldRenderer->setPlaceHolder(value);
    updateContentSize();
}
const std::string& TextField::getPlaceHolder() const { return _textFieldRenderer->getPlaceHolder(); }
const Color4B& TextField::getPlaceHolderColor() const { return _textFieldRenderer->getColorSpaceHolder(); }
void TextField::setPlaceHolderColor(const Color3B& color) { _textFieldRenderer->setColorSpaceHolder(color); }
void TextField::setPlaceHolderColor(const Color4B& color) { _textFieldRenderer->setColorSpaceHolder(color); }
const Color4B& TextField::getTextColor() const { return _textFieldRenderer->getTextColor(); }
void TextField::setTextColor(const Color4B& color) { _textFieldRenderer->setTextColor(color); }

void TextField::setFontSize(int size) {
    if (size <= 0) {
        log("TextField::setFontSize: size %d refused", size);
        return;
    }
    _fontSize = size;
    _textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    updateContentSize();
}

void TextField::setFontName(const std::string& name) {
    _fontName = name;
    _textFieldRenderer->setSystemFontName(name);
    updateContentSize();
}

// Cuts by characters when the limit is enabled, so text set from code obeys the same maximum as
// typed text: with a maximum of 2, "aéb" becomes "aé". No event is sent from here, unlike typing.
void TextField::setString(const std::string& text) {
    std::string value = text;
    if (isMaxLengthEnabled()) {
        const size_t max = static_cast<size_t>(getMaxLength());
        value = value.substr(0, bytesOfChars(value.c_str(), value.size(), max));
    }
    _textFieldRenderer->setString(value);
    updateContentSize();
}

const std::string& TextField::getString() const { return _textFieldRenderer->getString(); }
void TextField::setMaxLengthEnabled(bool enable) { _textFieldRenderer->setMaxLengthEnabled(enable); }
bool TextField::isMaxLengthEnabled() const { return _textFieldRenderer->isMaxLengthEnabled(); }
void TextField::setMaxLength(int length) { _textFieldRenderer->setMaxLength(length); }
int TextField::getMaxLength() const { return _textFieldRenderer->getMaxLength(); }
int TextField::getStringLength() const { return static_cast<int>(_textFieldRenderer->getCharCount()); }
void TextField::setPasswordEnabled(bool enable) { _textFieldRenderer->setPasswordEnabled(enable); }
bool TextField::isPasswordEnabled() const { return _textFieldRenderer->isPasswordEnabled(); }
// A std::string cannot be built from a null pointer, so null is replaced before the call.
void TextField::setPasswordStyleText(const char* styleText) {
    _textFieldRenderer->setPasswordStyleText(styleText ? styleText : "");
}
const char* TextField::getPasswordStyleText() const { return _textFieldRenderer->getPasswordTextStyle().c_str(); }
bool TextField::getAttachWithIME() const { return _textFieldRenderer->getAttachWithIME(); }
void TextField::setAttachWithIME(bool v) { _textFieldRenderer->setAttachWithIME(v); }
bool TextField::getDetachWithIME() const { return _textFieldRenderer->getDetachWithIME(); }
void TextField::setDetachWithIME(bool v) { _textFieldRenderer->setDetachWithIME(v); }
bool TextField::getInsertText() const { return _textFieldRenderer->getInsertText(); }
void TextField::setInsertText(bool v) { _textFieldRenderer->setInsertText(v); }
bool TextField::getDeleteBackward() const { return _textFieldRenderer->getDeleteBackward(); }
void TextField::setDeleteBackward(bool v) { _textFieldRenderer->setDeleteBackward(v); }

// Lifts the text area, measures and restores it. The area is copied first, as setting the
// dimensions to 0 overwrites the field's own value.
Size TextField::getAutoRenderSize() {
    const Size area = _textFieldRenderer->getDimensions();
    _textFieldRenderer->setDimensions(0, 0);
    const Size natural = _textFieldRenderer->getContentSize();
    _textFieldRenderer->setDimensions(area.width, area.height);
    return natural;
}

// The area stays on the inner field: adaptRenderers here only moves the field and does not replace
// its dimensions with the widget's size.
void TextField::setTextAreaSize(const Size& size) {
    _textFieldRenderer->setDimensions(size.width, size.height);
    updateContentSize();
}

void TextField::setTextHorizontalAlignment(TextHAlignment a) {
    if (!isValidEnum(a, 0, 2)) {
        log("TextField::setTextHorizontalAlignment: unknown alignment %d refused", static_cast<int>(a));
        return;
    }
    _textFieldRenderer->setHorizontalAlignment(a);
}
TextHAlignment TextField::getTextHorizontalAlignment() const { return _textFieldRenderer->getHorizontalAlignment(); }
void TextField::setTextVerticalAlignment(TextVAlignment a) {
    if (!isValidEnum(a, 0, 2)) {
        log("TextField::setTextVerticalAlignment: unknown alignment %d refused", static_cast<int>(a));
        return;
    }
    _textFieldRenderer->setVerticalAlignment(a);
}
TextVAlignment TextField::getTextVerticalAlignment() const { return _textFieldRenderer->getVerticalAlignment(); }
void TextField::setCursorEnabled(bool enabled) { _textFieldRenderer->setCursorEnabled(enabled); }
void TextField::setCursorChar(char cursor) { _textFieldRenderer->setCursorChar(cursor); }
// The position counts characters, and one equal to the count is valid: it is the place after the
// last character. For a text of 3, a position of 7 is logged and becomes 3.
void TextField::setCursorPosition(std::size_t position) {
    const std::size_t count = _textFieldRenderer->getCharCount();
    if (position > count) {
        log("TextField::setCursorPosition: %zu is past the text's %zu characters, put at its end", position, count);
        position = count;
    }
    _textFieldRenderer->setCursorPosition(position);
}
void TextField::setCursorFromPoint(const Vec2& point, const Camera* camera) {
    _textFieldRenderer->setCursorFromPoint(point, camera);
}

Size TextField::getVirtualRendererSize() const {
    return _textFieldRenderer ? _textFieldRenderer->getContentSize() : Size::ZERO;
}
Node* TextField::getVirtualRenderer() { return _textFieldRenderer; }

// Sets the size before onSizeChanged, which centres the field by _contentSize. A widget with a
// fixed size keeps it and only has the field centred again.
void TextField::updateContentSize() {
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

// Returns quietly while the field does not exist, as a size change can arrive during the base
// init.
void TextField::adaptRenderers() {
    if (!_textFieldRenderer) return;
    _textFieldRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

// The limit is copied before the string, so setString measures the text against the model's
// maximum and not the copy's earlier one. A model of another type changes nothing.
void TextField::copySpecialProperties(Widget* widget) {
    auto* t = dynamic_cast<TextField*>(widget);
    if (!t) return;
    setFontName(t->_fontName);
    setFontSize(t->_fontSize);
    setPlaceHolder(t->getPlaceHolder());
    setMaxLengthEnabled(t->isMaxLengthEnabled());
    setMaxLength(t->getMaxLength());
    setPasswordEnabled(t->isPasswordEnabled());
    setString(t->getString());
    _eventCallback = t->_eventCallback;
    _useTouchArea = t->_useTouchArea;
    _touchWidth = t->_touchWidth;
    _touchHeight = t->_touchHeight;
}

}  // namespace ui
}  // namespace engine
