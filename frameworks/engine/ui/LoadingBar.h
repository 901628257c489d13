#pragma once
// A progress bar: the image shows as far as the percentage goes, from the left or from the right.
// A plain image is cut (its texture rectangle shrinks); a scale-9 one is stretched to that width.
#include <string>

#include "base/ResourceData.h"
#include "ui/Widget.h"

namespace engine {
namespace ui {
class Scale9Sprite;

class LoadingBar : public Widget {
public:
    using Direction = LoadingBarDirection;

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0.0f);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage);
    LoadingBar() = default;
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    // Clamped to [0, 100].
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    ResourceData getRenderFile() const { return ResourceData(static_cast<int>(_renderBarTexType), _textureFile, ""); }

    void ignoreContentAdaptWithSize(bool ignore) override;
    Size getVirtualRendererSize() const override { return _barRendererTextureSize; }
    Node* getVirtualRenderer() override;
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }

protected:
    Widget* createCloneInstance() override { return LoadingBar::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void updateProgressBar();

    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
    float _totalLength = 0.0f;
    Scale9Sprite* _barRenderer = nullptr;  // protected child
    TextureResType _renderBarTexType = TextureResType::LOCAL;
    Size _barRendererTextureSize;
    Rect _fullTextureRect;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    std::string _textureFile;
};

}  // namespace ui
}  // namespace engine
