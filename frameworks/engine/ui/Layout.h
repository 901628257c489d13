#pragma once
// A container widget. Its children are placed by its type: where they are (absolute), in a column
// or a row (linear: gravity and margins of their LinearLayoutParameter), or against the layout and
// each other (relative: alignments and named anchors of their RelativeLayoutParameter). It lays
// out once per frame, when something changed, before it draws; it may clip its children to its
// box (scissor), and it may show a solid or gradient colour and a (scale-9) image behind them.
#include <string>

#include "base/ResourceData.h"
#include "ui/Widget.h"

namespace engine {
class LayerColor;
class LayerGradient;

namespace ui {
class Scale9Sprite;

class Layout : public Widget {
public:
    using Type = LayoutType;
    using ClippingType = LayoutClippingType;
    using BackGroundColorType = LayoutBackGroundColorType;

    static Layout* create();
    Layout();
    ~Layout() override;
    bool init() override;

    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    // Marks the children for placing at the next visit.
    void requestDoLayout() { _doLayoutDirty = true; }
    // Places the children now.
    void forceDoLayout();
    virtual void doLayout();
    bool isLayoutDirty() const { return _doLayoutDirty; }

    virtual void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return _clippingType; }
    // The clipping rectangle in world points: this box within every clipping layout above.
    Rect getClippingRect();

    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _startColor; }
    const Color3B& getBackGroundEndColor() const { return _endColor; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _cOpacity; }
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
    void setBackGroundImageOpacity(uint8_t opacity);
    uint8_t getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    ResourceData getRenderFile();
    // The nodes that draw the background (null when there is none).
    Node* getBackGroundColorRenderer() const;
    Scale9Sprite* getBackGroundImageRenderer() const { return _backGroundImage; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    // The size the children are placed in.
    virtual Size getLayoutContentSize() const { return _contentSize; }
    // The children that the layout places.
    virtual Vector<Node*>& getLayoutElements() { return _children; }
    void layoutLinearVertical();
    void layoutLinearHorizontal();
    void layoutRelative();
    void updateBackGroundImageRect();
    void addBackGroundColorRenderer();
    void removeBackGroundColorRenderer();

    Type _layoutType = Type::ABSOLUTE;
    bool _doLayoutDirty = true;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::SCISSOR;
    bool _loopFocus = false;
    bool _passFocusToChild = true;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _startColor = Color3B::WHITE;
    Color3B _endColor = Color3B::WHITE;
    Vec2 _alongVector = Vec2(0.0f, -1.0f);
    uint8_t _cOpacity = 255;
    LayerColor* _colorRender = nullptr;        // protected child
    LayerGradient* _gradientRender = nullptr;  // protected child
    Scale9Sprite* _backGroundImage = nullptr;  // protected child
    std::string _backGroundImageFileName;
    TextureResType _bgImageTexType = TextureResType::LOCAL;
    bool _backGroundScale9Enabled = false;
    Rect _backGroundImageCapInsets;
    Color3B _backGroundImageColor = Color3B::WHITE;
    uint8_t _backGroundImageOpacity = 255;
    Size _backGroundImageTextureSize;
};

class HBox : public Layout {
public:
    static HBox* create();
    static HBox* create(const Size& size);
    HBox() { _layoutType = Type::HORIZONTAL; }
    bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return HBox::create(); }
};

class VBox : public Layout {
public:
    static VBox* create();
    static VBox* create(const Size& size);
    VBox() { _layoutType = Type::VERTICAL; }
    bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return VBox::create(); }
};

class RelativeBox : public Layout {
public:
    static RelativeBox* create();
    static RelativeBox* create(const Size& size);
    RelativeBox() { _layoutType = Type::RELATIVE; }
    bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return RelativeBox::create(); }
};

}  // namespace ui
}  // namespace engine
