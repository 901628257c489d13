#pragma once
// The game program's GTK 3 windows: the modal server-address dialog and the window-command menu.

namespace host {

// Shows the dialog over the given X window (0: no owner) and returns 1 when the player confirmed
// an address that was then saved, 2 otherwise (cancelled, closed, or no dialog could be shown).
// Invalid text or a failed write shows a message box and keeps the dialog open.
int runServerDialog(unsigned long ownerWindow);

// The window commands, as the game's menu offers them.
enum WindowCommand {
    kCommandNone = 0,
    kCommandServerDialog = 0x1010,
    kCommandRestart = 0x1020,
    kCommandFullScreen = 0x1030
};
extern const char* const kMenuServerDialog;
extern const char* const kMenuRestart;
extern const char* const kMenuFullScreen;

// Pops the command menu up at the pointer and returns the chosen command (kCommandNone when the
// menu is dismissed or cannot be shown).
WindowCommand runCommandMenu(unsigned long ownerWindow);

}  // namespace host
