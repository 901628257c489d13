#pragma once
// Layers: full-window nodes, plain or filled with a colour or a gradient, and a multiplexer that
// shows one of several layers.
#include "2d/Node.h"
#include "base/Types.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override = default;
    bool init() override;
    std::string getDescription() const override;
};

// Kept for scripts that still name it: a layer with colour and opacity cascading on.
class __LayerRGBA : public Layer {
public:
    static __LayerRGBA* create();
    __LayerRGBA();
};

// A node with colour and opacity cascading on, kept for the same reason.
class __NodeRGBA : public Node {
public:
    __NodeRGBA();
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create(const Color4B& color);

    LayerColor() = default;
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    // The colours of the four corners (bottom-left, bottom-right, top-left, top-right).
    const Color4F* getSquareColors() const { return _squareColors; }
    // The quad of the content size in those colours: one command for the renderer.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    virtual void updateColor();
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Color4F _squareColors[4];
};

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& v);

    LayerGradient() = default;
    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& v);

    void setCompressedInterpolation(bool compressedInterpolation);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }
    void setStartColor(const Color3B& startColor);
    const Color3B& getStartColor() const { return _realColor; }
    void setEndColor(const Color3B& endColor);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(GLubyte startOpacity);
    GLubyte getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(GLubyte endOpacity);
    GLubyte getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& alongVector);
    const Vec2& getVector() const { return _alongVector; }

protected:
    void updateColor() override;

    Color3B _startColor;
    Color3B _endColor;
    GLubyte _startOpacity = 255;
    GLubyte _endOpacity = 255;
    Vec2 _alongVector = Vec2(0, -1);
    bool _compressedInterpolation = true;
};

class LayerRadialGradient : public Layer {
public:
    static LayerRadialGradient* create();
    static LayerRadialGradient* create(const Color4B& startColor, const Color4B& endColor, float radius,
                                       const Vec2& center, float expand);

    LayerRadialGradient() = default;
    bool initWithColor(const Color4B& startColor, const Color4B& endColor, float radius, const Vec2& center,
                       float expand);

    void setStartOpacity(GLubyte opacity) { _startColor.a = opacity; }
    GLubyte getStartOpacity() const { return _startColor.a; }
    void setEndOpacity(GLubyte opacity) { _endColor.a = opacity; }
    GLubyte getEndOpacity() const { return _endColor.a; }
    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
    void setCenter(const Vec2& center) { _center = center; }
    Vec2 getCenter() const { return _center; }
    void setExpand(float expand) { _expand = expand; }
    float getExpand() const { return _expand; }
    void setStartColor(const Color3B& color);
    void setStartColor(const Color4B& color) { _startColor = color; }
    Color4B getStartColor() const { return _startColor; }
    Color3B getStartColor3B() const { return Color3B(_startColor); }
    void setEndColor(const Color3B& color);
    void setEndColor(const Color4B& color) { _endColor = color; }
    Color4B getEndColor() const { return _endColor; }
    Color3B getEndColor3B() const { return Color3B(_endColor); }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const { return _blendFunc; }
    // The colour at a point of the layer: the start colour at the centre, the end colour from the
    // radius out, mixed between (expand holds the start colour further out).
    Color4B getColorAt(const Vec2& point) const;
    // One quad over the content size; the gradient program colours each pixel by getColorAt's
    // formula (the displayed opacity scaling both colours' alpha).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    ~LayerRadialGradient() override;

private:
    Color4B _startColor = Color4B::BLACK;
    Color4B _endColor = Color4B::BLACK;
    float _radius = 0.0f;
    float _expand = 0.0f;
    Vec2 _center;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    GLProgramState* _gradientState = nullptr;  // retained: this layer's uniforms
};

// Holds several layers and shows one of them as its child.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* create();
    static LayerMultiplex* createWithArray(const Vector<Layer*>& arrayOfLayers);
    static LayerMultiplex* createWithLayer(Layer* layer);

    LayerMultiplex() = default;
    ~LayerMultiplex() override;
    bool init() override;
    bool initWithArray(const Vector<Layer*>& arrayOfLayers);

    void addLayer(Layer* layer);
    // Out-of-range indices are refused.
    void switchTo(int n);
    void switchTo(int n, bool cleanup);
    // Switches and drops the layer that was shown.
    void switchToAndReleaseMe(int n);
    int getEnabledLayer() const { return static_cast<int>(_enabledLayer); }
    const Vector<Layer*>& getLayers() const { return _layers; }

protected:
    unsigned int _enabledLayer = 0;
    Vector<Layer*> _layers;
};

}  // namespace engine
