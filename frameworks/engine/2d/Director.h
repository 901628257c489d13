#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "renderer/RenderHost.h"

namespace engine {
class ActionManager;
class Event;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE { MATRIX_STACK_MODELVIEW = 0, MATRIX_STACK_PROJECTION = 1, MATRIX_STACK_TEXTURE = 2 };

// Drives frames and holds the scene stack. Runs without a window: mainLoop(dt) advances one frame
// by dt seconds, running the scheduler, the actions and any pending scene change. The layers below
// reach it as their RenderHost / ViewHost / FrameHost.
class Director : public Ref, public RenderHost {
public:
    enum class Projection { _2D = 0, _3D = 1, CUSTOM = 2, DEFAULT = _3D };

    static const char* const EVENT_PROJECTION_CHANGED;
    static const char* const EVENT_AFTER_DRAW;
    static const char* const EVENT_AFTER_VISIT;
    static const char* const EVENT_AFTER_UPDATE;

    static Director* getInstance();
    static void destroyInstance();
    bool init();

    Scheduler* getScheduler() const override { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    TextureCache* getTextureCache() override;
    Renderer* getRenderer() const override { return _renderer; }

    float getAnimationInterval() const override { return _animationInterval; }
    void setAnimationInterval(float interval) { _animationInterval = interval; }

    GLView* getOpenGLView() const override { return _openGLView; }
    // The view's design resolution becomes the window size.
    void setOpenGLView(GLView* view) override;

    // Scenes. Changes take effect at the start of the next frame.
    Scene* getRunningScene() const { return _runningScene; }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    void popToSceneStackLevel(int level);
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    ssize_t getSceneStackSize() const { return static_cast<ssize_t>(_scenesStack.size()); }
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    // One frame, with the time since the previous frame measured on the steady clock.
    void mainLoop() override;
    // One frame of dt seconds (tests and tools step the engine with it).
    void mainLoop(float dt);
    // One frame without draining the autorelease pool.
    void drawScene();

    // Hands an input event of the view to the event dispatcher.
    void dispatchInputEvent(Event* event) override;

    // Ends the main loop at the start of the next frame.
    void end() override { _purgeDirectorInNextLoop = true; }
    bool isEnded() const override { return _ended; }
    // Restarts the engine at the start of the next frame; the script engine relaunches.
    void restart() { _restartDirectorInNextLoop = true; }

    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void startAnimation() { _invalid = false; }
    void stopAnimation() { _invalid = true; }
    bool isValid() const { return !_invalid; }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    float getFrameRate() const { return _frameRate; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }

    // Sizes in points: the window, its visible part and the safe area.
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const override;
    float getZEye() const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    // 2D: orthographic over the window in points; 3D: a 60 degree perspective from getZEye() that
    // shows the plane z = 0 exactly as 2D does.
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    // The whole window in design points.
    void setViewport();
    void setDepthTest(bool on) { _depthTest = on; }
    void setAlphaBlending(bool on) { _alphaBlending = on; }
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setDefaultValues();
    void setGLDefaultValues() {}
    void purgeCachedData();

    // Matrix stacks (model-view, projection, texture); projection has one stack per view.
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();
    void initProjectionMatrixStack(size_t stackCount);
    size_t getProjectionMatrixStackSize() const { return _projectionMatrixStackList.size(); }
    void pushProjectionMatrix(size_t index);
    void popProjectionMatrix(size_t index);
    void loadProjectionIdentityMatrix(size_t index);
    void loadProjectionMatrix(const Mat4& mat, size_t index);
    void multiplyProjectionMatrix(const Mat4& mat, size_t index);
    const Mat4& getProjectionMatrix(size_t index) const;

private:
    Director();
    ~Director() override;
    void drawScene(float dt);
    // GLView::renderScene without a head-mounted renderer.
    void renderScene(Scene* scene, Renderer* renderer) override;
    void setNextScene();
    void purgeScenes();
    void restartDirector();
    std::vector<Mat4>* stackFor(MATRIX_STACK_TYPE type);
    const std::vector<Mat4>* stackFor(MATRIX_STACK_TYPE type) const;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
    Renderer* _renderer = nullptr;
    GLView* _openGLView = nullptr;
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // held by the stack
    Vector<Scene*> _scenesStack;
    Node* _notificationNode = nullptr;
    bool _sendCleanupToScene = false;

    float _animationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    float _frameRate = 0.0f;
    float _secondsPerFrame = 0.0f;
    unsigned int _totalFrames = 0;
    bool _paused = false;
    bool _invalid = false;
    bool _ended = false;
    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;
    bool _nextDeltaTimeZero = false;
    bool _displayStats = false;
    bool _hasLastFrame = false;
    std::chrono::steady_clock::time_point _lastFrame;

    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    Projection _projection = Projection::DEFAULT;
    bool _depthTest = false;
    bool _alphaBlending = true;
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<std::vector<Mat4>> _projectionMatrixStackList;
    std::vector<Mat4> _textureMatrixStack;
};

}  // namespace engine
