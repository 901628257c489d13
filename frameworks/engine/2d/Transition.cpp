#include "2d/Transition.h"

#include "2d/ActionCreate.h"
#include "2d/ActionEase.h"
#include "2d/ActionInterval.h"
#include "2d/ActionPageTurn3D.h"
#include "2d/ActionTiledGrid.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/Log.h"
#include "base/Scheduler.h"

namespace engine {
namespace {
constexpr const char* kFinishKey = "TransitionScene::finish";
constexpr float kSlideAdjust = 0.5f;
}  // namespace

// ---- TransitionScene ----

TransitionScene* TransitionScene::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionScene, initWithDuration(t, scene))
}

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene) {
        log("TransitionScene: the incoming scene is null");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = t;
    scene->retain();
    if (_inScene) _inScene->release();
    _inScene = scene;
    Scene* running = Director::getInstance()->getRunningScene();
    // Without a running scene the transition goes from an empty one.
    Scene* out = running ? running : Scene::create();
    out->retain();
    if (_outScene) _outScene->release();
    _outScene = out;
    if (_inScene == _outScene) {
        log("TransitionScene: the incoming scene must differ from the running scene");
        return false;
    }
    sceneOrder();
    return true;
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    if (!hasScenes()) return;
    if (_isInSceneOnTop) {
        _outScene->visit(renderer, transform, flags);
        _inScene->visit(renderer, transform, flags);
    } else {
        _inScene->visit(renderer, transform, flags);
        _outScene->visit(renderer, transform, flags);
    }
}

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
    // The scene change happens on the next pass, outside the current update.
    _scheduler->schedule([this](float dt) { setNewScene(dt); }, this, 0.0f, 0, 0.0f, false, "TransitionScene::new");
}

void TransitionScene::setNewScene(float) {
    _scheduler->unschedule("TransitionScene::new", this);
    Director* director = Director::getInstance();
    _isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn() {
    if (!hasScenes()) return;
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!hasScenes()) {
        log("TransitionScene: entered without its scenes");
        return;
    }
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    _scheduler->schedule([this](float) { finish(); }, this, _duration, 0, 0.0f, false, kFinishKey);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (!hasScenes()) return;
    _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene && _outScene) _outScene->cleanup();
}

// ---- TransitionSceneOriented ----

TransitionSceneOriented* TransitionSceneOriented::create(float t, Scene* scene, Orientation orientation) {
    ENGINE_CREATE_WITH(TransitionSceneOriented, initWithDuration(t, scene, orientation))
}

bool TransitionSceneOriented::initWithDuration(float t, Scene* scene, Orientation orientation) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _orientation = orientation;
    return true;
}

// ---- simple timed transitions ----

#define ENGINE_TIMED_TRANSITION(Name, Base)                                                            \
    Name* Name::create(float t, Scene* scene) { ENGINE_CREATE_WITH(Name, initWithDuration(t, scene)) } \
    void Name::onEnter() { Base::onEnter(); }

ENGINE_TIMED_TRANSITION(TransitionRotoZoom, TransitionScene)
ENGINE_TIMED_TRANSITION(TransitionJumpZoom, TransitionScene)
ENGINE_TIMED_TRANSITION(TransitionCrossFade, TransitionScene)

// ---- move in ----

TransitionMoveInL* TransitionMoveInL::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionMoveInL, initWithDuration(t, scene))
}

ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2(0, 0)); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionMoveInL::initScenes() { _inScene->setPosition(-Director::getInstance()->getWinSize().width, 0); }

void TransitionMoveInL::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    initScenes();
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
    ActionInterval* in = easeActionWithAction(action());
    ActionInterval* out = easeActionWithAction(action());
    if (in) _inScene->runAction(in);
    if (out) _outScene->runAction(out);
}

TransitionSlideInR* TransitionSlideInR::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInR, initWithDuration(t, scene))
}
void TransitionSlideInR::initScenes() {
    _inScene->setPosition(Director::getInstance()->getWinSize().width - kSlideAdjust, 0);
}
ActionInterval* TransitionSlideInR::action() {
    return MoveBy::create(_duration, Vec2(-(Director::getInstance()->getWinSize().width - kSlideAdjust), 0));
}

TransitionSlideInB* TransitionSlideInB::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInB, initWithDuration(t, scene))
}
void TransitionSlideInB::initScenes() {
    _inScene->setPosition(0, -(Director::getInstance()->getWinSize().height - kSlideAdjust));
}
ActionInterval* TransitionSlideInB::action() {
    return MoveBy::create(_duration, Vec2(0, Director::getInstance()->getWinSize().height - kSlideAdjust));
}

TransitionSlideInT* TransitionSlideInT::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSlideInT, initWithDuration(t, scene))
}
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

void TransitionShrinkGrow::onEnter() {
    TransitionScene::onEnter();
    if (!hasScenes()) return;
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    if (ActionInterval* a = easeActionWithAction(ScaleTo::create(_duration, 1.0f))) _inScene->runAction(a);
    if (ActionInterval* b = easeActionWithAction(ScaleTo::create(_duration, 0.01f))) _outScene->runAction(b);
}

// ---- flips ----

#define ENGINE_ORIENTED(Name)                                                                                    \
    Name* Name::create(float t, Scene* s, Orientation o) { ENGINE_CREATE_WITH(Name, initWithDuration(t, s, o)) } \
    Name* Name::create(float t, Scene* s) { return create(t, s, Orientation::RIGHT_OVER); }                      \
    void Name::onEnter() { TransitionSceneOriented::onEnter(); }

ENGINE_ORIENTED(TransitionFlipX)
ENGINE_ORIENTED(TransitionFlipY)
ENGINE_ORIENTED(TransitionFlipAngular)
ENGINE_ORIENTED(TransitionZoomFlipX)
ENGINE_ORIENTED(TransitionZoomFlipY)
ENGINE_ORIENTED(TransitionZoomFlipAngular)
#undef ENGINE_ORIENTED

// ---- fade ----

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    ENGINE_CREATE_WITH(TransitionFade, initWithDuration(duration, scene, color))
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TransitionFade::initWithDuration(float t, Scene* scene) { return initWithDuration(t, scene, Color3B::BLACK); }

void TransitionFade::onEnter() { TransitionScene::onEnter(); }

// ---- tiles, splits and fades of tiles ----

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionTurnOffTiles, initWithDuration(t, scene))
}

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionTurnOffTiles::onEnter() { TransitionScene::onEnter(); }

TransitionSplitCols* TransitionSplitCols::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSplitCols, initWithDuration(t, scene))
}

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2.0f, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.0f);
}

void TransitionSplitCols::onEnter() { TransitionScene::onEnter(); }

TransitionSplitRows* TransitionSplitRows::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionSplitRows, initWithDuration(t, scene))
}

ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2.0f, 3); }

TransitionFadeTR* TransitionFadeTR::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionFadeTR, initWithDuration(t, scene))
}

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionFadeTR::onEnter() { TransitionScene::onEnter(); }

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

bool TransitionPageTurn::initWithDuration(float t, Scene* scene, bool backwards) {
    _back = backwards;
    return TransitionScene::initWithDuration(t, scene);
}

ActionInterval* TransitionPageTurn::actionWithSize(const Size& vector) {
    if (_back) return ReverseTime::create(PageTurn3D::create(_duration, vector));
    return PageTurn3D::create(_duration, vector);
}

void TransitionPageTurn::onEnter() { TransitionScene::onEnter(); }

// ---- progress ----

TransitionProgress* TransitionProgress::create(float t, Scene* scene) {
    ENGINE_CREATE_WITH(TransitionProgress, initWithDuration(t, scene))
}

void TransitionProgress::onEnter() {
    TransitionScene::onEnter();
    _to = 100.0f;
    _from = 0.0f;
    _sceneToBeModified = _outScene;
}

void TransitionProgress::onExit() {
    _sceneToBeModified = nullptr;
    TransitionScene::onExit();
}

ENGINE_TIMED_TRANSITION(TransitionProgressRadialCCW, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressRadialCW, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressHorizontal, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressVertical, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressInOut, TransitionProgress)
ENGINE_TIMED_TRANSITION(TransitionProgressOutIn, TransitionProgress)
#undef ENGINE_TIMED_TRANSITION

}  // namespace engine
