/*
 * Declares a widget whose state is an integer between zero and a maximum, with the nodes that show
 * it and the texture names needed to rebuild it. Setters for the value, the maximum and the
 * textures store their input and refresh the drawing at once, while the touch overrides feed the
 * value and notify the listener. Two sizes kept here, the bar length and the progress texture
 * size, link the value to pixels and are refreshed by layout and by loading.
 */
#pragma once
// A slider: a bar, the progress part of it up to the percentage, and a ball that the touch drags.
// A touch on the bar or the ball sets the percentage from where it is along the bar.
#include <functional>
#include <string>

#include "base/ResourceData.h"
#include "ui/Widget.h"

namespace engine {
class Sprite;

namespace ui {
class Scale9Sprite;

class Slider : public Widget {
public:
    using EventType = SliderEventType;
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    // Takes the bar and the normal ball, which are both read with the same resource type. A
    // progress texture has to be loaded separately.
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);
    // Leaves the renderers null. init has to succeed before a texture, mode or inset setter is
    // called, since those use the renderers without a check.
    Slider() = default;
    bool init() override;

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    // An empty name is skipped, so the defaults leave the pressed and disabled pictures as they
    // are.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);

    // Switches both the bar and the strip between slicing and plain drawing. Switching on also
    // stops the slider from following its texture size, and switching off brings the earlier
    // setting back.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBarRenderer; }
    void setCapInsetProgressBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRenderer() const { return _capInsetsProgressBarRenderer; }

    // Clamped to [0, max percent].
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // At least 1.
    void setMaxPercent(int percent);
    int getMaxPercent() const { return _maxPercent; }
    // Takes effect at the next press, and just while no pressed texture is loaded.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    // Holds one listener: a second call replaces the first, and an empty function removes it.
    void addEventListener(const ccSliderCallback& callback) { _eventCallback = callback; }
    void updateVisualSlider();

    // The ball node moves along the bar, while the three sprites below are its children and keep
    // their places within it.
    Node* getSlidBallRenderer() const { return _slidBallRenderer; }
    Sprite* getSlidBallNormalRenderer() const { return _slidBallNormalRenderer; }
    Sprite* getSlidBallPressedRenderer() const { return _slidBallPressedRenderer; }
    Sprite* getSlidBallDisabledRenderer() const { return _slidBallDisabledRenderer; }
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }
    // Describes the last requested texture, with the type as its integer value. The name is empty
    // until a texture has been asked for.
    ResourceData getBackFile() const { return ResourceData(static_cast<int>(_barTexType), _textureFile, ""); }
    ResourceData getProgressBarFile() const {
        return ResourceData(static_cast<int>(_progressBarTexType), _progressBarTextureFile, "");
    }
    ResourceData getBallNormalFile() const {
        return ResourceData(static_cast<int>(_ballNTexType), _slidBallNormalTextureFile, "");
    }
    ResourceData getBallPressedFile() const {
        return ResourceData(static_cast<int>(_ballPTexType), _slidBallPressedTextureFile, "");
    }
    ResourceData getBallDisabledFile() const {
        return ResourceData(static_cast<int>(_ballDTexType), _slidBallDisabledTextureFile, "");
    }

    // The percentage a point of the slider's space stands for.
    int getPercentWithBallPos(const Vec2& point) const;
    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    // Yields a bare slider, which copySpecialProperties then fills from the original.
    Widget* createCloneInstance() override { return Slider::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void percentChangedEvent(EventType event);
    // Both loaders return false for an unknown type without touching the sprite, and otherwise
    // pass on the result of the sprite's own init.
    bool loadInto(Scale9Sprite* sprite, const std::string& file, TextureResType type);
    bool loadBall(Sprite* sprite, const std::string& file, TextureResType type);

    // These pointers are plain views: the node tree holds the references, so they are not released
    // here.
    Scale9Sprite* _barRenderer = nullptr;  // protected children
    Scale9Sprite* _progressBarRenderer = nullptr;
    Node* _slidBallRenderer = nullptr;
    Sprite* _slidBallNormalRenderer = nullptr;  // children of the ball node
    Sprite* _slidBallPressedRenderer = nullptr;
    Sprite* _slidBallDisabledRenderer = nullptr;
    // Original size of the progress texture, zero until one is loaded. A zero width makes
    // updateVisualSlider leave the strip alone outside scale9 mode.
    Size _progressBarTextureSize;
    // Equals the content width since the last adaptRenderers call. It serves both drawing and
    // touch conversion, so the two agree.
    float _barLength = 0.0f;
    // Kept within 0 and _maxPercent by both setters, with _maxPercent at least 1.
    int _percent = 0;
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    // The size setting to return to when scale9 is switched off.
    bool _prevIgnoreSize = true;
    // Added to the scale of the normal ball while it is pressed, so 0.1 means a tenth of the
    // texture size when the base scale is 1.
    float _zoomScale = 0.1f;
    float _sliderBallNormalTextureScaleX = 1.0f, _sliderBallNormalTextureScaleY = 1.0f;
    // These choose between swapping to a dedicated sprite and altering the normal one when the
    // press state changes.
    bool _isSliderBallPressedTextureLoaded = false, _isSliderBallDisabledTexturedLoaded = false;
    Rect _capInsetsBarRenderer, _capInsetsProgressBarRenderer;
    std::string _textureFile, _progressBarTextureFile, _slidBallNormalTextureFile, _slidBallPressedTextureFile,
        _slidBallDisabledTextureFile;
    TextureResType _barTexType = TextureResType::LOCAL, _progressBarTexType = TextureResType::LOCAL,
                   _ballNTexType = TextureResType::LOCAL, _ballPTexType = TextureResType::LOCAL,
                   _ballDTexType = TextureResType::LOCAL;
    ccSliderCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine
