#!/usr/bin/env python3
"""Runs a command on a private Xvfb display of its own (started with -displayfd, so parallel tests
never race for a display number) and gives back the command's exit code.

    with_xvfb.py COMMAND [ARGS...]
"""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xdisplay import Failure, start_xvfb  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        xvfb, display = start_xvfb((1280, 1024), 30)
    except Failure as e:
        sys.stderr.write("with_xvfb: %s\n" % e)
        return 1
    env = dict(os.environ, DISPLAY=display)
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
