// Starting child programs with exactly the descriptors they are meant to have, and waiting for them.
#pragma once

#include <spawn.h>
#include <sys/types.h>
#include <string>
#include <vector>

namespace ostrel {

struct SpawnOptions {
    std::string workingDirectory;
    // Descriptors that become the child's standard input, output and error; -1 keeps the launcher's.
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
};

// posix_spawn set-up: the child gets its working folder, its three standard descriptors and no
// other descriptor of the launcher, default signal dispositions and an empty signal mask.
class ProcessSpawner {
public:
    ProcessSpawner() = default;
    ProcessSpawner(const ProcessSpawner&) = delete;
    ProcessSpawner& operator=(const ProcessSpawner&) = delete;
    ~ProcessSpawner();

    // Returns 0, or the errno of the step that failed.
    int prepare(const SpawnOptions& options);
    // Starts the program at path (no search, no shell). Returns 0, or the errno of the failure.
    int spawn(const std::string& path, const std::vector<std::string>& args, char* const* envp, pid_t& pid);

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
    bool actionsMade_ = false;
    bool attrMade_ = false;
};

// True when the child has ended (and is reaped now). A child that was reaped before counts as ended.
bool childHasEnded(pid_t pid);

// Waits up to ms for the child to end; true when it ended.
bool waitForChild(pid_t pid, int ms);

// Makes the launcher the parent of every orphan among its descendants, so that a process the runtime
// program started stays below the launcher once the runtime program has ended. False when the
// system refuses.
bool adoptOrphanedDescendants();

// Reaps the launcher's children that have ended, except keep (the updater host, which is waited for
// on its own). Orphans the launcher adopted have nobody else to do it.
void reapEndedChildren(pid_t keep);

// The parent and the state letter of a process (from /proc); false once it is gone.
bool readProcessParent(pid_t pid, pid_t& parent, char& state);

// True when pid is ancestor itself or descends from it without passing through excluded (-1: none).
bool descendsFrom(pid_t pid, pid_t ancestor, pid_t excluded);

void sleepMs(int ms);
long long monotonicMs();

// Makes sure descriptors 0, 1 and 2 are open, so that no later descriptor takes their place.
void ensureStandardDescriptors();

}  // namespace ostrel
