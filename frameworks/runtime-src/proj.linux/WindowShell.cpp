#include "WindowShell.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <climits>

#include "2d/Director.h"
#include "AppDelegate.h"
#include "GLViewImpl.h"
#include "HostCommands.h"
#include "ServerDialog.h"
#include "base/Log.h"
#include "platform/Application.h"

namespace host {
namespace {

// Window state of the process.
GLFWwindow* gameWindow = nullptr;
GLFWkeyfun previousKeyCallback = nullptr;
GLFWwindowsizefun previousSizeCallback = nullptr;
GLFWmousebuttonfun previousMouseButtonCallback = nullptr;
GLFWcursorposfun previousCursorPosCallback = nullptr;
GLFWscrollfun previousScrollCallback = nullptr;
GLFWcharfun previousCharCallback = nullptr;
bool fullScreenActive = false;
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false;
} savedPlacement;

void post(void (*command)()) { postCommand(command); }

// The monitor that holds most of the window, else the one whose centre is nearest.
GLFWmonitor* nearestMonitor(GLFWwindow* window) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (!monitors || count <= 0) return nullptr;
    int wx, wy, ww, wh;
    glfwGetWindowPos(window, &wx, &wy);
    glfwGetWindowSize(window, &ww, &wh);
    GLFWmonitor* best = nullptr;
    long long bestArea = -1;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        int mx, my;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        long long ox = std::max(0, std::min(wx + ww, mx + mode->width) - std::max(wx, mx));
        long long oy = std::max(0, std::min(wy + wh, my + mode->height) - std::max(wy, my));
        long long dx = (wx + ww / 2) - (mx + mode->width / 2);
        long long dy = (wy + wh / 2) - (my + mode->height / 2);
        long long distance = dx * dx + dy * dy;
        if (ox * oy > bestArea || (ox * oy == bestArea && distance < bestDistance)) {
            best = monitors[i];
            bestArea = ox * oy;
            bestDistance = distance;
        }
    }
    return best;
}

// Keys before the engine: a first press of a command key is taken, everything else (releases,
// repeats, other keys) goes on to the engine's handler. While the server dialog or the menu is
// open the game is theirs: it takes no input (a release still goes through, so that no key stays
// down in the engine) and no command.
void shellKeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods) {
    if (shellWindowOpen()) {
        if (action == GLFW_RELEASE && previousKeyCallback) previousKeyCallback(window, key, scancode, action, mods);
        return;
    }
    if (action == GLFW_PRESS) {
        const bool alt = (mods & GLFW_MOD_ALT) != 0;
        // With Alt held only Enter is a command; Shift and Ctrl do not matter.
        if (!alt && key == GLFW_KEY_F2) return post(showServerDialog);
        if (!alt && key == GLFW_KEY_F5) return post(restartProcess);
        if (!alt && key == GLFW_KEY_F11) return post(toggleFullScreen);
        if (alt && (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)) return post(toggleFullScreen);
        if (key == GLFW_KEY_MENU || (alt && key == GLFW_KEY_SPACE)) return post(showCommandMenu);
    }
    if (previousKeyCallback) previousKeyCallback(window, key, scancode, action, mods);
}

void shellMouseButtonCallback(GLFWwindow* window, int button, int action, int mods) {
    if (shellWindowOpen() && action != GLFW_RELEASE) return;
    if (previousMouseButtonCallback) previousMouseButtonCallback(window, button, action, mods);
}

void shellCursorPosCallback(GLFWwindow* window, double x, double y) {
    if (shellWindowOpen()) return;
    if (previousCursorPosCallback) previousCursorPosCallback(window, x, y);
}

void shellScrollCallback(GLFWwindow* window, double x, double y) {
    if (shellWindowOpen()) return;
    if (previousScrollCallback) previousScrollCallback(window, x, y);
}

void shellCharCallback(GLFWwindow* window, unsigned int codePoint) {
    if (shellWindowOpen()) return;
    if (previousCharCallback) previousCharCallback(window, codePoint);
}

// A resize to exactly twice or half the current frame reaches the engine first one pixel
// narrower, so the engine never takes it for a change of pixel density.
void shellSizeCallback(GLFWwindow* window, int width, int height) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view && previousSizeCallback && !glfwGetWindowAttrib(window, GLFW_ICONIFIED) && width > 1 && height > 1) {
        engine::Size frame = view->getFrameSize();
        int fw = static_cast<int>(frame.width), fh = static_cast<int>(frame.height);
        if ((2 * fw == width && 2 * fh == height) || (2 * width == fw && 2 * height == fh))
            previousSizeCallback(window, width - 1, height);
    }
    if (previousSizeCallback) previousSizeCallback(window, width, height);
}

}  // namespace

engine::GLView* createDesktopView(const std::string& title, const engine::Rect& rect, float zoom, bool resizable) {
    return engine::GLViewImpl::createWithRect(title, rect, zoom, resizable);
}

void installWindowShell(engine::GLView* view) {
    auto* desktop = dynamic_cast<engine::GLViewImpl*>(view);
    if (!desktop || !desktop->getWindow() || gameWindow) return;
    gameWindow = desktop->getWindow();
    previousKeyCallback = glfwSetKeyCallback(gameWindow, shellKeyCallback);
    previousSizeCallback = glfwSetWindowSizeCallback(gameWindow, shellSizeCallback);
    previousMouseButtonCallback = glfwSetMouseButtonCallback(gameWindow, shellMouseButtonCallback);
    previousCursorPosCallback = glfwSetCursorPosCallback(gameWindow, shellCursorPosCallback);
    previousScrollCallback = glfwSetScrollCallback(gameWindow, shellScrollCallback);
    previousCharCallback = glfwSetCharCallback(gameWindow, shellCharCallback);
    // The dialog and the menu live in the frame loop: the game draws on and answers signals while
    // one is open.
    engine::Application::setFrameHook(pumpShellWindows);
    glfwSetWindowTitle(gameWindow, kWindowTitle);
    glfwSetWindowSizeLimits(gameWindow, kMinClientWidth, kMinClientHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
    // Full screen here is a borderless window: losing the focus must not minimise it.
    glfwSetWindowAttrib(gameWindow, GLFW_AUTO_ICONIFY, GLFW_FALSE);
}

bool isFullScreenActive() { return fullScreenActive; }

void toggleFullScreen() {
    if (!gameWindow) return;
    if (!fullScreenActive) {
        GLFWmonitor* monitor = nearestMonitor(gameWindow);
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            engine::log("Full screen: no monitor found");
            return;
        }
        glfwGetWindowPos(gameWindow, &savedPlacement.x, &savedPlacement.y);
        glfwGetWindowSize(gameWindow, &savedPlacement.width, &savedPlacement.height);
        savedPlacement.maximized = glfwGetWindowAttrib(gameWindow, GLFW_MAXIMIZED) != 0;
        // The monitor's own mode: the whole monitor, without a change of video mode.
        glfwSetWindowMonitor(gameWindow, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        fullScreenActive = true;
    } else {
        glfwSetWindowMonitor(gameWindow, nullptr, savedPlacement.x, savedPlacement.y, savedPlacement.width,
                             savedPlacement.height, 0);
        if (savedPlacement.maximized) glfwMaximizeWindow(gameWindow);
        fullScreenActive = false;
    }
}

namespace {
unsigned long ownerWindow() { return gameWindow ? static_cast<unsigned long>(glfwGetX11Window(gameWindow)) : 0; }
}  // namespace

void showServerDialog() {
    // One at a time: a second request brings the open one to the front.
    if (shellWindowOpen()) return presentShellWindow();
    if (fullScreenActive) toggleFullScreen();
    openServerDialog(ownerWindow(), [](int result) {
        if (result == 1) restartProcess();
    });
}

void showCommandMenu() {
    if (shellWindowOpen()) return presentShellWindow();
    // The chosen command is posted, as the keys post theirs.
    openCommandMenu(ownerWindow(), [](WindowCommand command) {
        switch (command) {
        case kCommandServerDialog:
            post(showServerDialog);
            break;
        case kCommandRestart:
            post(restartProcess);
            break;
        case kCommandFullScreen:
            post(toggleFullScreen);
            break;
        default:
            break;
        }
    });
}

}  // namespace host
