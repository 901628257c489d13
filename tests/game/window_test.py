#!/usr/bin/env python3
"""Window tests of the game program: each case starts its own Xvfb (and, where the case needs one,
a window manager), packs a small game, starts the program on it and drives it with xdotool.

    window_test.py --game BIN --pack BIN --demo DIR --fixtures DIR --work DIR [--deadline S] CASE
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xdisplay import Failure, check, run_x, start_window_manager, start_xvfb, stop_processes  # noqa: E402
from xdisplay import wait_for as poll  # noqa: E402

TITLE = "Torvik Vel Marant"
SCREEN = (1920, 1080)
# Seconds for anything to appear on a loaded machine (--deadline: the sanitizer build's is longer).
TIMEOUT = 60.0
TEST_KEY = "00112233445566778899aabbccddeeff" * 2


def wait_for(what, predicate, timeout=None, interval=0.05):
    return poll(what, predicate, TIMEOUT if timeout is None else timeout, interval)


class Session:
    """One Xvfb display, optionally a window manager, and the game program in its own folder."""

    def __init__(self, opts, name, window_manager=False):
        self.opts = opts
        self.name = name
        os.makedirs(opts.work, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + ".", dir=opts.work)
        self.procs = []
        self.game = None
        self.display = None
        self.env = None
        self._start_display()
        if window_manager:
            self._start_window_manager()

    # --- set-up -------------------------------------------------------------------------------
    def _start_display(self):
        xvfb, self.display = start_xvfb(SCREEN, TIMEOUT)
        self.procs.append(xvfb)
        data = os.path.join(self.dir, "data")
        os.makedirs(data)
        env = {k: v for k, v in os.environ.items()
               if k not in ("QZ_SERVER", "QZ_PC_LOG", "QZ_ASSET_KEY_FILE", "WAYLAND_DISPLAY", "XAUTHORITY")}
        env.update(DISPLAY=self.display, XDG_DATA_HOME=data, HOME=self.dir, LANG="C.UTF-8",
                   NO_AT_BRIDGE="1", GTK_A11Y="none")
        self.env = env

    def _start_window_manager(self):
        self.procs.append(start_window_manager(self.dir, self.env, TIMEOUT, interval=0.05))

    def pack(self, overlay=None, remove=(), sub=""):
        """Packs the demo game with the files of fixtures/OVERLAY on top into its own folder (SUB of
        the session's); returns the game program."""
        base = os.path.join(self.dir, sub)
        os.makedirs(base, exist_ok=True)
        source = os.path.join(base, "source")
        shutil.copytree(self.opts.demo, source)
        for name in ("asset.key",):
            path = os.path.join(source, name)
            if os.path.exists(path):
                os.remove(path)
        if overlay:
            shutil.copytree(os.path.join(self.opts.fixtures, overlay), source, dirs_exist_ok=True)
        for name in remove:
            os.remove(os.path.join(source, name))
        key = os.path.join(base, "test.key")
        with open(key, "w") as f:
            f.write(TEST_KEY)
        resources = os.path.join(base, "Resources")
        subprocess.run([self.opts.pack, "--key-file", key, source, resources], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(key, os.path.join(resources, "asset.key"))
        # The program finds its resources as bin/../Resources: give it its own bin/ folder.
        bindir = os.path.join(base, "bin")
        os.makedirs(bindir)
        program = os.path.join(bindir, "TorvikVelMarant")
        try:
            os.link(self.opts.game, program)
        except OSError:
            shutil.copy2(self.opts.game, program)
        self.program = program
        self.resources = resources
        return program

    def start(self, args=(), env=None):
        self.output_path = os.path.join(self.dir, "output.txt")
        out = open(self.output_path, "wb")
        run_env = dict(self.env)
        run_env.update(env or {})
        self.game = subprocess.Popen([self.program] + list(args), env=run_env, stdout=out, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, start_new_session=True, cwd=self.dir)
        out.close()
        self.procs.append(self.game)
        return self.game

    def close(self):
        stop_processes(reversed(self.procs))

    # --- looking at the display ---------------------------------------------------------------
    def x(self, args, check_rc=True):
        return run_x(args, self.env, TIMEOUT, check_rc)

    def windows(self, name=None):
        args = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.game.pid)]
        if name:
            args += ["--name", name]
        return [w for w in self.x(args, check_rc=False).split() if w]

    def game_windows(self):
        return self.windows("^" + TITLE + "$")

    def wait_game_window(self):
        return wait_for("the game window", lambda: (self.game_windows() or [None])[0])

    def geometry(self, wid):
        values = {}
        for line in self.x(["xdotool", "getwindowgeometry", "--shell", wid]).splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                values[k] = int(v)
        return values["WIDTH"], values["HEIGHT"]

    def wait_geometry(self, wid, what, predicate):
        return wait_for(what, lambda: (lambda g: g if predicate(g) else None)(self.geometry(wid)))

    def focus(self, wid):
        self.x(["xdotool", "windowfocus", "--sync", wid], check_rc=False)

    def key(self, wid, *keys):
        self.focus(wid)
        self.x(["xdotool", "key", "--clearmodifiers"] + list(keys))

    def type(self, wid, text):
        self.focus(wid)
        self.x(["xdotool", "type", "--delay", "20", text])

    def output(self):
        with open(self.output_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def cmdline(self):
        try:
            with open("/proc/%d/cmdline" % self.game.pid, "rb") as f:
                return [a.decode() for a in f.read().split(b"\0")[:-1]]
        except OSError:
            return None

    def data_folder(self, profile=None):
        path = os.path.join(self.env["XDG_DATA_HOME"], "TorvikVelMarant")
        return os.path.join(path, "profiles", profile) if profile else path


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


# --- cases -------------------------------------------------------------------------------------

def case_window_opens(s):
    s.pack()
    s.start(["--log"])
    wid = s.wait_game_window()
    check(s.x(["xdotool", "getwindowname", wid]).strip() == TITLE, "title")
    try:
        s.wait_geometry(wid, "the window size", lambda g: g == (1136, 640))
    except Failure:
        raise Failure("size %r" % (s.geometry(wid),))
    # The program sets the limit just after the title that found the window: give it that moment.
    hints = lambda: s.x(["xprop", "-id", wid, "WM_NORMAL_HINTS"])
    try:
        wait_for("the minimum size hint", lambda: "minimum size: 640 by 360" in hints())
    except Failure:
        raise Failure("minimum size hint missing: " + hints())
    log = os.path.join(s.data_folder(), "game.log")
    wait_for("the release line in the log", lambda: os.path.exists(log) and "QZ_RELEASE_ID:5a0f7e3b9c41d862" in read(log))
    check(s.game.poll() is None, "the game ended")


def case_full_screen(s):
    s.pack()
    s.start()
    wid = s.wait_game_window()
    s.wait_geometry(wid, "the window size", lambda g: g == (1136, 640))
    for keys in (["F11"], ["alt+Return"], ["shift+F11"]):
        s.key(wid, *keys)
        s.wait_geometry(wid, "full screen after %s" % keys, lambda g: g == SCREEN)
        s.key(wid, *keys)
        s.wait_geometry(wid, "windowed after %s" % keys, lambda g: g == (1136, 640))
    # Held down, F11 toggles once: its repeats go to the engine.
    s.focus(wid)
    s.x(["xdotool", "keydown", "F11"])
    time.sleep(1.0)
    s.x(["xdotool", "keyup", "F11"])
    s.wait_geometry(wid, "full screen after a held F11", lambda g: g == SCREEN)
    time.sleep(0.5)
    check(s.geometry(wid) == SCREEN, "a held F11 toggled more than once")
    s.key(wid, "F11")
    s.wait_geometry(wid, "windowed", lambda g: g == (1136, 640))
    # With Alt held, F11 is not a window command.
    s.key(wid, "alt+F11")
    time.sleep(0.5)
    check(s.geometry(wid) == (1136, 640), "alt+F11 changed the window")
    check(s.game.poll() is None, "the game ended")


def case_min_size(s):
    s.pack()
    s.start()
    wid = s.wait_game_window()
    # The limit comes just after the title: resizing before it is there would test nothing.
    wait_for("the minimum size hint",
             lambda: "minimum size: 640 by 360" in s.x(["xprop", "-id", wid, "WM_NORMAL_HINTS"]))
    s.wait_geometry(wid, "the window size", lambda g: g == (1136, 640))
    # Too small a size gives the smallest allowed one.
    s.x(["xdotool", "windowsize", wid, "300", "200"])
    w, h = s.wait_geometry(wid, "the resize to the smallest size", lambda g: g != (1136, 640))
    check(w >= 640 and h >= 360, "window shrank to %dx%d" % (w, h))
    s.x(["xdotool", "windowsize", wid, "800", "500"])
    s.wait_geometry(wid, "a resize to 800x500", lambda g: g == (800, 500))
    s.x(["xdotool", "windowsize", wid, "639", "359"])
    w, h = s.wait_geometry(wid, "the resize to the smallest size", lambda g: g != (800, 500))
    check(w >= 640 and h >= 360, "window shrank to %dx%d" % (w, h))


def dialog_windows(s):
    return s.windows("server")


def case_server_dialog(s):
    s.pack()
    log = os.path.join(s.dir, "log dir", "game log.txt")
    os.makedirs(os.path.dirname(log))
    s.start(["--profile=p1", "--log=" + log, "--server=first.test:1"])
    wid = s.wait_game_window()
    s.key(wid, "F11")
    s.wait_geometry(wid, "full screen", lambda g: g == SCREEN)
    s.key(wid, "F2")
    dialog = wait_for("the server dialog", lambda: (dialog_windows(s) or [None])[0])
    # The dialog leaves full screen first.
    s.wait_geometry(wid, "windowed before the dialog", lambda g: g == (1136, 640))

    s.key(dialog, "ctrl+a")
    s.type(dialog, "not an address")
    s.key(dialog, "Return")
    wait_for("the warning box", lambda: len(dialog_windows(s)) == 2)
    server_txt = os.path.join(s.data_folder("p1"), "server.txt")
    check(not os.path.exists(server_txt), "an invalid address was saved")
    box = [w for w in dialog_windows(s) if w != dialog][0]
    s.key(box, "Return")
    wait_for("the warning box to close", lambda: dialog_windows(s) == [dialog])

    s.key(dialog, "ctrl+a")
    s.type(dialog, " https://play.test/ ")
    s.key(dialog, "Return")
    wait_for("server.txt", lambda: os.path.exists(server_txt) and read(server_txt) == "play.test:443")
    # The same process image starts again with the same options, without the server option.
    expected = [s.program, "--profile=p1", "--log=" + log]
    wait_for("the restart", lambda: s.cmdline() == expected)
    wait_for("the restarted game's window", lambda: len(s.game_windows()) == 1)
    wait_for("the restarted game's log", lambda: "QZ_RELEASE_ID" in read(log))
    check(s.game.poll() is None, "the game ended")


def case_dialog_cancel(s):
    s.pack()
    s.start()
    wid = s.wait_game_window()
    s.key(wid, "F2")
    dialog = wait_for("the server dialog", lambda: (dialog_windows(s) or [None])[0])
    s.key(dialog, "Escape")
    wait_for("the dialog to close", lambda: not dialog_windows(s))
    check(s.game_windows() == [wid], "the game window changed")
    check(not os.path.exists(os.path.join(s.data_folder(), "server.txt")), "cancel saved an address")
    check(s.cmdline() == [s.program], "cancel restarted the game")


def case_f5_restart(s):
    s.pack()
    log = os.path.join(s.dir, "a log", "x y.txt")
    args = ["--profile=p2", "--log=" + log, "--console", "--server=one.test:1"]
    s.start(args)
    wid = s.wait_game_window()
    wait_for("the first start", lambda: s.output().count("QZ_RELEASE_ID") == 1)
    s.key(wid, "F5")
    wait_for("the restart", lambda: s.cmdline() == [s.program, "--profile=p2", "--log=" + log, "--console"])
    wait_for("the second start", lambda: s.output().count("QZ_RELEASE_ID") == 2)
    # The new run's window, alone once the X server has dropped the old run's (X may give the new
    # one the old one's id).
    try:
        wait_for("a single game window", lambda: len(s.game_windows()) == 1)
    except Failure:
        raise Failure("windows: %r" % s.game_windows())
    # The console option wins over the log: nothing was written there.
    check(not os.path.exists(log), "a log file was written despite --console")


def case_command_menu(s):
    s.pack()
    s.start()
    wid = s.wait_game_window()
    for keys in (["Menu"], ["alt+space"]):
        s.key(wid, *keys)
        # The menu is one more window of the game; its third item is the full-screen command.
        wait_for("the command menu after %s" % keys, lambda: len(s.windows()) >= 2)
        s.x(["xdotool", "key", "Down", "Down", "Down", "Return"])
        s.wait_geometry(wid, "full screen from the menu", lambda g: g == SCREEN)
        wait_for("the menu to close", lambda: s.windows() == [wid])
        s.key(wid, "F11")
        s.wait_geometry(wid, "windowed", lambda g: g == (1136, 640))
    # Escape closes the menu without a command.
    s.key(wid, "Menu")
    wait_for("the command menu", lambda: len(s.windows()) >= 2)
    s.x(["xdotool", "key", "Escape"])
    wait_for("the menu to close", lambda: s.windows() == [wid])
    check(s.geometry(wid) == (1136, 640) and s.cmdline() == [s.program], "Escape ran a command")


def wait_exit(s):
    try:
        return s.game.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end")


def case_no_main(s):
    for variant in ("missing", "damaged", "empty"):
        if variant == "missing":
            s.pack(remove=["main.js"], sub=variant)
        elif variant == "empty":
            s.pack(overlay="empty_main", sub=variant)
        else:
            s.pack(sub=variant)
            damage_main(s)
        s.start(["--log"])
        seen = []
        deadline = time.monotonic() + TIMEOUT
        while s.game.poll() is None and time.monotonic() < deadline:
            seen += s.windows()
            time.sleep(0.02)
        code = wait_exit(s)
        check(code != 0, "%s main.js: exit code %d" % (variant, code))
        check(not seen, "%s main.js: a window opened" % variant)
        text = read(os.path.join(s.data_folder(), "game.log"))
        check("main.js cannot be read" in text, "%s main.js: the log does not say why: %r" % (variant, text))
        check("QZ_RELEASE_ID" not in text, "%s main.js: the game started" % variant)


def damage_main(s):
    """Flips one byte of main.js's container (the store has one container per protected file)."""
    import hashlib
    import hmac
    name = hmac.new(bytes.fromhex(TEST_KEY), b"QZPATH1:main.js", hashlib.sha256).hexdigest()
    path = os.path.join(s.resources, "data", name + ".bin")
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        data[-1] ^= 1
        f.seek(0)
        f.write(data)


def case_secure_audio(s):
    # Control: main.js ends the game through close(), so the game ends with 0.
    s.pack(overlay="closing_main", sub="good")
    s.start(["--log"])
    check(wait_exit(s) == 0, "a good start did not run main.js")

    s.pack(overlay="failing_audio", sub="failing")
    s.start(["--log"])
    code = wait_exit(s)
    check(code != 0, "main.js ran after the secure-audio script failed")
    text = read(os.path.join(s.data_folder(), "game.log"))
    check("src/qz_secure_audio.js failed: main.js is not run" in text, "the log does not say why: %r" % text)


def case_main_throws(s):
    """Errors that no script catches reach the game's log (--log) with the script's file, line and
    message: one thrown by main.js itself, one from a callback on a later frame. The game goes on."""
    s.pack(overlay="throwing_main")
    s.start(["--log"])
    log = os.path.join(s.data_folder(), "game.log")
    expected = ["main.js:11: Error: thrown by main.js", "main.js:9: Error: thrown by a scheduled callback"]
    try:
        wait_for("both errors in the log",
                 lambda: os.path.exists(log) and all(line in read(log) for line in expected))
    except Failure:
        raise Failure("the log lacks the errors: %r" % (read(log) if os.path.exists(log) else None))
    text = read(log)
    check(any(l.startswith("Script error: ") and l.endswith(expected[0]) for l in text.splitlines()),
          "no line of its own for the error of main.js: %r" % text)
    s.wait_game_window()
    check(s.game.poll() is None, "the game ended")


def case_relaunch(s):
    s.pack(overlay="relaunching_main")
    s.start(["--log"])
    log = os.path.join(s.data_folder(), "game.log")
    wid = s.wait_game_window()
    wait_for("three start-ups", lambda: read(log).count("QZ_RELEASE_ID") >= 3)
    check(s.windows() == [wid], "windows after relaunches: %r" % s.windows())
    check(s.game.poll() is None, "the game ended")


def stop_with(s, signum):
    """The game ends through its normal shut-down on a signal to end: exit code 0, the runtime and
    local storage closed (the last line of its log says so)."""
    s.pack()
    s.start(["--log"])
    log = os.path.join(s.data_folder(), "game.log")
    s.wait_game_window()
    wait_for("the release line in the log", lambda: os.path.exists(log) and "QZ_RELEASE_ID" in read(log))
    os.kill(s.game.pid, signum)
    code = wait_exit(s)
    text = read(log)
    check(code == 0, "exit code %d after signal %d: %r" % (code, signum, text))
    check("Application: ending on signal %d" % signum in text, "the loop did not see the signal: %r" % text)
    check("Shut down: script runtime ended, local storage closed, exit code 0" in text,
          "the shut-down did not run: %r" % text)


def case_sigterm(s):
    stop_with(s, signal.SIGTERM)


def case_sigint(s):
    stop_with(s, signal.SIGINT)


def input_lines(s):
    return [line[len("INPUT "):] for line in s.output().splitlines() if line.startswith("INPUT ")]


def wait_lines(s, what, expected, since=0):
    """Waits until the script logged exactly the expected lines (in order) after the first `since`."""
    try:
        return wait_for(what, lambda: input_lines(s)[since:] == expected or None)
    except Failure:
        raise Failure("%s: expected %r, got %r" % (what, expected, input_lines(s)[since:]))


def case_input(s):
    """xdotool keys, clicks, drags and the wheel reach the script's listeners and delegate with the
    engine's key codes and design positions (y up: the window is 640 high)."""
    s.pack(overlay="input_main")
    s.start(["--console"])
    wid = s.wait_game_window()
    s.wait_geometry(wid, "the window size", lambda g: g == (1136, 640))
    wait_for("the script", lambda: "ready" in input_lines(s))
    s.focus(wid)
    # The pointer's move is in the log before any test below counts lines.
    s.x(["xdotool", "mousemove", "--window", wid, "5", "5"])
    wait_for("the pointer in the corner", lambda: "mouse move 5 635" in input_lines(s))

    def since():
        return len(input_lines(s))

    # Keys: letter a (124), Enter (164), the keypad's plus (31), the left arrow (26), F1 (47).
    for key, code in (("a", 124), ("Return", 164), ("KP_Add", 31), ("Left", 26), ("F1", 47)):
        n = since()
        s.x(["xdotool", "key", "--clearmodifiers", key])
        wait_lines(s, "key %s" % key, ["key down %d" % code, "key up %d" % code], n)
    # A held key repeats as presses: held until a repeat has come.
    n = since()
    s.x(["xdotool", "keydown", "b"])
    try:
        wait_for("a repeat of b", lambda: input_lines(s)[n:].count("key down 125") >= 2)
    finally:
        s.x(["xdotool", "keyup", "b"])
    wait_for("the release of b", lambda: "key up 125" in input_lines(s)[n:])
    lines = input_lines(s)[n:]
    check(lines.count("key down 125") >= 2 and lines[-1] == "key up 125", "repeats: %r" % lines)
    # F11 is the window's: neither its press nor its release reaches the script.
    n = since()
    s.x(["xdotool", "key", "F11"])
    s.wait_geometry(wid, "full screen", lambda g: g == SCREEN)
    s.x(["xdotool", "key", "F11"])
    s.wait_geometry(wid, "windowed", lambda g: g == (1136, 640))
    s.x(["xdotool", "key", "c"])
    wait_for("the key after F11", lambda: "key up 126" in input_lines(s)[n:])
    check(input_lines(s)[n:] == ["key down 126", "key up 126"], "F11 reached the script: %r" % input_lines(s)[n:])

    # A left click: mouse and touch 0, with the delegate at priority 0; y grows upwards.
    s.x(["xdotool", "mousemove", "--window", wid, "100", "200"])
    wait_for("the pointer at the click", lambda: "mouse move 100 440" in input_lines(s))
    n = since()
    s.x(["xdotool", "click", "1"])
    wait_for("the click", lambda: "mouse up 0 100 440" in input_lines(s)[n:])
    lines = [l for l in input_lines(s)[n:] if not l.startswith("mouse move")]
    check(lines == ["touch began 0 100 440", "delegate began 100 440", "mouse down 0 100 440",
                    "touch ended 0 100 440 start 100 440", "delegate ended 100 440", "mouse up 0 100 440"],
          "click: %r" % lines)
    # A right click is no touch.
    n = since()
    s.x(["xdotool", "click", "3"])
    wait_for("the right click", lambda: "mouse up 1 100 440" in input_lines(s)[n:])
    check([l for l in input_lines(s)[n:] if not l.startswith("mouse move")] == ["mouse down 1 100 440", "mouse up 1 100 440"],
          "right click: %r" % input_lines(s)[n:])
    # A drag: touch 0 moves with the pointer, its start stays.
    s.x(["xdotool", "mousemove", "--window", wid, "300", "100"])
    wait_for("the pointer at the drag's start", lambda: "mouse move 300 540" in input_lines(s))
    n = since()
    # Each step is in the log before the next, so no two moves reach the program as one.
    s.x(["xdotool", "mousedown", "1"])
    wait_for("the drag's start", lambda: "touch began 0 300 540" in input_lines(s)[n:])
    s.x(["xdotool", "mousemove", "--window", wid, "350", "120"])
    wait_for("the drag's first move", lambda: any(l.startswith("touch moved 0 350 520") for l in input_lines(s)[n:]))
    s.x(["xdotool", "mousemove", "--window", wid, "400", "140"])
    wait_for("the drag's second move", lambda: any(l.startswith("touch moved 0 400 500") for l in input_lines(s)[n:]))
    s.x(["xdotool", "mouseup", "1"])
    wait_for("the drag's end", lambda: any(l.startswith("touch ended") for l in input_lines(s)[n:]))
    lines = input_lines(s)[n:]
    check(lines[0] == "touch began 0 300 540", "drag start: %r" % lines)
    check("touch moved 0 350 520 from 300 540" in lines and "touch moved 0 400 500 from 350 520" in lines,
          "drag moves: %r" % lines)
    check("mouse move 400 500" in lines, "the mouse moves too: %r" % lines)
    check("touch ended 0 400 500 start 300 540" in lines, "drag end: %r" % lines)
    # The wheel: one notch up, one down.
    n = since()
    s.x(["xdotool", "click", "4"])
    s.x(["xdotool", "click", "5"])
    wait_lines(s, "the wheel", ["mouse scroll 0 -1", "mouse scroll 0 1"], n)
    check(s.game.poll() is None, "the game ended")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}
WITH_WM = {"full_screen", "min_size", "server_dialog", "dialog_cancel", "f5_restart", "command_menu", "input"}


def main():
    global TIMEOUT
    p = argparse.ArgumentParser()
    for opt in ("--game", "--pack", "--demo", "--fixtures", "--work"):
        p.add_argument(opt, required=True)
    p.add_argument("--deadline", type=float, default=TIMEOUT)
    p.add_argument("case", choices=sorted(CASES))
    opts = p.parse_args()
    TIMEOUT = opts.deadline
    session = None
    try:
        session = Session(opts, opts.case, window_manager=opts.case in WITH_WM)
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
