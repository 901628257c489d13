#!/usr/bin/env python3
"""Draws the demo game's pictures (demo/res/) and the hero's sprite sheet description. The files are
committed; run this again to remake them after a change here.

    make_demo_assets.py [DEMO_DIR]   (default: demo/ of this checkout)
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom of (r, g, b, a) tuples, straight alpha."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def canvas(width, height):
    return [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]


def blend(dst, src):
    """src over dst, straight alpha."""
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    a = sa + da * (1 - sa)
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round((src[i] * sa + dst[i] * da * (1 - sa)) / a)) for i in range(3)) + (int(round(a * 255)),)


def paint(img, shape, colour, samples=4):
    """Fills where shape(x, y) holds, with coverage from samples x samples points a pixel."""
    for y in range(len(img)):
        for x in range(len(img[0])):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    if shape(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                        hits += 1
            if hits:
                c = colour(x, y) if callable(colour) else colour
                img[y][x] = blend(img[y][x], c[:3] + (int(c[3] * hits / (samples * samples)),))


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def hero(step):
    """A round orange runner, 48x48, its feet at one of four places of a stride."""
    img = canvas(48, 48)
    swing = [-6, 0, 6, 0][step]
    bob = [0, -2, 0, -2][step]
    paint(img, lambda x, y: abs(x - (18 + swing)) < 3 and 34 < y < 46, (60, 40, 30, 255))
    paint(img, lambda x, y: abs(x - (30 - swing)) < 3 and 34 < y < 46, (60, 40, 30, 255))
    paint(img, disc(24, 22 + bob, 16), (40, 20, 10, 255))
    paint(img, disc(24, 22 + bob, 14), lambda x, y: (255, 150 - (y * 2), 30, 255))
    paint(img, disc(30, 17 + bob, 5), (255, 255, 255, 255))
    paint(img, disc(31.5, 17 + bob, 2.2), (20, 20, 40, 255))
    return img


def turned_clockwise(img):
    """The picture a quarter turn clockwise, as a sheet stores a rotated frame."""
    h, w = len(img), len(img[0])
    return [[img[h - 1 - x][y] for x in range(h)] for y in range(w)]


def gem():
    img = canvas(24, 24)
    paint(img, lambda x, y: abs(x - 12) + abs(y - 12) <= 11, (20, 90, 120, 255))
    paint(img, lambda x, y: abs(x - 12) + abs(y - 12) <= 9, lambda x, y: (60, 200 + min(55, y), 230, 255))
    paint(img, lambda x, y: abs(x - 9) + abs(y - 8) <= 3, (230, 255, 255, 230))
    return img


def tile():
    img = canvas(32, 32)
    for y in range(32):
        for x in range(32):
            if y < 8:
                img[y][x] = (70, 170 + ((x * 7 + y * 3) % 30), 60, 255)
            else:
                shade = 110 - (y - 8) * 2 + ((x * 13 + y * 5) % 12)
                img[y][x] = (shade, int(shade * 0.7), int(shade * 0.45), 255)
    return img


def ring():
    img = canvas(64, 64)
    paint(img, lambda x, y: 20 <= math.hypot(x - 32, y - 32) <= 30,
          lambda x, y: (200 + int(55 * x / 64), 60, 200 - int(100 * y / 64), 255))
    return img


def streak():
    img = canvas(16, 16)
    for y in range(16):
        for x in range(16):
            a = max(0.0, 1.0 - (abs(x - 7.5) / 8.0) ** 3)
            img[y][x] = (255, 255, 255, int(255 * a))
    return img


SHEET_PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
{frames}    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key>
        <integer>2</integer>
        <key>textureFileName</key>
        <string>hero_sheet.png</string>
        <key>size</key>
        <string>{{192,48}}</string>
    </dict>
</dict>
</plist>
"""

FRAME = """        <key>hero_{i}.png</key>
        <dict>
            <key>frame</key>
            <string>{{{{{x},0}},{{48,48}}}}</string>
            <key>offset</key>
            <string>{{0,0}}</string>
            <key>rotated</key>
            <{rotated}/>
            <key>sourceSize</key>
            <string>{{48,48}}</string>
        </dict>
"""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    res = os.path.join(root, "res")
    os.makedirs(res, exist_ok=True)
    # The hero's four strides side by side; the last is stored turned (a rotated frame).
    frames = [hero(i) for i in range(4)]
    frames[3] = turned_clockwise(frames[3])
    sheet = [sum((frames[i][y] for i in range(4)), []) for y in range(48)]
    write_png(os.path.join(res, "hero_sheet.png"), 192, 48, sheet)
    entries = "".join(FRAME.format(i=i, x=48 * i, rotated="true" if i == 3 else "false") for i in range(4))
    with open(os.path.join(res, "hero_sheet.plist"), "w") as f:
        f.write(SHEET_PLIST.format(frames=entries))
    write_png(os.path.join(res, "gem.png"), 24, 24, gem())
    write_png(os.path.join(res, "tile.png"), 32, 32, tile())
    write_png(os.path.join(res, "ring.png"), 64, 64, ring())
    write_png(os.path.join(res, "streak.png"), 16, 16, streak())


if __name__ == "__main__":
    main()
