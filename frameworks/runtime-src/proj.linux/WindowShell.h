#pragma once
// The game window's shell: the title, the window command keys (F2 server dialog, F5 restart,
// F11 and Alt+Enter full screen) taken before the engine sees them, the minimum client size,
// borderless full screen, and the commands' menu.
#include <string>

#include "math/Rect.h"

namespace engine {
class GLView;
}

namespace host {

constexpr int kMinClientWidth = 640;
constexpr int kMinClientHeight = 360;

// Makes the desktop view the start-up hook asks for.
engine::GLView* createDesktopView(const std::string& title, const engine::Rect& rect, float zoom, bool resizable);
// Takes the view's window over; once per process.
void installWindowShell(engine::GLView* view);

// The commands; each runs on the engine thread (posted by the keys and the menu).
void toggleFullScreen();
void showServerDialog();
// In place of a system menu: the three commands in a menu at the pointer (Menu key, Alt+Space).
void showCommandMenu();
bool isFullScreenActive();

}  // namespace host
