#include "2d/Label.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Lines of the text, as UTF-8 lengths.
std::vector<size_t> lineLengths(const std::string& s) {
    std::vector<size_t> lines(1, 0);
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n')
            lines.push_back(0);
        else if ((c & 0xC0) != 0x80)
            ++lines.back();
    }
    return lines;
}

}  // namespace

Label* Label::create() { ENGINE_CREATE_PLAIN(Label) }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label(hAlignment, vAlignment);
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label(hAlignment, vAlignment);
    if (label->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    Label* label = new Label(hAlignment);
    if (label->initWithTTF(ttfConfig, text, hAlignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, const TextHAlignment& hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    Label* label = new Label(hAlignment);
    if (label->setBMFontFilePath(bmfontPath, imageOffset)) {
        label->setMaxLineWidth(static_cast<float>(maxLineWidth));
        label->setString(text);
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Label* label = new Label();
    if (label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    Label* label = new Label();
    if (label->setCharMap(texture, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    Label* label = new Label();
    if (label->setCharMap(plistFile)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment) : _hAlignment(hAlignment), _vAlignment(vAlignment) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
}

Label::~Label() {
    for (auto& kv : _letters) kv.second->release();
    if (_charMapTexture) _charMapTexture->release();
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TTFConfig config(fontFilePath, fontSize);
    if (!setTTFConfig(config)) return false;
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(hAlignment, vAlignment);
    setString(text);
    return true;
}

bool Label::initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth) {
    if (!setTTFConfig(ttfConfig)) return false;
    setMaxLineWidth(static_cast<float>(maxLineWidth));
    setAlignment(hAlignment, _vAlignment);
    setString(text);
    return true;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    if (ttfConfig.fontFilePath.empty() || !FileUtils::getInstance()->isFileExist(ttfConfig.fontFilePath)) {
        log("Label: font file %s not found", ttfConfig.fontFilePath.c_str());
        return false;
    }
    _fontConfig = ttfConfig;
    _currentLabelType = LabelType::TTF;
    if (ttfConfig.outlineSize > 0) _outlineSize = static_cast<float>(ttfConfig.outlineSize);
    _contentDirty = true;
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    if (bmfontFilePath.empty() || !FileUtils::getInstance()->isFileExist(bmfontFilePath)) {
        log("Label: bitmap font %s not found", bmfontFilePath.c_str());
        return false;
    }
    _bmFontPath = bmfontFilePath;
    _bmImageOffset = imageOffset;
    if (fontSize > 0) _bmFontSize = fontSize;
    _currentLabelType = LabelType::BMFONT;
    _contentDirty = true;
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!texture) return false;
    _charMapFile = charMapFile;
    return setCharMap(texture, itemWidth, itemHeight, startCharMap);
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) {
        log("Label::setCharMap: a texture and a positive item size are needed");
        return false;
    }
    texture->retain();
    if (_charMapTexture) _charMapTexture->release();
    _charMapTexture = texture;
    _charMapItemWidth = itemWidth;
    _charMapItemHeight = itemHeight;
    _charMapStart = startCharMap;
    _currentLabelType = LabelType::CHARMAP;
    _contentDirty = true;
    return true;
}

bool Label::setCharMap(const std::string& plistFile) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plistFile);
    if (dict.empty()) {
        log("Label::setCharMap: cannot read %s", plistFile.c_str());
        return false;
    }
    auto num = [&](const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? 0 : it->second.asInt();
    };
    if (num("version") != 1) {
        log("Label::setCharMap: unsupported version in %s", plistFile.c_str());
        return false;
    }
    auto tex = dict.find("textureFilename");
    if (tex == dict.end()) return false;
    std::string dir = plistFile.substr(0, plistFile.find_last_of('/') + 1);
    return setCharMap(dir + tex->second.asString(), num("itemWidth"), num("itemHeight"), num("firstChar"));
}

void Label::setSystemFontName(const std::string& font) {
    _systemFont = font;
    if (_currentLabelType == LabelType::STRING_TEXTURE) _contentDirty = true;
}

void Label::setSystemFontSize(float fontSize) {
    _systemFontSize = fontSize;
    _contentDirty = true;
}

void Label::setString(const std::string& text) {
    if (text == _utf8Text) return;
    _utf8Text = text;
    for (auto& kv : _letters) kv.second->release();
    _letters.clear();
    _contentDirty = true;
}

int Label::getStringNumLines() { return static_cast<int>(lineLengths(_utf8Text).size()); }

int Label::getStringLength() { return static_cast<int>(utf8Length(_utf8Text)); }

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = Color4F(shadowColor);
    _shadowOffset = offset;
    _shadowBlurRadius = static_cast<float>(blurRadius);
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _effectColor = Color4F(outlineColor);
    if (outlineSize > 0) _outlineSize = static_cast<float>(outlineSize);
    _currLabelEffect = LabelEffect::OUTLINE;
}

void Label::enableGlow(const Color4B& glowColor) {
    _effectColor = Color4F(glowColor);
    _currLabelEffect = LabelEffect::GLOW;
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect) {
    switch (effect) {
    case LabelEffect::NORMAL:
        break;
    case LabelEffect::OUTLINE:
        if (_currLabelEffect == LabelEffect::OUTLINE) _currLabelEffect = LabelEffect::NORMAL;
        _outlineSize = 0.0f;
        break;
    case LabelEffect::SHADOW:
        _shadowEnabled = false;
        break;
    case LabelEffect::GLOW:
        if (_currLabelEffect == LabelEffect::GLOW) _currLabelEffect = LabelEffect::NORMAL;
        break;
    case LabelEffect::ITALICS:
        _italicsEnabled = false;
        break;
    case LabelEffect::BOLD:
        _boldEnabled = false;
        break;
    case LabelEffect::UNDERLINE:
        _underlineEnabled = false;
        break;
    case LabelEffect::STRIKETHROUGH:
        _strikethroughEnabled = false;
        break;
    case LabelEffect::ALL:
        _currLabelEffect = LabelEffect::NORMAL;
        _outlineSize = 0.0f;
        _shadowEnabled = false;
        _italicsEnabled = _boldEnabled = _underlineEnabled = _strikethroughEnabled = false;
        break;
    }
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _contentDirty = true;
}

void Label::setMaxLineWidth(float maxLineWidth) {
    if (_labelWidth == 0 && _maxLineWidth != maxLineWidth) {
        _maxLineWidth = maxLineWidth;
        _contentDirty = true;
    }
}

void Label::setBMFontSize(float fontSize) {
    _bmFontSize = fontSize;
    _contentDirty = true;
}

void Label::setDimensions(float width, float height) {
    if (_overflow == Overflow::RESIZE_HEIGHT) height = 0;
    _labelWidth = width;
    _labelHeight = height;
    _labelDimensions = Size(width, height);
    _maxLineWidth = width;
    _contentDirty = true;
}

float Label::getRenderingFontSize() const {
    switch (_currentLabelType) {
    case LabelType::TTF:
        return _fontConfig.fontSize;
    case LabelType::BMFONT:
        return _bmFontSize > 0 ? _bmFontSize : 12.0f;
    case LabelType::CHARMAP:
        return static_cast<float>(_charMapItemHeight);
    default:
        return _systemFontSize;
    }
}

float Label::getLineHeight() const { return _lineHeight > 0 ? _lineHeight : getRenderingFontSize() * 1.2f; }

void Label::computeContentSize() const {
    std::vector<size_t> lines = lineLengths(_utf8Text);
    size_t longest = 0;
    for (size_t n : lines) longest = std::max(longest, n);
    float charWidth =
        _currentLabelType == LabelType::CHARMAP ? static_cast<float>(_charMapItemWidth) : getRenderingFontSize() * 0.5f;
    float width = _utf8Text.empty() ? 0.0f : longest * (charWidth + _additionalKerning);
    float lineCount = static_cast<float>(lines.size());
    float height = _utf8Text.empty() ? 0.0f : lineCount * getLineHeight() + (lineCount - 1) * _lineSpacing;
    if (_labelWidth > 0) width = _labelWidth;
    if (_labelHeight > 0) height = _labelHeight;
    Label* self = const_cast<Label*>(this);
    self->Node::setContentSize(Size(width, height));
    _contentDirty = false;
}

const Size& Label::getContentSize() const {
    if (_contentDirty) computeContentSize();
    return Node::getContentSize();
}

void Label::updateContent() { computeContentSize(); }

Sprite* Label::getLetter(int letterIndex) {
    if (letterIndex < 0 || letterIndex >= getStringLength()) return nullptr;
    auto it = _letters.find(letterIndex);
    if (it != _letters.end()) return it->second;
    Sprite* letter = Sprite::create();
    if (!letter) return nullptr;
    letter->retain();
    _letters[letterIndex] = letter;
    return letter;
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    Node::removeAllChildrenWithCleanup(cleanup);
    for (auto& kv : _letters) kv.second->release();
    _letters.clear();
}

std::string Label::getDescription() const {
    return "<Label | Tag = " + std::to_string(_tag) + ", Label = '" + _utf8Text + "'>";
}

// ---- TextFieldTTF ----

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    ENGINE_CREATE_WITH(TextFieldTTF, initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize))
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    ENGINE_CREATE_WITH(TextFieldTTF, initWithPlaceHolder(placeholder, fontName, fontSize))
}

TextFieldTTF::TextFieldTTF() = default;

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                       const std::string& fontName, float fontSize) {
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(alignment, TextVAlignment::CENTER);
    return initWithPlaceHolder(placeholder, fontName, fontSize);
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    _placeHolder = placeholder;
    if (FileUtils::getInstance()->isFileExist(fontName)) {
        TTFConfig config(fontName, fontSize);
        if (!setTTFConfig(config)) {
            setSystemFontName(fontName);
            setSystemFontSize(fontSize);
        }
    } else {
        setSystemFontName(fontName);
        setSystemFontSize(fontSize);
    }
    refreshDisplay();
    return true;
}

bool TextFieldTTF::attachWithIME() {
    _attached = true;
    return true;
}

bool TextFieldTTF::detachWithIME() {
    bool was = _attached;
    _attached = false;
    return was;
}

void TextFieldTTF::refreshDisplay() {
    if (_inputText.empty()) {
        Label::setTextColor(_colorSpaceHolder);
        Label::setString(_placeHolder);
        return;
    }
    Label::setTextColor(_colorText);
    if (_secureTextEntry) {
        std::string masked;
        for (size_t i = 0; i < _charCount; ++i) masked += _passwordStyleText;
        Label::setString(masked);
    } else {
        Label::setString(_inputText);
    }
}

void TextFieldTTF::setString(const std::string& text) {
    _inputText = text;
    _charCount = utf8Length(text);
    _cursorPosition = _charCount;
    refreshDisplay();
}

void TextFieldTTF::insertText(const char* text, size_t len) {
    if (!text || len == 0) return;
    std::string insert(text, len);
    // A newline ends the editing, as the input method's return key does.
    size_t nl = insert.find('\n');
    if (nl != std::string::npos) {
        insert = insert.substr(0, nl);
        detachWithIME();
    }
    if (insert.empty()) return;
    // Insert at the cursor (a character index).
    size_t byte = 0, chars = 0;
    while (byte < _inputText.size() && chars < _cursorPosition) {
        ++byte;
        while (byte < _inputText.size() && (static_cast<unsigned char>(_inputText[byte]) & 0xC0) == 0x80) ++byte;
        ++chars;
    }
    _inputText.insert(byte, insert);
    size_t added = utf8Length(insert);
    _charCount += added;
    _cursorPosition += added;
    refreshDisplay();
}

void TextFieldTTF::appendString(const std::string& text) {
    _cursorPosition = _charCount;
    insertText(text.c_str(), text.size());
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty() || _cursorPosition == 0) return;
    size_t byte = 0, chars = 0, prevByte = 0;
    while (byte < _inputText.size() && chars < _cursorPosition) {
        prevByte = byte;
        ++byte;
        while (byte < _inputText.size() && (static_cast<unsigned char>(_inputText[byte]) & 0xC0) == 0x80) ++byte;
        ++chars;
    }
    _inputText.erase(prevByte, byte - prevByte);
    --_charCount;
    --_cursorPosition;
    refreshDisplay();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    _colorSpaceHolder = Color4B(color.r, color.g, color.b, _colorSpaceHolder.a);
    refreshDisplay();
}

void TextFieldTTF::setTextColor(const Color4B& textColor) {
    _colorText = textColor;
    refreshDisplay();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    refreshDisplay();
}

void TextFieldTTF::setSecureTextEntry(bool value) {
    _secureTextEntry = value;
    refreshDisplay();
}

void TextFieldTTF::setPasswordTextStyle(const std::string& text) {
    if (text.empty()) return;
    _passwordStyleText = text;
    refreshDisplay();
}

void TextFieldTTF::setCursorPosition(std::size_t cursorPosition) {
    _cursorPosition = std::min(cursorPosition, _charCount);
}

void TextFieldTTF::setCursorFromPoint(const Vec2& point, const Camera*) {
    // Without glyph metrics the nearest character comes from the estimated width.
    Vec2 local = convertToNodeSpace(point);
    float width = getContentSize().width;
    if (_charCount == 0 || width <= 0) {
        _cursorPosition = 0;
        return;
    }
    float per = width / static_cast<float>(_charCount);
    float idx = std::max(0.0f, local.x / per + 0.5f);
    setCursorPosition(static_cast<size_t>(idx));
}

}  // namespace engine
