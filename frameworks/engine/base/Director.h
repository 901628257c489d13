#pragma once
#include <chrono>

#include "base/Ref.h"

namespace engine {
class Scheduler;
class GLView;

// Drives frames. Runs without a window: mainLoop(dt) advances one frame by dt seconds.
class Director : public Ref {
public:
    static Director* getInstance();
    static void destroyInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);

    float getAnimationInterval() const { return _animationInterval; }
    void setAnimationInterval(float interval) { _animationInterval = interval; }

    GLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(GLView* view) { _openGLView = view; }

    // One frame, with the time since the previous frame measured on the steady clock.
    void mainLoop();
    // One frame of dt seconds (tests and tools step the engine with it).
    void mainLoop(float dt);

    // Ends the main loop at the start of the next frame.
    void end() { _purgeDirectorInNextLoop = true; }
    bool isEnded() const { return _ended; }
    // Restarts the engine at the start of the next frame; the script engine relaunches.
    void restart() { _restartDirectorInNextLoop = true; }

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }

private:
    Director();
    ~Director() override;
    void drawScene(float dt);
    void restartDirector();

    Scheduler* _scheduler = nullptr;
    GLView* _openGLView = nullptr;
    float _animationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    bool _paused = false;
    bool _ended = false;
    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;
    bool _hasLastFrame = false;
    std::chrono::steady_clock::time_point _lastFrame;
};

}  // namespace engine
