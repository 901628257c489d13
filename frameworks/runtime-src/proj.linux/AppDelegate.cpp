/*
 * Takes the program from nothing to running scripts in one pass through startApplication, where
 * each stage needs the one before: asset store, window, script engine, globals, scripts. The
 * window comes from hooks that must be set before start-up, since they are read only there. Where
 * a stage is checked and fails, the reason is logged and false is returned, with what was already
 * set up left in place. The release identifier and the boot object enter the script engine as
 * source text ahead of the first script file.
 */
#include "AppDelegate.h"

#include "2d/Director.h"
#include "BootOptions.h"
#include "HostNatives.h"
#include "QzAssetFileUtils.h"
#include "ScriptingCore.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "jsb_module_list.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace host {

const char* const kWindowTitle = "Torvik Vel Marant";
const char* const kReleaseId = "5a0f7e3b9c41d862";
const char* const kClientVersion = "1.0.4.82-pc";
const char* const kBootScript = "script/jsb_boot.js";
const char* const kSecureAudioScript = "src/qz_secure_audio.js";
const char* const kMainScript = "main.js";

namespace {
// Both pointers start null, and startApplication tests each before calling it, so either hook may
// be left out.
GameWindowHooks g_windowHooks;

// The address the scripts get in QZ_PC_BOOT.server.
void defineBootObject(ScriptingCore* core) { core->evaluateSource(bootObjectSource(bootServerAddress())); }

// Script errors that no script caught (and the engine's warnings) go to the game's log, with the
// script's file and line.
void logScriptError(const char* file, unsigned line, const char* message, bool warning) {
    engine::log("%s %s:%u: %s", warning ? "Script warning:" : "Script error:", file, line, message);
}
}  // namespace

void setGameWindowHooks(const GameWindowHooks& hooks) { g_windowHooks = hooks; }

void addGameRegistrations() {
    ScriptingCore* core = ScriptingCore::instance();
    jsb_add_module_registrations(core);
    core->addRegistration(host_natives_register_module);
}

}  // namespace host

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initContextAttributes() {
    engine::GLContextAttrs attrs{8, 8, 8, 8, 24, 8, 0};
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::startApplication() {
    using namespace host;
    if (!installAssetFileUtils()) {
        // The description may come back empty, and then only the general line below is logged.
        const std::string why = describeStoreProblem(engine::FileUtils::getInstance()->getDefaultResourceRootPath());
        if (!why.empty()) engine::log("%s", why.c_str());
        engine::log("Start-up stopped: the game's protected files cannot be read");
        return false;
    }

    engine::Director* director = engine::Director::getInstance();
    // A relaunch keeps the window it already has.
    if (!director->getOpenGLView() && g_windowHooks.createView) {
        engine::GLView* view = g_windowHooks.createView(kWindowTitle, engine::Rect(0, 0, kWindowWidth, kWindowHeight),
                                                        kFrameZoomFactor, true);
        if (!view) {
            engine::log("Start-up stopped: the game window cannot be created");
            return false;
        }
        // The director gets the view before installShell runs, so the shell hook can already reach
        // it there.
        director->setOpenGLView(view);
        if (g_windowHooks.installShell) g_windowHooks.installShell(view);
    }
    director->setAnimationInterval(kFrameInterval);

    ScriptingCore* core = ScriptingCore::instance();
    // Set before startEngine, so script errors raised while the engine starts can reach the log
    // too.
    setScriptErrorObserver(logScriptError);
    addGameRegistrations();
    core->startEngine();
    if (!core->isVMReady()) {
        engine::log("Start-up stopped: the script engine cannot be started");
        return false;
    }

    // The identifier is pasted between single quotes without escaping, so kReleaseId must contain
    // no quote or backslash.
    core->evaluateSource(std::string("var QZ_ASSET_ID='") + kReleaseId + "';");
    engine::log("%s", (std::string("QZ_RELEASE_ID:") + kReleaseId).c_str());
    defineBootObject(core);
    core->runFile(kBootScript);
    engine::ScriptEngineManager::getInstance()->setScriptEngine(core);

    // This script gates the main one: if it does not run, kMainScript is never started.
    if (!core->runFile(kSecureAudioScript)) {
        engine::log("%s failed: %s is not run", kSecureAudioScript, kMainScript);
        return false;
    }
    core->runFile(kMainScript);
    return true;
}
