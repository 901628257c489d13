/*
 * Pairs one renderer child with the settings needed to configure it again: file name, texture
 * type, drawing mode and cap insets. The size hooks of Widget lead to adaptRenderers, and
 * getVirtualRendererSize tells Widget the image's own size.
 */
#pragma once
// A widget that shows one image, stretched to the widget's size when it does not take the image's
// own size, or drawn in nine parts (scale-9).
#include <string>

#include "base/ResourceData.h"
#include "ui/Widget.h"

namespace engine {
namespace ui {
class Scale9Sprite;

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    ImageView();
    bool init() override;
    // A separate virtual from init(), which it calls first, so a subclass overriding init()
    // affects both ways of creating the widget.
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setTextureRect(const Rect& rect);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const;
    ResourceData getRenderFile();

    void ignoreContentAdaptWithSize(bool ignore) override;
    // The size of the image or of its chosen part, not the size at which it is drawn.
    Size getVirtualRendererSize() const override { return _imageTextureSize; }
    Node* getVirtualRenderer() override;
    Scale9Sprite* getImageRenderer() const { return _imageRenderer; }

protected:
    Widget* createCloneInstance() override { return ImageView::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void updateFlippedX() override;
    void updateFlippedY() override;

    Scale9Sprite* _imageRenderer = nullptr;  // protected child
    bool _scale9Enabled = false;
    // Already limited to the image's size, so it can differ from what the caller passed.
    Rect _capInsets;
    std::string _textureFile;
    TextureResType _imageTexType = TextureResType::LOCAL;
    // The _ignoreSize value to restore when nine-part drawing ends.
    bool _prevIgnoreSize = true;
    Size _imageTextureSize;
};

}  // namespace ui
}  // namespace engine
