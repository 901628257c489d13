/*
 * Implements three text widgets that each wrap one label held as a protected child. Setters change
 * the label and, where its measure may change, call updateContentSize, which takes over the
 * label's size if the widget ignores its own and then runs onSizeChanged and adaptRenderers to fit
 * and centre the label. In a widget of fixed size, the plain text wraps its label to the widget,
 * whereas the character-map and bitmap-font texts stretch theirs. The label is made in init, so
 * setters need a successful init first; the functions that the base class may reach earlier check
 * for a null label.
 */
#include "ui/Text.h"

#include "2d/Label.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/TextLayout.h"

namespace engine {
namespace ui {

namespace {
// Shared by the create functions: the object joins the autorelease pool only once initCall
// succeeds. After a failure it is in no pool, so it can be deleted directly and the caller gets
// null.
template <typename T, typename F>
T* makeText(F&& initCall) {
    auto* t = new T();
    if (initCall(t)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

// Works because each label here has its anchor at 0.5, 0.5: for a widget of 200 x 40 the label's
// middle lands at 100, 20.
void placeCentred(Node* renderer, const Size& size) {
    renderer->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f));
}
}  // namespace

// ---- Text ----------------------------------------------------------------------------------

Text* Text::create() {
    return makeText<Text>([](Text* t) { return t->init(); });
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return makeText<Text>([&](Text* t) { return t->init(text, fontName, fontSize); });
}

std::string Text::getDescription() const { return "<Text | tag = " + std::to_string(_tag) + ">"; }

// Widget::init runs before the label exists, so callbacks it triggers must cope with a null
// _labelRenderer. A repeated init keeps the first label rather than adding a second child. The
// closing setFontSize hands the default size to the label and takes the first measure.
bool Text::init() {
    if (!Widget::init()) return false;
    if (_labelRenderer) return true;  // made by an earlier init
    _labelRenderer = Label::create();
    _labelRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelRenderer, -1, -1);
    setFontSize(_fontSize);
    return true;
}

// Font and size go in before the string, so the string's measure is taken in its final font. A
// refused size leaves the default in place and does not make init fail.
bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!init()) return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(text);
    return true;
}

// The comparison is with the label's own string, as this class keeps no copy. An unchanged text
// skips the new layout.
void Text::setString(const std::string& text) {
    if (text == _labelRenderer->getString()) return;
    _labelRenderer->setString(text);
    updateContentSize();
}

const std::string& Text::getString() const { return _labelRenderer->getString(); }

ssize_t Text::getStringLength() const { return static_cast<ssize_t>(utf8Length(_labelRenderer->getString())); }

// Written as a negated test so that NaN is refused along with zero and negative sizes; a plain
// size <= 0 would let NaN through. _type decides which of the label's two size settings is used,
// so it has to match the font last set.
void Text::setFontSize(float size) {
    if (!(size > 0.0f)) {
        log("Text::setFontSize: size %g refused", static_cast<double>(size));
        return;
    }
    _fontSize = size;
    if (_type == Type::SYSTEM) {
        _labelRenderer->setSystemFontSize(size);
    } else {
        // The config is read, altered and written back so that the font file and the other
        // settings survive a change of size.
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        _labelRenderer->setTTFConfig(config);
    }
    updateContentSize();
}

// The name counts as a font file only if it has something before a lower-case ".ttf" and the file
// exists; "Arial" or a missing "a.ttf" goes to the system font. The length test comes first, since
// compare would throw for a name shorter than four characters.
void Text::setFontName(const std::string& name) {
    const bool ttf =
        name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0 && FileUtils::getInstance()->isFileExist(name);
    if (ttf) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = _fontSize;
        // _type changes only after the label has accepted the file. If loading fails, the name is
        // tried as a system font, and _type follows so that later size changes go to the right
        // setting.
        if (_labelRenderer->setTTFConfig(config)) {
            _type = Type::TTF;
        } else {
            _labelRenderer->setSystemFontName(name);
            _type = Type::SYSTEM;
        }
    } else {
        _labelRenderer->setSystemFontName(name);
        _labelRenderer->setSystemFontSize(_fontSize);
        _type = Type::SYSTEM;
    }
    _fontName = name;
    updateContentSize();
}

// Measures the text without a text area: dimensions of 0, 0 lift the limits, the label is
// measured, and the old area is put back. The area is held as a copy because the first
// setDimensions overwrites the label's own value. The widget's content size is not touched.
Size Text::getAutoRenderSize() {
    const Size area = _labelRenderer->getDimensions();
    _labelRenderer->setDimensions(0, 0);
    const Size natural = _labelRenderer->getContentSize();
    _labelRenderer->setDimensions(area.width, area.height);
    return natural;
}

void Text::setTextAreaSize(const Size& size) {
    _labelRenderer->setDimensions(size.width, size.height);
    if (!_ignoreSize) _customSize = size;
    updateContentSize();
}

const Size& Text::getTextAreaSize() const { return _labelRenderer->getDimensions(); }

// An enum variable can hold a number that has no name, for instance after a cast from int, so the
// value is checked before the label gets it. A refused value leaves the current alignment as it
// was.
void Text::setTextHorizontalAlignment(TextHAlignment a) {
    if (!isValidEnum(a, 0, 2)) {
        log("Text::setTextHorizontalAlignment: unknown alignment %d refused", static_cast<int>(a));
        return;
    }
    _labelRenderer->setHorizontalAlignment(a);
}
TextHAlignment Text::getTextHorizontalAlignment() const { return _labelRenderer->getHorizontalAlignment(); }
void Text::setTextVerticalAlignment(TextVAlignment a) {
    if (!isValidEnum(a, 0, 2)) {
        log("Text::setTextVerticalAlignment: unknown alignment %d refused", static_cast<int>(a));
        return;
    }
    _labelRenderer->setVerticalAlignment(a);
}
TextVAlignment Text::getTextVerticalAlignment() const { return _labelRenderer->getVerticalAlignment(); }

void Text::setTextColor(const Color4B& color) { _labelRenderer->setTextColor(color); }
const Color4B& Text::getTextColor() const { return _labelRenderer->getTextColor(); }

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}
// An outline can change the label's measure, so the widget is sized again here and when effects
// are removed.
void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
    updateContentSize();
}
void Text::enableGlow(const Color4B& glowColor) { _labelRenderer->enableGlow(glowColor); }
void Text::disableEffect() {
    _labelRenderer->disableEffect();
    updateContentSize();
}
void Text::disableEffect(LabelEffect effect) {
    // The upper bound rests on ALL being the highest value of LabelEffect; an effect numbered
    // after it would be refused here.
    if (!isValidEnum(effect, 0, static_cast<int>(LabelEffect::ALL))) {
        log("Text::disableEffect: unknown effect %d refused", static_cast<int>(effect));
        return;
    }
    _labelRenderer->disableEffect(effect);
    updateContentSize();
}
bool Text::isShadowEnabled() const { return _labelRenderer->isShadowEnabled(); }
Size Text::getShadowOffset() const { return _labelRenderer->getShadowOffset(); }
float Text::getShadowBlurRadius() const { return _labelRenderer->getShadowBlurRadius(); }
Color4B Text::getShadowColor() const { return Color4B(_labelRenderer->getShadowColor()); }
int Text::getOutlineSize() const { return static_cast<int>(_labelRenderer->getOutlineSize()); }
LabelEffect Text::getLabelEffectType() const { return _labelRenderer->getLabelEffectType(); }
Color4B Text::getEffectColor() const { return Color4B(_labelRenderer->getEffectColor()); }
Sprite* Text::getLetter(int index) { return _labelRenderer->getLetter(index); }
void Text::setBlendFunc(const BlendFunc& blendFunc) { _labelRenderer->setBlendFunc(blendFunc); }
const BlendFunc& Text::getBlendFunc() const { return _labelRenderer->getBlendFunc(); }

// Reports zero while there is no label, so the base class may ask before init has finished.
Size Text::getVirtualRendererSize() const { return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO; }
Node* Text::getVirtualRenderer() { return _labelRenderer; }

// The size is taken over before onSizeChanged, because adaptRenderers reads _contentSize to place
// the label. onSizeChanged runs even when the widget keeps a fixed size, as the label may need
// fitting again.
void Text::updateContentSize() {
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

// With a fixed size, the label gets the widget's size as its text area, so text is laid out within
// it instead of being scaled. When the size is ignored, the dimensions are left alone and only the
// position is set.
void Text::adaptRenderers() {
    if (!_labelRenderer) return;
    if (!_ignoreSize) _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
    placeCentred(_labelRenderer, _contentSize);
}

void Text::onPressStateChangedToNormal() {
    if (!_labelRenderer) return;  // not made yet (during the base init)
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(1.0f);
}

// With the default offset of 0.5 a pressed text is drawn at 1.5 times its size; the return to
// normal sets 1. Only the label is scaled, so the widget's content size stays the same.
void Text::onPressStateChangedToPressed() {
    if (!_labelRenderer) return;  // not made yet (during the base init)
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(1.0f + _onSelectedScaleOffset);
}

// A model of another type is ignored. The font name comes first, since it settles _type, and the
// size that follows is then applied to the right kind of font.
void Text::copySpecialProperties(Widget* widget) {
    auto* t = dynamic_cast<Text*>(widget);
    if (!t) return;
    setFontName(t->_fontName);
    setFontSize(t->_fontSize);
    setTextColor(t->getTextColor());
    setString(t->getString());
    setTouchScaleChangeEnabled(t->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(t->getTextHorizontalAlignment());
    setTextVerticalAlignment(t->getTextVerticalAlignment());
    setTextAreaSize(t->getTextAreaSize());
}

// ---- TextAtlas -----------------------------------------------------------------------------

TextAtlas* TextAtlas::create() {
    return makeText<TextAtlas>([](TextAtlas* t) { return t->init(); });
}

TextAtlas* TextAtlas::create(const std::string& value, const std::string& file, int w, int h,
                             const std::string& start) {
    return makeText<TextAtlas>([&](TextAtlas* t) {
        if (!t->init()) return false;
        t->setProperty(value, file, w, h, start);
        return true;
    });
}

// No font or text is set here: the label stays blank until setProperty supplies a character map.
bool TextAtlas::init() {
    if (!Widget::init()) return false;
    if (_labelAtlasRenderer) return true;  // made by an earlier init
    _labelAtlasRenderer = Label::create();
    _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelAtlasRenderer, -1, -1);
    return true;
}

// Cell sizes are checked before any field is written, so a refused call leaves the former map and
// text whole. A map that fails to load is only logged: the fields already hold the new values, and
// the string is still passed on.
void TextAtlas::setProperty(const std::string& value, const std::string& file, int w, int h, const std::string& start) {
    if (w <= 0 || h <= 0) {
        log("TextAtlas::setProperty: cell size %d x %d refused", w, h);
        return;
    }
    _stringValue = value;
    _charMapFileName = file;
    _itemWidth = w;
    _itemHeight = h;
    _startCharMap = start;
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xE9 gives 233, not -23. A
    // start of "0" gives 48, so the first cell is drawn for character 48, the next for 49, and so
    // on.
    const int first = start.empty() ? 0 : static_cast<unsigned char>(start[0]);
    if (!_labelAtlasRenderer->setCharMap(file, w, h, first))
        log("TextAtlas::setProperty: cannot load %s", file.c_str());
    _labelAtlasRenderer->setString(value);
    updateContentSize();
}

// Compared with the stored string, which setProperty also writes, so both ways of setting the text
// agree on what is current.
void TextAtlas::setString(const std::string& value) {
    if (value == _stringValue) return;
    _stringValue = value;
    _labelAtlasRenderer->setString(value);
    updateContentSize();
}

const std::string& TextAtlas::getString() const { return _stringValue; }
ssize_t TextAtlas::getStringLength() const { return static_cast<ssize_t>(utf8Length(_stringValue)); }
Size TextAtlas::getVirtualRendererSize() const {
    return _labelAtlasRenderer ? _labelAtlasRenderer->getContentSize() : Size::ZERO;
}
Node* TextAtlas::getVirtualRenderer() { return _labelAtlasRenderer; }

void TextAtlas::updateContentSize() {
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

void TextAtlas::adaptRenderers() {
    if (!_labelAtlasRenderer) return;
    // Scaled to the widget unless it takes the text's own size.
    const Size natural = _labelAtlasRenderer->getContentSize();
    // An unloaded map or a blank text can measure zero, and dividing by that would give an
    // infinite or undefined scale. Otherwise each axis is scaled on its own: a 100 x 20 text in a
    // 200 x 30 widget gets 2 and 1.5, so its proportions may change.
    if (_ignoreSize || natural.width <= 0 || natural.height <= 0) {
        _labelAtlasRenderer->setScale(1.0f);
    } else {
        _labelAtlasRenderer->setScaleX(_contentSize.width / natural.width);
        _labelAtlasRenderer->setScaleY(_contentSize.height / natural.height);
    }
    placeCentred(_labelAtlasRenderer, _contentSize);
}

// The five values go over in one call. A model that never had a map has cells of 0 x 0, so the
// call is refused and the copy stays blank.
void TextAtlas::copySpecialProperties(Widget* widget) {
    if (auto* t = dynamic_cast<TextAtlas*>(widget))
        setProperty(t->_stringValue, t->_charMapFileName, t->_itemWidth, t->_itemHeight, t->_startCharMap);
}

// ---- TextBMFont ----------------------------------------------------------------------------

TextBMFont* TextBMFont::create() {
    return makeText<TextBMFont>([](TextBMFont* t) { return t->init(); });
}

// A font that fails to load does not make creation fail: the widget is returned with its text
// stored but not shown.
TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    return makeText<TextBMFont>([&](TextBMFont* t) {
        if (!t->init()) return false;
        t->setFntFile(filename);
        t->setString(text);
        return true;
    });
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    if (_labelBMFontRenderer) return true;  // made by an earlier init
    _labelBMFontRenderer = Label::create();
    _labelBMFontRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelBMFontRenderer, -1, -1);
    return true;
}

// The name and the flag are written only after a successful load, so after a failure _fntFileName
// still names the font in use. An empty name is ignored; resetRender is the way back to no font.
void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) return;
    if (!_labelBMFontRenderer->setBMFontFilePath(fileName)) {
        log("TextBMFont::setFntFile: cannot load %s", fileName.c_str());
        return;
    }
    _fntFileName = fileName;
    _fntFileHasInit = true;
    // Shows a text that was set before the font, which setString had only stored.
    _labelBMFontRenderer->setString(_stringValue);
    updateContentSize();
}

// Without a font the value is kept for setFntFile to pass on. The label is not touched until then,
// so font and text may be set in either order.
void TextBMFont::setString(const std::string& value) {
    if (value == _stringValue) return;
    _stringValue = value;
    if (!_fntFileHasInit) return;
    _labelBMFontRenderer->setString(value);
    updateContentSize();
}

const std::string& TextBMFont::getString() const { return _stringValue; }
ssize_t TextBMFont::getStringLength() const { return static_cast<ssize_t>(utf8Length(_stringValue)); }

// The label is replaced by a fresh one, which drops its font along with it. The old pointer is
// dangling after the removal, so it is reassigned at once. _stringValue is kept on purpose: the
// next setFntFile shows the same text again.
void TextBMFont::resetRender() {
    removeProtectedChild(_labelBMFontRenderer, true);
    _labelBMFontRenderer = Label::create();
    _labelBMFontRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelBMFontRenderer, -1, -1);
    _fntFileName.clear();
    _fntFileHasInit = false;
    updateContentSize();
}

// Reports zero until a font has loaded, whatever the label itself measures, so a widget that
// ignores its size collapses after resetRender.
Size TextBMFont::getVirtualRendererSize() const {
    return _labelBMFontRenderer && _fntFileHasInit ? _labelBMFontRenderer->getContentSize() : Size::ZERO;
}
Node* TextBMFont::getVirtualRenderer() { return _labelBMFontRenderer; }

void TextBMFont::updateContentSize() {
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

// Stretches the label to a fixed widget size, each axis by itself, and falls back to scale 1 when
// the label measures zero and there is nothing to divide by.
void TextBMFont::adaptRenderers() {
    if (!_labelBMFontRenderer) return;
    const Size natural = _labelBMFontRenderer->getContentSize();
    if (_ignoreSize || natural.width <= 0 || natural.height <= 0) {
        _labelBMFontRenderer->setScale(1.0f);
    } else {
        _labelBMFontRenderer->setScaleX(_contentSize.width / natural.width);
        _labelBMFontRenderer->setScaleY(_contentSize.height / natural.height);
    }
    placeCentred(_labelBMFontRenderer, _contentSize);
}

// A model without a font passes an empty name, which setFntFile ignores; its text is still copied
// and waits for a font.
void TextBMFont::copySpecialProperties(Widget* widget) {
    if (auto* t = dynamic_cast<TextBMFont*>(widget)) {
        setFntFile(t->_fntFileName);
        setString(t->_stringValue);
    }
}

}  // namespace ui
}  // namespace engine
