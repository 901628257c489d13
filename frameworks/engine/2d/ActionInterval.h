/*
 * Turns passing time into changes on a Node. ActionInterval keeps the clock: each tick enters
 * through step, advance gives a progress from 0 to 1, and update is the hook where a subclass
 * applies that progress. startWithTarget has to come first, because start values such as
 * positions, angles and colours can only be known once there is a target. Composite classes hold
 * retained children and pass control on to them, while several To and By classes share one update
 * and differ in how they start. The state of a run lives in the action object itself, so running
 * the same action on a second target takes a clone.
 */
#pragma once
// Actions that run over a duration: the interval base, the composite actions and the property
// actions (move, rotate, scale, skew, jump, bezier, blink, fade, tint, delay, animate, float).
#include <algorithm>
#include <cfloat>
#include <functional>
#include <vector>

#include "2d/FiniteTimeAction.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace engine {
// These types appear below only as pointers, so declarations are enough. A source file that calls
// into them needs their own headers.
class Animation;
class Node;
class SpriteFrame;

// The constructor is protected, so only subclasses can be created. Most of them have public
// default constructors, which means an object can exist before its init method has run; until then
// it holds just the defaults given here.
class ActionInterval : public FiniteTimeAction {
public:
    ~ActionInterval() override = default;
    bool initWithDuration(float d);
    // Not clamped: once a run passes its end this can be larger than the duration. It is 0 before
    // the first tick and FLT_EPSILON right after it.
    float getElapsed() const { return _elapsed; }
    // The base ignores the rate and reports 0 from the getter. A subclass with an amplitude has to
    // override both, or a value that is set will not be read back.
    virtual void setAmplitudeRate(float amp) {}
    virtual float getAmplitudeRate() { return 0.0f; }

    // Reads a flag instead of comparing times, so a subclass that replaces step must also keep
    // _done up to date.
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    // The qualified call runs Action's version directly; an unqualified one would dispatch back
    // here and recurse without end. static_cast makes no check at run time, so the object returned
    // must really be an ActionInterval.
    ActionInterval* clone() const override { return static_cast<ActionInterval*>(Action::clone()); }
    ActionInterval* reverse() const override { return static_cast<ActionInterval*>(Action::reverse()); }

protected:
    ActionInterval() = default;
    // The clock part of step: advances the elapsed time and gives the progress, in [0, 1].
    float advance(float dt) {
        // The first tick drops its dt, so time that passed before the action began is not counted.
        // With a duration of 2 and ticks of 0.5, the first call gives almost 0, the second about
        // 0.25 and the third about 0.5. The tiny non-zero start also makes a zero duration divide
        // to infinity, which the clamp below turns into 1, so such an action completes on its
        // first tick.
        if (_firstTick) {
            _firstTick = false;
            _elapsed = FLT_EPSILON;
        } else {
            _elapsed += dt;
        }
        // Only the returned progress is limited, not _elapsed. An elapsed 2.5 of a duration of 2
        // gives 1.25, returned as 1, and a negative dt that takes _elapsed below zero gives 0.
        return std::max(0.0f, std::min(1.0f, _elapsed / _duration));
    }
    float _elapsed = 0.0f;
    // A restart needs this set to true again; otherwise advance would keep adding to the elapsed
    // time of the previous run.
    bool _firstTick = true;
    bool _done = false;
};

// There are exactly two child slots, so a list of more than two actions only fits when it is
// nested, with a child that is itself a composite.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    Sequence() = default;
    ~Sequence() override;
    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Overridden, so code that asks whether a sequence has ended must call this and not read the
    // inherited _done.
    bool isDone() const override;

protected:
    FiniteTimeAction* _actions[2] = {nullptr, nullptr};  // retained
    float _split = 0.0f;
    // Starts at -1, which is not a valid index into _actions; check it before using it as one.
    int _last = -1;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat() = default;
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    void setInnerAction(FiniteTimeAction* action);
    // Hands out the retained pointer without adding a reference. A caller that keeps it beyond the
    // life of this action, or past a change of the inner action, must retain it.
    FiniteTimeAction* getInnerAction() const { return _innerAction; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;

protected:
    // Both counters are unsigned, so subtracting 1 from zero wraps to a huge number instead of
    // giving -1. Compare before subtracting.
    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextDt = 0.0f;
    bool _actionInstant = false;
    FiniteTimeAction* _innerAction = nullptr;  // retained
};

// isDone is fixed at false, so this action never reports an end and has to be stopped from
// outside. The child must be an ActionInterval, not just a FiniteTimeAction, which guarantees that
// it has an elapsed time to read.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever() = default;
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);
    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    ActionInterval* _innerAction = nullptr;  // retained
};

// Unlike Sequence and Repeat, this class does not override isDone: its own clock decides when it
// ends, not its children. Its duration therefore has to cover the longer child, or that child
// would be cut short.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);
    Spawn() = default;
    ~Spawn() override;
    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    FiniteTimeAction* _one = nullptr;  // retained
    FiniteTimeAction* _two = nullptr;  // retained
};

// The initWithDuration overloads here hide the one-argument version of ActionInterval, as they do
// in the other classes that declare their own. To set just the duration from inside such a class,
// the call must be written as ActionInterval::initWithDuration.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, const Vec3& dstAngle3D);
    RotateTo() = default;
    bool initWithDuration(float duration, float dstAngleX, float dstAngleY);
    bool initWithDuration(float duration, const Vec3& dstAngle3D);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // The angles are held in Vec3 fields in either mode, so the values alone do not show which
    // kind of rotation was asked for; this flag does.
    bool _is3D = false;
    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);
    RotateBy() = default;
    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    bool initWithDuration(float duration, const Vec3& deltaAngle3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    bool _is3D = false;
    Vec3 _deltaAngle;
    Vec3 _startAngle;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec3& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    bool _is3D = false;
    Vec3 _positionDelta;
    Vec3 _startPosition;
    Vec3 _previousPosition;
};

// Uses the update of MoveBy, which cannot see _endPosition. The end point therefore has to be
// turned into _positionDelta when the action starts and the start position is known: from x = 10
// to x = 30 the delta is 20.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    MoveTo() = default;
    // Same signature as in MoveBy but not virtual, so the static type of the pointer picks the
    // version. Called through a MoveBy pointer, the vector would be taken as an offset, not as an
    // end point.
    bool initWithDuration(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec3& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec3 _endPosition;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float t, float sx, float sy);
    SkewTo() = default;
    bool initWithDuration(float t, float sx, float sy);

    SkewTo* clone() const override;
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _startSkewX = 0.0f;
    float _startSkewY = 0.0f;
    float _endSkewX = 0.0f;
    float _endSkewY = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

// Inherits update from SkewTo, so startWithTarget has to leave the start and delta fields in the
// form which that update reads.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);
    SkewBy() = default;
    bool initWithDuration(float t, float sx, float sy);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);
    JumpBy() = default;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec2 _startPosition;
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _previousPos;
};

// Inherits update from JumpBy, which knows only _delta, so the absolute _endPosition must be
// converted into an offset at each start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo() = default;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 _endPosition;
};

// Three of the four points of a cubic curve. The fourth, the start, is missing because it depends
// on the target; BezierBy keeps it in _startPosition.
struct _ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};
using ccBezierConfig = _ccBezierConfig;

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float t, const ccBezierConfig& c);
    BezierBy() = default;
    bool initWithDuration(float t, const ccBezierConfig& c);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float t, const ccBezierConfig& c);
    BezierTo() = default;
    bool initWithDuration(float t, const ccBezierConfig& c);

    BezierTo* clone() const override;
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    // Holds the points as given to BezierTo, apart from the inherited _config that BezierBy's
    // update reads. Keeping them separate means a later start from another position still has the
    // original values to work from.
    ccBezierConfig _toConfig;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);
    ScaleTo() = default;
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy, float sz);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _scaleX = 1.0f, _scaleY = 1.0f, _scaleZ = 1.0f;
    float _startScaleX = 1.0f, _startScaleY = 1.0f, _startScaleZ = 1.0f;
    float _endScaleX = 1.0f, _endScaleY = 1.0f, _endScaleZ = 1.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f, _deltaZ = 0.0f;
};

// Declares no initWithDuration, so the factors go in through the ScaleTo versions and land in the
// same fields. Only startWithTarget, clone and reverse set it apart from ScaleTo.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    static ScaleBy* create(float duration, float sx, float sy, float sz);
    ScaleBy() = default;

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    Blink() = default;
    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    int _times = 0;
    bool _originalState = false;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);
    FadeTo() = default;
    bool initWithDuration(float duration, GLubyte opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    // This method, step, stepFrame and update are final, so FadeIn and FadeOut cannot change how a
    // fade runs, only how it starts, clones and reverses. It also lets calls through a FadeTo
    // pointer be bound without virtual dispatch.
    bool isDone() const final { return _done; }
    void step(float dt) final;
    bool stepFrame(float dt) final;
    void update(float time) final;

protected:
    // step after the clock has advanced; whether the fade is done.
    bool finishStep(float progress);
    // Being inline, its definition must be visible in every source file that calls it.
    inline GLubyte opacityAt(float progress) const;
    // Keeps the reverse fade of FadeIn and FadeOut in slot (retained).
    static void setReverseFade(FadeTo*& slot, FadeTo* ac, FadeTo* self);
    // Notes whether the target is a plain Node, whose opacity setters nothing overrides.
    void noteTarget(Node* target);

    // Opacities are unsigned bytes, so a difference between them must stay in a wider signed type.
    // Fading from 200 to 100 gives -100 as an int, but 156 if stored back into a GLubyte.
    GLubyte _toOpacity = 0;
    GLubyte _fromOpacity = 0;
    // The target (while it is the original one) is a plain Node: its opacity is set inline.
    bool _plainTarget = false;
    // Inheritance alone does not let these classes reach protected members through a plain FadeTo
    // pointer, such as their _reverseAction; friendship does.
    friend class FadeIn;
    friend class FadeOut;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
    FadeIn() = default;
    ~FadeIn() override;
    void setReverseAction(FadeTo* ac);

    FadeIn* clone() const override;
    // Returns the common base because the opposite of a fade in need not be a FadeIn. Callers must
    // not cast the result down to this class.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    // Null until a reverse fade is set, so test it before use.
    FadeTo* _reverseAction = nullptr;  // retained
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
    FadeOut() = default;
    ~FadeOut() override;
    void setReverseAction(FadeTo* ac);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    FadeTo* _reverseAction = nullptr;  // retained
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo() = default;
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Color3B _to;
    Color3B _from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    TintBy() = default;
    bool initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // Signed and wider than a colour byte, so a channel can go down as well as up and a sum can
    // leave 0 to 255 without wrapping. 200 plus 100 is 300 here, but would become 44 if narrowed
    // to a byte without clamping.
    short _deltaR = 0, _deltaG = 0, _deltaB = 0;
    short _fromR = 0, _fromG = 0, _fromB = 0;
};

// Changes nothing on the target: update is empty, and only the inherited clock runs until the
// duration is over.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    DelayTime() = default;

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float time) override {}
};

// isDone is not overridden, so the end is decided by this action's own clock and not by _other.
// Its duration therefore has to match that of the wrapped action.
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    ReverseTime() = default;
    ~ReverseTime() override;
    bool initWithAction(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    ReverseTime* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    FiniteTimeAction* _other = nullptr;  // retained
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate();
    ~Animate() override;
    bool initWithAnimation(Animation* animation);
    void setAnimation(Animation* animation);
    // The pointer stays owned by this action; retain it to keep it longer.
    Animation* getAnimation() const { return _animation; }
    int getCurrentFrameIndex() const { return _currFrameIndex; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    SpriteFrame* _origFrame = nullptr;  // retained
    int _currFrameIndex = 0;
    unsigned int _executedLoops = 0;
    Animation* _animation = nullptr;  // retained
};

// Works on _forcedTarget, which may differ from the node passed to startWithTarget. The node is
// retained, so it stays alive at least as long as this action refers to it.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    TargetedAction() = default;
    ~TargetedAction() override;
    bool initWithTarget(Node* target, FiniteTimeAction* action);
    void setForcedTarget(Node* forcedTarget);
    Node* getForcedTarget() { return _forcedTarget; }
    const Node* getForcedTarget() const { return _forcedTarget; }

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    bool contains(const Action* action) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;

protected:
    FiniteTimeAction* _action = nullptr;  // retained
    Node* _forcedTarget = nullptr;        // retained
};

// Interpolates a number and hands each value to a callback.
class ActionFloat : public ActionInterval {
public:
    using ActionFloatCallback = std::function<void(float value)>;

    // The callback is stored in the action, so whatever it captures by value lives as long as the
    // action does, and whatever it captures by reference must outlive it. Calling an empty
    // std::function throws std::bad_function_call.
    static ActionFloat* create(float duration, float from, float to, ActionFloatCallback callback);
    ActionFloat() = default;
    bool initWithDuration(float duration, float from, float to, ActionFloatCallback callback);

    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;
    void startWithTarget(Node* target) override;
    // The parameter is the progress that other classes call time or t, and is unrelated to the
    // _delta field.
    void update(float delta) override;

protected:
    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    ActionFloatCallback _callback;
};

}  // namespace engine
