#!/usr/bin/env python3
"""An update server on 127.0.0.1 for the assets-manager tests, then the test command beside it.

usage: assets_peer.py -- COMMAND...   ("@PORT@" in COMMAND becomes the server's port)

Serves four updates, each under its own prefix, with version files, manifests and files:
  /full/    a complete update: a script, a data file in a search path, a zip, a dropped file
  /bad/     one good file beside a wrong digest, a missing digest, a "../" path, a zip whose
            entry leaves the folder, and a file under a link of the storage folder
  /retry/   flaky.txt is wrong on its first download and right afterwards
  /compare/ a version file and manifest for the version-compare handle
"""
import hashlib
import http.server
import io
import json
import subprocess
import sys
import threading
import zipfile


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
        base = "http://127.0.0.1:%d" % port

        def update(prefix, version, assets, search_paths=()):
            manifest = {
                "packageUrl": "%s/%s/files/" % (base, prefix),
                "remoteManifestUrl": "%s/%s/project.manifest" % (base, prefix),
                "remoteVersionUrl": "%s/%s/version.manifest" % (base, prefix),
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

    def get(self, path):
        self.hits[path] = self.hits.get(path, 0) + 1
        if path in self.flaky and self.hits[path] == 1:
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
