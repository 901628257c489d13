// The engine classes that the script bindings bind: their hierarchy, their create functions,
// the singletons, and that objects go when their autorelease pool is drained.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/AutoreleasePool.h"
#include "engine.h"

namespace {

// ---- hierarchy, checked at compile time for every class (those without a public constructor too) ----

#define DERIVES(Child, Parent) static_assert(std::is_base_of<Parent, Child>::value, #Child " derives from " #Parent);
// The classes named here are the tops of the chains checked by DERIVES. Since inheritance is
// transitive, one check on engine::Node together with the Sprite-to-Node check proves that Sprite
// is reference counted too. A new class that sits directly on Ref needs a line of its own, because
// no DERIVES line leads up to it.
#define ROOT_IS_REF(Root) static_assert(std::is_base_of<engine::Ref, Root>::value, #Root " is reference counted");
// Holds two checks in one use, so a class listed with it must stay off Ref and must have at least
// one virtual function. With a virtual function, typeid on a reference gives the type of the real
// object and not the declared one. The macro ends in a semicolon, so the lines that use it have
// none.
#define NOT_REF_POLYMORPHIC(T)                                                              \
    static_assert(!std::is_base_of<engine::Ref, T>::value, #T " is not reference counted"); \
    static_assert(std::is_polymorphic<T>::value, #T " has a run-time type of its own");
// The counterpart for classes without any virtual function. For these typeid can only report the
// static type, and deleting one through a pointer to a base class would not reach the derived
// destructor. Giving such a class its first virtual function breaks the build here, and it then
// belongs under NOT_REF_POLYMORPHIC.
#define NOT_REF_PLAIN(T)                                                                    \
    static_assert(!std::is_base_of<engine::Ref, T>::value, #T " is not reference counted"); \
    static_assert(!std::is_polymorphic<T>::value, #T " has no run-time type of its own");

// std::is_base_of is also true for an indirect base, so a line proves that the parent is somewhere
// above the child, not that it is the direct one. A class slipped in between two listed ones keeps
// these checks passing, while taking the parent out of the chain stops the build with the message
// of that pair. The check needs complete types, which engine.h has to provide.
DERIVES(engine::ActionCamera, engine::ActionInterval)
DERIVES(engine::ActionEase, engine::ActionInterval)
DERIVES(engine::ActionFloat, engine::ActionInterval)
DERIVES(engine::ActionInstant, engine::FiniteTimeAction)
DERIVES(engine::ActionInterval, engine::FiniteTimeAction)
DERIVES(engine::ActionTween, engine::ActionInterval)
DERIVES(engine::AmbientLight, engine::BaseLight)
DERIVES(engine::Animate, engine::ActionInterval)
DERIVES(engine::AtlasNode, engine::Node)
DERIVES(engine::BaseLight, engine::Node)
DERIVES(engine::BezierBy, engine::ActionInterval)
DERIVES(engine::BezierTo, engine::BezierBy)
DERIVES(engine::Blink, engine::ActionInterval)
DERIVES(engine::CallFunc, engine::ActionInstant)
DERIVES(engine::CallFuncN, engine::CallFunc)
DERIVES(engine::Camera, engine::Node)
DERIVES(engine::CameraBackgroundColorBrush, engine::CameraBackgroundDepthBrush)
DERIVES(engine::CameraBackgroundDepthBrush, engine::CameraBackgroundBrush)
DERIVES(engine::CameraBackgroundSkyBoxBrush, engine::CameraBackgroundBrush)
DERIVES(engine::CardinalSplineBy, engine::CardinalSplineTo)
DERIVES(engine::CardinalSplineTo, engine::ActionInterval)
DERIVES(engine::CatmullRomBy, engine::CardinalSplineBy)
DERIVES(engine::CatmullRomTo, engine::CardinalSplineTo)
DERIVES(engine::ClippingNode, engine::Node)
DERIVES(engine::ComponentJS, engine::Component)
DERIVES(engine::DelayTime, engine::ActionInterval)
DERIVES(engine::DirectionLight, engine::BaseLight)
DERIVES(engine::DrawNode, engine::Node)
DERIVES(engine::EaseBackIn, engine::ActionEase)
DERIVES(engine::EaseBackInOut, engine::ActionEase)
DERIVES(engine::EaseBackOut, engine::ActionEase)
DERIVES(engine::EaseBezierAction, engine::ActionEase)
DERIVES(engine::EaseBounce, engine::ActionEase)
DERIVES(engine::EaseBounceIn, engine::ActionEase)
DERIVES(engine::EaseBounceInOut, engine::ActionEase)
DERIVES(engine::EaseBounceOut, engine::ActionEase)
DERIVES(engine::EaseCircleActionIn, engine::ActionEase)
DERIVES(engine::EaseCircleActionInOut, engine::ActionEase)
DERIVES(engine::EaseCircleActionOut, engine::ActionEase)
DERIVES(engine::EaseCubicActionIn, engine::ActionEase)
DERIVES(engine::EaseCubicActionInOut, engine::ActionEase)
DERIVES(engine::EaseCubicActionOut, engine::ActionEase)
DERIVES(engine::EaseElastic, engine::ActionEase)
DERIVES(engine::EaseElasticIn, engine::EaseElastic)
DERIVES(engine::EaseElasticInOut, engine::EaseElastic)
DERIVES(engine::EaseElasticOut, engine::EaseElastic)
DERIVES(engine::EaseExponentialIn, engine::ActionEase)
DERIVES(engine::EaseExponentialInOut, engine::ActionEase)
DERIVES(engine::EaseExponentialOut, engine::ActionEase)
DERIVES(engine::EaseIn, engine::EaseRateAction)
DERIVES(engine::EaseInOut, engine::EaseRateAction)
DERIVES(engine::EaseOut, engine::EaseRateAction)
DERIVES(engine::EaseQuadraticActionIn, engine::ActionEase)
DERIVES(engine::EaseQuadraticActionInOut, engine::ActionEase)
DERIVES(engine::EaseQuadraticActionOut, engine::ActionEase)
DERIVES(engine::EaseQuarticActionIn, engine::ActionEase)
DERIVES(engine::EaseQuarticActionInOut, engine::ActionEase)
DERIVES(engine::EaseQuarticActionOut, engine::ActionEase)
DERIVES(engine::EaseQuinticActionIn, engine::ActionEase)
DERIVES(engine::EaseQuinticActionInOut, engine::ActionEase)
DERIVES(engine::EaseQuinticActionOut, engine::ActionEase)
DERIVES(engine::EaseRateAction, engine::ActionEase)
DERIVES(engine::EaseSineIn, engine::ActionEase)
DERIVES(engine::EaseSineInOut, engine::ActionEase)
DERIVES(engine::EaseSineOut, engine::ActionEase)
DERIVES(engine::EventCustom, engine::Event)
DERIVES(engine::EventFocus, engine::Event)
DERIVES(engine::EventListenerFocus, engine::EventListener)
DERIVES(engine::EventListenerKeyboard, engine::EventListener)
DERIVES(engine::EventListenerMouse, engine::EventListener)
DERIVES(engine::EventListenerTouchAllAtOnce, engine::EventListener)
DERIVES(engine::EventListenerTouchOneByOne, engine::EventListener)
DERIVES(engine::EventMouse, engine::Event)
DERIVES(engine::EventTouch, engine::Event)
DERIVES(engine::FadeIn, engine::FadeTo)
DERIVES(engine::FadeOut, engine::FadeTo)
DERIVES(engine::FadeOutBLTiles, engine::FadeOutTRTiles)
DERIVES(engine::FadeOutDownTiles, engine::FadeOutUpTiles)
DERIVES(engine::FadeOutTRTiles, engine::TiledGrid3DAction)
DERIVES(engine::FadeOutUpTiles, engine::FadeOutTRTiles)
DERIVES(engine::FadeTo, engine::ActionInterval)
DERIVES(engine::FiniteTimeAction, engine::Action)
DERIVES(engine::FlipX, engine::ActionInstant)
DERIVES(engine::FlipX3D, engine::Grid3DAction)
DERIVES(engine::FlipY, engine::ActionInstant)
DERIVES(engine::FlipY3D, engine::FlipX3D)
DERIVES(engine::Follow, engine::Action)
DERIVES(engine::Grid3D, engine::GridBase)
DERIVES(engine::Grid3DAction, engine::GridAction)
DERIVES(engine::GridAction, engine::ActionInterval)
DERIVES(engine::Hide, engine::ActionInstant)
DERIVES(engine::JumpBy, engine::ActionInterval)
DERIVES(engine::JumpTiles3D, engine::TiledGrid3DAction)
DERIVES(engine::JumpTo, engine::JumpBy)
DERIVES(engine::Label, engine::Node)
DERIVES(engine::LabelAtlas, engine::AtlasNode)
DERIVES(engine::LabelBMFont, engine::Node)
DERIVES(engine::LabelTTF, engine::Node)
DERIVES(engine::Layer, engine::Node)
DERIVES(engine::LayerColor, engine::Layer)
DERIVES(engine::LayerGradient, engine::LayerColor)
DERIVES(engine::LayerMultiplex, engine::Layer)
DERIVES(engine::LayerRadialGradient, engine::Layer)
DERIVES(engine::Lens3D, engine::Grid3DAction)
DERIVES(engine::Liquid, engine::Grid3DAction)
DERIVES(engine::Material, engine::RenderState)
DERIVES(engine::Menu, engine::Layer)
DERIVES(engine::MenuItem, engine::Node)
DERIVES(engine::MenuItemAtlasFont, engine::MenuItemLabel)
DERIVES(engine::MenuItemFont, engine::MenuItemLabel)
DERIVES(engine::MenuItemImage, engine::MenuItemSprite)
DERIVES(engine::MenuItemLabel, engine::MenuItem)
DERIVES(engine::MenuItemSprite, engine::MenuItem)
DERIVES(engine::MenuItemToggle, engine::MenuItem)
DERIVES(engine::MotionStreak, engine::Node)
DERIVES(engine::MoveBy, engine::ActionInterval)
DERIVES(engine::MoveTo, engine::MoveBy)
DERIVES(engine::NodeGrid, engine::Node)
DERIVES(engine::OrbitCamera, engine::ActionCamera)
DERIVES(engine::PageTurn3D, engine::Grid3DAction)
DERIVES(engine::ParallaxNode, engine::Node)
DERIVES(engine::ParticleBatchNode, engine::Node)
DERIVES(engine::ParticleExplosion, engine::ParticleSystemQuad)
DERIVES(engine::ParticleFire, engine::ParticleSystemQuad)
DERIVES(engine::ParticleFireworks, engine::ParticleSystemQuad)
DERIVES(engine::ParticleFlower, engine::ParticleSystemQuad)
DERIVES(engine::ParticleGalaxy, engine::ParticleSystemQuad)
DERIVES(engine::ParticleMeteor, engine::ParticleSystemQuad)
DERIVES(engine::ParticleRain, engine::ParticleSystemQuad)
DERIVES(engine::ParticleSmoke, engine::ParticleSystemQuad)
DERIVES(engine::ParticleSnow, engine::ParticleSystemQuad)
DERIVES(engine::ParticleSpiral, engine::ParticleSystemQuad)
DERIVES(engine::ParticleSun, engine::ParticleSystemQuad)
DERIVES(engine::ParticleSystem, engine::Node)
DERIVES(engine::ParticleSystemQuad, engine::ParticleSystem)
DERIVES(engine::Pass, engine::RenderState)
DERIVES(engine::Place, engine::ActionInstant)
DERIVES(engine::PointLight, engine::BaseLight)
DERIVES(engine::ProgressFromTo, engine::ActionInterval)
DERIVES(engine::ProgressTimer, engine::Node)
DERIVES(engine::ProgressTo, engine::ActionInterval)
DERIVES(engine::ProtectedNode, engine::Node)
DERIVES(engine::RemoveSelf, engine::ActionInstant)
DERIVES(engine::RenderTexture, engine::Node)
DERIVES(engine::Repeat, engine::ActionInterval)
DERIVES(engine::RepeatForever, engine::ActionInterval)
DERIVES(engine::ReuseGrid, engine::ActionInstant)
DERIVES(engine::ReverseTime, engine::ActionInterval)
DERIVES(engine::Ripple3D, engine::Grid3DAction)
DERIVES(engine::RotateBy, engine::ActionInterval)
DERIVES(engine::RotateTo, engine::ActionInterval)
DERIVES(engine::ScaleBy, engine::ScaleTo)
DERIVES(engine::ScaleTo, engine::ActionInterval)
DERIVES(engine::Scene, engine::Node)
DERIVES(engine::Sequence, engine::ActionInterval)
DERIVES(engine::Shaky3D, engine::Grid3DAction)
DERIVES(engine::ShakyTiles3D, engine::TiledGrid3DAction)
DERIVES(engine::ShatteredTiles3D, engine::TiledGrid3DAction)
DERIVES(engine::Show, engine::ActionInstant)
DERIVES(engine::ShuffleTiles, engine::TiledGrid3DAction)
DERIVES(engine::SkewBy, engine::SkewTo)
DERIVES(engine::SkewTo, engine::ActionInterval)
DERIVES(engine::Spawn, engine::ActionInterval)
DERIVES(engine::Speed, engine::Action)
DERIVES(engine::SplitCols, engine::TiledGrid3DAction)
DERIVES(engine::SplitRows, engine::TiledGrid3DAction)
DERIVES(engine::SpotLight, engine::BaseLight)
DERIVES(engine::Sprite, engine::Node)
DERIVES(engine::SpriteBatchNode, engine::Node)
DERIVES(engine::StopGrid, engine::ActionInstant)
DERIVES(engine::TMXLayer, engine::SpriteBatchNode)
DERIVES(engine::TMXTiledMap, engine::Node)
DERIVES(engine::TargetedAction, engine::ActionInterval)
DERIVES(engine::Technique, engine::RenderState)
DERIVES(engine::TextFieldTTF, engine::Label)
DERIVES(engine::TileMapAtlas, engine::AtlasNode)
DERIVES(engine::TiledGrid3D, engine::GridBase)
DERIVES(engine::TiledGrid3DAction, engine::GridAction)
DERIVES(engine::TintBy, engine::ActionInterval)
DERIVES(engine::TintTo, engine::ActionInterval)
DERIVES(engine::ToggleVisibility, engine::ActionInstant)
DERIVES(engine::TransitionCrossFade, engine::TransitionScene)
DERIVES(engine::TransitionFade, engine::TransitionScene)
DERIVES(engine::TransitionFadeBL, engine::TransitionFadeTR)
DERIVES(engine::TransitionFadeDown, engine::TransitionFadeTR)
DERIVES(engine::TransitionFadeTR, engine::TransitionScene)
DERIVES(engine::TransitionFadeUp, engine::TransitionFadeTR)
DERIVES(engine::TransitionFlipAngular, engine::TransitionSceneOriented)
DERIVES(engine::TransitionFlipX, engine::TransitionSceneOriented)
DERIVES(engine::TransitionFlipY, engine::TransitionSceneOriented)
DERIVES(engine::TransitionJumpZoom, engine::TransitionScene)
DERIVES(engine::TransitionMoveInB, engine::TransitionMoveInL)
DERIVES(engine::TransitionMoveInL, engine::TransitionScene)
DERIVES(engine::TransitionMoveInR, engine::TransitionMoveInL)
DERIVES(engine::TransitionMoveInT, engine::TransitionMoveInL)
DERIVES(engine::TransitionPageTurn, engine::TransitionScene)
DERIVES(engine::TransitionProgress, engine::TransitionScene)
DERIVES(engine::TransitionProgressHorizontal, engine::TransitionProgress)
DERIVES(engine::TransitionProgressInOut, engine::TransitionProgress)
DERIVES(engine::TransitionProgressOutIn, engine::TransitionProgress)
DERIVES(engine::TransitionProgressRadialCCW, engine::TransitionProgress)
DERIVES(engine::TransitionProgressRadialCW, engine::TransitionProgress)
DERIVES(engine::TransitionProgressVertical, engine::TransitionProgress)
DERIVES(engine::TransitionRotoZoom, engine::TransitionScene)
DERIVES(engine::TransitionScene, engine::Scene)
DERIVES(engine::TransitionSceneOriented, engine::TransitionScene)
DERIVES(engine::TransitionShrinkGrow, engine::TransitionScene)
DERIVES(engine::TransitionSlideInB, engine::TransitionSlideInL)
DERIVES(engine::TransitionSlideInL, engine::TransitionScene)
DERIVES(engine::TransitionSlideInR, engine::TransitionSlideInL)
DERIVES(engine::TransitionSlideInT, engine::TransitionSlideInL)
DERIVES(engine::TransitionSplitCols, engine::TransitionScene)
DERIVES(engine::TransitionSplitRows, engine::TransitionSplitCols)
DERIVES(engine::TransitionTurnOffTiles, engine::TransitionScene)
DERIVES(engine::TransitionZoomFlipAngular, engine::TransitionSceneOriented)
DERIVES(engine::TransitionZoomFlipX, engine::TransitionSceneOriented)
DERIVES(engine::TransitionZoomFlipY, engine::TransitionSceneOriented)
DERIVES(engine::TurnOffTiles, engine::TiledGrid3DAction)
DERIVES(engine::Twirl, engine::Grid3DAction)
DERIVES(engine::Waves, engine::Grid3DAction)
DERIVES(engine::Waves3D, engine::Grid3DAction)
DERIVES(engine::WavesTiles3D, engine::TiledGrid3DAction)
DERIVES(engine::__LayerRGBA, engine::Layer)
DERIVES(engine::__NodeRGBA, engine::Node)

ROOT_IS_REF(engine::Action)
ROOT_IS_REF(engine::ActionManager)
ROOT_IS_REF(engine::Animation)
ROOT_IS_REF(engine::AnimationCache)
ROOT_IS_REF(engine::AnimationFrame)
ROOT_IS_REF(engine::CameraBackgroundBrush)
ROOT_IS_REF(engine::Component)
ROOT_IS_REF(engine::Configuration)
ROOT_IS_REF(engine::Director)
ROOT_IS_REF(engine::Event)
ROOT_IS_REF(engine::EventDispatcher)
ROOT_IS_REF(engine::EventListener)
ROOT_IS_REF(engine::GLProgram)
ROOT_IS_REF(engine::GLProgramCache)
ROOT_IS_REF(engine::GLProgramState)
ROOT_IS_REF(engine::GLView)
ROOT_IS_REF(engine::GridBase)
ROOT_IS_REF(engine::Image)
ROOT_IS_REF(engine::Node)
ROOT_IS_REF(engine::RenderState)
ROOT_IS_REF(engine::Scheduler)
ROOT_IS_REF(engine::SpriteFrame)
ROOT_IS_REF(engine::SpriteFrameCache)
ROOT_IS_REF(engine::TMXLayerInfo)
ROOT_IS_REF(engine::TMXMapInfo)
ROOT_IS_REF(engine::TMXObjectGroup)
ROOT_IS_REF(engine::TMXTilesetInfo)
ROOT_IS_REF(engine::Texture2D)
ROOT_IS_REF(engine::TextureCache)
ROOT_IS_REF(engine::Touch)

NOT_REF_POLYMORPHIC(engine::Application)
NOT_REF_PLAIN(engine::AsyncTaskPool)
NOT_REF_POLYMORPHIC(engine::ComponentContainer)
NOT_REF_POLYMORPHIC(engine::Device)
NOT_REF_POLYMORPHIC(engine::FileUtils)
NOT_REF_PLAIN(engine::ParticleData)
NOT_REF_PLAIN(engine::Properties)
NOT_REF_POLYMORPHIC(engine::SAXParser)
NOT_REF_POLYMORPHIC(simpleaudio::SimpleAudioEngine)
NOT_REF_POLYMORPHIC(engine::TransitionEaseScene)

DERIVES(engine::EventAcceleration, engine::Event)
DERIVES(engine::EventController, engine::Event)
DERIVES(engine::EventListenerAcceleration, engine::EventListener)
DERIVES(engine::EventListenerController, engine::EventListener)
DERIVES(engine::EventListenerCustom, engine::EventListener)

// Intermediate classes the bound classes go through.
DERIVES(engine::EaseIn, engine::EaseRateAction)
DERIVES(engine::LayerColor, engine::Layer)
DERIVES(engine::TransitionFadeTR, engine::TransitionScene)
DERIVES(engine::TransitionFadeTR, engine::TransitionEaseScene)
DERIVES(engine::TransitionSplitRows, engine::TransitionEaseScene)
DERIVES(engine::TransitionMoveInB, engine::TransitionEaseScene)
DERIVES(engine::TransitionSlideInT, engine::TransitionEaseScene)
DERIVES(engine::TransitionShrinkGrow, engine::TransitionEaseScene)
DERIVES(engine::TransitionTurnOffTiles, engine::TransitionEaseScene)

// ---- hierarchy at run time, for every class that scripts construct ----

template <class T>
engine::Ref* make() {
    // The object comes back with the reference its constructor gave it and is not in any
    // autorelease pool, so the caller owns it and has to call release or autorelease. A class can
    // be used here only if it is not abstract, has a public default constructor and converts to
    // Ref without ambiguity; otherwise the row that names it does not compile.
    return new T();
}

// Compares exact types: an object of a class derived from T gives false, which is what sets this
// apart from isA. Dereferencing inside typeid makes the lookup use the object's run-time type, and
// a null pointer there would throw std::bad_typeid, so callers check for null first.
template <class T>
bool sameType(engine::Ref* r) {
    return typeid(*r) == typeid(T);
}

// True when the object is a T or anything derived from T, and false for a null pointer. It answers
// at run time what DERIVES answers at compile time, starting from a plain Ref pointer.
template <class T>
bool isA(engine::Ref* r) {
    return dynamic_cast<T*>(r) != nullptr;
}

// Ties a class name to plain function pointers made from the templates above, so that classes with
// different types fit in one table and can be looped over. The templates lose their type argument
// in the pointer, which is why construct, exactType and ancestors must all be written for the same
// class in a row.
struct ClassRow {
    // Used for the failure trace only; no lookup goes by this text, so a wrong spelling would
    // mislead a reader of the log but not change a result.
    const char* name;
    // Each call makes a new object with one reference, owned by the caller. One test releases it
    // directly, another hands it to the autorelease pool.
    engine::Ref* (*construct)();
    // Must be the sameType instance for the class that construct makes. Naming a parent here would
    // fail, since only the most derived type matches.
    bool (*exactType)(engine::Ref*);
    // Listed from the nearest parent up to the farthest, with Ref itself left out. A failure
    // prints the index: for BezierTo, ancestor 0 is BezierBy and ancestor 3 is Action. The list is
    // empty for a class that has no listed parent below Ref, such as Image or Touch.
    std::vector<bool (*)(engine::Ref*)> ancestors;
};

// Supplies the rows for two tests: one checks types, parents and reference counts, the other puts
// the objects through some frames. Adding a class therefore enters it in both, and the expected
// row count in the first test must be raised with it.
const std::vector<ClassRow>& constructibleClasses() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned reference stays valid for the loops over it. Building the table only stores
    // function pointers; no engine object is made until a row's construct is called. Rows are kept
    // in character-code order, with capitals before small letters, so TMXLayer comes before
    // TargetedAction.
    static const std::vector<ClassRow> rows = {
        {"ActionCamera",
         make<engine::ActionCamera>,
         sameType<engine::ActionCamera>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ActionFloat",
         make<engine::ActionFloat>,
         sameType<engine::ActionFloat>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ActionManager", make<engine::ActionManager>, sameType<engine::ActionManager>, {}},
        {"AmbientLight",
         make<engine::AmbientLight>,
         sameType<engine::AmbientLight>,
         {isA<engine::BaseLight>, isA<engine::Node>}},
        {"Animate",
         make<engine::Animate>,
         sameType<engine::Animate>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Animation", make<engine::Animation>, sameType<engine::Animation>, {}},
        {"AnimationCache", make<engine::AnimationCache>, sameType<engine::AnimationCache>, {}},
        {"AnimationFrame", make<engine::AnimationFrame>, sameType<engine::AnimationFrame>, {}},
        {"AtlasNode", make<engine::AtlasNode>, sameType<engine::AtlasNode>, {isA<engine::Node>}},
        {"BezierBy",
         make<engine::BezierBy>,
         sameType<engine::BezierBy>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"BezierTo",
         make<engine::BezierTo>,
         sameType<engine::BezierTo>,
         {isA<engine::BezierBy>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Blink",
         make<engine::Blink>,
         sameType<engine::Blink>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"CallFunc",
         make<engine::CallFunc>,
         sameType<engine::CallFunc>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"CallFuncN",
         make<engine::CallFuncN>,
         sameType<engine::CallFuncN>,
         {isA<engine::CallFunc>, isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Camera", make<engine::Camera>, sameType<engine::Camera>, {isA<engine::Node>}},
        {"CameraBackgroundBrush", make<engine::CameraBackgroundBrush>, sameType<engine::CameraBackgroundBrush>, {}},
        {"CameraBackgroundColorBrush",
         make<engine::CameraBackgroundColorBrush>,
         sameType<engine::CameraBackgroundColorBrush>,
         {isA<engine::CameraBackgroundDepthBrush>, isA<engine::CameraBackgroundBrush>}},
        {"CameraBackgroundDepthBrush",
         make<engine::CameraBackgroundDepthBrush>,
         sameType<engine::CameraBackgroundDepthBrush>,
         {isA<engine::CameraBackgroundBrush>}},
        {"CameraBackgroundSkyBoxBrush",
         make<engine::CameraBackgroundSkyBoxBrush>,
         sameType<engine::CameraBackgroundSkyBoxBrush>,
         {isA<engine::CameraBackgroundBrush>}},
        {"CardinalSplineBy",
         make<engine::CardinalSplineBy>,
         sameType<engine::CardinalSplineBy>,
         {isA<engine::CardinalSplineTo>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>,
          isA<engine::Action>}},
        {"CardinalSplineTo",
         make<engine::CardinalSplineTo>,
         sameType<engine::CardinalSplineTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ClippingNode", make<engine::ClippingNode>, sameType<engine::ClippingNode>, {isA<engine::Node>}},
        {"Component", make<engine::Component>, sameType<engine::Component>, {}},
        {"DelayTime",
         make<engine::DelayTime>,
         sameType<engine::DelayTime>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"DirectionLight",
         make<engine::DirectionLight>,
         sameType<engine::DirectionLight>,
         {isA<engine::BaseLight>, isA<engine::Node>}},
        {"DrawNode", make<engine::DrawNode>, sameType<engine::DrawNode>, {isA<engine::Node>}},
        {"EaseBackIn",
         make<engine::EaseBackIn>,
         sameType<engine::EaseBackIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseBackInOut",
         make<engine::EaseBackInOut>,
         sameType<engine::EaseBackInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseBackOut",
         make<engine::EaseBackOut>,
         sameType<engine::EaseBackOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseBezierAction",
         make<engine::EaseBezierAction>,
         sameType<engine::EaseBezierAction>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseBounceIn",
         make<engine::EaseBounceIn>,
         sameType<engine::EaseBounceIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseBounceInOut",
         make<engine::EaseBounceInOut>,
         sameType<engine::EaseBounceInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseBounceOut",
         make<engine::EaseBounceOut>,
         sameType<engine::EaseBounceOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseCircleActionIn",
         make<engine::EaseCircleActionIn>,
         sameType<engine::EaseCircleActionIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseCircleActionInOut",
         make<engine::EaseCircleActionInOut>,
         sameType<engine::EaseCircleActionInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseCircleActionOut",
         make<engine::EaseCircleActionOut>,
         sameType<engine::EaseCircleActionOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseCubicActionIn",
         make<engine::EaseCubicActionIn>,
         sameType<engine::EaseCubicActionIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseCubicActionInOut",
         make<engine::EaseCubicActionInOut>,
         sameType<engine::EaseCubicActionInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseCubicActionOut",
         make<engine::EaseCubicActionOut>,
         sameType<engine::EaseCubicActionOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseElasticIn",
         make<engine::EaseElasticIn>,
         sameType<engine::EaseElasticIn>,
         {isA<engine::EaseElastic>, isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>,
          isA<engine::Action>}},
        {"EaseElasticInOut",
         make<engine::EaseElasticInOut>,
         sameType<engine::EaseElasticInOut>,
         {isA<engine::EaseElastic>, isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>,
          isA<engine::Action>}},
        {"EaseElasticOut",
         make<engine::EaseElasticOut>,
         sameType<engine::EaseElasticOut>,
         {isA<engine::EaseElastic>, isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>,
          isA<engine::Action>}},
        {"EaseExponentialIn",
         make<engine::EaseExponentialIn>,
         sameType<engine::EaseExponentialIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseExponentialInOut",
         make<engine::EaseExponentialInOut>,
         sameType<engine::EaseExponentialInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseExponentialOut",
         make<engine::EaseExponentialOut>,
         sameType<engine::EaseExponentialOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseIn",
         make<engine::EaseIn>,
         sameType<engine::EaseIn>,
         {isA<engine::EaseRateAction>, isA<engine::ActionEase>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseInOut",
         make<engine::EaseInOut>,
         sameType<engine::EaseInOut>,
         {isA<engine::EaseRateAction>, isA<engine::ActionEase>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseOut",
         make<engine::EaseOut>,
         sameType<engine::EaseOut>,
         {isA<engine::EaseRateAction>, isA<engine::ActionEase>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuadraticActionIn",
         make<engine::EaseQuadraticActionIn>,
         sameType<engine::EaseQuadraticActionIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuadraticActionInOut",
         make<engine::EaseQuadraticActionInOut>,
         sameType<engine::EaseQuadraticActionInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuadraticActionOut",
         make<engine::EaseQuadraticActionOut>,
         sameType<engine::EaseQuadraticActionOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuarticActionIn",
         make<engine::EaseQuarticActionIn>,
         sameType<engine::EaseQuarticActionIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuarticActionInOut",
         make<engine::EaseQuarticActionInOut>,
         sameType<engine::EaseQuarticActionInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuarticActionOut",
         make<engine::EaseQuarticActionOut>,
         sameType<engine::EaseQuarticActionOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuinticActionIn",
         make<engine::EaseQuinticActionIn>,
         sameType<engine::EaseQuinticActionIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuinticActionInOut",
         make<engine::EaseQuinticActionInOut>,
         sameType<engine::EaseQuinticActionInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseQuinticActionOut",
         make<engine::EaseQuinticActionOut>,
         sameType<engine::EaseQuinticActionOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseSineIn",
         make<engine::EaseSineIn>,
         sameType<engine::EaseSineIn>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseSineInOut",
         make<engine::EaseSineInOut>,
         sameType<engine::EaseSineInOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EaseSineOut",
         make<engine::EaseSineOut>,
         sameType<engine::EaseSineOut>,
         {isA<engine::ActionEase>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"EventDispatcher", make<engine::EventDispatcher>, sameType<engine::EventDispatcher>, {}},
        {"EventListenerAcceleration",
         make<engine::EventListenerAcceleration>,
         sameType<engine::EventListenerAcceleration>,
         {isA<engine::EventListener>}},
        {"EventListenerCustom",
         make<engine::EventListenerCustom>,
         sameType<engine::EventListenerCustom>,
         {isA<engine::EventListener>}},
        {"EventListenerFocus",
         make<engine::EventListenerFocus>,
         sameType<engine::EventListenerFocus>,
         {isA<engine::EventListener>}},
        {"EventListenerKeyboard",
         make<engine::EventListenerKeyboard>,
         sameType<engine::EventListenerKeyboard>,
         {isA<engine::EventListener>}},
        {"EventListenerMouse",
         make<engine::EventListenerMouse>,
         sameType<engine::EventListenerMouse>,
         {isA<engine::EventListener>}},
        {"EventListenerTouchAllAtOnce",
         make<engine::EventListenerTouchAllAtOnce>,
         sameType<engine::EventListenerTouchAllAtOnce>,
         {isA<engine::EventListener>}},
        {"EventListenerTouchOneByOne",
         make<engine::EventListenerTouchOneByOne>,
         sameType<engine::EventListenerTouchOneByOne>,
         {isA<engine::EventListener>}},
        {"EventTouch", make<engine::EventTouch>, sameType<engine::EventTouch>, {isA<engine::Event>}},
        {"FadeIn",
         make<engine::FadeIn>,
         sameType<engine::FadeIn>,
         {isA<engine::FadeTo>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FadeOut",
         make<engine::FadeOut>,
         sameType<engine::FadeOut>,
         {isA<engine::FadeTo>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FadeOutBLTiles",
         make<engine::FadeOutBLTiles>,
         sameType<engine::FadeOutBLTiles>,
         {isA<engine::FadeOutTRTiles>, isA<engine::TiledGrid3DAction>, isA<engine::GridAction>,
          isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FadeOutDownTiles",
         make<engine::FadeOutDownTiles>,
         sameType<engine::FadeOutDownTiles>,
         {isA<engine::FadeOutUpTiles>, isA<engine::FadeOutTRTiles>, isA<engine::TiledGrid3DAction>,
          isA<engine::GridAction>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FadeOutTRTiles",
         make<engine::FadeOutTRTiles>,
         sameType<engine::FadeOutTRTiles>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FadeOutUpTiles",
         make<engine::FadeOutUpTiles>,
         sameType<engine::FadeOutUpTiles>,
         {isA<engine::FadeOutTRTiles>, isA<engine::TiledGrid3DAction>, isA<engine::GridAction>,
          isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FadeTo",
         make<engine::FadeTo>,
         sameType<engine::FadeTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FlipX",
         make<engine::FlipX>,
         sameType<engine::FlipX>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FlipX3D",
         make<engine::FlipX3D>,
         sameType<engine::FlipX3D>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FlipY",
         make<engine::FlipY>,
         sameType<engine::FlipY>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"FlipY3D",
         make<engine::FlipY3D>,
         sameType<engine::FlipY3D>,
         {isA<engine::FlipX3D>, isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Follow", make<engine::Follow>, sameType<engine::Follow>, {isA<engine::Action>}},
        {"GLProgram", make<engine::GLProgram>, sameType<engine::GLProgram>, {}},
        {"GLProgramCache", make<engine::GLProgramCache>, sameType<engine::GLProgramCache>, {}},
        {"Grid3D", make<engine::Grid3D>, sameType<engine::Grid3D>, {isA<engine::GridBase>}},
        {"Hide",
         make<engine::Hide>,
         sameType<engine::Hide>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Image", make<engine::Image>, sameType<engine::Image>, {}},
        {"JumpBy",
         make<engine::JumpBy>,
         sameType<engine::JumpBy>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"JumpTiles3D",
         make<engine::JumpTiles3D>,
         sameType<engine::JumpTiles3D>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"JumpTo",
         make<engine::JumpTo>,
         sameType<engine::JumpTo>,
         {isA<engine::JumpBy>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Label", make<engine::Label>, sameType<engine::Label>, {isA<engine::Node>}},
        {"LabelAtlas",
         make<engine::LabelAtlas>,
         sameType<engine::LabelAtlas>,
         {isA<engine::AtlasNode>, isA<engine::Node>}},
        {"LabelBMFont", make<engine::LabelBMFont>, sameType<engine::LabelBMFont>, {isA<engine::Node>}},
        {"LabelTTF", make<engine::LabelTTF>, sameType<engine::LabelTTF>, {isA<engine::Node>}},
        {"Layer", make<engine::Layer>, sameType<engine::Layer>, {isA<engine::Node>}},
        {"LayerColor", make<engine::LayerColor>, sameType<engine::LayerColor>, {isA<engine::Layer>, isA<engine::Node>}},
        {"LayerGradient",
         make<engine::LayerGradient>,
         sameType<engine::LayerGradient>,
         {isA<engine::LayerColor>, isA<engine::Layer>, isA<engine::Node>}},
        {"LayerMultiplex",
         make<engine::LayerMultiplex>,
         sameType<engine::LayerMultiplex>,
         {isA<engine::Layer>, isA<engine::Node>}},
        {"LayerRadialGradient",
         make<engine::LayerRadialGradient>,
         sameType<engine::LayerRadialGradient>,
         {isA<engine::Layer>, isA<engine::Node>}},
        {"Lens3D",
         make<engine::Lens3D>,
         sameType<engine::Lens3D>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Liquid",
         make<engine::Liquid>,
         sameType<engine::Liquid>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Menu", make<engine::Menu>, sameType<engine::Menu>, {isA<engine::Layer>, isA<engine::Node>}},
        {"MenuItem", make<engine::MenuItem>, sameType<engine::MenuItem>, {isA<engine::Node>}},
        {"MenuItemAtlasFont",
         make<engine::MenuItemAtlasFont>,
         sameType<engine::MenuItemAtlasFont>,
         {isA<engine::MenuItemLabel>, isA<engine::MenuItem>, isA<engine::Node>}},
        {"MenuItemFont",
         make<engine::MenuItemFont>,
         sameType<engine::MenuItemFont>,
         {isA<engine::MenuItemLabel>, isA<engine::MenuItem>, isA<engine::Node>}},
        {"MenuItemImage",
         make<engine::MenuItemImage>,
         sameType<engine::MenuItemImage>,
         {isA<engine::MenuItemSprite>, isA<engine::MenuItem>, isA<engine::Node>}},
        {"MenuItemLabel",
         make<engine::MenuItemLabel>,
         sameType<engine::MenuItemLabel>,
         {isA<engine::MenuItem>, isA<engine::Node>}},
        {"MenuItemSprite",
         make<engine::MenuItemSprite>,
         sameType<engine::MenuItemSprite>,
         {isA<engine::MenuItem>, isA<engine::Node>}},
        {"MenuItemToggle",
         make<engine::MenuItemToggle>,
         sameType<engine::MenuItemToggle>,
         {isA<engine::MenuItem>, isA<engine::Node>}},
        {"MotionStreak", make<engine::MotionStreak>, sameType<engine::MotionStreak>, {isA<engine::Node>}},
        {"MoveBy",
         make<engine::MoveBy>,
         sameType<engine::MoveBy>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"MoveTo",
         make<engine::MoveTo>,
         sameType<engine::MoveTo>,
         {isA<engine::MoveBy>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Node", make<engine::Node>, sameType<engine::Node>, {}},
        {"NodeGrid", make<engine::NodeGrid>, sameType<engine::NodeGrid>, {isA<engine::Node>}},
        {"OrbitCamera",
         make<engine::OrbitCamera>,
         sameType<engine::OrbitCamera>,
         {isA<engine::ActionCamera>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ParallaxNode", make<engine::ParallaxNode>, sameType<engine::ParallaxNode>, {isA<engine::Node>}},
        {"ParticleBatchNode",
         make<engine::ParticleBatchNode>,
         sameType<engine::ParticleBatchNode>,
         {isA<engine::Node>}},
        {"ParticleExplosion",
         make<engine::ParticleExplosion>,
         sameType<engine::ParticleExplosion>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleFire",
         make<engine::ParticleFire>,
         sameType<engine::ParticleFire>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleFireworks",
         make<engine::ParticleFireworks>,
         sameType<engine::ParticleFireworks>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleFlower",
         make<engine::ParticleFlower>,
         sameType<engine::ParticleFlower>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleGalaxy",
         make<engine::ParticleGalaxy>,
         sameType<engine::ParticleGalaxy>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleMeteor",
         make<engine::ParticleMeteor>,
         sameType<engine::ParticleMeteor>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleRain",
         make<engine::ParticleRain>,
         sameType<engine::ParticleRain>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleSmoke",
         make<engine::ParticleSmoke>,
         sameType<engine::ParticleSmoke>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleSnow",
         make<engine::ParticleSnow>,
         sameType<engine::ParticleSnow>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleSpiral",
         make<engine::ParticleSpiral>,
         sameType<engine::ParticleSpiral>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleSun",
         make<engine::ParticleSun>,
         sameType<engine::ParticleSun>,
         {isA<engine::ParticleSystemQuad>, isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"ParticleSystem", make<engine::ParticleSystem>, sameType<engine::ParticleSystem>, {isA<engine::Node>}},
        {"ParticleSystemQuad",
         make<engine::ParticleSystemQuad>,
         sameType<engine::ParticleSystemQuad>,
         {isA<engine::ParticleSystem>, isA<engine::Node>}},
        {"Place",
         make<engine::Place>,
         sameType<engine::Place>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"PointLight",
         make<engine::PointLight>,
         sameType<engine::PointLight>,
         {isA<engine::BaseLight>, isA<engine::Node>}},
        {"ProgressFromTo",
         make<engine::ProgressFromTo>,
         sameType<engine::ProgressFromTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ProgressTimer", make<engine::ProgressTimer>, sameType<engine::ProgressTimer>, {isA<engine::Node>}},
        {"ProgressTo",
         make<engine::ProgressTo>,
         sameType<engine::ProgressTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ProtectedNode", make<engine::ProtectedNode>, sameType<engine::ProtectedNode>, {isA<engine::Node>}},
        {"RemoveSelf",
         make<engine::RemoveSelf>,
         sameType<engine::RemoveSelf>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"RenderTexture", make<engine::RenderTexture>, sameType<engine::RenderTexture>, {isA<engine::Node>}},
        {"Repeat",
         make<engine::Repeat>,
         sameType<engine::Repeat>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"RepeatForever",
         make<engine::RepeatForever>,
         sameType<engine::RepeatForever>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ReuseGrid",
         make<engine::ReuseGrid>,
         sameType<engine::ReuseGrid>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ReverseTime",
         make<engine::ReverseTime>,
         sameType<engine::ReverseTime>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Ripple3D",
         make<engine::Ripple3D>,
         sameType<engine::Ripple3D>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"RotateBy",
         make<engine::RotateBy>,
         sameType<engine::RotateBy>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"RotateTo",
         make<engine::RotateTo>,
         sameType<engine::RotateTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ScaleBy",
         make<engine::ScaleBy>,
         sameType<engine::ScaleBy>,
         {isA<engine::ScaleTo>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ScaleTo",
         make<engine::ScaleTo>,
         sameType<engine::ScaleTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Scene", make<engine::Scene>, sameType<engine::Scene>, {isA<engine::Node>}},
        {"Scheduler", make<engine::Scheduler>, sameType<engine::Scheduler>, {}},
        {"Sequence",
         make<engine::Sequence>,
         sameType<engine::Sequence>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Shaky3D",
         make<engine::Shaky3D>,
         sameType<engine::Shaky3D>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ShakyTiles3D",
         make<engine::ShakyTiles3D>,
         sameType<engine::ShakyTiles3D>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ShatteredTiles3D",
         make<engine::ShatteredTiles3D>,
         sameType<engine::ShatteredTiles3D>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Show",
         make<engine::Show>,
         sameType<engine::Show>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ShuffleTiles",
         make<engine::ShuffleTiles>,
         sameType<engine::ShuffleTiles>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"SkewBy",
         make<engine::SkewBy>,
         sameType<engine::SkewBy>,
         {isA<engine::SkewTo>, isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"SkewTo",
         make<engine::SkewTo>,
         sameType<engine::SkewTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Spawn",
         make<engine::Spawn>,
         sameType<engine::Spawn>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Speed", make<engine::Speed>, sameType<engine::Speed>, {isA<engine::Action>}},
        {"SplitCols",
         make<engine::SplitCols>,
         sameType<engine::SplitCols>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"SplitRows",
         make<engine::SplitRows>,
         sameType<engine::SplitRows>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"SpotLight",
         make<engine::SpotLight>,
         sameType<engine::SpotLight>,
         {isA<engine::BaseLight>, isA<engine::Node>}},
        {"Sprite", make<engine::Sprite>, sameType<engine::Sprite>, {isA<engine::Node>}},
        {"SpriteBatchNode", make<engine::SpriteBatchNode>, sameType<engine::SpriteBatchNode>, {isA<engine::Node>}},
        {"SpriteFrame", make<engine::SpriteFrame>, sameType<engine::SpriteFrame>, {}},
        {"StopGrid",
         make<engine::StopGrid>,
         sameType<engine::StopGrid>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"TMXLayer",
         make<engine::TMXLayer>,
         sameType<engine::TMXLayer>,
         {isA<engine::SpriteBatchNode>, isA<engine::Node>}},
        {"TMXLayerInfo", make<engine::TMXLayerInfo>, sameType<engine::TMXLayerInfo>, {}},
        {"TMXMapInfo", make<engine::TMXMapInfo>, sameType<engine::TMXMapInfo>, {}},
        {"TMXObjectGroup", make<engine::TMXObjectGroup>, sameType<engine::TMXObjectGroup>, {}},
        {"TMXTiledMap", make<engine::TMXTiledMap>, sameType<engine::TMXTiledMap>, {isA<engine::Node>}},
        {"TMXTilesetInfo", make<engine::TMXTilesetInfo>, sameType<engine::TMXTilesetInfo>, {}},
        {"TargetedAction",
         make<engine::TargetedAction>,
         sameType<engine::TargetedAction>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"TextFieldTTF",
         make<engine::TextFieldTTF>,
         sameType<engine::TextFieldTTF>,
         {isA<engine::Label>, isA<engine::Node>}},
        {"Texture2D", make<engine::Texture2D>, sameType<engine::Texture2D>, {}},
        {"TextureCache", make<engine::TextureCache>, sameType<engine::TextureCache>, {}},
        {"TileMapAtlas",
         make<engine::TileMapAtlas>,
         sameType<engine::TileMapAtlas>,
         {isA<engine::AtlasNode>, isA<engine::Node>}},
        {"TiledGrid3D", make<engine::TiledGrid3D>, sameType<engine::TiledGrid3D>, {isA<engine::GridBase>}},
        {"TintBy",
         make<engine::TintBy>,
         sameType<engine::TintBy>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"TintTo",
         make<engine::TintTo>,
         sameType<engine::TintTo>,
         {isA<engine::ActionInterval>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"ToggleVisibility",
         make<engine::ToggleVisibility>,
         sameType<engine::ToggleVisibility>,
         {isA<engine::ActionInstant>, isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Touch", make<engine::Touch>, sameType<engine::Touch>, {}},
        {"TransitionCrossFade",
         make<engine::TransitionCrossFade>,
         sameType<engine::TransitionCrossFade>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFade",
         make<engine::TransitionFade>,
         sameType<engine::TransitionFade>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFadeBL",
         make<engine::TransitionFadeBL>,
         sameType<engine::TransitionFadeBL>,
         {isA<engine::TransitionFadeTR>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFadeDown",
         make<engine::TransitionFadeDown>,
         sameType<engine::TransitionFadeDown>,
         {isA<engine::TransitionFadeTR>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFadeTR",
         make<engine::TransitionFadeTR>,
         sameType<engine::TransitionFadeTR>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFadeUp",
         make<engine::TransitionFadeUp>,
         sameType<engine::TransitionFadeUp>,
         {isA<engine::TransitionFadeTR>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFlipAngular",
         make<engine::TransitionFlipAngular>,
         sameType<engine::TransitionFlipAngular>,
         {isA<engine::TransitionSceneOriented>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFlipX",
         make<engine::TransitionFlipX>,
         sameType<engine::TransitionFlipX>,
         {isA<engine::TransitionSceneOriented>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionFlipY",
         make<engine::TransitionFlipY>,
         sameType<engine::TransitionFlipY>,
         {isA<engine::TransitionSceneOriented>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionJumpZoom",
         make<engine::TransitionJumpZoom>,
         sameType<engine::TransitionJumpZoom>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionMoveInB",
         make<engine::TransitionMoveInB>,
         sameType<engine::TransitionMoveInB>,
         {isA<engine::TransitionMoveInL>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionMoveInL",
         make<engine::TransitionMoveInL>,
         sameType<engine::TransitionMoveInL>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionMoveInR",
         make<engine::TransitionMoveInR>,
         sameType<engine::TransitionMoveInR>,
         {isA<engine::TransitionMoveInL>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionMoveInT",
         make<engine::TransitionMoveInT>,
         sameType<engine::TransitionMoveInT>,
         {isA<engine::TransitionMoveInL>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionPageTurn",
         make<engine::TransitionPageTurn>,
         sameType<engine::TransitionPageTurn>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgress",
         make<engine::TransitionProgress>,
         sameType<engine::TransitionProgress>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgressHorizontal",
         make<engine::TransitionProgressHorizontal>,
         sameType<engine::TransitionProgressHorizontal>,
         {isA<engine::TransitionProgress>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgressInOut",
         make<engine::TransitionProgressInOut>,
         sameType<engine::TransitionProgressInOut>,
         {isA<engine::TransitionProgress>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgressOutIn",
         make<engine::TransitionProgressOutIn>,
         sameType<engine::TransitionProgressOutIn>,
         {isA<engine::TransitionProgress>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgressRadialCCW",
         make<engine::TransitionProgressRadialCCW>,
         sameType<engine::TransitionProgressRadialCCW>,
         {isA<engine::TransitionProgress>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgressRadialCW",
         make<engine::TransitionProgressRadialCW>,
         sameType<engine::TransitionProgressRadialCW>,
         {isA<engine::TransitionProgress>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionProgressVertical",
         make<engine::TransitionProgressVertical>,
         sameType<engine::TransitionProgressVertical>,
         {isA<engine::TransitionProgress>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionRotoZoom",
         make<engine::TransitionRotoZoom>,
         sameType<engine::TransitionRotoZoom>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionScene",
         make<engine::TransitionScene>,
         sameType<engine::TransitionScene>,
         {isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSceneOriented",
         make<engine::TransitionSceneOriented>,
         sameType<engine::TransitionSceneOriented>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionShrinkGrow",
         make<engine::TransitionShrinkGrow>,
         sameType<engine::TransitionShrinkGrow>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSlideInB",
         make<engine::TransitionSlideInB>,
         sameType<engine::TransitionSlideInB>,
         {isA<engine::TransitionSlideInL>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSlideInL",
         make<engine::TransitionSlideInL>,
         sameType<engine::TransitionSlideInL>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSlideInR",
         make<engine::TransitionSlideInR>,
         sameType<engine::TransitionSlideInR>,
         {isA<engine::TransitionSlideInL>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSlideInT",
         make<engine::TransitionSlideInT>,
         sameType<engine::TransitionSlideInT>,
         {isA<engine::TransitionSlideInL>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSplitCols",
         make<engine::TransitionSplitCols>,
         sameType<engine::TransitionSplitCols>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionSplitRows",
         make<engine::TransitionSplitRows>,
         sameType<engine::TransitionSplitRows>,
         {isA<engine::TransitionSplitCols>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionTurnOffTiles",
         make<engine::TransitionTurnOffTiles>,
         sameType<engine::TransitionTurnOffTiles>,
         {isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionZoomFlipAngular",
         make<engine::TransitionZoomFlipAngular>,
         sameType<engine::TransitionZoomFlipAngular>,
         {isA<engine::TransitionSceneOriented>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionZoomFlipX",
         make<engine::TransitionZoomFlipX>,
         sameType<engine::TransitionZoomFlipX>,
         {isA<engine::TransitionSceneOriented>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TransitionZoomFlipY",
         make<engine::TransitionZoomFlipY>,
         sameType<engine::TransitionZoomFlipY>,
         {isA<engine::TransitionSceneOriented>, isA<engine::TransitionScene>, isA<engine::Scene>, isA<engine::Node>}},
        {"TurnOffTiles",
         make<engine::TurnOffTiles>,
         sameType<engine::TurnOffTiles>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Twirl",
         make<engine::Twirl>,
         sameType<engine::Twirl>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Waves",
         make<engine::Waves>,
         sameType<engine::Waves>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"Waves3D",
         make<engine::Waves3D>,
         sameType<engine::Waves3D>,
         {isA<engine::Grid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"WavesTiles3D",
         make<engine::WavesTiles3D>,
         sameType<engine::WavesTiles3D>,
         {isA<engine::TiledGrid3DAction>, isA<engine::GridAction>, isA<engine::ActionInterval>,
          isA<engine::FiniteTimeAction>, isA<engine::Action>}},
        {"__LayerRGBA",
         make<engine::__LayerRGBA>,
         sameType<engine::__LayerRGBA>,
         {isA<engine::Layer>, isA<engine::Node>}},
        {"__NodeRGBA", make<engine::__NodeRGBA>, sameType<engine::__NodeRGBA>, {isA<engine::Node>}},
    };
    return rows;
}

// Frames of the director; the pool the tests make objects in is drained by each frame.
void step(int frames, float dt = 1.0f / 60.0f) {
    // Each pass hands the same time step to the director, so the simulated time is frames times
    // dt: step(3) at the default covers 3/60 = 0.05 s and step(16, 0.0625f) covers 1 s. No real
    // time has to pass. As a frame drains the pool, an object that nothing else holds must be
    // retained before this is called.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
}

// Measures leaks by comparing the number of live Ref objects before and after a test. The
// director, caches and pools are shared by the whole process, so a test that changes them has to
// put them back, usually with restart and one more frame, or its leftovers show up in the tests
// that follow.
class EngineClasses : public ::testing::Test {
protected:
    // The order matters: first the long-lived helpers are brought into being, then the pool is
    // emptied, and only then is the count read. A helper made later, during a test, would look
    // like a leaked object.
    void SetUp() override {
        // The director and its helpers exist before anything is counted.
        // Caches made on first use are made now.
        engine::Director::getInstance()->getTextureCache();
        // The returned pointer is not needed; the call is made for its effect of creating the
        // cache along with whatever programs it loads at that point.
        engine::GLProgramCache::getInstance();
        engine::Configuration::getInstance();
        // Objects still waiting in the pool would be counted now and freed during the test. The
        // count at the end would then be too low, which could fail a correct test or hide a real
        // leak of the same size.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        // Has to stay the last step of SetUp, because everything made or freed after this point
        // counts as the work of the test.
        _liveBefore = engine::Ref::liveCount();
    }
    // Frees what the test left in the pool, including when an ASSERT made it return early. Objects
    // that the test retained and did not release are not freed by this, since the pool gives back
    // only its own reference.
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
    // The live count that the test should return to. Tests that never compare against it simply
    // leave it unused.
    long _liveBefore = 0;
};

}  // namespace

// Walks the whole table of constructible classes and takes each object from construction to
// release by hand, with no frame in between. The final live count shows that neither the objects
// nor the helpers made in their constructors stay behind.
TEST_F(EngineClasses, EveryConstructibleClassHasItsOwnTypeAndItsBoundParents) {
    // Guards the table itself: a row lost or added by accident would otherwise go unnoticed, since
    // the loop is content with any number of rows. The number has to be changed together with the
    // table.
    ASSERT_EQ(constructibleClasses().size(), 224u);
    for (const ClassRow& row : constructibleClasses()) {
        // Adds the class name to every failure inside this pass of the loop. Without it a failed
        // check would give just the line, the same one for all rows.
        SCOPED_TRACE(row.name);
        // Made with new and no init, so the object belongs to this loop and is not in the pool;
        // the release at the end of the pass pairs with it.
        engine::Ref* object = row.construct();
        // A fatal check, because the next calls dereference the pointer. The softer EXPECT checks
        // below let the remaining properties of the object be reported as well.
        ASSERT_NE(object, nullptr);
        // The type registry keys on the run-time type name of the most-derived class.
        EXPECT_TRUE(row.exactType(object));
        // A constructor must leave exactly one reference. A higher number would mean that the
        // object retained itself or was taken up by something during construction, and the single
        // release below would then not free it.
        EXPECT_EQ(object->getReferenceCount(), 1u);
        // Calls every ancestor check on the same object and prints its position on failure, to be
        // looked up in the row's list. A row with an empty list passes here without a check.
        for (size_t i = 0; i < row.ancestors.size(); ++i) EXPECT_TRUE(row.ancestors[i](object)) << "ancestor " << i;
        // Gives back the only reference, which destroys the object while the trace with its name
        // is still active.
        object->release();
    }
    // Helpers that constructors make (a scene's camera, a label node's label) go with the pool.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // One comparison covers all rows together, so a failure tells that something leaked but not
    // which class. To find it, the same comparison can be moved into the loop after clearing the
    // pool.
    EXPECT_EQ(engine::Ref::liveCount(), _liveBefore);
}

// Checks what the default constructors of DrawNode and Label set up, then the storage of
// ParticleData, which is neither reference counted nor polymorphic and so is handled by explicit
// init and release calls.
TEST_F(EngineClasses, DefaultArgumentConstructorsAndThePlainParticleStore) {
    // Made without arguments, so the width of 2 checked next is the constructor's default.
    engine::DrawNode* draw = new engine::DrawNode();
    EXPECT_FLOAT_EQ(draw->getLineWidth(), 2.0f);
    draw->release();
    // The alignment is read before any text or font is set, so left and top come from the
    // constructor alone.
    engine::Label* label = new engine::Label();
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
    label->release();

    // Lives on the stack, which is possible because the class is not derived from Ref. The object
    // and its arrays have separate lives: init and release manage the arrays, while the scope
    // manages the object.
    engine::ParticleData data;
    // A count of zero is refused with false, and the refusal must leave the object fit for the
    // proper init that follows.
    EXPECT_FALSE(data.init(0));
    // Fatal on failure, since the array accesses below rely on room for four particles.
    ASSERT_TRUE(data.init(4));
    EXPECT_EQ(data.getMaxCount(), 4u);
    // Index 3 is the last valid one of four. Only this element is written, so finding 7 at index 0
    // afterwards can come from nothing but the copy.
    data.posx[3] = 7.0f;
    // The first argument is the destination and the second the source: particle 3 is copied over
    // particle 0. With the two swapped, the 7 would be overwritten and the next check would fail.
    data.copyParticle(0, 3);
    EXPECT_FLOAT_EQ(data.posx[0], 7.0f);
    // Index 4 equals the maximum count and is the first one past the end, the case that a
    // comparison with the wrong operator would let through.
    data.copyParticle(0, 4);  // out of range: ignored
    // Frees the arrays and sets the maximum back to zero, as the next check shows. After this no
    // index is valid until init is called again.
    data.release();
    EXPECT_EQ(data.getMaxCount(), 0u);
}

namespace {

// One create function per area: it hands back an autoreleased object.
struct CreateRow {
    // Goes into the failure trace of the loop over these rows and has no other use.
    const char* name;
    // The lambdas return pointers to different classes, and std::function converts each of them to
    // a Ref pointer. The caller gets a borrowed pointer: the pool holds the reference, so it must
    // not be released by hand.
    std::function<engine::Ref*()> create;
};

// Gives tests a texture with a size but no pixels, so no image file is needed. It is autoreleased,
// hence a caller that passes it on need not free it, and it disappears with the pool unless the
// receiver retains it.
engine::Texture2D* bareTexture() {
    engine::Texture2D* texture = new engine::Texture2D();
    // No pixel data is passed, only the format and a size of 4 by 4. The sprite frame row below
    // uses a rectangle of the same size, so that it covers the whole texture.
    texture->initWithData(nullptr, 0, engine::Texture2D::PixelFormat::RGBA8888, 4, 4, engine::Size(4, 4));
    texture->autorelease();
    return texture;
}

// An inner action for the wrappers in the rows below. Each call makes a new one, which matters
// because an action carries its own running state and should not sit in two wrappers at once.
engine::ActionInterval* oneSecondMove() { return engine::MoveBy::create(1.0f, engine::Vec2(10, 0)); }

// Complements the table of constructors: there objects are made bare with new, here they go
// through the create functions with real arguments. The rows are a selection and no count is
// checked, so one can be added without touching the test.
const std::vector<CreateRow>& createRows() {
    using namespace engine;
    // Only the functions are stored, and nothing is created until a row is called. That lets the
    // test install its own pool first and have every object, along with the arguments made inside
    // the lambdas, land in that pool.
    static const std::vector<CreateRow> rows = {
        {"Node", [] { return Node::create(); }},
        {"Scene", [] { return Scene::create(); }},
        {"Layer", [] { return Layer::create(); }},
        {"LayerColor", [] { return LayerColor::create(Color4B(1, 2, 3, 4), 10, 20); }},
        {"LayerGradient", [] { return LayerGradient::create(Color4B::RED, Color4B::BLUE); }},
        {"Sprite", [] { return Sprite::create(); }},
        {"Label", [] { return Label::createWithSystemFont("hi", "Arial", 12); }},
        {"LabelTTF", [] { return LabelTTF::create("hi", "Arial", 12); }},
        {"Menu", [] { return Menu::create(); }},
        {"MenuItemFont", [] { return MenuItemFont::create("play"); }},
        {"MenuItemToggle", [] { return MenuItemToggle::create(MenuItemFont::create("a")); }},
        {"DrawNode", [] { return DrawNode::create(); }},
        {"ClippingNode", [] { return ClippingNode::create(Node::create()); }},
        {"ProgressTimer", [] { return ProgressTimer::create(Sprite::create()); }},
        {"RenderTexture", [] { return RenderTexture::create(8, 8); }},
        {"MotionStreak", [] { return MotionStreak::create(1.0f, 1.0f, 2.0f, Color3B::RED, bareTexture()); }},
        {"ParticleSystemQuad", [] { return ParticleSystemQuad::createWithTotalParticles(10); }},
        {"ParticleFire", [] { return ParticleFire::create(); }},
        {"Camera", [] { return Camera::createPerspective(60, 1.5f, 1, 1000); }},
        {"DirectionLight", [] { return DirectionLight::create(Vec3(0, 0, -1), Color3B::WHITE); }},
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(1, 2)); }},
        {"Sequence", [] { return Sequence::createWithTwoActions(oneSecondMove(), DelayTime::create(1)); }},
        {"RepeatForever", [] { return RepeatForever::create(oneSecondMove()); }},
        {"EaseIn", [] { return EaseIn::create(oneSecondMove(), 2.0f); }},
        {"EaseElasticOut", [] { return EaseElasticOut::create(oneSecondMove()); }},
        {"CallFunc", [] { return CallFunc::create([] {}); }},
        {"Waves3D", [] { return Waves3D::create(1.0f, Size(4, 4), 2, 5.0f); }},
        {"ShuffleTiles", [] { return ShuffleTiles::create(1.0f, Size(4, 4), 7); }},
        {"CatmullRomTo",
         [] {
             // The spline needs its control points before it is created, which is why this row has
             // several statements. The points run from (0,0) to (10,10), and the array is
             // autoreleased like the action made from it.
             PointArray* points = PointArray::create(2);
             points->addControlPoint(Vec2(0, 0));
             points->addControlPoint(Vec2(10, 10));
             return CatmullRomTo::create(1.0f, points);
         }},
        {"Speed", [] { return Speed::create(oneSecondMove(), 2.0f); }},
        {"TransitionFade", [] { return TransitionFade::create(1.0f, Scene::create()); }},
        {"TransitionPageTurn", [] { return TransitionPageTurn::create(1.0f, Scene::create(), true); }},
        {"Grid3D", [] { return Grid3D::create(Size(2, 2), Rect(0, 0, 20, 20)); }},
        {"Animation", [] { return Animation::create(); }},
        {"SpriteFrame", [] { return SpriteFrame::createWithTexture(bareTexture(), Rect(0, 0, 4, 4)); }},
        {"GLProgram",
         [] { return GLProgram::createWithByteArrays("attribute vec4 a_position;", "uniform vec4 u_color;"); }},
        {"GLProgramState",
         [] {
             // The program comes from the cache that SetUp has already brought into being, so
             // fetching it here does not add a long-lived object to the count.
             return GLProgramState::create(
                 GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR));
         }},
        {"Material",
         [] {
             // Builds on a state looked up by program name, in contrast to the row before, which
             // makes a new state from the program itself.
             return Material::createWithGLStateProgram(
                 GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR));
         }},
        {"TextureAtlas", [] { return TextureAtlas::createWithTexture(nullptr, 4); }},
        {"CameraBackgroundColorBrush", [] { return CameraBackgroundColorBrush::create(Color4F::RED, 1.0f); }},
        {"Component", [] { return Component::create(); }},
    };
    // The returned reference points to the static table, so a loop may keep references to its
    // rows.
    return rows;
}

}  // namespace

// Runs every create function inside a pool of its own. For each object it checks that the single
// reference is the pool's, and ending that pool must bring the live count back to where it was.
TEST_F(EngineClasses, CreateGivesAnAutoreleasedObjectWithOneReference) {
    // A separate pool makes the contains check meaningful, as nothing from SetUp or from other
    // tests can be in it.
    engine::AutoreleasePool* pool = new engine::AutoreleasePool();
    // From here on autorelease puts objects into this pool, because it is now the current one. The
    // push must come before the first row is called and be matched by exactly one pop.
    engine::PoolManager::getInstance()->push(pool);
    for (const CreateRow& row : createRows()) {
        SCOPED_TRACE(row.name);
        engine::Ref* object = row.create();
        // A create function reports failure with null, so this catches arguments that were refused
        // and protects the calls on the object below.
        ASSERT_NE(object, nullptr);
        // One reference, held by the pool. Two would mean that create kept the reference from new
        // and leaked it, unless something else had a reason to retain the object.
        EXPECT_EQ(object->getReferenceCount(), 1u);
        // Together with the count of one this proves who the owner is: with the object in the
        // pool, no other reference is left over.
        EXPECT_TRUE(pool->contains(object));
    }
    // Ends the pool and releases all that the rows made, inner actions and scenes included. The
    // pool pointer must not be used after this.
    engine::PoolManager::getInstance()->pop();
    EXPECT_EQ(engine::Ref::liveCount(), _liveBefore);
}

// Feeds each create function an argument it has to refuse. Two things are expected: null as the
// answer, and no half-built object left alive, which the count at the end shows for all cases
// together.
TEST_F(EngineClasses, CreateReturnsNullWhenInitialisationFails) {
    using namespace engine;
    // Read at the start of the test itself, so that only the failing calls lie between the two
    // counts.
    long before = Ref::liveCount();
    // The file does not exist, so the failure comes from loading the image and not from the
    // arguments as such.
    EXPECT_EQ(Sprite::create("no/such/image.png"), nullptr);
    // Both parts are missing. The wrappers for repeating and easing below are given the same kind
    // of input: no inner action.
    EXPECT_EQ(Sequence::createWithTwoActions(nullptr, nullptr), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    // A negative number of jumps is refused, while the duration and the height in this call are
    // ordinary values.
    EXPECT_EQ(JumpBy::create(1.0f, Vec2(), 10.0f, -1), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(0), nullptr);
    // One side of zero is enough for a refusal, even though the other side is 10. The grid further
    // down has the same kind of empty side.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    // A transition cannot work without a scene to bring in, so null is refused here, whereas a
    // transition made with plain new has no scenes and must merely survive, as a later test shows.
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(Grid3D::create(Size(0, 3)), nullptr);
    EXPECT_EQ(TMXTiledMap::create("no/such/map.tmx"), nullptr);
    // This result would not be reference counted, so a success would have to be deleted by the
    // caller and would not show in the live count. Null means that there is nothing to delete.
    EXPECT_EQ(Properties::createNonRefCounted("no/such/file.material"), nullptr);
    // Helpers made on the way (a scene's default camera) go with the pool.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Equality catches both mistakes: a higher count is a leaked object, a lower one means that
    // something was released that the test never made.
    EXPECT_EQ(Ref::liveCount(), before);
}

// Asks each accessor twice and compares the addresses, then checks that two of the singletons can
// be torn down and asked for again within one run.
TEST_F(EngineClasses, SingletonsAreSingle) {
    using namespace engine;
    EXPECT_EQ(Director::getInstance(), Director::getInstance());
    EXPECT_EQ(AnimationCache::getInstance(), AnimationCache::getInstance());
    EXPECT_EQ(Configuration::getInstance(), Configuration::getInstance());
    EXPECT_EQ(GLProgramCache::getInstance(), GLProgramCache::getInstance());
    EXPECT_EQ(SpriteFrameCache::getInstance(), SpriteFrameCache::getInstance());
    // The audio engine is in a namespace of its own and is not derived from Ref, so the live count
    // says nothing about it and the address is what can be compared.
    EXPECT_EQ(simpleaudio::SimpleAudioEngine::getInstance(), simpleaudio::SimpleAudioEngine::getInstance());
    EXPECT_EQ(FileUtils::getInstance(), FileUtils::getInstance());
    EXPECT_EQ(AsyncTaskPool::getInstance(), AsyncTaskPool::getInstance());
    // The texture cache is reached through the director here and not through an accessor of its
    // own; repeated calls must still give the same object.
    EXPECT_EQ(Director::getInstance()->getTextureCache(), Director::getInstance()->getTextureCache());

    // After destroyInstance the next getInstance makes a fresh one.
    AnimationCache* cache = AnimationCache::getInstance();
    // Leaves a mark in the old cache. Comparing addresses would prove little, since a new object
    // may be placed at the very address the old one had.
    cache->addAnimation(Animation::create(), "walk");
    AnimationCache::destroyInstance();
    // The mark is gone, so the cache behind this call is a new one. The old pointer is dangling by
    // now and is not used again.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), nullptr);
    // Shuts the audio engine down. The next getInstance call has to give a usable engine again,
    // and one with no background music playing.
    simpleaudio::SimpleAudioEngine::end();
    EXPECT_FALSE(simpleaudio::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
}

// Builds many kinds of objects that hold one another, runs them, swaps the scene and restarts the
// director. If any pair of objects kept each other alive, or a manager held on to a finished one,
// the final count would stay above the start.
TEST_F(EngineClasses, NothingLeaksWhenThePoolIsDrained) {
    using namespace engine;
    {
        // A scene graph with running actions, components, a transition and a sprite batch.
        Scene* scene = Scene::create();
        // Autoreleased like everything in this block. It outlives the coming frames only because
        // the scene takes it as a child before the first frame drains the pool.
        Node* root = Node::create();
        scene->addChild(root);
        Sprite* sprite = Sprite::create();
        root->addChild(sprite, 1, 7);
        // This action has no end of its own, so it can only go away with its target or by a
        // clean-up. That makes it a good test of whether running actions are dropped.
        sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        // The move lasts 0.05 s and is followed by RemoveSelf, so the node takes itself out of the
        // scene while the director is running, with its child and component still attached. The
        // action's target may thus disappear in the middle of an update.
        root->runAction(Sequence::createWithTwoActions(MoveTo::create(0.05f, Vec2(5, 5)), RemoveSelf::create()));
        Component* component = Component::create();
        component->setName("c");
        // The component must go when its node goes; nothing else in the test holds it apart from
        // the pool.
        root->addComponent(component);
        // Gets two layers and is switched to index 1, the second. The first layer is then out of
        // view and held only through this node, so it would be easy to miss when everything is
        // released.
        LayerMultiplex* mux = LayerMultiplex::create();
        mux->addLayer(Layer::create());
        mux->addLayer(LayerColor::create());
        mux->switchTo(1);
        scene->addChild(mux);
        // The batch is made without a texture, so it and its child are here for their ownership
        // and not for what they draw.
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(nullptr);
        batch->addChild(Sprite::create());
        scene->addChild(batch);
        // From this point the director holds the scene, which is needed before the frames below
        // drain the pool.
        Director::getInstance()->runWithScene(scene);
        // Three frames of 1/60 s make 0.05 s, the length of the move started above.
        step(3);
        // The transition is put in place of a scene that still has actions and components in it,
        // so the old scene must be cleaned up while a new one is being shown.
        Director::getInstance()->replaceScene(TransitionFade::create(0.05f, Scene::create()));
        // Ten frames are about 0.17 s, more than three times the 0.05 s of the transition, which
        // leaves room for the frames needed to start and to hand over.
        step(10);
        // The transition handed over to its incoming scene.
        EXPECT_EQ(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
        // A restart drops the scenes, the running actions and the listeners.
        Director::getInstance()->restart();
        // The frame after the restart also drains the pool, so objects whose last reference was
        // the pool's are gone before the count is read.
        step(1);
    }
    // Placed outside the block, where the raw pointers from inside can no longer be named. The
    // block itself frees nothing, since leaving it destroys pointers and not the objects.
    EXPECT_EQ(Ref::liveCount(), _liveBefore);
}

// Drives a node's actions by director frames with chosen time steps, and compares the end
// positions with values worked out by hand. The steps overshoot the durations on purpose, so the
// checks do not depend on the exact frame in which an action ends.
TEST_F(EngineClasses, ActionsStepWithTheDirectorAndFinish) {
    using namespace engine;
    Node* node = Node::create();
    // The node is in no scene and the first frame drains the pool, so without this reference it
    // would be freed while the test still uses it. The release at the end pairs with it.
    node->retain();
    // A start away from zero shows whether the move is relative: 100 added to 10 gives 110,
    // whereas a move to an absolute position would end at 100.
    node->setPosition(10, 10);
    // Captured by reference in the callback, so it must outlive the action. It does, as the
    // sequence has finished well before the test returns.
    bool called = false;
    // The callback is the second part of the sequence and can run only after the move of 0.5 s is
    // complete.
    node->runAction(Sequence::createWithTwoActions(MoveBy::create(0.5f, Vec2(100, 0)),
                                                   CallFunc::create([&called] { called = true; })));
    node->resume();  // not in a scene: its actions start paused
    // The sequence counts as one action, however many parts it has.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // The step of 0.0625 is 1/16 and is exact in binary, so sixteen of them add up to 1 s without
    // rounding. That is twice the length of the move.
    step(16, 0.0625f);  // one second
    // A move must stop at its end point even though the time runs to double its duration; going on
    // would give about 210.
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3);
    EXPECT_TRUE(called);
    // A finished action is taken off the node without a call from the test.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    // Eases keep the end points; reverse undoes.
    node->runAction(EaseIn::create(MoveBy::create(0.25f, Vec2(0, 40)), 3.0f)->reverse());
    // The node is still outside any scene, so after adding an action it is resumed once more to be
    // sure that the new action runs.
    node->resume();
    // Eight steps of 0.0625 s make 0.5 s, double the 0.25 s of the eased move.
    step(8, 0.0625f);
    // The start is y = 10 and the reversed move goes by -40, which gives -30. The ease changes the
    // speed along the way but not the end, so the rate of 3 does not appear in the result.
    EXPECT_NEAR(node->getPositionY(), -30.0f, 1e-3);
    // By now the pool's reference has gone with the frames, and this gives back the one taken at
    // the top.
    node->release();
}

// Follows two scenes through the director's stack and checks after every change which one is shown
// and running. Changes are looked at only after a frame, which gives the director the chance to
// carry them out.
TEST_F(EngineClasses, ScenesRunPushPopAndCleanUp) {
    using namespace engine;
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    // The director must take hold of the scene before the next frame, since that frame drains the
    // pool that holds it.
    director->runWithScene(first);
    step(1);
    // Compares addresses, so it is this very scene and not a copy or a wrapper that is running.
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    // Made after the frame: the frame drained the pool.
    Scene* second = Scene::create();
    // Puts the second scene on top without giving up the first, in contrast to replaceScene in the
    // test before the last, where the old scene goes.
    director->pushScene(second);
    step(1);
    EXPECT_EQ(director->getRunningScene(), second);
    // A covered scene stops running but is not destroyed. The pointer stays good because the stack
    // still holds the scene, and reading it here relies on that.
    EXPECT_FALSE(first->isRunning());
    // Counts the scene on show as well as the one beneath it.
    EXPECT_EQ(director->getSceneStackSize(), 2);
    // Drops the second scene. Its pointer must not be used after the coming frame, as nothing in
    // the test retains it.
    director->popScene();
    step(1);
    EXPECT_EQ(director->getRunningScene(), first);
    // The scene that comes back is the same object and has been started again, not just left on
    // the stack in its stopped state.
    EXPECT_TRUE(first->isRunning());
    // A scene has its default camera as first child.
    ASSERT_NE(first->getDefaultCamera(), nullptr);
    // The order of the children matters here: nothing was added by the test, so index 0 can only
    // be what the scene made itself.
    EXPECT_EQ(first->getChildren().at(0), first->getDefaultCamera());
    // Empties the stack, so the running scene must read as null after the next frame and the
    // scenes no longer count as live. From here on the pointer to the first scene is dangling.
    director->restart();
    step(1);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // Covers both scenes and their cameras, since neither was retained by the test.
    EXPECT_EQ(Ref::liveCount(), _liveBefore);
}

// Checks the change between a node's own space and world space with a moved and scaled parent, and
// then opacity and the refusal of bad children. No frame is run, so the pool keeps the nodes alive
// until TearDown without a retain.
TEST_F(EngineClasses, NodeTransformsConvertBetweenSpaces) {
    using namespace engine;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 50);
    // Applies to everything inside the parent, the child's position included, but not to the
    // parent's own position.
    parent->setScale(2.0f);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    // The zero vector is measured from the child's anchor point, which lies at its position (5,5).
    // Scaled by 2 that is (10,10), and adding the parent's (100,50) gives (110,60). Measured from
    // the lower left corner of the child instead, the result would be (100,50).
    Vec2 world = child->convertToWorldSpaceAR(Vec2());
    EXPECT_NEAR(world.x, 110.0f, 1e-4);
    EXPECT_NEAR(world.y, 60.0f, 1e-4);
    // The inverse of the step before, so it must lead back to zero. It would catch a conversion
    // that is wrong in one direction only.
    Vec2 back = child->convertToNodeSpaceAR(world);
    EXPECT_NEAR(back.x, 0.0f, 1e-4);
    EXPECT_NEAR(back.y, 0.0f, 1e-4);
    // Turning a 10 by 10 square by a quarter about its centre leaves it covering the same area, so
    // the expected box can be given exactly, apart from rounding in the sine and cosine.
    child->setRotation(90.0f);
    // The box is in the parent's space, so the scale of 2 does not enter: the centre (5,5) less
    // half of 10 gives an origin of 0, and the width stays 10.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10.0f, 1e-4);
    EXPECT_NEAR(box.origin.x, 0.0f, 1e-4);

    // Opacity cascades only when enabled; bad children are refused.
    parent->setCascadeOpacityEnabled(true);
    // The child's own opacity is not touched. What changes is the value it is displayed with,
    // which is the parent's 128 when the child itself is fully opaque.
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Three kinds of bad child follow: none at all, the node itself, and a parent put under its
    // own child. The last two would make a cycle in the tree, and walking such a tree would never
    // end.
    parent->addChild(nullptr);
    parent->addChild(parent);
    child->addChild(parent);
    // Only the child added at the start is counted, so all of the bad calls left the list as it
    // was.
    EXPECT_EQ(parent->getChildrenCount(), 1);
}

// Writes a sprite sheet and a material file into a temporary directory and reads them back through
// the engine. The first half covers nested value maps and sprite frames, the second the block
// format of material files.
TEST_F(EngineClasses, PropertyListsAndMaterialFilesAreRead) {
    using namespace engine;
    // Must be a writable array and not a pointer to a literal, because mkdtemp replaces the six X
    // characters in place with the name it has chosen. They have to be the last characters of the
    // text.
    char dir[] = "/tmp/engine_classes_XXXXXX";
    // The directory is created here with a unique name, so runs at the same time do not write over
    // each other. Without it the files below have nowhere to go, hence the fatal check.
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string base(dir);
    // The maps are filled from the inside out: one frame goes under its image name into this map,
    // and this map goes into the sheet. Each is complete before it is wrapped in a Value.
    ValueMap frames;
    ValueMap frame;
    // An origin of (2,4) followed by a size of 8 by 6, written as text. The check on the rectangle
    // further down expects the same four numbers in that order.
    frame["frame"] = Value(std::string("{{2,4},{8,6}}"));
    frame["offset"] = Value(std::string("{1,-1}"));
    frame["rotated"] = Value(true);
    // Larger than the 8 by 6 of the frame and therefore told apart from it: getOriginalSize must
    // give 10 by 8 and not the size of the cut-out.
    frame["sourceSize"] = Value(std::string("{10,8}"));
    frames["hero.png"] = Value(frame);
    ValueMap meta;
    meta["format"] = Value(2);
    ValueMap sheet;
    sheet["frames"] = Value(frames);
    sheet["metadata"] = Value(meta);
    // Fatal on failure, since everything up to the sprite frame checks reads this file.
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(sheet, base + "/sheet.plist"));
    // Goes through the disk and back, so types have to survive the file format as well as the
    // nesting.
    ValueMap back = FileUtils::getInstance()->getValueMapFromFile(base + "/sheet.plist");
    // Checked with count first, because the square brackets on a map-like container would quietly
    // add an empty entry for a missing key.
    ASSERT_EQ(back.count("frames"), 1u);
    EXPECT_EQ(back["metadata"].asValueMap()["format"].asInt(), 2);

    // The cache is shared by the whole process, which is why the frames are removed again at the
    // end of this part.
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Texture2D* texture = bareTexture();
    // The texture is handed in directly, so no image has to lie next to the plist and the numbers
    // in the file are all that is read.
    cache->addSpriteFramesWithFile(base + "/sheet.plist", texture);
    // The key of the inner map serves as the frame's name. The pointer is borrowed from the cache
    // and is not used after the frames are removed.
    SpriteFrame* hero = cache->getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    // The width and height are as written in the file, not swapped, although the frame is marked
    // as rotated.
    EXPECT_EQ(hero->getRect(), Rect(2, 4, 8, 6));
    EXPECT_TRUE(hero->isRotated());
    EXPECT_EQ(hero->getOriginalSize(), Size(10, 8));
    // Drops all frames from the shared cache, so no later test finds hero.png there and the
    // texture is not kept alive by it.
    cache->removeSpriteFrames();

    std::string material =
        "material box\n{\n  technique lit\n  {\n    pass\n    {\n      shader\n      {\n"
        "        vertexShader = a.vert\n        defines = X\n      }\n    }\n  }\n}\n";
    // The text nests four blocks: material, technique, pass and shader. The first two have an id
    // after their name, the others have none.
    FileUtils::getInstance()->writeStringToFile(material, base + "/box.material");
    // The result is not reference counted and not in any pool, so this test owns it and has to
    // delete it.
    Properties* props = Properties::createNonRefCounted(base + "/box.material");
    ASSERT_NE(props, nullptr);
    // The opening line "material box" is split at the blank: the first word is the kind of block,
    // the second its id.
    EXPECT_STREQ(props->getNamespace(), "material");
    EXPECT_STREQ(props->getId(), "box");
    // The shader block lies three levels below the top. With true as the second argument the
    // search goes down through the nested blocks, not just through the direct children of the
    // material.
    Properties* shader = props->getNamespace("shader", true);
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->getString("vertexShader"), "a.vert");
    // A missing name gives a null pointer and not an empty text, so code that reads properties has
    // to test for null before using the characters.
    EXPECT_EQ(shader->getString("missing"), nullptr);
    // The nested shader block belongs to this object and was only borrowed, so it is not deleted
    // separately and must not be used from here on.
    delete props;
    // Takes the whole temporary directory away with both files in it.
    FileUtils::getInstance()->removeDirectory(base);
}

namespace {

// zlib-compressed, base64-encoded GIDs 1, 2, 3, 0 (little-endian 32-bit each).
std::string zlibTiles() {
    // Made with: base64(zlib.compress(struct.pack('<4I', 1, 2, 3, 0)))
    return "eJxjZGBgYAJiZgYIAAAAUAAH";
}

}  // namespace

TEST_F(EngineClasses, TiledMapsReadCsvAndCompressedLayersAndObjects) {
    using namespace engine;
    std::string tmx =
        "<?xml version=\"1.0\"?>\n"
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"8\">\n"
        " <properties><property name=\"level\" value=\"3\"/></properties>\n"
        " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"8\" spacing=\"0\" margin=\"0\">\n"
        "  <image source=\"tiles.png\" width=\"32\" height=\"16\"/>\n"
        "  <tile id=\"1\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile>\n"
        " </tileset>\n"
        " <layer name=\"ground\" width=\"2\" height=\"2\"><data encoding=\"csv\">4,3,\n2,1</data></layer>\n"
        " <layer name=\"packed\" width=\"2\" height=\"2\"><data encoding=\"base64\" compression=\"zlib\">" +
        zlibTiles() +
        "</data></layer>\n"
        " <objectgroup name=\"spawns\"><object name=\"hero\" x=\"4\" y=\"2\" width=\"2\" height=\"2\"/></objectgroup>\n"
        "</map>\n";
    // Parses the text directly. The directory is given for resolving file names such as tiles.png
    // and does not exist, which shows that the map data can be read without the image being there.
    TMXMapInfo* info = TMXMapInfo::createWithXML(tmx, "/nowhere");
    ASSERT_NE(info, nullptr);
    // The map size is counted in tiles, while the tile size on the next line is in pixels.
    // Together they make a map 32 pixels wide and 16 high.
    EXPECT_EQ(info->getMapSize(), Size(2, 2));
    EXPECT_EQ(info->getTileSize(), Size(16, 8));
    ASSERT_EQ(info->getLayers().size(), 2u);
    // The CSV text has a line break in the middle of the list, which must not add or drop a tile.
    // The order is by rows from the top: 4 and 3 in the first row, 2 and 1 in the second.
    EXPECT_EQ(info->getLayers().at(0)->_tiles, (std::vector<uint32_t>{4, 3, 2, 1}));
    EXPECT_EQ(info->getLayers().at(1)->_tiles, (std::vector<uint32_t>{1, 2, 3, 0}));
    // The file holds the text "3", and the number comes from the conversion in asInt.
    EXPECT_EQ(info->getProperties()["level"].asInt(), 3);
    // The file gives the tile's id within its tileset, counted from 0, but the properties are
    // stored under the GID. Id 1 plus the firstgid of 1 gives the key 2.
    EXPECT_EQ(info->getTileProperties()[2].asValueMap()["solid"].asString(), "yes");
    // The rectangle checked below follows from the sheet: 32 / 16 makes 2 columns, and GID 4 less
    // the firstgid of 1 is index 3. That is column 3 % 2 = 1 and row 3 / 2 = 1, hence x = 16 and y
    // = 8.
    ASSERT_EQ(info->getTilesets().size(), 1u);
    // GID 4 is the second tile of the second row of a 2x2 sheet.
    EXPECT_EQ(info->getTilesets().at(0)->getRectForGID(4), Rect(16, 8, 16, 8));
    ASSERT_EQ(info->getObjectGroups().size(), 1u);
    // Objects are found by their name and come back as a map of values, not as an object with a
    // type of its own.
    ValueMap hero = info->getObjectGroups().at(0)->getObject("hero");
    // Only y is turned round for the origin at the bottom; x stays as written in the file.
    EXPECT_FLOAT_EQ(hero["x"].asFloat(), 4.0f);
    // Flipped to a bottom-left origin: map height 16 - y 2 - height 2.
    EXPECT_FLOAT_EQ(hero["y"].asFloat(), 12.0f);

    // Builds the full node tree from the same text, again with an image that does not exist. The
    // map must come into being all the same, so the tests below can look at tiles without drawing.
    TMXTiledMap* map = TMXTiledMap::createWithXML(tmx, "/nowhere");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayerNum(), 2);
    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    // Filled in by the lookups that are given its address. The flip flags come back here, apart
    // from the GID.
    TMXTileFlags flags;
    // Column 1 of row 0 is index 1 + 0 * 2 = 1 in the list 4, 3, 2, 1, so the tile is 3.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0), &flags), 3u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(5, 5)), 0u);  // outside: 0, logged
    // The flag shares the 32-bit value with the GID and is combined with it by OR. The tile at
    // column 0, row 1 is index 2 and holds 2 already, so the flag is what this call changes.
    ground->setTileGID(2 | kTMXTileHorizontalFlag, Vec2(0, 1));
    // The GID must come back without the flag; otherwise it would be a huge number that no tileset
    // contains.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 1), &flags), 2u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    // Row 0 is at the top of the map while node positions count from the bottom. With 2 rows of 8
    // pixels, the lower edge of the top row is at (2 - 0 - 1) * 8 = 8.
    EXPECT_EQ(ground->getPositionAt(Vec2(0, 0)), Vec2(0, 8));
    // The same property as above, now reached through the map node. It takes the plain GID without
    // flip flags.
    EXPECT_EQ(map->getPropertiesForGID(2).asValueMap()["solid"].asString(), "yes");

    // Damaged data is reported, never read past: the whole map is refused, not half read.
    std::string bad = tmx;
    // Puts text with characters that are not in the base64 alphabet in place of the packed layer.
    // Everything else in the map stays valid, so the refusal can only come from this layer.
    bad.replace(bad.find(zlibTiles()), zlibTiles().size(), "AAAA$$$$");
    TMXMapInfo* damaged = TMXMapInfo::createWithXML(bad, "/nowhere");
    // The first layer is still good, yet no result is handed out: one damaged layer is enough to
    // refuse the map.
    EXPECT_EQ(damaged, nullptr);
}

namespace {

// Wraps given layers in a map with one tileset, so that each case needs to spell out only what is
// special about it. Both texts are inserted as they are, without checks or escaping, which lets a
// case put malformed numbers in. The 32 by 32 sheet with tiles of 16 gives the four GIDs 1 to 4.
std::string tiledMap(const std::string& mapAttributes, const std::string& layers) {
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" " + mapAttributes +
           " tilewidth=\"16\" tileheight=\"16\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\">"
           "<image source=\"t.png\" width=\"32\" height=\"32\"/></tileset>\n" +
           layers + "</map>\n";
}

// Packs bytes with zlib and writes the result as base64 text, the form in which a layer's data
// stands in a TMX file. Making the data here lets the cases choose its length freely, which a
// fixed text could not do.
std::string zlibBase64(const std::vector<unsigned char>& bytes) {
    // The upper limit for the packed size, which may be larger than the input, as it is for very
    // short data. A buffer of this size is enough for the call below.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> packed(size);
    // The size is used both ways: it goes in as the room in the buffer and comes out as the number
    // of bytes written. Level 9 asks for the smallest result, which suits the large layers of
    // zeros.
    compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9);
    // Cuts off the unused end of the buffer. Without this the leftover bytes would be encoded as
    // well and follow the zlib stream.
    packed.resize(size);
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes are 24 bits and become four characters of 6 bits each, so the output length is a
    // multiple of four for any input.
    for (size_t i = 0; i < packed.size(); i += 3) {
        // The first byte takes the top 8 of the 24 bits. The casts make the shift work on an
        // unsigned 32-bit value; in the last group, missing bytes simply stay zero.
        uint32_t n = static_cast<uint32_t>(packed[i]) << 16;
        if (i + 1 < packed.size()) n |= static_cast<uint32_t>(packed[i + 1]) << 8;
        if (i + 2 < packed.size()) n |= packed[i + 2];
        // The shift binds tighter than the AND, so this is the top 6 bits of the group. For a
        // single byte 1 the group is 0x010000: the first index is 0, giving A, and the second is
        // 16, giving Q.
        out += chars[n >> 18 & 63];
        out += chars[n >> 12 & 63];
        // A group of one byte fills only two characters, so the other two become padding: the
        // single byte 1 gives AQ==. With two bytes only the last character is padded: the bytes 1
        // and 2 give AQI=.
        out += i + 1 < packed.size() ? chars[n >> 6 & 63] : '=';
        out += i + 2 < packed.size() ? chars[n & 63] : '=';
    }
    return out;
}

// Makes a layer whose tiles are all 0, with data of exactly the length that the given size calls
// for. It is used where the size itself is under test, so that nothing else about the layer is
// wrong.
std::string zlibLayer(const std::string& name, int width, int height) {
    // Each tile takes 4 bytes. The cast comes first so that the whole product is worked out as
    // size_t: for 4096 by 4096 it is 67,108,864 bytes, which shrink to a short text because they
    // are all zero.
    std::vector<unsigned char> zeros(static_cast<size_t>(width) * height * 4, 0);
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"><data encoding=\"base64\" compression=\"zlib\">" + zlibBase64(zeros) + "</data></layer>\n";
}

}  // namespace

// Found by the script fuzzer: a stack count from a script asked for hundreds of GiB.
TEST_F(EngineClasses, AHugeProjectionStackCountIsRefused) {
    using namespace engine;
    // The director outlives this test, so its matrix stacks have to be put back at the end.
    Director* director = Director::getInstance();
    // Sets up a known state with two stacks, numbered 0 and 1. The last part of the test uses
    // number 1 to see whether they survived the refused calls.
    director->initProjectionMatrixStack(2);
    std::string logged;
    // The sink keeps a reference to the local text, so it must be taken out before this test
    // returns; otherwise the next log line would write to a variable that no longer exists.
    setLogSink([&logged](const std::string& line) { logged += line + "\n"; });
    // The cast is needed because shifting a plain int by 40 is undefined. The result is about 1.1
    // million million stacks, far more than memory can hold, yet not so large that the number
    // itself is at its limit.
    director->initProjectionMatrixStack(static_cast<size_t>(1) << 40);
    // The largest value there is. Adding to it or multiplying it by an element size wraps round to
    // a small number, so a check made after such arithmetic could let it through.
    director->initProjectionMatrixStack(SIZE_MAX);
    // Takes the test's sink out as soon as the calls of interest are done, before the local text
    // goes out of scope.
    setLogSink(nullptr);
    // Looks for a part of the message only, so the rest of its wording may change. The collected
    // text is printed on failure.
    EXPECT_NE(logged.find("stacks refused"), std::string::npos) << logged;
    // The two stacks of before are still there.
    director->pushProjectionMatrix(1);
    // Takes off what was just pushed, so the stack is left as it was. Both calls name stack 1,
    // which would be out of range if a refused call had cut the number down.
    director->popProjectionMatrix(1);
    // Leaves the director with a single stack for the tests that follow.
    director->initProjectionMatrixStack(1);
}

// Found by the script fuzzer: a scene's default camera taken out of its tree was freed while the
// scene still handed it out.
TEST_F(EngineClasses, ASceneKeepsItsDefaultCameraWhenItLeavesTheTree) {
    using namespace engine;
    Scene* scene = Scene::create();
    ASSERT_NE(scene, nullptr);
    // Needed because the pool is cleared below, and the scene would otherwise be freed with it.
    scene->retain();
    Camera* camera = scene->getDefaultCamera();
    ASSERT_NE(camera, nullptr);
    // Takes away the reference that the tree held on the camera. Clearing the pool next takes away
    // any that was waiting there, so after both steps only the scene's own reference can keep the
    // camera alive.
    scene->removeAllChildren();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The scene must still hand out the same camera and not null or a new one.
    EXPECT_EQ(scene->getDefaultCamera(), camera);
    // Reads through the camera pointer, which is valid only if the camera was not freed. Being
    // without a parent shows that it did leave the tree and is kept alive by something else.
    EXPECT_EQ(camera->getParent(), nullptr);
    EXPECT_GE(camera->getReferenceCount(), 1u);
    // Gives back the reference taken above. With it the scene goes, and the camera has no other
    // holder in this test.
    scene->release();
}

// A hostile map is refused whole with a log line: sizes, counts and ranges are checked against the
// data present and the documented maximum (kTMXMaxTiles = 16,777,216 tiles of all layers together).
TEST_F(EngineClasses, HostileTiledMapsAreRefusedWithALogLine) {
    using namespace engine;
    std::string logged;
    // The sink refers to the local text and is taken out again at the end of the test. Until then
    // every log line is gathered, including those of calls that are meant to succeed, so they can
    // be shown if such a call fails.
    setLogSink([&logged](const std::string& line) { logged += line + "\n"; });
    // A correct layer of 2 by 2 tiles. A case that uses it has its fault in the map's own
    // attributes, so the layer cannot be the reason for the refusal.
    const std::string csv22 =
        " <layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3,4</data></layer>\n";
    // Pairs a label with a whole TMX text. Most texts are put together by tiledMap, while two are
    // written out in full because they need other tile sizes or another tileset.
    struct Case {
        // Says what is wrong with the text and appears in the failure trace.
        const char* what;
        std::string tmx;
    };
    // Some sizes are chosen by arithmetic. 65536 by 65536 is 2^32 tiles, which wraps to 0 in 32
    // bits. A layer of 4000 by 4000 needs 64,000,000 bytes where the data unpacks to 4. The GID
    // 4294967296 is 2^32, one more than fits. Eight base64 characters give 6 bytes where 2 by 2
    // tiles need 16. In the last case the first layer holds exactly 4096 * 4096 = 16,777,216
    // tiles, and a second layer with one tile goes over the sum.
    const Case refused[] = {
        {"negative map height", tiledMap("width=\"2\" height=\"-4\"", csv22)},
        {"negative layer height",
         tiledMap("width=\"2\" height=\"2\"",
                  " <layer name=\"l\" width=\"2\" height=\"-4\"><data encoding=\"csv\">1</data></layer>\n")},
        {"a 65536 x 65536 layer",
         tiledMap("width=\"2\" height=\"2\"",
                  " <layer name=\"l\" width=\"65536\" height=\"65536\"><data encoding=\"base64\" "
                  "compression=\"zlib\">" +
                      zlibBase64({0, 0, 0, 0}) + "</data></layer>\n")},
        {"a 65536 x 65536 map", tiledMap("width=\"65536\" height=\"65536\"", csv22)},
        {"compressed data far shorter than the layer",
         tiledMap("width=\"2\" height=\"2\"",
                  " <layer name=\"l\" width=\"4000\" height=\"4000\"><data encoding=\"base64\" "
                  "compression=\"zlib\">" +
                      zlibBase64({0, 0, 0, 0}) + "</data></layer>\n")},
        {"opacity 2", tiledMap("width=\"2\" height=\"2\"",
                               " <layer name=\"l\" width=\"2\" height=\"2\" opacity=\"2\">"
                               "<data encoding=\"csv\">1,2,3,4</data></layer>\n")},
        {"opacity NaN", tiledMap("width=\"2\" height=\"2\"",
                                 " <layer name=\"l\" width=\"2\" height=\"2\" opacity=\"nan\">"
                                 "<data encoding=\"csv\">1,2,3,4</data></layer>\n")},
        {"a width that is no number", tiledMap("width=\"two\" height=\"2\"", csv22)},
        {"a fractional width", tiledMap("width=\"2.5\" height=\"2\"", csv22)},
        {"infinite tile width", "<map width=\"1\" height=\"1\" tilewidth=\"1e999\" tileheight=\"1\"/>"},
        {"too few CSV tiles",
         tiledMap("width=\"2\" height=\"2\"",
                  " <layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3</data></layer>\n")},
        {"too many CSV tiles",
         tiledMap("width=\"2\" height=\"2\"",
                  " <layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3,4,5</data></layer>\n")},
        {"a CSV GID beyond 32 bits",
         tiledMap(
             "width=\"2\" height=\"2\"",
             " <layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3,4294967296</data></layer>\n")},
        {"too many XML tiles",
         tiledMap(
             "width=\"1\" height=\"1\"",
             " <layer name=\"l\" width=\"1\" height=\"1\"><data><tile gid=\"1\"/><tile gid=\"1\"/></data></layer>\n")},
        {"a layer begun inside another layer's data",
         tiledMap("width=\"1\" height=\"2\"",
                  " <layer name=\"a\" width=\"1\" height=\"2\"><data><tile gid=\"1\"/>"
                  "<layer name=\"b\" width=\"1\" height=\"1\"><tile gid=\"1\"/></layer></data></layer>\n")},
        {"data inside data", tiledMap("width=\"1\" height=\"2\"",
                                      " <layer name=\"a\" width=\"1\" height=\"2\"><data><tile gid=\"1\"/>"
                                      "<data><tile gid=\"1\"/><tile gid=\"1\"/></data></data></layer>\n")},
        {"uncompressed data of the wrong length",
         tiledMap("width=\"2\" height=\"2\"",
                  " <layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"base64\">AAAAAAAA</data></layer>\n")},
        {"an unknown compression", tiledMap("width=\"2\" height=\"2\"",
                                            " <layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"base64\" "
                                            "compression=\"zstd\">AAAA</data></layer>\n")},
        {"a tile id past the largest GID",
         "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"><tileset firstgid=\"536870911\" "
         "tilewidth=\"1\" tileheight=\"1\">"
         "<tile id=\"5\"/></tileset></map>"},
        {"layers over the maximum together",
         tiledMap("width=\"4096\" height=\"4096\"", zlibLayer("a", 4096, 4096) + zlibLayer("b", 1, 1))},
    };
    // Each text goes through both ways in, the bare map information and the full map node, since a
    // script can reach either of them.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // Without this the message of an earlier case would satisfy the search below, and a silent
        // refusal would pass.
        logged.clear();
        EXPECT_EQ(TMXMapInfo::createWithXML(c.tmx, "/nowhere"), nullptr);
        // The node must not be built from information that was refused, so the null has to be
        // carried through.
        EXPECT_EQ(TMXTiledMap::createWithXML(c.tmx, "/nowhere"), nullptr);
        // Checks the common beginning of the message, not the reason after it. A case that is
        // refused for another reason than its label says would therefore still pass; the gathered
        // text is shown only on failure.
        EXPECT_NE(logged.find("TMXMapInfo: TMX text refused: "), std::string::npos) << logged;
    }

    // The maximum itself is a map like any other.
    logged.clear();
    // Together with the last refused case this fixes the limit from both sides: 16,777,216 tiles
    // are accepted and one more is not.
    TMXMapInfo* largest =
        TMXMapInfo::createWithXML(tiledMap("width=\"4096\" height=\"4096\"", zlibLayer("a", 4096, 4096)), "/nowhere");
    ASSERT_NE(largest, nullptr) << logged;
    // The tiles are really unpacked and not just announced by the size; at 4 bytes each they take
    // up 64 MiB.
    EXPECT_EQ(largest->getLayers().at(0)->_tiles.size(), kTMXMaxTiles);
    // Opacity within range, a trailing comma and blanks in CSV are fine.
    TMXMapInfo* fine = TMXMapInfo::createWithXML(tiledMap("width=\"2\" height=\"2\"",
                                                          " <layer name=\"l\" width=\"2\" height=\"2\" opacity=\"0.5\">"
                                                          "<data encoding=\"csv\">\n1, 2,\n3 ,4,\n</data></layer>\n"),
                                                 "/nowhere");
    // Shows the log text on failure, which names the reason if the reader has become too strict
    // about blanks or line ends.
    ASSERT_NE(fine, nullptr) << logged;
    // Opacity is a fraction in the file and a number from 0 to 255 in the layer. Half of 255 is
    // 127.5, which is rounded up to 128 and not cut off to 127.
    EXPECT_EQ(fine->getLayers().at(0)->_opacity, 128);
    // The comma after the last number must not count as a fifth, empty tile, which would make the
    // list too long for the layer.
    EXPECT_EQ(fine->getLayers().at(0)->_tiles, (std::vector<uint32_t>{1, 2, 3, 4}));

    // Sizes a script sets are safe to use as well.
    TMXTilesetInfo* tileset = new TMXTilesetInfo();
    // Turning a float into an integer is undefined in C++ when the value is NaN or outside the
    // integer's range, and infinite values are outside any range. These five cover not-a-number,
    // both infinities and finite values that are too large in both directions.
    for (float bad : {NAN, INFINITY, -INFINITY, 1e30f, -1e30f}) {
        tileset->_tileSize = Size(bad, bad);
        // The width is large but finite while the height takes each bad value in turn, so the two
        // sides are not always bad in the same way.
        tileset->_imageSize = Size(1e30f, bad);
        // The rectangle's value is not checked, as no useful one exists for such sizes. The call
        // has to return, and under a sanitizer it has to do so without an undefined conversion or
        // a division by zero.
        Rect r = tileset->getRectForGID(7);
        (void)r;
    }
    tileset->release();
    // Filled in by hand, the way a script can do it, so none of the checks made while reading a
    // TMX text have looked at these values. The layer's create function has to check them itself.
    TMXLayerInfo* info = new TMXLayerInfo();
    // Only the width is NaN. Comparisons with NaN are false, so a test of the form "width < 1"
    // would not catch it.
    info->_layerSize = Size(NAN, 3);
    EXPECT_EQ(TMXLayer::create(nullptr, info, fine), nullptr);
    // Again 2^32 tiles in all, while the tile list is still empty.
    info->_layerSize = Size(65536, 65536);
    EXPECT_EQ(TMXLayer::create(nullptr, info, fine), nullptr);
    info->_layerSize = Size(2, 2);
    // Four tiles for 2 by 2, so size and data agree now and creation is expected to work.
    info->_tiles = {1, 2, 3, 4};
    // Changes the map information that was read above, which is not needed in its old form any
    // more. The hexagonal layout is used by the position check at the end.
    fine->setOrientation(TMXOrientationHex);
    // No tileset is given, which must be accepted as long as the size and the tiles fit together.
    TMXLayer* layer = TMXLayer::create(nullptr, info, fine);
    ASSERT_NE(layer, nullptr);
    // 3e9 is finite but larger than the greatest 32-bit int, 2,147,483,647, so it fails in the
    // conversion just as the infinities do.
    for (float bad : {NAN, INFINITY, -INFINITY, 3e9f, -3e9f}) {
        // Only has to return; the position for such coordinates has no meaningful value to compare
        // with.
        layer->getPositionAt(Vec2(bad, bad));
        // Just the column is bad here. Any position outside the layer reads as tile 0, which is
        // the empty tile.
        EXPECT_EQ(layer->getTileGIDAt(Vec2(bad, 0)), 0u);
    }
    // The tiles are 16 by 16 in a map of 2 rows. Columns are three quarters of a tile apart, so x
    // = 16 * 3/4 = 12. Row 0 starts at (2 - 0 - 1) * 16 = 16, and half a tile less gives y = 8.
    EXPECT_EQ(layer->getPositionAt(Vec2(1, 0)), Vec2(12, 8));  // an odd column sits half a tile lower
    // Made with new, so it is released by hand, while the layer came from a create function and
    // goes with the pool.
    info->release();
    // Has to come before the local text it writes to goes out of scope.
    setLogSink(nullptr);
}

// Follows one keyboard listener bound to a node: who holds it, when it is paused and when it is
// dropped. The node is started and stopped by direct calls, so neither a scene nor a frame is
// involved.
TEST_F(EngineClasses, EventDispatcherHoldsListenersAndPausesThemWithTheirNode) {
    using namespace engine;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    {
        Node* node = Node::create();
        EventListenerKeyboard* listener = EventListenerKeyboard::create();
        // The body is empty, but a callback has to be set before the listener is added, because
        // one without callbacks is refused.
        listener->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        // One reference belongs to the pool and the other to the dispatcher, which keeps the
        // listener alive after the pool is cleared for as long as it is registered.
        EXPECT_EQ(listener->getReferenceCount(), 2u);
        EXPECT_TRUE(listener->isPaused());  // its node is not running
        // The dispatcher remembers which node a listener belongs to, which it needs for pausing it
        // and for dropping it with the node.
        EXPECT_EQ(dispatcher->getAssociatedNode(listener), node);
        // Stands in for entering a running scene. The listener must wake up without any call to
        // the dispatcher from here.
        node->onEnter();
        EXPECT_FALSE(listener->isPaused());
        // Must pause the listener but not remove it, since a node may enter a scene again later.
        node->onExit();
        EXPECT_TRUE(listener->isPaused());
        // A listener without callbacks and fixed priority 0 are refused.
        dispatcher->addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 1);
        // The priority passed above was 1, so the refusal is due to the missing callback alone.
        // The list still holds just the first listener.
        EXPECT_EQ(dispatcher->getListeners(EventListenerKeyboard::LISTENER_ID).size(), 1u);
    }
    // The node went with the pool and took its listeners off the dispatcher.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // An identifier without listeners gives an empty list. The dispatcher must not keep an entry
    // whose node no longer exists, as the next event would otherwise use it.
    EXPECT_TRUE(dispatcher->getListeners(EventListenerKeyboard::LISTENER_ID).empty());
    // The listener was held by the dispatcher as well as the pool, so this also shows that the
    // dispatcher gave its reference back.
    EXPECT_EQ(Ref::liveCount(), _liveBefore);
}

// Steps a particle system by hand through emission, the end of its duration and the death of the
// last particle. The system is never added to a node tree, so update is called directly and no
// frame is needed.
TEST_F(EngineClasses, ParticleSystemsEmitAgeAndStop) {
    using namespace engine;
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(50);
    ASSERT_NE(system, nullptr);
    // Pairs with the release at the end and keeps the system alive independently of the pool.
    system->retain();
    // At 100 particles a second and a duration of 0.25 s about 25 are emitted, well under the
    // limit of 50.
    system->setEmissionRate(100);
    // Longer than the 0.3 s of the first loop, so particles emitted there are still alive when
    // they are counted.
    system->setLife(0.5f);
    system->setDuration(0.25f);
    system->setSpeed(10);
    // Six steps of 0.05 s make 0.3 s, just past the duration of 0.25 s. The system has stopped
    // emitting by then but still has live particles.
    for (int i = 0; i < 6; ++i) system->update(0.05f);
    EXPECT_GT(system->getParticleCount(), 0u);
    // The room made at creation is a hard limit, whatever the emission rate.
    EXPECT_LE(system->getParticleCount(), 50u);
    EXPECT_FALSE(system->isActive());  // the duration has passed
    // Another 1 s, twice the life of a particle, with no new ones being emitted.
    for (int i = 0; i < 20; ++i) system->update(0.05f);
    // Stopping does not remove particles at once; they age and go one by one, and the count has to
    // reach zero without a reset.
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->setTotalParticles(500);  // beyond what was allocated: refused
    // The old limit stays in force after the refused call. Taking over 500 without more room would
    // let later particles be written past the arrays.
    EXPECT_EQ(system->getTotalParticles(), 50);
    system->release();
}

// Runs a wave action on a node with a grid and looks at the vertices while the action is still
// going. It then checks that positions outside the grid can neither be written nor read.
TEST_F(EngineClasses, GridActionsDeformTheGridOfANodeGrid) {
    using namespace engine;
    // The area of 40 by 40 is divided by the action's grid size below, which gives round numbers
    // for the step.
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 40, 40));
    // The node is in no scene, and the frames below drain the pool, so it needs a reference of its
    // own.
    grid->retain();
    // The action brings the grid with it: 4 by 4 cells for a duration of 0.5 s.
    grid->runAction(Waves3D::create(0.5f, Size(4, 4), 1, 10.0f));
    // Needed because the node is outside a running scene, where its actions start paused.
    grid->resume();
    // Two steps of 0.125 s make 0.25 s, half the duration. The grid is looked at while it is in
    // use; after the end it might no longer be active.
    step(2, 0.125f);
    // The node hands out the base type, so the cast also checks that the wave action made a Grid3D
    // and not a tiled grid.
    Grid3D* g = dynamic_cast<Grid3D*>(grid->getGrid());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isActive());
    // The area divided by the cells: 40 / 4 = 10 in both directions.
    EXPECT_EQ(g->getStep(), Vec2(10, 10));
    bool moved = false;
    // Runs to 4 inclusive, as 4 cells in a row have 5 corners, which makes 25 vertices. Counting
    // in floats is exact for such small whole numbers. Once a moved vertex is found, the || skips
    // further lookups.
    for (float x = 0; x <= 4; ++x)
        for (float y = 0; y <= 4; ++y) moved = moved || g->getVertex(Vec2(x, y)).z != 0.0f;
    // One displaced vertex is enough, since a wave crosses zero and single vertices may rightly be
    // flat at this moment.
    EXPECT_TRUE(moved);
    // Positions outside the grid are ignored.
    g->setVertex(Vec2(9, 9), Vec3(1, 1, 1));
    // Reading outside the grid gives a zero vector. It also shows that the value (1,1,1) written
    // before was not stored anywhere this lookup could find it.
    EXPECT_EQ(g->getVertex(Vec2(9, 9)), Vec3());
    // Stops the unfinished action before the node's last known reference is given up, so nothing
    // goes on working on its grid.
    grid->stopAllActions();
    grid->release();
}

// Uses objects in the state a bare constructor leaves them in: transitions without scenes,
// wrappers without an inner action, labels without a font. The test is passed by getting to its
// end and leaving no object behind, so there are few checks in it.
TEST_F(EngineClasses, ObjectsMadeWithoutInitialisationStayHarmless) {
    using namespace engine;
    // What script constructors make: the default constructor and no init. Nothing here may crash.
    Director* director = Director::getInstance();
    // A generic lambda that returns the pointer with its own type, because runWithScene and
    // runAction need a scene or an action and not just a Ref. The object goes into the pool, so it
    // is freed even if the receiver refuses it.
    auto bare = [](auto* object) {
        object->autorelease();
        return object;
    };
    director->runWithScene(bare(new TransitionMoveInL()));  // never given its scenes
    // Frames are run with the empty transition on show, which would have to reach for its incoming
    // and outgoing scenes here.
    step(2);
    // Made after the frames, which would have drained it from the pool otherwise.
    Node* node = Node::create();
    // The wrappers from here on have nothing to wrap, and the spline and the animation have no
    // points or frames. Whether such an action is refused, ends at once or does nothing is left
    // open; it must not follow a null pointer.
    node->runAction(bare(new Repeat()));
    node->runAction(bare(new Sequence()));
    node->runAction(bare(new TargetedAction()));
    node->runAction(bare(new EaseIn()));
    node->runAction(bare(new Speed()));
    node->runAction(bare(new CardinalSplineTo()));
    node->runAction(bare(new Waves3D()));
    node->runAction(bare(new Animate()));
    node->runAction(bare(new ReverseTime()));
    // The actions were added while the node was outside the scene. Joining the running scene is
    // what lets the frames below step them.
    director->getRunningScene()->addChild(node);
    step(3);
    // Created and released by hand, since it is not given to anything that would hold it. The same
    // goes for the particle system and the menu item further down.
    LabelAtlas* atlas = new LabelAtlas();
    // Setting a text normally leads to a lookup of glyphs in a texture, and there is none here.
    atlas->setString("12");
    atlas->release();
    ParticleSystem* particles = new ParticleSystem();
    // No room for particles was ever set up, so update has to cope with empty arrays.
    particles->update(0.1f);
    particles->release();
    MenuItemLabel* item = new MenuItemLabel();
    item->setString("x");
    // Pressing the item has neither a label to change nor a callback to call.
    item->activate();
    item->release();
    director->restart();
    step(1);
    // Shows that uninitialised objects are also taken apart properly, including the actions that
    // were attached to a node.
    EXPECT_EQ(Ref::liveCount(), _liveBefore);
}

// Extends the test above from chosen examples to the whole table of constructible classes. All
// objects stay in one scene, so they are also stepped together and not just one at a time.
TEST_F(EngineClasses, EveryScriptConstructedClassSurvivesAFewFramesUninitialised) {
    using namespace engine;
    Director* director = Director::getInstance();
    // Holds everything made in the loop and is run for a frame first, so nodes added later enter a
    // scene that is already running.
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    step(1);
    for (const ClassRow& row : constructibleClasses()) {
        SCOPED_TRACE(row.name);
        // Goes into the pool right away. Classes that are neither actions nor nodes, such as Image
        // or Scheduler, are not used any further and go when the pool is drained.
        Ref* object = row.construct();
        object->autorelease();
        // Sorts the object by what can be done with it. Actions need a node to run on, so each
        // gets a target of its own, and a faulty one cannot disturb the next through a shared
        // target.
        if (Action* action = dynamic_cast<Action*>(object)) {
            // Grid actions need a grid node; the others take any node.
            NodeGrid* target = NodeGrid::create(Rect(0, 0, 8, 8));
            // Added before the action is run, so the target is already part of the running scene
            // and the action need not be resumed by hand.
            scene->addChild(target);
            target->runAction(action);
        } else if (Node* node = dynamic_cast<Node*>(object)) {
            // Scenes and transitions are nodes as well, so they end up here as children of another
            // scene, which is unusual but possible from a script.
            scene->addChild(node);
            // Draws the node once on its own while the trace still names its class. A crash or a
            // failure in the frames after the loop could not be tied to a row.
            node->visit();
        }
    }
    // Steps all actions and nodes together. The first frame also drains the pool, after which only
    // the scene and the managers keep the objects alive.
    step(5);
    // Drops the scene with all it has gathered, actions that are still running included. The frame
    // after it drains the pool before the live count is compared.
    director->restart();
    step(1);
    EXPECT_EQ(Ref::liveCount(), _liveBefore);
}
