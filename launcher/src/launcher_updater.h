// Verifying and starting the updater host, and the hand-shake with it.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <vector>

#include "launcher_process.h"
#include "launcher_timings.h"

namespace ostrel {

inline constexpr std::size_t kUpdaterFileCount = 6;

struct UpdaterFile {
    const char* relativePath;  // below the game root, '/'-separated
    const char* sha256Hex;     // 64 lower-case hex digits
};

// The updater files and their digests, built into each launcher program by the build.
extern const UpdaterFile updaterFiles[kUpdaterFileCount];

// The file's SHA-256 as 64 lower-case hex digits, or "" on any failure (including a path that is
// not a regular file).
std::string computeFileSha256Hex(const std::string& path);

// True for environment entries the host must not see: names (compared without regard to case)
// that begin with NODE_ or are OPENSSL_CONF, SSL_CERT_FILE or SSL_CERT_DIR.
bool isDroppedEnvironmentEntry(const char* entry);

// The launcher's environment without the dropped entries, each entry unchanged.
std::vector<std::string> buildUpdaterEnvironment(char* const* environment);

// 16 random bytes as 32 lower-case hex digits; false when the random generator fails.
bool makeLaunchToken(std::string& token);

// The host's argument vector.
std::vector<std::string> buildUpdaterArguments(const std::string& gameRoot, pid_t launcherPid,
                                               const std::string& token);

// What the host must write into the ready marker.
std::string expectedReadyMarker(pid_t hostPid, const std::string& token);

// The first 255 bytes of the marker file without trailing CR and LF bytes; "" when it cannot be read.
std::string readReadyMarker(const std::string& path);

// The host's standard descriptors: a pipe whose read end is its standard input (the write end
// stays with the launcher and is never written), and /dev/null for its output and error.
class UpdaterHandles {
public:
    UpdaterHandles() = default;
    UpdaterHandles(const UpdaterHandles&) = delete;
    UpdaterHandles& operator=(const UpdaterHandles&) = delete;
    ~UpdaterHandles();

    // Returns 0, or the errno of the step that failed; what was made is closed by the destructor.
    int prepare(const std::string& gameRoot);
    // Hands the write end to the caller, who then closes it.
    int takePipeWrite();

    int pipeRead = -1;
    int pipeWrite = -1;
    int nullDevice = -1;
    ProcessSpawner spawner;
};

struct UpdaterHost {
    pid_t pid = -1;
    int pipeWrite = -1;
};

// Verifies the updater files, starts the host and waits for its ready marker. On success the caller
// owns host (see releaseUpdaterHost). On failure the stage has shown its message (none when the
// random generator failed), nothing of it stays open, and a host already started keeps running.
bool startUpdaterHost(const std::string& gameRoot, const UpdaterFile* files, const LauncherTimings& timings,
                      UpdaterHost& host);

// Closes the pipe (the host reads end of file) and waits up to waitMs for the host to end. The host
// is never killed.
void releaseUpdaterHost(UpdaterHost& host, int waitMs);

}  // namespace ostrel
