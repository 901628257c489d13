#!/usr/bin/env python3
"""The game program's server dialog and command menu live in its frame loop: while one is open the
game keeps drawing, a signal to end still ends it through its normal shut-down, and the game takes
no input. Each case starts its own Xvfb and window manager, packs the demo (or a fixture over it),
starts the program and drives it with xdotool; pixels are read from the X server.

    shell_loop_test.py --game BIN --pack BIN --demo DIR --fixtures DIR --work DIR CASE
"""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xdisplay import Failure, Screen, check, run_x, start_window_manager, start_xvfb, stop_processes  # noqa: E402
from xdisplay import wait_for as poll  # noqa: E402

TITLE = "Torvik Vel Marant"
SCREEN = (1920, 1080)
TIMEOUT = 30.0  # seconds for anything to happen on a loaded machine
TEST_KEY = "00112233445566778899aabbccddeeff" * 2
SHUT_DOWN = "Shut down: script runtime ended, local storage closed, exit code 0"


def wait_for(what, predicate, timeout=TIMEOUT, interval=0.1):
    return poll(what, predicate, timeout, interval)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


class Session:
    """One Xvfb display with a window manager, and the game program in a folder of its own."""

    def __init__(self, opts, name):
        self.opts = opts
        os.makedirs(opts.work, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + ".", dir=opts.work)
        self.procs = []
        self.game = None
        self.screen = None
        xvfb, display = start_xvfb(SCREEN, TIMEOUT)
        self.procs.append(xvfb)
        data = os.path.join(self.dir, "data")
        os.makedirs(data)
        env = {k: v for k, v in os.environ.items()
               if k not in ("QZ_SERVER", "QZ_PC_LOG", "QZ_ASSET_KEY_FILE", "WAYLAND_DISPLAY", "XAUTHORITY")}
        env.update(DISPLAY=display, XDG_DATA_HOME=data, HOME=self.dir, LANG="C.UTF-8", NO_AT_BRIDGE="1",
                   GTK_A11Y="none")
        self.env = env
        self.display = display
        self.procs.append(start_window_manager(self.dir, env, TIMEOUT))

    def pack(self, overlay=None):
        """The demo, with the files of fixtures/OVERLAY over it, packed beside its own bin/ folder."""
        source = os.path.join(self.dir, "source")
        shutil.copytree(self.opts.demo, source, ignore=shutil.ignore_patterns("asset.key"))
        if overlay:
            shutil.copytree(os.path.join(self.opts.fixtures, overlay), source, dirs_exist_ok=True)
        key = os.path.join(self.dir, "test.key")
        with open(key, "w") as f:
            f.write(TEST_KEY)
        resources = os.path.join(self.dir, "Resources")
        subprocess.run([self.opts.pack, "--key-file", key, "--install-key", source, resources], check=True,
                       stdout=subprocess.DEVNULL)
        bindir = os.path.join(self.dir, "bin")
        os.makedirs(bindir)
        self.program = os.path.join(bindir, "TorvikVelMarant")
        try:
            os.link(self.opts.game, self.program)
        except OSError:
            shutil.copy2(self.opts.game, self.program)

    def start(self, args=()):
        self.output_path = os.path.join(self.dir, "output.txt")
        out = open(self.output_path, "wb")
        self.game = subprocess.Popen([self.program] + list(args), env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, start_new_session=True, cwd=self.dir)
        out.close()
        self.procs.append(self.game)

    def close(self):
        if self.screen:
            self.screen.close()
        stop_processes(reversed(self.procs))

    def output(self):
        return read(self.output_path)

    def log(self):
        path = os.path.join(self.env["XDG_DATA_HOME"], "TorvikVelMarant", "game.log")
        return read(path) if os.path.exists(path) else ""

    def x(self, args, check_rc=True):
        return run_x(args, self.env, TIMEOUT, check_rc)

    def windows(self, name=None):
        args = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.game.pid)]
        if name:
            args += ["--name", name]
        return [w for w in self.x(args, check_rc=False).split() if w]

    def wait_game_window(self):
        return wait_for("the game window", lambda: (self.windows("^" + TITLE + "$") or [None])[0])

    def geometry(self, wid):
        """(x, y, width, height) of a window on the screen."""
        values = {}
        for line in self.x(["xdotool", "getwindowgeometry", "--shell", wid]).splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                values[k] = int(v)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def focus(self, wid):
        self.x(["xdotool", "windowfocus", "--sync", wid], check_rc=False)

    def key(self, wid, *keys):
        self.focus(wid)
        self.x(["xdotool", "key", "--clearmodifiers"] + list(keys))

    def open_shell_window(self, wid, which):
        """Opens the server dialog (F2) or the command menu (the Menu key) from the game window and
        waits for it; its window id."""
        self.x(["xdotool", "mousemove", "--window", wid, "500", "600"])
        if which == "dialog":
            self.key(wid, "F2")
            return wait_for("the server dialog", lambda: (self.windows("server") or [None])[0])
        self.key(wid, "Menu")
        return wait_for("the command menu", lambda: ([w for w in self.windows() if w != wid] or [None])[0])

    def grab(self, x, y, width, height):
        """The screen's pixels in the rectangle, as rows of 32-bit values."""
        if not self.screen:
            self.screen = Screen(self.display)
        s = self.screen
        image = s.x11.XGetImage(s.display, s.root, x, y, width, height, 0xFFFFFFFF, 2)
        check(image, "no image of the screen")
        im = image.contents
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        return [data[r * im.bytes_per_line:r * im.bytes_per_line + 4 * width] for r in range(height)]


def wait_exit(s):
    try:
        return s.game.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end")


def wait_started(s):
    wid = s.wait_game_window()
    wait_for("the release line in the log", lambda: "QZ_RELEASE_ID" in s.log())
    return wid


# --- a signal ends the game while the dialog or the menu is open ---------------------------------

def signal_case(which, signum):
    def case(s):
        s.pack()
        s.start(["--log"])
        wid = wait_started(s)
        s.open_shell_window(wid, which)
        check(s.game.poll() is None, "the game ended")
        os.kill(s.game.pid, signum)
        code = wait_exit(s)
        text = s.log()
        check(code == 0, "exit code %d after signal %d: %r" % (code, signum, text))
        check("Application: ending on signal %d" % signum in text, "the loop did not see the signal: %r" % text)
        check(SHUT_DOWN in text, "the shut-down did not run: %r" % text)
    return case


# --- frames go on behind the dialog and the menu -------------------------------------------------

# The band of the title's name (window pixels), which pulses without end.
TITLE_BAND = (180, 70, 960, 170)


def frames_case(which):
    def case(s):
        s.pack()
        s.start(["--log"])
        wid = wait_started(s)
        wx, wy, ww, wh = s.geometry(wid)
        check((ww, wh) == (1136, 640), "window size %dx%d" % (ww, wh))
        bx0, by0, bx1, by1 = TITLE_BAND

        def band():
            return s.grab(wx + bx0, wy + by0, bx1 - bx0, by1 - by0)

        def gold(rows):
            return sum(1 for row in rows for i in range(0, len(row), 16)
                       if row[i + 2] > 200 and row[i + 1] > 170 and row[i] < 110)
        wait_for("the title's name", lambda: gold(band()) > 200)
        other = s.open_shell_window(wid, which)
        ox, oy, ow, oh = s.geometry(other)
        # The band is clear of the dialog or the menu, so what changes there is the game's drawing.
        check(ox >= wx + bx1 or ox + ow <= wx + bx0 or oy >= wy + by1 or oy + oh <= wy + by0,
              "the %s covers the title: %r" % (which, (ox, oy, ow, oh)))
        first = band()

        def changed():
            rows = band()
            return sum(1 for a, b in zip(first, rows) for i in range(0, len(a), 4) if a[i:i + 4] != b[i:i + 4]) > 50
        wait_for("the game's frames to change behind the %s" % which, changed)
        check(other in s.windows(), "the %s is still open" % which)
        check(s.game.poll() is None, "the game ended")
    return case


# --- the game takes no input while the dialog is open --------------------------------------------

def input_lines(s):
    return [line[len("INPUT "):] for line in s.output().splitlines() if line.startswith("INPUT ")]


def case_modal_input(s):
    """Clicks, the wheel and keys in the game window while the dialog is open never reach the
    script, not even after it closed; the first click after it does."""
    s.pack(overlay="input_main")
    s.start(["--console"])
    wid = s.wait_game_window()
    wait_for("the script", lambda: "ready" in input_lines(s))
    dialog = s.open_shell_window(wid, "dialog")
    since = len(input_lines(s))
    dx, dy, dw, dh = s.geometry(dialog)
    wx, wy, ww, wh = s.geometry(wid)
    # A point of the game window away from the dialog.
    px, py = 100, 100
    check(not (dx <= wx + px < dx + dw and dy <= wy + py < dy + dh), "the dialog covers the test point")
    s.x(["xdotool", "mousemove", str(wx + px), str(wy + py)])
    s.x(["xdotool", "click", "1"])
    s.x(["xdotool", "click", "4"])
    s.focus(wid)
    s.x(["xdotool", "key", "a"])
    # The dialog closes (cancelled), then one more click in the game window.
    s.key(dialog, "Escape")
    wait_for("the dialog to close", lambda: not s.windows("server"))
    s.x(["xdotool", "mousemove", str(wx + px + 10), str(wy + py)])
    s.x(["xdotool", "click", "1"])
    wait_for("the click after the dialog", lambda: any(l.startswith("mouse up 0") for l in input_lines(s)[since:]))
    lines = [l for l in input_lines(s)[since:] if not l.startswith("mouse move")]
    check(lines.count("key down 124") == 0 and not any(l.startswith("mouse scroll") for l in lines),
          "input reached the game while the dialog was open: %r" % lines)
    check(sum(1 for l in lines if l.startswith("touch began")) == 1 and
          sum(1 for l in lines if l.startswith("mouse down 0")) == 1,
          "only the click after the dialog reaches the game: %r" % lines)
    check(s.game.poll() is None, "the game ended")


CASES = {
    "sigterm_dialog": signal_case("dialog", signal.SIGTERM),
    "sigint_dialog": signal_case("dialog", signal.SIGINT),
    "sigterm_menu": signal_case("menu", signal.SIGTERM),
    "sigint_menu": signal_case("menu", signal.SIGINT),
    "frames_dialog": frames_case("dialog"),
    "frames_menu": frames_case("menu"),
    "modal_input": case_modal_input,
}


def main():
    p = argparse.ArgumentParser()
    for opt in ("--game", "--pack", "--demo", "--fixtures", "--work"):
        p.add_argument(opt, required=True)
    p.add_argument("case", choices=sorted(CASES))
    opts = p.parse_args()
    session = None
    try:
        session = Session(opts, opts.case)
        CASES[opts.case](session)
    except Exception as e:
        traceback.print_exc()
        if session and session.game and os.path.exists(getattr(session, "output_path", "")):
            print("--- game output ---\n" + session.output())
        print("FAIL %s: %s" % (opts.case, e))
        return 1
    finally:
        if session:
            session.close()
            shutil.rmtree(session.dir, ignore_errors=True)
    print("PASS " + opts.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
