#pragma once
// A sprite drawn in nine slices: the corners keep their size, the edges stretch along one side and
// the centre along both, so the picture fits any content size. The cap insets mark the centre
// slice within the sprite frame (in points, from its top-left); without them the centre is the
// middle third each way.
#include <string>

#include "2d/ProtectedNode.h"
#include "math/Rect.h"

namespace engine {
class Sprite;
class SpriteFrame;
class Texture2D;

namespace ui {

class Scale9Sprite : public ProtectedNode {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    ~Scale9Sprite() override;
    bool init() override;
    // A missing file or a null frame is refused (false, with a log line).
    bool initWithFile(const std::string& file, const Rect& rect = Rect::ZERO, const Rect& capInsets = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);

    // The picture's own size (its frame's), and the size it is drawn at (the content size).
    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    SpriteFrame* getSpriteFrame() const { return _frame; }
    // Whether there is a picture to draw.
    bool hasPicture() const { return _frame != nullptr; }

    void setContentSize(const Size& size) override;

protected:
    void layoutSlices();

    SpriteFrame* _frame = nullptr;  // retained
    Sprite* _slices[9] = {};        // protected children, rows from the top
    Size _originalSize;
    Rect _capInsets;
};

}  // namespace ui
}  // namespace engine
