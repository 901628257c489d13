#!/usr/bin/env python3
"""Draws the launcher's icon images (16, 32, 48 and 256 pixels, RGBA PNG).

Run from this folder; the PNG files are committed, so this is only needed
when the artwork changes.
"""
import math
import struct
import zlib

SIZES = (16, 32, 48, 256)
TOP = (0x1b, 0x2a, 0x4a)
BOTTOM = (0x1f, 0x7a, 0x8c)
RING = (0xf2, 0xc1, 0x4e)


def coverage(size, sample):
    """Yields (x, y, background, ring) coverage in 0..1 for each pixel."""
    n = sample
    radius_corner = 0.22
    for py in range(size):
        for px in range(size):
            bg = 0
            ring = 0
            for sy in range(n):
                for sx in range(n):
                    u = (px + (sx + 0.5) / n) / size
                    v = (py + (sy + 0.5) / n) / size
                    # rounded square, inset a little
                    m = 0.04
                    qx = max(abs(u - 0.5) - (0.5 - m - radius_corner), 0)
                    qy = max(abs(v - 0.5) - (0.5 - m - radius_corner), 0)
                    if math.hypot(qx, qy) <= radius_corner:
                        bg += 1
                        d = math.hypot(u - 0.5, v - 0.48)
                        in_ring = 0.2 <= d <= 0.31
                        # the tail crossing the lower right of the ring
                        tx, ty = u - 0.62, v - 0.64
                        along = (tx + ty) / math.sqrt(2)
                        across = (tx - ty) / math.sqrt(2)
                        in_tail = -0.02 <= along <= 0.2 and abs(across) <= 0.045
                        if in_ring or in_tail:
                            ring += 1
            yield px, py, bg / (n * n), ring / (n * n)


def draw(size):
    sample = 4 if size >= 128 else 8
    rows = [bytearray(size * 4) for _ in range(size)]
    for x, y, bg, ring in coverage(size, sample):
        t = y / max(size - 1, 1)
        base = [TOP[i] * (1 - t) + BOTTOM[i] * t for i in range(3)]
        colour = [base[i] * (1 - ring / max(bg, 1e-9)) + RING[i] * (ring / max(bg, 1e-9)) if bg else 0
                  for i in range(3)]
        rows[y][x * 4:x * 4 + 4] = bytes([round(colour[0]), round(colour[1]), round(colour[2]),
                                          round(255 * bg)])
    return rows


def png(size, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for s in SIZES:
        with open(f"ostrel-{s}.png", "wb") as f:
            f.write(png(s, draw(s)))
