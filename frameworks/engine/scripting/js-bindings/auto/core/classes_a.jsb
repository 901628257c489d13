# Core classes Action to Follow: actions and eases, animation, application objects, call-func
# actions, cameras and brushes, splines, clipping node, components, configuration, director,
# device, draw node, events and listeners, fades, flips, follow, file utilities.
# Class records; each class's functions are added to its block.

class Action
    constructor silent

class ActionCamera
    parent ActionInterval
    constructor new
    ctor
    extend

class ActionEase
    parent ActionInterval
    constructor silent

class ActionFloat
    parent ActionInterval
    constructor new
    ctor
    extend

class ActionInstant
    parent FiniteTimeAction
    constructor silent

class ActionInterval
    parent FiniteTimeAction
    constructor silent

class ActionManager
    constructor new
    ctor
    extend

class ActionTween
    parent ActionInterval
    constructor unavailable
    extend

class AmbientLight
    parent BaseLight
    constructor new

class Animate
    parent ActionInterval
    constructor new
    ctor
    extend

class Animation
    constructor new
    ctor
    extend

class AnimationCache
    constructor new
    ctor
    extend

class AnimationFrame
    constructor new
    ctor
    extend

class Application
    constructor silent
    notref

class AsyncTaskPool
    constructor silent
    notref

class AtlasNode
    parent Node
    constructor new

class BaseLight
    parent Node
    constructor silent

class BezierBy
    parent ActionInterval
    constructor new
    ctor
    extend

class BezierTo
    parent BezierBy
    constructor new
    ctor
    extend

class Blink
    parent ActionInterval
    constructor new
    ctor
    extend

class CallFunc
    script _CallFunc
    parent ActionInstant
    constructor new
    ctor
    extend

class CallFuncN
    script CallFunc
    parent CallFunc
    constructor new
    ctor
    extend

class Camera
    parent Node
    constructor new

class CameraBackgroundBrush
    constructor new

class CameraBackgroundColorBrush
    parent CameraBackgroundDepthBrush
    constructor new

class CameraBackgroundDepthBrush
    parent CameraBackgroundBrush
    constructor new

class CameraBackgroundSkyBoxBrush
    parent CameraBackgroundBrush
    constructor new

class CardinalSplineBy
    parent CardinalSplineTo
    constructor new

class CardinalSplineTo
    parent ActionInterval
    constructor new

class CatmullRomBy
    parent CardinalSplineBy
    constructor unavailable

class CatmullRomTo
    parent CardinalSplineTo
    constructor unavailable

class ClippingNode
    parent Node
    constructor new

class Component
    constructor new
    ctor
    extend

class ComponentContainer
    constructor silent
    notref

class ComponentJS
    parent Component
    constructor silent

class Configuration
    constructor silent

class DelayTime
    parent ActionInterval
    constructor new
    ctor
    extend

class Device
    constructor unavailable
    notref

class DirectionLight
    parent BaseLight
    constructor new

class Director
    constructor silent

class DrawNode
    parent Node
    constructor new
    ctor
    extend

class EaseBackIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseBackInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseBackOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseBezierAction
    parent ActionEase
    constructor new
    ctor
    extend

class EaseBounce
    parent ActionEase
    constructor silent

class EaseBounceIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseBounceInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseBounceOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseCircleActionIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseCircleActionInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseCircleActionOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseCubicActionIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseCubicActionInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseCubicActionOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseElastic
    parent ActionEase
    constructor silent

class EaseElasticIn
    parent EaseElastic
    constructor new
    ctor
    extend

class EaseElasticInOut
    parent EaseElastic
    constructor new
    ctor
    extend

class EaseElasticOut
    parent EaseElastic
    constructor new
    ctor
    extend

class EaseExponentialIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseExponentialInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseExponentialOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseIn
    parent EaseRateAction
    constructor new
    ctor
    extend

class EaseInOut
    parent EaseRateAction
    constructor new
    ctor
    extend

class EaseOut
    parent EaseRateAction
    constructor new
    ctor
    extend

class EaseQuadraticActionIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuadraticActionInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuadraticActionOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuarticActionIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuarticActionInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuarticActionOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuinticActionIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuinticActionInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseQuinticActionOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseRateAction
    parent ActionEase
    constructor silent

class EaseSineIn
    parent ActionEase
    constructor new
    ctor
    extend

class EaseSineInOut
    parent ActionEase
    constructor new
    ctor
    extend

class EaseSineOut
    parent ActionEase
    constructor new
    ctor
    extend

class Event
    constructor args : Event(Event::Type)

class EventAcceleration
    parent Event
    constructor args : EventAcceleration(const Acceleration&)

class EventController
    parent Event
    constructor overloaded : EventController(EventController::ControllerEventType, Controller*, bool)

class EventCustom
    parent Event
    constructor args : EventCustom(const std::string&)

class EventDispatcher
    constructor new

class EventFocus
    parent Event
    constructor args : EventFocus(ui::Widget*, ui::Widget*)

class EventListener
    constructor silent

class EventListenerAcceleration
    parent EventListener
    constructor new

class EventListenerController
    parent EventListener
    constructor unavailable

class EventListenerCustom
    parent EventListener
    constructor new

class EventListenerFocus
    parent EventListener
    constructor new

class EventListenerKeyboard
    parent EventListener
    constructor new

class EventListenerMouse
    parent EventListener
    constructor new

class EventListenerTouchAllAtOnce
    parent EventListener
    constructor new

class EventListenerTouchOneByOne
    parent EventListener
    constructor new

class EventMouse
    parent Event
    constructor args : EventMouse(EventMouse::MouseEventType)

class EventTouch
    parent Event
    constructor new

class FadeIn
    parent FadeTo
    constructor new
    ctor
    extend

class FadeOut
    parent FadeTo
    constructor new
    ctor
    extend

class FadeOutBLTiles
    parent FadeOutTRTiles
    constructor new
    ctor
    extend

class FadeOutDownTiles
    parent FadeOutUpTiles
    constructor new
    ctor
    extend

class FadeOutTRTiles
    parent TiledGrid3DAction
    constructor new
    ctor
    extend

class FadeOutUpTiles
    parent FadeOutTRTiles
    constructor new
    ctor
    extend

class FadeTo
    parent ActionInterval
    constructor new
    ctor
    extend

class FileUtils
    constructor silent
    notref

class FiniteTimeAction
    parent Action
    constructor silent

class FlipX
    parent ActionInstant
    constructor new
    ctor
    extend

class FlipX3D
    parent Grid3DAction
    constructor new
    ctor
    extend

class FlipY
    parent ActionInstant
    constructor new
    ctor
    extend

class FlipY3D
    parent FlipX3D
    constructor new
    ctor
    extend

class Follow
    parent Action
    constructor new
    ctor
    extend
