#!/usr/bin/env python3
"""Runs one test command beside the loopback peers of the network tests, then stops them.

usage: run_with_peers.py --peers DIR [--timeout SECONDS] -- COMMAND...

DIR holds the peers' set-up (made by the ctest fixtures): certs/ (ca.pem, server.pem, server.key)
and node_modules/ (npm ci of package-lock.json). Starts the HTTP peer (plain and TLS) in this
process and the Node peers as a child, then runs COMMAND with the environment variables
TVM_HTTP_PORT, TVM_HTTPS_PORT, TVM_WS_PORT, TVM_WSS_PORT, TVM_SIO_PORT, TVM_SIOS_PORT and
TVM_CA_FILE; an argument "@PEERS@" of COMMAND becomes the same values as script defines
(--define HTTP_PORT=... and so on). Exits with the command's status (1 when it ran out of time).
The hostile WebSocket peer (ws_hostile_peer.py) runs in this process too: TVM_WS_HOSTILE_PORT.
"""
import argparse
import json
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import http_peer  # noqa: E402
import ws_hostile_peer  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--peers", required=True)
    parser.add_argument("--timeout", type=float, default=550)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    opts = parser.parse_args()
    command = opts.command[1:] if opts.command and opts.command[0] == "--" else opts.command
    if not command:
        sys.exit("run_with_peers.py: no command")

    certs = os.path.join(opts.peers, "certs")
    ca, cert, key = (os.path.join(certs, n) for n in ("ca.pem", "server.pem", "server.key"))
    for f in (ca, cert, key):
        if not os.path.exists(f):
            sys.exit("run_with_peers.py: %s is missing (the network.certificates fixture makes it)" % f)

    http_server, http_port = http_peer.serve()
    https_server, https_port = http_peer.serve((cert, key))
    hostile_server, hostile_port = ws_hostile_peer.serve()

    env = dict(os.environ)
    env["NODE_PATH"] = os.path.join(opts.peers, "node_modules")
    node = subprocess.Popen(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "peers.js"), cert, key],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
    ports = {}
    line = []

    def read_ports():
        line.append(node.stdout.readline())

    reader = threading.Thread(target=read_ports, daemon=True)
    reader.start()
    reader.join(60)
    try:
        ports = json.loads(line[0]) if line and line[0] else {}
    except ValueError:
        ports = {}
    if not ports:
        node.kill()
        sys.exit("run_with_peers.py: the Node peers did not start")

    values = {
        "HTTP_PORT": http_port,
        "HTTPS_PORT": https_port,
        "WS_PORT": ports["ws"],
        "WSS_PORT": ports["wss"],
        "SIO_PORT": ports["sio"],
        "SIOS_PORT": ports["sios"],
        "CA_FILE": ca,
        "WS_HOSTILE_PORT": hostile_port,
    }
    for name, value in values.items():
        env["TVM_" + name] = str(value)
    expanded = []
    for arg in command:
        if arg == "@PEERS@":
            for name, value in values.items():
                expanded += ["--define", "%s=%s" % (name, value)]
        else:
            expanded.append(arg)

    status = 1
    try:
        status = subprocess.run(expanded, env=env, timeout=opts.timeout).returncode
    except subprocess.TimeoutExpired:
        print("run_with_peers.py: the command ran out of time (%.0f s)" % opts.timeout, file=sys.stderr)
    finally:
        try:
            node.stdin.close()
            node.wait(5)
        except Exception:
            node.kill()
        http_server.shutdown()
        https_server.shutdown()
        hostile_server.shutdown()
    sys.exit(status)


if __name__ == "__main__":
    main()
