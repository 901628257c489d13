/*
 * Bends the time of an inner action: an ease receives a linear time, maps it through a curve in
 * tweenfunc and passes the result to the inner action's update. ActionEase owns the inner action
 * by a retained reference and forwards start and stop to it; the concrete classes, mostly stamped
 * out by macros, differ in the curve and in the class their reverse() yields. Curves map 0 to 0
 * and 1 to 1 except for a Bezier with other end values, but elastic and back curves leave that
 * range on the way, so inner actions must cope with such times.
 */
#include "2d/ActionEase.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "base/Log.h"

namespace engine {

namespace tweenfunc {
namespace {
constexpr float kPi = 3.14159265358979f;
// Half of pi, not twice pi: a quarter turn for the sine curves.
constexpr float kPi2 = kPi / 2.0f;
}  // namespace

// With rate 2, time 0.5 becomes 0.25; a rate above 1 starts slowly, and a rate below 1 starts
// fast.
float easeIn(float t, float rate) { return std::pow(t, rate); }
// The inverse function of easeIn at the same rate: with rate 2, 0.25 goes back to 0.5.
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }
// Runs easeIn at double speed and half height, then its mirror image. Both halves give 0.5 at the
// middle, so there is no jump.
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
// The power alone would give 2 to the -10, about 0.001, at time 0, so the start is set to an exact
// 0. expoEaseOut has the same gap at time 1.
float expoEaseIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float expoEaseOut(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float expoEaseInOut(float t) {
    if (t == 0 || t == 1) return t;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (t * 2 - 1));
    return 0.5f * (-std::pow(2.0f, -10 * (t * 2 - 1)) + 2);
}
// At time 0.5 this gives 1 - 0.707 = 0.293, and sineEaseOut gives 0.707.
float sineEaseIn(float t) { return -1 * std::cos(t * kPi2) + 1; }
float sineEaseOut(float t) { return std::sin(t * kPi2); }
float sineEaseInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }
// A sine wave whose height grows by powers of two. The shift s is a quarter period, so at time 1
// the sine is -1 and the result reaches 1. The early return gives an exact 0 at the start, where a
// small remainder of the wave would be left.
float elasticEaseIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    // Zero selects a default period, since the sine's argument is divided by it.
    if (period == 0) period = 0.3f;
    float s = period / 4;
    t = t - 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2.0f / period);
}
// Starts at full swing and dies away around 1. The quarter-period shift makes the sine -1 at time
// 0, which cancels the added 1.
float elasticEaseOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (period == 0) period = 0.3f;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2.0f / period) + 1;
}
float elasticEaseInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    t = t * 2;
    // The default here is 0.45, longer than in the one-sided curves, because time runs twice as
    // fast in this function.
    if (period == 0) period = 0.3f * 1.5f;
    float s = period / 4;
    // Time now runs from -1 to 1, and both branches give 0.5 at 0, where they meet.
    t = t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2.0f / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2.0f / period) * 0.5f + 1.0f;
}
// Four parabolas of the same steepness, 7.5625 being 2.75 squared. Each arc meets the next at
// height 1: the first reaches 1 at 1 / 2.75, and the second dips to 0.75 at 1.5 / 2.75 and is back
// at 1 by 2 / 2.75. The later dips go to 0.9375 and 0.984375. The offsets and heights depend on
// each other, so changing one alone tears the curve apart.
static float bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// bounceTime turned around in time and value, so the small bounces come first.
float bounceEaseIn(float t) { return 1 - bounceTime(1 - t); }
float bounceEaseOut(float t) { return bounceTime(t); }
float bounceEaseInOut(float t) {
    if (t < 0.5f) return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}
// Pulls back before moving forward: the result is about -0.088 at time 0.5 and lowest, near -0.1,
// around time 0.42.
float backEaseIn(float t) {
    const float overshoot = 1.70158f;
    return t * t * ((overshoot + 1) * t - overshoot);
}
float backEaseOut(float t) {
    const float overshoot = 1.70158f;
    t = t - 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
float backEaseInOut(float t) {
    // Each half is drawn at half height, which would also halve the pull-back; the larger factor
    // brings it back to about 0.1.
    const float overshoot = 1.70158f * 1.525f;
    t = t * 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t = t - 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}
float quadraticIn(float t) { return t * t; }
float quadraticOut(float t) { return -t * (t - 2); }
// The second half is the first one mirrored, so time 0.25 gives 0.125 and time 0.75 gives 0.875.
float quadraticInOut(float t) {
    t = t * 2;
    if (t < 1) return t * t * 0.5f;
    --t;
    return -0.5f * (t * (t - 2) - 1);
}
float cubicEaseIn(float t) { return t * t * t; }
// Shifting time to -1..0 and adding 1 mirrors the curve of cubicEaseIn: time 0.5 gives -0.125 + 1
// = 0.875.
float cubicEaseOut(float t) {
    t -= 1;
    return t * t * t + 1;
}
float cubicEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}
float quartEaseIn(float t) { return t * t * t * t; }
float quartEaseOut(float t) {
    t -= 1;
    // An even power of the shifted, negative time is positive, so the sign has to be flipped here;
    // the odd powers of the cubic and quint curves do not need it.
    return -(t * t * t * t - 1);
}
float quartEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}
float quintEaseIn(float t) { return t * t * t * t * t; }
float quintEaseOut(float t) {
    t -= 1;
    return t * t * t * t * t + 1;
}
float quintEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}
// A quarter circle: time 0.6 gives 1 - 0.8 = 0.2. It needs a time within -1..1, since beyond that
// the root is taken of a negative number and gives NaN.
float circEaseIn(float t) { return -1 * (std::sqrt(1 - t * t) - 1); }
float circEaseOut(float t) {
    t = t - 1;
    return std::sqrt(1 - t * t);
}
float circEaseInOut(float t) {
    t = t * 2;
    if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
    t -= 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}
float bezieratFunction(float a, float b, float c, float d, float t) {
    // Cubic Bezier over the values alone, with t used directly as the curve parameter. It is a at
    // t 0 and d at t 1; for 0, 0, 1, 1 and t 0.25 the result is 0.15625.
    return std::pow(1 - t, 3) * a + 3 * t * std::pow(1 - t, 2) * b + 3 * std::pow(t, 2) * (1 - t) * c +
           std::pow(t, 3) * d;
}
}  // namespace tweenfunc

// ---- ActionEase ----

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

// Can be called again to swap the inner action. A refused action leaves the current one in place.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ActionEase::initWithAction: the inner action is null");
        return false;
    }
    // An ease that would end up inside itself would recurse without end when it runs.
    if (action->contains(this)) {
        log("ActionEase::initWithAction: the action would contain itself");
        return false;
    }
    // The duration is copied here, so a later change to the inner action's duration does not reach
    // the ease.
    ActionInterval::initWithDuration(action->getDuration());
    // Retained before the old one is released, because both may be the same action, whose last
    // reference could otherwise go.
    action->retain();
    if (_inner) _inner->release();
    _inner = action;
    return true;
}

// Without a target or an inner action the start is refused, and neither the ease nor the inner
// action is started.
void ActionEase::startWithTarget(Node* target) {
    if (!target || !_inner) {
        log("ActionEase::startWithTarget: no target or no inner action");
        return;
    }
    ActionInterval::startWithTarget(target);
    // Comes after the base call, which sets the _target passed on here.
    _inner->startWithTarget(_target);
}

// Stops in the opposite order to the start: the inner action first, then the ease.
void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Passes the time on unchanged; a concrete ease overrides this to apply its curve.
void ActionEase::update(float time) {
    if (_inner) _inner->update(time);
}

// ---- EaseRateAction ----

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
    ENGINE_CREATE_WITH(EaseRateAction, initWithAction(action, rate))
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // The base goes first, so a refused action leaves _rate as it was and makes create return
    // null.
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseRateAction* EaseRateAction::clone() const {
    ActionInterval* inner = _inner ? _inner->clone() : nullptr;
    // An inner action that cannot be cloned gives null, not an ease with nothing inside.
    return inner ? create(inner, _rate) : nullptr;
}

EaseRateAction* EaseRateAction::reverse() const {
    ActionInterval* inner = _inner ? _inner->reverse() : nullptr;
    return inner ? create(inner, 1.0f / _rate) : nullptr;
}

// Stamps out create, update, clone and reverse for an ease with a rate. ReverseRate is pasted as
// text into reverse(), so an expression such as 1 / _rate reads the rate of the action being
// reversed.
#define ENGINE_EASE_RATE_IMPL(Name, Tween, Reverse, ReverseRate)                                                      \
    Name* Name::create(ActionInterval* action, float rate) { ENGINE_CREATE_WITH(Name, initWithAction(action, rate)) } \
    void Name::update(float time) {                                                                                   \
        if (_inner) _inner->update(Tween(time, _rate));                                                               \
    }                                                                                                                 \
    Name* Name::clone() const {                                                                                       \
        ActionInterval* inner = _inner ? _inner->clone() : nullptr;                                                   \
        return inner ? create(inner, _rate) : nullptr;                                                                \
    }                                                                                                                 \
    EaseRateAction* Name::reverse() const {                                                                           \
        ActionInterval* inner = _inner ? _inner->reverse() : nullptr;                                                 \
        return inner ? Reverse::create(inner, ReverseRate) : nullptr;                                                 \
    }

// Swapping the class and inverting the rate together keep the same curve: EaseIn at rate 2
// reverses to EaseOut at rate 0.5, whose exponent 1 / 0.5 is 2 again. EaseInOut is symmetric and
// keeps its rate.
ENGINE_EASE_RATE_IMPL(EaseIn, tweenfunc::easeIn, EaseOut, 1 / _rate)
ENGINE_EASE_RATE_IMPL(EaseOut, tweenfunc::easeOut, EaseIn, 1 / _rate)
ENGINE_EASE_RATE_IMPL(EaseInOut, tweenfunc::easeInOut, EaseInOut, _rate)
#undef ENGINE_EASE_RATE_IMPL

#define ENGINE_EASE_IMPL(Name, Tween, Reverse)                                                      \
    Name* Name::create(ActionInterval* action) { ENGINE_CREATE_WITH(Name, initWithAction(action)) } \
    void Name::update(float time) {                                                                 \
        if (_inner) _inner->update(Tween(time));                                                    \
    }                                                                                               \
    Name* Name::clone() const {                                                                     \
        ActionInterval* inner = _inner ? _inner->clone() : nullptr;                                 \
        return inner ? create(inner) : nullptr;                                                     \
    }                                                                                               \
    ActionEase* Name::reverse() const {                                                             \
        ActionInterval* inner = _inner ? _inner->reverse() : nullptr;                               \
        return inner ? Reverse::create(inner) : nullptr;                                            \
    }

ENGINE_EASE_IMPL(EaseExponentialIn, tweenfunc::expoEaseIn, EaseExponentialOut)
ENGINE_EASE_IMPL(EaseExponentialOut, tweenfunc::expoEaseOut, EaseExponentialIn)
ENGINE_EASE_IMPL(EaseExponentialInOut, tweenfunc::expoEaseInOut, EaseExponentialInOut)
ENGINE_EASE_IMPL(EaseSineIn, tweenfunc::sineEaseIn, EaseSineOut)
ENGINE_EASE_IMPL(EaseSineOut, tweenfunc::sineEaseOut, EaseSineIn)
ENGINE_EASE_IMPL(EaseSineInOut, tweenfunc::sineEaseInOut, EaseSineInOut)
ENGINE_EASE_IMPL(EaseBounceIn, tweenfunc::bounceEaseIn, EaseBounceOut)
ENGINE_EASE_IMPL(EaseBounceOut, tweenfunc::bounceEaseOut, EaseBounceIn)
ENGINE_EASE_IMPL(EaseBounceInOut, tweenfunc::bounceEaseInOut, EaseBounceInOut)
ENGINE_EASE_IMPL(EaseBackIn, tweenfunc::backEaseIn, EaseBackOut)
ENGINE_EASE_IMPL(EaseBackOut, tweenfunc::backEaseOut, EaseBackIn)
ENGINE_EASE_IMPL(EaseBackInOut, tweenfunc::backEaseInOut, EaseBackInOut)
ENGINE_EASE_IMPL(EaseQuadraticActionIn, tweenfunc::quadraticIn, EaseQuadraticActionOut)
ENGINE_EASE_IMPL(EaseQuadraticActionOut, tweenfunc::quadraticOut, EaseQuadraticActionIn)
ENGINE_EASE_IMPL(EaseQuadraticActionInOut, tweenfunc::quadraticInOut, EaseQuadraticActionInOut)
ENGINE_EASE_IMPL(EaseQuarticActionIn, tweenfunc::quartEaseIn, EaseQuarticActionOut)
ENGINE_EASE_IMPL(EaseQuarticActionOut, tweenfunc::quartEaseOut, EaseQuarticActionIn)
ENGINE_EASE_IMPL(EaseQuarticActionInOut, tweenfunc::quartEaseInOut, EaseQuarticActionInOut)
ENGINE_EASE_IMPL(EaseQuinticActionIn, tweenfunc::quintEaseIn, EaseQuinticActionOut)
ENGINE_EASE_IMPL(EaseQuinticActionOut, tweenfunc::quintEaseOut, EaseQuinticActionIn)
ENGINE_EASE_IMPL(EaseQuinticActionInOut, tweenfunc::quintEaseInOut, EaseQuinticActionInOut)
ENGINE_EASE_IMPL(EaseCircleActionIn, tweenfunc::circEaseIn, EaseCircleActionOut)
ENGINE_EASE_IMPL(EaseCircleActionOut, tweenfunc::circEaseOut, EaseCircleActionIn)
ENGINE_EASE_IMPL(EaseCircleActionInOut, tweenfunc::circEaseInOut, EaseCircleActionInOut)
ENGINE_EASE_IMPL(EaseCubicActionIn, tweenfunc::cubicEaseIn, EaseCubicActionOut)
ENGINE_EASE_IMPL(EaseCubicActionOut, tweenfunc::cubicEaseOut, EaseCubicActionIn)
ENGINE_EASE_IMPL(EaseCubicActionInOut, tweenfunc::cubicEaseInOut, EaseCubicActionInOut)
#undef ENGINE_EASE_IMPL

// ---- elastic ----

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    // Stored as given, even when zero; the curve functions replace a zero on each call.
    _period = period;
    return true;
}

// Like the rate macro, but with a period that clone and reverse carry over unchanged. The create
// without a period uses 0.3 for the in-out class too, whereas an explicit zero there selects 0.45.
#define ENGINE_EASE_ELASTIC_IMPL(Name, Tween, Reverse)                          \
    Name* Name::create(ActionInterval* action, float period) {                  \
        ENGINE_CREATE_WITH(Name, initWithAction(action, period))                \
    }                                                                           \
    Name* Name::create(ActionInterval* action) { return create(action, 0.3f); } \
    void Name::update(float time) {                                             \
        if (_inner) _inner->update(Tween(time, _period));                       \
    }                                                                           \
    Name* Name::clone() const {                                                 \
        ActionInterval* inner = _inner ? _inner->clone() : nullptr;             \
        return inner ? create(inner, _period) : nullptr;                        \
    }                                                                           \
    EaseElastic* Name::reverse() const {                                        \
        ActionInterval* inner = _inner ? _inner->reverse() : nullptr;           \
        return inner ? Reverse::create(inner, _period) : nullptr;               \
    }

// In and Out are mirror images for the same period, so the reversed inner action under the
// opposite ease retraces the original motion.
ENGINE_EASE_ELASTIC_IMPL(EaseElasticIn, tweenfunc::elasticEaseIn, EaseElasticOut)
ENGINE_EASE_ELASTIC_IMPL(EaseElasticOut, tweenfunc::elasticEaseOut, EaseElasticIn)
ENGINE_EASE_ELASTIC_IMPL(EaseElasticInOut, tweenfunc::elasticEaseInOut, EaseElasticInOut)
#undef ENGINE_EASE_ELASTIC_IMPL

// ---- bezier ----

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    ENGINE_CREATE_WITH(EaseBezierAction, initWithAction(action))
}

// The four values are the eased times that shape the curve, p0 being the result at time 0 and p3
// at time 1. A run that should begin and end where the inner action does needs 0 and 1 there.
void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

void EaseBezierAction::update(float time) {
    if (_inner) _inner->update(tweenfunc::bezieratFunction(_p0, _p1, _p2, _p3, time));
}

EaseBezierAction* EaseBezierAction::clone() const {
    ActionInterval* inner = _inner ? _inner->clone() : nullptr;
    if (!inner) return nullptr;
    EaseBezierAction* a = create(inner);
    // create takes just the inner action, so the curve has to be copied over separately.
    if (a) a->setBezierParamer(_p0, _p1, _p2, _p3);
    return a;
}

EaseBezierAction* EaseBezierAction::reverse() const {
    ActionInterval* inner = _inner ? _inner->reverse() : nullptr;
    if (!inner) return nullptr;
    // The curve mirrored in time and value, so the reversed run retraces the path.
    EaseBezierAction* a = create(inner);
    // The order is reversed and each value is taken from 1: 0, 0.2, 0.6, 1 becomes 0, 0.4, 0.8, 1.
    if (a) a->setBezierParamer(1 - _p3, 1 - _p2, 1 - _p1, 1 - _p0);
    return a;
}

}  // namespace engine
