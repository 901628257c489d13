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
};

struct WindowWatchState {
    std::string gameProgramPath;
    std::vector<unsigned long> icon;                // the _NET_WM_ICON value; empty leaves icons alone
    bool found = false;                             // a game window was seen in the current cycle
    std::map<unsigned long, pid_t> watchedWindows;  // windows given the icon, with their process then
    WatchObserver* observer = nullptr;
};

// True when the process runs the game program (its executable is exactly the game program path).
bool isGameProcess(pid_t pid, const WindowWatchState& state);
bool isGameProcessRunning(const std::string& gameProgramPath);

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
    unsigned long atomClientList_ = 0, atomPid_ = 0, atomName_ = 0, atomUtf8_ = 0, atomIcon_ = 0, atomWmState_ = 0;
};

enum class WatchEnd { GameGone, NeverSeen };

// Watches until the game has been gone for longer than timings.goneMs after it was seen, or until it
// has not been seen for timings.firstSightingMs from the start. runtimePid is reaped when it ends.
WatchEnd runGameWatch(WindowWatchState& state, const LauncherTimings& timings, pid_t runtimePid);

}  // namespace ostrel
