/*
 * Implements the key frames' two-step protocol. onEnter writes the frame's own value to the bound
 * node and, for kinds that can tween, stores the difference to the next frame. apply then eases
 * the percent and passes it to onApply, which adds that share of the stored difference to the
 * frame's value. onEnter therefore has to run before apply, and a value changed after entry leaves
 * the stored difference as it was until the next entry. Kinds without an onApply of their own,
 * such as visibility or z order, act only on entry.
 */
#include "studio/Frame.h"

#include "2d/ActionCreate.h"
#include "2d/ActionManager.h"
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"
#include "studio/ActionTimeline.h"
#include "studio/Timeline.h"
#include "studio/TweenFunction.h"

namespace studio {
namespace timeline {

using engine::Node;

// Gives back the node reference only if bindNode took one; a node bound without retain is left
// alone.
Frame::~Frame() {
    if (_nodeRetained && _node) _node->release();
}

// Rebinds the frame, with _nodeRetained recording whether this frame owns a reference to _node.
void Frame::bindNode(Node* node, bool retain) {
    // Retaining the new node before releasing the old one matters when both are the same node: the
    // other order could drop its last reference.
    if (node && retain) node->retain();
    // This test still needs the old node and the old flag, so it has to come before both are
    // overwritten.
    if (_nodeRetained && _node) _node->release();
    _node = node;
    _nodeRetained = node && retain;
}

void Frame::onEnter(Frame*, int) {}

// A frame with tweening off keeps the value that onEnter set until another frame is entered.
void Frame::apply(float percent) {
    if (!_tween) return;
    onApply(tweenPercent(percent));
}

float Frame::tweenPercent(float percent) const { return tweenTo(percent, _tweenType, _easingParams); }

// Copies the index and the tween settings only. The node and the timeline are not copied, so a
// clone starts unbound and must be given both before it can act.
void Frame::cloneProperty(Frame* from) {
    _frameIndex = from->_frameIndex;
    _tween = from->_tween;
    _tweenType = from->_tweenType;
    _easingParams = from->_easingParams;
}

#define STUDIO_FRAME_CREATE(Type) \
    Type* Type::create() { ENGINE_CREATE_PLAIN(Type) }

// The body is a single macro argument, so a type with several fields joins its assignments with
// commas inside parentheses; bare commas would split them into extra arguments.
#define STUDIO_FRAME_CLONE(Type, body) \
    Frame* Type::clone() {             \
        Type* frame = Type::create();  \
        frame->cloneProperty(this);    \
        body;                          \
        return frame;                  \
    }

// ---- visible ----
STUDIO_FRAME_CREATE(VisibleFrame)
STUDIO_FRAME_CLONE(VisibleFrame, frame->_visible = _visible)
void VisibleFrame::onEnter(Frame*, int) {
    if (_node) _node->setVisible(_visible);
}

// ---- texture ----
STUDIO_FRAME_CREATE(TextureFrame)
STUDIO_FRAME_CLONE(TextureFrame, frame->_textureName = _textureName)
void TextureFrame::onEnter(Frame*, int) {
    // The cast gives null for an unbound frame as well as for a node that is not a sprite, so one
    // test covers both. An empty name leaves the current texture in place.
    auto* sprite = dynamic_cast<engine::Sprite*>(_node);
    if (!sprite || _textureName.empty()) return;
    // The name is tried as a cached sprite frame first, and is used as a texture name only when
    // the cache has none.
    if (auto* spriteFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(_textureName))
        sprite->setSpriteFrame(spriteFrame);
    else
        sprite->setTexture(_textureName);
}

// ---- rotation ----
STUDIO_FRAME_CREATE(RotationFrame)
STUDIO_FRAME_CLONE(RotationFrame, frame->_rotation = _rotation)
void RotationFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setRotation(_rotation);
    auto* to = dynamic_cast<RotationFrame*>(next);
    // The difference is zero when tweening is off, at the last frame, or when the next frame is of
    // another kind, and onApply then does nothing. It is recomputed on each entry, so no old value
    // survives.
    _between = (_tween && to) ? to->_rotation - _rotation : 0;
}
void RotationFrame::onApply(float percent) {
    // Works from the frame's own value rather than the node's current one, so repeated calls do
    // not accumulate. From 30 to 90 the difference is 60, and an eased percent of 0.25 gives 30 +
    // 60 * 0.25 = 45.
    if (_node && _between != 0) _node->setRotation(_rotation + _between * percent);
}

// ---- skew ----
STUDIO_FRAME_CREATE(SkewFrame)
STUDIO_FRAME_CLONE(SkewFrame, (frame->_skewX = _skewX, frame->_skewY = _skewY))
void SkewFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setSkewX(_skewX);
    _node->setSkewY(_skewY);
    auto* to = dynamic_cast<SkewFrame*>(next);
    _betweenX = (_tween && to) ? to->_skewX - _skewX : 0;
    _betweenY = (_tween && to) ? to->_skewY - _skewY : 0;
}
void SkewFrame::onApply(float percent) {
    // Skipped only if both axes stand still; if one moves, both are written.
    if (!_node || (_betweenX == 0 && _betweenY == 0)) return;
    _node->setSkewX(_skewX + _betweenX * percent);
    _node->setSkewY(_skewY + _betweenY * percent);
}

// ---- rotation skew ----
STUDIO_FRAME_CREATE(RotationSkewFrame)
STUDIO_FRAME_CLONE(RotationSkewFrame, (frame->_skewX = _skewX, frame->_skewY = _skewY))
void RotationSkewFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setRotationSkewX(_skewX);
    _node->setRotationSkewY(_skewY);
    // Casts to the base class, so a plain SkewFrame is accepted as the next frame too. The getters
    // are needed because C++ does not let a derived class reach protected members through a base
    // class pointer.
    auto* to = dynamic_cast<SkewFrame*>(next);
    _betweenX = (_tween && to) ? to->getSkewX() - _skewX : 0;
    _betweenY = (_tween && to) ? to->getSkewY() - _skewY : 0;
}
void RotationSkewFrame::onApply(float percent) {
    if (!_node || (_betweenX == 0 && _betweenY == 0)) return;
    _node->setRotationSkewX(_skewX + _betweenX * percent);
    _node->setRotationSkewY(_skewY + _betweenY * percent);
}

// ---- position ----
STUDIO_FRAME_CREATE(PositionFrame)
STUDIO_FRAME_CLONE(PositionFrame, frame->_position = _position)
void PositionFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setPosition(_position);
    auto* to = dynamic_cast<PositionFrame*>(next);
    _betweenX = (_tween && to) ? to->_position.x - _position.x : 0;
    _betweenY = (_tween && to) ? to->_position.y - _position.y : 0;
}
void PositionFrame::onApply(float percent) {
    if (!_node || (_betweenX == 0 && _betweenY == 0)) return;
    // From (10, 20) to (30, 20) the differences are 20 and 0, so an eased percent of 0.5 puts the
    // node at (20, 20).
    _node->setPosition(engine::Vec2(_position.x + _betweenX * percent, _position.y + _betweenY * percent));
}

// ---- scale ----
STUDIO_FRAME_CREATE(ScaleFrame)
STUDIO_FRAME_CLONE(ScaleFrame, (frame->_scaleX = _scaleX, frame->_scaleY = _scaleY))
void ScaleFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    auto* to = dynamic_cast<ScaleFrame*>(next);
    _betweenX = (_tween && to) ? to->_scaleX - _scaleX : 0;
    _betweenY = (_tween && to) ? to->_scaleY - _scaleY : 0;
}
void ScaleFrame::onApply(float percent) {
    if (!_node || (_betweenX == 0 && _betweenY == 0)) return;
    _node->setScaleX(_scaleX + _betweenX * percent);
    _node->setScaleY(_scaleY + _betweenY * percent);
}

// ---- anchor point ----
STUDIO_FRAME_CREATE(AnchorPointFrame)
STUDIO_FRAME_CLONE(AnchorPointFrame, frame->_anchorPoint = _anchorPoint)
void AnchorPointFrame::onEnter(Frame*, int) {
    if (_node) _node->setAnchorPoint(_anchorPoint);
}

// ---- inner action ----
InnerActionFrame::InnerActionFrame() { _enterWhenPassed = true; }
STUDIO_FRAME_CREATE(InnerActionFrame)
STUDIO_FRAME_CLONE(InnerActionFrame,
                   (frame->_innerActionType = _innerActionType, frame->_startFrameIndex = _startFrameIndex,
                    frame->_endFrameIndex = _endFrameIndex, frame->_singleFrameIndex = _singleFrameIndex,
                    frame->_animationName = _animationName, frame->_enterWithName = _enterWithName))
void InnerActionFrame::onEnter(Frame*, int) {
    if (!_node || !_node->getActionManager()) return;
    // The inner timeline is found by the node's own tag, so it must run on this node under that
    // tag. If none is found, the frame does nothing.
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionManager()->getActionByTag(_node->getTag(), _node));
    if (!inner) return;
    int start = _startFrameIndex, end = _endFrameIndex;
    // With a name, the animation's range replaces the frame's own start and end. An unknown name
    // returns early, leaving the inner timeline as it was, even for SingleFrame, which uses no
    // range.
    if (_enterWithName) {
        if (!inner->IsAnimationInfoExists(_animationName)) {
            engine::log("studio: inner action has no animation '%s'", _animationName.c_str());
            return;
        }
        AnimationInfo info = inner->getAnimationInfo(_animationName);
        start = info.startIndex;
        end = info.endIndex;
    }
    switch (_innerActionType) {
    case LoopAction:
        inner->gotoFrameAndPlay(start, end, true);
        break;
    case NoLoopAction:
        inner->gotoFrameAndPlay(start, end, false);
        break;
    case SingleFrame:
        inner->gotoFrameAndPause(_singleFrameIndex);
        break;
    default:
        engine::log("studio: unknown inner action type %d", _innerActionType);
        break;
    }
}

// ---- colour ----
STUDIO_FRAME_CREATE(ColorFrame)
STUDIO_FRAME_CLONE(ColorFrame, frame->_color = _color)
void ColorFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setColor(_color);
    auto* to = dynamic_cast<ColorFrame*>(next);
    // The differences are kept as int because they can be negative: from 200 to 50 gives -150.
    _betweenR = (_tween && to) ? to->_color.r - _color.r : 0;
    _betweenG = (_tween && to) ? to->_color.g - _color.g : 0;
    _betweenB = (_tween && to) ? to->_color.b - _color.b : 0;
}
void ColorFrame::onApply(float percent) {
    if (!_node || (_betweenR == 0 && _betweenG == 0 && _betweenB == 0)) return;
    // Clamps before the cast, since an eased percent outside 0..1 can push a channel out of range
    // and converting such a float to uint8_t is undefined. From 200 with a difference of -150, a
    // percent of 0.5 gives 125.
    auto channel = [percent](int from, int between) {
        float v = static_cast<float>(from) + static_cast<float>(between) * percent;
        return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    _node->setColor(
        engine::Color3B(channel(_color.r, _betweenR), channel(_color.g, _betweenG), channel(_color.b, _betweenB)));
}

// ---- alpha ----
STUDIO_FRAME_CREATE(AlphaFrame)
STUDIO_FRAME_CLONE(AlphaFrame, frame->_alpha = _alpha)
void AlphaFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setOpacity(_alpha);
    auto* to = dynamic_cast<AlphaFrame*>(next);
    _between = (_tween && to) ? to->_alpha - _alpha : 0;
}
void AlphaFrame::onApply(float percent) {
    if (!_node || _between == 0) return;
    // Same clamping as for colours; the cast drops the fraction, so halfway from 255 to 0 is 127.5
    // and sets 127.
    float v = static_cast<float>(_alpha) + static_cast<float>(_between) * percent;
    _node->setOpacity(static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)));
}

// ---- event ----
EventFrame::EventFrame() { _enterWhenPassed = true; }
STUDIO_FRAME_CREATE(EventFrame)
STUDIO_FRAME_CLONE(EventFrame, frame->_event = _event)
void EventFrame::onEnter(Frame*, int) {
    // Reaches the action through the timeline, so the frame must have been given one with
    // setTimeline; otherwise the event is dropped silently. No node is needed.
    if (_timeline && _timeline->getActionTimeline()) _timeline->getActionTimeline()->emitFrameEvent(this);
}

// ---- z order ----
STUDIO_FRAME_CREATE(ZOrderFrame)
STUDIO_FRAME_CLONE(ZOrderFrame, frame->_zOrder = _zOrder)
void ZOrderFrame::onEnter(Frame*, int) {
    if (_node) _node->setLocalZOrder(_zOrder);
}

// ---- blend function ----
STUDIO_FRAME_CREATE(BlendFuncFrame)
STUDIO_FRAME_CLONE(BlendFuncFrame, frame->_blendFunc = _blendFunc)
void BlendFuncFrame::onEnter(Frame*, int) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(_node)) sprite->setBlendFunc(_blendFunc);
}

}  // namespace timeline
}  // namespace studio
