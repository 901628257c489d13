#pragma once
// Boot options of the game program: command line, environment, data folder, log and the
// server address slots.
#include <string>
#include <vector>

namespace host {

// Process-wide boot state, set by parseBootOptions before the engine starts.
extern std::string commandLineServer;    // "--server=", else QZ_SERVER; normalised or empty
extern std::string savedServer;          // "server.txt" in the data folder; normalised or empty
extern std::string scriptDefaultServer;  // set by the scripts; normalised or empty
extern std::string profileName;          // "--profile=", sanitised, possibly empty
extern std::string logFilePath;          // "--log=" as given, possibly empty
extern bool logEnabled;
extern bool consoleEnabled;
extern std::string dataFolder;  // UTF-8, ends with '/', or empty when no user folder is known

// Reads everything above in a fixed order (the data folder needs the profile, the log needs the
// data folder), sets the engine's resource root and writable path and redirects the standard
// streams. argv[0] is the program and is skipped.
void parseBootOptions(int argc, char** argv);

// The one rule for server addresses: blanks trimmed, any scheme dropped ("https" without a
// port gains ":443"), trailing slashes dropped; only 0-9 a-z A-Z . : - _ allowed. Empty when
// invalid.
std::string normalizeServerAddress(const std::string& text);
// Keeps only 0-9 A-Z a-z . - _; a name of dots alone is no name.
std::string sanitizeProfileName(const std::string& text);
// Log file or terminal for standard output and standard error.
void redirectStandardStreams();

// What the command line held that takes no effect (unknown arguments, a "--server=" value that is
// no address), one line each; parseBootOptions logs them once the log is open. Set by
// parseCommandLine.
const std::vector<std::string>& bootOptionNotes();

// The options and environment variables of the game program, for "--help".
const char* bootOptionsHelp();
// Whether the command line (without the program name) asks for the help text.
bool wantsHelp(const std::vector<std::string>& args);

// The steps of parseBootOptions, in their order.
void applyResourceRootRule();
void parseCommandLine(const std::vector<std::string>& args);  // without the program name
void readBootEnvironment();
void setUpDataFolder();
void readSavedServer();

// The address the scripts get: the command-line one, else the saved one.
std::string bootServerAddress();
// The address the server dialog starts with: the first non-empty of the three slots.
std::string dialogServerAddress();
std::string serverFilePath();  // dataFolder + "server.txt"
std::string logFileInUse();    // logFilePath, else dataFolder + "game.log"
// The per-user base folder ($XDG_DATA_HOME, else ~/.local/share), ending with '/', or empty.
std::string userDataHome();

void resetBootOptions();

}  // namespace host
