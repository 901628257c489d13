"""A hostile WebSocket peer of the network tests, on 127.0.0.1: raw frames of its own making, which
a well-behaved server library would never send.

It answers the opening handshake itself (choosing the first subprotocol offered), then acts by the
request path. Every route takes id=<tag>: the close code the client then sends is recorded under it.
Every route also takes answer=<kind>, an answer to the handshake that a client must refuse:
status-200 (no switch), no-upgrade (no Upgrade header), bad-accept (the key's answer is wrong),
protocol (a subprotocol that was not offered), extension (an extension that was not offered).

  /big?size=<n>&kind=text|binary
        one frame announcing n bytes (up to 2^64-1), then its payload ("x" bytes) for as long as the
        client reads, at most 80 MiB of it
  /fragments?count=<c>&size=<s>&kind=text|binary
        one message of c fragments of s bytes each (the first text or binary, then continuations)
  /masked       a masked text frame "hidden", then a plain text frame "after"
  /bad-utf8     a text frame "A\\xc3(B" (not UTF-8), then a text frame "after"
  /truncated-utf8
                a text message whose last character is cut short, then "after"
  /split-utf8   "\\u00e9\\u4e2d" as three fragments, cut inside each character, then "after"
  /nul-text     the text frames "ab\\0cd", "\\0" + "\\u00e9\\u4e2d" (UTF-8) and "\\0", then "after"
  /early[?split=1]
                the text frame "early" in the same write as the handshake's answer (split=1: both
                go out in pieces of 7 bytes)
  /raw?hex=<bytes>
                the bytes given (hexadecimal), as they are
  /ping         a ping "are you there"; once the client's pong came, the text "pong:" + its payload
  /closecode?of=<tag>
        one text frame: the close code recorded under that tag (waits up to 30 s for it; "none"
        without one, "empty" for a close frame without a code), then a normal close
"""
import base64
import hashlib
import socket
import socketserver
import struct
import threading
import time
import urllib.parse

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
MAX_STREAMED = 80 * 1024 * 1024

_codes = {}
_codes_changed = threading.Condition()


def frame(opcode, payload=b"", fin=True, mask=None, length=None):
    """One frame; length announces another size than the payload's (its payload then follows apart)."""
    n = len(payload) if length is None else length
    head = bytes([(0x80 if fin else 0) | opcode])
    m = 0x80 if mask is not None else 0
    if n < 126:
        head += bytes([m | n])
    elif n < 65536:
        head += bytes([m | 126]) + struct.pack(">H", n)
    else:
        head += bytes([m | 127]) + struct.pack(">Q", n)
    if mask is not None:
        head += mask
        payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
    return head + payload


def _record(tag, code):
    if not tag:
        return
    with _codes_changed:
        _codes[tag] = code
        _codes_changed.notify_all()


def _read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(60)
        try:
            request = b""
            while b"\r\n\r\n" not in request:
                chunk = sock.recv(4096)
                if not chunk or len(request) > 65536:
                    return
                request += chunk
            lines = request.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
            target = lines[0].split(" ")[1] if len(lines[0].split(" ")) > 1 else "/"
            headers = {}
            for line in lines[1:]:
                name, _, value = line.partition(":")
                headers[name.strip().lower()] = value.strip()
            url = urllib.parse.urlsplit(target)
            query = dict(urllib.parse.parse_qsl(url.query))
            kind = query.get("answer", "")
            key = headers.get("sec-websocket-key", "") + ("x" if kind == "bad-accept" else "")
            accept = base64.b64encode(hashlib.sha1(key.encode() + GUID).digest())
            answer = ("HTTP/1.1 101 Switching Protocols\r\n" if kind != "status-200" else
                      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n")
            if kind != "no-upgrade":
                answer += "Upgrade: websocket\r\n"
            answer += "Connection: Upgrade\r\nSec-WebSocket-Accept: %s\r\n" % accept.decode()
            offered = [p.strip() for p in headers.get("sec-websocket-protocol", "").split(",") if p.strip()]
            if kind == "protocol":
                answer += "Sec-WebSocket-Protocol: unoffered\r\n"
            elif offered:
                answer += "Sec-WebSocket-Protocol: %s\r\n" % offered[0]
            if kind == "extension":
                answer += "Sec-WebSocket-Extensions: permessage-deflate\r\n"
            answer = (answer + "\r\n").encode()
            if url.path == "/early":
                answer += frame(0x1, b"early")
            if query.get("split"):
                for i in range(0, len(answer), 7):
                    sock.sendall(answer[i:i + 7])
                    time.sleep(0.01)
            else:
                sock.sendall(answer)
            self.tag = query.get("id", "")
            self.closed = threading.Event()
            self.pong = None
            self.ponged = threading.Event()
            reader = threading.Thread(target=self.read_client, daemon=True)
            reader.start()
            route = getattr(self, "route_" + url.path.strip("/").replace("-", "_"), None)
            if route:
                route(sock, query)
            self.closed.wait(60)
        except (OSError, ConnectionError):
            pass

    def read_client(self):
        """Reads the client's frames; its close frame is recorded, answered and ends the connection."""
        sock = self.request
        try:
            while True:
                b0, b1 = _read_exact(sock, 2)
                n = b1 & 0x7f
                if n == 126:
                    n = struct.unpack(">H", _read_exact(sock, 2))[0]
                elif n == 127:
                    n = struct.unpack(">Q", _read_exact(sock, 8))[0]
                mask = _read_exact(sock, 4) if b1 & 0x80 else b"\0\0\0\0"
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(_read_exact(sock, n)))
                if b0 & 0x0f == 0xA:
                    self.pong = payload
                    self.ponged.set()
                if b0 & 0x0f == 0x8:
                    _record(self.tag, struct.unpack(">H", payload[:2])[0] if len(payload) >= 2 else "empty")
                    try:
                        sock.sendall(frame(0x8, payload[:2]))
                    except OSError:
                        pass
                    break
        except (OSError, ConnectionError):
            if self.tag not in _codes:
                _record(self.tag, "none")
        finally:
            self.closed.set()
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def send(self, sock, data):
        if not self.closed.is_set():
            sock.sendall(data)

    def route_big(self, sock, query):
        size = int(query.get("size", "0"))
        self.send(sock, frame(0x2 if query.get("kind") == "binary" else 0x1, length=size))
        chunk = b"x" * (1024 * 1024)
        sent = 0
        while sent < min(size, MAX_STREAMED) and not self.closed.is_set():
            piece = chunk[:min(len(chunk), size - sent)]
            self.send(sock, piece)
            sent += len(piece)

    def route_fragments(self, sock, query):
        count, size = int(query.get("count", "1")), int(query.get("size", "0"))
        payload = b"x" * size
        for i in range(count):
            if self.closed.is_set():
                return
            opcode = (0x2 if query.get("kind") == "binary" else 0x1) if i == 0 else 0x0
            self.send(sock, frame(opcode, payload, fin=i == count - 1))

    def route_masked(self, sock, query):
        self.send(sock, frame(0x1, b"hidden", mask=b"\x11\x22\x33\x44") + frame(0x1, b"after"))

    def route_bad_utf8(self, sock, query):
        self.send(sock, frame(0x1, b"A\xc3\x28B") + frame(0x1, b"after"))

    def route_truncated_utf8(self, sock, query):
        self.send(sock, frame(0x1, b"ok\xe4\xb8") + frame(0x1, b"after"))

    def route_split_utf8(self, sock, query):
        text = "\u00e9\u4e2d".encode()  # c3 a9 e4 b8 ad
        self.send(sock, frame(0x1, text[:1], fin=False) + frame(0x0, text[1:3], fin=False) +
                  frame(0x0, text[3:], fin=True) + frame(0x1, b"after"))

    def route_nul_text(self, sock, query):
        self.send(sock, frame(0x1, b"ab\x00cd") + frame(0x1, b"\x00" + "\u00e9\u4e2d".encode()) +
                  frame(0x1, b"\x00") + frame(0x1, b"after"))

    def route_raw(self, sock, query):
        self.send(sock, bytes.fromhex(query.get("hex", "")))

    def route_ping(self, sock, query):
        self.send(sock, frame(0x9, b"are you there"))
        if self.ponged.wait(30):
            self.send(sock, frame(0x1, b"pong:" + self.pong))

    def route_closecode(self, sock, query):
        tag = query.get("of", "")
        deadline = time.monotonic() + 30
        with _codes_changed:
            while tag not in _codes and time.monotonic() < deadline:
                _codes_changed.wait(0.5)
            code = _codes.get(tag, "none")
        self.send(sock, frame(0x1, str(code).encode()) + frame(0x8, struct.pack(">H", 1000)))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve():
    """Starts the peer on a free loopback port in a thread of its own; gives (server, port)."""
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, server.server_address[1]
