// End-to-end runs of the launcher's test build in temporary game folders, with fake updater host,
// runtime program and game. Runs that need a display start their own Xvfb and a fake window manager
// that keeps _NET_CLIENT_LIST.
//
// The test build takes its waits from the environment. A wait that something has to beat keeps the
// build's long default (the event ends it early), so no scenario races a short timeout; a scenario
// that has to sit through a wait shortens that one alone. Timings are judged on the launcher's own
// record of its watch (OSTREL_WATCH_TRACE) and on the fakes' timestamps: lower bounds and the order of
// events exactly, never an upper bound on how long something took.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "launcher_icons.h"
#include "launcher_instance.h"
#include "launcher_messages.h"

namespace fs = std::filesystem;

namespace {

// Short waits for the runs that sit through them (nothing in those runs races them).
constexpr int kShortReadyMs = 4000;
constexpr int kShortFirstSightingMs = 4000;
// The launcher's patience once the game has gone (every run; a run with a restarting game raises it).
constexpr int kGoneMs = 3000;
// How long a test waits for anything before it calls it a failure. The sanitizer build's programs are
// many times slower (its allocator unwinds the whole stack on every allocation: a message box alone
// takes seconds of processor time), so it gets a bound of its own.
#ifdef OSTREL_SANITIZED_BUILD
constexpr int kDeadlineMs = 180000;
#else
constexpr int kDeadlineMs = 60000;
#endif

// Sets one of the test build's waits (OSTREL_TEST_*_MS) for a run, in place of any earlier choice.
void setWait(std::vector<std::string>& env, const std::string& name, int ms) {
    const std::string prefix = name + "=";
    env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }),
              env.end());
    env.push_back(prefix + std::to_string(ms));
}

long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const long long end = nowMs() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (nowMs() >= end) return false;
        usleep(20000);
    }
}

// Lines "key value" of a fake program's report.
std::multimap<std::string, std::string> parseReport(const std::string& text) {
    std::multimap<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos)
            out.emplace(line, "");
        else
            out.emplace(line.substr(0, space), line.substr(space + 1));
    }
    return out;
}

std::vector<std::string> values(const std::multimap<std::string, std::string>& report, const std::string& key) {
    std::vector<std::string> v;
    const auto range = report.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) v.push_back(it->second);
    return v;
}

// descriptor -> what it points at
std::map<int, std::string> descriptors(const std::multimap<std::string, std::string>& report) {
    std::map<int, std::string> fds;
    for (const auto& v : values(report, "fd")) {
        const auto space = v.find(' ');
        fds[std::stoi(v.substr(0, space))] = v.substr(space + 1);
    }
    return fds;
}

std::vector<std::string> arguments(const std::multimap<std::string, std::string>& report) {
    std::map<int, std::string> byIndex;
    for (const auto& v : values(report, "arg")) {
        const auto space = v.find(' ');
        byIndex[std::stoi(v.substr(0, space))] = v.substr(space + 1);
    }
    std::vector<std::string> args;
    for (const auto& [i, a] : byIndex) args.push_back(a);
    return args;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/ostrel-scenario-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (made) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct SpawnFds {
    int in = -1, out = -1, err = -1, fd3 = -1;
};

// fork + exec with exactly the given descriptors. With execDeleted the program file is opened,
// removed and then run from the open descriptor, so the process has no path of its own.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const SpawnFds& fds,
            bool execDeleted = false) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int programFd = -1;
    if (execDeleted) {
        programFd = ::open(args[0].c_str(), O_RDONLY);
        if (programFd < 0 || ::unlink(args[0].c_str()) != 0) return -1;
    }
    const pid_t pid = ::fork();
    if (pid != 0) {
        if (programFd >= 0) ::close(programFd);
        return pid;
    }
    const int wanted[4] = {fds.in, fds.out, fds.err, fds.fd3};
    int moved[4];
    for (int i = 0; i < 4; ++i) moved[i] = wanted[i] >= 0 ? ::fcntl(wanted[i], F_DUPFD, 20) : -1;
    if (programFd >= 0) {
        const int p = ::fcntl(programFd, F_DUPFD, 30);
        programFd = p;
    }
    for (int i = 0; i < 4; ++i) {
        if (moved[i] >= 0) ::dup2(moved[i], i);
    }
    for (int fd = fds.fd3 >= 0 ? 4 : 3; fd < 1024; ++fd) {
        if (fd != programFd) ::close(fd);
    }
    if (programFd >= 0) {
        ::fcntl(programFd, F_SETFD, FD_CLOEXEC);
        ::fexecve(programFd, argv.data(), envp.data());
    } else {
        ::execve(args[0].c_str(), argv.data(), envp.data());
    }
    ::_exit(127);
}

int openOrDie(const fs::path& path, int flags) { return ::open(path.c_str(), flags | O_CLOEXEC, 0644); }

// A process the test started; killed at the end of the test if it is still running.
class Child {
public:
    Child() = default;
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(Child&& o) noexcept : pid_(o.pid_), status_(o.status_), ended_(o.ended_), endMs_(o.endMs_) { o.pid_ = -1; }
    Child& operator=(Child&& o) noexcept {
        std::swap(pid_, o.pid_);
        std::swap(status_, o.status_);
        std::swap(ended_, o.ended_);
        std::swap(endMs_, o.endMs_);
        return *this;
    }
    ~Child() { stop(); }

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0 || ended_) return false;
        int status;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            status_ = status;
            endMs_ = nowMs();
            return false;
        }
        return true;
    }
    // Exit code, or -1 when it did not end in time (or was killed by a signal).
    int wait(int timeoutMs) {
        waitUntil([&] { return !running(); }, timeoutMs);
        if (!ended_) return -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    long long endMs() const { return endMs_; }
    void stop(int sig = SIGKILL) {
        if (pid_ > 0 && running()) {
            ::kill(pid_, sig);
            if (wait(kDeadlineMs) == -1 && running()) {
                ::kill(pid_, SIGKILL);
                wait(kDeadlineMs);
            }
        }
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    long long endMs_ = 0;
};

// Xvfb on a free display number, with the fake window manager unless told otherwise.
class XServer {
public:
    bool start(const fs::path& logDir, bool windowManager = true) {
        const int log = openOrDie(logDir / "xvfb.log", O_WRONLY | O_CREAT | O_APPEND);
        const int null = openOrDie("/dev/null", O_RDONLY);
        // Xvfb takes a display number no other server holds (-displayfd: the first whose socket it can
        // bind) and reports it once it accepts clients. One that fails on a busy machine is started again.
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
            int pipeFds[2];
            if (::pipe2(pipeFds, O_CLOEXEC) != 0) break;
            xvfb_ = Child(
                spawn({OSTREL_XVFB, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "800x600x24", "-noreset"},
                      {"PATH=/usr/bin:/bin"}, SpawnFds{null, log, log, pipeFds[1]}));
            ::close(pipeFds[1]);
            const std::string number = readLine(pipeFds[0], kDeadlineMs);
            ::close(pipeFds[0]);
            if (number.empty())
                xvfb_.stop(SIGKILL);
            else
                display_ = ":" + number;
        }
        if (display_.empty()) {
            ::close(null);
            ::close(log);
            return false;
        }

        if (!windowManager) {
            ::close(null);
            ::close(log);
            return connect();
        }
        int wmPipe[2];
        if (::pipe2(wmPipe, O_CLOEXEC) != 0) return false;
        wm_ = Child(spawn({OSTREL_FAKE_WM}, {"DISPLAY=" + display_}, SpawnFds{null, wmPipe[1], log}));
        ::close(wmPipe[1]);
        ::close(null);
        ::close(log);
        const std::string ready = readLine(wmPipe[0], kDeadlineMs);
        ::close(wmPipe[0]);
        if (ready != "ready") return false;
        return connect();
    }
    ~XServer() {
        if (dpy_) XCloseDisplay(dpy_);
        wm_.stop(SIGTERM);
        xvfb_.stop(SIGTERM);
    }
    // Ends the X server while clients are connected.
    void kill() { xvfb_.stop(SIGKILL); }
    const std::string& display() const { return display_; }
    Display* dpy() const { return dpy_; }

private:
    bool connect() {
        dpy_ = XOpenDisplay(display_.c_str());
        if (!dpy_) return false;
        // After kill() the connection breaks; the test goes on and closes it at the end.
        XSetIOErrorHandler([](Display*) { return 0; });
        XSetIOErrorExitHandler(
            dpy_, [](Display*, void*) {}, nullptr);
        return true;
    }

    static std::string readLine(int fd, int timeoutMs) {
        std::string line;
        const long long end = nowMs() + timeoutMs;
        while (nowMs() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c;
            const ssize_t n = ::read(fd, &c, 1);
            if (n <= 0) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    Child xvfb_, wm_;
    std::string display_;
    Display* dpy_ = nullptr;
};

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string stringProperty(Display* d, Window w, Atom property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(d, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 8)
        value.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return value;
}

std::string netTitle(Display* d, Window w) { return stringProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False)); }
std::string wmTitle(Display* d, Window w) { return stringProperty(d, w, XA_WM_NAME); }

std::vector<unsigned long> cardinals(Display* d, Window w, Atom property, Atom kind = XA_CARDINAL) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> value;
    if (XGetWindowProperty(d, w, property, 0, 1L << 20, False, kind, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) value.push_back(v[i] & 0xFFFFFFFFUL);
    }
    if (data) XFree(data);
    return value;
}

std::vector<unsigned long> netIcon(Display* d, Window w) {
    return cardinals(d, w, XInternAtom(d, "_NET_WM_ICON", False));
}

std::vector<unsigned long> expectedIcon() {
    std::vector<unsigned long> icon = ostrel::makeNetWmIcon(ostrel::loadLauncherIcons());
    for (auto& v : icon) v &= 0xFFFFFFFFUL;
    return icon;
}

void setTitle(Display* d, Window w, const char* title) {
    XStoreName(d, w, title);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title),
                    static_cast<int>(std::strlen(title)));
    XSync(d, False);
}

// Processes whose program lies below the folder.
std::vector<pid_t> processesBelow(const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    std::vector<pid_t> pids;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        const std::string program = fs::read_symlink(e.path() / "exe", ec).string();
        if (!ec && program.rfind(prefix, 0) == 0) pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

// A game folder laid out as shipped, with the test build of the launcher and the fakes.
class GameFolder {
public:
    explicit GameFolder(const fs::path& root) : root_(root) {
        fs::create_directories(root / "bin");
        fs::create_directories(root / "updater");
        fs::copy_file(OSTREL_TEST_LAUNCHER, root / "OstrelQuendal");
        fs::copy_file(OSTREL_FAKE_RUNTIME, root / "OstrelRuntime.bin");
        fs::copy_file(OSTREL_FAKE_GAME, root / "bin/TorvikVelMarant");
        fs::copy_file(OSTREL_FAKE_HOST, root / "updater/OstrelUpdateHost");
        for (const char* name : {"worker.mjs", "core.mjs", "pc-asset-codec.mjs", "settings.json", "NODE-LICENSE.txt"})
            fs::copy_file(fs::path(OSTREL_FIXTURE_UPDATER) / name, root / "updater" / name);
    }
    const fs::path& root() const { return root_; }
    fs::path launcher() const { return root_ / "OstrelQuendal"; }

private:
    fs::path root_;
};

// One test's world: a temporary folder with the game folder, the output folder of the fakes and a
// private runtime folder for the instance lock.
class Scene {
public:
    Scene() : game_(tmp_.path() / "game") {
        fs::create_directories(out());
        fs::create_directories(runtimeDir());
        fs::permissions(runtimeDir(), fs::perms::owner_all, fs::perm_options::replace);
    }
    // Whatever still runs a program of this scene's folders (a game, a runtime program that stays, a
    // host) ends with the test.
    ~Scene() {
        for (pid_t pid : processesBelow(tmp())) ::kill(pid, SIGKILL);
    }
    const fs::path& tmp() const { return tmp_.path(); }
    const GameFolder& game() const { return game_; }
    fs::path out() const { return tmp_.path() / "out"; }
    fs::path runtimeDir() const { return tmp_.path() / "run"; }

    std::vector<std::string> baseEnv() const {
        return {"PATH=/usr/bin:/bin",
                "HOME=" + tmp().string(),
                "XDG_RUNTIME_DIR=" + runtimeDir().string(),
                "OSTREL_FAKE_OUT=" + out().string(),
                "NO_AT_BRIDGE=1",
                "OSTREL_TEST_GONE_MS=" + std::to_string(kGoneMs)};
    }

    // Starts a launcher with standard input from /dev/null and its output in files; a traced one
    // records its watch.
    Child launch(const fs::path& launcher, const std::vector<std::string>& env, bool execDeleted = false,
                 bool traced = true) {
        const int in = openOrDie("/dev/null", O_RDONLY);
        const int outFd = openOrDie(out() / ("launcher-out-" + std::to_string(runs_)), O_WRONLY | O_CREAT | O_TRUNC);
        errPath_ = out() / ("launcher-err-" + std::to_string(runs_));
        tracePath_ = out() / ("launcher-trace-" + std::to_string(runs_));
        ++runs_;
        const int err = openOrDie(errPath_, O_WRONLY | O_CREAT | O_TRUNC);
        std::vector<std::string> withTrace = env;
        if (traced) withTrace.push_back("OSTREL_WATCH_TRACE=" + tracePath_.string());
        startMs_ = nowMs();
        Child c(spawn({launcher.string()}, withTrace, SpawnFds{in, outFd, err}, execDeleted));
        ::close(in);
        ::close(outFd);
        ::close(err);
        return c;
    }
    std::string lastStderr() const { return readFile(errPath_); }
    // The watch record of the last launcher started.
    fs::path lastTrace() const { return tracePath_; }
    long long startMs() const { return startMs_; }

    std::vector<std::string> hostStarts() const {
        std::vector<std::string> pids;
        std::istringstream in(readFile(out() / "host-starts"));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) pids.push_back(line);
        return pids;
    }
    bool hostSawEof(const std::string& pid, int timeoutMs) const {
        return waitUntil([&] { return fs::exists(out() / ("host-eof-" + pid)); }, timeoutMs);
    }
    // Reports of the fake game copies, by pid.
    std::map<std::string, std::multimap<std::string, std::string>> gameReports() const {
        std::map<std::string, std::multimap<std::string, std::string>> reports;
        for (const auto& e : fs::directory_iterator(out())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("game-", 0) == 0 && name.size() > 9 && name.compare(name.size() - 4, 4, ".txt") == 0)
                reports[name.substr(5, name.size() - 9)] = parseReport(readFile(e.path()));
        }
        return reports;
    }
    long long gameExitMs(const std::string& pid) const {
        const std::string t = readFile(out() / ("game-" + pid + "-exit"));
        return t.empty() ? -1 : std::stoll(t);
    }
    // Lets a fake game copy end (it lives until told).
    static void endGame(const std::string& pid) { ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM); }

private:
    TempDir tmp_;
    GameFolder game_;
    std::string errPath_;
    fs::path tracePath_;
    int runs_ = 0;
    long long startMs_ = 0;
};

std::string messageLine(const char* message, unsigned code = 0) {
    return std::string(ostrel::kLauncherCaption) + ": " + ostrel::formatLauncherError(message, code) + "\n";
}

// ---------------------------------------------------------------------------------------------
// The launcher's record of its watch, on its own clock (the same monotonic clock as the fakes' and
// the test's timestamps).

struct WatchCycle {
    long long begin = 0, now = 0, checked = 0;
    bool found = false, alive = false;
    std::vector<std::pair<std::string, unsigned long>> changes;  // ("title" or "icon", window)
};

struct WatchTrace {
    long long started = -1;
    std::vector<WatchCycle> cycles;
    std::string end;  // how the watch ended, once it has
};

// Complete lines only: a launcher still running may be halfway through the next one.
WatchTrace readTrace(const fs::path& path) {
    WatchTrace trace;
    std::string text = readFile(path);
    text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    std::istringstream in(text);
    std::string line;
    std::vector<std::pair<std::string, unsigned long>> changes;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "watch") {
            fields >> trace.started;
        } else if (kind == "end") {
            fields >> trace.end;
        } else if (kind == "title" || kind == "icon") {
            unsigned long window = 0;
            fields >> window;
            changes.emplace_back(kind, window);
        } else if (kind == "cycle") {
            WatchCycle c;
            int found = 0, alive = 0;
            fields >> c.begin >> c.now >> c.checked >> found >> alive;
            c.found = found != 0;
            c.alive = alive != 0;
            c.changes.swap(changes);
            trace.cycles.push_back(std::move(c));
        }
    }
    return trace;
}

// From a game copy's report of starting to its report of ending, its process surely runs.
struct GameLife {
    long long started, exited;
};

// The watch ended because the game had been gone for longer than goneMs: more than goneMs after the
// last sighting and at the first cycle past it. No cycle missed a game copy that was running all
// through its look (windows, then processes).
void expectEndAfterGone(const WatchTrace& t, int goneMs, const std::vector<GameLife>& lives) {
    ASSERT_FALSE(t.cycles.empty()) << "no watch";
    std::size_t last = t.cycles.size();
    for (std::size_t i = 0; i < t.cycles.size(); ++i)
        if (t.cycles[i].alive) last = i;
    ASSERT_LT(last, t.cycles.size()) << "the game was never seen";
    ASSERT_LT(last + 1, t.cycles.size()) << "the watch ended while it saw the game";
    const long long sighting = t.cycles[last].now;
    for (std::size_t i = last + 1; i + 1 < t.cycles.size(); ++i)
        EXPECT_LE(t.cycles[i].now - sighting, goneMs) << "a cycle past the launcher's patience did not end the watch";
    EXPECT_GT(t.cycles.back().now - sighting, goneMs);
    for (const WatchCycle& c : t.cycles) {
        if (c.alive) continue;
        for (const GameLife& life : lives)
            EXPECT_FALSE(c.now > life.started && c.checked < life.exited)
                << "a running game was not seen in the cycle at " << c.now;
    }
}

// The watch ended without ever seeing the game, at the first cycle more than firstMs after it began.
void expectEndNeverSeen(const WatchTrace& t, int firstMs) {
    ASSERT_GE(t.started, 0) << "no watch";
    ASSERT_FALSE(t.cycles.empty());
    for (std::size_t i = 0; i < t.cycles.size(); ++i) {
        EXPECT_FALSE(t.cycles[i].alive);
        if (i + 1 < t.cycles.size()) {
            EXPECT_LE(t.cycles[i].now - t.started, firstMs) << "a cycle past the first-sighting limit went on";
        }
    }
    EXPECT_GT(t.cycles.back().now - t.started, firstMs);
}

// The watch ended without a game window, before its first-sighting limit, because nothing that could
// show one was left.
void expectEndedAtOnce(const WatchTrace& t) {
    ASSERT_GE(t.started, 0) << "no watch";
    ASSERT_FALSE(t.cycles.empty());
    EXPECT_EQ(t.end, "ended-at-once");
    for (const WatchCycle& c : t.cycles) EXPECT_FALSE(c.found);
    EXPECT_FALSE(t.cycles.back().alive);
}

// The first cycle that began after ms, and the first whose time was ms or later (the last cycle that
// could have looked at the windows before ms comes before it).
std::size_t firstCycleBegunAfter(const WatchTrace& t, long long ms) {
    std::size_t i = 0;
    while (i < t.cycles.size() && t.cycles[i].begin <= ms) ++i;
    return i;
}
std::size_t firstCycleAtOrAfter(const WatchTrace& t, long long ms) {
    std::size_t i = 0;
    while (i < t.cycles.size() && t.cycles[i].now < ms) ++i;
    return i;
}

// Whether the launcher wrote the window's title or icon (kind) in cycles from..to, both included.
bool changedIn(const WatchTrace& t, unsigned long window, const char* kind, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to && i < t.cycles.size(); ++i)
        for (const auto& [k, w] : t.cycles[i].changes)
            if (k == kind && w == window) return true;
    return false;
}

// A change of the window that was on the X server at ms (and from some cycle on, fromCycle) got the
// launcher's title and icon back no later than the first cycle that began after ms: within one cycle.
void expectLookWithinOneCycle(const WatchTrace& t, unsigned long window, long long ms, std::size_t fromCycle,
                              const char* what) {
    const std::size_t next = firstCycleBegunAfter(t, ms);
    ASSERT_LT(next, t.cycles.size()) << what << ": no cycle began after the change";
    EXPECT_TRUE(changedIn(t, window, "title", fromCycle, next)) << what << ": title not set within one cycle";
    EXPECT_TRUE(changedIn(t, window, "icon", fromCycle, next)) << what << ": icon not set within one cycle";
}

bool everChanged(const WatchTrace& t, unsigned long window) {
    return changedIn(t, window, "title", 0, t.cycles.size()) || changedIn(t, window, "icon", 0, t.cycles.size());
}

// ---------------------------------------------------------------------------------------------
// Every end of the launcher without a display: exit code, message on standard error, timing.

struct EndCase {
    const char* name;
    std::function<void(Scene&, std::vector<std::string>& env, fs::path& launcher, bool& execDeleted)> setup;
    int exitCode;
    const char* message;  // nullptr: nothing on standard error
    unsigned code;
    int hostStarts;  // how many updater hosts were started
    int minMs;       // the launcher ran at least this long (a wait it had to sit through)
    int beforeMs;    // when not 0: it ended before this wait of its own would have run out
    // How the launcher's record says its watch ended ("never-seen", "ended-at-once"); none: no watch.
    const char* watchEnd = nullptr;
};

void damage(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "!"; }

const EndCase kEndCases[] = {
    {"NoGameFolder", [](Scene&, std::vector<std::string>&, fs::path&, bool& execDeleted) { execDeleted = true; }, 10,
     ostrel::kMsgNoGameFolder, 0, 0, 0, 0},
    {"RuntimeProgramMissing", [](Scene& s, auto&, auto&, bool&) { fs::remove(s.game().root() / "OstrelRuntime.bin"); },
     11, ostrel::kMsgBadGameLayout, 0, 0, 0, 0},
    {"RuntimeProgramIsAFolder",
     [](Scene& s, auto&, auto&, bool&) {
         fs::remove(s.game().root() / "OstrelRuntime.bin");
         fs::create_directory(s.game().root() / "OstrelRuntime.bin");
     },
     11, ostrel::kMsgBadGameLayout, 0, 0, 0, 0},
    {"RuntimeProgramThroughLink",
     [](Scene& s, auto&, auto&, bool&) {
         fs::rename(s.game().root() / "OstrelRuntime.bin", s.tmp() / "elsewhere.bin");
         fs::create_symlink(s.tmp() / "elsewhere.bin", s.game().root() / "OstrelRuntime.bin");
     },
     11, ostrel::kMsgBadGameLayout, 0, 0, 0, 0},
    {"LauncherInRuntimeProgramPlace",
     [](Scene& s, auto&, fs::path& launcher, bool&) {
         fs::remove(s.game().root() / "OstrelRuntime.bin");
         fs::copy_file(s.game().launcher(), s.game().root() / "OstrelRuntime.bin");
         launcher = s.game().root() / "OstrelRuntime.bin";
     },
     11, ostrel::kMsgBadGameLayout, 0, 0, 0, 0},
    {"GameProgramMissing", [](Scene& s, auto&, auto&, bool&) { fs::remove(s.game().root() / "bin/TorvikVelMarant"); },
     11, ostrel::kMsgBadGameLayout, 0, 0, 0, 0},
    {"GameProgramThroughLinkedFolder",
     [](Scene& s, auto&, auto&, bool&) {
         fs::rename(s.game().root() / "bin", s.tmp() / "realbin");
         fs::create_directory_symlink(s.tmp() / "realbin", s.game().root() / "bin");
     },
     11, ostrel::kMsgBadGameLayout, 0, 0, 0, 0},
    {"LockFileUnusable",
     [](Scene& s, auto&, auto&, bool&) {
         fs::create_directory(s.runtimeDir() / (ostrel::makeInstanceMutexName(s.game().root().string()) + ".lock"));
     },
     12, ostrel::kMsgCannotOpenLauncher, EISDIR, 0, 0, 0},
    {"UpdaterHostDamaged", [](Scene& s, auto&, auto&, bool&) { damage(s.game().root() / "updater/OstrelUpdateHost"); },
     14, ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterWorkerDamaged", [](Scene& s, auto&, auto&, bool&) { damage(s.game().root() / "updater/worker.mjs"); }, 14,
     ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterCoreDamaged", [](Scene& s, auto&, auto&, bool&) { damage(s.game().root() / "updater/core.mjs"); }, 14,
     ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterCodecDamaged",
     [](Scene& s, auto&, auto&, bool&) { damage(s.game().root() / "updater/pc-asset-codec.mjs"); }, 14,
     ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterSettingsDamaged", [](Scene& s, auto&, auto&, bool&) { damage(s.game().root() / "updater/settings.json"); },
     14, ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterLicenceDamaged",
     [](Scene& s, auto&, auto&, bool&) { damage(s.game().root() / "updater/NODE-LICENSE.txt"); }, 14,
     ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterFileMissing", [](Scene& s, auto&, auto&, bool&) { fs::remove(s.game().root() / "updater/core.mjs"); }, 14,
     ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterHostThroughLink",
     [](Scene& s, auto&, auto&, bool&) {
         fs::rename(s.game().root() / "updater/OstrelUpdateHost", s.tmp() / "host-copy");
         fs::create_symlink(s.tmp() / "host-copy", s.game().root() / "updater/OstrelUpdateHost");
     },
     14, ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"UpdaterFileIsAFifo",
     [](Scene& s, auto&, auto&, bool&) {
         fs::remove(s.game().root() / "updater/settings.json");
         ::mkfifo((s.game().root() / "updater/settings.json").c_str(), 0644);
     },
     14, ostrel::kMsgUpdaterDamaged, 0, 0, 0, 0},
    {"NoEnvironmentLeft",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env = {"NODE_OPTIONS=--inspect", "ssl_cert_dir=/x"};
     },
     14, ostrel::kMsgNoEnvironment, 0, 0, 0, 0},
    {"UpdaterHostNotExecutable",
     [](Scene& s, auto&, auto&, bool&) {
         fs::permissions(s.game().root() / "updater/OstrelUpdateHost", fs::perms(0644), fs::perm_options::replace);
     },
     14, ostrel::kMsgCannotStartUpdater, EACCES, 0, 0, 0},
    // The host's end is noticed at the next look for the marker, long before the wait runs out.
    {"HostEndsEarly",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_HOST_MODE=exit");
         setWait(env, "OSTREL_TEST_READY_MS", kDeadlineMs);
     },
     14, ostrel::kMsgUpdaterNotReady, 0, 1, 0, kDeadlineMs},
    {"HostWritesWrongToken",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_HOST_MODE=wrong-token");
         setWait(env, "OSTREL_TEST_READY_MS", kShortReadyMs);
     },
     14, ostrel::kMsgUpdaterNotReady, 0, 1, kShortReadyMs, 0},
    {"HostNeverReady",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_HOST_MODE=silent");
         setWait(env, "OSTREL_TEST_READY_MS", kShortReadyMs);
     },
     14, ostrel::kMsgUpdaterNotReady, 0, 1, kShortReadyMs, 0},
    {"RuntimeProgramCannotStart",
     [](Scene& s, auto&, auto&, bool&) {
         fs::permissions(s.game().root() / "OstrelRuntime.bin", fs::perms(0644), fs::perm_options::replace);
     },
     13, ostrel::kMsgCannotStartGame, EACCES, 1, 0, 0},
    // Still starting: the runtime program is there, so the game may yet come, until the limit.
    {"GameNeverAppears",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_RUNTIME_MODE=linger");
         setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kShortFirstSightingMs);
     },
     0, ostrel::kMsgNoGameWindow, 0, 1, kShortFirstSightingMs, 0, "never-seen"},
    // The runtime program has ended but left a process of its own, which may still start the game.
    {"RuntimeLeavesAProcessBehind",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_RUNTIME_MODE=helper");
         setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kShortFirstSightingMs);
     },
     0, ostrel::kMsgNoGameWindow, 0, 1, kShortFirstSightingMs, 0, "never-seen"},
    // Nothing is left that could start the game: the same message at once, not after the limit
    // (which is long here).
    {"RuntimeStartsNothing",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_RUNTIME_MODE=nothing");
         setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kDeadlineMs);
     },
     0, ostrel::kMsgNoGameWindow, 0, 1, 0, 0, "ended-at-once"},
    {"GameProgramCannotRun",
     [](Scene& s, std::vector<std::string>& env, auto&, bool&) {
         fs::permissions(s.game().root() / "bin/TorvikVelMarant", fs::perms(0644), fs::perm_options::replace);
         setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kDeadlineMs);
     },
     0, ostrel::kMsgNoGameWindow, 0, 1, 0, 0, "ended-at-once"},
    // A game program that the updater host starts is not the game the launcher started.
    {"GameStartedByTheUpdaterHost",
     [](Scene&, std::vector<std::string>& env, auto&, bool&) {
         env.push_back("OSTREL_FAKE_HOST_MODE=start-game");
         env.push_back("OSTREL_FAKE_RUNTIME_MODE=nothing");
         env.push_back("OSTREL_FAKE_GAME_MODE=nowindow");
         env.push_back("OSTREL_FAKE_GAME_MS=0");
         setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kDeadlineMs);
     },
     0, ostrel::kMsgNoGameWindow, 0, 1, 0, 0, "ended-at-once"},
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class LauncherEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LauncherEnd, ExitCodeMessageAndTiming) {
    const EndCase& c = GetParam();
    Scene scene;
    std::vector<std::string> env = scene.baseEnv();
    fs::path launcher = scene.game().launcher();
    bool execDeleted = false;
    c.setup(scene, env, launcher, execDeleted);

    // A run whose whole environment the case chose gets nothing added to it.
    Child run = scene.launch(launcher, env, execDeleted, std::string(c.name) != "NoEnvironmentLeft");
    ASSERT_GT(run.pid(), 0);
    const int code = run.wait(c.minMs + kDeadlineMs);
    const long long elapsed = run.endMs() - scene.startMs();
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(scene.lastStderr(), c.message ? messageLine(c.message, c.code) : "");
    // The launcher's clocks start after it has been started.
    EXPECT_GE(elapsed, c.minMs);
    if (c.beforeMs) {
        EXPECT_LT(elapsed, c.beforeMs);
    }

    // Only a launcher that started the runtime program watches, and then by its own clock.
    const WatchTrace trace = readTrace(scene.lastTrace());
    EXPECT_EQ(trace.end, c.watchEnd ? c.watchEnd : "");
    if (c.watchEnd && std::string(c.watchEnd) == "never-seen")
        expectEndNeverSeen(trace, kShortFirstSightingMs);
    else if (c.watchEnd)
        expectEndedAtOnce(trace);
    else
        EXPECT_TRUE(trace.cycles.empty());

    const auto hosts = scene.hostStarts();
    ASSERT_EQ(hosts.size(), static_cast<std::size_t>(c.hostStarts));
    // A host still running learns through its pipe that the launcher has gone.
    if (std::string(c.name) != "HostEndsEarly") {
        for (const auto& pid : hosts) EXPECT_TRUE(scene.hostSawEof(pid, kDeadlineMs)) << pid;
    }
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherEnd, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the runtime program cannot start, the host is told to end before the launcher gives up.
TEST(LauncherRun, HostEndsBeforeTheRuntimeFailureIsReported) {
    Scene scene;
    fs::permissions(scene.game().root() / "OstrelRuntime.bin", fs::perms(0644), fs::perm_options::replace);
    Child run = scene.launch(scene.game().launcher(), scene.baseEnv());
    EXPECT_EQ(run.wait(kDeadlineMs), 13);
    const auto hosts = scene.hostStarts();
    ASSERT_EQ(hosts.size(), 1u);
    // The launcher waited for the host (its wait is longer than the host needs), so the host's end of
    // file came before the launcher's own end.
    ASSERT_TRUE(fs::exists(scene.out() / ("host-eof-" + hosts[0])));
    EXPECT_LE(std::stoll(readFile(scene.out() / ("host-eof-" + hosts[0]))), run.endMs());
}

// ---------------------------------------------------------------------------------------------
// Single instance per game folder.

TEST(LauncherRun, SecondLauncherForTheSameFolderEndsSilently) {
    Scene scene;
    std::vector<std::string> env = scene.baseEnv();
    env.push_back("OSTREL_FAKE_HOST_MODE=silent");  // keeps the first launcher waiting (the long wait)
    Child first = scene.launch(scene.game().launcher(), env);
    ASSERT_TRUE(waitUntil([&] { return scene.hostStarts().size() == 1; }, kDeadlineMs));

    // It ends with 0 while the first holds the folder; had it gone on, its silent host would have
    // kept it waiting and then ended it with 14.
    Child second = scene.launch(scene.game().launcher(), env);
    EXPECT_EQ(second.wait(kDeadlineMs), 0);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(scene.lastStderr(), "");
    EXPECT_EQ(scene.hostStarts().size(), 1u);

    // Another game folder is another instance, and runs side by side (until its short wait ends).
    GameFolder other(scene.tmp() / "other game");
    std::vector<std::string> shortWait = env;
    setWait(shortWait, "OSTREL_TEST_READY_MS", kShortReadyMs);
    Child third = scene.launch(other.launcher(), shortWait);
    EXPECT_TRUE(waitUntil([&] { return scene.hostStarts().size() == 2; }, kDeadlineMs));

    // The lock dies with its holder, however it ends.
    first.stop(SIGKILL);
    std::vector<std::string> quick = scene.baseEnv();
    quick.push_back("OSTREL_FAKE_HOST_MODE=exit");
    Child fourth = scene.launch(scene.game().launcher(), quick);
    EXPECT_EQ(fourth.wait(kDeadlineMs), 14);
    EXPECT_EQ(scene.lastStderr(), messageLine(ostrel::kMsgUpdaterNotReady));
    EXPECT_EQ(scene.hostStarts().size(), 3u);
    EXPECT_EQ(third.wait(kDeadlineMs), 14);
}

// ---------------------------------------------------------------------------------------------
// What the updater host, the runtime program and the game get from the launcher.

TEST(LauncherRun, HostRuntimeAndGameGetExactlyWhatTheyShould) {
    Scene scene;
    const std::string root = scene.game().root().string();
    std::vector<std::string> env = scene.baseEnv();
    for (const char* e :
         {"NODE_OPTIONS=--require /evil.js", "node_path=/x", "Ssl_Cert_Dir=/x", "OPENSSL_CONF=/x", "SSL_CERT_FILE=/x",
          "NODE=kept", "OPENSSL_CONF_X=kept", "SSL_CERT=kept", "=odd=kept", "OSTREL_FAKE_GAME_MODE=nowindow",
          "OSTREL_FAKE_GAME_MS=1500", "OSTREL_FAKE_HOST_DELAY_MS=300"})
        env.push_back(e);

    Child run = scene.launch(scene.game().launcher(), env);
    const int code = run.wait(kDeadlineMs);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(scene.lastStderr(), "");

    // The host.
    const auto hosts = scene.hostStarts();
    ASSERT_EQ(hosts.size(), 1u);
    const auto host = parseReport(readFile(scene.out() / ("host-" + hosts[0] + ".txt")));
    const auto args = arguments(host);
    ASSERT_EQ(args.size(), 13u);
    const std::string token = args[10];
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::vector<std::string> expectedArgs = {root + "/updater/OstrelUpdateHost",
                                                   "--disable-proto=throw",
                                                   "--no-addons",
                                                   "--no-warnings",
                                                   root + "/updater/worker.mjs",
                                                   "--root",
                                                   root,
                                                   "--parent",
                                                   std::to_string(run.pid()),
                                                   "--launch-token",
                                                   token,
                                                   "--parent-pipe",
                                                   "stdin-v1"};
    EXPECT_EQ(args, expectedArgs);
    EXPECT_EQ(values(host, "cwd"), std::vector<std::string>{root});

    std::set<std::string> hostEnv;
    for (const auto& e : values(host, "env")) hostEnv.insert(e);
    for (const char* dropped :
         {"NODE_OPTIONS=--require /evil.js", "node_path=/x", "Ssl_Cert_Dir=/x", "OPENSSL_CONF=/x", "SSL_CERT_FILE=/x"})
        EXPECT_EQ(hostEnv.count(dropped), 0u) << dropped;
    for (const char* kept : {"NODE=kept", "OPENSSL_CONF_X=kept", "SSL_CERT=kept", "=odd=kept"})
        EXPECT_EQ(hostEnv.count(kept), 1u) << kept;

    const auto hostFds = descriptors(host);
    ASSERT_EQ(hostFds.size(), 3u);
    EXPECT_EQ(hostFds.at(0).rfind("pipe:[", 0), 0u) << hostFds.at(0);
    EXPECT_EQ(hostFds.at(1), "/dev/null");
    EXPECT_EQ(hostFds.at(2), "/dev/null");
    const std::string pipe = hostFds.at(0);
    // End of file reached the host when the launcher ended (the launcher waited for it).
    EXPECT_TRUE(scene.hostSawEof(hosts[0], 0));

    // The runtime program: its path alone as argument, the game root as working folder, the
    // launcher's whole environment, and only the three standard descriptors (no pipe, no lock).
    const auto runtime = parseReport(readFile(scene.out() / "runtime.txt"));
    EXPECT_EQ(arguments(runtime), std::vector<std::string>{root + "/OstrelRuntime.bin"});
    EXPECT_EQ(values(runtime, "cwd"), std::vector<std::string>{root});
    std::set<std::string> runtimeEnv;
    for (const auto& e : values(runtime, "env")) runtimeEnv.insert(e);
    EXPECT_EQ(runtimeEnv.count("NODE_OPTIONS=--require /evil.js"), 1u);
    const auto runtimeFds = descriptors(runtime);
    EXPECT_EQ(runtimeFds.size(), 3u);
    for (const auto& [fd, target] : runtimeFds) {
        EXPECT_LT(fd, 3);
        EXPECT_NE(target, pipe);
        EXPECT_EQ(target.find(".lock"), std::string::npos) << target;
    }
    EXPECT_EQ(runtimeFds.at(0), "/dev/null");

    const auto games = scene.gameReports();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(descriptors(games.begin()->second), runtimeFds);

    // The game ran without a window and counted as alive through its process until it ended.
    const long long gone = scene.gameExitMs(games.begin()->first);
    ASSERT_GT(gone, 0);
    const long long started = std::stoll(values(games.begin()->second, "started").at(0));
    const WatchTrace trace = readTrace(scene.lastTrace());
    for (const WatchCycle& c : trace.cycles) EXPECT_FALSE(c.found);
    expectEndAfterGone(trace, kGoneMs, {{started, gone}});

    // The lock file is private and still there for the next launcher.
    struct stat st;
    const fs::path lock = scene.runtimeDir() / (ostrel::makeInstanceMutexName(root) + ".lock");
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// ---------------------------------------------------------------------------------------------
// The window watch on X11.

struct GameWindows {
    Window main = 0, dialog = 0, hidden = 0;
    long long started = 0;
};

GameWindows windowsOf(const std::multimap<std::string, std::string>& report) {
    GameWindows w;
    const auto get = [&](const char* key) {
        const auto v = values(report, key);
        return v.empty() ? 0ULL : std::stoull(v[0]);
    };
    w.main = get("main");
    w.dialog = get("dialog");
    w.hidden = get("hidden");
    w.started = static_cast<long long>(get("started"));
    return w;
}

bool hasLauncherLook(Display* d, Window w, const std::vector<unsigned long>& icon) {
    return netTitle(d, w) == "Ostrel Quendal" && wmTitle(d, w) == "Ostrel Quendal" && netIcon(d, w) == icon;
}

// The window is one the launcher looks at: listed by the window manager and viewable.
bool isWatchable(Display* d, Window w) {
    bool listed = false;
    for (unsigned long c : cardinals(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW))
        listed = listed || c == w;
    XWindowAttributes attrs;
    return listed && XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable;
}

// Waits until the window can be watched; the time after which every new cycle sees it.
long long watchableSince(Display* d, Window w) {
    EXPECT_TRUE(waitUntil([&] { return isWatchable(d, w); }, kDeadlineMs)) << "window " << w << " never listed";
    return nowMs();
}

TEST(LauncherWatch, GameWindowsGetTitleAndIconUntilTheGameHasGone) {
    Scene scene;
    XServer x;
    ASSERT_TRUE(x.start(scene.tmp())) << "Xvfb did not start";
    XSetErrorHandler(ignoreXErrors);
    Display* d = x.dpy();
    const std::vector<unsigned long> icon = expectedIcon();
    ASSERT_FALSE(icon.empty());

    // A window of another program, and the game program's file run from another folder.
    const Window foreign = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
    setTitle(d, foreign, "Other Program");
    unsigned long self = static_cast<unsigned long>(::getpid());
    XChangeProperty(d, foreign, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&self), 1);
    XMapWindow(d, foreign);
    XSync(d, False);
    GameFolder elsewhere(scene.tmp() / "elsewhere");
    fs::create_directories(scene.tmp() / "elsewhere-out");
    const int null = openOrDie("/dev/null", O_RDWR);
    Child stranger(spawn({(elsewhere.root() / "bin/TorvikVelMarant").string()},
                         {"DISPLAY=" + x.display(), "OSTREL_FAKE_OUT=" + (scene.tmp() / "elsewhere-out").string(),
                          "OSTREL_FAKE_GAME_MS=0"},
                         SpawnFds{null, null, null}));
    ::close(null);
    GameWindows strangerWindows;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& e : fs::directory_iterator(scene.tmp() / "elsewhere-out"))
                if (e.path().extension() == ".txt") strangerWindows = windowsOf(parseReport(readFile(e.path())));
            return strangerWindows.main != 0;
        },
        kDeadlineMs));
    watchableSince(d, strangerWindows.main);
    watchableSince(d, foreign);
    // And a copy of the game from the launcher's own folder that somebody else started: not the game
    // this launch starts. Had it counted, the launcher would also watch it for as long as it runs.
    fs::create_directories(scene.tmp() / "twin-out");
    const int twinNull = openOrDie("/dev/null", O_RDWR);
    Child twin(spawn(
        {(scene.game().root() / "bin/TorvikVelMarant").string()},
        {"DISPLAY=" + x.display(), "OSTREL_FAKE_OUT=" + (scene.tmp() / "twin-out").string(), "OSTREL_FAKE_GAME_MS=0"},
        SpawnFds{twinNull, twinNull, twinNull}));
    ::close(twinNull);
    GameWindows twinWindows;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& e : fs::directory_iterator(scene.tmp() / "twin-out"))
                if (e.path().extension() == ".txt") twinWindows = windowsOf(parseReport(readFile(e.path())));
            return twinWindows.main != 0;
        },
        kDeadlineMs));
    watchableSince(d, twinWindows.main);

    std::vector<std::string> env = scene.baseEnv();
    env.push_back("DISPLAY=" + x.display());
    env.push_back("OSTREL_FAKE_GAME_MS=0");  // until the test ends it
    Child run = scene.launch(scene.game().launcher(), env);

    std::string gamePid;
    GameWindows game;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto reports = scene.gameReports();
            if (reports.empty()) return false;
            gamePid = reports.begin()->first;
            game = windowsOf(reports.begin()->second);
            return game.main != 0;
        },
        kDeadlineMs));
    const long long appeared = watchableSince(d, game.main);
    ASSERT_TRUE(waitUntil([&] { return hasLauncherLook(d, game.main, icon); }, kDeadlineMs));

    // Owned and unmapped windows of the game, and everybody else's windows, are left alone.
    EXPECT_EQ(netTitle(d, game.dialog), "Fake Dialog");
    EXPECT_EQ(netTitle(d, game.hidden), "Fake Hidden");
    EXPECT_TRUE(netIcon(d, game.dialog).empty());
    EXPECT_EQ(netTitle(d, foreign), "Other Program");
    EXPECT_TRUE(netIcon(d, foreign).empty());
    EXPECT_EQ(netTitle(d, strangerWindows.main), "Fake Game");
    EXPECT_TRUE(netIcon(d, strangerWindows.main).empty());
    EXPECT_EQ(netTitle(d, twinWindows.main), "Fake Game");
    EXPECT_TRUE(netIcon(d, twinWindows.main).empty());

    // The game sets its own title and icon again: the launcher's come back.
    setTitle(d, game.main, "Changed by the game");
    const unsigned long tiny[] = {1, 1, 0xFFFF0000UL};
    XChangeProperty(d, game.main, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(tiny), 3);
    XSync(d, False);
    const long long changed = nowMs();
    ASSERT_TRUE(waitUntil([&] { return hasLauncherLook(d, game.main, icon); }, kDeadlineMs));

    // The launcher ends once the game has been gone long enough, and not before.
    Scene::endGame(gamePid);
    const int code = run.wait(kDeadlineMs);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(scene.lastStderr(), "");
    const long long gone = scene.gameExitMs(gamePid);
    ASSERT_GT(gone, 0);

    // By the launcher's record: each look came back within one cycle, nothing else was touched, and
    // the watch ended by its rule.
    const WatchTrace trace = readTrace(scene.lastTrace());
    expectLookWithinOneCycle(trace, game.main, appeared, 0, "the new window");
    expectLookWithinOneCycle(trace, game.main, changed, firstCycleAtOrAfter(trace, changed), "the changed window");
    for (Window w : {game.dialog, game.hidden, foreign, strangerWindows.main, twinWindows.main})
        EXPECT_FALSE(everChanged(trace, w)) << w;
    expectEndAfterGone(trace, kGoneMs, {{game.started, gone}});
    EXPECT_EQ(trace.end, "gone");

    const auto hosts = scene.hostStarts();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_TRUE(scene.hostSawEof(hosts[0], 0));
    // Nothing was killed: the stranger and the twin still run.
    EXPECT_TRUE(stranger.running());
    EXPECT_TRUE(twin.running());
}

// A game that the launcher saw only as a process, and that ended with everything the runtime program
// started before any window of it came: with a window manager listing every window the game surely
// made none, and the launcher says so at once. Without one it cannot know, and the game counts as
// seen: the launcher ends without a word once it has been gone long enough.
struct GlimpseCase {
    const char* name;
    bool windowManager;
    const char* watchEnd;
};

const GlimpseCase kGlimpseCases[] = {
    {"WithWindowManager", true, "ended-at-once"},
    {"WithoutWindowManager", false, "gone"},
};

void PrintTo(const GlimpseCase& c, std::ostream* os) { *os << c.name; }

class LauncherGlimpse : public ::testing::TestWithParam<GlimpseCase> {};

Window findLauncherBox(Display* d, pid_t launcher);
void closeBox(Display* d, Window w);

TEST_P(LauncherGlimpse, GameEndingWithoutAWindow) {
    const GlimpseCase& c = GetParam();
    Scene scene;
    XServer x;
    ASSERT_TRUE(x.start(scene.tmp(), c.windowManager)) << "Xvfb did not start";
    XSetErrorHandler(ignoreXErrors);
    std::vector<std::string> env = scene.baseEnv();
    env.push_back("DISPLAY=" + x.display());
    env.push_back("OSTREL_FAKE_GAME_MODE=nowindow");
    env.push_back("OSTREL_FAKE_GAME_MS=0");
    setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kDeadlineMs);
    Child run = scene.launch(scene.game().launcher(), env);

    ASSERT_TRUE(waitUntil([&] { return !scene.gameReports().empty(); }, kDeadlineMs));
    const std::string gamePid = scene.gameReports().begin()->first;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const WatchCycle& cycle : readTrace(scene.lastTrace()).cycles)
                if (cycle.alive) return true;
            return false;
        },
        kDeadlineMs))
        << "the launcher never saw the game";
    Scene::endGame(gamePid);

    if (std::string(c.watchEnd) == "ended-at-once") {
        Window box = 0;
        ASSERT_TRUE(waitUntil([&] { return (box = findLauncherBox(x.dpy(), run.pid())) != 0; }, kDeadlineMs))
            << "no message box; stderr: " << scene.lastStderr();
        closeBox(x.dpy(), box);
    }
    EXPECT_EQ(run.wait(kDeadlineMs), 0);
    const WatchTrace trace = readTrace(scene.lastTrace());
    EXPECT_EQ(trace.end, c.watchEnd);
    if (std::string(c.watchEnd) == "ended-at-once") {
        EXPECT_EQ(scene.lastStderr(), messageLine(ostrel::kMsgNoGameWindow));
        expectEndedAtOnce(trace);
    } else {
        EXPECT_EQ(scene.lastStderr(), "");
        const long long gone = scene.gameExitMs(gamePid);
        ASSERT_GT(gone, 0);
        const auto report = scene.gameReports().at(gamePid);
        expectEndAfterGone(trace, kGoneMs, {{std::stoll(values(report, "started").at(0)), gone}});
    }
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherGlimpse, ::testing::ValuesIn(kGlimpseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LauncherWatch, RestartedGameKeepsTheLauncherWatching) {
    Scene scene;
    XServer x;
    ASSERT_TRUE(x.start(scene.tmp())) << "Xvfb did not start";
    XSetErrorHandler(ignoreXErrors);
    Display* d = x.dpy();
    const std::vector<unsigned long> icon = expectedIcon();

    // The gap is far shorter than the launcher's patience here, however slow the machine.
    constexpr int kRestartGoneMs = 15000;
    std::vector<std::string> env = scene.baseEnv();
    env.push_back("DISPLAY=" + x.display());
    env.push_back("OSTREL_FAKE_GAME_MS=0");
    env.push_back("OSTREL_FAKE_GAME_RESTART_GAP_MS=1500");
    setWait(env, "OSTREL_TEST_GONE_MS", kRestartGoneMs);
    Child run = scene.launch(scene.game().launcher(), env);

    std::map<std::string, GameWindows> copies;
    const auto collect = [&] {
        for (const auto& [pid, report] : scene.gameReports()) copies[pid] = windowsOf(report);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            collect();
            return copies.size() == 1 && copies.begin()->second.main;
        },
        kDeadlineMs));
    const std::string firstPid = copies.begin()->first;
    const GameWindows first = copies.begin()->second;
    const long long firstAppeared = watchableSince(d, first.main);
    EXPECT_TRUE(waitUntil([&] { return hasLauncherLook(d, first.main, icon); }, kDeadlineMs));

    // The first copy ends; a new one starts after the gap, and gets the look too.
    Scene::endGame(firstPid);
    ASSERT_TRUE(waitUntil(
        [&] {
            collect();
            return copies.size() == 2;
        },
        kDeadlineMs));
    EXPECT_TRUE(run.running());
    // The X server may hand the new copy the same window id as the old one.
    std::string secondPid;
    for (const auto& [pid, w] : copies) {
        if (pid != firstPid) secondPid = pid;
    }
    const GameWindows second = copies[secondPid];
    ASSERT_NE(second.main, 0u);
    const long long secondAppeared = watchableSince(d, second.main);
    EXPECT_TRUE(waitUntil([&] { return hasLauncherLook(d, second.main, icon); }, kDeadlineMs));

    Scene::endGame(secondPid);
    EXPECT_EQ(run.wait(kRestartGoneMs + kDeadlineMs), 0);
    const long long firstExit = scene.gameExitMs(firstPid);
    const long long secondExit = scene.gameExitMs(secondPid);
    ASSERT_GT(firstExit, 0);
    ASSERT_GT(secondExit, 0);
    // The new copy was started after the old one had reported its end.
    EXPECT_LT(firstExit, second.started);

    const WatchTrace trace = readTrace(scene.lastTrace());
    expectLookWithinOneCycle(trace, first.main, firstAppeared, 0, "the first copy");
    // Once the first copy has ended, a change of this window is the second copy's.
    expectLookWithinOneCycle(trace, second.main, secondAppeared, firstCycleAtOrAfter(trace, firstExit),
                             "the second copy");
    expectEndAfterGone(trace, kRestartGoneMs, {{first.started, firstExit}, {second.started, secondExit}});
}

// The X server going away does not end the launcher; it goes on watching the game's process.
TEST(LauncherWatch, LosingTheDisplayKeepsTheProcessWatch) {
    Scene scene;
    XServer x;
    ASSERT_TRUE(x.start(scene.tmp())) << "Xvfb did not start";
    std::vector<std::string> env = scene.baseEnv();
    env.push_back("DISPLAY=" + x.display());
    env.push_back("OSTREL_FAKE_GAME_MODE=nowindow");
    env.push_back("OSTREL_FAKE_GAME_MS=0");
    Child run = scene.launch(scene.game().launcher(), env);
    ASSERT_TRUE(waitUntil([&] { return !scene.gameReports().empty(); }, kDeadlineMs));
    const std::string gamePid = scene.gameReports().begin()->first;
    // The watch has connected and seen the game at least once with the display.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const WatchCycle& c : readTrace(scene.lastTrace()).cycles)
                if (c.alive) return true;
            return false;
        },
        kDeadlineMs));
    x.kill();
    const long long killed = nowMs();
    // Cycles after the loss still see the game.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const WatchCycle& c : readTrace(scene.lastTrace()).cycles)
                if (c.begin > killed && c.alive) return true;
            return false;
        },
        kDeadlineMs))
        << "the watch stopped with the display";
    EXPECT_TRUE(run.running());
    Scene::endGame(gamePid);
    EXPECT_EQ(run.wait(kDeadlineMs), 0);
    EXPECT_EQ(scene.lastStderr(), "");
    const long long gone = scene.gameExitMs(gamePid);
    ASSERT_GT(gone, 0);
    const auto report = scene.gameReports().at(gamePid);
    expectEndAfterGone(readTrace(scene.lastTrace()), kGoneMs, {{std::stoll(values(report, "started").at(0)), gone}});
}

// ---------------------------------------------------------------------------------------------
// With a display, a message is a modal box that holds the launcher until the player closes it.

Window findLauncherBox(Display* d, pid_t launcher) {
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    for (unsigned long w : cardinals(d, DefaultRootWindow(d), clientList, XA_WINDOW)) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(d, w, &attrs) || attrs.map_state != IsViewable) continue;
        const auto pid = cardinals(d, w, pidAtom);
        if (pid.size() == 1 && static_cast<pid_t>(pid[0]) == launcher && wmTitle(d, w) == "Ostrel Quendal") return w;
    }
    return 0;
}

void closeBox(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

struct BoxCase {
    const char* name;
    std::function<void(Scene&, std::vector<std::string>&)> setup;
    int exitCode;
    const char* message;
};

const BoxCase kBoxCases[] = {
    {"BadLayout", [](Scene& s, auto&) { fs::remove(s.game().root() / "bin/TorvikVelMarant"); }, 11,
     ostrel::kMsgBadGameLayout},
    {"NoGameWindow",
     [](Scene&, auto& env) {
         env.push_back("OSTREL_FAKE_RUNTIME_MODE=nothing");
         setWait(env, "OSTREL_TEST_FIRST_SIGHTING_MS", kShortFirstSightingMs);
     },
     0, ostrel::kMsgNoGameWindow},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class LauncherBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LauncherBox, StaysUntilClosed) {
    const BoxCase& c = GetParam();
    Scene scene;
    XServer x;
    ASSERT_TRUE(x.start(scene.tmp())) << "Xvfb did not start";
    XSetErrorHandler(ignoreXErrors);
    std::vector<std::string> env = scene.baseEnv();
    env.push_back("DISPLAY=" + x.display());
    c.setup(scene, env);
    Child run = scene.launch(scene.game().launcher(), env);

    Window box = 0;
    ASSERT_TRUE(waitUntil([&] { return (box = findLauncherBox(x.dpy(), run.pid())) != 0; }, kDeadlineMs))
        << "no message box; stderr: " << scene.lastStderr();
    usleep(700000);
    EXPECT_TRUE(run.running()) << "the launcher did not wait for the box";
    closeBox(x.dpy(), box);
    EXPECT_EQ(run.wait(kDeadlineMs), c.exitCode);
    EXPECT_EQ(scene.lastStderr(), messageLine(c.message));
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
