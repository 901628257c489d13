// OstrelQuendal: checks the game folder, starts the updater host and the runtime program, and
// watches the game's windows until the game has gone.
#include <unistd.h>
#include <csignal>
#include <string>

#include "launcher_icons.h"
#include "launcher_instance.h"
#include "launcher_messages.h"
#include "launcher_paths.h"
#include "launcher_process.h"
#include "launcher_timings.h"
#include "launcher_updater.h"
#include "launcher_watch.h"

namespace ostrel {
namespace {

#ifdef OSTREL_TEST_TIMINGS
// Test build only: the same road with short waits, so that every end can be reached in seconds.
constexpr LauncherTimings kTimings{4000, 100, 500, 4000, 3000, 2000};
#else
constexpr LauncherTimings kTimings = kLauncherTimings;
#endif

int runLauncher() {
    const std::string own = getOwnFinalPath();
    const std::string gameRoot = getDirectoryPart(own);
    if (gameRoot.empty()) {
        showLauncherError(kMsgNoGameFolder, 0);
        return kExitNoGameFolder;
    }

    const std::string runtimeProgram = gameRoot + kRuntimeProgramSuffix;
    const std::string gameProgram = gameRoot + kGameProgramSuffix;
    if (!checkGameLayout(own, gameRoot)) {
        showLauncherError(kMsgBadGameLayout, 0);
        return kExitBadLayout;
    }

    InstanceLock lock;
    int lockError = 0;
    switch (lock.acquire(gameRoot, lockError)) {
    case InstanceLock::Result::AlreadyRunning:
        return kExitOk;
    case InstanceLock::Result::Failed:
        showLauncherError(kMsgCannotOpenLauncher, static_cast<unsigned>(lockError));
        return kExitCannotOpenLauncher;
    case InstanceLock::Result::Acquired:
        break;
    }

    UpdaterHost host;
    if (!startUpdaterHost(gameRoot, updaterFiles, kTimings, host)) {
        lock.release();
        return kExitUpdaterFailed;
    }

    WindowWatchState state;
    state.gameProgramPath = gameProgram;
    state.icon = makeNetWmIcon(loadLauncherIcons());

    pid_t runtimePid = -1;
    int spawnError;
    {
        ProcessSpawner spawner;
        SpawnOptions options;
        options.workingDirectory = gameRoot;
        spawnError = spawner.prepare(options);
        if (spawnError == 0) spawnError = spawner.spawn(runtimeProgram, {runtimeProgram}, environ, runtimePid);
    }
    if (spawnError != 0) {
        // The lock is free and the host told to end before the player sees the box.
        state.icon.clear();
        lock.release();
        releaseUpdaterHost(host, kTimings.hostWaitMs);
        showLauncherError(kMsgCannotStartGame, static_cast<unsigned>(spawnError));
        return kExitCannotStartGame;
    }

    if (runGameWatch(state, kTimings, runtimePid) == WatchEnd::NeverSeen) showLauncherError(kMsgNoGameWindow, 0);

    // The runtime program, the game and the host are left running; the host ends on end of file.
    releaseUpdaterHost(host, kTimings.hostWaitMs);
    state.icon.clear();
    lock.release();
    return kExitOk;
}

}  // namespace
}  // namespace ostrel

int main() {
    ostrel::ensureStandardDescriptors();
    // A closed standard error must not end the launcher; children get default dispositions back.
    std::signal(SIGPIPE, SIG_IGN);
    return ostrel::runLauncher();
}
