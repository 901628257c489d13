"""What the window tests share: failures, polling, a private Xvfb display, a window manager, X tools,
reading the screen's pixels and stopping the processes a test started.

A test script in a folder below tests/ imports it after putting tests/ on its path:

    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from xdisplay import Failure, check, ...
"""
import ctypes
import ctypes.util
import os
import select
import signal
import struct
import subprocess
import time
import zlib

# Focus follows new windows, nothing is bound: the tests' keys reach the game.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, predicate, timeout, interval):
    """Polls PREDICATE until it gives a true value, which is returned; a Failure after TIMEOUT s."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def stop_processes(procs):
    """Kills each process group still running, in the order given (None entries are skipped)."""
    for p in procs:
        if p and p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass


def start_xvfb(size, timeout, attempts=3):
    """An Xvfb screen of SIZE (width, height) on a display it picks itself: (process, ":N").

    With -displayfd the server takes the first number whose abstract socket it can bind, which the
    kernel grants to one process only, and writes the number once it accepts clients; so servers
    started at the same moment never share a number (they take no lock file). A server that fails to
    start (a busy machine) is started again, up to ATTEMPTS times."""
    for attempt in range(attempts):
        try:
            return _start_xvfb_once(size, timeout)
        except Failure:
            if attempt + 1 == attempts:
                raise


def _start_xvfb_once(size, timeout):
    read_fd, write_fd = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % tuple(size), "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    finally:
        os.close(write_fd)
    number = b""
    deadline = time.monotonic() + timeout
    try:
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failure("Xvfb did not report its display in %d s" % timeout)
                if not select.select([pipe], [], [], min(left, 1.0))[0]:
                    continue
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb ended before it reported its display (%s)" % xvfb.poll())
                number += chunk
    except Failure:
        stop_processes([xvfb])
        raise
    return xvfb, ":" + number.decode().strip()


def run_x(args, env, timeout, check_rc=True):
    """Runs an X tool (xdotool, xprop…) on ENV's display; its standard output."""
    r = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout)
    if check_rc and r.returncode != 0:
        raise Failure("%s failed (%d)" % (" ".join(args), r.returncode))
    return r.stdout.decode("utf-8", "replace")


def start_window_manager(folder, env, timeout, interval=0.1):
    """Openbox with OPENBOX_RC (written to FOLDER) on ENV's display, once it manages the screen."""
    rc = os.path.join(folder, "openbox-rc.xml")
    with open(rc, "w") as f:
        f.write(OPENBOX_RC)
    wm = subprocess.Popen(["openbox", "--config-file", rc, "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        wait_for("the window manager",
                 lambda: "window id" in run_x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env, timeout,
                                              check_rc=False),
                 timeout, interval)
    except BaseException:
        stop_processes([wm])
        raise
    return wm


def save_png(rows, path):
    """Writes rows of (r, g, b) (as Screen.grab gives them) to PATH as a PNG file: what a failed test
    saw, to look at."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Screen:
    """Reads pixels of the display's root window through Xlib, and presses keys through XTest (at once,
    with no helper program to start)."""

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
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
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
            line = data[y * im.bytes_per_line:y * im.bytes_per_line + 4 * width]
            rows.append(list(zip(line[2::4], line[1::4], line[0::4])))
        return rows

    def key(self, name, down):
        """Presses (DOWN true) or releases the key of the X key name NAME, e.g. "Right"."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        check(code, "no key %s on the display" % name)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)
