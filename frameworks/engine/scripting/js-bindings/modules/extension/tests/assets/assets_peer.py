#!/usr/bin/env python3
"""An update server on 127.0.0.1 for the assets-manager tests, then the test command beside it.

usage: assets_peer.py -- COMMAND...   ("@PORT@" in COMMAND becomes the server's port)

Serves four updates, each under its own prefix, with version files, manifests and files:
  /full/    a complete update: a script, a data file in a search path, a zip, a dropped file
  /bad/     one good file beside a wrong digest, a missing digest, a "../" path, a zip whose
            entry leaves the folder, and a file under a link of the storage folder
  /retry/   flaky.txt is wrong on its first download and right afterwards
  /compare/ a version file and manifest for the version-compare handle
  /concN/   twelve files answered slowly, for a manager limited to N downloads at a time (N = 1, 3, 8);
            /stats/concN gives the most requests for its files in flight at once, their count and
            how many were answered before two first overlapped
  /raised/  the same, for a limit raised while the update runs (/stats/raised)
"""
import hashlib
import http.server
import io
import json
import subprocess
import sys
import threading
import time
import zipfile


# The slow updates, and how long each of their files takes to answer.
SLOW_UPDATES = ("conc1", "conc3", "conc8", "raised")
SLOW_SECONDS = 0.15


def md5(data):
    return hashlib.md5(data).hexdigest()


def zipped(entries):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(name, data)
    return buf.getvalue()


class Site:
    def __init__(self, port):
        self.port = port
        self.files = {}
        self.flaky = {}
        self.hits = {}
        self.lock = threading.Lock()
        self.in_flight = {}
        self.most = {}
        self.requests = {}
        self.overlap_after = {}  # answers given before two requests were first in flight at once
        base = "http://127.0.0.1:%d" % port

        # next_prefix: where the installed manifest looks for the update after this one.
        def update(prefix, version, assets, search_paths=(), next_prefix=None):
            manifest = {
                "packageUrl": "%s/%s/files/" % (base, prefix),
                "remoteManifestUrl": "%s/%s/project.manifest" % (base, next_prefix or prefix),
                "remoteVersionUrl": "%s/%s/version.manifest" % (base, next_prefix or prefix),
                "version": version,
            }
            self.files["/%s/version.manifest" % prefix] = json.dumps(manifest).encode()
            listed = {}
            for path, data, entry in assets:
                listed[path] = entry
                self.files["/%s/files/%s" % (prefix, path)] = data
            full = dict(manifest, assets=listed, searchPaths=list(search_paths))
            self.files["/%s/project.manifest" % prefix] = json.dumps(full).encode()

        def ok(path, data, compressed=False):
            entry = {"md5": md5(data), "size": len(data)}
            if compressed:
                entry["compressed"] = True
            return (path, data, entry)

        game = b"var updated = 'yes';\n"
        data = b"data v2\n"
        pack = zipped([("pack/inner.txt", b"inner\n"), ("pack/deep/more.txt", b"more\n")])
        update("full", "1.1.0", [ok("src/game.js", game), ok("res/data.txt", data), ok("pack.zip", pack, True)],
               ["res/"])

        good = b"good\n"
        wrong = b"the server's copy\n"
        evil = zipped([("../../outside.txt", b"escaped\n")])
        update("bad", "2.0.0", [
            ok("good.txt", good),
            ("wrong.txt", wrong, {"md5": md5(b"what the manifest says\n"), "size": len(wrong)}),
            ("nodigest.txt", good, {"size": len(good)}),
            ok("../escape.txt", b"escaped\n"),
            ok("evil.zip", evil, True),
            ok("link/planted.txt", b"planted\n"),
        ])
        self.files["/bad/escape.txt"] = b"escaped\n"

        flaky = b"flaky but fine\n"
        checked = b"checked\n"
        update("retry", "3.0.0", [ok("flaky.txt", flaky), ok("checked.txt", checked)])
        self.flaky["/retry/files/flaky.txt"] = b"broken on the first download\n"

        update("compare", "9.9.9", [ok("cmp.txt", b"compared\n")])

        # Two updates in a row, each with search paths of its own.
        update("step1", "1.1.0", [ok("a/one.txt", b"one\n")], ["a/"], next_prefix="step2")
        update("step2", "1.2.0", [ok("b/two.txt", b"two\n")], ["b/"])

        for name in SLOW_UPDATES:
            update(name, "1.1.0", [ok("f%02d.txt" % i, ("file %d of %s\n" % (i, name)).encode()) for i in range(12)])

    def slow_prefix(self, path):
        for name in SLOW_UPDATES:
            if path.startswith("/%s/files/" % name):
                return name
        return None

    def stats(self, path):
        name = path[len("/stats/"):]
        with self.lock:
            return json.dumps({"most": self.most.get(name, 0), "inFlight": self.in_flight.get(name, 0),
                               "requests": self.requests.get(name, 0),
                               "overlapAfter": self.overlap_after.get(name, -1)}).encode()

    def get(self, path):
        if path.startswith("/stats/"):
            return self.stats(path)
        slow = self.slow_prefix(path)
        if slow:
            # Counted from the request's arrival to its answer, so overlapping downloads show.
            with self.lock:
                self.requests[slow] = self.requests.get(slow, 0) + 1
                self.in_flight[slow] = self.in_flight.get(slow, 0) + 1
                self.most[slow] = max(self.most.get(slow, 0), self.in_flight[slow])
                if self.in_flight[slow] >= 2 and slow not in self.overlap_after:
                    self.overlap_after[slow] = self.requests[slow] - self.in_flight[slow]
            try:
                time.sleep(SLOW_SECONDS)
                return self.files.get(path)
            finally:
                with self.lock:
                    self.in_flight[slow] -= 1
        with self.lock:
            self.hits[path] = self.hits.get(path, 0) + 1
            first = self.hits[path] == 1
        if path in self.flaky and first:
            return self.flaky[path]
        return self.files.get(path)


def main():
    command = sys.argv[1:]
    if command and command[0] == "--":
        command = command[1:]
    site_box = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            body = site_box[0].get(self.path.split("?")[0])
            if body is None:
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    site_box.append(Site(server.server_address[1]))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = str(server.server_address[1])
    try:
        rc = subprocess.call([a.replace("@PORT@", port) for a in command], timeout=240)
    except subprocess.TimeoutExpired:
        rc = 1
    server.shutdown()
    sys.exit(rc)


if __name__ == "__main__":
    main()
