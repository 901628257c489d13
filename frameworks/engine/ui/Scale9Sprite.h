#pragma once
// A sprite drawn in nine parts: the corners keep their size, the edges stretch along one axis and
// the middle along both, so that the sprite takes any preferred size. The cap insets are the
// middle part in points of the texture rectangle (Rect::ZERO: the middle third). When the preferred
// size is smaller than the corners together, the corners shrink in proportion. SIMPLE rendering
// stretches the whole texture instead; the GRAY state draws it in shades of grey.
#include <string>

#include "2d/Sprite.h"
#include "ui/UITypes.h"

namespace engine {
class SpriteFrame;

namespace ui {

class Scale9Sprite : public Sprite {
public:
    using RenderingType = Scale9RenderingType;
    using State = Scale9State;

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    Scale9Sprite();
    ~Scale9Sprite() override;

    bool init() override;
    // From a sprite's texture: the rectangle (zero: the sprite's own), whether it lies rotated in
    // its sheet, the trim offset and untrimmed size, and the cap insets. A null sprite is refused.
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    bool initWithFile(const std::string& file) override;
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    using Sprite::initWithFile;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame) override;
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& name) override;
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    using Sprite::setSpriteFrame;

    // A new scale-9 sprite of the same image with other cap insets.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;
    // Copies image, insets, size and states into another one (null refused).
    void copyTo(Scale9Sprite* copy) const;
    Sprite* getSprite() const { return _scale9Image; }
    // Back to no image.
    void resetRender();

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float left);
    void setInsetTop(float top);
    void setInsetRight(float right);
    void setInsetBottom(float bottom);
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return _preferredSize; }
    void setContentSize(const Size& size) override;

    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }
    void setScale9Enabled(bool enabled) { setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE); }
    bool isScale9Enabled() const { return _renderingType == RenderingType::SLICE; }
    void setState(State state);
    State getState() const { return _brightState; }

    std::string getDescription() const override;

protected:
    void applyInsets();

    Sprite* _scale9Image = nullptr;  // retained
    Rect _capInsets;
    float _insetLeft = 0.0f, _insetTop = 0.0f, _insetRight = 0.0f, _insetBottom = 0.0f;
    Size _originalSize;
    Size _preferredSize;
    RenderingType _renderingType = RenderingType::SLICE;
    State _brightState = State::NORMAL;
};

}  // namespace ui
}  // namespace engine
