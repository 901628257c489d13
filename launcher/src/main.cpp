// OstrelQuendal: checks the game folder, starts the updater host and the runtime program, and
// watches the game's windows until the game has gone.
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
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
// Test build only: the same road, with waits a test picks per run. A wait that something has to beat
// stays long (that something ends it early); a test that has to sit through a wait shortens it.
int waitFromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    return *end == '\0' && ms > 0 && ms <= 600000 ? static_cast<int>(ms) : fallback;
}

LauncherTimings chosenTimings() {
    LauncherTimings t{30000, 100, 500, 30000, 3000, 30000};
    t.readyTimeoutMs = waitFromEnvironment("OSTREL_TEST_READY_MS", t.readyTimeoutMs);
    t.firstSightingMs = waitFromEnvironment("OSTREL_TEST_FIRST_SIGHTING_MS", t.firstSightingMs);
    t.goneMs = waitFromEnvironment("OSTREL_TEST_GONE_MS", t.goneMs);
    t.hostWaitMs = waitFromEnvironment("OSTREL_TEST_HOST_WAIT_MS", t.hostWaitMs);
    return t;
}
const LauncherTimings kTimings = chosenTimings();
#else
constexpr LauncherTimings kTimings = kLauncherTimings;
#endif

#ifdef OSTREL_WATCH_TRACE
// Test and development builds only: the watch's record, one line per event, in the file that
// OSTREL_WATCH_TRACE names (times on the launcher's monotonic clock, in milliseconds).
class WatchTrace : public WatchObserver {
public:
    WatchTrace() {
        const char* path = std::getenv("OSTREL_WATCH_TRACE");
        if (path && *path) fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    ~WatchTrace() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool open() const { return fd_ >= 0; }
    void watchStarted(long long startedMs) override { line("watch " + std::to_string(startedMs)); }
    void windowChanged(unsigned long window, bool title) override {
        line((title ? "title " : "icon ") + std::to_string(window));
    }
    void cycleDone(long long beginMs, long long nowMs, long long checkedMs, bool found, bool alive) override {
        line("cycle " + std::to_string(beginMs) + " " + std::to_string(nowMs) + " " + std::to_string(checkedMs) + " " +
             (found ? "1" : "0") + " " + (alive ? "1" : "0"));
    }
    void watchEnded(const char* how) override { line(std::string("end ") + how); }

private:
    void line(std::string text) {
        text += '\n';
        (void)!::write(fd_, text.data(), text.size());
    }
    int fd_ = -1;
};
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
    // The game is what this launch starts: another copy of it, even from this folder, is somebody
    // else's. The runtime program's descendants stay below the launcher once it has ended.
    if (adoptOrphanedDescendants()) {
        state.launcherPid = ::getpid();
        state.updaterPid = host.pid;
    }
    state.icon = makeNetWmIcon(loadLauncherIcons());
#ifdef OSTREL_WATCH_TRACE
    WatchTrace trace;
    if (trace.open()) state.observer = &trace;
#endif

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

    if (runGameWatch(state, kTimings, runtimePid) != WatchEnd::GameGone) showLauncherError(kMsgNoGameWindow, 0);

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
