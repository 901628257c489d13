#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/FontDefinition.h"
#include "base/Types.h"
#include "platform/IMEDispatcher.h"

namespace engine {
class BMFontConfiguration;
class Camera;
class FontAtlas;
class Sprite;
class Texture2D;
class TextureAtlas;

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

// A TrueType font and how it is rendered.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig(const std::string& filePath = "", float size = 12.0f,
              const GlyphCollection& glyphCollection = GlyphCollection::DYNAMIC,
              const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0,
              bool useItalics = false, bool useBold = false, bool useUnderline = false, bool useStrikethrough = false)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField),
          outlineSize(outline),
          italics(useItalics),
          bold(useBold),
          underline(useUnderline),
          strikethrough(useStrikethrough) {}
};

// Text with a system font, a TrueType font, a bitmap font or a character map. Glyphs come from a
// shared atlas of the face (FreeType), the bitmap font's pages or the character map's cells; the
// layout (wrapping, alignment, line height, kerning, overflow) gives every letter its quad, drawn in
// one batch per texture page. Everything but the drawing itself works without a GL context.
class Label : public Node {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, BMFONT, CHARMAP, STRING_TEXTURE };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   const TextHAlignment& hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);

    explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                     const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                     TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                     TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    virtual void requestSystemFontRefresh() { _contentDirty = true; }

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _utf8Text; }
    int getStringNumLines();
    // Letters (code points) of the text.
    int getStringLength();

    virtual void setTextColor(const Color4B& color) {
        _textColor = color;
        markDirty();
    }
    const Color4B& getTextColor() const { return _textColor; }
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    void enableItalics() {
        _italicsEnabled = true;
        markDirty();
    }
    void enableBold() {
        _boldEnabled = true;
        markDirty();
    }
    void enableUnderline() {
        _underlineEnabled = true;
        markDirty();
    }
    void enableStrikethrough() {
        _strikethroughEnabled = true;
        markDirty();
    }
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const { return _shadowEnabled; }
    Size getShadowOffset() const { return _shadowOffset; }
    float getShadowBlurRadius() const { return _shadowBlurRadius; }
    Color4F getShadowColor() const { return _shadowColor; }
    float getOutlineSize() const { return _outlineSize; }
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    Color4F getEffectColor() const { return _effectColor; }

    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace) {
        _lineBreakWithoutSpaces = breakWithoutSpace;
        markDirty();
    }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setBMFontSize(float fontSize);
    float getBMFontSize() const { return _bmFontSize; }
    void enableWrap(bool enable) {
        _enableWrap = enable;
        markDirty();
    }
    bool isWrapEnabled() const { return _enableWrap; }
    // An unknown mode is refused.
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    float getWidth() const { return _labelWidth; }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    float getHeight() const { return _labelHeight; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    virtual void updateContent();
    // The sprite of one letter (made on first request); null for an index outside the text.
    virtual Sprite* getLetter(int lettetIndex);
    void setClipMarginEnabled(bool clipEnabled) {
        _clipEnabled = clipEnabled;
        markDirty();
    }
    bool isClipMarginEnabled() const { return _clipEnabled; }
    // Not positive: the font's own line height.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineSpacing(float height) {
        _lineSpacing = height;
        markDirty();
    }
    float getLineSpacing() const { return _lineSpacing; }
    LabelType getLabelType() const { return _currentLabelType; }
    float getRenderingFontSize() const;
    void setAdditionalKerning(float space) {
        _additionalKerning = space;
        markDirty();
    }
    float getAdditionalKerning() const { return _additionalKerning; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    const Size& getContentSize() const override;
    const Vec2& getAnchorPointInPoints() const override;
    // Lays a changed text out first: its new size moves the anchor, and so this frame's transform.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string getDescription() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // The laid-out letters, one per code point of the text (what tests and the renderer read).
    struct LetterInfo {
        char32_t codePoint = 0;
        bool visible = false;  // has ink and lies inside the box
        int page = 0;          // index into the batches
        Rect textureRect;      // pixels of the page
        Rect quad;             // in the label's space, origin bottom-left
        int line = 0;
    };
    const std::vector<LetterInfo>& getLetterInfos();
    // One batch of quads per texture page (underline and strikethrough quads in batch 0).
    size_t getBatchCount();
    TextureAtlas* getBatch(size_t index);
    // The font atlas of a TrueType or system-font label (null for the other kinds).
    FontAtlas* getFontAtlas();
    // What the last draw submitted: batches of quads, shadow included.
    unsigned int getSubmittedBatches() const { return _submittedBatches; }

protected:
    void computeContentSize() const;
    void updateLayout();
    bool layoutAt(float scale, bool finalPass);
    FontAtlas* currentAtlas(float fontSize);
    void releaseBatches();
    void releaseLetterSprites();
    void markDirty() { _contentDirty = true; }
    Color4B quadColor() const;
    // The colour of the batches' vertices: quadColor, premultiplied for the textures of bitmap fonts
    // and char maps when the blend function takes premultiplied colour (glyph-page programs
    // premultiply themselves).
    Color4B vertexColor() const;
    // Whether the batches sample glyph pages of a face (coverage) rather than colour textures.
    bool drawsCoverage() const;
    // The program state a page (or its shadow) draws with; null for the renderer's default.
    GLProgramState* pageState(bool shadow);
    GLProgramState* effectState(GLProgramState** slot, const Color4F& color);

    std::string _utf8Text;
    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12.0f;
    TTFConfig _fontConfig;
    std::string _bmFontPath;
    float _bmFontSize = 0.0f;
    Vec2 _bmImageOffset;
    std::string _charMapFile;
    Texture2D* _charMapTexture = nullptr;  // retained
    int _charMapItemWidth = 0;
    int _charMapItemHeight = 0;
    int _charMapStart = 0;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    float _maxLineWidth = 0.0f;
    Size _labelDimensions;
    float _labelWidth = 0.0f;
    float _labelHeight = 0.0f;
    float _lineHeight = 0.0f;
    float _lineSpacing = 0.0f;
    float _additionalKerning = 0.0f;
    bool _lineBreakWithoutSpaces = false;
    bool _enableWrap = true;
    bool _clipEnabled = false;
    Overflow _overflow = Overflow::NONE;
    Color4B _textColor = Color4B::WHITE;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4F _effectColor;
    float _outlineSize = 0.0f;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlurRadius = 0.0f;
    Color4F _shadowColor;
    bool _italicsEnabled = false;
    bool _boldEnabled = false;
    bool _underlineEnabled = false;
    bool _strikethroughEnabled = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    mutable bool _contentDirty = true;
    std::map<int, Sprite*> _letters;  // retained
    std::u32string _codePoints;
    std::vector<LetterInfo> _letterInfos;
    std::vector<TextureAtlas*> _batches;  // retained
    FontAtlas* _fontAtlas = nullptr;      // retained
    std::string _fontAtlasName;           // what _fontAtlas was asked for
    float _fontAtlasSize = 0.0f;
    std::shared_ptr<BMFontConfiguration> _bmConfig;
    float _shrinkScale = 1.0f;
    int _numberOfLines = 0;
    unsigned int _submittedBatches = 0;
    bool _insideLayout = false;
    GLProgramState* _outlineState = nullptr;  // retained: the outline colour of two-channel pages
    GLProgramState* _shadowState = nullptr;   // retained: the same for the shadow
};

// A text field edited through the input method: attached, it takes typed text and backspaces.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    TextFieldTTF();
    ~TextFieldTTF() override;
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    bool attachWithIME() override;
    bool detachWithIME() override;
    bool isAttachedWithIME() const { return _attached; }
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return _inputText; }
    void appendString(const std::string& text);
    std::size_t getCharCount() const { return _charCount; }
    const Color4B& getColorSpaceHolder() { return _colorSpaceHolder; }
    void setColorSpaceHolder(const Color3B& color);
    void setColorSpaceHolder(const Color4B& color);
    void setTextColor(const Color4B& textColor) override;
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _inputText; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setSecureTextEntry(bool value);
    void setPasswordTextStyle(const std::string& text);
    const std::string& getPasswordTextStyle() const { return _passwordStyleText; }
    bool isSecureTextEntry() const { return _secureTextEntry; }
    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const { return _cursorEnabled; }
    // A character that is no printable ASCII (0, or a byte of a multi-byte sequence) is refused.
    void setCursorChar(char cursor);
    char getCursorChar() const { return _cursorChar; }
    // Clamped to the character count.
    void setCursorPosition(std::size_t cursorPosition);
    std::size_t getCursorPosition() const { return _cursorPosition; }
    void setCursorFromPoint(const Vec2& point, const Camera* camera);

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;

private:
    void refreshDisplay();

    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder = Color4B(127, 127, 127, 255);
    Color4B _colorText = Color4B::WHITE;
    bool _secureTextEntry = false;
    std::string _passwordStyleText = "\xe2\x80\xa2";
    bool _cursorEnabled = false;
    std::size_t _cursorPosition = 0;
    char _cursorChar = '|';
    std::size_t _charCount = 0;
    bool _attached = false;
};

}  // namespace engine
