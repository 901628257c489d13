/*
 * Starts child programs through posix_spawn and follows them afterwards by waitpid and /proc. A
 * ProcessSpawner must be prepared before it can spawn; its two flags record which posix_spawn
 * objects exist, so that the destructor frees just those. The other functions keep no state of
 * their own: they poll for the end of a child, reap ended children, walk up the chain of parents,
 * and supply the sleep and the clock that the polling rests on.
 */
#include "launcher_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace ostrel {

ProcessSpawner::~ProcessSpawner() {
    if (actionsMade_) posix_spawn_file_actions_destroy(&actions_);
    if (attrMade_) posix_spawnattr_destroy(&attr_);
}

int ProcessSpawner::prepare(const SpawnOptions& options) {
    int rc = posix_spawn_file_actions_init(&actions_);
    if (rc != 0) return rc;
    // Set right after each init, so that a failure in a later step still leaves the destructor
    // knowing what to destroy.
    actionsMade_ = true;
    rc = posix_spawnattr_init(&attr_);
    if (rc != 0) return rc;
    attrMade_ = true;

    if (!options.workingDirectory.empty()) {
        // The child runs the file actions in the order they are added. The folder change comes
        // before the program is started, so a relative program path would be looked up from the
        // new folder.
        rc = posix_spawn_file_actions_addchdir_np(&actions_, options.workingDirectory.c_str());
        if (rc != 0) return rc;
    }
    const int targets[3] = {options.stdinFd, options.stdoutFd, options.stderrFd};
    for (int i = 0; i < 3; ++i) {
        if (targets[i] < 0) continue;
        // dup2 onto the standard slot also clears close-on-exec there.
        rc = posix_spawn_file_actions_adddup2(&actions_, targets[i], i);
        if (rc != 0) return rc;
    }
    // Nothing but the standard descriptors reaches the child, even one the launcher inherited.
    rc = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (rc != 0) return rc;

    // Ignored signals and the signal mask would otherwise pass through exec to the child. The two
    // sets take effect only through the flags set below.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    rc = posix_spawnattr_setsigdefault(&attr_, &all);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&attr_, &none);
    if (rc == 0) rc = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    return rc;
}

int ProcessSpawner::spawn(const std::string& path, const std::vector<std::string>& args, char* const* envp,
                          pid_t& pid) {
    if (!actionsMade_ || !attrMade_) return EINVAL;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers refer to the strings in args, which must stay unchanged until posix_spawn
    // returns. The cast is needed only for its signature.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawn(&pid, path.c_str(), &actions_, &attr_, argv.data(), envp);
}

bool childHasEnded(pid_t pid) {
    int status;
    pid_t r;
    do {
        // WNOHANG makes waitpid return 0 at once while the child is still running.
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r == pid || (r < 0 && errno == ECHILD);
}

bool waitForChild(pid_t pid, int ms) {
    const long long end = monotonicMs() + ms;
    for (;;) {
        if (childHasEnded(pid)) return true;
        const long long left = end - monotonicMs();
        if (left <= 0) return false;
        // With ms = 50 the naps are about 20, 20 and 10 ms. With ms = 0 the child is looked at
        // once and there is no nap.
        sleepMs(left < 20 ? static_cast<int>(left) : 20);
    }
}

bool adoptOrphanedDescendants() { return ::prctl(PR_SET_CHILD_SUBREAPER, 1UL, 0UL, 0UL, 0UL) == 0; }

void reapEndedChildren(pid_t keep) {
    const std::string self = std::to_string(::getpid());
    const std::string path = "/proc/" + self + "/task/" + self + "/children";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // The whole list is read before anything is reaped, because reaping changes the list. If it
    // cannot be opened, nothing is reaped in this call.
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const char* p = text.c_str();
    char* end = nullptr;
    // strtol leaves end at p when no number is left, which ends the loop: "812 815 " yields 812,
    // then 815, then stops.
    for (long pid = std::strtol(p, &end, 10); end != p; pid = std::strtol(p, &end, 10)) {
        p = end;
        if (pid > 0 && pid != keep) childHasEnded(static_cast<pid_t>(pid));
    }
}

bool readProcessParent(pid_t pid, pid_t& parent, char& state) {
    if (pid <= 0) return false;
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[1024];
    ssize_t n;
    do {
        n = ::read(fd, buffer, sizeof buffer - 1);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) return false;
    buffer[n] = '\0';
    // "pid (name) state parent ...": the name may hold spaces and parentheses, so the fields that
    // follow are found after its last ')'.
    const char* close = std::strrchr(buffer, ')');
    if (!close) return false;
    char letter = 0;
    int ppid = 0;
    if (std::sscanf(close + 1, " %c %d", &letter, &ppid) != 2) return false;
    state = letter;
    parent = static_cast<pid_t>(ppid);
    return true;
}

bool descendsFrom(pid_t pid, pid_t ancestor, pid_t excluded) {
    // The chain ends at the first process of the system; the bound only guards against a chain that
    // changes under the walk.
    for (int depth = 0; depth < 4096 && pid > 0; ++depth) {
        // Tested before the ancestor, so excluded and everything below it fail even though the
        // chain would go on to reach the ancestor.
        if (pid == excluded) return false;
        if (pid == ancestor) return true;
        pid_t parent;
        char state;
        if (!readProcessParent(pid, parent, state) || parent == pid) return false;
        pid = parent;
    }
    return false;
}

void sleepMs(int ms) {
    if (ms <= 0) return;
    // 1500 ms becomes 1 s and 500000000 ns; the nanosecond part has to stay below one second.
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the remaining time in ts, so the next
    // round sleeps only the rest.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

long long monotonicMs() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void ensureStandardDescriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open returns the lowest free number. Going up from 0, the slots below fd are normally
        // taken already, so the new descriptor lands on fd itself; dup2 covers the other case.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace ostrel
