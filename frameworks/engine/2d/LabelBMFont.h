/*
 * Declares a node that forwards text, alignment, width and blending to one Label child and reports
 * that child's content size as its own.
 */
#pragma once
#include <string>

#include "2d/Node.h"
#include "base/FontDefinition.h"
#include "base/Types.h"

namespace engine {
// Used here by pointer alone, so forward declarations are enough; callers that use the result of
// getLabel need the full Label header.
class Label;
class Sprite;

// Text in a bitmap font; a node that holds a Label of that font.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& str, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    LabelBMFont();
    ~LabelBMFont() override;
    bool initWithString(const std::string& str, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    virtual void setString(const std::string& newString);
    virtual const std::string& getString() const;
    void setAlignment(TextHAlignment alignment);
    void setWidth(float width);
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setFntFile(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getFntFile() const { return _fntFile; }
    Sprite* getLetter(int id);
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const;
    // The label stays a child of this node. A font set directly on it does not update _fntFile.
    Label* getLabel() const { return _label; }
    const Size& getContentSize() const override;
    std::string getDescription() const override;

private:
    // Empty until a font loads; setFntFile compares against it to avoid loading the same file
    // again.
    std::string _fntFile;
    Label* _label = nullptr;  // a child
};

}  // namespace engine
