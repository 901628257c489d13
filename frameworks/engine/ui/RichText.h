#pragma once
// Rich text: a list of elements (styled text, images, line breaks, any node) laid out in lines of
// the widget's width, broken per word or per character where the labels' measured widths no longer
// fit, and aligned left, centre or right. It can be built from an XML text (tags and defaults in
// docs/rich-text.md); a link calls the open-URL handler, or, without one, opens http and https
// links with the desktop's opener.
#include <functional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "base/Vector.h"
#include "ui/Widget.h"

namespace engine {
class Label;

namespace ui {

class RichElement : public Ref {
public:
    using Type = RichElementType;
    RichElement() = default;
    bool init(int tag, const Color3B& color, uint8_t opacity);
    bool equalType(Type type) const { return _type == type; }
    void setColor(const Color3B& color) { _color = color; }
    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    uint8_t getOpacity() const { return _opacity; }

protected:
    Type _type = Type::TEXT;
    int _tag = 0;
    Color3B _color = Color3B::WHITE;
    uint8_t _opacity = 255;
};

class RichElementText : public RichElement {
public:
    enum {
        ITALICS_FLAG = 1 << 0,
        BOLD_FLAG = 1 << 1,
        UNDERLINE_FLAG = 1 << 2,
        STRIKETHROUGH_FLAG = 1 << 3,
        URL_FLAG = 1 << 4,
        OUTLINE_FLAG = 1 << 5,
        SHADOW_FLAG = 1 << 6,
        GLOW_FLAG = 1 << 7
    };
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize, uint32_t flags = 0,
                                   const std::string& url = "", const Color3B& outlineColor = Color3B::WHITE,
                                   int outlineSize = -1, const Color3B& shadowColor = Color3B::BLACK,
                                   const Size& shadowOffset = Size(2.0f, -2.0f), int shadowBlurRadius = 0,
                                   const Color3B& glowColor = Color3B::WHITE);
    RichElementText() { _type = Type::TEXT; }
    uint32_t getFlags() const { return _flags; }
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize, uint32_t flags, const std::string& url, const Color3B& outlineColor = Color3B::WHITE,
              int outlineSize = -1, const Color3B& shadowColor = Color3B::BLACK,
              const Size& shadowOffset = Size(2.0f, -2.0f), int shadowBlurRadius = 0,
              const Color3B& glowColor = Color3B::WHITE);
    using RichElement::init;

    std::string _text;
    std::string _fontName;
    float _fontSize = 12.0f;
    uint32_t _flags = 0;
    std::string _url;
    Color3B _outlineColor = Color3B::WHITE;
    int _outlineSize = -1;
    Color3B _shadowColor = Color3B::BLACK;
    Size _shadowOffset = Size(2.0f, -2.0f);
    int _shadowBlurRadius = 0;
    Color3B _glowColor = Color3B::WHITE;
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                                    const std::string& url = "",
                                    Widget::TextureResType texType = Widget::TextureResType::LOCAL);
    RichElementImage() { _type = Type::IMAGE; }
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath, const std::string& url = "",
              Widget::TextureResType texType = Widget::TextureResType::LOCAL);
    using RichElement::init;
    void setWidth(int width) { _width = width; }
    void setHeight(int height) { _height = height; }
    void setUrl(const std::string& url) { _url = url; }

    std::string _filePath;
    Widget::TextureResType _textureType = Widget::TextureResType::LOCAL;
    int _width = -1;  // -1: the image's own
    int _height = -1;
    std::string _url;
};

class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, const Color3B& color, uint8_t opacity, Node* customNode);
    RichElementCustomNode() { _type = Type::CUSTOM; }
    ~RichElementCustomNode() override;
    bool init(int tag, const Color3B& color, uint8_t opacity, Node* customNode);
    using RichElement::init;

    Node* _customNode = nullptr;  // retained
};

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity);
    RichElementNewLine() { _type = Type::NEWLINE; }
};

class RichText : public Widget {
public:
    using WrapMode = RichTextWrapMode;
    using HorizontalAlignment = RichTextHorizontalAlignment;
    using OpenUrlHandler = std::function<void(const std::string&)>;

    // Keys of the defaults map.
    static const std::string KEY_VERTICAL_SPACE;
    static const std::string KEY_WRAP_MODE;
    static const std::string KEY_HORIZONTAL_ALIGNMENT;
    static const std::string KEY_FONT_COLOR_STRING;
    static const std::string KEY_FONT_SIZE;
    static const std::string KEY_FONT_FACE;
    static const std::string KEY_ANCHOR_FONT_COLOR_STRING;
    static const std::string KEY_ANCHOR_TEXT_BOLD;
    static const std::string KEY_ANCHOR_TEXT_ITALIC;
    static const std::string KEY_ANCHOR_TEXT_LINE;   // "NONE", "DEL" or "UNDER"
    static const std::string KEY_ANCHOR_TEXT_STYLE;  // "NONE", "OUTLINE", "SHADOW" or "GLOW"
    static const std::string KEY_ANCHOR_TEXT_OUTLINE_COLOR;
    static const std::string KEY_ANCHOR_TEXT_OUTLINE_SIZE;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_COLOR;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS;
    static const std::string KEY_ANCHOR_TEXT_GLOW_COLOR;

    static RichText* create();
    static RichText* createWithXML(const std::string& xml, const ValueMap& defaults = ValueMap(),
                                   const OpenUrlHandler& handleOpenUrl = nullptr);
    RichText();
    ~RichText() override;
    bool init() override;
    // False (with a log line) for XML that does not parse; the elements are then left as they were.
    bool initWithXML(const std::string& xml, const ValueMap& defaults = ValueMap(),
                     const OpenUrlHandler& handleOpenUrl = nullptr);

    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return _richElements; }
    void setVerticalSpace(float space);
    // Lays the elements out now (otherwise at the next visit after a change).
    void formatText();

    void setWrapMode(WrapMode wrapMode);
    WrapMode getWrapMode() const;
    void setHorizontalAlignment(HorizontalAlignment a);
    HorizontalAlignment getHorizontalAlignment() const;
    void setFontColor(const std::string& color);
    std::string getFontColor();
    Color3B getFontColor3B();
    void setFontSize(float size);
    float getFontSize();
    void setFontFace(const std::string& face);
    std::string getFontFace();
    void setAnchorFontColor(const std::string& color);
    std::string getAnchorFontColor();
    Color3B getAnchorFontColor3B();
    void setAnchorTextBold(bool enable);
    bool isAnchorTextBoldEnabled();
    void setAnchorTextItalic(bool enable);
    bool isAnchorTextItalicEnabled();
    void setAnchorTextDel(bool enable);
    bool isAnchorTextDelEnabled();
    void setAnchorTextUnderline(bool enable);
    bool isAnchorTextUnderlineEnabled();
    void setAnchorTextOutline(bool enable, const Color3B& outlineColor = Color3B::WHITE, int outlineSize = -1);
    bool isAnchorTextOutlineEnabled();
    Color3B getAnchorTextOutlineColor3B();
    int getAnchorTextOutlineSize();
    void setAnchorTextShadow(bool enable, const Color3B& shadowColor = Color3B::BLACK,
                             const Size& offset = Size(2.0f, -2.0f), int blurRadius = 0);
    bool isAnchorTextShadowEnabled();
    Color3B getAnchorTextShadowColor3B();
    Size getAnchorTextShadowOffset();
    int getAnchorTextShadowBlurRadius();
    void setAnchorTextGlow(bool enable, const Color3B& glowColor = Color3B::WHITE);
    bool isAnchorTextGlowEnabled();
    Color3B getAnchorTextGlowColor3B();
    void setDefaults(const ValueMap& defaults);
    ValueMap getDefaults() const { return _defaults; }

    // "#rrggbb" (or "rrggbb") to a colour; anything else is white.
    Color3B color3BWithString(const std::string& color);
    std::string stringWithColor3B(const Color3B& color);
    std::string stringWithColor4B(const Color4B& color);

    void setOpenUrlHandler(const OpenUrlHandler& handler) { _handleOpenUrl = handler; }
    // The handler if set; else only http and https links reach the desktop's opener.
    void openUrl(const std::string& url);
    // How links open without a handler (tests put their own in place of the desktop's opener).
    static void setSystemUrlOpener(const std::function<bool(const std::string&)>& opener);

    // What the layout made: one entry per line, of the nodes on it (laid out by formatText).
    const std::vector<std::vector<Node*>>& getLines() const { return _lines; }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void ignoreContentAdaptWithSize(bool ignore) override;
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() override { return RichText::create(); }
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void handleTextRenderer(RichElementText* element);
    void handleImageRenderer(RichElementImage* element);
    void pushToContainer(Node* node, float width);
    void addNewLine();
    void formatRenderers();
    // A label of the element's style for part of its text; tagUrl makes it a link when placed.
    Node* makeTextSegment(RichElementText* element, const std::string& text);
    void tagUrl(RichElementText* element, Node* node);
    float lineWidthLimit() const;

    bool _formatTextDirty = true;
    Vector<RichElement*> _richElements;
    std::vector<std::vector<Node*>> _lines;
    std::vector<std::string> _nodeUrls;  // parallel to the nodes of the container, by tag
    float _leftSpaceWidth = 0.0f;
    Node* _elementRenderersContainer = nullptr;  // protected child
    ValueMap _defaults;
    OpenUrlHandler _handleOpenUrl;
};

}  // namespace ui
}  // namespace engine
