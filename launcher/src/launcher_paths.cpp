/*
 * Turns paths into their link-free form and checks the game layout by comparing that form with the
 * path as built from the root. A failed lookup comes back as an empty string.
 */
#include "launcher_paths.h"

#include <sys/stat.h>
#include <cstdlib>

namespace ostrel {

namespace {

std::string resolve(const char* path) {
    char* resolved = ::realpath(path, nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

}  // namespace

std::string getOwnFinalPath() {
    std::string own = resolve("/proc/self/exe");
    struct stat st;
    if (own.empty() || ::stat(own.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return own;
}

std::string getFinalPath(const std::string& path) {
    if (path.empty()) return {};
    std::string resolved = resolve(path.c_str());
    struct stat st;
    if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return resolved;
}

std::string getDirectoryPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // "/games/o/launcher" gives "/games/o"; a program directly in "/" gives an empty string.
    return path.substr(0, slash);
}

std::string readyMarkerPath(const std::string& gameRoot, pid_t launcherPid) {
    // With root "/games/o" and pid 42 this ends in "/ready-42.txt", so each launcher pid has a
    // marker name of its own.
    return gameRoot + kReadyMarkerFolderSuffix + "/ready-" + std::to_string(launcherPid) + ".txt";
}

bool checkGameLayout(const std::string& ownPath, const std::string& gameRoot) {
    const std::string runtime = gameRoot + kRuntimeProgramSuffix;
    const std::string game = gameRoot + kGameProgramSuffix;
    // Equality fails when any folder on the way, the root included, is a link, so gameRoot must
    // already be resolved.
    if (getFinalPath(runtime) != runtime) return false;
    if (runtime == ownPath) return false;
    if (getFinalPath(game) != game) return false;
    return true;
}

}  // namespace ostrel
