// Watching the game program: its windows on X11 get the launcher's title and icon, and the launcher
// learns when the game has gone.
#pragma once

#include <sys/types.h>
#include <map>
#include <string>
#include <vector>

#include "launcher_timings.h"

typedef struct _XDisplay Display;

namespace ostrel {

inline constexpr char kGameWindowTitle[] = "Ostrel Quendal";

// Told what the watch does, with the launcher's own monotonic clock (test builds keep a record of
// it; the shipped launcher has none).
class WatchObserver {
public:
    virtual ~WatchObserver() = default;
    virtual void watchStarted(long long startedMs) = 0;
    // The launcher wrote the window's title (title true) or its icon.
    virtual void windowChanged(unsigned long window, bool title) = 0;
    // One cycle: begun before the windows were looked at, now as the cycle's time, checked after the
    // process check (the same as now when a window was found).
    virtual void cycleDone(long long beginMs, long long nowMs, long long checkedMs, bool found, bool alive) = 0;
    // The watch is over: "gone", "never-seen" or "ended-at-once" (see WatchEnd).
    virtual void watchEnded(const char* how) = 0;
};

struct WindowWatchState {
    std::string gameProgramPath;
    // The game is what the launcher started: processes of the game program descending from
    // launcherPid (which adopts the orphans among its descendants), except those below updaterPid.
    // With launcherPid -1 every process of the game program counts, whoever started it.
    pid_t launcherPid = -1;
    pid_t updaterPid = -1;
    std::vector<unsigned long> icon;                // the _NET_WM_ICON value; empty leaves icons alone
    bool found = false;                             // a game window was seen in the current cycle
    std::map<unsigned long, pid_t> watchedWindows;  // windows given the icon, with their process then
    WatchObserver* observer = nullptr;
};

// True when the process runs the game program (its executable is exactly the game program path) and
// is one of the launcher's (see WindowWatchState).
bool isGameProcess(pid_t pid, const WindowWatchState& state);
bool isGameProcessRunning(const WindowWatchState& state);
// True while a process the launcher started for the game (the runtime program or anything descending
// from it, whatever program it runs) is still there: the game may still appear. Always true when the
// launcher adopts no orphans (it cannot know).
bool gameMayStillAppear(const WindowWatchState& state);

// The launcher's connection to the X server. Without one (no display, or the server went away) the
// watch goes on with processes alone.
class WindowWatcher {
public:
    WindowWatcher() = default;
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;
    ~WindowWatcher();

    bool open();
    bool connected() const { return dpy_ != nullptr && !lost_; }

    // One cycle: every managed top-level window is looked at, then windows that no longer exist
    // leave the watched-windows map.
    void scan(WindowWatchState& state);
    // Whether the last scan read the window manager's list of windows (it saw every window there was).
    bool listsWindows() const { return listed_; }

private:
    void watchGameWindow(unsigned long window, WindowWatchState& state);
    void enforceGameIcons(unsigned long window, WindowWatchState& state);
    bool isVisible(unsigned long window);
    bool hasTitle(unsigned long window, unsigned long property, const char* title);
    bool hasIcon(unsigned long window, const std::vector<unsigned long>& icon, bool& known);
    void setIcon(unsigned long window, const std::vector<unsigned long>& icon, WindowWatchState& state);
    static void onConnectionLost(Display* dpy, void* self);

    Display* dpy_ = nullptr;
    bool lost_ = false;
    bool listed_ = false;
    unsigned long atomClientList_ = 0, atomPid_ = 0, atomName_ = 0, atomUtf8_ = 0, atomIcon_ = 0, atomWmState_ = 0;
};

// GameGone: the game was seen and then gone for longer than timings.goneMs. NeverSeen: nothing of the
// game within timings.firstSightingMs. EndedAtOnce: within that time, before any game window was
// seen, the runtime program and everything it started ended: no window can come any more. A game
// seen only as a process before that ends this way only when every cycle could list the windows
// (else it may have had one the launcher could not see, and it ends as GameGone).
enum class WatchEnd { GameGone, NeverSeen, EndedAtOnce };

// Watches the game until one of the ends above. runtimePid is reaped when it ends.
WatchEnd runGameWatch(WindowWatchState& state, const LauncherTimings& timings, pid_t runtimePid);

}  // namespace ostrel
