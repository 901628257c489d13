/*
 * Ties the looks, the size and the title of a button to one set of fields. The loaders fill in the
 * names, sizes and loaded flags; the overridden press state handlers read the flags to decide
 * which sprite shows, and getVirtualRendererSize uses them to decide whether image or title gives
 * the size. The sprites exist only after init has run, so init must come before the loaders and
 * the scale-9 and inset setters.
 */
#pragma once
// A push button: an image for each of its normal, pressed and disabled looks (scale-9 or plain),
// a title label, and an optional zoom while pressed.
#include <string>

#include "base/FontDefinition.h"
#include "base/ResourceData.h"
#include "ui/Widget.h"

namespace engine {
class Label;

namespace ui {
class Scale9Sprite;

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    Button();
    ~Button() override;
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage = "",
                      const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    // One texType covers all three names; the single loaders allow files and sprite frames to be
    // mixed.
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void resetNormalRender();
    void resetPressedRender();
    void resetDisabledRender();

    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    // Gives the rect as kept after clamping to the texture, which may be smaller than the one
    // passed in.
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    // While on, the button keeps a size of its own; turning it off brings back the earlier choice
    // about following the image's size.
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Just stored: the sprites aren't rescaled until the next change of look.
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // Added to 1 at the next press: 0.1 enlarges to 1.1, and -0.1 shrinks to 0.9.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // The title, made on first use.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    // A ".ttf" name is a font file, anything else a system font family.
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setTitleLabel(Label* label);
    // Null until a title setter has made a label or one has been handed in.
    Label* getTitleLabel() const { return _titleRenderer; }
    Label* getTitleRenderer() const { return _titleRenderer; }

    // Null before init. The sprite belongs to the button, which shows, hides and resizes it as its
    // state changes.
    Scale9Sprite* getRendererNormal() const { return _buttonNormalRenderer; }
    Scale9Sprite* getRendererClicked() const { return _buttonClickedRenderer; }
    Scale9Sprite* getRendererDisabled() const { return _buttonDisabledRenderer; }
    // The name is recorded before loading, so a file that failed to load is still reported here;
    // after a reset the name is empty.
    ResourceData getNormalFile() const { return ResourceData(static_cast<int>(_normalTexType), _normalFileName, ""); }
    ResourceData getPressedFile() const {
        return ResourceData(static_cast<int>(_pressedTexType), _clickedFileName, "");
    }
    ResourceData getDisabledFile() const {
        return ResourceData(static_cast<int>(_disabledTexType), _disabledFileName, "");
    }
    Size getNormalTextureSize() const { return _normalTextureSize; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() override { return Button::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    void createTitleRendererIfNeeded();
    void updateTitleLocation();
    bool loadInto(Scale9Sprite* renderer, const std::string& file, TextureResType type);

    // Made together in init, so a null check on this one stands for all three.
    Scale9Sprite* _buttonNormalRenderer = nullptr;  // protected children
    Scale9Sprite* _buttonClickedRenderer = nullptr;
    Scale9Sprite* _buttonDisabledRenderer = nullptr;
    // A plain pointer that holds no reference: being a child is what keeps the label alive, so
    // removing it from the children must go with changing this pointer.
    Label* _titleRenderer = nullptr;  // protected child
    std::string _normalFileName, _clickedFileName, _disabledFileName;
    TextureResType _normalTexType = TextureResType::LOCAL, _pressedTexType = TextureResType::LOCAL,
                   _disabledTexType = TextureResType::LOCAL;
    // Taken from the result of the load, not from the names: a failed load leaves its name set and
    // its flag false.
    bool _normalLoaded = false, _pressedLoaded = false, _disabledLoaded = false;
    Size _normalTextureSize, _pressedTextureSize, _disabledTextureSize;
    // Stored already clamped to the texture of their look.
    Rect _capInsetsNormal, _capInsetsPressed, _capInsetsDisabled;
    bool _scale9Enabled = false;
    // The size-following choice to restore when scale-9 is turned off.
    bool _prevIgnoreSize = true;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    std::string _fontName;
    // Kept apart from the label, so that a change of font name can apply the same size again.
    float _fontSize = 12.0f;
};

}  // namespace ui
}  // namespace engine
