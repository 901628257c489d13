/*
 * Turns linear progress into eased progress by choosing one of the engine's easing functions from
 * a type number. The extra parameters matter only to the custom curve and the elastic ones. No
 * state is kept between calls.
 */
#include "studio/TweenFunction.h"

#include "2d/ActionEase.h"
#include "base/Log.h"

namespace studio {

namespace tf = engine::tweenfunc;

float tweenTo(float t, int type, const std::vector<float>& p) {
    // Used by the elastic cases alone; for a custom curve p[0] is an x value and this period goes
    // unread.
    const float period = p.empty() ? 0.3f : p[0];
    switch (type) {
    case CUSTOM_EASING:
        // The y values sit at the odd places. The x values are skipped, so t itself is the curve's
        // parameter. A list of four values is too short and returns t unchanged.
        if (p.size() >= 8) return tf::bezieratFunction(p[1], p[3], p[5], p[7], t);
        return t;
    case Linear:
        return t;
    // The numbers follow the enum's order: Sine_EaseIn is 1, Quad_EaseIn 4 and Elastic_EaseIn 22,
    // so inserting an enumerator would shift the meaning of stored numbers.
    case Sine_EaseIn:
        return tf::sineEaseIn(t);
    case Sine_EaseOut:
        return tf::sineEaseOut(t);
    case Sine_EaseInOut:
        return tf::sineEaseInOut(t);
    case Quad_EaseIn:
        return tf::quadraticIn(t);
    case Quad_EaseOut:
        return tf::quadraticOut(t);
    case Quad_EaseInOut:
        return tf::quadraticInOut(t);
    case Cubic_EaseIn:
        return tf::cubicEaseIn(t);
    case Cubic_EaseOut:
        return tf::cubicEaseOut(t);
    case Cubic_EaseInOut:
        return tf::cubicEaseInOut(t);
    case Quart_EaseIn:
        return tf::quartEaseIn(t);
    case Quart_EaseOut:
        return tf::quartEaseOut(t);
    case Quart_EaseInOut:
        return tf::quartEaseInOut(t);
    case Quint_EaseIn:
        return tf::quintEaseIn(t);
    case Quint_EaseOut:
        return tf::quintEaseOut(t);
    case Quint_EaseInOut:
        return tf::quintEaseInOut(t);
    case Expo_EaseIn:
        return tf::expoEaseIn(t);
    case Expo_EaseOut:
        return tf::expoEaseOut(t);
    case Expo_EaseInOut:
        return tf::expoEaseInOut(t);
    case Circ_EaseIn:
        return tf::circEaseIn(t);
    case Circ_EaseOut:
        return tf::circEaseOut(t);
    case Circ_EaseInOut:
        return tf::circEaseInOut(t);
    case Elastic_EaseIn:
        return tf::elasticEaseIn(t, period);
    case Elastic_EaseOut:
        return tf::elasticEaseOut(t, period);
    case Elastic_EaseInOut:
        return tf::elasticEaseInOut(t, period);
    case Back_EaseIn:
        return tf::backEaseIn(t);
    case Back_EaseOut:
        return tf::backEaseOut(t);
    case Back_EaseInOut:
        return tf::backEaseInOut(t);
    case Bounce_EaseIn:
        return tf::bounceEaseIn(t);
    case Bounce_EaseOut:
        return tf::bounceEaseOut(t);
    case Bounce_EaseInOut:
        return tf::bounceEaseInOut(t);
    default:
        // TWEEN_EASING_MAX lands here too. The line is logged on every call with such a type.
        engine::log("studio: unknown tween type %d, linear used", type);
        return t;
    }
}

}  // namespace studio
