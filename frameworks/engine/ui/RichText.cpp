/*
 * Lays out text, images and other nodes in lines and opens the links tapped in them. XML or direct
 * calls fill _richElements and set _formatTextDirty; the next visit or adaptRenderers then runs
 * formatText, which rebuilds _lines and _nodeUrls, and formatRenderers gives the nodes their
 * positions. The _defaults table holds the layout settings and also the base and link styles,
 * which are read while XML is parsed and copied into the elements. A link node carries a tag that
 * points into _nodeUrls, so nodes and URLs must be rebuilt together; releaseUpEvent relies on that
 * match.
 */
#include "ui/RichText.h"

#include <spawn.h>
#include <sys/wait.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

// POSIX leaves it to the program to declare this variable; posix_spawnp needs it to pass the
// current environment on.
extern char** environ;

namespace engine {
namespace ui {

// These strings are the keys of _defaults and of the map given to initWithXML. Changing a text
// breaks callers that build their map from literal strings.
const std::string RichText::KEY_VERTICAL_SPACE("KEY_VERTICAL_SPACE");
const std::string RichText::KEY_WRAP_MODE("KEY_WRAP_MODE");
const std::string RichText::KEY_HORIZONTAL_ALIGNMENT("KEY_HORIZONTAL_ALIGNMENT");
const std::string RichText::KEY_FONT_COLOR_STRING("KEY_FONT_COLOR_STRING");
const std::string RichText::KEY_FONT_SIZE("KEY_FONT_SIZE");
const std::string RichText::KEY_FONT_FACE("KEY_FONT_FACE");
const std::string RichText::KEY_ANCHOR_FONT_COLOR_STRING("KEY_ANCHOR_FONT_COLOR_STRING");
const std::string RichText::KEY_ANCHOR_TEXT_BOLD("KEY_ANCHOR_TEXT_BOLD");
const std::string RichText::KEY_ANCHOR_TEXT_ITALIC("KEY_ANCHOR_TEXT_ITALIC");
const std::string RichText::KEY_ANCHOR_TEXT_LINE("KEY_ANCHOR_TEXT_LINE");
const std::string RichText::KEY_ANCHOR_TEXT_STYLE("KEY_ANCHOR_TEXT_STYLE");
const std::string RichText::KEY_ANCHOR_TEXT_OUTLINE_COLOR("KEY_ANCHOR_TEXT_OUTLINE_COLOR");
const std::string RichText::KEY_ANCHOR_TEXT_OUTLINE_SIZE("KEY_ANCHOR_TEXT_OUTLINE_SIZE");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_COLOR("KEY_ANCHOR_TEXT_SHADOW_COLOR");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH("KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT("KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS("KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS");
const std::string RichText::KEY_ANCHOR_TEXT_GLOW_COLOR("KEY_ANCHOR_TEXT_GLOW_COLOR");

namespace {

// The desktop's opener, started without a shell so the URL is one argument and nothing else.
bool spawnOpener(const std::string& url) {
    pid_t pid = 0;
    std::string prog = "xdg-open";
    // argv must hold non-const char pointers and end with a null entry. The program name therefore
    // comes from a writable string, while the cast on the URL is enough because spawning does not
    // write to it.
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log("RichText: cannot start the URL opener");
        return false;
    }
    // The opener returns at once; reap it so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    // True means that the opener was started; its exit status is not looked at.
    return true;
}

std::function<bool(const std::string&)>& systemOpener() {
    // Built on first use and shared by the whole process. The reference returned lets
    // setSystemUrlOpener replace the function in place.
    static std::function<bool(const std::string&)> opener = spawnOpener;
    return opener;
}

bool isWebUrl(const std::string& url) {
    auto starts = [&](const char* p) {
        const size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Byte length of the UTF-8 sequence that starts with `c` (1 for a stray byte).
size_t utf8SeqLen(unsigned char c) {
    // The leading one bits of the first byte give the length: 0xE2 masked with 0xF0 is 0xE0, hence
    // 3. A continuation byte (0x80 to 0xBF) matches none of the tests and counts as 1, so a caller
    // that steps by the result always moves on.
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Splits a text into its characters (UTF-8 sequences).
std::vector<std::string> utf8Chars(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text takes just the bytes that are left: a 3-byte
        // lead with one byte after it gives a piece of 2.
        size_t n = std::min(utf8SeqLen(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Splits a text into words, each with the spaces that follow it.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    bool inSpace = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t';
        // A word ends where a space is followed by something else, so "a  bc d" gives "a  ", "bc "
        // and "d", and a leading space becomes a piece of its own. Joined again, the pieces give
        // the exact text. A newline does not count as a space.
        if (!space && inSpace && !cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
        inSpace = space;
        cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Marks a character that is no hex digit; color3BWithString tests for it.
    return -1;
}

}  // namespace

// --- elements ---

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize, uint32_t flags,
                                         const std::string& url, const Color3B& outlineColor, int outlineSize,
                                         const Color3B& shadowColor, const Size& shadowOffset, int shadowBlurRadius,
                                         const Color3B& glowColor) {
    // The element comes back autoreleased, as with the other element factories below: add it to a
    // RichText or retain it, or it goes away with the pool.
    auto* e = new RichElementText();
    e->init(tag, color, opacity, text, fontName, fontSize, flags, url, outlineColor, outlineSize, shadowColor,
            shadowOffset, shadowBlurRadius, glowColor);
    e->autorelease();
    return e;
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize, uint32_t flags, const std::string& url,
                           const Color3B& outlineColor, int outlineSize, const Color3B& shadowColor,
                           const Size& shadowOffset, int shadowBlurRadius, const Color3B& glowColor) {
    RichElement::init(tag, color, opacity);
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    _flags = flags;
    _url = url;
    _outlineColor = outlineColor;
    _outlineSize = outlineSize;
    _shadowColor = shadowColor;
    _shadowOffset = shadowOffset;
    _shadowBlurRadius = shadowBlurRadius;
    _glowColor = glowColor;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                                           const std::string& url, Widget::TextureResType texType) {
    auto* e = new RichElementImage();
    e->init(tag, color, opacity, filePath, url, texType);
    e->autorelease();
    return e;
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                            const std::string& url, Widget::TextureResType texType) {
    RichElement::init(tag, color, opacity);
    _filePath = filePath;
    _url = url;
    // An unknown type is replaced by LOCAL and the element is still made, unlike the setters that
    // refuse a bad value.
    _textureType = isValidEnum(texType, 0, 1) ? texType : Widget::TextureResType::LOCAL;
    return true;
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    auto* e = new RichElementCustomNode();
    e->init(tag, color, opacity, customNode);
    e->autorelease();
    return e;
}

RichElementCustomNode::~RichElementCustomNode() {
    // Gives back the reference taken in init. A text that still shows the node as a child has its
    // own hold on it.
    if (_customNode) _customNode->release();
}

bool RichElementCustomNode::init(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    RichElement::init(tag, color, opacity);
    // Retain comes before release: if the same node is passed again and this element holds its
    // last reference, the other order would destroy it.
    if (customNode) customNode->retain();
    if (_customNode) _customNode->release();
    _customNode = customNode;
    return true;
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    auto* e = new RichElementNewLine();
    e->init(tag, color, opacity);
    e->autorelease();
    return e;
}

// --- rich text ---

RichText* RichText::create() {
    auto* r = new RichText();
    if (r->init()) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

RichText* RichText::createWithXML(const std::string& xml, const ValueMap& defaults,
                                  const OpenUrlHandler& handleOpenUrl) {
    auto* r = new RichText();
    // XML that does not parse fails the whole creation, so the caller has to be ready for null.
    if (r->init() && r->initWithXML(xml, defaults, handleOpenUrl)) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

RichText::RichText() {
    // Gives a starting value to the keys that the getters read through operator[]. The outline,
    // shadow and glow details have no entry here; their getters supply a fallback of their own.
    _defaults[KEY_VERTICAL_SPACE] = Value(0.0f);
    _defaults[KEY_WRAP_MODE] = Value(static_cast<int>(WrapMode::WRAP_PER_WORD));
    _defaults[KEY_HORIZONTAL_ALIGNMENT] = Value(static_cast<int>(HorizontalAlignment::LEFT));
    _defaults[KEY_FONT_COLOR_STRING] = Value("#ffffff");
    _defaults[KEY_FONT_SIZE] = Value(12.0f);
    _defaults[KEY_FONT_FACE] = Value("Verdana");
    _defaults[KEY_ANCHOR_FONT_COLOR_STRING] = Value("#0000FF");
    _defaults[KEY_ANCHOR_TEXT_BOLD] = Value(false);
    _defaults[KEY_ANCHOR_TEXT_ITALIC] = Value(false);
    _defaults[KEY_ANCHOR_TEXT_LINE] = Value("NONE");
    _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("NONE");
}

RichText::~RichText() = default;

bool RichText::init() {
    if (!Widget::init()) return false;
    // A repeated init keeps the container already made and does not add a second one.
    if (!_elementRenderersContainer) {
        _elementRenderersContainer = Node::create();
        _elementRenderersContainer->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The text's colour and opacity reach its elements through the container.
        _elementRenderersContainer->setCascadeColorEnabled(true);
        _elementRenderersContainer->setCascadeOpacityEnabled(true);
        addProtectedChild(_elementRenderersContainer, 0, -1);
    }
    // The text starts out sized by its content. In this mode lineWidthLimit is 0, so lines break
    // only at new-line elements.
    _ignoreSize = true;
    return true;
}

bool RichText::initWithXML(const std::string& xml, const ValueMap& defaults, const OpenUrlHandler& handleOpenUrl) {
    // The text is a fragment: wrap it so several top-level tags and bare text parse.
    tinyxml2::XMLDocument doc;
    const std::string wrapped = "<root>" + xml + "</root>";
    // Checked before any member changes: when parsing fails, the elements, defaults and URL
    // handler stay as they were.
    if (doc.Parse(wrapped.c_str(), wrapped.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        log("RichText::initWithXML: the XML does not parse (%s)", doc.ErrorStr());
        return false;
    }
    // Must come before the base style is read below, since getFontFace and its companions look
    // into the table that this call fills.
    setDefaults(defaults);
    _handleOpenUrl = handleOpenUrl;

    // The formatting in force at one point of the XML. It holds plain values, so a copy can be
    // changed for a nested tag without affecting the text around it.
    struct Style {
        std::string face;
        float size = 12.0f;
        Color3B color = Color3B::WHITE;
        uint32_t flags = 0;
        std::string url;
        Color3B outlineColor = Color3B::WHITE;
        int outlineSize = -1;
        Color3B shadowColor = Color3B::BLACK;
        Size shadowOffset = Size(2.0f, -2.0f);
        int shadowBlur = 0;
        Color3B glowColor = Color3B::WHITE;
    };
    Style base;
    base.face = getFontFace();
    base.size = getFontSize();
    base.color = getFontColor3B();

    // Elements are gathered here first in document order; being autoreleased, they stay alive
    // until the list below takes them.
    std::vector<RichElement*> made;
    auto attr = [](const tinyxml2::XMLElement* e, const char* name) -> std::string {
        const char* v = e->Attribute(name);
        return v ? v : "";
    };
    // A std::function because the lambda calls itself. Style is passed by value, so a tag's
    // changes end with the tag: in <b>x<i>y</i>z</b>, x is bold, y is bold and italic, and z is
    // just bold again.
    std::function<void(const tinyxml2::XMLNode*, Style)> walk = [&](const tinyxml2::XMLNode* node, Style style) {
        for (const tinyxml2::XMLNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            if (const tinyxml2::XMLText* text = child->ToText()) {
                const char* value = text->Value();
                if (value && *value) {
                    made.push_back(RichElementText::create(
                        0, style.color, 255, value, style.face, style.size, style.flags, style.url, style.outlineColor,
                        style.outlineSize, style.shadowColor, style.shadowOffset, style.shadowBlur, style.glowColor));
                }
                continue;
            }
            const tinyxml2::XMLElement* e = child->ToElement();
            // Comments and other nodes that are neither text nor element are passed over.
            if (!e) continue;
            const std::string tag = e->Name();
            Style s = style;
            if (tag == "font") {
                // Attributes that are absent leave the inherited value, so a font tag may change
                // the size alone.
                if (e->Attribute("face")) s.face = attr(e, "face");
                if (e->Attribute("size")) s.size = e->FloatAttribute("size", s.size);
                if (e->Attribute("color")) s.color = color3BWithString(attr(e, "color"));
            } else if (tag == "b") {
                s.flags |= RichElementText::BOLD_FLAG;
            } else if (tag == "i") {
                s.flags |= RichElementText::ITALICS_FLAG;
            } else if (tag == "del") {
                s.flags |= RichElementText::STRIKETHROUGH_FLAG;
            } else if (tag == "u") {
                s.flags |= RichElementText::UNDERLINE_FLAG;
            } else if (tag == "small") {
                // Nested tags add up, 12 to 10 to 8, and the size does not fall below 1: 2.5
                // becomes 1.
                s.size = std::max(1.0f, s.size - 2.0f);
            } else if (tag == "big") {
                s.size += 2.0f;
            } else if (tag == "a") {
                // Without href the URL is empty; the segment is still marked as a link, but
                // openUrl does nothing with an empty URL. The link colour replaces the inherited
                // one, and a font tag inside the link can change it again.
                s.url = attr(e, "href");
                s.color = getAnchorFontColor3B();
                if (isAnchorTextBoldEnabled()) s.flags |= RichElementText::BOLD_FLAG;
                if (isAnchorTextItalicEnabled()) s.flags |= RichElementText::ITALICS_FLAG;
                if (isAnchorTextUnderlineEnabled()) s.flags |= RichElementText::UNDERLINE_FLAG;
                if (isAnchorTextDelEnabled()) s.flags |= RichElementText::STRIKETHROUGH_FLAG;
                // Outline, shadow and glow share one entry of _defaults, so at most one of these
                // three branches applies to a link. Underline and strikethrough above share
                // another entry in the same way.
                if (isAnchorTextOutlineEnabled()) {
                    s.flags |= RichElementText::OUTLINE_FLAG;
                    s.outlineColor = getAnchorTextOutlineColor3B();
                    s.outlineSize = getAnchorTextOutlineSize();
                }
                if (isAnchorTextShadowEnabled()) {
                    s.flags |= RichElementText::SHADOW_FLAG;
                    s.shadowColor = getAnchorTextShadowColor3B();
                    s.shadowOffset = getAnchorTextShadowOffset();
                    s.shadowBlur = getAnchorTextShadowBlurRadius();
                }
                if (isAnchorTextGlowEnabled()) {
                    s.flags |= RichElementText::GLOW_FLAG;
                    s.glowColor = getAnchorTextGlowColor3B();
                }
                s.flags |= RichElementText::URL_FLAG;
            } else if (tag == "br") {
                made.push_back(RichElementNewLine::create(0, s.color, 255));
                // Skips the recursive call at the end of the loop: anything nested inside a br is
                // not read. The same holds for img.
                continue;
            } else if (tag == "img") {
                // The inherited URL is handed over, so an image inside a link can be tapped like
                // its text.
                auto* img = RichElementImage::create(0, s.color, 255, attr(e, "src"), s.url);
                // A value that is no number yields -1, and a size that is not positive leaves the
                // image at its natural size in handleImageRenderer.
                if (e->Attribute("width")) img->setWidth(e->IntAttribute("width", -1));
                if (e->Attribute("height")) img->setHeight(e->IntAttribute("height", -1));
                made.push_back(img);
                continue;
            } else if (tag == "outline") {
                s.flags |= RichElementText::OUTLINE_FLAG;
                if (e->Attribute("color")) s.outlineColor = color3BWithString(attr(e, "color"));
                s.outlineSize = e->IntAttribute("size", -1);
            } else if (tag == "shadow") {
                s.flags |= RichElementText::SHADOW_FLAG;
                if (e->Attribute("color")) s.shadowColor = color3BWithString(attr(e, "color"));
                s.shadowOffset = Size(e->FloatAttribute("offsetWidth", 2.0f), e->FloatAttribute("offsetHeight", -2.0f));
                s.shadowBlur = e->IntAttribute("blurRadius", 0);
            } else if (tag == "glow") {
                s.flags |= RichElementText::GLOW_FLAG;
                if (e->Attribute("color")) s.glowColor = color3BWithString(attr(e, "color"));
            } else {
                // The recursion still runs with the style unchanged, so tags nested in an unknown
                // one keep their effect.
                log("RichText::initWithXML: unknown tag <%s>, its text kept", tag.c_str());
            }
            walk(e, s);
        }
    };
    walk(doc.RootElement(), base);

    // The new content replaces the earlier elements and is not added to them.
    _richElements.clear();
    for (RichElement* e : made) _richElements.pushBack(e);
    _formatTextDirty = true;
    return true;
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) {
        log("RichText::insertElement: no element");
        return;
    }
    const int size = static_cast<int>(_richElements.size());
    // An index equal to the size is valid and appends; with 3 elements 0 to 3 are accepted, and 7
    // is logged and treated as 3.
    if (index < 0 || index > size) {
        log("RichText::insertElement: index %d out of 0..%d, appended", index, size);
        index = size;
    }
    _richElements.insert(index, element);
    _formatTextDirty = true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) {
        log("RichText::pushBackElement: no element");
        return;
    }
    _richElements.pushBack(element);
    _formatTextDirty = true;
}

void RichText::removeElement(int index) {
    // Here an index equal to the size is out of range, as there is no element at that place.
    if (index < 0 || index >= static_cast<int>(_richElements.size())) {
        log("RichText::removeElement: index %d out of range (%d elements), ignored", index,
            static_cast<int>(_richElements.size()));
        return;
    }
    _richElements.erase(index);
    _formatTextDirty = true;
}

void RichText::removeElement(RichElement* element) {
    if (!element) return;
    _richElements.eraseObject(element);
    _formatTextDirty = true;
}

void RichText::setVerticalSpace(float space) {
    // Applied by formatRenderers between lines, not above the first or below the last.
    _defaults[KEY_VERTICAL_SPACE] = Value(space);
    _formatTextDirty = true;
}

void RichText::setWrapMode(WrapMode wrapMode) {
    if (!isValidEnum(wrapMode, 0, 1)) {
        log("RichText::setWrapMode: unknown mode %d refused", static_cast<int>(wrapMode));
        return;
    }
    // Stored as an int so that it fits into a Value; getWrapMode casts it back.
    _defaults[KEY_WRAP_MODE] = Value(static_cast<int>(wrapMode));
    _formatTextDirty = true;
}

RichText::WrapMode RichText::getWrapMode() const {
    // Uses find because operator[] would insert a missing key, which a const method cannot do.
    auto it = _defaults.find(KEY_WRAP_MODE);
    return it == _defaults.end() ? WrapMode::WRAP_PER_WORD : static_cast<WrapMode>(it->second.asInt());
}

void RichText::setHorizontalAlignment(HorizontalAlignment a) {
    if (!isValidEnum(a, 0, 2)) {
        log("RichText::setHorizontalAlignment: unknown alignment %d refused", static_cast<int>(a));
        return;
    }
    _defaults[KEY_HORIZONTAL_ALIGNMENT] = Value(static_cast<int>(a));
    _formatTextDirty = true;
}

RichText::HorizontalAlignment RichText::getHorizontalAlignment() const {
    auto it = _defaults.find(KEY_HORIZONTAL_ALIGNMENT);
    return it == _defaults.end() ? HorizontalAlignment::LEFT : static_cast<HorizontalAlignment>(it->second.asInt());
}

// The font and link setters in this group write to _defaults alone. Those entries are read when
// XML is parsed, so elements already made keep their look, and no new layout is requested.
void RichText::setFontColor(const std::string& color) { _defaults[KEY_FONT_COLOR_STRING] = Value(color); }
std::string RichText::getFontColor() { return _defaults[KEY_FONT_COLOR_STRING].asString(); }
Color3B RichText::getFontColor3B() { return color3BWithString(getFontColor()); }
void RichText::setFontSize(float size) { _defaults[KEY_FONT_SIZE] = Value(size); }
float RichText::getFontSize() { return _defaults[KEY_FONT_SIZE].asFloat(); }
void RichText::setFontFace(const std::string& face) { _defaults[KEY_FONT_FACE] = Value(face); }
std::string RichText::getFontFace() { return _defaults[KEY_FONT_FACE].asString(); }
void RichText::setAnchorFontColor(const std::string& color) { _defaults[KEY_ANCHOR_FONT_COLOR_STRING] = Value(color); }
std::string RichText::getAnchorFontColor() { return _defaults[KEY_ANCHOR_FONT_COLOR_STRING].asString(); }
Color3B RichText::getAnchorFontColor3B() { return color3BWithString(getAnchorFontColor()); }
void RichText::setAnchorTextBold(bool enable) { _defaults[KEY_ANCHOR_TEXT_BOLD] = Value(enable); }
bool RichText::isAnchorTextBoldEnabled() { return _defaults[KEY_ANCHOR_TEXT_BOLD].asBool(); }
void RichText::setAnchorTextItalic(bool enable) { _defaults[KEY_ANCHOR_TEXT_ITALIC] = Value(enable); }
bool RichText::isAnchorTextItalicEnabled() { return _defaults[KEY_ANCHOR_TEXT_ITALIC].asBool(); }

// Strikethrough and underline share one entry, so turning one on turns the other off. Turning one
// off clears the entry just when it is the one in force: setAnchorTextUnderline(false) leaves
// "DEL" alone.
void RichText::setAnchorTextDel(bool enable) {
    if (enable)
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value("DEL");
    else if (isAnchorTextDelEnabled())
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value("NONE");
}
bool RichText::isAnchorTextDelEnabled() { return _defaults[KEY_ANCHOR_TEXT_LINE].asString() == "DEL"; }

void RichText::setAnchorTextUnderline(bool enable) {
    if (enable)
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value("UNDER");
    else if (isAnchorTextUnderlineEnabled())
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value("NONE");
}
bool RichText::isAnchorTextUnderlineEnabled() { return _defaults[KEY_ANCHOR_TEXT_LINE].asString() == "UNDER"; }

// The style entry holds one name, so an outline replaces a shadow or glow. The colour goes in as a
// string to match what a caller's map may hold. Turning the outline off resets the name but leaves
// the stored colour and size.
void RichText::setAnchorTextOutline(bool enable, const Color3B& outlineColor, int outlineSize) {
    if (enable) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("OUTLINE");
        _defaults[KEY_ANCHOR_TEXT_OUTLINE_COLOR] = Value(stringWithColor3B(outlineColor));
        _defaults[KEY_ANCHOR_TEXT_OUTLINE_SIZE] = Value(outlineSize);
    } else if (isAnchorTextOutlineEnabled()) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("NONE");
    }
}
bool RichText::isAnchorTextOutlineEnabled() { return _defaults[KEY_ANCHOR_TEXT_STYLE].asString() == "OUTLINE"; }
Color3B RichText::getAnchorTextOutlineColor3B() {
    auto it = _defaults.find(KEY_ANCHOR_TEXT_OUTLINE_COLOR);
    // No colour has been stored until the outline is first enabled or a map supplies one; white
    // stands in until then.
    return it == _defaults.end() ? Color3B::WHITE : color3BWithString(it->second.asString());
}
int RichText::getAnchorTextOutlineSize() {
    auto it = _defaults.find(KEY_ANCHOR_TEXT_OUTLINE_SIZE);
    return it == _defaults.end() ? -1 : it->second.asInt();
}

void RichText::setAnchorTextShadow(bool enable, const Color3B& shadowColor, const Size& offset, int blurRadius) {
    if (enable) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("SHADOW");
        _defaults[KEY_ANCHOR_TEXT_SHADOW_COLOR] = Value(stringWithColor3B(shadowColor));
        _defaults[KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH] = Value(offset.width);
        _defaults[KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT] = Value(offset.height);
        // The details are stored whole each time the shadow is enabled, so none of an earlier
        // shadow's values remain.
        _defaults[KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS] = Value(blurRadius);
    } else if (isAnchorTextShadowEnabled()) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("NONE");
    }
}
bool RichText::isAnchorTextShadowEnabled() { return _defaults[KEY_ANCHOR_TEXT_STYLE].asString() == "SHADOW"; }
Color3B RichText::getAnchorTextShadowColor3B() {
    auto it = _defaults.find(KEY_ANCHOR_TEXT_SHADOW_COLOR);
    return it == _defaults.end() ? Color3B::BLACK : color3BWithString(it->second.asString());
}
Size RichText::getAnchorTextShadowOffset() {
    // Width and height are looked up separately, so a map that gives one of them still gets the
    // fallback for the other.
    Size s(2.0f, -2.0f);
    auto w = _defaults.find(KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH);
    auto h = _defaults.find(KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT);
    if (w != _defaults.end()) s.width = w->second.asFloat();
    if (h != _defaults.end()) s.height = h->second.asFloat();
    return s;
}
int RichText::getAnchorTextShadowBlurRadius() {
    auto it = _defaults.find(KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS);
    return it == _defaults.end() ? 0 : it->second.asInt();
}

void RichText::setAnchorTextGlow(bool enable, const Color3B& glowColor) {
    if (enable) {
        // Takes over the shared style entry from an outline or shadow.
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("GLOW");
        _defaults[KEY_ANCHOR_TEXT_GLOW_COLOR] = Value(stringWithColor3B(glowColor));
    } else if (isAnchorTextGlowEnabled()) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value("NONE");
    }
}
bool RichText::isAnchorTextGlowEnabled() { return _defaults[KEY_ANCHOR_TEXT_STYLE].asString() == "GLOW"; }
Color3B RichText::getAnchorTextGlowColor3B() {
    auto it = _defaults.find(KEY_ANCHOR_TEXT_GLOW_COLOR);
    return it == _defaults.end() ? Color3B::WHITE : color3BWithString(it->second.asString());
}

void RichText::setDefaults(const ValueMap& defaults) {
    // Merges: keys in the given map replace the current values, and the rest stay as they are.
    for (const auto& kv : defaults) _defaults[kv.first] = kv.second;
    _formatTextDirty = true;
}

Color3B RichText::color3BWithString(const std::string& color) {
    std::string hex = color;
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    // The '#' is optional but six digits are required. "#ff8000" gives 255, 8 * 16 + 0 = 128 and
    // 0; a wrong length or a character that is no hex digit gives white.
    if (hex.size() != 6) return Color3B::WHITE;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hexValue(hex[static_cast<size_t>(i)]);
        if (v[i] < 0) return Color3B::WHITE;
    }
    return Color3B(static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                   static_cast<uint8_t>(v[4] * 16 + v[5]));
}

std::string RichText::stringWithColor3B(const Color3B& color) {
    // One '#', six digits and the ending zero make exactly 8 bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color.r, color.g, color.b);
    return buf;
}

std::string RichText::stringWithColor4B(const Color4B& color) {
    // Two more digits for alpha make 10 bytes. color3BWithString answers white for this form,
    // because it has eight digits.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
    return buf;
}

void RichText::openUrl(const std::string& url) {
    if (url.empty()) return;
    // With a handler set, the URL goes to it whatever its scheme, and the web check below is not
    // reached.
    if (_handleOpenUrl) {
        _handleOpenUrl(url);
        return;
    }
    if (!isWebUrl(url)) {
        log("RichText::openUrl: only http and https links open without a handler; \"%s\" refused", url.c_str());
        return;
    }
    auto& opener = systemOpener();
    if (opener) opener(url);
}

void RichText::setSystemUrlOpener(const std::function<bool(const std::string&)>& opener) {
    // Applies to every RichText in the process. An empty function brings the desktop opener back,
    // so the stored one is not left empty.
    systemOpener() = opener ? opener : std::function<bool(const std::string&)>(spawnOpener);
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    // The mode decides the width limit and the final size, so a change calls for a new layout; the
    // old value has to be compared before the base class stores the new one.
    if (_ignoreSize != ignore) _formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

std::string RichText::getDescription() const { return "RichText"; }

void RichText::onSizeChanged() {
    Widget::onSizeChanged();
    // The width available for wrapping may have changed. Marking is enough, as the next visit does
    // the work.
    _formatTextDirty = true;
}

void RichText::adaptRenderers() { formatText(); }

void RichText::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Layout waits until drawing, so many edits between two frames cost one pass. It must run
    // before the base class visits the children, and hidden text is left unformatted until it is
    // shown.
    if (_visible) formatText();
    Widget::visit(renderer, parentTransform, parentFlags);
}

void RichText::releaseUpEvent() {
    Widget::releaseUpEvent();
    // A tap on a link segment opens it.
    if (!_elementRenderersContainer) return;
    for (Node* node : _elementRenderersContainer->getChildren()) {
        const int tag = node->getTag();
        // Tags count from 1, so tag 3 means _nodeUrls[2], while 0 and negative tags mark nodes
        // without a link.
        if (tag <= 0 || static_cast<size_t>(tag) > _nodeUrls.size()) continue;
        // The touch is brought into the node's own space, where its scale no longer counts; that
        // is why the unscaled content size is the right box even for a resized image.
        const Vec2 local = node->convertToNodeSpace(_touchEndPosition);
        const Size& size = node->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            openUrl(_nodeUrls[static_cast<size_t>(tag) - 1]);
            return;
        }
    }
}

// 0 stands for no limit, and callers must test for it before comparing widths.
float RichText::lineWidthLimit() const { return _ignoreSize ? 0.0f : _customSize.width; }

Node* RichText::makeTextSegment(RichElementText* element, const std::string& text) {
    Label* label = Label::createWithSystemFont(text, element->_fontName, element->_fontSize);
    if (!label) return nullptr;
    const uint32_t f = element->_flags;
    // Decoration is applied before the label is returned, as it can change the label's size and
    // the caller measures the result.
    if (f & RichElementText::BOLD_FLAG) label->enableBold();
    if (f & RichElementText::ITALICS_FLAG) label->enableItalics();
    if (f & RichElementText::UNDERLINE_FLAG) label->enableUnderline();
    if (f & RichElementText::STRIKETHROUGH_FLAG) label->enableStrikethrough();
    if (f & RichElementText::OUTLINE_FLAG) label->enableOutline(Color4B(element->_outlineColor), element->_outlineSize);
    if (f & RichElementText::SHADOW_FLAG)
        label->enableShadow(Color4B(element->_shadowColor), element->_shadowOffset, element->_shadowBlurRadius);
    if (f & RichElementText::GLOW_FLAG) label->enableGlow(Color4B(element->_glowColor));
    label->setColor(element->getColor());
    label->setOpacity(element->getOpacity());
    return label;
}

void RichText::tagUrl(RichElementText* element, Node* node) {
    if ((element->_flags & RichElementText::URL_FLAG) || !element->_url.empty()) {
        // Pushing first makes the new size the tag, which is the entry's index plus 1. A link
        // broken over three lines gets three entries with the same URL.
        _nodeUrls.push_back(element->_url);
        node->setTag(static_cast<int>(_nodeUrls.size()));
    }
}

void RichText::addNewLine() {
    // The remaining width belongs to the last line, so it is reset together with adding one.
    _leftSpaceWidth = lineWidthLimit();
    _lines.emplace_back();
}

void RichText::pushToContainer(Node* node, float width) {
    if (_lines.empty()) addNewLine();
    _lines.back().push_back(node);
    // The caller passes the width as drawn, scale included. With a limit of 100, nodes of 30 and
    // 50 leave 20. Without a limit the value runs below zero, which does no harm because it is
    // then not used to decide a break.
    _leftSpaceWidth -= width;
}

void RichText::handleTextRenderer(RichElementText* element) {
    const float limit = lineWidthLimit();
    // Decides the unit that is kept whole: a single character, or a word with its trailing spaces.
    const bool perChar = getWrapMode() == WrapMode::WRAP_PER_CHAR;
    // Pieces of the text, each placed whole unless it alone is wider than a line.
    std::vector<std::string> pieces = perChar ? utf8Chars(element->_text) : words(element->_text);
    std::string run;
    // The label last measured, kept to be placed when its text is the one placed (labels are
    // measured in their full style, so what is measured is what is drawn).
    Label* measured = nullptr;
    std::string measuredText;
    auto measure = [&](const std::string& text) {
        // Just the latest label is remembered, which suits the calls below: the text measured last
        // is often the one placed next.
        if (measured && measuredText == text) return measured->getContentSize().width;
        Node* label = makeTextSegment(element, text);
        measured = static_cast<Label*>(label);
        measuredText = text;
        // A label that cannot be made counts as having no width.
        return measured ? measured->getContentSize().width : 0.0f;
    };
    auto flush = [&]() {
        if (run.empty()) return;
        // Reuses the measured label if it shows exactly this run; after a piece that did not fit,
        // the last label shows a longer text and a new one has to be made.
        Node* seg = measured && measuredText == run ? measured : makeTextSegment(element, run);
        if (seg) {
            tagUrl(element, seg);
            pushToContainer(seg, seg->getContentSize().width);
        }
        // The label now belongs to a line. Forgetting it keeps a later run with the same text from
        // placing the same node twice.
        if (seg == measured) measured = nullptr;
        run.clear();
    };
    // The common case first: the whole text fits in what is left of the line.
    if (limit <= 0.0f || (limit - _leftSpaceWidth) + measure(element->_text) <= limit + 0.01f) {
        // Without a limit the condition is settled before anything is measured, and flush makes
        // the label itself.
        run = element->_text;
        flush();
        return;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece == "\n") continue;
        // Width already taken on this line, also by earlier elements, so text carries on where the
        // last element stopped.
        const float used = limit - _leftSpaceWidth;
        // The joined text is measured, not the sum of its parts. With a limit of 100 and 60 used,
        // a run of 30 fits; if the next piece makes it 45, 105 exceeds the limit, so the run is
        // placed and the piece moves on. The 0.01 absorbs rounding when a line is filled exactly.
        if (used + measure(run + piece) <= limit + 0.01f) {
            run += piece;
            continue;
        }
        // Does not fit on this line.
        flush();
        // Looked up after the flush. Breaking just when the line holds something avoids a blank
        // line before a piece too wide for any line.
        const bool lineEmpty = _lines.empty() || _lines.back().empty();
        if (!lineEmpty) addNewLine();
        // In character mode the piece is taken even if it is wider than the line, since it cannot
        // be divided further.
        if (perChar || measure(piece) <= limit + 0.01f) {
            run = piece;
            continue;
        }
        // A word wider than a line is broken per character.
        for (const std::string& ch : utf8Chars(piece)) {
            const float u = limit - _leftSpaceWidth;
            // The test for an empty run puts at least one character in each run, so the loop moves
            // on even when one character exceeds the limit. With a limit of 50 and characters 20
            // wide, "abcde" on an empty line gives "ab", "cd", and "e" left in the run for the
            // words that follow.
            if (!run.empty() && u + measure(run + ch) > limit + 0.01f) {
                flush();
                addNewLine();
            }
            run += ch;
        }
    }
    // Places what is left. The line stays open, so the next element continues on it.
    flush();
}

void RichText::handleImageRenderer(RichElementImage* element) {
    Sprite* sprite = element->_textureType == Widget::TextureResType::PLIST
                         ? Sprite::createWithSpriteFrameName(element->_filePath)
                         : Sprite::create(element->_filePath);
    if (!sprite) {
        log("RichText: image \"%s\" not loaded, left out", element->_filePath.c_str());
        return;
    }
    const Size size = sprite->getContentSize();
    // Each axis is scaled by itself: a 64 wide image with a width of 32 gets a scale of 0.5, and
    // its height stays unless that is given too.
    if (element->_width > 0 && size.width > 0) sprite->setScaleX(element->_width / size.width);
    if (element->_height > 0 && size.height > 0) sprite->setScaleY(element->_height / size.height);
    sprite->setColor(element->getColor());
    sprite->setOpacity(element->getOpacity());
    if (!element->_url.empty()) {
        _nodeUrls.push_back(element->_url);
        // Same numbering as in tagUrl, so taps on images and on text are found in the same way.
        sprite->setTag(static_cast<int>(_nodeUrls.size()));
    }
    const float width = sprite->getContentSize().width * sprite->getScaleX();
    const float limit = lineWidthLimit();
    // An image too wide for the rest of the line moves to a new one, except when the line is
    // empty: a break would then just leave a blank line.
    if (limit > 0.0f && _leftSpaceWidth < width && !_lines.empty() && !_lines.back().empty()) addNewLine();
    pushToContainer(sprite, width);
}

void RichText::formatText() {
    if (!_formatTextDirty) return;
    _formatTextDirty = false;
    // The old labels and sprites go first, then the lines that point to them. Custom nodes survive
    // this because their elements hold a reference.
    _elementRenderersContainer->removeAllChildren();
    _lines.clear();
    _nodeUrls.clear();
    // Guarantees that _lines has a last entry, which the custom node case below uses without a
    // check.
    addNewLine();
    for (RichElement* element : _richElements) {
        switch (element->getType()) {
        case RichElement::Type::TEXT:
            handleTextRenderer(static_cast<RichElementText*>(element));
            break;
        case RichElement::Type::IMAGE:
            handleImageRenderer(static_cast<RichElementImage*>(element));
            break;
        case RichElement::Type::CUSTOM: {
            Node* node = static_cast<RichElementCustomNode*>(element)->_customNode;
            if (!node) break;
            const float width = node->getContentSize().width * node->getScaleX();
            if (lineWidthLimit() > 0.0f && _leftSpaceWidth < width && !_lines.back().empty()) addNewLine();
            // A node can have one parent at a time, and formatRenderers is about to add it to the
            // container. The element's own reference keeps it alive in between.
            if (node->getParent()) node->removeFromParent();
            pushToContainer(node, width);
            break;
        }
        case RichElement::Type::NEWLINE:
            // Two in a row leave a line without nodes; its height is 0, so it adds nothing but the
            // vertical space.
            addNewLine();
            break;
        }
    }
    formatRenderers();
}

void RichText::formatRenderers() {
    auto it = _defaults.find(KEY_VERTICAL_SPACE);
    const float verticalSpace = it == _defaults.end() ? 0.0f : it->second.asFloat();
    std::vector<float> heights;
    std::vector<float> widths;
    float maxWidth = 0.0f;
    float total = 0.0f;
    // Lines are measured in a first pass because y grows upwards: the total height must be known
    // before the top line can be placed.
    for (const auto& line : _lines) {
        float h = 0.0f;
        float w = 0.0f;
        for (Node* n : line) {
            // The tallest node sets the height of the line, with its scale counted in.
            h = std::max(h, n->getContentSize().height * n->getScaleY());
            w += n->getContentSize().width * n->getScaleX();
        }
        heights.push_back(h);
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
        total += h;
    }
    if (_lines.size() > 1) total += verticalSpace * static_cast<float>(_lines.size() - 1);
    // When the text sizes itself, the widest line is the area, so that line starts at x = 0 under
    // any alignment.
    const float areaWidth = _ignoreSize ? maxWidth : _customSize.width;
    const HorizontalAlignment align = getHorizontalAlignment();
    float y = total;
    for (size_t i = 0; i < _lines.size(); ++i) {
        // Going down from the top, with heights 20 and 30 and a space of 5 the total is 55: the
        // first line sits at 55 - 20 = 35, the second at 35 - 5 - 30 = 0.
        y -= heights[i];
        float x = 0.0f;
        // In an area 200 wide, a line of 120 starts at 40 when centred and at 80 when aligned
        // right.
        if (align == HorizontalAlignment::CENTER)
            x = (areaWidth - widths[i]) / 2.0f;
        else if (align == HorizontalAlignment::RIGHT)
            x = areaWidth - widths[i];
        for (Node* n : _lines[i]) {
            // With the anchor at the lower left corner, x and y are that corner, so nodes of
            // different heights share the bottom edge of their line.
            n->setAnchorPoint(Vec2::ZERO);
            n->setPosition(Vec2(x, y));
            _elementRenderersContainer->addChild(n, 1);
            x += n->getContentSize().width * n->getScaleX();
        }
        y -= verticalSpace;
    }
    const Size content(areaWidth, _ignoreSize ? total : std::max(total, _customSize.height));
    // The container takes the height of the text and not that of the widget, which lets the last
    // step centre the text.
    _elementRenderersContainer->setContentSize(Size(areaWidth, total));
    if (_ignoreSize) {
        // Node's version is named outright so that the result of the layout is set without going
        // through an override of setContentSize.
        Node::setContentSize(content);
    } else {
        Node::setContentSize(_customSize);
    }
    // Has to follow the size calls above, whose result it reads. The container's anchor is its
    // middle, so a text 60 high in a widget 100 high has 20 free above and below, and one that is
    // too tall sticks out equally at both ends.
    _elementRenderersContainer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

}  // namespace ui
}  // namespace engine
