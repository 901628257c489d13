#include "launcher_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace ostrel {

ProcessSpawner::~ProcessSpawner() {
    if (actionsMade_) posix_spawn_file_actions_destroy(&actions_);
    if (attrMade_) posix_spawnattr_destroy(&attr_);
}

int ProcessSpawner::prepare(const SpawnOptions& options) {
    int rc = posix_spawn_file_actions_init(&actions_);
    if (rc != 0) return rc;
    actionsMade_ = true;
    rc = posix_spawnattr_init(&attr_);
    if (rc != 0) return rc;
    attrMade_ = true;

    if (!options.workingDirectory.empty()) {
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
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawn(&pid, path.c_str(), &actions_, &attr_, argv.data(), envp);
}

bool childHasEnded(pid_t pid) {
    int status;
    pid_t r;
    do {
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
        sleepMs(left < 20 ? static_cast<int>(left) : 20);
    }
}

void sleepMs(int ms) {
    if (ms <= 0) return;
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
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
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace ostrel
