#pragma once
// A push button: a title (a label node) over a nine-slice background, each with a setting per
// state (title text, colour, label, font, background); it highlights and grows while a touch
// holds it, and sends the touch events of its control.
#include <map>
#include <string>

#include "extension/Control.h"

namespace engine {
class SpriteFrame;
namespace ui {
class Scale9Sprite;
}

namespace extension {

class ControlButton : public Control {
public:
    static constexpr int kZoomActionTag = 0x0CCB0001;
    static constexpr float kZoomDuration = 0.05f;

    static ControlButton* create();
    static ControlButton* create(ui::Scale9Sprite* sprite);
    static ControlButton* create(Node* label, ui::Scale9Sprite* backgroundSprite);
    static ControlButton* create(Node* label, ui::Scale9Sprite* backgroundSprite, bool adjustBackGroundSize);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    ControlButton();
    ~ControlButton() override;
    bool init() override;
    // A null label or background is refused.
    virtual bool initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite,
                                                  bool adjustBackGroundSize);
    virtual bool initWithBackgroundSprite(ui::Scale9Sprite* sprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);

    // Per-state settings. A state that is none of the four is ignored (setters) or reads as the
    // normal state's setting (getters); a state without a setting of its own takes the normal one.
    std::string getTitleForState(State state);
    void setTitleForState(const std::string& title, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Node* getTitleLabelForState(State state);
    void setTitleLabelForState(Node* label, State state);
    void setTitleTTFForState(const std::string& fontName, State state);
    std::string getTitleTTFForState(State state);
    void setTitleTTFSizeForState(float size, State state);
    float getTitleTTFSizeForState(State state);
    void setTitleBMFontForState(const std::string& fntFile, State state);
    std::string getTitleBMFontForState(State state);
    ui::Scale9Sprite* getBackgroundSpriteForState(State state);
    void setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state);
    void setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state);

    // What the current state shows.
    const std::string& getCurrentTitle() const { return _currentTitle; }
    const Color3B& getCurrentTitleColor() const { return _currentTitleColor; }
    Node* getTitleLabel() const { return _titleLabel; }
    void setTitleLabel(Node* label);
    ui::Scale9Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(ui::Scale9Sprite* sprite);

    // Size 0 x 0 sizes the background to the title and its margins.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return _doesAdjustBackgroundImage; }
    void setMargins(int marginH, int marginV);
    int getHorizontalOrigin() const { return _marginH; }
    int getVerticalMargin() const { return _marginV; }
    void setLabelAnchorPoint(const Vec2& anchor);
    const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    // The scale while pushed (NaN and values not above 0 are refused).
    void setScaleRatio(float ratio);
    float getScaleRatio() const { return _scaleRatio; }
    bool isPushed() const { return _isPushed; }

    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    static bool checkState(State state, const char* what);
    // Drops a per-state node: off the button unless another state still shows it.
    template <typename T>
    void replaceStateNode(std::map<int, T*>& table, int state, T* node, int z);

    bool _isPushed = false;
    bool _parentInited = false;
    bool _doesAdjustBackgroundImage = false;
    bool _zoomOnTouchDown = true;
    float _scaleRatio = 1.1f;
    std::string _currentTitle;
    Color3B _currentTitleColor = Color3B::WHITE;
    Node* _titleLabel = nullptr;                    // retained
    ui::Scale9Sprite* _backgroundSprite = nullptr;  // retained
    Size _preferredSize;
    Vec2 _labelAnchorPoint = Vec2(0.5f, 0.5f);
    int _marginV = 2;
    int _marginH = 12;
    std::map<int, std::string> _titleDispatchTable;
    std::map<int, Color3B> _titleColorDispatchTable;
    std::map<int, Node*> _titleLabelDispatchTable;                    // retained
    std::map<int, ui::Scale9Sprite*> _backgroundSpriteDispatchTable;  // retained
};

}  // namespace extension
}  // namespace engine
