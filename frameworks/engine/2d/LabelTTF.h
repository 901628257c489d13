/*
 * Declares a text node that keeps its style in one font definition and holds a child Label. The
 * getters for alignment, dimensions, font name and font size read that definition directly, so it
 * is the one place those values are stored. Text, style and blend setters sit beside them, and
 * getContentSize is overridden rather than inherited from Node.
 */
#pragma once
#include <string>

#include "2d/Node.h"
#include "base/FontDefinition.h"
#include "base/Types.h"

namespace engine {
// A forward declaration is enough here because the header handles Label only through pointers.
class Label;

// Text in a system or TrueType font, styled by a font definition; a node that holds a Label.
class LabelTTF : public Node {
public:
    static LabelTTF* create();
    // Text is centred horizontally by default here, whereas initWithString defaults to left, so
    // swapping one call for the other with default arguments changes the requested layout.
    static LabelTTF* create(const std::string& string, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    // The definition is a non-const reference, so a caller must pass a named, modifiable object; a
    // temporary won't bind.
    static LabelTTF* createWithFontDefinition(const std::string& string, FontDefinition& textDefinition);

    LabelTTF();
    ~LabelTTF() override;
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition);

    void setTextDefinition(const FontDefinition& theDefinition);
    const FontDefinition& getTextDefinition() const { return _definition; }
    void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);

    virtual void setString(const std::string& label);
    virtual const std::string& getString() const;
    TextHAlignment getHorizontalAlignment() const { return _definition.alignment; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _definition.vertAlignment; }
    void setVerticalAlignment(TextVAlignment verticalAlignment);
    // Returns a reference into the stored definition: it must not outlive the node, and it shows
    // later changes to the dimensions.
    const Size& getDimensions() const { return _definition.dimensions; }
    void setDimensions(const Size& dim);
    float getFontSize() const { return static_cast<float>(_definition.fontSize); }
    void setFontSize(float fontSize);
    const std::string& getFontName() const { return _definition.fontName; }
    void setFontName(const std::string& fontName);
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const;
    void setFlippedX(bool flippedX) { _flippedX = flippedX; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY) { _flippedY = flippedY; }
    bool isFlippedY() const { return _flippedY; }
    Label* getRenderLabel() const { return _renderLabel; }
    const Size& getContentSize() const override;
    std::string getDescription() const override;

protected:
    void applyDefinition();

    // Null until a Label has been assigned, so code that runs early in construction can't count on
    // it.
    Label* _renderLabel = nullptr;  // a child
    FontDefinition _definition;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
