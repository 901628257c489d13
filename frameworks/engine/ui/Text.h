/*
 * Declares three widgets that show text through a label each owns as a protected child: one with a
 * font name, alignment and effects, one drawing from an image of equal cells, one using a bitmap
 * font file. The first reads its string back from the label, while the other two hold a string of
 * their own. All three answer the base class's questions about size and renderer from the label
 * and refit it whenever the widget's size changes.
 */
#pragma once
// Text widgets over labels: a system-font or TrueType text with colour, alignment, a text area and
// effects; a text from a character-map image; a text in a bitmap font.
#include <string>

#include "base/ResourceData.h"
#include "ui/Widget.h"

namespace engine {
class Label;
class Sprite;
// A scoped enum declared this way has int as its underlying type, so it can be passed by value
// here without including the label's header.
enum class LabelEffect;

namespace ui {

class Text : public Widget {
public:
    using Type = TextType;

    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);
    Text() = default;
    // Must succeed before any setter or getter that goes to the label is called, as those use the
    // pointer unchecked.
    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    // Characters (code points).
    ssize_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // A ".ttf" file that exists makes a TrueType text, anything else names a system font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    Type getType() const { return _type; }
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    // Size the text would take without a text area. Not const, because the label's dimensions are
    // changed and restored during the measuring.
    Size getAutoRenderSize();
    void setTextAreaSize(const Size& size);
    // Hands out the label's own dimensions by reference; a caller that needs the value across a
    // later change must copy it.
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const;
    Size getShadowOffset() const;
    float getShadowBlurRadius() const;
    Color4B getShadowColor() const;
    int getOutlineSize() const;
    LabelEffect getLabelEffectType() const;
    Color4B getEffectColor() const;
    // The sprite of one letter; null for an index outside the text.
    Sprite* getLetter(int lettetIndex);
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const;
    Label* getLabelRenderer() const { return _labelRenderer; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() override { return Text::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    // To be called after any change that can alter the label's measure; otherwise a widget that
    // ignores its size keeps the old one.
    void updateContentSize();

    Label* _labelRenderer = nullptr;  // protected child
    std::string _fontName = "Thonburi";
    float _fontSize = 10.0f;
    // Tells setFontSize whether to alter the system font size or the TrueType config. setFontName
    // is what changes it.
    Type _type = Type::SYSTEM;
    bool _touchScaleChangeEnabled = false;
    // Added to a scale of 1 while pressed, so 0.5 means one and a half times the size. Has no
    // effect unless _touchScaleChangeEnabled is set.
    float _onSelectedScaleOffset = 0.5f;
};

class TextAtlas : public Widget {
public:
    // The result has no character map yet; setProperty has to follow before text can be drawn from
    // one.
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    TextAtlas() = default;
    bool init() override;

    // The first character of startCharMap is the map's first cell.
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    ResourceData getRenderFile() const { return ResourceData(0, _charMapFileName, ""); }
    void adaptRenderers() override;

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() override { return TextAtlas::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void updateContentSize();

    Label* _labelAtlasRenderer = nullptr;  // protected child
    // Kept besides the label so that a clone can be rebuilt with the same setProperty call.
    std::string _stringValue, _charMapFileName, _startCharMap;
    // Zero until the first accepted setProperty, which takes positive sizes only.
    int _itemWidth = 0, _itemHeight = 0;
};

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    TextBMFont() = default;
    bool init() override;

    void setFntFile(const std::string& fileName);
    void setString(const std::string& value);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    ResourceData getRenderFile() const { return ResourceData(0, _fntFileName, ""); }
    // Back to no font.
    void resetRender();

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() override { return TextBMFont::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void updateContentSize();

    Label* _labelBMFontRenderer = nullptr;  // protected child
    std::string _fntFileName;
    // The wanted text, held here even while no font is loaded and the label shows nothing.
    std::string _stringValue;
    // True once a font has loaded and until resetRender. While false, setString only stores and
    // the renderer size is reported as zero.
    bool _fntFileHasInit = false;
};

}  // namespace ui
}  // namespace engine
