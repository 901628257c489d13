// One launcher per game root: an exclusive lock on a per-user lock file named after the root.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel {

// 64-bit FNV-1a over the UTF-16 code units of the text (UTF-8 decoded; a byte that is not part of a
// valid sequence counts as one unit of its own value).
std::uint64_t fnv1a64Utf16(const std::string& text);

// "OstrelFarholdLauncher_" and the hash of the game root as 16 lower-case hex digits. Paths on
// Linux are case-sensitive, so the root is hashed as it is.
std::string makeInstanceMutexName(const std::string& gameRoot);

// The folder for the lock file: $XDG_RUNTIME_DIR when it is an absolute folder of this user that
// no one else can write to, otherwise a private folder of this user in /tmp (made when missing).
// Returns "" and sets err when neither is usable.
std::string instanceLockFolder(int& err);

class InstanceLock {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { release(); }

    // Takes the lock of the game root without waiting. On Failed, err holds the errno.
    Result acquire(const std::string& gameRoot, int& err);
    void release();
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace ostrel
