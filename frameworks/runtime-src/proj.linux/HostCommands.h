#pragma once
// Window commands of the game program that need no window library: the saved server address and
// the process restart, and posting a command to the engine thread.
#include <functional>
#include <string>
#include <vector>

namespace host {

// Texts of the server dialog and its message boxes.
extern const char* const kServerDialogTitle;  // caption of the dialog and of both message boxes
extern const char* const kServerDialogPrompt;
extern const char* const kServerDialogOk;
extern const char* const kServerDialogCancel;
extern const char* const kInvalidAddressMessage;  // with the example address
extern const char* const kCannotWriteMessage;
// Longest text the address field takes.
constexpr int kServerFieldMaxChars = 254;

enum class SaveServerResult { Saved, Invalid, CannotWrite };

// What the dialog does with the text the player confirmed: normalises it; when valid, writes it to
// "server.txt" in the data folder (nothing but the address) and makes it the address of this
// process (saved slot set, command-line slot emptied). Invalid text or a failed write changes
// nothing.
SaveServerResult saveServerAddress(const std::string& enteredText, std::string* normalized = nullptr);

// The program's own file (the running image), or empty when it cannot be found.
std::string programPath();
// The argument vector a restart starts the program with: the program, then the profile, log and
// console options of this run. The server option is never passed on.
std::vector<std::string> restartArguments(const std::string& program);
// Replaces this process by a new run of the program with the same options. Returns only when the
// new run cannot be started; the game then goes on.
void restartProcess();

// Runs a command on the engine thread at the scheduler's next pass.
void postCommand(std::function<void()> command);

}  // namespace host
