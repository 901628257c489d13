#pragma once
// The easing curves that timeline frames and armature tweens name by number.
#include <vector>

namespace studio {

enum TweenType {
    CUSTOM_EASING = -1,
    Linear = 0,
    Sine_EaseIn,
    Sine_EaseOut,
    Sine_EaseInOut,
    Quad_EaseIn,
    Quad_EaseOut,
    Quad_EaseInOut,
    Cubic_EaseIn,
    Cubic_EaseOut,
    Cubic_EaseInOut,
    Quart_EaseIn,
    Quart_EaseOut,
    Quart_EaseInOut,
    Quint_EaseIn,
    Quint_EaseOut,
    Quint_EaseInOut,
    Expo_EaseIn,
    Expo_EaseOut,
    Expo_EaseInOut,
    Circ_EaseIn,
    Circ_EaseOut,
    Circ_EaseInOut,
    Elastic_EaseIn,
    Elastic_EaseOut,
    Elastic_EaseInOut,
    Back_EaseIn,
    Back_EaseOut,
    Back_EaseInOut,
    Bounce_EaseIn,
    Bounce_EaseOut,
    Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000
};

// The eased progress of `percent` (0..1). CUSTOM_EASING reads a cubic curve from the easing
// parameters (x0,y0,x1,y1,x2,y2,x3,y3: the y values are used; fewer than eight parameters give the
// linear curve). Elastic takes its period from the first parameter when there is one. An unknown
// type is linear, with a log line.
float tweenTo(float percent, int type, const std::vector<float>& easingParams = {});

}  // namespace studio
