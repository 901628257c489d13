// Where the launcher stands and the game layout around it.
#pragma once

#include <sys/types.h>
#include <string>

namespace ostrel {

// Fixed places below the game root (the folder the launcher stands in).
inline constexpr char kRuntimeProgramSuffix[] = "/OstrelRuntime.bin";
inline constexpr char kGameProgramSuffix[] = "/bin/TorvikVelMarant";
inline constexpr char kUpdaterHostSuffix[] = "/updater/OstrelUpdateHost";
inline constexpr char kUpdaterScriptSuffix[] = "/updater/worker.mjs";
inline constexpr char kReadyMarkerFolderSuffix[] = "/pc-update/b10600";

// The launcher's own path with every link resolved, or "" when it cannot be told
// (for instance when the program file has been deleted since it was started).
std::string getOwnFinalPath();

// The path with every link resolved, or "" when it does not name a regular file. A path that
// runs through a symbolic link, "." or ".." resolves to a text other than itself.
std::string getFinalPath(const std::string& path);

// The text before the last '/', or "" when there is none.
std::string getDirectoryPart(const std::string& path);

// The marker file the updater host writes once it is ready, for the launcher of the given pid.
std::string readyMarkerPath(const std::string& gameRoot, pid_t launcherPid);

// True when the runtime program and the game program are regular files at exactly their places
// and the runtime program is not the launcher itself.
bool checkGameLayout(const std::string& ownPath, const std::string& gameRoot);

}  // namespace ostrel
