/*
 * Checks the updater files against their digests, starts the updater host and waits until it
 * reports ready. startUpdaterHost runs the stages in order: verify, make a token, build arguments
 * and environment, open the pipe, spawn, then poll the marker file. The token goes to the host as
 * an argument and must come back in the marker together with the host's pid, which ties the marker
 * to this start. The pipe's write end moves from UpdaterHandles to UpdaterHost on success, and
 * closing it in releaseUpdaterHost tells the host to end.
 */
#include "launcher_updater.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "launcher_messages.h"
#include "launcher_paths.h"

namespace ostrel {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// High half of the byte first: 0xAF becomes "af" and 0x05 becomes "05", so n bytes always give 2n
// digits.
std::string toHex(const unsigned char* bytes, std::size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 0x0F];
    }
    return out;
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Resetting to -1 makes a second call harmless; without it a later close could hit an unrelated
// descriptor that was given the same number.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::string computeFileSha256Hex(const std::string& path) {
    // O_NONBLOCK so that a FIFO put in a file's place cannot stall the launcher.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {};
    FdCloser closer{fd};
    struct stat st;
    // The check is made on the open descriptor, so it concerns the very file that is read below,
    // whatever happens to the path meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};

    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            // An interrupted read is repeated. Any other error gives up, so that the digest of
            // half a file is not returned.
            if (errno == EINTR) continue;
            return {};
        }
        if (got == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1 || length != 32) return {};
    return toHex(digest, length);
}

bool isDroppedEnvironmentEntry(const char* entry) {
    // An entry without '=' is treated as a name as a whole. "node_options=x" becomes NODE_OPTIONS
    // and is dropped; "NODE=x" stays, since the prefix includes the underscore.
    const char* eq = std::strchr(entry, '=');
    std::string name = eq ? std::string(entry, eq) : std::string(entry);
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.compare(0, 5, "NODE_") == 0 || name == "OPENSSL_CONF" || name == "SSL_CERT_FILE" ||
           name == "SSL_CERT_DIR";
}

std::vector<std::string> buildUpdaterEnvironment(char* const* environment) {
    std::vector<std::string> block;
    if (!environment) return block;
    for (char* const* e = environment; *e; ++e) {
        if (!isDroppedEnvironmentEntry(*e)) block.emplace_back(*e);
    }
    return block;
}

bool makeLaunchToken(std::string& token) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
    token = toHex(bytes, sizeof bytes);
    return true;
}

std::vector<std::string> buildUpdaterArguments(const std::string& gameRoot, pid_t launcherPid,
                                               const std::string& token) {
    // The first element is the program's own path, as argv[0]. The host's switches stand before
    // the script, and what follows the script is meant for the script.
    return {gameRoot + kUpdaterHostSuffix,
            "--disable-proto=throw",
            "--no-addons",
            "--no-warnings",
            gameRoot + kUpdaterScriptSuffix,
            "--root",
            gameRoot,
            "--parent",
            std::to_string(launcherPid),
            "--launch-token",
            token,
            "--parent-pipe",
            "stdin-v1"};
}

std::string expectedReadyMarker(pid_t hostPid, const std::string& token) {
    // Host pid 4321 gives "4321 ", then the 32 digits of the token. The comparison is exact, so
    // extra spaces or text make the marker fail.
    return std::to_string(hostPid) + " " + token;
}

std::string readReadyMarker(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {};
    FdCloser closer{fd};
    char buffer[255];
    std::size_t have = 0;
    // A read may return less than asked for, so reading goes on until end of file or a full
    // buffer. A longer file is cut at 255 bytes.
    while (have < sizeof buffer) {
        const ssize_t got = ::read(fd, buffer + have, sizeof buffer - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {};
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    while (have > 0 && (buffer[have - 1] == '\r' || buffer[have - 1] == '\n')) --have;
    return std::string(buffer, have);
}

UpdaterHandles::~UpdaterHandles() {
    closeFd(pipeRead);
    closeFd(pipeWrite);
    closeFd(nullDevice);
}

int UpdaterHandles::prepare(const std::string& gameRoot) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of programs the launcher starts. The child still gets the read
    // end, as the duplicate on its standard input is made without that flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    nullDevice = ::open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (nullDevice < 0) return errno;
    SpawnOptions options;
    options.workingDirectory = gameRoot;
    options.stdinFd = pipeRead;
    options.stdoutFd = nullDevice;
    options.stderrFd = nullDevice;
    return spawner.prepare(options);
}

int UpdaterHandles::takePipeWrite() {
    // Setting the member to -1 keeps the destructor from closing the descriptor that the caller
    // now owns.
    const int fd = pipeWrite;
    pipeWrite = -1;
    return fd;
}

bool startUpdaterHost(const std::string& gameRoot, const UpdaterFile* files, const LauncherTimings& timings,
                      UpdaterHost& host) {
    // Resets both fields to -1 first, so after any failure the caller holds a host that
    // releaseUpdaterHost treats as nothing to do.
    host = UpdaterHost{};

    for (std::size_t i = 0; i < kUpdaterFileCount; ++i) {
        const std::string path = gameRoot + "/" + files[i].relativePath;
        // The path test comes first, so a file reached through a link is refused even if its
        // content matches. A file that cannot be read yields no digest and fails the comparison as
        // well.
        if (getFinalPath(path) != path || computeFileSha256Hex(path) != files[i].sha256Hex) {
            showLauncherError(kMsgUpdaterDamaged, 0);
            return false;
        }
    }

    std::string token;
    if (!makeLaunchToken(token)) return false;

    const std::string hostPath = gameRoot + kUpdaterHostSuffix;
    const std::vector<std::string> args = buildUpdaterArguments(gameRoot, ::getpid(), token);

    const std::vector<std::string> environment = buildUpdaterEnvironment(environ);
    if (environment.empty()) {
        showLauncherError(kMsgNoEnvironment, 0);
        return false;
    }
    // These pointers refer to the strings in environment, which must therefore stay alive and
    // unchanged until the spawn is done.
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // Declared after the environment so that its clean-up runs first on every way out.
    UpdaterHandles handles;
    if (const int err = handles.prepare(gameRoot); err != 0) {
        showLauncherError(kMsgCannotPrepareUpdater, static_cast<unsigned>(err));
        return false;
    }

    pid_t hostPid = -1;
    if (const int err = handles.spawner.spawn(hostPath, args, envp.data(), hostPid); err != 0) {
        showLauncherError(kMsgCannotStartUpdater, static_cast<unsigned>(err));
        return false;
    }
    // The read end now belongs to the host alone.
    closeFd(handles.pipeRead);

    const std::string markerPath = readyMarkerPath(gameRoot, ::getpid());
    const std::string expected = expectedReadyMarker(hostPid, token);
    const long long start = monotonicMs();
    bool ready = false;
    for (;;) {
        // The order matters: a host that has ended counts as failed even if its marker is already
        // there. With 60000 and 100 ms this makes at most about 600 looks.
        if (monotonicMs() - start >= timings.readyTimeoutMs) break;
        if (childHasEnded(hostPid)) break;
        // A missing, half-written or left-over marker simply does not match, and is looked at
        // again in the next round.
        if (readReadyMarker(markerPath) == expected) {
            ready = true;
            break;
        }
        sleepMs(timings.readyPollMs);
    }

    if (!ready) {
        // The host is left running; it learns of the end through its pipe once the box is closed.
        showLauncherError(kMsgUpdaterNotReady, 0);
        return false;
    }
    host.pid = hostPid;
    // Taken out of handles before it goes out of scope; otherwise its destructor would close the
    // pipe and the host would read end of file at once.
    host.pipeWrite = handles.takePipeWrite();
    return true;
}

void releaseUpdaterHost(UpdaterHost& host, int waitMs) {
    // Must come before the wait: a host that ends on end of file would otherwise not learn of it,
    // and the wait would use up its full time.
    closeFd(host.pipeWrite);
    if (host.pid > 0) waitForChild(host.pid, waitMs);
    host.pid = -1;
}

}  // namespace ostrel
