/*
 * Watches the game until it has gone, and keeps its windows under the launcher's title and icon.
 * runGameWatch is the loop: each cycle it lets WindowWatcher scan the X windows, reaps ended
 * children, looks through /proc when no window was found, and decides from the times of the
 * sightings whether to end. WindowWatchState carries the data between them: scan sets found and
 * keeps the map of treated windows, while the process tests read the pids and the program path.
 * Without an X connection the watch goes on from /proc alone.
 */
#include "launcher_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <unistd.h>
#include <cctype>
#include <climits>
#include <cstring>

#include "launcher_process.h"

namespace ostrel {

namespace {

// Windows can vanish between two requests; such errors only mean "skip this window".
int ignoreXError(Display*, XErrorEvent*) { return 0; }
int quietIoError(Display*) { return 0; }

std::string processImage(pid_t pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink adds no terminator and cuts silently, so a full buffer may hold a cut path and is
    // refused.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

// Frees the data of XGetWindowProperty on every way out, early returns included.
struct XFreeGuard {
    unsigned char* data = nullptr;
    ~XFreeGuard() {
        if (data) XFree(data);
    }
};

// Calls visit for every process id in /proc until it returns true; true when one did.
template <typename Visit>
bool anyProcess(Visit visit) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    bool hit = false;
    while (dirent* entry = ::readdir(proc)) {
        const char* name = entry->d_name;
        if (!std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        char* end = nullptr;
        const long pid = std::strtol(name, &end, 10);
        // Only names made wholly of digits are process ids.
        if (*end != '\0' || pid <= 0) continue;
        if (visit(static_cast<pid_t>(pid))) {
            hit = true;
            break;
        }
    }
    ::closedir(proc);
    return hit;
}

bool isLaunchersOwn(pid_t pid, const WindowWatchState& state) {
    // A launcherPid of 0 or less switches the ancestry test off, and any process counts. The
    // launcher is ruled out by name because descendsFrom counts a process as its own descendant;
    // the updater and everything below it are cut off as the excluded branch.
    return state.launcherPid <= 0 ||
           (pid != state.launcherPid && descendsFrom(pid, state.launcherPid, state.updaterPid));
}

}  // namespace

bool isGameProcess(pid_t pid, const WindowWatchState& state) {
    if (pid <= 0) return false;
    // The link in /proc is already resolved, so gameProgramPath must be a resolved path too. The
    // cheap image test goes first and spares most processes the walk up their parents.
    return processImage(pid) == state.gameProgramPath && isLaunchersOwn(pid, state);
}

bool isGameProcessRunning(const WindowWatchState& state) {
    return anyProcess([&](pid_t pid) { return isGameProcess(pid, state); });
}

bool gameMayStillAppear(const WindowWatchState& state) {
    // Without a launcher pid there is no tree to look through, so the answer stays on the cautious
    // side and the watch does not end early.
    if (state.launcherPid <= 0) return true;
    return anyProcess([&](pid_t pid) {
        pid_t parent;
        char status;
        if (pid == state.launcherPid || !readProcessParent(pid, parent, status)) return false;
        // An ended process starts nothing.
        return status != 'Z' && status != 'X' && descendsFrom(pid, state.launcherPid, state.updaterPid);
    });
}

WindowWatcher::~WindowWatcher() {
    // A lost connection is closed too: the exit handler returns, so this only frees the display.
    if (dpy_) XCloseDisplay(dpy_);
}

void WindowWatcher::onConnectionLost(Display*, void* self) {
    // Returning (rather than exiting) leaves the connection dead; the watch goes on without it.
    static_cast<WindowWatcher*>(self)->lost_ = true;
}

bool WindowWatcher::open() {
    // Xlib's default handlers end the whole program on an error. These settings apply to the
    // process, not just to this display.
    XSetErrorHandler(ignoreXError);
    XSetIOErrorHandler(quietIoError);
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) return false;
    // After a lost connection Xlib calls this exit handler, whose default is to exit. It needs an
    // open display, so it can only be set here.
    XSetIOErrorExitHandler(dpy_, &WindowWatcher::onConnectionLost, this);
    atomClientList_ = XInternAtom(dpy_, "_NET_CLIENT_LIST", False);
    atomPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    atomName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
    atomUtf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    atomIcon_ = XInternAtom(dpy_, "_NET_WM_ICON", False);
    atomWmState_ = XInternAtom(dpy_, "WM_STATE", False);
    // The connection may already have been lost during the requests above.
    return !lost_;
}

void WindowWatcher::scan(WindowWatchState& state) {
    // Cleared first, so that every early return reports a cycle in which the windows could not be
    // listed.
    listed_ = false;
    if (!connected()) return;
    std::vector<Window> clients;
    {
        Atom type;
        int format;
        unsigned long count, after;
        XFreeGuard data;
        if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), atomClientList_, 0, 1L << 20, False, XA_WINDOW, &type,
                               &format, &count, &after, &data.data) == Success &&
            type == XA_WINDOW && format == 32) {
            // An empty list still counts as listed. A root window without this property comes back
            // with another type, and the cycle counts as not listed.
            listed_ = true;
            if (data.data) {
                // Xlib hands out format 32 data as an array of long, even where long has 64 bits,
                // hence the pointer type here and in the other readers.
                const auto* ids = reinterpret_cast<const unsigned long*>(data.data);
                clients.assign(ids, ids + count);
            }
        }
    }
    for (Window w : clients) {
        // Each request can be the one that loses the connection, so this is checked again before
        // every window.
        if (!connected()) return;
        watchGameWindow(w, state);
    }
    // Forgets windows that no longer exist. X may give their ids to new windows, which must then
    // be treated as new and get the icon.
    for (auto it = state.watchedWindows.begin(); it != state.watchedWindows.end() && connected();) {
        XWindowAttributes attrs;
        if (XGetWindowAttributes(dpy_, it->first, &attrs) == 0)
            it = state.watchedWindows.erase(it);
        else
            ++it;
    }
    // Title and icon changes are only queued by Xlib; without the flush they could wait there
    // through the pause between two cycles.
    if (connected()) XFlush(dpy_);
    listed_ = listed_ && connected();
}

bool WindowWatcher::isVisible(unsigned long window) {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(dpy_, window, &attrs) == 0) return false;
    if (attrs.map_state == IsViewable) return true;
    // A minimised window is unmapped but still the player's window.
    Atom type;
    int format;
    unsigned long count, after;
    XFreeGuard data;
    if (XGetWindowProperty(dpy_, window, atomWmState_, 0, 2, False, atomWmState_, &type, &format, &count, &after,
                           &data.data) != Success ||
        format != 32 || count < 1 || !data.data)
        return false;
    // The first value of WM_STATE is the state. A withdrawn window, unmapped but not minimised, is
    // therefore not visible here.
    return reinterpret_cast<const unsigned long*>(data.data)[0] == IconicState;
}

bool WindowWatcher::hasTitle(unsigned long window, unsigned long property, const char* title) {
    Atom type;
    int format;
    unsigned long count, after;
    XFreeGuard data;
    const std::size_t length = std::strlen(title);
    // The length counts 32-bit units, so 128 reads up to 512 bytes. A longer title leaves after
    // above 0 and does not match.
    if (XGetWindowProperty(dpy_, window, property, 0, 128, False, AnyPropertyType, &type, &format, &count, &after,
                           &data.data) != Success)
        return true;  // unreadable: leave it alone this cycle
    // The type is not compared, so a title with the right bytes passes as STRING or UTF8_STRING. A
    // missing title has format 0 and gets written.
    return format == 8 && after == 0 && count == length && data.data && std::memcmp(data.data, title, length) == 0;
}

bool WindowWatcher::hasIcon(unsigned long window, const std::vector<unsigned long>& icon, bool& known) {
    Atom type;
    int format;
    unsigned long count, after;
    XFreeGuard data;
    known = false;
    // One value more than the icon has is asked for, so a longer icon shows up as a different
    // count. known stays false when the request fails, which tells the caller to leave the window
    // alone.
    if (XGetWindowProperty(dpy_, window, atomIcon_, 0, static_cast<long>(icon.size() + 1), False, XA_CARDINAL, &type,
                           &format, &count, &after, &data.data) != Success)
        return false;
    known = true;
    if (type != XA_CARDINAL || format != 32 || after != 0 || count != icon.size() || !data.data) return false;
    const auto* values = reinterpret_cast<const unsigned long*>(data.data);
    for (std::size_t i = 0; i < count; ++i) {
        // Only 32 bits of each long carry data; the upper half may differ, for instance by sign
        // extension, and is masked off on both sides.
        if ((values[i] & 0xFFFFFFFFUL) != (icon[i] & 0xFFFFFFFFUL)) return false;
    }
    return true;
}

void WindowWatcher::setIcon(unsigned long window, const std::vector<unsigned long>& icon, WindowWatchState& state) {
    XChangeProperty(dpy_, window, atomIcon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
    // false stands for an icon change, true for a title change.
    if (state.observer) state.observer->windowChanged(window, false);
}

void WindowWatcher::watchGameWindow(unsigned long window, WindowWatchState& state) {
    if (!isVisible(window)) return;
    // Owned windows such as dialogs are left alone.
    Window owner = 0;
    if (XGetTransientForHint(dpy_, window, &owner)) return;

    pid_t pid = 0;
    {
        Atom type;
        int format;
        unsigned long count, after;
        XFreeGuard data;
        // A window that does not state its pid cannot be tied to the game; it is skipped and does
        // not count as a sighting.
        if (XGetWindowProperty(dpy_, window, atomPid_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data.data) != Success ||
            format != 32 || count != 1 || !data.data)
            return;
        pid = static_cast<pid_t>(reinterpret_cast<const unsigned long*>(data.data)[0] & 0xFFFFFFFFUL);
    }
    if (pid <= 0 || !isGameProcess(pid, state)) return;

    // Set before title and icon are touched, so a window counts as a sighting whether or not those
    // changes succeed.
    state.found = true;

    // Both the UTF-8 name and the older WM_NAME must match. If either differs both are rewritten,
    // so the game changing its title is undone in the next cycle.
    if (!hasTitle(window, atomName_, kGameWindowTitle) || !hasTitle(window, XA_WM_NAME, kGameWindowTitle)) {
        const auto* text = reinterpret_cast<const unsigned char*>(kGameWindowTitle);
        const int length = static_cast<int>(std::strlen(kGameWindowTitle));
        XChangeProperty(dpy_, window, atomName_, atomUtf8_, 8, PropModeReplace, text, length);
        XChangeProperty(dpy_, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, text, length);
        if (state.observer) state.observer->windowChanged(window, true);
    }

    const auto it = state.watchedWindows.find(window);
    // A new window, or a known id that now belongs to another process, gets the icon without
    // looking at what it has.
    if (it == state.watchedWindows.end() || it->second != pid) {
        if (!state.icon.empty()) setIcon(window, state.icon, state);
        state.watchedWindows[window] = pid;
    }
    // Requests on one connection are handled in order, so this reads back the icon just set. In
    // later cycles it restores an icon that the game has replaced.
    enforceGameIcons(window, state);
}

void WindowWatcher::enforceGameIcons(unsigned long window, WindowWatchState& state) {
    if (state.icon.empty()) return;
    bool known = false;
    // An icon that could not be read is not taken for a wrong one; writing waits for a cycle in
    // which it can be read.
    if (!hasIcon(window, state.icon, known) && known) setIcon(window, state.icon, state);
}

WatchEnd runGameWatch(WindowWatchState& state, const LauncherTimings& timings, pid_t runtimePid) {
    WindowWatcher watcher;
    // The result is not needed: without a display scan lists nothing, and the loop relies on
    // isGameProcessRunning.
    watcher.open();
    const long long started = monotonicMs();
    // Read only once seen is true, by which time it holds the time of a real sighting.
    long long lastSighting = started;
    bool seen = false;
    bool windowSeen = false;
    // Whether every cycle could list the windows: only then does a game seen without a window
    // surely have made none.
    bool windowsListed = true;
    if (state.observer) state.observer->watchStarted(started);
    const auto end = [&](WatchEnd how) {
        if (state.observer)
            state.observer->watchEnded(how == WatchEnd::GameGone    ? "gone"
                                       : how == WatchEnd::NeverSeen ? "never-seen"
                                                                    : "ended-at-once");
        return how;
    };
    for (;;) {
        const long long begin = state.observer ? monotonicMs() : 0;
        state.found = false;
        watcher.scan(state);
        // One cycle without a list makes this false for the rest of the watch.
        windowsListed = windowsListed && watcher.listsWindows();
        // -1 records that the runtime program has ended and keeps its pid, which the system may
        // reuse, from being asked about again. If reapEndedChildren took it first, childHasEnded
        // still reports it as ended in the next cycle.
        if (runtimePid > 0 && childHasEnded(runtimePid)) runtimePid = -1;
        if (state.launcherPid > 0) reapEndedChildren(state.updaterPid);
        const long long now = monotonicMs();
        // /proc is walked only when the scan found no window, for instance while the game is still
        // loading.
        const bool alive = state.found || isGameProcessRunning(state);
        if (state.observer) state.observer->cycleDone(begin, now, monotonicMs(), state.found, alive);
        windowSeen = windowSeen || state.found;
        if (alive) {
            // Ending at once needs a runtime program that has ended, no window ever seen and no
            // live descendant left. If it ends after 3 s with nothing started, the watch stops in
            // that cycle instead of waiting out the 60000 ms.
            seen = true;
            lastSighting = now;
        } else if (!windowSeen && (!seen || windowsListed) && now - started <= timings.firstSightingMs &&
                   runtimePid < 0 && !gameMayStillAppear(state)) {
            // The game ended at once, or was never started: nothing is left that could show its window.
            return end(WatchEnd::EndedAtOnce);
        } else if (!seen && now - started > timings.firstSightingMs) {
            // Reached when the game has not shown up but the watch could not end early, for
            // instance because the runtime program is still running.
            return end(WatchEnd::NeverSeen);
        } else if (seen && now - lastSighting > timings.goneMs) {
            // With goneMs = 15000 and a last sighting at 100000, the watch ends in the first cycle
            // after 115000. A game that restarts within that time sets lastSighting anew and the
            // watch goes on.
            return end(WatchEnd::GameGone);
        }
        sleepMs(timings.watchCycleMs);
    }
}

}  // namespace ostrel
