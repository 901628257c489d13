/*
 * Shows system-font text through a Label child, with the styling gathered in one FontDefinition.
 * Style setters change fields of that definition and then call applyDefinition, which pushes the
 * whole of it to the label; the text and the blend function go straight to the label instead. The
 * definition is the source of the styling, so a font, size or alignment set directly on the child
 * is overwritten the next time it is applied.
 */
#include "2d/LabelTTF.h"

#include "2d/ActionCreate.h"
#include "2d/Label.h"

namespace engine {

LabelTTF* LabelTTF::create() { ENGINE_CREATE_PLAIN(LabelTTF) }

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    ENGINE_CREATE_WITH(LabelTTF, initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment))
}

LabelTTF* LabelTTF::createWithFontDefinition(const std::string& string, FontDefinition& textDefinition) {
    ENGINE_CREATE_WITH(LabelTTF, initWithStringAndTextDefinition(string, textDefinition))
}

LabelTTF::LabelTTF() {
    _renderLabel = Label::create();
    _renderLabel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Node::addChild(_renderLabel);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // These defaults sit in the definition and reach the label when applyDefinition runs.
    _definition.fontName = "Helvetica";
    _definition.fontSize = 12;
    _definition.alignment = TextHAlignment::CENTER;
    _definition.vertAlignment = TextVAlignment::TOP;
    // Opacity set on this node has to reach the child, since the child does the drawing.
    _cascadeOpacityEnabled = true;
}

LabelTTF::~LabelTTF() = default;

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Only these five fields are replaced; fill colour, shadow and stroke keep what the definition
    // already held.
    _definition.fontName = fontName;
    // The fraction is dropped: 12.9 becomes 12.
    _definition.fontSize = static_cast<int>(fontSize);
    _definition.dimensions = dimensions;
    _definition.alignment = hAlignment;
    _definition.vertAlignment = vAlignment;
    applyDefinition();
    _renderLabel->setString(string);
    return true;
}

bool LabelTTF::initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition) {
    // Replaces the whole definition, shadow and stroke included, with a copy; later changes to the
    // caller's object have no effect here.
    _definition = textDefinition;
    applyDefinition();
    _renderLabel->setString(string);
    return true;
}

// Sends the full definition whichever field changed. It must run after a write to _definition, or
// the label keeps its old style.
void LabelTTF::applyDefinition() {
    _renderLabel->setSystemFontName(_definition.fontName);
    _renderLabel->setSystemFontSize(static_cast<float>(_definition.fontSize));
    _renderLabel->setDimensions(_definition.dimensions.width, _definition.dimensions.height);
    _renderLabel->setAlignment(_definition.alignment, _definition.vertAlignment);
    _renderLabel->setTextColor(Color4B(_definition.fontFillColor, _definition.fontAlpha));
    // The shadow is black, its opacity scaled from 0..1 to a byte and truncated: 0.5 gives 127.
    // The blur loses its fraction too, 2.7 giving 2. The else branch is needed because the label
    // keeps a shadow enabled by an earlier call.
    if (_definition.shadow.shadowEnabled)
        _renderLabel->enableShadow(Color4B(0, 0, 0, static_cast<GLubyte>(_definition.shadow.shadowOpacity * 255)),
                                   _definition.shadow.shadowOffset, static_cast<int>(_definition.shadow.shadowBlur));
    else
        _renderLabel->disableEffect(LabelEffect::SHADOW);
    // The outline follows the same pattern: its size is cut to a whole number, and a disabled
    // stroke is removed explicitly.
    if (_definition.stroke.strokeEnabled)
        _renderLabel->enableOutline(Color4B(_definition.stroke.strokeColor, _definition.stroke.strokeAlpha),
                                    static_cast<int>(_definition.stroke.strokeSize));
    else
        _renderLabel->disableEffect(LabelEffect::OUTLINE);
}

void LabelTTF::setTextDefinition(const FontDefinition& theDefinition) {
    _definition = theDefinition;
    applyDefinition();
}

void LabelTTF::enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool) {
    _definition.shadow.shadowEnabled = true;
    _definition.shadow.shadowOffset = shadowOffset;
    _definition.shadow.shadowOpacity = shadowOpacity;
    _definition.shadow.shadowBlur = shadowBlur;
    applyDefinition();
}

void LabelTTF::disableShadow(bool) {
    // Offset, opacity and blur stay in the definition, but applyDefinition ignores them while the
    // flag is off.
    _definition.shadow.shadowEnabled = false;
    applyDefinition();
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool) {
    // Colour and size come from the caller; the stroke's alpha stays as the definition has it.
    _definition.stroke.strokeEnabled = true;
    _definition.stroke.strokeColor = strokeColor;
    _definition.stroke.strokeSize = strokeSize;
    applyDefinition();
}

void LabelTTF::disableStroke(bool) {
    _definition.stroke.strokeEnabled = false;
    applyDefinition();
}

void LabelTTF::setFontFillColor(const Color3B& tintColor, bool) {
    _definition.fontFillColor = tintColor;
    applyDefinition();
}

void LabelTTF::setString(const std::string& label) { _renderLabel->setString(label); }

const std::string& LabelTTF::getString() const { return _renderLabel->getString(); }

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    _definition.alignment = alignment;
    applyDefinition();
}

void LabelTTF::setVerticalAlignment(TextVAlignment verticalAlignment) {
    _definition.vertAlignment = verticalAlignment;
    applyDefinition();
}

void LabelTTF::setDimensions(const Size& dim) {
    _definition.dimensions = dim;
    applyDefinition();
}

void LabelTTF::setFontSize(float fontSize) {
    _definition.fontSize = static_cast<int>(fontSize);
    applyDefinition();
}

void LabelTTF::setFontName(const std::string& fontName) {
    _definition.fontName = fontName;
    applyDefinition();
}

// The blend function is not part of the definition, so applyDefinition does not reset it.
void LabelTTF::setBlendFunc(const BlendFunc& blendFunc) { _renderLabel->setBlendFunc(blendFunc); }

const BlendFunc& LabelTTF::getBlendFunc() const { return _renderLabel->getBlendFunc(); }

const Size& LabelTTF::getContentSize() const { return _renderLabel->getContentSize(); }

std::string LabelTTF::getDescription() const {
    return "<LabelTTF | FontName = " + _definition.fontName + ", FontSize = " + std::to_string(_definition.fontSize) +
           ", Label = '" + getString() + "'>";
}

}  // namespace engine
