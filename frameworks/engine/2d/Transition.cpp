/*
 * Replaces the running scene with another through a timed effect. initWithDuration() retains both
 * scenes; onEnter() schedules finish() after the duration, and the effects then start actions on
 * the scenes, on a grid node over one of them, or on a covering child such as a colour layer or a
 * progress timer. draw() visits the two scenes itself, because they are not added as children.
 * finish() resets their position, scale, rotation and opacity and schedules setNewScene(), which
 * gives the incoming scene to the director. An effect's onEnter() has to call the base one first
 * and stop when hasScenes() is false, since what follows uses both scenes.
 */
#include "2d/Transition.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCamera.h"
#include "2d/ActionCreate.h"
#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionPageTurn3D.h"
#include "2d/ActionTiledGrid.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Layer.h"
#include "2d/NodeGrid.h"
#include "2d/ProgressTimer.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Scheduler.h"

namespace engine {
namespace {
constexpr const char* kFinishKey = "TransitionScene::finish";
// The slides start and travel this much short of the window, so the two scenes overlap by half a
// unit and no gap opens between them. With a width of 960 the incoming scene starts at -959.5 and
// moves by 959.5 to end at 0.
constexpr float kSlideAdjust = 0.5f;
// Finds the colour layer of a fade among the children, so that onExit() and a repeated onEnter()
// can remove it.
constexpr int kFadeLayerTag = 0x7fade;
// The actions of the effects on the scenes: stopped when the transition finishes, unlike any the
// scenes run themselves.
constexpr int kEffectTag = 0x7eff;
// The progress timer of a wipe, a child of its transition.
constexpr int kWipeTag = 0x7e1e;

// Two steps that follow one another; their durations add up. The three-step form nests two pairs,
// so a, b and c still run in that order.
FiniteTimeAction* seq(FiniteTimeAction* a, FiniteTimeAction* b) { return Sequence::createWithTwoActions(a, b); }
FiniteTimeAction* seq(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) { return seq(seq(a, b), c); }
FiniteTimeAction* spawn(FiniteTimeAction* a, FiniteTimeAction* b) { return Spawn::createWithTwoActions(a, b); }
// Tags the action before starting it, which is what lets finish() stop it by tag without touching
// a scene's own actions. A null node or action is ignored, so callers can pass the result of
// gridOver() straight in.
void run(Node* node, FiniteTimeAction* action) {
    if (!node || !action) return;
    action->setTag(kEffectTag);
    node->runAction(action);
}

// The scenes turn about their centres.
void centreAnchors(Scene* a, Scene* b) {
    a->setAnchorPoint(Vec2(0.5f, 0.5f));
    b->setAnchorPoint(Vec2(0.5f, 0.5f));
}
}  // namespace

// ---- TransitionScene ----

TransitionScene* TransitionScene::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionScene, initWithDuration(t, scene))
}

TransitionScene::TransitionScene() = default;

// Gives back the references taken in initWithDuration(). That also covers an init that failed
// after retaining, as it does when both scenes are the same.
TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

// Takes the scenes from the argument and from the director, so the outgoing scene is the one
// running when the transition is made, not when it is entered. A null scene is refused before any
// member changes.
bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene) {
        log("TransitionScene: the incoming scene is null");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = t;
    // The new scene is retained before the old reference is released, so a second init with the
    // same scene cannot free it in between.
    scene->retain();
    if (_inScene) _inScene->release();
    _inScene = scene;
    Scene* running = Director::getInstance()->getRunningScene();
    // Without a running scene the transition goes from an empty one.
    Scene* out = running ? running : Scene::create();
    out->retain();
    if (_outScene) _outScene->release();
    _outScene = out;
    // Both pointers are already retained here. They stay set on this failure and the destructor
    // releases them.
    if (_inScene == _outScene) {
        log("TransitionScene: the incoming scene must differ from the running scene");
        return false;
    }
    // A scene made without init has no size, and would turn and scale about its corner: it
    // takes the window's size, as init gives it.
    const Size win = Director::getInstance()->getWinSize();
    // Both sides must be zero or less for the size to be replaced; a scene with a width but no
    // height keeps what it has.
    for (Scene* s : {_inScene, _outScene})
        if (s->getContentSize().width <= 0 && s->getContentSize().height <= 0) s->setContentSize(win);
    // Virtual, so a subclass decides here which scene is drawn on top. Whatever its override reads
    // has to be set before this init is called.
    sceneOrder();
    return true;
}

// Draws the scenes in back-to-front order: the first one visited lies underneath. With
// _isInSceneOnTop set that is the outgoing scene.
void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    if (!hasScenes()) return;
    // A scene under a grid node is drawn by the grid (a child, over both scenes).
    Node* gridded = _grid ? _grid->getTarget() : nullptr;
    Scene* first = _isInSceneOnTop ? _outScene : _inScene;
    Scene* second = _isInSceneOnTop ? _inScene : _outScene;
    // The scene held by the grid is skipped, otherwise it would appear twice: once flat here and
    // once distorted through the grid.
    if (first != gridded) first->visit(renderer, transform, flags);
    if (second != gridded) second->visit(renderer, transform, flags);
}

// Runs from the timer set in onEnter(), or earlier if called directly. _finished makes a second
// call do nothing, so the scene change is scheduled once. The incoming scene is left visible and
// in its resting place however far its effect had got; the outgoing one is hidden until
// setNewScene().
void TransitionScene::finish() {
    if (_finished || !hasScenes()) return;
    _finished = true;
    _inScene->setVisible(true);
    _inScene->setPosition(0, 0);
    _inScene->setScale(1.0f);
    _inScene->setRotation(0.0f);
    _outScene->setVisible(false);
    _outScene->setPosition(0, 0);
    _outScene->setScale(1.0f);
    _outScene->setRotation(0.0f);
    // What the effects changed besides: the camera turns and the fades.
    for (Scene* s : {_inScene, _outScene}) {
        // The actions are stopped before the transform and opacity are reset, so that no effect
        // still running can write its own values over them.
        s->stopAllActionsByTag(kEffectTag);
        s->setAdditionalTransform(static_cast<const Mat4*>(nullptr));
        s->setOpacity(255);
    }
    // The scene change happens on the next pass, outside the current update.
    _scheduler->schedule([this](float dt) { setNewScene(dt); }, this, 0.0f, 0, 0.0f, false, "TransitionScene::new");
}

// Hands over to the incoming scene. The director's cleanup flag is copied before replaceScene() is
// called, so a change made by that call does not reach cleanup().
void TransitionScene::setNewScene(float) {
    _scheduler->unschedule("TransitionScene::new", this);
    Director* director = Director::getInstance();
    _isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(_inScene);
    // finish() hid the outgoing scene; it is made visible again so that it still shows if its
    // owner uses it later.
    _outScene->setVisible(true);
}

// Changes visibility alone, not order or position. The fade and the splits call it at their
// midpoint, while the old scene is covered or split apart; the progress wipes call it once the old
// scene has been pictured.
void TransitionScene::hideOutShowIn() {
    if (!hasScenes()) return;
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

// Starts the life of both scenes inside the transition: the outgoing one is told that its exit has
// begun, and the incoming one is entered now so that it can run while it appears. onExit()
// completes the pair.
void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!hasScenes()) {
        log("TransitionScene: entered without its scenes");
        return;
    }
    // Events stay disabled until onExit(). The early return above comes before this line, and
    // onExit() has the same check before enabling them, so a transition without scenes leaves the
    // dispatcher alone.
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    // Repeats zero times, so finish() is called once, after _duration.
    _scheduler->schedule([this](float) { finish(); }, this, _duration, 0, 0.0f, false, kFinishKey);
}

// Makes the grid node on the first call and afterwards only points it at another scene. Being a
// child, it is drawn with the transition, and draw() then leaves its target out. Returns null if
// the node cannot be made.
NodeGrid* TransitionScene::gridOver(Scene* scene) {
    if (!_grid) {
        _grid = NodeGrid::create();
        if (!_grid) return nullptr;
        addChild(_grid);
    }
    _grid->setTarget(scene);
    return _grid;
}

// Columns follow from the window's shape so that tiles come out about square. For 12 rows in a 960
// by 640 window the aspect is 1.5, giving 18 columns; at 1136 by 640 it is 1.775, and 21.3 rounds
// to 21. A very narrow window still gets one column, and a window without size counts as square.
Size TransitionScene::tileGridSize(float rows) const {
    const Size win = Director::getInstance()->getWinSize();
    const float aspect = win.height > 0 && win.width > 0 ? win.width / win.height : 1.0f;
    return Size(std::max(1.0f, std::round(rows * aspect)), rows);
}

// Takes the grid down first: its actions stop, it lets go of the scene, and only then is it
// removed. The pointer is cleared because removal may free the node.
void TransitionScene::onExit() {
    if (_grid) {
        _grid->stopAllActions();
        _grid->setTarget(nullptr);
        removeChild(_grid, true);
        _grid = nullptr;
    }
    Scene::onExit();
    if (!hasScenes()) return;
    // Input comes back before the outgoing scene leaves and before the incoming one hears that its
    // entrance is complete.
    _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

// The outgoing scene is not a child, so the base cleanup does not reach it and it is passed on
// here. The flag stays false until setNewScene(), so a transition that ends before then does not
// clean up the outgoing scene.
void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene && _outScene) _outScene->cleanup();
}

// ---- TransitionSceneOriented ----

TransitionSceneOriented* TransitionSceneOriented::create(float t, Scene* scene, Orientation orientation) {
    ENGINE_CREATE_WITH(TransitionSceneOriented, initWithDuration(t, scene, orientation))
}

// The orientation is stored once the base init has succeeded; after a failure the default remains.
bool TransitionSceneOriented::initWithDuration(float t, Scene* scene, Orientation orientation) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _orientation = orientation;
    return true;
}

// ---- simple timed transitions ----

#define ENGINE_TIMED_TRANSITION(Name, Base)                                                            \
    Name* Name::create(float t, Scene* scene) { ENGINE_CREATE_WITH(Name, initWithDuration(t, scene)) } \
    void Name::onEnter() { Base::onEnter(); }

// Supplies create() alone, for transitions that write their own onEnter(); the macro above also
// defines an onEnter() that just forwards to its base.
#define ENGINE_TRANSITION_CREATE(Name) \
    Name* Name::create(float t, Scene* scene) { ENGINE_CREATE_WITH(Name, initWithDuration(t, scene)) }

// ---- roto-zoom, jump-zoom, cross-fade ----

ENGINE_TRANSITION_CREATE(TransitionRotoZoom)

// The old scene spins away to a point; the new one spins in from one.
void TransitionRotoZoom::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    centreAnchors(_inScene, _outScene);
    // Nearly zero rather than zero, since a zero scale gives a transform that has no inverse.
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    // The scenes take turns, one half each. With a duration of 2 the old one shrinks and spins
    // during the first second and then waits; the new one waits a second, then spins and grows.
    // 720 degrees is two whole turns, so the new scene ends upright.
    const float half = _duration / 2.0f;
    run(_outScene, seq(spawn(ScaleTo::create(half, 0.001f), RotateBy::create(half, 720.0f)), DelayTime::create(half)));
    run(_inScene, seq(DelayTime::create(half), spawn(ScaleTo::create(half, 1.0f), RotateBy::create(half, 720.0f))));
}

ENGINE_TRANSITION_CREATE(TransitionJumpZoom)

// The old scene shrinks and jumps away to the left; the new one jumps in from the right and grows.
void TransitionJumpZoom::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    const Size win = Director::getInstance()->getWinSize();
    centreAnchors(_inScene, _outScene);
    _inScene->setScale(0.5f);
    _inScene->setPosition(win.width, 0);
    // Four equal steps. With a duration of 4 the old scene shrinks in second 1 and jumps out in
    // second 2; the new one waits for both, jumps in during second 3 and grows in second 4.
    const float quarter = _duration / 4.0f;
    // Makes a new action at each call, because one action object cannot drive two nodes. The shift
    // of one window width takes the new scene from x = width to 0 and the old one from 0 to
    // -width.
    auto jump = [&] { return JumpBy::create(quarter, Vec2(-win.width, 0), win.width / 4.0f, 2); };
    run(_outScene, seq(ScaleTo::create(quarter, 0.5f), jump()));
    run(_inScene, seq(DelayTime::create(2 * quarter), jump(), ScaleTo::create(quarter, 1.0f)));
}

ENGINE_TRANSITION_CREATE(TransitionCrossFade)

// The new scene fades in over the old, which fades out.
void TransitionCrossFade::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    // Opacity has to cascade, or the fades would not reach the children, which hold what a scene
    // shows.
    _inScene->setCascadeOpacityEnabled(true);
    _outScene->setCascadeOpacityEnabled(true);
    _inScene->setOpacity(0);
    run(_inScene, FadeIn::create(_duration));
    run(_outScene, FadeOut::create(_duration));
}

// ---- move in ----

TransitionMoveInL* TransitionMoveInL::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionMoveInL, initWithDuration(t, scene))
}

// Moves to an absolute position, so the same action serves all four directions; the subclasses
// change just the starting point in initScenes().
ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2(0, 0)); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// One whole window width to the left, so the scene starts just out of view.
void TransitionMoveInL::initScenes() { _inScene->setPosition(-Director::getInstance()->getWinSize().width, 0); }

void TransitionMoveInL::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    initScenes();
    // The start position is set before the action begins. If the easing gives no action the scene
    // waits outside the window until finish() puts it at 0, 0.
    if (ActionInterval* a = easeActionWithAction(action())) _inScene->runAction(a);
}

TransitionMoveInR* TransitionMoveInR::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionMoveInR, initWithDuration(t, scene))
}
void TransitionMoveInR::initScenes() { _inScene->setPosition(Director::getInstance()->getWinSize().width, 0); }

TransitionMoveInT* TransitionMoveInT::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionMoveInT, initWithDuration(t, scene))
}
void TransitionMoveInT::initScenes() { _inScene->setPosition(0, Director::getInstance()->getWinSize().height); }

TransitionMoveInB* TransitionMoveInB::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionMoveInB, initWithDuration(t, scene))
}
void TransitionMoveInB::initScenes() { _inScene->setPosition(0, -Director::getInstance()->getWinSize().height); }

// ---- slide in ----

TransitionSlideInL* TransitionSlideInL::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInL, initWithDuration(t, scene))
}

// A relative move, since both scenes use it from different starting points: in a window 960 wide
// the new one goes from -959.5 to 0 and the old one from 0 to 959.5. The distance must equal the
// offset in initScenes() with its sign turned, or the new scene would not stop at 0.
ActionInterval* TransitionSlideInL::action() {
    return MoveBy::create(_duration, Vec2(Director::getInstance()->getWinSize().width - kSlideAdjust, 0));
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionSlideInL::initScenes() {
    _inScene->setPosition(-(Director::getInstance()->getWinSize().width - kSlideAdjust), 0);
}

void TransitionSlideInL::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    initScenes();
    // action() is called twice to get separate objects; equal duration and easing keep the scenes
    // moving side by side as if joined.
    ActionInterval* in = easeActionWithAction(action());
    ActionInterval* out = easeActionWithAction(action());
    if (in) _inScene->runAction(in);
    if (out) _outScene->runAction(out);
}

TransitionSlideInR* TransitionSlideInR::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInR, initWithDuration(t, scene))
}
// Starts on the right, so action() below has to be negative: 959.5 and -959.5 in a window 960
// wide.
void TransitionSlideInR::initScenes() {
    _inScene->setPosition(Director::getInstance()->getWinSize().width - kSlideAdjust, 0);
}
ActionInterval* TransitionSlideInR::action() {
    return MoveBy::create(_duration, Vec2(-(Director::getInstance()->getWinSize().width - kSlideAdjust), 0));
}

TransitionSlideInB* TransitionSlideInB::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInB, initWithDuration(t, scene))
}
// Starts below the window and moves up: -639.5 and then +639.5 at a height of 640.
void TransitionSlideInB::initScenes() {
    _inScene->setPosition(0, -(Director::getInstance()->getWinSize().height - kSlideAdjust));
}
ActionInterval* TransitionSlideInB::action() {
    return MoveBy::create(_duration, Vec2(0, Director::getInstance()->getWinSize().height - kSlideAdjust));
}

TransitionSlideInT* TransitionSlideInT::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInT, initWithDuration(t, scene))
}
// Starts above the window and moves down, the mirror image of the slide from the bottom.
void TransitionSlideInT::initScenes() {
    _inScene->setPosition(0, Director::getInstance()->getWinSize().height - kSlideAdjust);
}
ActionInterval* TransitionSlideInT::action() {
    return MoveBy::create(_duration, Vec2(0, -(Director::getInstance()->getWinSize().height - kSlideAdjust)));
}

// ---- shrink and grow ----

TransitionShrinkGrow* TransitionShrinkGrow::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionShrinkGrow, initWithDuration(t, scene))
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// Both scales run at the same time over the full duration, unlike the roto-zoom, where one waits
// for the other.
void TransitionShrinkGrow::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    if (ActionInterval* a = easeActionWithAction(ScaleTo::create(_duration, 1.0f))) _inScene->runAction(a);
    if (ActionInterval* b = easeActionWithAction(ScaleTo::create(_duration, 0.01f))) _outScene->runAction(b);
}

// ---- flips ----

namespace {

// A turn about the vertical (angleX 0), horizontal (90) or a slanted axis, as a camera orbit.
struct Flip {
    // Start angle and change for each scene. Forwards, the old scene goes from 0 to 90, which is
    // edge-on, and the new one from 270 to 360, which faces front again. Backwards the old one
    // goes from 0 to -90 and the new one from 90 to 0.
    float inAngleZ, inDeltaZ, outAngleZ, outDeltaZ;
    Flip(bool forwards) {
        inDeltaZ = forwards ? 90.0f : -90.0f;
        inAngleZ = forwards ? 270.0f : 90.0f;
        outDeltaZ = forwards ? 90.0f : -90.0f;
        outAngleZ = 0.0f;
    }
};

// The old scene turns away during the first half, the new one turns in during the second; with
// zoom both also shrink to half on the way.
void runFlip(Scene* in, Scene* out, float duration, const Flip& f, float inAngleX, float outAngleX, bool zoom) {
    const float half = duration / 2.0f;
    // Hidden until its half begins; it would otherwise stand facing front beside the turning old
    // scene.
    in->setVisible(false);
    if (zoom) in->setScale(0.5f);
    FiniteTimeAction* turnIn = OrbitCamera::create(half, 1, 0, f.inAngleZ, f.inDeltaZ, inAngleX, 0);
    FiniteTimeAction* turnOut = OrbitCamera::create(half, 1, 0, f.outAngleZ, f.outDeltaZ, outAngleX, 0);
    if (zoom) {
        turnIn = spawn(turnIn, ScaleTo::create(half, 1.0f));
        turnOut = spawn(turnOut, ScaleTo::create(half, 0.5f));
    }
    // Show and Hide both fall at the halfway point, when the old scene is edge-on, so the swap
    // cannot be seen. The delays make each sequence last the whole duration.
    run(in, seq(DelayTime::create(half), Show::create(), turnIn));
    run(out, seq(turnOut, Hide::create(), DelayTime::create(half)));
}

}  // namespace

// Writes the two create() forms and onEnter() for one flip. forwardsWhen is the bare name of an
// Orientation value; the turn goes forwards when the stored orientation equals it and backwards
// otherwise. The anchors are centred first so that zooming shrinks towards the middle.
#define ENGINE_ORIENTED(Name, forwardsWhen, inAngleX, outAngleX, zoom)                                                \
    Name* Name::create(float t, Scene* s, Orientation o) { ENGINE_CREATE_WITH(Name, initWithDuration(t, s, o)) }      \
    Name* Name::create(float t, Scene* s) { return create(t, s, Orientation::RIGHT_OVER); }                           \
    void Name::onEnter() {                                                                                            \
        TransitionSceneOriented::onEnter();                                                                           \
        if (!hasScenes()) return;                                                                                     \
        centreAnchors(_inScene, _outScene);                                                                           \
        runFlip(_inScene, _outScene, _duration, Flip(_orientation == Orientation::forwardsWhen), inAngleX, outAngleX, \
                zoom);                                                                                                \
    }

// The angular flips slant the incoming scene by -45 and the outgoing one by 45. The last three
// lines repeat the angles of the first three with zoom on.
ENGINE_ORIENTED(TransitionFlipX, RIGHT_OVER, 0.0f, 0.0f, false)
ENGINE_ORIENTED(TransitionFlipY, UP_OVER, 90.0f, 90.0f, false)
ENGINE_ORIENTED(TransitionFlipAngular, RIGHT_OVER, -45.0f, 45.0f, false)
ENGINE_ORIENTED(TransitionZoomFlipX, RIGHT_OVER, 0.0f, 0.0f, true)
ENGINE_ORIENTED(TransitionZoomFlipY, UP_OVER, 90.0f, 90.0f, true)
ENGINE_ORIENTED(TransitionZoomFlipAngular, RIGHT_OVER, -45.0f, 45.0f, true)
#undef ENGINE_ORIENTED

// ---- fade ----

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    ENGINE_CREATE_WITH(TransitionFade, initWithDuration(duration, scene, color))
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

// The colour is kept with alpha 0, as the layer has to start transparent.
bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

// Routes the plain init through the coloured one, so a fade set up without a colour uses black.
bool TransitionFade::initWithDuration(float t, Scene* scene) { return initWithDuration(t, scene, Color3B::BLACK); }

// A layer of the colour covers the old scene, the scenes swap behind it, and it uncovers the new one.
void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    // Clears a layer left from an earlier entry, so that the tag names one child.
    if (getChildByTag(kFadeLayerTag)) removeChildByTag(kFadeLayerTag);
    LayerColor* layer = LayerColor::create(Color4B(_color.r, _color.g, _color.b, 0));
    if (!layer) return;
    layer->setCascadeOpacityEnabled(true);
    // Order 2 places the layer above the scenes, which draw() paints as part of the transition
    // itself.
    addChild(layer, 2, kFadeLayerTag);
    // The new scene is on top by default and would hide the old one during the first half.
    _inScene->setVisible(false);
    const float half = _duration / 2.0f;
    // With a duration of 1 the layer is opaque at 0.5, the scenes swap at that moment, and the
    // layer has cleared again at 1. The callback uses this, which holds because the layer is a
    // child and onExit() removes it.
    run(layer, seq(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }), FadeOut::create(half)));
}

void TransitionFade::onExit() {
    if (getChildByTag(kFadeLayerTag)) removeChildByTag(kFadeLayerTag);
    TransitionScene::onExit();
}

// ---- tiles, splits and fades of tiles ----

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionTurnOffTiles, initWithDuration(t, scene))
}

// Returns the action as it came: no easing unless a subclass overrides this.
ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

// The old scene's tiles switch off one by one over the new scene.
void TransitionTurnOffTiles::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    // Twelve rows, with columns to match the window. After the last tile the grid is hidden before
    // StopGrid ends the effect; in the other order the old scene could show whole again for a
    // moment.
    auto* tiles = TurnOffTiles::create(_duration, tileGridSize(12.0f));
    if (ActionInterval* eased = easeActionWithAction(tiles))
        run(gridOver(_outScene), seq(eased, Hide::create(), StopGrid::create()));
}

TransitionSplitCols* TransitionSplitCols::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSplitCols, initWithDuration(t, scene))
}

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2.0f, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.0f);
}

// The old scene splits apart; the scenes swap; the new one closes up.
void TransitionSplitCols::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    ActionInterval* split = action();
    // The reverse is taken from the plain split and eased separately, so the opening and the
    // closing both start and end gently. If any of the actions is missing no effect runs, and the
    // timed hand-over still takes place.
    ActionInterval* back = split ? split->reverse() : nullptr;
    ActionInterval* easedSplit = split ? easeActionWithAction(split) : nullptr;
    ActionInterval* easedBack = back ? easeActionWithAction(back) : nullptr;
    if (!easedSplit || !easedBack) return;
    NodeGrid* grid = gridOver(_outScene);
    // Visibility and grid target change in the same step. From then on the grid draws the new
    // scene, so draw() skips it, and the old scene is hidden. _grid is checked because onExit()
    // clears it.
    auto* swap = CallFunc::create([this] {
        hideOutShowIn();
        if (_grid) _grid->setTarget(_inScene);
    });
    // No Hide before StopGrid here: the grid ends on the new scene, which must stay in view.
    run(grid, seq(seq(easedSplit, swap), easedBack, StopGrid::create()));
}

TransitionSplitRows* TransitionSplitRows::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSplitRows, initWithDuration(t, scene))
}

// The one difference from the columns; the swap, easing and timing are inherited.
ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2.0f, 3); }

TransitionFadeTR* TransitionFadeTR::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionFadeTR, initWithDuration(t, scene))
}

// The subclasses replace this to choose where the wave starts; the grid size comes from onEnter().
ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

// The old scene's tiles fade out in a wave (from the corner, the bottom, the top: the subclasses)
// over the new scene.
void TransitionFadeTR::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    // Null is checked before easing, so an override of the easing gets a real action. As with the
    // tiles above, the grid is hidden before the effect stops.
    ActionInterval* wave = actionWithSize(tileGridSize(12.0f));
    if (ActionInterval* eased = wave ? easeActionWithAction(wave) : nullptr)
        run(gridOver(_outScene), seq(eased, Hide::create(), StopGrid::create()));
}

TransitionFadeBL* TransitionFadeBL::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionFadeBL, initWithDuration(t, scene))
}
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }

TransitionFadeUp* TransitionFadeUp::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionFadeUp, initWithDuration(t, scene))
}
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }

TransitionFadeDown* TransitionFadeDown::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionFadeDown, initWithDuration(t, scene))
}
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

// ---- page turn ----

TransitionPageTurn* TransitionPageTurn::create(float t, Scene* scene, bool backwards) {
    ENGINE_CREATE_WITH(TransitionPageTurn, initWithDuration(t, scene, backwards))
}

// _back is set before the base init, because that calls sceneOrder(), which reads it to decide
// which scene lies on top.
bool TransitionPageTurn::initWithDuration(float t, Scene* scene, bool backwards) {
    _back = backwards;
    return TransitionScene::initWithDuration(t, scene);
}

// Backwards is the same turn played in reverse time, so the page starts turned away and ends flat.
ActionInterval* TransitionPageTurn::actionWithSize(const Size& vector) {
    if (_back) return ReverseTime::create(PageTurn3D::create(_duration, vector));
    return PageTurn3D::create(_duration, vector);
}

// The page of the old scene turns away over the new one, or, backwards, the new one turns back in.
void TransitionPageTurn::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    // A finer grid than the tile effects use, as the page has to bend: 24 by 16 in a window of 960
    // by 640.
    ActionInterval* turn = actionWithSize(tileGridSize(16.0f));
    if (!turn) return;
    if (_back) {
        // The new scene stays hidden until the actions take their first step; it lies on top and
        // would otherwise be seen flat before the turn begins. Both the grid and the scene are
        // then shown.
        _inScene->setVisible(false);
        run(gridOver(_inScene), seq(Show::create(), turn, StopGrid::create()));
        run(_inScene, Show::create());
    } else {
        run(gridOver(_outScene), seq(turn, Hide::create(), StopGrid::create()));
    }
}

// ---- progress ----

TransitionProgress* TransitionProgress::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionProgress, initWithDuration(t, scene))
}

// The default wipe: a full picture of the old scene shrinks to nothing. InOut overrides this to
// grow the new scene's picture instead.
void TransitionProgress::setupTransition() {
    _sceneToBeModified = _outScene;
    _from = 100.0f;
    _to = 0.0f;
}

void TransitionProgress::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    // Has to come before the picture is taken, as it chooses the scene and the range.
    setupTransition();
    Director* director = Director::getInstance();
    const Size px = director->getWinSizeInPixels();
    const Size win = director->getWinSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(px.width), static_cast<int>(px.height));
    if (!picture || !picture->getSprite()) {
        log("TransitionProgress: no picture of the scene; the transition hands over without its wipe");
        return;
    }
    // The picture is taken once, opaque: what the scene leaves empty shows black, as on screen.
    picture->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    // Between begin and end the scene is drawn into the texture instead of the window. It must
    // still be visible at this point, so hiding comes afterwards.
    _sceneToBeModified->visit();
    picture->end();
    // The scene pictured is not drawn itself while the wipe runs.
    if (_sceneToBeModified == _outScene)
        hideOutShowIn();
    else
        _inScene->setVisible(false);
    Sprite* sprite = picture->getSprite();
    ProgressTimer* wipe = makeWipe(sprite);
    // The base class always leaves here: its new scene is already showing and the remaining time
    // simply passes.
    if (!wipe) return;
    wipe->setAnchorPoint(Vec2(0.5f, 0.5f));
    wipe->setPosition(Vec2(win.width / 2, win.height / 2));
    // Set at once, so that a frame drawn before the action's first step already shows the starting
    // amount.
    wipe->setPercentage(_from);
    run(wipe, ProgressFromTo::create(_duration, _from, _to));
    addChild(wipe, 2, kWipeTag);
}

void TransitionProgress::onExit() {
    removeChildByTag(kWipeTag, true);
    // Ended early (another scene replaced the transition): the new scene is not left hidden.
    if (_inScene) _inScene->setVisible(true);
    // A borrowed pointer to one of the two scenes, dropped once the wipe is over.
    _sceneToBeModified = nullptr;
    TransitionScene::onExit();
}

namespace {
// A sweep around the centre of the picture; reverse selects the direction. Null if the timer
// cannot be made, which onEnter() takes as no wipe.
ProgressTimer* radialWipe(Sprite* picture, bool reverse) {
    ProgressTimer* wipe = ProgressTimer::create(picture);
    if (!wipe) return nullptr;
    wipe->setType(ProgressTimer::Type::RADIAL);
    wipe->setReverseDirection(reverse);
    wipe->setMidpoint(Vec2(0.5f, 0.5f));
    return wipe;
}

// midpoint is the spot the bar shrinks towards or grows from, in fractions of the picture. rate
// says which axes change: a 0 keeps that side at full length.
ProgressTimer* barWipe(Sprite* picture, const Vec2& midpoint, const Vec2& rate) {
    ProgressTimer* wipe = ProgressTimer::create(picture);
    if (!wipe) return nullptr;
    wipe->setType(ProgressTimer::Type::BAR);
    wipe->setMidpoint(midpoint);
    wipe->setBarChangeRate(rate);
    return wipe;
}
}  // namespace

// These onEnter() methods only forward to TransitionProgress; what tells the wipes apart is
// makeWipe(), and for InOut also setupTransition().
ENGINE_TIMED_TRANSITION(TransitionProgressRadialCCW, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressRadialCW, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressHorizontal, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressVertical, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressInOut, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressOutIn, TransitionProgress)

// The old scene's picture shrinks: an anticlockwise or clockwise sweep around the centre, a bar
// towards the right or towards the bottom, or a rectangle towards the centre; InOut grows the new
// scene's picture from the centre instead.
ProgressTimer* TransitionProgressRadialCCW::makeWipe(Sprite* picture) { return radialWipe(picture, false); }
ProgressTimer* TransitionProgressRadialCW::makeWipe(Sprite* picture) { return radialWipe(picture, true); }
// The midpoint is on the right edge and only the width changes, so at 50 percent the right half of
// the old picture is left.
ProgressTimer* TransitionProgressHorizontal::makeWipe(Sprite* picture) {
    return barWipe(picture, Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f));
}
// The midpoint is at the bottom and only the height changes, so at 50 percent the lower half is
// left.
ProgressTimer* TransitionProgressVertical::makeWipe(Sprite* picture) {
    return barWipe(picture, Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
}
// Both sides change about the centre. The bar is the same for InOut below; the percentage falls
// here and rises there.
ProgressTimer* TransitionProgressOutIn::makeWipe(Sprite* picture) {
    return barWipe(picture, Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
}
ProgressTimer* TransitionProgressInOut::makeWipe(Sprite* picture) {
    return barWipe(picture, Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
}

// At 0 percent nothing of the picture shows and the old scene is seen whole; at 100 it covers the
// old scene completely.
void TransitionProgressInOut::setupTransition() {
    _sceneToBeModified = _inScene;
    _from = 0.0f;
    _to = 100.0f;
}

#undef ENGINE_TIMED_TRANSITION
#undef ENGINE_TRANSITION_CREATE

}  // namespace engine
