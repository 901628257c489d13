#!/usr/bin/env python3
"""The demo game in its window: packs demo/, starts the game program on an Xvfb display of its own,
reads the window's pixels twice, half a second apart, from the X server, and checks that the
scene is drawn (ground, gems, the hero) and moves.

    demo_window_test.py --game BIN --pack BIN --demo DIR --work DIR
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 30.0
TEST_KEY = "00112233445566778899aabbccddeeff" * 2
BACKGROUND = (20, 24, 48)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Screen:
    """Reads pixels of the display's root window through Xlib."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(display.encode())
        check(self.display, "the display cannot be opened")
        self.root = x11.XDefaultRootWindow(self.display)

    def grab(self, width, height):
        """Rows from the top of (r, g, b) of the root window's top-left width x height."""
        ZPixmap = 2
        image = self.x11.XGetImage(self.display, self.root, 0, 0, width, height, 0xFFFFFFFF, ZPixmap)
        check(image, "no image of the screen")
        im = image.contents
        check(im.bits_per_pixel == 32 and im.red_mask == 0xFF0000, "an unexpected screen format")
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        rows = []
        for y in range(height):
            base = y * im.bytes_per_line
            rows.append([(data[base + 4 * x + 2], data[base + 4 * x + 1], data[base + 4 * x]) for x in range(width)])
        return rows

    def close(self):
        self.x11.XCloseDisplay(self.display)


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            check(chunk, "Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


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

    xvfb, display = start_xvfb()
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
            if hero_pixels(rows):
                first = rows
                break
            time.sleep(0.2)
        check(first is not None, "the hero never showed")
        time.sleep(0.5)
        second = screen.grab(width, height)

        # Ground: grass along the top of the strip at the bottom, across the window.
        grass_row = height - 48 - 12
        check(all(first[grass_row][x][1] > 140 and first[grass_row][x][0] < 110 for x in range(0, width, 97)),
              "grass along the ground")
        check(near(first[height - 4][width // 2], BACKGROUND, 6), "the clear colour below the ground")
        gems = sum(1 for y in range(200, 420) for x in range(60, 1020, 3)
                   if first[y][x][2] > 200 and first[y][x][1] > 150 and first[y][x][0] < 120)
        check(gems > 50, "the gems (%d cyan pixels)" % gems)
        a, b = hero_pixels(first), hero_pixels(second)
        check(len(b) > 100, "the hero in the second frame")
        ax = sum(p[0] for p in a) / len(a)
        bx = sum(p[0] for p in b) / len(b)
        check(abs(bx - ax) > 20, "the hero moved (%.0f -> %.0f)" % (ax, bx))
        changed = sum(1 for y in range(0, height, 4) for x in range(0, width, 4) if first[y][x] != second[y][x])
        check(changed > 100, "the frames differ (%d pixels)" % changed)
    finally:
        if screen:
            screen.close()
        for p in (game, xvfb):
            if p and p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    opts = parser.parse_args()
    try:
        run(opts)
    except Failure as e:
        print("FAIL: %s" % e)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
