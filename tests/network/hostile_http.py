"""Hostile routes of the HTTP peer: answers that would fill a client's memory, never end, or are
not what they claim to be. http_peer.py hands every path under /hostile/ to handle().

Routes:
  /hostile/endless              a chunked body that never ends (1 MiB chunks, as fast as it goes)
  /hostile/endless-length       Content-Length of 1 TiB, then bytes as fast as it goes
  /hostile/trickle?id=<t>       a chunked body that never ends, a few bytes every 50 ms; what it did
                                is kept under the token t
  /hostile/state?id=<t>         JSON {"started", "closed", "sent"} of the trickle under token t:
                                closed once a write failed (the client went away)
  /hostile/gzip-bomb?mib=<n>    a small gzip body (Content-Encoding: gzip) inflating to n MiB of
                                zeros (default 300)
  /hostile/broken-gzip          gzip magic followed by bytes that do not inflate, as gzip
  /hostile/empty-gzip           a gzip stream of nothing, as gzip
  /hostile/invalid-utf8         text/plain with ill-formed UTF-8 sequences among good ones
  /hostile/endless-headers      a status line, then header lines that never end
  /hostile/heavy-redirect?hops=<n>&kb=<k>
                                n redirects (302) in a row, each with k KiB of header lines, then
                                200 "arrived"
  /hostile/redirect-loop        302 to itself
  /hostile/redirect-file        302 to file:///etc/hostname
  /hostile/bad-status?kind=<k>  a status line that is not one (kind: words, garbage, huge-code)
"""
import gzip
import json
import threading
import time
import zlib

INVALID_UTF8 = (b"ok \xff|\xc3\x28|\xe2\x82 |\xf0\x9f\x98\x80|\xed\xa0\x80|\xf4\x90\x80\x80|"
                b"\xc0\xaf|\xe2\x82\xac end")

_trickles = {}
_lock = threading.Lock()
_bombs = {}


def _bomb(mib):
    with _lock:
        if mib not in _bombs:
            zeros = bytes(1 << 20)
            compressor = zlib.compressobj(9, zlib.DEFLATED, 16 + 15)
            parts = [compressor.compress(zeros) for _ in range(mib)]
            parts.append(compressor.flush())
            _bombs[mib] = b"".join(parts)
        return _bombs[mib]


def _chunk(data):
    return b"%x\r\n" % len(data) + data + b"\r\n"


def _trickle_state(token):
    with _lock:
        return _trickles.setdefault(token, {"started": False, "closed": False, "sent": 0})


def _stream(handler, chunk, pause, state=None):
    """Writes chunk after chunk until a write fails (the client went away)."""
    try:
        while True:
            handler.wfile.write(chunk)
            if state is not None:
                with _lock:
                    state["sent"] += len(chunk)
            if pause:
                time.sleep(pause)
    except OSError:
        pass
    finally:
        handler.close_connection = True
        if state is not None:
            with _lock:
                state["closed"] = True


def handle(handler, path, query):
    """Answers a /hostile/ path; False for any other path."""
    if not path.startswith("/hostile/"):
        return False
    name = path[len("/hostile/"):]
    if name == "endless":
        handler.send_response(200)
        handler.send_header("Content-Type", "application/octet-stream")
        handler.send_header("Transfer-Encoding", "chunked")
        handler.end_headers()
        _stream(handler, _chunk(b"x" * (1 << 20)), 0)
    elif name == "endless-length":
        handler.send_response(200)
        handler.send_header("Content-Type", "application/octet-stream")
        handler.send_header("Content-Length", str(1 << 40))
        handler.end_headers()
        _stream(handler, b"x" * (1 << 20), 0)
    elif name == "trickle":
        state = _trickle_state(query.get("id", ""))
        with _lock:
            state["started"] = True
        handler.send_response(200)
        handler.send_header("Content-Type", "text/plain")
        handler.send_header("Transfer-Encoding", "chunked")
        handler.end_headers()
        _stream(handler, _chunk(b"drip"), 0.05, state)
    elif name == "state":
        state = _trickle_state(query.get("id", ""))
        with _lock:
            doc = json.dumps(state).encode()
        handler._send(200, doc, [("Content-Type", "application/json")])
    elif name == "gzip-bomb":
        body = _bomb(int(query.get("mib", "300")))
        handler._send(200, body, [("Content-Type", "text/plain"), ("Content-Encoding", "gzip")])
    elif name == "broken-gzip":
        handler._send(200, b"\x1f\x8b\x08\x00" + b"this is not deflate data" * 4,
                      [("Content-Type", "text/plain"), ("Content-Encoding", "gzip")])
    elif name == "empty-gzip":
        handler._send(200, gzip.compress(b""), [("Content-Type", "text/plain"), ("Content-Encoding", "gzip")])
    elif name == "invalid-utf8":
        handler._send(200, INVALID_UTF8, [("Content-Type", "text/plain")])
    elif name == "endless-headers":
        handler.send_response(200)
        handler.flush_headers()
        line = b"X-Filler: " + b"f" * 1000 + b"\r\n"
        try:
            while True:
                handler.wfile.write(line)
        except OSError:
            pass
        handler.close_connection = True
    elif name == "heavy-redirect":
        hops = int(query.get("hops", "1"))
        kb = int(query.get("kb", "1"))
        if hops <= 0:
            handler._send(200, b"arrived", [("Content-Type", "text/plain")])
            handler.close_connection = True
            return True
        # Lines of 8 KiB: each header line stays well under what a client takes in one line.
        padding = [("X-Pad-%d" % i, "p" * 8180) for i in range(max(1, kb // 8))]
        handler._send(302, b"", [("Location", "/hostile/heavy-redirect?hops=%d&kb=%d" % (hops - 1, kb))] + padding)
    elif name == "redirect-loop":
        handler._send(302, b"", [("Location", "/hostile/redirect-loop")])
    elif name == "redirect-file":
        handler._send(302, b"", [("Location", "file:///etc/hostname")])
    elif name == "bad-status":
        lines = {
            "words": b"HTTP/1.1 two hundred OK\r\n",
            "garbage": b"\x00\x01\x02 not a status line\r\n",
            "huge-code": b"HTTP/1.1 99999999999999999999 Huge\r\n",
        }
        handler.wfile.write(lines.get(query.get("kind", "words"), lines["words"]) +
                            b"Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nok")
        handler.close_connection = True
    else:
        handler._send(404, b"no such hostile route", [("Content-Type", "text/plain")])
    # A client that gave up on the answer may drop the connection at any time: no waiting on it.
    handler.close_connection = True
    return True
