/*
 * Wraps one interval action inside another, so that the wrapper decides what progress the inner
 * action sees. ActionEase holds the inner action and the shared start and stop handling, while the
 * concrete classes supply their own update, clone and reverse. Three macros stamp out those
 * classes, for eases with a rate, with a fixed curve and with an elastic period. The Bezier ease
 * is written by hand and gets its control values through a separate call after create. The free
 * functions in tweenfunc take a progress value and return the curve's value for it.
 */
#pragma once
// Ease actions: they run an inner interval action with a reshaped progress curve.
#include "2d/ActionInterval.h"

namespace engine {

namespace tweenfunc {
// The shape parameter of a curve, here the rate, is passed in on each call; the action classes
// keep theirs in a field.
float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);
float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);
float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);
float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);
float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);
float quadraticIn(float time);
float quadraticOut(float time);
float quadraticInOut(float time);
float cubicEaseIn(float time);
float cubicEaseOut(float time);
float cubicEaseInOut(float time);
float quartEaseIn(float time);
float quartEaseOut(float time);
float quartEaseInOut(float time);
float quintEaseIn(float time);
float quintEaseOut(float time);
float quintEaseInOut(float time);
float circEaseIn(float time);
float circEaseOut(float time);
float circEaseInOut(float time);
// Argument order differs from the other curves: the four control values come first and the
// progress t comes last.
float bezieratFunction(float a, float b, float c, float d, float t);
}  // namespace tweenfunc

// The constructor is protected, so code outside the hierarchy gets an ease only through a derived
// class.
class ActionEase : public ActionInterval {
public:
    // _inner is a raw pointer with a retained reference, which no member destructor would give
    // back.
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    // Returns a borrowed pointer with no extra retain; it is null until an init has stored an
    // action.
    virtual ActionInterval* getInnerAction() { return _inner; }

    // The qualified call runs the base version without virtual dispatch. The cast only narrows the
    // return type and is unchecked, so it relies on the result being an ActionEase; a null result
    // stays null.
    ActionEase* clone() const override { return static_cast<ActionEase*>(Action::clone()); }
    ActionEase* reverse() const override { return static_cast<ActionEase*>(Action::reverse()); }
    // The search goes down through nested eases: with a rate ease around a sine ease around a
    // move, a query for the move fails both identity tests and ends in the move's own contains.
    bool contains(const Action* action) const override {
        return action == this || (_inner && _inner->contains(action));
    }
    // The classes below redeclare update but not startWithTarget or stop, so a change to either of
    // those affects every ease here.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    ActionEase() = default;
    ActionInterval* _inner = nullptr;  // retained
};

// Stores the rate for the power eases but declares no update, so the curve comes from the
// generated subclasses.
class EaseRateAction : public ActionEase {
public:
    static EaseRateAction* create(ActionInterval* action, float rate);
    // This overload hides the one-argument initWithAction of ActionEase when called on this type,
    // so a rate has to be given.
    bool initWithAction(ActionInterval* action, float rate);
    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }
    EaseRateAction* clone() const override;
    EaseRateAction* reverse() const override;

protected:
    EaseRateAction() = default;
    // Stands until an init or setRate replaces it.
    float _rate = 2.0f;
};

// Rate eases: progress reshaped by a power.
#define ENGINE_EASE_RATE_CLASS(Name)                             \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name() = default;                                        \
        void update(float time) override;                        \
        Name* clone() const override;                            \
        EaseRateAction* reverse() const override;                \
    };

// The generated clone returns the exact class, but reverse returns EaseRateAction*, which leaves
// room for a sibling class as the result.
ENGINE_EASE_RATE_CLASS(EaseIn)
ENGINE_EASE_RATE_CLASS(EaseOut)
ENGINE_EASE_RATE_CLASS(EaseInOut)
#undef ENGINE_EASE_RATE_CLASS

// Fixed curves.
#define ENGINE_EASE_CLASS(Name)                      \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name() = default;                            \
        void update(float time) override;            \
        Name* clone() const override;                \
        ActionEase* reverse() const override;        \
    };

ENGINE_EASE_CLASS(EaseExponentialIn)
ENGINE_EASE_CLASS(EaseExponentialOut)
ENGINE_EASE_CLASS(EaseExponentialInOut)
ENGINE_EASE_CLASS(EaseSineIn)
ENGINE_EASE_CLASS(EaseSineOut)
ENGINE_EASE_CLASS(EaseSineInOut)
ENGINE_EASE_CLASS(EaseBounceIn)
ENGINE_EASE_CLASS(EaseBounceOut)
ENGINE_EASE_CLASS(EaseBounceInOut)
ENGINE_EASE_CLASS(EaseBackIn)
ENGINE_EASE_CLASS(EaseBackOut)
ENGINE_EASE_CLASS(EaseBackInOut)
ENGINE_EASE_CLASS(EaseQuadraticActionIn)
ENGINE_EASE_CLASS(EaseQuadraticActionOut)
ENGINE_EASE_CLASS(EaseQuadraticActionInOut)
ENGINE_EASE_CLASS(EaseQuarticActionIn)
ENGINE_EASE_CLASS(EaseQuarticActionOut)
ENGINE_EASE_CLASS(EaseQuarticActionInOut)
ENGINE_EASE_CLASS(EaseQuinticActionIn)
ENGINE_EASE_CLASS(EaseQuinticActionOut)
ENGINE_EASE_CLASS(EaseQuinticActionInOut)
ENGINE_EASE_CLASS(EaseCircleActionIn)
ENGINE_EASE_CLASS(EaseCircleActionOut)
ENGINE_EASE_CLASS(EaseCircleActionInOut)
ENGINE_EASE_CLASS(EaseCubicActionIn)
ENGINE_EASE_CLASS(EaseCubicActionOut)
ENGINE_EASE_CLASS(EaseCubicActionInOut)
#undef ENGINE_EASE_CLASS

// Base of the bounce eases (no curve of its own).
class EaseBounce : public ActionEase {
public:
    EaseBounce* clone() const override { return static_cast<EaseBounce*>(Action::clone()); }

protected:
    // Protected, so only a derived class can construct one. EaseBounceIn, EaseBounceOut and
    // EaseBounceInOut are generated above with ActionEase as their direct base.
    EaseBounce() = default;
};

class EaseElastic : public ActionEase {
public:
    // Not virtual: a call through an ActionEase pointer runs the base initWithAction instead and
    // leaves _period at its default, which is the same 0.3.
    bool initWithAction(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }
    EaseElastic* clone() const override { return static_cast<EaseElastic*>(Action::clone()); }
    EaseElastic* reverse() const override { return static_cast<EaseElastic*>(Action::reverse()); }

protected:
    EaseElastic() = default;
    float _period = 0.3f;
};

// Unlike the other two macros, this one declares two create overloads, so a caller may leave the
// period out.
#define ENGINE_EASE_ELASTIC_CLASS(Name)                            \
    class Name : public EaseElastic {                              \
    public:                                                        \
        static Name* create(ActionInterval* action, float period); \
        static Name* create(ActionInterval* action);               \
        Name() = default;                                          \
        void update(float time) override;                          \
        Name* clone() const override;                              \
        EaseElastic* reverse() const override;                     \
    };

ENGINE_EASE_ELASTIC_CLASS(EaseElasticIn)
ENGINE_EASE_ELASTIC_CLASS(EaseElasticOut)
ENGINE_EASE_ELASTIC_CLASS(EaseElasticInOut)
#undef ENGINE_EASE_ELASTIC_CLASS

// A cubic Bezier curve through four control values.
class EaseBezierAction : public ActionEase {
public:
    // Takes no control values, so setBezierParamer has to follow before the action runs.
    static EaseBezierAction* create(ActionInterval* action);
    EaseBezierAction() = default;
    virtual void setBezierParamer(float p0, float p1, float p2, float p3);
    void update(float time) override;
    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;

private:
    // With all four at 0 a cubic Bezier curve is 0 for every t, so an ease left at these defaults
    // makes no progress.
    float _p0 = 0.0f, _p1 = 0.0f, _p2 = 0.0f, _p3 = 0.0f;
};

}  // namespace engine
