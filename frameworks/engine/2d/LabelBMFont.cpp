/*
 * Shows bitmap-font text through a Label child that does the layout and drawing. Setters and
 * getters pass through to that child, which holds the text, alignment and width, while this class
 * itself stores just the name of the last font file it loaded. The child is made in the
 * constructor, so it exists before an init method or setter runs.
 */
#include "2d/LabelBMFont.h"

#include "2d/ActionCreate.h"
#include "2d/Label.h"
#include "base/Log.h"

namespace engine {

LabelBMFont* LabelBMFont::create() { ENGINE_CREATE_PLAIN(LabelBMFont) }

LabelBMFont* LabelBMFont::create(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    ENGINE_CREATE_WITH(LabelBMFont, initWithString(str, fntFile, width, alignment, imageOffset))
}

LabelBMFont::LabelBMFont() {
    _label = Label::create();
    // Lines the label's bottom-left corner up with this node's origin, while the node itself is
    // anchored at its middle.
    _label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Node::addChild(_label);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Lets this node's opacity reach the label, which does the drawing.
    _cascadeOpacityEnabled = true;
}

LabelBMFont::~LabelBMFont() = default;

bool LabelBMFont::initWithString(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // An empty name skips the font but still sets width, alignment and text; a failed load returns
    // before those three are touched.
    if (!fntFile.empty()) {
        if (!_label->setBMFontFilePath(fntFile, imageOffset)) return false;
        _fntFile = fntFile;
    }
    _label->setMaxLineWidth(width);
    _label->setAlignment(alignment);
    _label->setString(str);
    return true;
}

void LabelBMFont::setString(const std::string& newString) { _label->setString(newString); }

const std::string& LabelBMFont::getString() const { return _label->getString(); }

void LabelBMFont::setAlignment(TextHAlignment alignment) { _label->setAlignment(alignment); }

void LabelBMFont::setWidth(float width) { _label->setMaxLineWidth(width); }

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _label->setLineBreakWithoutSpace(breakWithoutSpace);
}

void LabelBMFont::setFntFile(const std::string& fntFile, const Vec2& imageOffset) {
    // The name is stored only after a successful load, so after a failure the same file can be
    // tried again.
    if (!fntFile.empty() && fntFile != _fntFile && _label->setBMFontFilePath(fntFile, imageOffset)) _fntFile = fntFile;
}

Sprite* LabelBMFont::getLetter(int id) { return _label->getLetter(id); }

void LabelBMFont::setBlendFunc(const BlendFunc& blendFunc) { _label->setBlendFunc(blendFunc); }

const BlendFunc& LabelBMFont::getBlendFunc() const { return _label->getBlendFunc(); }

const Size& LabelBMFont::getContentSize() const { return _label->getContentSize(); }

std::string LabelBMFont::getDescription() const {
    return "<LabelBMFont | Tag = " + std::to_string(_tag) + ", Label = '" + getString() + "'>";
}

}  // namespace engine
