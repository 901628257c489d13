#!/usr/bin/env python3
"""Update servers on 127.0.0.1 that misbehave, for the assets-manager tests, then the test command.

usage: hostile_update_peer.py -- COMMAND...
("@PORT@" in COMMAND becomes the server's port; the command also gets it as UPDATE_PEER_PORT)

Each update lives under its own prefix, with version.manifest, project.manifest and files/:
  /deep/        version file and manifest of a million nested arrays (2 MB)
  /deepver/     such a version file, then a good manifest (1.1.0)
  /deepobj/     a manifest whose unknown field nests 100000 objects
  /endlessver/  a version file that never ends, then a good manifest (1.1.0)
  /endless/     a good version file (2.0.0), then a manifest that never ends
  /endlessasset/  big.bin: the manifest says 1000 bytes, the server never stops sending
  /declared/    big.bin: 1000 bytes in the manifest, a length of 10^12 bytes announced
  /slow/        slow.bin (1000 bytes, right digest) sent at 2 bytes a second
  /arch1/ .. /arch4/  pack/a.txt and pack/b.txt listed one by one (1.0.0), then shipped in
                update.zip (2.0.0), the same archive unchanged beside new.txt (3.0.0), then no
                archive, pack/b.txt listed again (4.0.0)
  /kept/        1.1.0: data.txt and kept.zip (pack/k.txt), an update the shipped game outgrows
  /many/        20000 assets without a digest, all refused at once
  /sw1/, /sw2/  1.0.0 and 2.0.0 of a game of 40 files: 2.0.0 changes them all, drops five, adds
                five and an archive (for the switch that a kill interrupts)
"Never ends" is 128 MB without a length: /stats/<prefix> tells how much of it went out, and
whether all of it did (a client that bounds its downloads hangs up long before).
"""
import hashlib
import http.server
import io
import json
import os
import subprocess
import sys
import threading
import time
import zipfile

ENDLESS_BYTES = 128 << 20
CHUNK = 64 << 10
MANY = 20000
SWITCH_FILES = 40


def md5(data):
    return hashlib.md5(data).hexdigest()


def zipped(entries):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(name, data)
    return buf.getvalue()


def ok(path, data, compressed=False):
    entry = {"md5": md5(data), "size": len(data)}
    if compressed:
        entry["compressed"] = True
    return (path, data, entry)


class Site:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.files = {}
        self.endless = set()   # paths streamed without end
        self.declared = set()  # paths that announce a huge length
        self.slow = set()      # paths sent at 2 bytes a second
        self.lock = threading.Lock()
        self.stats = {}

        deep = b"[" * 1000000 + b"]" * 1000000
        self.files["/deep/version.manifest"] = deep
        self.files["/deep/project.manifest"] = deep
        self.update("deepver", "1.1.0", [ok("one.txt", b"one\n")])
        self.files["/deepver/version.manifest"] = deep
        self.update("deepobj", "1.1.0", [ok("one.txt", b"one\n")])
        self.files["/deepobj/project.manifest"] = (b'{"version": "1.1.0", "assets": {}, "extra": ' + b'{"a": ' * 100000 +
                                                   b"1" + b"}" * 100000 + b"}")

        self.update("endlessver", "1.1.0", [ok("one.txt", b"one\n")])
        self.endless.add("/endlessver/version.manifest")
        self.update("endless", "2.0.0", [ok("one.txt", b"one\n")])
        self.endless.add("/endless/project.manifest")
        self.big = bytes(range(256)) * 4
        self.big = self.big[:1000]
        self.update("endlessasset", "1.1.0", [ok("big.bin", self.big)])
        self.endless.add("/endlessasset/files/big.bin")
        self.update("declared", "1.1.0", [ok("big.bin", self.big)])
        self.declared.add("/declared/files/big.bin")
        self.update("slow", "1.1.0", [ok("slow.bin", self.big)])
        self.slow.add("/slow/files/slow.bin")

        a1, b1 = b"a of 1.0\n", b"b, the same in every version\n"
        a2 = b"a of 2.0\n"
        archive = zipped([("pack/a.txt", a2), ("pack/b.txt", b1)])
        self.update("arch1", "1.0.0", [ok("pack/a.txt", a1), ok("pack/b.txt", b1), ok("keep.txt", b"keep\n")],
                    next_prefix="arch2")
        self.update("arch2", "2.0.0", [ok("update.zip", archive, True), ok("keep.txt", b"keep\n")], next_prefix="arch3")
        self.update("arch3", "3.0.0", [ok("update.zip", archive, True), ok("keep.txt", b"keep\n"),
                                       ok("new.txt", b"new\n")], next_prefix="arch4")
        self.update("arch4", "4.0.0", [ok("pack/b.txt", b1), ok("keep.txt", b"keep\n"), ok("new.txt", b"new\n")])

        self.update("kept", "1.1.0", [ok("data.txt", b"data of the kept update 1.1\n"),
                                      ok("kept.zip", zipped([("pack/k.txt", b"k of 1.1\n")]), True)])

        manifest = self.manifest("many", "1.1.0")
        manifest["assets"] = {"f%05d.txt" % i: {"size": 3} for i in range(MANY)}
        self.files["/many/version.manifest"] = json.dumps(self.manifest("many", "1.1.0")).encode()
        self.files["/many/project.manifest"] = json.dumps(manifest).encode()

        v1 = [ok("f%03d.txt" % i, b"f%03d of 1.0.0\n" % i) for i in range(SWITCH_FILES)]
        v1 += [ok("old/o%d.txt" % i, b"o%d of 1.0.0\n" % i) for i in range(5)]
        v2 = [ok("f%03d.txt" % i, b"f%03d of 2.0.0\n" % i) for i in range(SWITCH_FILES)]
        v2 += [ok("new/n%d.txt" % i, b"n%d of 2.0.0\n" % i) for i in range(5)]
        v2 += [ok("z.zip", zipped([("z/z%d.txt" % i, b"z%d of 2.0.0\n" % i) for i in range(3)]), True)]
        self.update("sw1", "1.0.0", v1, next_prefix="sw2")
        self.update("sw2", "2.0.0", v2)

    def manifest(self, prefix, version, next_prefix=None):
        return {
            "packageUrl": "%s/%s/files/" % (self.base, prefix),
            "remoteManifestUrl": "%s/%s/project.manifest" % (self.base, next_prefix or prefix),
            "remoteVersionUrl": "%s/%s/version.manifest" % (self.base, next_prefix or prefix),
            "version": version,
        }

    # next_prefix: where the installed manifest looks for the update after this one.
    def update(self, prefix, version, assets, next_prefix=None):
        manifest = self.manifest(prefix, version, next_prefix)
        self.files["/%s/version.manifest" % prefix] = json.dumps(manifest).encode()
        listed = {}
        for path, data, entry in assets:
            listed[path] = entry
            self.files["/%s/files/%s" % (prefix, path)] = data
        self.files["/%s/project.manifest" % prefix] = json.dumps(dict(manifest, assets=listed, searchPaths=[])).encode()

    def note(self, path, request=False, sent=0, complete=False):
        prefix = path.split("/")[1]
        with self.lock:
            s = self.stats.setdefault(prefix, {"requests": 0, "sent": 0, "complete": False})
            if request:
                s["requests"] += 1
            s["sent"] += sent
            if complete:
                s["complete"] = True


def main():
    command = sys.argv[1:]
    if command and command[0] == "--":
        command = command[1:]
    site_box = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def head(self, length=None):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if length is not None:
                self.send_header("Content-Length", str(length))
            self.end_headers()

        def do_GET(self):
            site = site_box[0]
            path = self.path.split("?")[0]
            if path.startswith("/stats/"):
                with site.lock:
                    body = json.dumps(site.stats.get(path[len("/stats/"):], {"requests": 0, "sent": 0,
                                                                             "complete": False})).encode()
                self.head(len(body))
                self.wfile.write(body)
                return
            try:
                if path in site.endless:
                    site.note(path, request=True)
                    self.head()
                    chunk = (site.big * (CHUNK // len(site.big) + 1))[:CHUNK]
                    sent = 0
                    while sent < ENDLESS_BYTES:
                        self.wfile.write(chunk)
                        sent += len(chunk)
                        site.note(path, sent=len(chunk))
                    self.wfile.flush()
                    site.note(path, complete=True)
                    return
                if path in site.declared:
                    site.note(path, request=True)
                    self.head(10 ** 12)
                    for _ in range(ENDLESS_BYTES // CHUNK):
                        self.wfile.write(b"x" * CHUNK)
                        site.note(path, sent=CHUNK)
                    site.note(path, complete=True)
                    return
                if path in site.slow:
                    site.note(path, request=True)
                    data = site.files[path]
                    self.head(len(data))
                    for i in range(len(data)):
                        self.wfile.write(data[i:i + 1])
                        self.wfile.flush()
                        site.note(path, sent=1)
                        time.sleep(0.5)
                    site.note(path, complete=True)
                    return
            except (BrokenPipeError, ConnectionResetError):
                return
            body = site.files.get(path)
            if body is None:
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.head(len(body))
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    site_box.append(Site(port))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    env = dict(os.environ, UPDATE_PEER_PORT=str(port))
    try:
        rc = subprocess.call([a.replace("@PORT@", str(port)) for a in command], env=env, timeout=900)
    except subprocess.TimeoutExpired:
        rc = 1
    server.shutdown()
    sys.exit(rc)


if __name__ == "__main__":
    main()
