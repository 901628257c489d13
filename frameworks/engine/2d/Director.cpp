/*
 * Owns the scheduler, action manager, event dispatcher, renderer and scene stack, and drives them
 * one frame at a time. Scene calls such as pushScene and replaceScene only change the stack and
 * note the next scene; the frame switches to it between the updates and the drawing. A frame runs
 * actions, scheduler and physics, then renders the running scene and the notification node and
 * shows the result. Ending and restarting are flags too, acted on at the start of the next main
 * loop. The matrix stacks keep at least one matrix each, which the drawing code reads from the
 * top.
 */
#include "2d/Director.h"

#include <cmath>

#include "2d/ActionManager.h"
#include "2d/EventDispatcher.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"
#include "platform/GLContext.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {
Director* g_director = nullptr;

FrameHost* directorAsHost() { return Director::getInstance(); }

// The layers below reach the director only as their FrameHost: in place before main in every
// program that links the director.
struct InstallHost {
    // Hands over the function's address only, so no director is built before main; the first call
    // through it does that.
    InstallHost() { FrameHost::setProvider(&directorAsHost); }
} g_installHost;
}  // namespace

const char* const Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* const Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* const Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* const Director::EVENT_AFTER_UPDATE = "director_after_update";

Director* Director::getInstance() {
    if (!g_director) {
        // The pointer and the current host are set before init, so code that init reaches and that
        // asks for the director gets this one instead of building a second.
        g_director = new Director();
        FrameHost::setCurrent(g_director);
        g_director->init();
    }
    return g_director;
}

void Director::destroyInstance() {
    Director* d = g_director;
    if (!d) return;
    // File work still running hands its callbacks to this director: let it finish first.
    FileUtils::getInstance()->waitForAsyncTasks();
    // Scenes and nodes still reach the director while they go; keep it reachable until then.
    d->purgeScenes();
    FrameHost::setCurrent(nullptr);
    g_director = nullptr;
    // Drops the reference from new. If someone else still holds one, the object outlives this
    // call, but getInstance would already make a new director.
    d->release();
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _renderer(new Renderer()) {}

bool Director::init() {
    setDefaultValues();
    _paused = false;
    _invalid = false;
    _totalFrames = 0;
    // Creates the projection stack list before anything can ask for entry 0 of it.
    initProjectionMatrixStack(1);
    resetMatrixStack();
    return true;
}

Director::~Director() {
    // Scenes go first, while the action manager, dispatcher and scheduler they use are still
    // alive. After destroyInstance this finds nothing left to do.
    purgeScenes();
    if (_notificationNode) _notificationNode->release();
    if (_textureCache) _textureCache->release();
    if (_openGLView) _openGLView->release();
    _actionManager->release();
    _eventDispatcher->release();
    _renderer->release();
    if (_scheduler) _scheduler->release();
}

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    scheduler->retain();
    Scheduler* old = _scheduler;
    {
        // The mutex covers just the pointer swap. The old scheduler is released after it is
        // unlocked, so its destructor does not run with the mutex held.
        std::lock_guard<std::mutex> lock(FrameHost::handOverMutex());
        _scheduler = scheduler;
    }
    if (old) old->release();
}

void Director::setActionManager(ActionManager* actionManager) {
    // Null is ignored, so the pointer stays usable without checks elsewhere, as in drawScene.
    if (!actionManager || actionManager == _actionManager) return;
    actionManager->retain();
    _actionManager->release();
    _actionManager = actionManager;
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == _eventDispatcher) return;
    dispatcher->retain();
    _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

TextureCache* Director::getTextureCache() {
    // Made on first request. The cleanup code tests the pointer directly, so purging does not
    // create a cache just to empty it.
    if (!_textureCache) _textureCache = new TextureCache();
    return _textureCache;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _openGLView) return;
    if (view) view->retain();
    if (_openGLView) _openGLView->release();
    _openGLView = view;
    if (view) {
        // The design size becomes the window size, and the projection has to be rebuilt from it.
        // Without a view the last size is kept.
        _winSizeInPoints = view->getDesignResolutionSize();
        setProjection(_projection);
    }
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: the scene is null");
        return;
    }
    if (_runningScene) {
        log("Director::runWithScene: a scene is already running; use replaceScene");
        return;
    }
    // The scene is only noted here and becomes the running one in the next drawn frame.
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: the scene is null");
        return;
    }
    // The outgoing scene stays on the stack below and may come back, so it is exited but not
    // cleaned up.
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: the scene is null");
        return;
    }
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // Asking twice for the same scene in one frame must not clean up the very scene that is about
    // to run.
    if (scene == _nextScene) return;
    // An earlier request that has not been shown yet is dropped. Replacing A by B and then by C in
    // one frame cleans up B here, and C takes B's place on the stack.
    if (_nextScene) {
        if (_nextScene->isRunning()) _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    // The top slot: with three scenes on the stack the index is 2, and the two below stay as they
    // are.
    size_t index = _scenesStack.size() - 1;
    _sendCleanupToScene = true;
    // Holds the scene between erase and insert, in case it is the one that erase takes out.
    scene->retain();
    _scenesStack.erase(index);
    _scenesStack.insert(index, scene);
    scene->release();
    _nextScene = scene;
}

void Director::popScene() {
    if (!_runningScene) {
        log("Director::popScene: no running scene");
        return;
    }
    // The popped scene is still held by the reference setNextScene took, so it keeps running until
    // the switch.
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.back();
    }
}

// The level is the number of scenes to keep. With A, B, C, D stacked and D running, level 2 pops
// D, cleans up C and makes B next. Level 0 ends the director; a negative level, or one not below
// the stack size, changes nothing.
void Director::popToSceneStackLevel(int level) {
    if (!_runningScene) {
        log("Director::popToSceneStackLevel: no running scene");
        return;
    }
    ssize_t count = static_cast<ssize_t>(_scenesStack.size());
    if (level == 0) {
        end();
        return;
    }
    if (level < 0 || level >= count) return;
    Scene* first = _scenesStack.back();
    // The running scene is popped without cleanup, because setNextScene exits it and cleans it up
    // at the switch. Level is at least 1 and below count, so one scene or more remains under it.
    if (first == _runningScene) {
        _scenesStack.popBack();
        --count;
        first = _scenesStack.back();
    }
    // Scenes above the level that are not running are cleaned up here.
    while (count > level) {
        Scene* current = _scenesStack.back();
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        _scenesStack.popBack();
        --count;
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

// Needs a non-null next scene, which drawScene checks before calling.
void Director::setNextScene() {
    bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    bool newIsTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;
    Scene* previous = _runningScene;
    // A transition finishes the exit of the outgoing scene itself.
    if (!newIsTransition && previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (_sendCleanupToScene) previous->cleanup();
    }
    _runningScene = _nextScene;
    // The new scene is retained before the previous one is released, so the switch also works when
    // both are the same object.
    _runningScene->retain();
    _nextScene = nullptr;
    if (previous) previous->release();
    // When the outgoing scene is a transition, the enter calls for the incoming scene are left to
    // it; repeating them here would enter the scene twice.
    if (!runningIsTransition && _runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::purgeScenes() {
    if (_runningScene) {
        Scene* scene = _runningScene;
        // Cleared before the exit calls, so callbacks see no running scene and a nested purge does
        // not exit it again.
        _runningScene = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    _nextScene = nullptr;
    _scenesStack.clear();
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) return;
    if (_notificationNode) {
        if (_notificationNode->isRunning()) _notificationNode->onExit();
        _notificationNode->release();
    }
    _notificationNode = node;
    if (node) {
        node->retain();
        // This node belongs to no scene, so nothing else would enter it. It is entered at once and
        // drawn after the running scene in drawScene.
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

// ---- frames ----

void Director::mainLoop() {
    auto now = std::chrono::steady_clock::now();
    // The first frame has nothing to measure from and gets 0. The clock is steady, so changing the
    // system time does not make a frame jump.
    float dt = _hasLastFrame ? std::chrono::duration<float>(now - _lastFrame).count() : 0.0f;
    _lastFrame = now;
    _hasLastFrame = true;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    // Ending is done here, between frames, so scenes are not destroyed while their own update is
    // still on the call stack. It is tested before a restart and sets _ended, after which later
    // calls return without drawing.
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        _ended = true;
        purgeScenes();
        stopAnimation();
        PoolManager::getInstance()->getCurrentPool()->clear();
        return;
    }
    if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
        return;
    }
    if (_ended || _invalid) return;
    drawScene(dt);
    // Objects autoreleased during the frame live until this point; whoever needs one longer has to
    // retain it.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene() {
    auto now = std::chrono::steady_clock::now();
    float dt = _hasLastFrame ? std::chrono::duration<float>(now - _lastFrame).count() : 0.0f;
    _lastFrame = now;
    _hasLastFrame = true;
    drawScene(dt);
}

// Runs one whole frame. Pausing skips only the update steps: a scene switch, the drawing and the
// buffer swap still take place.
void Director::drawScene(float dt) {
    if (_nextDeltaTimeZero) {
        dt = 0.0f;
        _nextDeltaTimeZero = false;
    }
    // A negative time counts as 0, and 0 gives a frame rate of 0 instead of a division by zero. A
    // step of 0.02 seconds gives 50.
    _deltaTime = dt < 0.0f ? 0.0f : dt;
    _secondsPerFrame = _deltaTime;
    _frameRate = _deltaTime > 0.0f ? 1.0f / _deltaTime : 0.0f;
    ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine();
    if (se) se->beforeFrame();
    if (!_paused) {
        // Wrapped in a function so that a script engine can run the steps inside its own frame
        // handling; without an engine they run directly.
        auto steps = [this] {
            // Actions step first, as the engine's system-priority update does.
            _actionManager->update(_deltaTime * _scheduler->getTimeScale());
            _scheduler->update(_deltaTime);
            // Physics gets the scaled time, like the actions, while the scheduler is handed the
            // plain one. At time scale 0.5 a frame of 0.02 seconds moves actions and physics by
            // 0.01.
            if (_runningScene) _runningScene->stepPhysicsAndNavigation(_deltaTime * _scheduler->getTimeScale());
        };
        if (se)
            se->runFrameSteps(steps);
        else
            steps();
    }
    // After the updates and before the drawing, so a scene requested during this frame's update is
    // already the one drawn.
    if (_nextScene) setNextScene();
    // Clear, queue what the scene shows, draw it, show it. Without a GL context the same runs and
    // only nothing is drawn.
    _renderer->resetStats();
    if (_openGLView) {
        setViewport();
        _renderer->clearTarget(_clearColor);
    }
    _renderer->setProjection(getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
    // A copy, because rendering may push onto the stack, and a growing vector would move the
    // matrix away from under a reference.
    const Mat4 modelView = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // The running scene draws once for each of its cameras, each with its own projection.
    if (_runningScene) _runningScene->render(_renderer, nullptr, nullptr, 1);
    // The scene's cameras set projections of their own, so the director's is put back before the
    // notification node is queued.
    _renderer->setProjection(getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
    if (_notificationNode) _notificationNode->visit(_renderer, modelView, 0);
    _renderer->render();
    if (_eventDispatcher->hasEventListener(EVENT_AFTER_DRAW)) _eventDispatcher->dispatchCustomEvent(EVENT_AFTER_DRAW);
    if (_openGLView && GLContext::isCurrent()) _openGLView->swapBuffers();
    ++_totalFrames;
}

void Director::pause() {
    if (_paused) return;
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    _paused = false;
    // The next frame counts as 0 seconds, so the time spent paused does not reach actions and the
    // scheduler as one large step.
    _nextDeltaTimeZero = true;
}

// Empties everything the old game left and announces the restart last, so the script side starts
// again with no scenes, actions, listeners or scheduled calls.
void Director::restartDirector() {
    purgeScenes();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->unscheduleAll();
    // File work still running would hand its script callbacks over after they are cleared here,
    // to run against the next script engine: let it finish first.
    FileUtils::getInstance()->waitForAsyncTasks();
    _scheduler->removeAllFunctionsToBePerformedInEngineThread();
    if (_textureCache) _textureCache->removeAllTextures();
    PoolManager::getInstance()->getCurrentPool()->clear();
    _paused = false;
    // Forgets the last frame time, so the time taken by the restart is not measured as part of the
    // next frame.
    _hasLastFrame = false;
    resetMatrixStack();
    ScriptEvent event(kRestartGame, nullptr);
    ScriptEngineManager::sendEvent(&event);
}

// Draws just the scene, without updates, scene switch or buffer swap. The scene is dereferenced
// unchecked, so it must not be null.
void Director::renderScene(Scene* scene, Renderer* renderer) {
    scene->render(renderer, Mat4::identityMatrix(), nullptr);
}

void Director::dispatchInputEvent(Event* event) {
    if (event && _eventDispatcher) _eventDispatcher->dispatchEvent(event);
}

// ---- sizes and projection ----

Size Director::getWinSizeInPixels() const { return _winSizeInPoints * _contentScaleFactor; }

// Without a view the whole window size counts as visible, with its origin at zero.
Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : _winSizeInPoints; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2(); }

Rect Director::getSafeAreaRect() const {
    return _openGLView ? _openGLView->getSafeAreaRect() : Rect(getVisibleOrigin(), getVisibleSize());
}

// Flips y between an origin at the top and one at the bottom: with a height of 640, y 100 becomes
// 540. The flip is its own inverse, so convertToUI uses the same formula.
Vec2 Director::convertToGL(const Vec2& point) const { return Vec2(point.x, _winSizeInPoints.height - point.y); }

Vec2 Director::convertToUI(const Vec2& point) const { return Vec2(point.x, _winSizeInPoints.height - point.y); }

// The divisor is twice the tangent of 30 degrees, so from this distance a 60 degree view covers
// exactly the window height at z = 0. A height of 640 gives about 554.26.
float Director::getZEye() const { return _winSizeInPoints.height / 1.154700538379252f; }

void Director::setContentScaleFactor(float scaleFactor) {
    // Written as a negated comparison so that NaN is refused as well as zero and negative factors.
    if (!(scaleFactor > 0.0f)) {
        log("Director::setContentScaleFactor: invalid factor");
        return;
    }
    _contentScaleFactor = scaleFactor;
}

namespace {
// A perspective projection (vertical field of view in degrees), GL's convention.
Mat4 perspective(float fovY, float aspect, float zNear, float zFar) {
    // Dividing by 360 halves the angle and turns it into radians in one step: 60 degrees gives the
    // tangent of 30 degrees, so f is about 1.732.
    const float f = 1.0f / std::tan(fovY * 3.14159265358979f / 360.0f);
    Mat4 m;
    // Clears the matrix first, because the last element has to be 0 in a perspective matrix.
    for (float& v : m.m) v = 0.0f;
    m.m[0] = f / aspect;
    m.m[5] = f;
    m.m[10] = (zFar + zNear) / (zNear - zFar);
    // Makes w equal to -z, so a point 10 in front of the eye, at z = -10, is divided by 10.
    m.m[11] = -1.0f;
    m.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    return m;
}

// The view from eye towards center, up along +y.
Mat4 lookAt(const Vec3& eye, const Vec3& center) {
    // Eye and center must differ, and the direction must not be vertical, or one of the two
    // lengths below is 0. setProjection looks straight along -z, which gives the side (1, 0, 0)
    // and the up vector (0, 1, 0).
    Vec3 f(center.x - eye.x, center.y - eye.y, center.z - eye.z);
    const float fl = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    f = Vec3(f.x / fl, f.y / fl, f.z / fl);
    // side = f x up, up = (0, 1, 0)
    Vec3 side(-f.z, 0.0f, f.x);
    const float sl = std::sqrt(side.x * side.x + side.z * side.z);
    side = Vec3(side.x / sl, 0.0f, side.z / sl);
    const Vec3 up(side.y * f.z - side.z * f.y, side.z * f.x - side.x * f.z, side.x * f.y - side.y * f.x);
    // The last row is not written below, so this relies on a new Mat4 being the identity.
    Mat4 m;
    m.m[0] = side.x, m.m[4] = side.y, m.m[8] = side.z;
    m.m[1] = up.x, m.m[5] = up.y, m.m[9] = up.z;
    m.m[2] = -f.x, m.m[6] = -f.y, m.m[10] = -f.z;
    m.m[12] = -(side.x * eye.x + side.y * eye.y + side.z * eye.z);
    m.m[13] = -(up.x * eye.x + up.y * eye.y + up.z * eye.z);
    m.m[14] = f.x * eye.x + f.y * eye.y + f.z * eye.z;
    return m;
}
}  // namespace

// Rebuilds the base matrices from the window size and tells listeners. CUSTOM leaves the
// projection matrix to the caller, but the model-view matrix is reset to identity all the same.
void Director::setProjection(Projection projection) {
    _projection = projection;
    const Size& size = _winSizeInPoints;
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (size.width > 0 && size.height > 0 && projection != Projection::CUSTOM) {
        // One unit is one point here, with the origin at the bottom left. In a 960 by 640 window
        // the point (480, 320) lands in the middle of the view.
        if (projection == Projection::_2D) {
            loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
                       Mat4::createOrthographic(0, size.width, 0, size.height, -1024, 1024));
        } else {
            const float zeye = getZEye();
            const Mat4 view =
                lookAt(Vec3(size.width / 2, size.height / 2, zeye), Vec3(size.width / 2, size.height / 2, 0));
            // At z = 0 this shows the same area as the 2D projection. For 960 by 640, a point 480
            // right of the centre gives 480 * 1.1547 / 554.26, which is 1, the right edge. The far
            // plane lies half a window height behind z = 0, at about 874.26 from the eye.
            loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
                       perspective(60.0f, size.width / size.height, 10.0f, zeye + size.height / 2) * view);
        }
    } else if (projection != Projection::CUSTOM) {
        // Without a usable size the aspect ratio would divide by zero, so the projection stays at
        // identity until a view brings a size.
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }
    if (_eventDispatcher && _eventDispatcher->hasEventListener(EVENT_PROJECTION_CHANGED))
        _eventDispatcher->dispatchCustomEvent(EVENT_PROJECTION_CHANGED);
}

void Director::setViewport() {
    if (_openGLView) _openGLView->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
}

void Director::setDefaultValues() {
    _animationInterval = 1.0f / 60.0f;
    _displayStats = false;
    // Only the kind is recorded here; its matrix is computed when setProjection runs, for instance
    // once a view is set.
    _projection = Projection::DEFAULT;
    _depthTest = false;
    _alphaBlending = true;
}

void Director::purgeCachedData() {
    if (_textureCache) _textureCache->removeUnusedTextures();
}

// ---- matrix stacks ----

std::vector<Mat4>* Director::stackFor(MATRIX_STACK_TYPE type) {
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
        return &_modelViewMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
        // The projection type means stack 0, the same one the indexed projection methods reach
        // with index 0.
        return &_projectionMatrixStackList[0];
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
        return &_textureMatrixStack;
    }
    // A number cast to the enum can match none of the cases. The callers below test for null, so
    // such a call changes nothing and getMatrix returns the identity.
    log("Director: unknown matrix stack %d", static_cast<int>(type));
    return nullptr;
}

const std::vector<Mat4>* Director::stackFor(MATRIX_STACK_TYPE type) const {
    // The cast is harmless because the other overload only picks a member's address and writes to
    // no stack.
    return const_cast<Director*>(this)->stackFor(type);
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    // Copies the top, so later changes apply to the copy and popMatrix brings the old matrix back.
    if (auto* s = stackFor(type)) s->push_back(s->back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    auto* s = stackFor(type);
    if (!s) return;
    // The base matrix stays, because the other methods call back() without checking for an empty
    // stack.
    if (s->size() <= 1) {
        log("Director::popMatrix: the stack holds only its base matrix");
        return;
    }
    s->pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) {
    if (auto* s = stackFor(type)) s->back().setIdentity();
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    if (auto* s = stackFor(type)) s->back() = mat;
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    // The new matrix goes on the right, so with column vectors it acts on a point before what was
    // already on the stack.
    if (auto* s = stackFor(type)) s->back() *= mat;
}

// The reference points into the stack. A push can move the elements, so copy the matrix if it has
// to survive one.
const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    const auto* s = stackFor(type);
    return s ? s->back() : Mat4::identityMatrix();
}

void Director::resetMatrixStack() {
    _modelViewMatrixStack.assign(1, Mat4());
    _textureMatrixStack.assign(1, Mat4());
    // Keeps the number of projection stacks if there are any and cuts each back to one matrix.
    if (_projectionMatrixStackList.empty()) _projectionMatrixStackList.resize(1);
    for (auto& s : _projectionMatrixStackList) s.assign(1, Mat4());
}

void Director::initProjectionMatrixStack(size_t stackCount) {
    // One stack per eye of a view: a handful at most. A count from a script may be anything.
    constexpr size_t kMaxProjectionStacks = 64;
    // Refusing leaves the present stacks untouched: 65 is turned down, 64 is accepted, and 0 is
    // raised to 1 so that stack 0 exists.
    if (stackCount > kMaxProjectionStacks) {
        log("Director::initProjectionMatrixStack: %zu stacks refused (at most %zu)", stackCount, kMaxProjectionStacks);
        return;
    }
    if (stackCount == 0) stackCount = 1;
    _projectionMatrixStackList.assign(stackCount, std::vector<Mat4>(1, Mat4()));
}

void Director::pushProjectionMatrix(size_t index) {
    if (index >= _projectionMatrixStackList.size()) {
        log("Director::pushProjectionMatrix: index %zu out of range", index);
        return;
    }
    auto& s = _projectionMatrixStackList[index];
    s.push_back(s.back());
}

void Director::popProjectionMatrix(size_t index) {
    if (index >= _projectionMatrixStackList.size()) {
        log("Director::popProjectionMatrix: index %zu out of range", index);
        return;
    }
    auto& s = _projectionMatrixStackList[index];
    // Like popMatrix this keeps the base matrix, but it stays silent when there is nothing to pop.
    if (s.size() > 1) s.pop_back();
}

void Director::loadProjectionIdentityMatrix(size_t index) {
    if (index < _projectionMatrixStackList.size()) _projectionMatrixStackList[index].back().setIdentity();
}

void Director::loadProjectionMatrix(const Mat4& mat, size_t index) {
    if (index < _projectionMatrixStackList.size()) _projectionMatrixStackList[index].back() = mat;
}

void Director::multiplyProjectionMatrix(const Mat4& mat, size_t index) {
    if (index < _projectionMatrixStackList.size()) _projectionMatrixStackList[index].back() *= mat;
}

const Mat4& Director::getProjectionMatrix(size_t index) const {
    // An index out of range yields the shared identity matrix, so the caller gets a valid
    // reference in either case.
    if (index >= _projectionMatrixStackList.size()) return Mat4::identityMatrix();
    return _projectionMatrixStackList[index].back();
}

}  // namespace engine
