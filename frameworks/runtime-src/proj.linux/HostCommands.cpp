/*
 * Saves a server address entered by the user and restarts the program in place. saveServerAddress
 * normalises the text, replaces server.txt through a temporary file and then updates the address
 * slots shared with the boot options. restartProcess rebuilds a command line from the current boot
 * state, marks open descriptors to close and executes the same program file again. If that fails,
 * control returns and the running game goes on.
 */
#include "HostCommands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "2d/Director.h"
#include "BootOptions.h"
#include "RegularFile.h"
#include "base/Log.h"
#include "base/Scheduler.h"

namespace host {

const char* const kServerDialogTitle = "Địa chỉ server";
const char* const kServerDialogPrompt = "Nhập địa chỉ server game (IP:cổng). Game sẽ mở lại để kết nối.";
const char* const kServerDialogOk = "Kết nối";
const char* const kServerDialogCancel = "Hủy";
const char* const kInvalidAddressMessage = "Địa chỉ không hợp lệ. Ví dụ: play.example.com:443";
const char* const kCannotWriteMessage = "Không ghi được server.txt trong thư mục dữ liệu.";

namespace {

// Writes a new file beside path and renames it over path: a failed write (a full disk) leaves the
// old file whole. A path that is there but is no regular file (a FIFO, a device) is refused.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return false;
    }
    // Together with the process id this gives names such as "server.txt.new4711-0"; O_EXCL refuses
    // a name already taken, and the next number is tried, up to 16 times.
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path + ".new" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        fd = openRegularFile(temp, O_WRONLY | O_CREAT | O_EXCL, why);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    int err = 0;
    for (size_t done = 0; done < bytes.size() && !err;) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        // A write may take just part of the bytes, so the loop resumes at done; a result of zero
        // becomes EIO, or the loop could spin for ever.
        if (w <= 0)
            err = w < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(w);
    }
    // Data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (!err && fsync(fd) != 0) err = errno;
    // Closing can report a late write error; an earlier error is kept as the cause.
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        unlink(temp.c_str());
        *why = strerror(err);
        return false;
    }
    return true;
}

// Nothing of this process (the display connection, the log, sockets) may live on in the new run.
void closeDescriptorsOnExec() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) {
        // Without /proc, the usual descriptor range is marked blindly; fcntl simply fails on
        // numbers that are not open.
        for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
        return;
    }
    const int own = dirfd(dir);
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        long fd = strtol(e->d_name, &end, 10);
        // Skips "." and "..", the standard streams, which the new run inherits, and the descriptor
        // of this listing, which closedir ends.
        if (!end || *end || end == e->d_name || fd < 3 || fd == own) continue;
        int flags = fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0) fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    closedir(dir);
}

}  // namespace

SaveServerResult saveServerAddress(const std::string& enteredText, std::string* normalized) {
    std::string address = normalizeServerAddress(enteredText);
    if (normalized) *normalized = address;
    if (address.empty()) return SaveServerResult::Invalid;
    std::string why;
    if (!writeWholeFile(serverFilePath(), address, &why)) {
        engine::log("Cannot write %s: %s", serverFilePath().c_str(), why.c_str());
        return SaveServerResult::CannotWrite;
    }
    // Memory changes only after the file is written, so a failed save leaves both slots as they
    // were. Clearing the command-line slot lets the saved address win in bootServerAddress.
    savedServer = address;
    commandLineServer.clear();
    return SaveServerResult::Saved;
}

std::string programPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
    // counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf - 1) return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

// The --server= option is not repeated, so an old one cannot override the saved address. With
// profile "two" and logging on without a path, the result is the program, "--profile=two" and
// "--log".
std::vector<std::string> restartArguments(const std::string& program) {
    std::vector<std::string> args{program};
    if (!profileName.empty()) args.push_back("--profile=" + profileName);
    if (logEnabled) args.push_back(logFilePath.empty() ? std::string("--log") : "--log=" + logFilePath);
    if (consoleEnabled) args.push_back("--console");
    return args;
}

void restartProcess() {
    const std::string program = programPath();
    if (program.empty()) {
        engine::log("Restart: the program file cannot be found");
        return;
    }
    std::vector<std::string> args = restartArguments(program);
    std::vector<char*> argv;
    // These pointers lead into args, which must stay unchanged until execv.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    // execv discards unwritten stdio buffers, so they are flushed first.
    fflush(stdout);
    fflush(stderr);
    closeDescriptorsOnExec();
    execv(program.c_str(), argv.data());
    // Still here: the new run could not be started, this one goes on.
    engine::log("Restart: cannot start %s: %s", program.c_str(), strerror(errno));
}

void postCommand(std::function<void()> command) {
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(command));
}

}  // namespace host
