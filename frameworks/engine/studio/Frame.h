#pragma once
// Key frames of editor timelines. A frame sits at an index of its timeline and sets one property
// of the timeline's node when the play head enters it; a tweened frame also moves that property
// towards the next frame's value while the head is between them.
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Vec2.h"

namespace engine {
class Node;
}

namespace studio {
namespace timeline {

class Timeline;
class ActionTimeline;

class Frame : public engine::Ref {
public:
    ~Frame() override;

    void setFrameIndex(unsigned int index) { _frameIndex = index; }
    unsigned int getFrameIndex() const { return _frameIndex; }
    void setTimeline(Timeline* timeline) { _timeline = timeline; }
    Timeline* getTimeline() const { return _timeline; }
    // The node is retained (a script may hand a frame any node), except where the timeline binds
    // it without: the target of the action playing it, which the action manager keeps alive.
    virtual void setNode(engine::Node* node) { bindNode(node, true); }
    void bindNode(engine::Node* node, bool retain);
    engine::Node* getNode() const { return _node; }
    void setTween(bool tween) { _tween = tween; }
    bool isTween() const { return _tween; }
    void setTweenType(int type) { _tweenType = type; }
    int getTweenType() const { return _tweenType; }
    void setEasingParams(const std::vector<float>& params) { _easingParams = params; }
    const std::vector<float>& getEasingParams() const { return _easingParams; }
    // Frames that must act even when a step jumps over them (events, inner actions).
    bool isEnterWhenPassed() const { return _enterWhenPassed; }

    // The play head entered this frame; nextFrame is the frame after it (null at the end).
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex);
    // Between this frame and the next: percent 0..1 of the way.
    virtual void apply(float percent);
    virtual Frame* clone() = 0;

protected:
    Frame() = default;
    float tweenPercent(float percent) const;
    void cloneProperty(Frame* from);
    virtual void onApply(float /*percent*/) {}

    unsigned int _frameIndex = 0;
    bool _tween = true;
    int _tweenType = 0;
    bool _enterWhenPassed = false;
    std::vector<float> _easingParams;
    Timeline* _timeline = nullptr;
    engine::Node* _node = nullptr;
    bool _nodeRetained = false;
};

class VisibleFrame : public Frame {
public:
    static VisibleFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

private:
    bool _visible = true;
};

class TextureFrame : public Frame {
public:
    static TextureFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setTextureName(const std::string& name) { _textureName = name; }
    const std::string& getTextureName() const { return _textureName; }

private:
    std::string _textureName;
};

class RotationFrame : public Frame {
public:
    static RotationFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }

protected:
    void onApply(float percent) override;
    float _rotation = 0;
    float _between = 0;
};

class SkewFrame : public Frame {
public:
    static SkewFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setSkewX(float skew) { _skewX = skew; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skew) { _skewY = skew; }
    float getSkewY() const { return _skewY; }

protected:
    void onApply(float percent) override;
    float _skewX = 0, _skewY = 0;
    float _betweenX = 0, _betweenY = 0;
};

class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;

protected:
    void onApply(float percent) override;
};

class PositionFrame : public Frame {
public:
    static PositionFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setPosition(const engine::Vec2& position) { _position = position; }
    const engine::Vec2& getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    void setY(float y) { _position.y = y; }
    float getX() const { return _position.x; }
    float getY() const { return _position.y; }

protected:
    void onApply(float percent) override;
    engine::Vec2 _position;
    float _betweenX = 0, _betweenY = 0;
};

class ScaleFrame : public Frame {
public:
    static ScaleFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scale) { _scaleX = scale; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scale) { _scaleY = scale; }
    float getScaleY() const { return _scaleY; }

protected:
    void onApply(float percent) override;
    float _scaleX = 1, _scaleY = 1;
    float _betweenX = 0, _betweenY = 0;
};

class AnchorPointFrame : public Frame {
public:
    static AnchorPointFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setAnchorPoint(const engine::Vec2& point) { _anchorPoint = point; }
    const engine::Vec2& getAnchorPoint() const { return _anchorPoint; }

private:
    engine::Vec2 _anchorPoint;
};

// Plays, loops or holds the inner timeline running on the node (its action tagged with the
// node's tag), over the frame's range or a named animation of it.
class InnerActionFrame : public Frame {
public:
    enum InnerActionType { LoopAction = 0, NoLoopAction, SingleFrame };
    static InnerActionFrame* create();
    InnerActionFrame();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setInnerActionType(int type) { _innerActionType = type; }
    int getInnerActionType() const { return _innerActionType; }
    void setEnterWithName(bool withName) { _enterWithName = withName; }
    void setStartFrameIndex(int index) { _startFrameIndex = index; }
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int index) { _endFrameIndex = index; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setAnimationName(const std::string& name) { _animationName = name; }
    void setSingleFrameIndex(int index) { _singleFrameIndex = index; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }

private:
    int _innerActionType = LoopAction;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
    std::string _animationName;
    bool _enterWithName = false;
};

class ColorFrame : public Frame {
public:
    static ColorFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setColor(const engine::Color3B& color) { _color = color; }
    engine::Color3B getColor() const { return _color; }

protected:
    void onApply(float percent) override;
    engine::Color3B _color = engine::Color3B::WHITE;
    int _betweenR = 0, _betweenG = 0, _betweenB = 0;
};

class AlphaFrame : public Frame {
public:
    static AlphaFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }

protected:
    void onApply(float percent) override;
    uint8_t _alpha = 255;
    int _between = 0;
};

// Tells the timeline's action, which calls its frame-event callback with this frame.
class EventFrame : public Frame {
public:
    static EventFrame* create();
    EventFrame();
    bool init() { return true; }
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setEvent(const std::string& event) { _event = event; }
    const std::string& getEvent() const { return _event; }

private:
    std::string _event;
};

class ZOrderFrame : public Frame {
public:
    static ZOrderFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setZOrder(int zOrder) { _zOrder = zOrder; }
    int getZOrder() const { return _zOrder; }

private:
    int _zOrder = 0;
};

// Sets the blend function of a sprite (other nodes have none to set).
class BlendFuncFrame : public Frame {
public:
    static BlendFuncFrame* create();
    void onEnter(Frame* next, int index) override;
    Frame* clone() override;
    void setBlendFunc(const engine::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    engine::BlendFunc getBlendFunc() const { return _blendFunc; }

private:
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace timeline
}  // namespace studio
