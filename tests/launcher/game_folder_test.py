#!/usr/bin/env python3
"""The launcher's whole road over the game folder the build lays out (build/game/): each case works
on a copy of the folder's layout as the build lists it (game-layout.txt; hard links where possible),
so that its lock, ready marker and damaged files stay out of the build's own, and whatever a person
left in build/game/ (the updater host's pc-update/ after a run by hand) stays out of the copy. The
build's files are checked to be as the case found them.

  road:      on an Xvfb display with a window manager, OstrelQuendal checks the layout, verifies the
             development updater, starts it, waits for its ready marker, starts the runtime program,
             which starts the game; the game's window appears (and gets the launcher's title); a
             second launcher for the same folder exits 0 at once; the player quits from the game's
             menu, and the launcher exits 0 once the game has gone.
  host:      the development updater host alone: its hand-shake, and the command lines it refuses.
  damaged:   an updater file that differs from the built-in digests: exit code 14 with its message
             (on standard error: no display), and no game started.

    game_folder_test.py --game-folder DIR --layout FILE --work DIR [--deadline S] CASE
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xdisplay import Failure, check, run_x, start_window_manager, start_xvfb, stop_processes  # noqa: E402
from xdisplay import wait_for as poll  # noqa: E402

# Seconds for anything to happen on a loaded machine (--deadline: the sanitizer build's is longer).
TIMEOUT = 60.0
LAUNCHER_TITLE = "Ostrel Quendal"
MSG_UPDATER_DAMAGED = "Bộ cập nhật bị thiếu hoặc hỏng. Hãy giải nén lại đầy đủ gói game."
# The shipped launcher ends once the game has been gone for more than 15 s.
GONE_MS = 15000


def wait_for(what, predicate, timeout=None, interval=0.1):
    return poll(what, predicate, TIMEOUT if timeout is None else timeout, interval)


def read_layout(path):
    """The paths the build puts into the game folder, relative to it ("/" at the end: a folder)."""
    with open(path) as f:
        entries = [line.strip() for line in f if line.strip()]
    for entry in entries:
        check(not os.path.isabs(entry) and ".." not in entry.split("/"), "a layout entry outside the folder: " + entry)
    return entries


def layout_files(source, layout):
    """Every file of the layout below SOURCE, relative to it."""
    files = []
    for entry in layout:
        path = os.path.join(source, entry)
        if entry.endswith("/"):
            check(os.path.isdir(path), "the build's game folder has no %s (build the game_folder target)" % entry)
            for top, dirs, names in os.walk(path):
                dirs.sort()
                files.extend(os.path.relpath(os.path.join(top, n), source) for n in sorted(names))
        else:
            check(os.path.isfile(path), "the build's game folder has no %s (build the game_folder target)" % entry)
            files.append(entry)
    return files


def file_marks(source, files):
    """What changes when a file is written or replaced: its identity, size, time and mode."""
    marks = {}
    for name in files:
        st = os.lstat(os.path.join(source, name))
        marks[name] = (st.st_dev, st.st_ino, st.st_size, st.st_mtime_ns, st.st_mode)
    return marks


def copy_layout(source, files, target):
    """The layout's files as links to the build's (copies where links cannot be made), modes kept."""
    for name in files:
        src, dst = os.path.join(source, name), os.path.join(target, name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        try:
            os.link(src, dst)
        except OSError:
            shutil.copy2(src, dst)


def game_processes(folder):
    """Process ids whose program is FOLDER/bin/TorvikVelMarant."""
    program = os.path.join(folder, "bin", "TorvikVelMarant")
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % entry) == program:
                    found.append(int(entry))
            except OSError:
                pass
    return found


class Session:
    def __init__(self, opts, name):
        os.makedirs(opts.work, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + ".", dir=opts.work)
        self.folder = os.path.join(self.dir, "game")
        self.source = opts.game_folder
        self.files = layout_files(self.source, read_layout(opts.layout))
        self.marks = file_marks(self.source, self.files)
        copy_layout(self.source, self.files, self.folder)
        self.procs = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "QZ_SERVER", "QZ_PC_LOG", "QZ_ASSET_KEY_FILE", "WAYLAND_DISPLAY",
                                 "XAUTHORITY")}
        self.env.update(HOME=self.dir, XDG_DATA_HOME=os.path.join(self.dir, "data"), LANG="C.UTF-8",
                        NO_AT_BRIDGE="1", GTK_A11Y="none")

    def start_display(self):
        xvfb, self.env["DISPLAY"] = start_xvfb((1600, 900), TIMEOUT)
        self.procs.append(xvfb)
        self.procs.append(start_window_manager(self.dir, self.env, TIMEOUT))

    def x(self, args, check_rc=True):
        return run_x(args, self.env, TIMEOUT, check_rc)

    def launch(self, name):
        """Starts OstrelQuendal of the copy, as a player would (from another folder); its watch is
        recorded in NAME.watch."""
        err = open(os.path.join(self.dir, name + ".err"), "wb")
        env = dict(self.env, OSTREL_WATCH_TRACE=os.path.join(self.dir, name + ".watch"))
        p = subprocess.Popen([os.path.join(self.folder, "OstrelQuendal")], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=err, start_new_session=True, cwd=self.dir)
        err.close()
        self.procs.append(p)
        return p

    def stderr_of(self, name):
        with open(os.path.join(self.dir, name + ".err"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def close(self):
        for pid in game_processes(self.folder):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        stop_processes(reversed(self.procs))

    def check_source_untouched(self):
        """The build's game folder as the case found it: no file of it written through a link."""
        now = file_marks(self.source, self.files)
        changed = sorted(n for n in self.files if now[n] != self.marks[n])
        check(not changed, "the build's game folder changed: " + ", ".join(changed[:5]))


def now_ms():
    """The launcher's clock: the monotonic clock in whole milliseconds."""
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000000


def read_watch(path):
    """The launcher's record of its watch: its cycles as (begin, now, checked, found, alive)."""
    cycles = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields and fields[0] == "cycle" and len(fields) == 6:
                begin, now, checked, found, alive = (int(v) for v in fields[1:])
                cycles.append((begin, now, checked, found == 1, alive == 1))
    return cycles


def check_watch_end(cycles, running_from, running_until):
    """The watch saw the game's window, never missed the game while it surely ran, and ended at the
    first cycle more than GONE_MS after its last sighting (all on the launcher's own clock)."""
    check(any(c[3] for c in cycles), "the launcher never found the game's window")
    last = max(i for i, c in enumerate(cycles) if c[4])
    check(last + 1 < len(cycles), "the watch ended while it saw the game")
    sighting = cycles[last][1]
    for begin, now, checked, found, alive in cycles[last + 1:-1]:
        check(now - sighting <= GONE_MS, "the watch went on %d ms after the last sighting" % (now - sighting))
    check(cycles[-1][1] - sighting > GONE_MS,
          "the watch ended %d ms after the last sighting" % (cycles[-1][1] - sighting))
    for begin, now, checked, found, alive in cycles:
        check(alive or not (now > running_from and checked < running_until),
              "the running game was not seen in the cycle at %d" % now)


def wait_exit(p, timeout, what):
    try:
        return p.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end within %.0f s" % (what, timeout))


def case_road(s):
    s.start_display()
    launcher = s.launch("first")
    games = wait_for("the game program from the game folder", lambda: game_processes(s.folder))
    running_from = now_ms()
    check(launcher.poll() is None, "the launcher ended early (%s): %s" % (launcher.returncode, s.stderr_of("first")))
    # The updater host wrote its ready marker under the game folder on the way.
    check(os.path.isdir(os.path.join(s.folder, "pc-update", "b10600")), "no ready-marker folder")

    def game_window():
        for wid in s.x(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(games[0])],
                       check_rc=False).split():
            if s.x(["xdotool", "getwindowname", wid], check_rc=False).strip() == LAUNCHER_TITLE:
                return wid
        return None
    # Seen by the launcher: it gives the game's window its own title.
    wid = wait_for("the game window with the launcher's title", game_window)
    check(launcher.poll() is None, "the launcher ended while the game runs (%s)" % launcher.returncode)

    # A second launcher for the same folder leaves (had it gone on, it would watch the game as long
    # as the first) and starts nothing.
    second = s.launch("second")
    rc = wait_exit(second, TIMEOUT, "the second launcher")
    check(rc == 0, "the second launcher: exit %d (%s)" % (rc, s.stderr_of("second")))
    check(launcher.poll() is None, "the first launcher ended with the second")
    check(not os.path.exists(os.path.join(s.dir, "second.watch")), "the second launcher watched the game")

    # The player quits from the game's menu (the title's third item). A click that comes before the
    # title screen takes clicks is lost: click again until the game ends.
    deadline = time.monotonic() + TIMEOUT
    running_until = running_from
    while True:
        t = now_ms()
        if not game_processes(s.folder):
            break
        running_until = t  # it ran then: it was still there just after
        check(time.monotonic() < deadline, "the game did not end from its menu")
        s.x(["xdotool", "mousemove", "--window", wid, "736", "390", "click", "1"], check_rc=False)
        end = time.monotonic() + 5
        while game_processes(s.folder) and time.monotonic() < end:
            time.sleep(0.1)
    rc = wait_exit(launcher, GONE_MS / 1000 + TIMEOUT, "the launcher after the game ended")
    check(rc == 0, "the launcher: exit %d (%s)" % (rc, s.stderr_of("first")))
    check_watch_end(read_watch(os.path.join(s.dir, "first.watch")), running_from, running_until)
    # The game shares the launcher's standard error; the launcher itself said nothing.
    check(LAUNCHER_TITLE + ":" not in s.stderr_of("first"), "the launcher said: " + s.stderr_of("first"))


def case_damaged(s):
    # Replaced, not written through: the copy's file is a link to the build's.
    path = os.path.join(s.folder, "updater", "core.mjs")
    with open(path, "rb") as f:
        text = f.read()
    os.unlink(path)
    with open(path, "wb") as f:
        f.write(text + b"// changed\n")
    launcher = s.launch("damaged")
    rc = wait_exit(launcher, TIMEOUT, "the launcher")
    check(rc == 14, "exit %d, expected 14 (%s)" % (rc, s.stderr_of("damaged")))
    check(s.stderr_of("damaged") == LAUNCHER_TITLE + ": " + MSG_UPDATER_DAMAGED + "\n",
          "the message: %r" % s.stderr_of("damaged"))
    check(not game_processes(s.folder), "a game was started")
    check(not os.path.exists(os.path.join(s.folder, "pc-update", "b10600")), "the updater host was started")


def case_host(s):
    """The development updater host alone: the hand-shake, and refusals of command lines it was not
    given by a launcher (exit 2, no marker)."""
    host = os.path.join(s.folder, "updater", "OstrelUpdateHost")
    root = s.folder
    token = "0123456789abcdef" * 2
    parent = str(os.getpid())

    def line(**change):
        args = {"opts": ["--disable-proto=throw", "--no-addons", "--no-warnings"],
                "script": root + "/updater/worker.mjs", "root": root, "parent": parent, "token": token,
                "pipe": "stdin-v1"}
        args.update(change)
        return [host] + args["opts"] + [args["script"], "--root", args["root"], "--parent", args["parent"],
                                        "--launch-token", args["token"], "--parent-pipe", args["pipe"]]
    marker = os.path.join(root, "pc-update", "b10600", "ready-%s.txt" % parent)

    refused = [
        ("no arguments", [host]),
        ("an option missing", line(opts=["--disable-proto=throw", "--no-addons", "--no-addons"])),
        ("another script", line(script=root + "/updater/core.mjs")),
        ("a relative root", line(root="game", script="game/updater/worker.mjs")),
        ("a parent that is no process id", line(parent="12x")),
        ("a parent of zero", line(parent="0")),
        ("an upper-case token", line(token=token.upper())),
        ("a short token", line(token=token[:31])),
        ("another pipe protocol", line(pipe="stdin-v2")),
    ]
    for what, args in refused:
        r = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=TIMEOUT, cwd=root)
        check(r.returncode == 2, "%s: exit %d" % (what, r.returncode))
        check(r.stderr.startswith(b"OstrelUpdateHost: "), "%s: says why: %r" % (what, r.stderr))
        check(not os.path.exists(marker), "%s: a marker was written" % what)

    # The hand-shake: the marker holds the host's process id and the token; it stays until the
    # pipe ends, then the host leaves with 0 and takes its marker away.
    p = subprocess.Popen(line(), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=root)
    s.procs.append(p)
    wait_for("the ready marker", lambda: os.path.exists(marker))
    with open(marker) as f:
        check(f.read() == "%d %s\n" % (p.pid, token), "the marker's content")
    time.sleep(0.5)
    check(p.poll() is None, "the host left while its pipe is open")
    p.stdin.close()
    check(wait_exit(p, TIMEOUT, "the host after its pipe ended") == 0, "the host's exit code")
    check(not os.path.exists(marker), "the marker stayed")


CASES = {"road": case_road, "damaged": case_damaged, "host": case_host}


def main():
    global TIMEOUT
    parser = argparse.ArgumentParser()
    parser.add_argument("--game-folder", required=True)
    parser.add_argument("--layout", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--deadline", type=float, default=TIMEOUT)
    parser.add_argument("case", choices=sorted(CASES))
    opts = parser.parse_args()
    TIMEOUT = opts.deadline
    try:
        s = Session(opts, opts.case)
    except Failure as e:
        print("FAIL: %s" % e)
        return 1
    try:
        try:
            CASES[opts.case](s)
        finally:
            s.close()
        s.check_source_untouched()
    except Failure as e:
        print("FAIL: %s (its folder is kept: %s)" % (e, s.dir))
        return 1
    # Only a failed case leaves its folder behind, for a look.
    shutil.rmtree(s.dir, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
