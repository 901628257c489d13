#include "platform/Application.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "platform/GLView.h"
#include "platform/ViewHost.h"

namespace engine {
namespace {
Application* g_application = nullptr;
// Set by the signal handler, read by the loop: the handler does nothing else.
volatile sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal) { g_stopSignal = signal; }

void (*g_frameHook)() = nullptr;
}  // namespace

void Application::stopOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second signal takes its default course, for a shut-down that hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int Application::stopSignal() { return g_stopSignal; }

void Application::setFrameHook(void (*hook)()) { g_frameHook = hook; }

const char* engineVersion() { return "TVM engine 1.0"; }

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
    // Not reference counted: a script object of the application must not outlive it.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) engine->detachProxy(this);
}

Application* Application::getInstance() { return g_application; }

void Application::setAnimationInterval(float interval) { _animationInterval = interval; }

int Application::run() {
    initContextAttributes();
    if (!startApplication()) return 1;
    // The director, reached through the interface this layer owns.
    ViewHost* director = ViewHost::get();
    if (!director) {
        log("Application::run: nothing in this program runs frames");
        return 1;
    }
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!director->isEnded()) {
        // A window, when there is one, is shown and its events taken once per frame; closing it
        // ends the application.
        GLView* view = director->getOpenGLView();
        if (g_stopSignal) log("Application: ending on signal %d", static_cast<int>(g_stopSignal));
        if (g_stopSignal || (view && view->windowShouldClose())) {
            director->end();
            director->mainLoop();
            break;
        }
        auto now = clock::now();
        auto interval = std::chrono::duration<double>(director->getAnimationInterval());
        if (now - last >= interval) {
            last = now;
            // The director draws and shows the frame.
            director->mainLoop();
            if ((view = director->getOpenGLView())) view->pollEvents();
            if (g_frameHook) g_frameHook();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (GLView* view = director->getOpenGLView()) view->end();
    return 0;
}

LanguageType Application::getCurrentLanguage() {
    const char* code = getCurrentLanguageCode();
    if (!strcmp(code, "vi")) return LanguageType::VIETNAMESE;
    if (!strcmp(code, "fr")) return LanguageType::FRENCH;
    if (!strcmp(code, "de")) return LanguageType::GERMAN;
    if (!strcmp(code, "zh")) return LanguageType::CHINESE;
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode() {
    static char code[3] = "en";
    const char* lang = getenv("LANG");
    if (lang && strlen(lang) >= 2 && lang[0] != 'C') {
        code[0] = lang[0];
        code[1] = lang[1];
    }
    return code;
}

bool Application::openURL(const std::string& url) { return false; }

}  // namespace engine
