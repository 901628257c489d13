"""The HTTP peer of the network tests (http.server, plain and over TLS), on 127.0.0.1.

Routes:
  /echo                 the request as JSON: method, path, query, headers (repeated ones joined with
                        ", "), body (text)
  /status/<code>        that status with its standard reason phrase
  /gzip?enc=<value>     "hello gzip" gzip-compressed, with Content-Encoding: <value> (default gzip)
  /data.json            a JSON document; /data.json?x=1 the same
  /notjson              text that is not JSON, as application/json
  /slow?ms=<n>          answers after n milliseconds
  /bytes                the 256 byte values in order
  /headers              repeated and padded response headers
  /redirect             302 to /echo
  /image.png            a 2x3 PNG image; /notimage text
  /file?size=<n>&chunk=<k>&delay=<ms>
                        n bytes (byte i is i % 251), sent k at a time with a pause between
  /truncated?size=<n>   promises n bytes, sends half and closes
  /hits?path=<p>        how many requests reached path p (a counter of the peer)
  /hostile/...          hostile answers (hostile_http.py)
"""
import gzip
import http.server
import json
import socketserver
import ssl
import struct
import threading
import time
import urllib.parse
import zlib

import hostile_http

_hits = {}
_hits_lock = threading.Lock()


def _png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes([255, 0, 0, 255]) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


PNG = _png(2, 3)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TestPeer/1.0"

    def log_message(self, fmt, *args):
        pass

    def _send(self, code, body=b"", headers=(), reason=None):
        self.send_response(code, reason)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _route(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        path = url.path
        with _hits_lock:
            _hits[path] = _hits.get(path, 0) + 1
        body = self._body()
        if path == "/echo":
            headers = {}
            for name in self.headers.keys():
                headers[name.lower()] = ", ".join(self.headers.get_all(name))
            doc = {"method": self.command, "path": path, "query": url.query, "headers": headers,
                   "body": body.decode("utf-8", "replace"), "length": len(body)}
            self._send(200, json.dumps(doc).encode(), [("Content-Type", "application/json")])
        elif path.startswith("/status/"):
            self._send(int(path[len("/status/"):]), ("status " + path[len("/status/"):]).encode(),
                       [("Content-Type", "text/plain")])
        elif path == "/gzip":
            self._send(200, gzip.compress(b"hello gzip"),
                       [("Content-Type", "text/plain"), ("Content-Encoding", query.get("enc", "gzip"))])
        elif path == "/data.json":
            self._send(200, b'{"a": 1, "b": [1, 2], "c": "\xc3\xa9"}', [("Content-Type", "application/json")])
        elif path == "/notjson":
            self._send(200, b"{not json", [("Content-Type", "application/json")])
        elif path == "/slow":
            time.sleep(int(query.get("ms", "1000")) / 1000.0)
            self._send(200, b"slow", [("Content-Type", "text/plain")])
        elif path == "/bytes":
            self._send(200, bytes(range(256)), [("Content-Type", "application/octet-stream")])
        elif path == "/headers":
            self.send_response(200)
            self.send_header("X-Multi", "1")
            self.send_header("X-Multi", "2")
            self.send_header("X-Padded", "  padded value  ")
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")
        elif path == "/redirect":
            self._send(302, b"", [("Location", "/echo?from=redirect")])
        elif path == "/image.png":
            self._send(200, PNG, [("Content-Type", "image/png")])
        elif path == "/notimage":
            self._send(200, b"this is no image", [("Content-Type", "text/plain")])
        elif path == "/file":
            size = int(query.get("size", "1024"))
            chunk = max(1, int(query.get("chunk", str(size or 1))))
            delay = int(query.get("delay", "0")) / 1000.0
            data = bytes(i % 251 for i in range(size))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            for start in range(0, size, chunk):
                self.wfile.write(data[start:start + chunk])
                self.wfile.flush()
                if delay and start + chunk < size:
                    time.sleep(delay)
        elif path == "/truncated":
            size = int(query.get("size", "4096"))
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.write(b"x" * (size // 2))
            self.wfile.flush()
            self.close_connection = True
        elif path == "/hits":
            with _hits_lock:
                count = _hits.get(query.get("path", ""), 0)
            self._send(200, str(count).encode(), [("Content-Type", "text/plain")])
        elif hostile_http.handle(self, path, query):
            pass
        else:
            self._send(404, b"no such route", [("Content-Type", "text/plain")])

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = _route


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(tls_files=None):
    """Starts a server on 127.0.0.1 on a free port in a thread of its own; gives (server, port)."""
    server = Server(("127.0.0.1", 0), Handler)
    if tls_files:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls_files[0], tls_files[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server, server.server_address[1]
