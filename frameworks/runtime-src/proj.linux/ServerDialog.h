#pragma once
// The game program's GTK 3 windows: the modal server-address dialog and the window-command menu.
//
// Both run inside the game's own loop: opening one returns at once, pumpShellWindows() (once per
// frame) handles their events, and their end is reported to a callback from there. So the game
// keeps drawing and answering signals while one is open. The run* forms wait for the end in a
// loop of their own.
#include <functional>

namespace host {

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

// Shows the dialog over the given X window (0: no owner). Its end goes to `finished` with 1 when
// the player confirmed an address that was then saved, 2 otherwise (cancelled or closed). Invalid
// text or a failed write shows a message box and keeps the dialog open. False when no dialog
// could be shown or a dialog or the menu is open already (`finished` is not called).
bool openServerDialog(unsigned long ownerWindow, std::function<void(int)> finished);
// Pops the command menu up at the pointer; the chosen command (kCommandNone when the menu is
// dismissed) goes to `finished`. False as for the dialog.
bool openCommandMenu(unsigned long ownerWindow, std::function<void(WindowCommand)> finished);

// Whether the dialog or the menu is open.
bool shellWindowOpen();
// Brings the open dialog to the front.
void presentShellWindow();
// Handles the events waiting for the dialog and the menu, without waiting, and reports an end.
void pumpShellWindows();
// Closes whatever is open without running its command (the program is ending).
void closeShellWindows();

// The dialog waited for: 1 or 2 as above (2 also when no dialog could be shown).
int runServerDialog(unsigned long ownerWindow);
// The menu waited for: the chosen command (kCommandNone when dismissed or not shown).
WindowCommand runCommandMenu(unsigned long ownerWindow);

}  // namespace host
