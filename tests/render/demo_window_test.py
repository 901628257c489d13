#!/usr/bin/env python3
"""The demo game in its window: packs demo/, starts the game program on an Xvfb display of its own,
reads the window's pixels from the X server once the hero shows and again once it has run on, and
checks that the scene is drawn (ground, gems, the hero) and moves.

    demo_window_test.py --game BIN --pack BIN --demo DIR --work DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xdisplay import Failure, Screen, check, start_xvfb, stop_processes, wait_for  # noqa: E402

TIMEOUT = 60.0
TEST_KEY = "00112233445566778899aabbccddeeff" * 2
BACKGROUND = (20, 24, 48)
SCREEN = (1280, 800)


def near(c, ref, d=40):
    return all(abs(c[i] - ref[i]) <= d for i in range(3))


def hero_pixels(rows):
    """Where the hero's orange body is: (x, y) of every such pixel."""
    return [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row)
            if c[0] > 200 and 60 < c[1] < 170 and c[2] < 90]


def run(opts):
    os.makedirs(opts.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix="demo.", dir=opts.work)
    key = os.path.join(work, "test.key")
    with open(key, "w") as f:
        f.write(TEST_KEY)
    resources = os.path.join(work, "Resources")
    source = os.path.join(work, "source")
    shutil.copytree(opts.demo, source, ignore=shutil.ignore_patterns("asset.key"))
    subprocess.run([opts.pack, "--key-file", key, source, resources], check=True, stdout=subprocess.DEVNULL)
    shutil.copy(key, os.path.join(resources, "asset.key"))
    bindir = os.path.join(work, "bin")
    os.makedirs(bindir)
    program = os.path.join(bindir, "TorvikVelMarant")
    try:
        os.link(opts.game, program)
    except OSError:
        shutil.copy2(opts.game, program)

    xvfb, display = start_xvfb(SCREEN, TIMEOUT)
    game = None
    screen = None
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("QZ_SERVER", "QZ_PC_LOG", "WAYLAND_DISPLAY")}
        env.update(DISPLAY=display, XDG_DATA_HOME=os.path.join(work, "data"), HOME=work, NO_AT_BRIDGE="1")
        out = open(os.path.join(work, "output.txt"), "wb")
        game = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                start_new_session=True, cwd=work)
        out.close()
        screen = Screen(display)
        # The window is 1136 x 640 at the screen's top-left (no window manager places it).
        width, height = 1136, 640
        deadline = time.monotonic() + TIMEOUT
        first = None
        while time.monotonic() < deadline:
            check(game.poll() is None, "the game ended (%s)" % game.returncode)
            rows = screen.grab(width, height)
            if len(hero_pixels(rows)) > 100:
                first = rows
                break
            time.sleep(0.2)
        check(first is not None, "the hero never showed")
        ax = sum(p[0] for p in hero_pixels(first)) / len(hero_pixels(first))

        # A later frame where the hero has run on: polled for, however slowly frames come.
        def later():
            check(game.poll() is None, "the game ended (%s)" % game.returncode)
            rows = screen.grab(width, height)
            b = hero_pixels(rows)
            return rows if len(b) > 100 and abs(sum(p[0] for p in b) / len(b) - ax) > 20 else None
        try:
            second = wait_for("the hero to run on", later, TIMEOUT, 0.1)
        except Failure:
            second = screen.grab(width, height)

        # Ground: grass along the top of the strip at the bottom, across the window.
        grass_row = height - 48 - 12
        check(all(first[grass_row][x][1] > 140 and first[grass_row][x][0] < 110 for x in range(0, width, 97)),
              "grass along the ground")
        check(near(first[height - 4][width // 2], BACKGROUND, 6), "the clear colour below the ground")
        gems = sum(1 for y in range(200, 420) for x in range(60, 1020, 3)
                   if first[y][x][2] > 200 and first[y][x][1] > 150 and first[y][x][0] < 120)
        check(gems > 50, "the gems (%d cyan pixels)" % gems)
        b = hero_pixels(second)
        check(len(b) > 100, "the hero in the second frame")
        bx = sum(p[0] for p in b) / len(b)
        check(abs(bx - ax) > 20, "the hero moved (%.0f -> %.0f)" % (ax, bx))
        changed = sum(1 for y in range(0, height, 4) for x in range(0, width, 4) if first[y][x] != second[y][x])
        check(changed > 100, "the frames differ (%d pixels)" % changed)
    finally:
        if screen:
            screen.close()
        stop_processes([game, xvfb])
    # The work folder stays for a look only when the test fails.
    shutil.rmtree(work, ignore_errors=True)


def main(test=run):
    """Runs TEST (this file's, or demo_game_test's) with the demo tests' command line."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    opts = parser.parse_args()
    try:
        test(opts)
    except Failure as e:
        print("FAIL: %s" % e)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
