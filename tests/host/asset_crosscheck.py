#!/usr/bin/env python3
"""Checks the asset store format against an independent implementation (hmac + cryptography).

1. A store written here is read by the game's file layer (through host_asset_read).
2. A store written by qz_asset_pack is read here.
"""
import argparse
import hashlib
import hmac
import os
import shutil
import subprocess
import sys
import tempfile

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

MAGIC = b"QZASSET1"
failures = []
passes = 0


def check(cond, what):
    global passes
    if cond:
        passes += 1
    else:
        failures.append(what)
        print("FAIL:", what)


def logical_path(rel):
    """Logical path of a path relative to the resource root."""
    p = "/" + rel.replace("\\", "/")
    hits = [p.find(m) for m in ("/src/", "/res/", "/script/") if p.find(m) >= 0]
    if hits:
        return p[min(hits) + 1:]
    return p[p.rfind("/") + 1:]


def is_protected(l):
    if l in ("res/project.manifest", "res/font/UTM Cafeta.ttf"):
        return False
    if l in ("main.js", "project.json"):
        return True
    if l.startswith(("src/", "res/", "script/")):
        return True
    return l.endswith(".js") or l.endswith(".jsc")


def stored_name(key, l):
    return "data/" + hmac.new(key, b"QZPATH1:" + l.encode(), hashlib.sha256).hexdigest() + ".bin"


def stored_rel(key, rel):
    l = logical_path(rel)
    if not is_protected(l):
        return rel, None
    name = stored_name(key, l)
    return rel[: len(rel) - len(l)] + name, name


def make_container(key, name, plain):
    nonce = os.urandom(12)
    sealed = AESGCM(key).encrypt(nonce, plain, name.encode())
    return MAGIC + nonce + sealed[-16:] + sealed[:-16]


def open_container(key, name, data):
    assert data[:8] == MAGIC, "magic"
    nonce, tag, body = data[8:20], data[20:36], data[36:]
    return AESGCM(key).decrypt(nonce, body + tag, name.encode())


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def sample_files():
    return {
        "main.js": b"cc.game.run();\n",
        "project.json": b'{"id":"x"}',
        "src/app.js": b"var app = 1;\n" * 50,
        "src/deep/a b.js": "// ünïcode name and content ✓\n".encode(),
        "res/img/pic.png": os.urandom(100000),
        "res/empty.bin": b"",
        "res/project.manifest": b'{"v":1}',
        "res/font/UTM Cafeta.ttf": os.urandom(500),
        "script/jsb_boot.js": b"var jsb = {};\n",
        "lib/tool.jsc": os.urandom(777),
        "hd/src/app.js": b"var hd = 1;\n",
        "readme.txt": b"plain text\n",
        "config/settings.json": b"{}",
    }


def python_writes_program_reads(reader, work):
    root = os.path.join(work, "py-store") + "/"
    key = os.urandom(32)
    write(root + "asset.key", (key.hex() + "\n").encode())
    files = sample_files()
    for rel, plain in files.items():
        dest, name = stored_rel(key, rel)
        write(root + dest, make_container(key, name, plain) if name else plain)
    # A valid container stored under another asset's name must fail authentication.
    _, app_name = stored_rel(key, "src/app.js")
    moved, _ = stored_rel(key, "src/moved.js")
    with open(root + app_name, "rb") as f:
        write(root + moved, f.read())

    names = list(files) + ["src/moved.js"]
    env = dict(os.environ)
    env.pop("QZ_ASSET_KEY_FILE", None)  # the key beside the store is used
    run = subprocess.run([reader, root], input="\n".join(names) + "\n", capture_output=True, text=True,
                         timeout=120, env=env)
    check(run.returncode == 0, "reader exit code %d: %s" % (run.returncode, run.stderr))
    lines = [l.split("\t") for l in run.stdout.splitlines()]
    check(["install", "1"] in lines, "file layer installs over a Python-written store")
    reads = {l[4]: l for l in lines if l[0] == "read"}
    for rel, plain in files.items():
        got = reads.get(rel)
        want = ["read", "0", str(len(plain)), hashlib.sha256(plain).hexdigest(), rel]
        check(got == want, "program reads %s written by Python: %s" % (rel, got))
    got = reads.get("src/moved.js")
    check(got is not None and got[1] == "3" and got[2] == "0", "renamed container is rejected: %s" % got)
    check(["log", "Protected asset authentication failed: src/moved.js"] in lines, "authentication failure is logged")


def program_writes_python_reads(packer, work):
    source = os.path.join(work, "source") + "/"
    root = os.path.join(work, "tool-store") + "/"
    key = os.urandom(32)
    key_file = os.path.join(work, "raw.key")
    write(key_file, key)
    files = sample_files()
    for rel, plain in files.items():
        write(source + rel, plain)
    run = subprocess.run([packer, "--key-file", key_file, source, root], capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, "qz_asset_pack exit code %d: %s" % (run.returncode, run.stderr))

    expected = {}
    for rel, plain in files.items():
        dest, name = stored_rel(key, rel)
        expected[dest] = (rel, name, plain)
    present = set()
    for dirpath, _, names in os.walk(root):
        for n in names:
            present.add(os.path.relpath(os.path.join(dirpath, n), root))
    check(present == set(expected), "store holds exactly the expected files: extra %s, missing %s"
          % (sorted(present - set(expected)), sorted(set(expected) - present)))
    for dest, (rel, name, plain) in expected.items():
        if dest not in present:
            continue
        with open(root + dest, "rb") as f:
            data = f.read()
        if name is None:
            check(data == plain, "plain copy of %s" % rel)
            continue
        check(len(data) == len(plain) + 36, "container size of %s" % rel)
        try:
            check(open_container(key, name, data) == plain, "Python decrypts the tool's %s" % rel)
        except Exception as e:  # noqa: BLE001 - any failure is a finding
            check(False, "Python decrypts the tool's %s: %r" % (rel, e))
    nonces = {open(root + d, "rb").read()[8:20] for d, v in expected.items() if v[1] and d in present}
    check(len(nonces) == sum(1 for v in expected.values() if v[1]), "every container has its own nonce")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--reader", required=True)
    ap.add_argument("--packer", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="asset_crosscheck.")
    try:
        python_writes_program_reads(args.reader, work)
        program_writes_python_reads(args.packer, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passes, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
