/*
 * Turns UTF-8 text into textured quads, one batch per glyph page, and submits them with an
 * optional shadow. Most setters only store a value and mark the content dirty; the next getter,
 * visit or draw that needs the result runs updateLayout. That decodes the text, searches for a
 * shrink scale if asked to, and calls layoutAt, which gathers glyph metrics from the current font
 * source, places the letters and refills the batches. Letters handed out as sprites are left out
 * of the batches so they are not drawn twice. The text field keeps its input, mask and cursor
 * apart and composes from them the string the label shows.
 */
#include "2d/Label.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/FontAtlas.h"
#include "2d/FontFNT.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "platform/Configuration.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/TextLayout.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {

// NaN fails the first comparison, infinity the second.
bool validFontSize(float size) { return size > 0.0f && std::isfinite(size); }

// Caps the upper end only; callers have passed the size through validFontSize before.
float clampFontSize(float size, const char* what) {
    if (size > FontFreeType::kMaxFontSize) {
        log("Label::%s: font size %g clamped to %g", what, static_cast<double>(size),
            static_cast<double>(FontFreeType::kMaxFontSize));
        return FontFreeType::kMaxFontSize;
    }
    return size;
}

// At least 1, so clamping to it leaves a usable dimension even when the reported maximum is zero.
float maxTextureSize() { return static_cast<float>(std::max(1, Configuration::getInstance()->getMaxTextureSize())); }

// An enum can hold any integer cast to it, so the raw value is tested. A bad one falls back to
// left and the label stays usable.
TextHAlignment checkedH(TextHAlignment a) {
    int v = static_cast<int>(a);
    if (v < 0 || v > 2) {
        log("Label: horizontal alignment %d refused", v);
        return TextHAlignment::LEFT;
    }
    return a;
}

TextVAlignment checkedV(TextVAlignment a) {
    int v = static_cast<int>(a);
    if (v < 0 || v > 2) {
        log("Label: vertical alignment %d refused", v);
        return TextVAlignment::TOP;
    }
    return a;
}

// The texture rectangle is in texels with v growing downwards, while the quad's y grows upwards,
// so the top vertices take the smaller v. In a 256 x 128 texture, a 16 x 16 rectangle at (32, 16)
// gives u 0.125 to 0.1875 and v 0.125 to 0.25.
V3F_C4B_T2F_Quad makeQuad(const Rect& q, const Rect& tex, float texW, float texH, const Color4B& color) {
    V3F_C4B_T2F_Quad quad;
    float u0 = tex.origin.x / texW, v0 = tex.origin.y / texH;
    float u1 = (tex.origin.x + tex.size.width) / texW, v1 = (tex.origin.y + tex.size.height) / texH;
    float x0 = q.origin.x, y0 = q.origin.y, x1 = q.origin.x + q.size.width, y1 = q.origin.y + q.size.height;
    quad.tl = {Vec3(x0, y1, 0), color, Tex2F(u0, v0)};
    quad.bl = {Vec3(x0, y0, 0), color, Tex2F(u0, v1)};
    quad.tr = {Vec3(x1, y1, 0), color, Tex2F(u1, v0)};
    quad.br = {Vec3(x1, y0, 0), color, Tex2F(u1, v1)};
    return quad;
}

}  // namespace

Label* Label::create() { ENGINE_CREATE_PLAIN(Label) }

// The size is tested before anything is allocated. The setters below only mark the label dirty, so
// the text is laid out once, when it is first needed.
Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!validFontSize(fontSize)) {
        log("Label::createWithSystemFont: font size %g refused", static_cast<double>(fontSize));
        return nullptr;
    }
    Label* label = new Label(hAlignment, vAlignment);
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->autorelease();
    return label;
}

// Until autorelease is called, the new label has no owner but this function, so a failed init
// deletes it directly. The other factories that can fail after allocation do the same.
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
        // The width is set once the font is accepted; the layout then runs on first use with both
        // width and text in place.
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

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : _hAlignment(checkedH(hAlignment)), _vAlignment(checkedV(vAlignment)) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
}

// Each sprite in _letters carries a reference of its own besides the one held by the child list,
// and that one is returned here.
Label::~Label() {
    for (auto& kv : _letters) kv.second->release();
    releaseBatches();
    if (_fontAtlas) _fontAtlas->release();
    if (_charMapTexture) _charMapTexture->release();
    if (_outlineState) _outlineState->release();
    if (_shadowState) _shadowState->release();
}

// The font comes first, because it is the one step that can fail; a refusal leaves text, box and
// alignment untouched.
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
    // This form has no vertical alignment to give, so the present one is passed back unchanged.
    setAlignment(hAlignment, _vAlignment);
    setString(text);
    return true;
}

// All the tests come before the first member is written, so a refused configuration leaves the
// label with its former font.
bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    if (!validFontSize(ttfConfig.fontSize)) {
        log("Label: font size %g refused", static_cast<double>(ttfConfig.fontSize));
        return false;
    }
    if (ttfConfig.fontFilePath.empty() || !FileUtils::getInstance()->isFileExist(ttfConfig.fontFilePath)) {
        log("Label: font file %s not found", ttfConfig.fontFilePath.c_str());
        return false;
    }
    TTFConfig config = ttfConfig;
    config.fontSize = clampFontSize(config.fontSize, "setTTFConfig");
    FontStyle style;
    style.size = config.fontSize;
    // Opens the font at plain style merely to prove that it can be read; the atlas with the real
    // style is fetched during layout.
    if (!FontFreeType::get(config.fontFilePath, style)) {
        log("Label: %s is no font", config.fontFilePath.c_str());
        return false;
    }
    config.customGlyphs = nullptr;  // not kept: the caller owns that text
    _fontConfig = config;
    _currentLabelType = LabelType::TTF;
    // An outline size of zero leaves an effect set earlier in place, whereas the four style flags
    // below are overwritten either way.
    if (config.outlineSize > 0) {
        _outlineSize = static_cast<float>(config.outlineSize);
        _currLabelEffect = LabelEffect::OUTLINE;
    }
    _italicsEnabled = config.italics;
    _boldEnabled = config.bold;
    _underlineEnabled = config.underline;
    _strikethroughEnabled = config.strikethrough;
    markDirty();
    return true;
}

// Returns false without changing anything when the font description cannot be loaded. An unusable
// size, zero included, keeps the size set before.
bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    std::shared_ptr<BMFontConfiguration> config = BMFontConfiguration::get(bmfontFilePath);
    if (!config) return false;
    _bmConfig = config;
    _bmFontPath = bmfontFilePath;
    _bmImageOffset = imageOffset;
    if (validFontSize(fontSize)) _bmFontSize = clampFontSize(fontSize, "setBMFontFilePath");
    _currentLabelType = LabelType::BMFONT;
    markDirty();
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("Label::setCharMap: item size %dx%d refused", itemWidth, itemHeight);
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!texture) {
        log("Label::setCharMap: cannot load %s", charMapFile.c_str());
        return false;
    }
    if (!setCharMap(texture, itemWidth, itemHeight, startCharMap)) return false;
    // Recorded only after the texture form has accepted the map, so the name matches the texture
    // in use.
    _charMapFile = charMapFile;
    return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) {
        log("Label::setCharMap: a texture and a positive item size are needed");
        return false;
    }
    // Retained before the old one is released, because the same texture may be set again with
    // another item size.
    texture->retain();
    if (_charMapTexture) _charMapTexture->release();
    _charMapTexture = texture;
    _charMapItemWidth = itemWidth;
    _charMapItemHeight = itemHeight;
    _charMapStart = startCharMap;
    _currentLabelType = LabelType::CHARMAP;
    markDirty();
    return true;
}

bool Label::setCharMap(const std::string& plistFile) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plistFile);
    if (dict.empty()) {
        log("Label::setCharMap: cannot read %s", plistFile.c_str());
        return false;
    }
    // A missing key reads as 0. A file without a version therefore fails the test below, and one
    // without item sizes is refused by the texture form of setCharMap.
    auto num = [&](const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? 0 : it->second.asInt();
    };
    if (num("version") != 1) {
        log("Label::setCharMap: unsupported version in %s", plistFile.c_str());
        return false;
    }
    auto tex = dict.find("textureFilename");
    if (tex == dict.end()) {
        log("Label::setCharMap: %s names no texture", plistFile.c_str());
        return false;
    }
    // The texture is looked up beside the plist: "fonts/digits.plist" gives "fonts/". With no
    // slash, find_last_of returns npos, which wraps to 0 when 1 is added, and the directory is
    // empty.
    std::string dir = plistFile.substr(0, plistFile.find_last_of('/') + 1);
    return setCharMap(dir + tex->second.asString(), num("itemWidth"), num("itemHeight"), num("firstChar"));
}

void Label::setSystemFontName(const std::string& font) {
    if (font == _systemFont) return;
    _systemFont = font;
    markDirty();
}

void Label::setSystemFontSize(float fontSize) {
    if (!validFontSize(fontSize)) {
        log("Label::setSystemFontSize: font size %g refused", static_cast<double>(fontSize));
        return;
    }
    _systemFontSize = clampFontSize(fontSize, "setSystemFontSize");
    markDirty();
}

// Setting the same text again costs no layout. Letter sprites are keyed by position in the old
// text, so they are dropped; kept, they would also hold their positions out of the new batches.
void Label::setString(const std::string& text) {
    if (text == _utf8Text) return;
    _utf8Text = text;
    releaseLetterSprites();
    markDirty();
}

int Label::getStringNumLines() {
    if (_contentDirty) updateLayout();
    return _numberOfLines;
}

// Counts code points, not bytes, and includes newlines: "é" followed by a newline has length 2.
int Label::getStringLength() {
    if (_contentDirty) updateLayout();
    return static_cast<int>(_codePoints.size());
}

// No relayout is needed, because draw derives the shadow from the finished batches each time.
void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = Color4F(shadowColor);
    _shadowOffset = offset;
    _shadowBlurRadius = static_cast<float>(std::max(0, blurRadius));
}

// The outline width is part of the atlas style, so the layout has to run again. A size of zero or
// less keeps the previous width, and larger ones are capped at 128.
void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _effectColor = Color4F(outlineColor);
    if (outlineSize > 0) _outlineSize = static_cast<float>(std::min(outlineSize, 128));
    _currLabelEffect = LabelEffect::OUTLINE;
    markDirty();
}

// Outline and glow share _currLabelEffect and _effectColor, so enabling one replaces the other.
void Label::enableGlow(const Color4B& glowColor) {
    _effectColor = Color4F(glowColor);
    _currLabelEffect = LabelEffect::GLOW;
    markDirty();
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect) {
    switch (effect) {
    case LabelEffect::NORMAL:
        break;
    case LabelEffect::OUTLINE:
        // The current effect is reset only if it is the outline, so a glow survives this; the
        // stored width is cleared in both cases.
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
    default:
        log("Label::disableEffect: effect %d refused", static_cast<int>(effect));
        // Returns early, so an unknown effect does not cause a layout.
        return;
    }
    markDirty();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = checkedH(hAlignment);
    _vAlignment = checkedV(vAlignment);
    markDirty();
}

void Label::setOverflow(Overflow overflow) {
    int v = static_cast<int>(overflow);
    if (v < 0 || v > 3) {
        log("Label::setOverflow: mode %d refused", v);
        return;
    }
    _overflow = overflow;
    // In this mode the text decides the height, so a fixed one is discarded. setDimensions applies
    // the same rule when it is called later.
    if (_overflow == Overflow::RESIZE_HEIGHT) _labelHeight = _labelDimensions.height = 0;
    markDirty();
}

// Zero stands for the font's own line height, and unusable values are turned into it.
void Label::setLineHeight(float height) {
    _lineHeight = std::isfinite(height) && height > 0 ? height : 0.0f;
    markDirty();
}

// Ignored while the label has a fixed width, since layoutAt prefers that width for wrapping.
void Label::setMaxLineWidth(float maxLineWidth) {
    if (!std::isfinite(maxLineWidth) || maxLineWidth < 0) maxLineWidth = 0;
    if (_labelWidth == 0 && _maxLineWidth != maxLineWidth) {
        _maxLineWidth = std::min(maxLineWidth, maxTextureSize());
        markDirty();
    }
}

void Label::setBMFontSize(float fontSize) {
    if (!validFontSize(fontSize)) {
        log("Label::setBMFontSize: font size %g refused", static_cast<double>(fontSize));
        return;
    }
    _bmFontSize = clampFontSize(fontSize, "setBMFontSize");
    markDirty();
}

void Label::setDimensions(float width, float height) {
    // NaN, infinities and negative values become 0, which the layout code treats as no size given
    // on that side.
    auto clampDim = [](float v) {
        if (!std::isfinite(v) || v < 0) return 0.0f;
        if (v > maxTextureSize()) {
            log("Label::setDimensions: %g clamped to the maximum texture size", static_cast<double>(v));
            return maxTextureSize();
        }
        return v;
    };
    width = clampDim(width);
    height = clampDim(height);
    if (_overflow == Overflow::RESIZE_HEIGHT) height = 0;
    _labelWidth = width;
    _labelHeight = height;
    _labelDimensions = Size(width, height);
    // The wrapping width follows the box, so a width of 0 also clears an earlier maximum line
    // width.
    _maxLineWidth = width;
    markDirty();
}

float Label::getRenderingFontSize() const {
    if (_contentDirty && _overflow == Overflow::SHRINK) const_cast<Label*>(this)->updateLayout();
    float size;
    switch (_currentLabelType) {
    case LabelType::TTF:
        size = _fontConfig.fontSize;
        break;
    case LabelType::BMFONT:
        // A size set on the label wins over the font's own, and 12 is used when no font is loaded.
        size = _bmFontSize > 0 ? _bmFontSize : (_bmConfig ? _bmConfig->getFontSize() : 12.0f);
        break;
    case LabelType::CHARMAP:
        size = static_cast<float>(_charMapItemHeight);
        break;
    default:
        size = _systemFontSize;
        break;
    }
    // Reports the size as shown: 24 at a shrink scale of 0.5 gives 12.
    return size * _shrinkScale;
}

// An explicit line height is returned unscaled, just as layoutAt uses it. Otherwise the layout
// must be current, because it fetches the atlas and sets the shrink scale read below.
float Label::getLineHeight() const {
    if (_lineHeight > 0) return _lineHeight;
    if (_contentDirty) const_cast<Label*>(this)->updateLayout();
    switch (_currentLabelType) {
    case LabelType::BMFONT:
        // The font's line height is scaled by wanted size over native size: 40 in a font made at
        // 32 and shown at 16 becomes 20, before shrinking.
        if (_bmConfig)
            return _bmConfig->getLineHeight() * (_bmFontSize > 0 ? _bmFontSize / _bmConfig->getFontSize() : 1.0f) *
                   _shrinkScale;
        return 0.0f;
    case LabelType::CHARMAP:
        return static_cast<float>(_charMapItemHeight) * _shrinkScale;
    default:
        return _fontAtlas ? _fontAtlas->getLineHeight() * _shrinkScale : 0.0f;
    }
}

// Builds the wanted style from the flags and the current effect, and swaps the label's atlas only
// when font, size or style differ. May return null; the label then holds no atlas and the next
// layout asks again.
FontAtlas* Label::currentAtlas(float fontSize) {
    FontStyle style;
    style.size = fontSize;
    style.bold = _boldEnabled;
    style.italics = _italicsEnabled;
    if (_currLabelEffect == LabelEffect::OUTLINE && _outlineSize > 0)
        style.outline = static_cast<int>(_outlineSize);
    else if (_currLabelEffect == LabelEffect::GLOW)
        style.outline = std::max(1, static_cast<int>(fontSize / 10.0f));
    const std::string& font = _currentLabelType == LabelType::TTF ? _fontConfig.fontFilePath : _systemFont;
    // The atlas in hand serves as long as the font and style stay.
    if (_fontAtlas && _fontAtlasName == font && _fontAtlas->getStyle().outline == style.outline &&
        _fontAtlasSize == fontSize && _fontAtlas->getStyle().bold == style.bold &&
        _fontAtlas->getStyle().italics == style.italics)
        return _fontAtlas;
    FontAtlas* atlas = FontAtlas::getOrCreate(font, style);
    _fontAtlasName = font;
    _fontAtlasSize = fontSize;
    if (atlas != _fontAtlas) {
        // The new atlas is retained before the old one is let go. If the lookup gives back the
        // atlas already held, the reference count is left alone.
        if (atlas) atlas->retain();
        if (_fontAtlas) _fontAtlas->release();
        _fontAtlas = atlas;
    }
    return atlas;
}

void Label::releaseBatches() {
    for (TextureAtlas* b : _batches) b->release();
    _batches.clear();
}

void Label::releaseLetterSprites() {
    for (auto& kv : _letters) {
        // A caller may have taken the sprite out of the label, so it is removed only while it is
        // still a child here; the map's reference is returned in both cases.
        if (kv.second->getParent() == this) Node::removeChild(kv.second, true);
        kv.second->release();
    }
    _letters.clear();
}

// The text colour applies to glyph-atlas fonts only, while bitmap fonts and char maps keep the
// colours of their images. Both are multiplied by the displayed colour and opacity: 128 times 128
// over 255 gives 64.
Color4B Label::quadColor() const {
    const bool tinted = _currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE;
    Color4B base = tinted ? _textColor : Color4B::WHITE;
    return Color4B(
        static_cast<GLubyte>(base.r * _displayedColor.r / 255), static_cast<GLubyte>(base.g * _displayedColor.g / 255),
        static_cast<GLubyte>(base.b * _displayedColor.b / 255), static_cast<GLubyte>(base.a * _displayedOpacity / 255));
}

Color4B Label::vertexColor() const {
    Color4B c = quadColor();
    const bool coverage = _currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE;
    // Image glyphs blended with the premultiplied function need their colour scaled by alpha: red
    // 200 at alpha 128 becomes 100. Coverage pages are left alone.
    if (!coverage && _blendFunc.src == BlendFunc::ALPHA_PREMULTIPLIED.src) {
        c.r = static_cast<GLubyte>(c.r * c.a / 255);
        c.g = static_cast<GLubyte>(c.g * c.a / 255);
        c.b = static_cast<GLubyte>(c.b * c.a / 255);
    }
    return c;
}

// Lays the text out at a scale of the font; the final pass keeps the letters and builds the quads.
bool Label::layoutAt(float scale, bool finalPass) {
    // These arrays run parallel to _codePoints. An entry skipped in the loops below, such as a
    // newline, keeps its zeros and stays in place, so indices keep matching the text through to
    // _letterInfos.
    const size_t n = _codePoints.size();
    std::vector<TextLayoutGlyph> glyphs(n);
    std::vector<float> kerning(n, 0.0f);
    std::vector<int> pages(n, 0);
    std::vector<Rect> rects(n);
    TextLayoutOptions o;
    float fontLineHeight = 0.0f, baseline = 0.0f;
    std::vector<Texture2D*> pageTextures;
    FontAtlas* atlas = nullptr;

    switch (_currentLabelType) {
    case LabelType::BMFONT: {
        if (!_bmConfig) return false;
        // Combines the chosen font size with the trial scale. Metrics are multiplied by it, while
        // the texture rectangles stay in texels.
        float s = (_bmFontSize > 0 ? _bmFontSize / _bmConfig->getFontSize() : 1.0f) * scale;
        for (size_t i = 0; i < n; ++i) {
            glyphs[i].codePoint = _codePoints[i];
            const BMFontConfiguration::Char* ch = _bmConfig->getChar(_codePoints[i]);
            if (!ch || _codePoints[i] == '\n') continue;
            glyphs[i].advance = ch->xAdvance * s;
            glyphs[i].left = ch->xOffset * s;
            // The font measures yOffset down from the top of the line, but the layout wants the
            // height above the baseline: base 26 and offset 6 give 20.
            glyphs[i].top = (_bmConfig->getBase() - ch->yOffset) * s;
            glyphs[i].width = ch->rect.size.width * s;
            glyphs[i].height = ch->rect.size.height * s;
            glyphs[i].present = true;
            pages[i] = ch->page;
            rects[i] = ch->rect;
            // Kerning belongs to the pair with the preceding letter, so the first letter has none.
            if (i > 0) kerning[i] = _bmConfig->getKerning(_codePoints[i - 1], _codePoints[i]) * s;
        }
        fontLineHeight = _bmConfig->getLineHeight() * s;
        baseline = _bmConfig->getBase() * s;
        for (size_t p = 0; p < _bmConfig->getPageCount(); ++p) pageTextures.push_back(_bmConfig->getPageTexture(p));
        break;
    }
    case LabelType::CHARMAP: {
        if (!_charMapTexture || _charMapItemWidth <= 0 || _charMapItemHeight <= 0) return false;
        const float iw = static_cast<float>(_charMapItemWidth), ih = static_cast<float>(_charMapItemHeight);
        const int perRow = static_cast<int>(_charMapTexture->getPixelsWide() / _charMapItemWidth);
        const int perColumn = static_cast<int>(_charMapTexture->getPixelsHigh() / _charMapItemHeight);
        for (size_t i = 0; i < n; ++i) {
            glyphs[i].codePoint = _codePoints[i];
            if (_codePoints[i] == '\n') continue;
            long index = static_cast<long>(_codePoints[i]) - _charMapStart;
            // The advance is set before the range test, so a character outside the map leaves a
            // blank cell instead of closing the gap.
            glyphs[i].advance = iw * scale;
            glyphs[i].top = ih * scale;
            glyphs[i].width = iw * scale;
            glyphs[i].height = ih * scale;
            // perRow is 0 when the texture is narrower than one item; stopping here avoids
            // dividing by it below.
            if (index < 0 || perRow <= 0 || index >= static_cast<long>(perRow) * perColumn) continue;
            glyphs[i].present = true;
            // Items run along rows from the top left: with a start of 32 and 16 items a row, 'A'
            // (65) has index 33, which is column 1 of row 2.
            rects[i] = Rect(static_cast<float>(index % perRow) * iw, static_cast<float>(index / perRow) * ih, iw, ih);
        }
        // A cell has no known descent, so it stands on the baseline with its full height above it.
        fontLineHeight = baseline = ih * scale;
        pageTextures.push_back(_charMapTexture);
        break;
    }
    default: {
        // The atlas is requested at the unshrunk size and the metrics are scaled afterwards, so
        // the trial scales of a shrink search all share one atlas.
        float size = _currentLabelType == LabelType::TTF ? _fontConfig.fontSize : _systemFontSize;
        atlas = currentAtlas(size);
        if (!atlas) return false;
        for (size_t i = 0; i < n; ++i) {
            glyphs[i].codePoint = _codePoints[i];
            if (_codePoints[i] == '\n') continue;
            const FontAtlas::Letter& l = atlas->getLetter(_codePoints[i]);
            glyphs[i].advance = l.advance * scale;
            glyphs[i].left = l.left * scale;
            glyphs[i].top = l.top * scale;
            glyphs[i].width = l.width * scale;
            glyphs[i].height = l.height * scale;
            glyphs[i].present = l.present;
            pages[i] = l.page;
            rects[i] = l.rect;
            if (i > 0) kerning[i] = atlas->getKerning(_codePoints[i - 1], _codePoints[i]) * scale;
        }
        fontLineHeight = atlas->getLineHeight() * scale;
        baseline = atlas->getAscender() * scale;
        // Collected after the letters have been fetched, so that a page added while fetching them
        // is counted too.
        for (size_t p = 0; p < atlas->getPageCount(); ++p) pageTextures.push_back(atlas->getPageTexture(p));
        break;
    }
    }

    o.lineHeight = _lineHeight > 0 ? _lineHeight : fontLineHeight;
    // Extra line height is split evenly above and below: a line height of 40 for a font of 30 with
    // baseline 24 moves the baseline to 29.
    o.baseline = baseline + (o.lineHeight - fontLineHeight) / 2.0f;
    o.lineSpacing = _lineSpacing;
    o.additionalKerning = _additionalKerning;
    o.hAlignment = _hAlignment;
    o.vAlignment = _vAlignment;
    o.wrap = _enableWrap;
    o.breakWithoutSpace = _lineBreakWithoutSpaces;
    o.maxLineWidth = _labelWidth > 0 ? _labelWidth : _maxLineWidth;
    o.boxWidth = _labelWidth;
    o.boxHeight = _overflow == Overflow::RESIZE_HEIGHT ? 0.0f : _labelHeight;
    // Clamping needs a box with both sides set.
    o.clampToBox = (_overflow == Overflow::CLAMP || _clipEnabled) && _labelWidth > 0 && _labelHeight > 0;
    TextLayoutResult r = layoutText(glyphs, kerning, o);
    // A measuring pass ends here and reports whether the text fits. Apart from the atlas in hand,
    // it changes nothing on the label.
    if (!finalPass) return r.fits;

    _letterInfos.assign(n, LetterInfo());
    for (size_t i = 0; i < n; ++i) {
        LetterInfo& info = _letterInfos[i];
        info.codePoint = _codePoints[i];
        info.visible = r.letters[i].visible;
        info.page = pages[i];
        info.textureRect = rects[i];
        info.quad = Rect(r.letters[i].x, r.letters[i].y, r.letters[i].width, r.letters[i].height);
        info.line = r.letters[i].line;
    }
    _numberOfLines = static_cast<int>(r.lineWidths.size());

    // Batches: one per page, quads for the visible letters that no letter sprite shows. Batches of
    // the same pages are refilled.
    bool samePages = _batches.size() == pageTextures.size();
    for (size_t p = 0; samePages && p < pageTextures.size(); ++p)
        samePages = _batches[p]->getTexture() == pageTextures[p];
    if (samePages) {
        for (TextureAtlas* batch : _batches) batch->removeAllQuads();
    } else {
        // Reached when the font, style or number of pages has changed. New batches start with room
        // for 4 quads and grow as needed.
        releaseBatches();
        for (size_t p = 0; p < pageTextures.size(); ++p) {
            TextureAtlas* batch = new TextureAtlas();
            batch->initWithTexture(pageTextures[p], 4);
            _batches.push_back(batch);
        }
    }
    const Color4B color = vertexColor();
    // Appends one quad to a page's batch, doubling the capacity when it is full (4, 8, 16). A page
    // without a batch or texture is skipped.
    auto add = [&](size_t page, const Rect& quad, const Rect& tex) {
        if (page >= _batches.size() || !pageTextures[page]) return;
        TextureAtlas* batch = _batches[page];
        ssize_t index = batch->getTotalQuads();
        if (index >= batch->getCapacity()) batch->resizeCapacity(std::max<ssize_t>(4, batch->getCapacity() * 2));
        batch->updateQuad(makeQuad(quad, tex, static_cast<float>(pageTextures[page]->getPixelsWide()),
                                   static_cast<float>(pageTextures[page]->getPixelsHigh()), color),
                          index);
    };
    for (size_t i = 0; i < n; ++i) {
        const LetterInfo& info = _letterInfos[i];
        // A letter that has a sprite is drawn by that sprite as a child of the label.
        if (!info.visible || _letters.count(static_cast<int>(i))) continue;
        add(static_cast<size_t>(info.page), info.quad, info.textureRect);
    }
    // The lines are drawn with the atlas's solid rectangle, so they exist for atlas fonts only;
    // atlas stays null in the other cases.
    if (atlas && (_underlineEnabled || _strikethroughEnabled) && !_batches.empty()) {
        // Finds the upper edge of the text block, with y growing upwards. For a box 100 high and
        // text 60 high it is 100 when aligned to the top, 80 when centred and 60 at the bottom.
        float top = r.height;
        if (o.vAlignment == TextVAlignment::CENTER)
            top = (r.height + r.textHeight) / 2.0f;
        else if (o.vAlignment == TextVAlignment::BOTTOM)
            top = r.textHeight;
        // A sixteenth of the font's line height, so 32 gives 2, and not thinner than 1.
        const float thickness = std::max(1.0f, fontLineHeight / 16.0f);
        for (int line = 0; line < _numberOfLines; ++line) {
            float x0 = 0, x1 = 0;
            bool any = false;
            // Finds the left and right ends of the visible letters on this line; a line with none
            // gets no stroke.
            for (const LetterInfo& info : _letterInfos) {
                if (info.line != line || !info.visible) continue;
                x0 = any ? std::min(x0, info.quad.origin.x) : info.quad.origin.x;
                x1 = any ? std::max(x1, info.quad.getMaxX()) : info.quad.getMaxX();
                any = true;
            }
            if (!any) continue;
            // With a top of 80, a line height of 30, no spacing and a baseline of 24, the second
            // line (number 1) has its baseline at 26.
            float lineBaseline = top - static_cast<float>(line) * (o.lineHeight + o.lineSpacing) - o.baseline;
            // Leaves a gap as wide as the stroke: at thickness 2 the underline spans from 4 to 2
            // below the baseline.
            if (_underlineEnabled)
                add(0, Rect(x0, lineBaseline - thickness * 2.0f, x1 - x0, thickness), atlas->getSolidRect());
            if (_strikethroughEnabled)
                add(0, Rect(x0, lineBaseline + fontLineHeight * 0.25f, x1 - x0, thickness), atlas->getSolidRect());
        }
    }
    // Stored in the base class, where getContentSize reads it back once the label is no longer
    // dirty.
    Node::setContentSize(Size(r.width, r.height));

    // Letter sprites follow their letters.
    for (auto& kv : _letters) {
        size_t i = static_cast<size_t>(kv.first);
        // A sprite whose letter is gone or not visible is hidden, not released, so a pointer the
        // caller holds stays valid and the sprite can reappear after a later layout.
        if (i >= n || !_letterInfos[i].visible) {
            kv.second->setVisible(false);
            continue;
        }
        const LetterInfo& info = _letterInfos[i];
        kv.second->setVisible(true);
        kv.second->setPosition(info.quad.getMidX(), info.quad.getMidY());
    }
    return r.fits;
}

void Label::updateLayout() {
    // _contentDirty stays set until the end, so a getter called during the layout would start
    // another one without this guard.
    if (_insideLayout) return;
    _insideLayout = true;
    _codePoints = utf8ToCodePoints(_utf8Text);
    _shrinkScale = 1.0f;
    const bool shrink = _overflow == Overflow::SHRINK && _labelWidth > 0 && _labelHeight > 0;
    if (shrink && !layoutAt(1.0f, false)) {
        // The largest scale (to a hundredth) at which the text fits the box.
        float low = 0.01f, high = 1.0f;
        // Ten halvings narrow the range of 0.99 to about 0.001. The first trial is 0.505; if it
        // fits, the next is 0.7525, otherwise 0.2575. low moves only to scales that fitted, so the
        // result is taken from it; if none fits, it stays at 0.01.
        for (int step = 0; step < 10; ++step) {
            float mid = (low + high) / 2.0f;
            if (layoutAt(mid, false))
                low = mid;
            else
                high = mid;
        }
        _shrinkScale = low;
    }
    layoutAt(_shrinkScale, true);
    // Cleared even when layoutAt found no usable font, so the attempt is not repeated until
    // something marks the label dirty again.
    _contentDirty = false;
    _insideLayout = false;
}

void Label::computeContentSize() const { const_cast<Label*>(this)->updateLayout(); }

const Size& Label::getContentSize() const {
    if (_contentDirty) computeContentSize();
    return Node::getContentSize();
}

// The anchor in points depends on the content size, so a pending layout has to run first.
const Vec2& Label::getAnchorPointInPoints() const {
    if (_contentDirty) computeContentSize();
    return Node::getAnchorPointInPoints();
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Laid out before the base visit so that it works with the current size and anchor; a hidden
    // label skips the work.
    if (_contentDirty) updateLayout();
    Node::visit(renderer, parentTransform, parentFlags);
}

// Runs the layout even when nothing is marked dirty.
void Label::updateContent() { updateLayout(); }

// The reference is to the label's own list, which the next layout refills, so its contents should
// be read before the label is changed.
const std::vector<Label::LetterInfo>& Label::getLetterInfos() {
    if (_contentDirty) updateLayout();
    return _letterInfos;
}

size_t Label::getBatchCount() {
    if (_contentDirty) updateLayout();
    return _batches.size();
}

// The label keeps ownership; a later layout may refill this batch or release it when the pages
// change.
TextureAtlas* Label::getBatch(size_t index) {
    if (_contentDirty) updateLayout();
    return index < _batches.size() ? _batches[index] : nullptr;
}

FontAtlas* Label::getFontAtlas() {
    if (_contentDirty) updateLayout();
    // An atlas left from an earlier font type may still be held, so the type is tested instead of
    // returning the pointer as it is.
    return _currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE ? _fontAtlas : nullptr;
}

// The index counts code points. Returns null when out of range or when the letter is not visible;
// otherwise a sprite is made once and the same one is returned until the text changes or the
// children are removed.
Sprite* Label::getLetter(int letterIndex) {
    if (_contentDirty) updateLayout();
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= _letterInfos.size()) return nullptr;
    auto it = _letters.find(letterIndex);
    if (it != _letters.end()) return it->second;
    const LetterInfo& info = _letterInfos[static_cast<size_t>(letterIndex)];
    if (!info.visible || static_cast<size_t>(info.page) >= _batches.size()) return nullptr;
    Texture2D* texture = _batches[static_cast<size_t>(info.page)]->getTexture();
    Sprite* letter = texture ? Sprite::createWithTexture(texture, info.textureRect) : nullptr;
    if (!letter) return nullptr;
    // This reference belongs to _letters, separate from the one the child list takes.
    letter->retain();
    letter->setPosition(info.quad.getMidX(), info.quad.getMidY());
    // The sprite is as large as its texture rectangle, so it is scaled to the laid-out quad: 12
    // wide from a 24-texel rectangle gives 0.5.
    if (info.textureRect.size.width > 0 && info.textureRect.size.height > 0)
        letter->setScale(info.quad.size.width / info.textureRect.size.width,
                         info.quad.size.height / info.textureRect.size.height);
    Color4B color = quadColor();
    letter->setColor(Color3B(color.r, color.g, color.b));
    letter->setOpacity(color.a);
    // A glyph page holds coverage: the letter draws with the label's page program.
    if (drawsCoverage()) {
        letter->setOpacityModifyRGB(false);
        if (GLProgramState* state = pageState(false)) letter->setGLProgramState(state);
    }
    _letters[letterIndex] = letter;
    Node::addChild(letter);
    // The sprite shows the letter from now on: the batch leaves it out.
    markDirty();
    return letter;
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    Node::removeAllChildrenWithCleanup(cleanup);
    // The letter sprites were children too and have just been removed. Forgetting them and marking
    // the label dirty puts their letters back into the batches.
    for (auto& kv : _letters) kv.second->release();
    _letters.clear();
    markDirty();
}

void Label::setColor(const Color3B& color) {
    Node::setColor(color);
    // Colours are written into the batch vertices during layout, so a new colour needs the batches
    // refilled. The same holds for the displayed colour and opacity below.
    markDirty();
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    markDirty();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    markDirty();
}

// False until an atlas has been obtained, so callers may use _fontAtlas without a test once this
// is true.
bool Label::drawsCoverage() const {
    return _fontAtlas && (_currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE);
}

// Outline and shadow keep separate states in separate slots, because both can be queued in one
// frame with different colours. A state is made on first use and retained; if the program is
// missing, null is returned and the next call tries again.
GLProgramState* Label::effectState(GLProgramState** slot, const Color4F& color) {
    if (!*slot) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_LABEL_OUTLINE);
        *slot = program ? GLProgramState::create(program) : nullptr;
        if (!*slot) return nullptr;
        (*slot)->retain();
    }
    // Written on each call so that a change of opacity reaches the effect: an alpha of 0.5 at half
    // opacity is sent as about 0.25.
    const float opacity = _displayedOpacity / 255.0f;
    (*slot)->setUniformVec4("u_effectColor", Vec4(color.r, color.g, color.b, color.a * opacity));
    return *slot;
}

GLProgramState* Label::pageState(bool shadow) {
    // Glyph pages hold coverage: a program of their own turns it into colour. Two-channel pages
    // (outline or glow) colour the outline apart from the glyph.
    if (drawsCoverage()) {
        if (_fontAtlas->hasOutline())
            return effectState(shadow ? &_shadowState : &_outlineState, shadow ? _shadowColor : _effectColor);
        return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_LABEL_NORMAL);
    }
    // A bitmap font's or char map's shadow is the shape of its glyphs in the shadow colour.
    return shadow ? GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_LABEL_NORMAL) : nullptr;
}

// Each page of glyphs is one command, the shadow another under it.
void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_contentDirty) updateLayout();
    // Counts what this draw amounts to, shadows included, even when there is no renderer to
    // receive it.
    _submittedBatches = 0;
    const bool coverage = drawsCoverage();
    for (size_t p = 0; p < _batches.size(); ++p) {
        TextureAtlas* batch = _batches[p];
        if (batch->getTotalQuads() == 0) continue;
        DrawState state;
        state.texture = coverage ? _fontAtlas->getPageTexture(p) : batch->getTexture();
        state.blend = _blendFunc;
        const size_t count = static_cast<size_t>(batch->getTotalQuads());
        if (_shadowEnabled && renderer) {
            // A copy, because the shadow's vertices are moved and recoloured while the batch must
            // keep the text's own.
            std::vector<V3F_C4B_T2F_Quad> shadow(batch->getQuads(), batch->getQuads() + count);
            auto byte = [](float v) {
                // Clamped before rounding, so the result fits a byte: 0.5 gives 128.
                return static_cast<GLubyte>(std::lround(std::max(0.0f, std::min(1.0f, v)) * 255));
            };
            const Color4B c(byte(_shadowColor.r), byte(_shadowColor.g), byte(_shadowColor.b),
                            byte(_shadowColor.a * _displayedOpacity / 255.0f));
            const Vec3 offset(_shadowOffset.width, _shadowOffset.height, 0);
            for (V3F_C4B_T2F_Quad& q : shadow) {
                for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                    v->vertices = v->vertices + offset;
                    v->colors = c;
                }
            }
            DrawState shadowState = state;
            shadowState.programState = pageState(true);
            shadowState.blend = BlendFunc::ALPHA_PREMULTIPLIED;
            // Submitted before the page's own quads at the same global order, to lie beneath them.
            renderer->addQuads(shadowState, transform, shadow.data(), shadow.size(), _globalZOrder);
        }
        if (_shadowEnabled) ++_submittedBatches;
        state.programState = pageState(false);
        if (renderer) renderer->addQuads(state, transform, batch->getQuads(), count, _globalZOrder);
        ++_submittedBatches;
    }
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

TextFieldTTF::~TextFieldTTF() = default;

// Sets up the box and alignment, then shares the remaining setup with the shorter form.
bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                       const std::string& fontName, float fontSize) {
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(alignment, TextVAlignment::CENTER);
    return initWithPlaceHolder(placeholder, fontName, fontSize);
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    // Writing the test as a negated comparison refuses NaN as well.
    if (!(fontSize > 0.0f) || !std::isfinite(fontSize)) {
        log("TextFieldTTF: font size %g refused", static_cast<double>(fontSize));
        return false;
    }
    _placeHolder = placeholder;
    bool ttf = false;
    if (FontFreeType::isFontFileName(fontName) && FileUtils::getInstance()->isFileExist(fontName)) {
        TTFConfig config(fontName, fontSize);
        ttf = setTTFConfig(config);
    }
    // The system font is the fallback when the name is not that of a font file, the file is
    // missing, or setTTFConfig refuses it.
    if (!ttf) {
        setSystemFontName(fontName);
        setSystemFontSize(fontSize);
    }
    // The input is still empty on a new field, so this shows the placeholder.
    refreshDisplay();
    return true;
}

bool TextFieldTTF::attachWithIME() { return IMEDelegate::attachWithIME(); }

bool TextFieldTTF::detachWithIME() { return IMEDelegate::detachWithIME(); }

// The cursor is displayed only while attached, so the text is composed again after the flag
// changes. Without a view the keyboard request is skipped.
void TextFieldTTF::didAttachWithIME() {
    _attached = true;
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(true);
    refreshDisplay();
}

void TextFieldTTF::didDetachWithIME() {
    _attached = false;
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    refreshDisplay();
}

// The one place that decides what the label displays; the editing methods change their state and
// then call this. The Label versions of the setters are named explicitly, because the field's own
// setString and setTextColor would overwrite that state and call back into this method.
void TextFieldTTF::refreshDisplay() {
    if (_inputText.empty()) {
        Label::setTextColor(_colorSpaceHolder);
        Label::setString(_placeHolder);
        return;
    }
    Label::setTextColor(_colorText);
    std::u32string shown;
    std::u32string mask = utf8ToCodePoints(_passwordStyleText);
    std::u32string text = utf8ToCodePoints(_inputText);
    size_t cursorAt = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cursor position counts input characters, but the mask may be several characters
        // long, so the place is taken from the output built so far. With a two-character mask,
        // cursor position 2 lands at 4.
        if (i == _cursorPosition) cursorAt = shown.size();
        if (_secureTextEntry)
            shown += mask;
        else
            shown.push_back(text[i]);
    }
    // The loop stops before the end of the text, so a cursor behind the last character is placed
    // here.
    if (_cursorPosition >= text.size()) cursorAt = shown.size();
    if (_cursorEnabled && _attached) shown.insert(cursorAt, 1, static_cast<char32_t>(_cursorChar));
    Label::setString(codePointsToUtf8(shown));
}

void TextFieldTTF::setString(const std::string& text) {
    // Whatever comes in, the field holds valid UTF-8.
    _inputText = codePointsToUtf8(utf8ToCodePoints(text));
    _charCount = utf8Length(_inputText);
    // New text puts the cursor behind its last character.
    _cursorPosition = _charCount;
    refreshDisplay();
}

// Inserts at the cursor and moves it behind the new text: "XY" at position 2 of "abcd" gives
// "abXYcd" with the cursor at 4. Positions are code points, so the stored text is decoded, changed
// and encoded again.
void TextFieldTTF::insertText(const char* text, size_t len) {
    if (!text || len == 0) return;
    std::u32string insert = utf8ToCodePoints(text, len);
    // A newline ends the editing, as the input method's return key does.
    size_t nl = insert.find(U'\n');
    bool detach = nl != std::u32string::npos;
    // What follows the newline is dropped: "ab", a newline and "cd" insert "ab" and end the
    // editing.
    if (detach) insert = insert.substr(0, nl);
    if (!insert.empty()) {
        std::u32string current = utf8ToCodePoints(_inputText);
        size_t at = std::min(_cursorPosition, current.size());
        current.insert(at, insert);
        _inputText = codePointsToUtf8(current);
        _charCount = current.size();
        _cursorPosition = at + insert.size();
        refreshDisplay();
    }
    // Done last, so the text is already stored when the detach callbacks run.
    if (detach) detachWithIME();
}

// Goes through insertText, so a newline here ends the editing too, unlike in setString.
void TextFieldTTF::appendString(const std::string& text) {
    _cursorPosition = _charCount;
    insertText(text.c_str(), text.size());
}

// Removes one whole code point before the cursor, however many bytes it takes. At position 0 there
// is nothing before it, which also keeps at - 1 from wrapping.
void TextFieldTTF::deleteBackward() {
    if (_inputText.empty() || _cursorPosition == 0) return;
    std::u32string current = utf8ToCodePoints(_inputText);
    size_t at = std::min(_cursorPosition, current.size());
    current.erase(at - 1, 1);
    _inputText = codePointsToUtf8(current);
    _charCount = current.size();
    _cursorPosition = at - 1;
    refreshDisplay();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    // A colour without alpha keeps the placeholder's present alpha.
    _colorSpaceHolder = Color4B(color.r, color.g, color.b, _colorSpaceHolder.a);
    refreshDisplay();
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _colorSpaceHolder = color;
    refreshDisplay();
}

void TextFieldTTF::setTextColor(const Color4B& textColor) {
    // Kept apart from the placeholder colour; refreshDisplay applies whichever matches the text on
    // show.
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
    // An empty mask would make typed characters vanish from the display, so the previous one is
    // kept.
    if (text.empty()) return;
    _passwordStyleText = codePointsToUtf8(utf8ToCodePoints(text));
    refreshDisplay();
}

void TextFieldTTF::setCursorEnabled(bool enabled) {
    _cursorEnabled = enabled;
    refreshDisplay();
}

void TextFieldTTF::setCursorChar(char cursor) {
    unsigned char c = static_cast<unsigned char>(cursor);
    // The cursor is inserted as a single code point, so a byte from a longer UTF-8 sequence would
    // not do; control characters and 0x7F are refused as well.
    if (c < 0x20 || c >= 0x7F) {
        log("TextFieldTTF::setCursorChar: character %u refused (printable ASCII only)", static_cast<unsigned>(c));
        return;
    }
    _cursorChar = cursor;
    refreshDisplay();
}

void TextFieldTTF::setCursorPosition(std::size_t cursorPosition) {
    // The upper limit is the position behind the last character.
    _cursorPosition = std::min(cursorPosition, _charCount);
    refreshDisplay();
}

void TextFieldTTF::setCursorFromPoint(const Vec2& point, const Camera*) {
    // The cursor goes before the first letter whose middle lies right of the point.
    Vec2 local = convertToNodeSpace(point);
    const std::vector<LetterInfo>& letters = getLetterInfos();
    // The letters on show are then the placeholder or the mask, which need not match the input one
    // to one, so the point selects just the start or the end.
    if (_inputText.empty() || _secureTextEntry) {
        setCursorPosition(local.x <= 0 ? 0 : _charCount);
        return;
    }
    size_t position = 0, index = 0;
    bool cursorShown = _cursorEnabled && _attached;
    for (size_t i = 0; i < letters.size(); ++i) {
        // index counts input characters and i the displayed ones, which differ by one after the
        // cursor. For "abc" with the cursor at 1 the label shows it second: i = 1 is skipped, and
        // "b" at i = 2 has index 1.
        if (cursorShown && i == _cursorPosition && index == _cursorPosition) {
            cursorShown = false;  // the cursor glyph itself
            continue;
        }
        if (local.x > letters[i].quad.getMidX()) position = index + 1;
        ++index;
    }
    setCursorPosition(std::min(position, _charCount));
}

}  // namespace engine
