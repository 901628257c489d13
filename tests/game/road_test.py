#!/usr/bin/env python3
"""The game program as a newcomer and a player meet it: its help and what it says of arguments it
does not take, a start without a sound device, a game and a data folder kept below folders named
src, res and script, and packing one's own game by the README's own commands.

    road_test.py --game BIN --pack BIN --runner BIN --source DIR --build DIR --fixtures DIR --work DIR CASE

Each case works in a folder of its own below --work, removed at its end.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xdisplay import Failure, Screen, check, start_xvfb, stop_processes, wait_for  # noqa: E402

TIMEOUT = 60.0  # seconds for anything to happen on a loaded machine
TEST_KEY = "00112233445566778899aabbccddeeff" * 2
SKIP = 77
# Lines the audio library and the sound system below it write of their own.
AUDIO_LIBRARY_LINE = re.compile(r"^(ALSA lib|AL lib|\[ALSOFT\])", re.M)


class Skip(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


class Case:
    def __init__(self, opts, name, folder=None):
        self.opts = opts
        os.makedirs(opts.work, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + ".", dir=opts.work)
        self.base = os.path.join(self.dir, folder) if folder else self.dir
        os.makedirs(self.base, exist_ok=True)
        self.procs = []
        self.display = None
        # Nothing of the person's own environment that the program reads.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QZ_SERVER", "QZ_PC_LOG", "QZ_ASSET_KEY_FILE", "WAYLAND_DISPLAY", "XAUTHORITY",
                                 "DISPLAY", "ALSOFT_LOGLEVEL", "ALSOFT_DRIVERS", "ALSOFT_CONF")}
        self.env.update(HOME=self.base, XDG_DATA_HOME=os.path.join(self.base, "data"), LANG="C.UTF-8",
                        NO_AT_BRIDGE="1", GTK_A11Y="none")

    def start_display(self, size=(1280, 800)):
        xvfb, self.display = start_xvfb(size, TIMEOUT)
        self.procs.append(xvfb)
        self.env["DISPLAY"] = self.display

    def pack(self, overlay, where="game"):
        """The demo with fixtures/OVERLAY on top, packed into WHERE/Resources beside WHERE/bin/ and its
        game program; returns the program."""
        base = os.path.join(self.base, where)
        source = os.path.join(base, "source")
        shutil.copytree(self.opts.demo, source, ignore=shutil.ignore_patterns("asset.key"))
        shutil.copytree(os.path.join(self.opts.fixtures, overlay), source, dirs_exist_ok=True)
        key = os.path.join(base, "game.key")
        with open(key, "w") as f:
            f.write(TEST_KEY)
        resources = os.path.join(base, "Resources")
        subprocess.run([self.opts.pack, "--key-file", key, "--install-key", source, resources], check=True,
                       stdout=subprocess.DEVNULL)
        os.makedirs(os.path.join(base, "bin"))
        program = os.path.join(base, "bin", "TorvikVelMarant")
        try:
            os.link(self.opts.game, program)
        except OSError:
            shutil.copy2(self.opts.game, program)
        return program

    def run(self, args, name="run", env=None, timeout=TIMEOUT * 3):
        """Runs ARGS to its end in the case's folder; (exit code, its output and error)."""
        out_path = os.path.join(self.dir, name + ".out")
        run_env = dict(self.env)
        run_env.update(env or {})
        with open(out_path, "wb") as out:
            p = subprocess.Popen(args, env=run_env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                 start_new_session=True, cwd=self.base)
            self.procs.append(p)
            try:
                code = p.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                raise Failure("%s did not end: %s" % (" ".join(args), read(out_path)))
        return code, read(out_path)

    def close(self):
        stop_processes(reversed(self.procs))


# --- cases -------------------------------------------------------------------------------------

def readme_rows(opts):
    """The options and variables of the README's table of the game program's options."""
    text = read(os.path.join(opts.source, "README.md"))
    section = text.split("### The game program's options and environment", 1)[1].split("\n### ", 1)[0]
    names = []
    for line in section.splitlines():
        if line.startswith("| `"):
            names += re.findall(r"`([^`]+)`", line.split("|")[1])
    return names


def case_help(c):
    code, out = c.run([c.opts.game, "--help"])
    check(code == 0, "--help: exit code %d" % code)
    rows = readme_rows(c.opts)
    check(len(rows) >= 8, "the README's table of options: %r" % rows)
    for name in rows:
        # "--log=FILE" in the README is "--log=FILE" in the help; "QZ_PC_LOG=1" likewise.
        check(name in out, "--help does not list %s:\n%s" % (name, out))
    # It answers before anything is made: no data folder, no window needed (no display here).
    check(not os.path.exists(os.path.join(c.base, "data")), "--help made the data folder")
    code, out2 = c.run([c.opts.game, "--log", "--help", "--bogus"], name="run2")
    check(code == 0 and out2 == out, "--help among other arguments: %d %r" % (code, out2))


def case_unknown_options(c):
    c.start_display()
    program = c.pack("closing_main")
    code, out = c.run([program, "--bogus", "--server=not an address", "-x", "--console"])
    check(code == 0, "exit code %d: %s" % (code, out))
    lines = out.splitlines()
    unknown = [l for l in lines if l.startswith("Unknown options ignored:")]
    check(unknown == ["Unknown options ignored: --bogus -x (see --help)"], "the unknown options: %r" % lines)
    server = [l for l in lines if "--server=" in l]
    check(len(server) == 1 and server[0].startswith("Option '--server=not an address' ignored: not a server address"),
          "the invalid address: %r" % lines)
    # Known options alone: nothing to say.
    code, out = c.run([program, "--console", "--server=a.test:1"], name="run2")
    check(code == 0 and "ignored" not in out, "known options named: %s" % out)


def has_local_sound_device():
    if os.path.exists("/dev/dsp"):
        return True
    try:
        return any(n.startswith("pcmC") and n.endswith("p") for n in os.listdir("/dev/snd"))
    except OSError:
        return False


def case_quiet_audio(c):
    if has_local_sound_device():
        raise Skip("this machine has a sound card")
    c.start_display()
    # Nor a sound server: one the person runs would be a device.
    c.env["PULSE_SERVER"] = "unix:" + os.path.join(c.dir, "no-sound-server")
    program = c.pack("plays_sound")
    for run in range(2):  # a start, and a start after another (as after F5)
        code, out = c.run([program], name="run%d" % run)
        check(code == 0 and "SOUND played" in out, "the sounds were not played (%d): %s" % (code, out))
        ours = [l for l in out.splitlines() if l.startswith("audio:")]
        check(ours == ["audio: no audio output device; sounds play silently"], "our audio lines: %r" % out)
        check(not AUDIO_LIBRARY_LINE.search(out), "the audio library's own lines:\n%s" % out)
    # Values the user set are kept: the library then speaks as asked, and plays where it is told.
    code, out = c.run([program], name="loglevel", env={"ALSOFT_LOGLEVEL": "3"})
    check(code == 0 and re.search(r"^AL lib: ", out, re.M), "ALSOFT_LOGLEVEL=3 was not kept:\n%s" % out)
    code, out = c.run([program], name="drivers", env={"ALSOFT_DRIVERS": "null"})
    check(code == 0 and "SOUND played" in out and "audio:" not in out, "ALSOFT_DRIVERS=null was not kept:\n%s" % out)


MARKED = os.path.join("src", "clone", "res", "x", "script", "y")


def case_marker_folders(c):
    """The game program and the script runner, kept with their data below folders named src/, res/
    and script/, read back what they wrote, in the same run and in the next."""
    c.start_display()
    check("/src/" in c.base and "/res/" in c.base and "/script/" in c.base, "the folder: " + c.base)
    program = c.pack("writes_back")
    expected = [
        "WRITABLE earlier=missing wrote=true note=1 size=1 state={\"runs\":1} storage=null",
        "WRITABLE earlier=1 wrote=true note=2 size=1 state={\"runs\":2} storage=1",
    ]
    for run, line in enumerate(expected):
        code, out = c.run([program], name="game%d" % run)
        got = [l for l in out.splitlines() if l.startswith("WRITABLE")]
        check(code == 0 and got == [line], "game run %d (%d): %s" % (run + 1, code, out))

    # The script runner, its root and its writable folder there too.
    root = os.path.join(c.base, "runner-root")
    shutil.copytree(os.path.join(c.opts.demo, "script"), os.path.join(root, "script"))
    script = os.path.join(root, "writes_back.js")
    with open(script, "w") as f:
        f.write(RUNNER_SCRIPT)
    writable = os.path.join(c.base, "runner-data")
    for run in (1, 2):
        code, out = c.run([c.opts.runner, "--root", root, "--writable", writable,
                           "--define", "RUN=%d" % run, script], name="runner%d" % run)
        check(code == 0 and "1 passed, 0 failed" in out, "runner run %d (%d): %s" % (run, code, out))


RUNNER_SCRIPT = r"""
var fu = cc.FileUtils.getInstance();
var dir = fu.getWritablePath();
var run = parseInt(__test.env.RUN, 10);
function read(path) { return fu.isFileExist(path) ? fu.getStringFromFile(path) : "missing"; }
function same(a, b, what) { if (a !== b) throw new Error(what + ": " + a + " instead of " + b); }
same(read(dir + "note.txt"), run === 1 ? "missing" : String(run - 1), "the earlier note");
same(sys.localStorage.getItem("runs"), run === 1 ? null : String(run - 1), "the earlier storage");
fu.createDirectory(dir + "save");
same(fu.writeStringToFile(String(run), dir + "note.txt"), true, "written");
same(fu.writeStringToFile("{}", dir + "save/state.json"), true, "written");
same(read(dir + "note.txt"), String(run), "the note");
same(read(dir + "save/state.json"), "{}", "the state");
sys.localStorage.setItem("runs", String(run));
"""


def readme_packing_commands(opts):
    """The shell block of the README's section on packing one's own game."""
    text = read(os.path.join(opts.source, "README.md"))
    section = text.split("### Packing one's own game", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```sh\n(.*?)```", section, re.S)
    check(blocks, "no commands in the README's section on packing one's own game")
    return blocks[0]


OWN_GAME_BLUE = (40, 120, 200)


def case_own_game(c):
    """Follows the README word for word in a folder that stands for the clone's top (its templates,
    demo and build reached through links), and looks for the packed game's first frame."""
    commands = readme_packing_commands(c.opts)
    for name, target in (("templates", os.path.join(c.opts.source, "templates")),
                         ("demo", os.path.join(c.opts.source, "demo")), ("build", c.opts.build)):
        os.symlink(target, os.path.join(c.base, name))
    script = os.path.join(c.dir, "readme-commands.sh")
    with open(script, "w") as f:
        f.write("set -e\n" + commands)
    c.start_display()
    out_path = os.path.join(c.dir, "readme.out")
    with open(out_path, "wb") as out:
        shell = subprocess.Popen(["bash", script], env=c.env, stdout=out, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL, start_new_session=True, cwd=c.base)
    c.procs.append(shell)
    screen = Screen(c.display)
    try:
        # The window (1136 x 640) at the screen's top-left, no window manager placing it: blue along its
        # top, away from the greeting in the middle.
        points = [(20, 20), (300, 30), (568, 40), (900, 10), (1115, 40)]

        def blue():
            check(shell.poll() is None, "the README's commands ended (%s): %s" % (shell.returncode, read(out_path)))
            rows = screen.grab(1136, 48)
            return all(all(abs(rows[y][x][i] - OWN_GAME_BLUE[i]) <= 8 for i in range(3)) for x, y in points)

        wait_for("the packed game's first frame", blue, TIMEOUT, 0.2)
    finally:
        screen.close()
    # What the README said it would make.
    packed = os.path.join(c.base, "MY_PACKED")
    check(os.path.isfile(os.path.join(packed, "bin", "TorvikVelMarant")), "MY_PACKED/bin/TorvikVelMarant")
    key = os.path.join(packed, "Resources", "asset.key")
    check(os.path.isfile(key) and os.stat(key).st_mode & 0o077 == 0, "Resources/asset.key, owner only")
    check(not os.path.exists(os.path.join(packed, "Resources", "main.js")), "main.js stored in the clear")
    check("own game: first scene running" in read(out_path), "the game's own line: " + read(out_path))
    # The game (the shell's last command) ends on a signal to end, with its normal shut-down.
    session = [int(p) for p in subprocess.run(["pgrep", "-s", str(shell.pid)], stdout=subprocess.PIPE).stdout.split()]
    game = [p for p in session if p != shell.pid] or [shell.pid]
    for pid in game:
        os.kill(pid, signal.SIGTERM)
    try:
        shell.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end on SIGTERM")
    check(shell.returncode == 0 and "Shut down:" in read(out_path), "the end: %s" % read(out_path))


CASES = {"help": (case_help, None), "unknown_options": (case_unknown_options, None),
         "quiet_audio": (case_quiet_audio, None), "marker_folders": (case_marker_folders, MARKED),
         "own_game": (case_own_game, None)}


def main():
    parser = argparse.ArgumentParser()
    for name in ("game", "pack", "runner", "source", "build", "fixtures", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    opts = parser.parse_args()
    opts.demo = os.path.join(opts.source, "demo")
    test, folder = CASES[opts.case]
    c = Case(opts, opts.case, folder)
    try:
        test(c)
    except Skip as e:
        print("SKIP: %s" % e)
        finish(c, 0)
        return SKIP
    except Failure as e:
        print("FAIL: %s" % e)
        return finish(c, 1)
    except Exception:
        traceback.print_exc()
        return finish(c, 1)
    print("PASS")
    return finish(c, 0)


def finish(c, code):
    """Stops what the case started and removes its folder (a packed game is large), after showing
    what its programs wrote when it failed."""
    c.close()
    if code:
        for name in sorted(os.listdir(c.dir)):
            if name.endswith(".out"):
                print("---- %s\n%s" % (name, read(os.path.join(c.dir, name))))
    shutil.rmtree(c.dir, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
