#pragma once
// The game program's application: its start-up hook installs the protected asset store, opens the
// game window, starts the script engine with every binding module and runs the boot scripts.
#include <string>

#include "math/Rect.h"
#include "platform/Application.h"

namespace engine {
class GLView;
}

namespace host {

extern const char* const kWindowTitle;
constexpr float kWindowWidth = 1136.0f;
constexpr float kWindowHeight = 640.0f;
constexpr float kFrameZoomFactor = 1.0f;
constexpr float kFrameInterval = 1.0f / 60.0f;
// Release and asset identifier of this build, handed to the scripts as QZ_ASSET_ID.
extern const char* const kReleaseId;
extern const char* const kClientVersion;
extern const char* const kBootScript;
extern const char* const kSecureAudioScript;
extern const char* const kMainScript;

// How the game window is made. The program sets these to the desktop window; without them the
// game runs headless (tests).
struct GameWindowHooks {
    engine::GLView* (*createView)(const std::string& title, const engine::Rect& rect, float zoom,
                                  bool resizable) = nullptr;
    void (*installShell)(engine::GLView* view) = nullptr;
};
void setGameWindowHooks(const GameWindowHooks& hooks);

// Appends the 28 module registrations (the 27 binding modules, then the host natives).
void addGameRegistrations();

}  // namespace host

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // True when the game is running: the store is readable, the engine started and main.js ran.
    bool startApplication() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void initContextAttributes() override;
};
