#!/usr/bin/env python3
"""Runs a command on a private Xvfb display of its own (started with -displayfd, so parallel tests
never race for a display number) and gives back the command's exit code.

    with_xvfb.py COMMAND [ARGS...]
"""
import os
import signal
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 30
    with os.fdopen(read_fd, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                sys.stderr.write("with_xvfb: Xvfb did not start\n")
                return 1
            chunk = pipe.read(1)
            if not chunk:
                sys.stderr.write("with_xvfb: Xvfb did not report its display\n")
                return 1
            number += chunk
    env = dict(os.environ, DISPLAY=":" + number.decode().strip())
    env.pop("WAYLAND_DISPLAY", None)
    try:
        return subprocess.call(sys.argv[1:], env=env)
    finally:
        xvfb.send_signal(signal.SIGTERM)
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()


if __name__ == "__main__":
    sys.exit(main())
