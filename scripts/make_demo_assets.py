#!/usr/bin/env python3
"""Makes the demo game's assets (demo/res/): its pictures and the hero's sprite sheet description,
the bitmap font, the tile set and the field's tile map, the particle texture, the companion's
skeleton (its JSON skeleton, atlas and page), the 3D scene's cube and ground slab (OBJ with their
materials), and its sounds and music. Everything is drawn or synthesised here from code; the files are committed, and running this
again remakes them byte for byte.

    make_demo_assets.py [DEMO_DIR]   (default: demo/ of this checkout)
"""
import json
import math
import os
import struct
import sys
import zlib

import demo_font
import demo_sounds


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


def spark():
    """A soft white dot: particles tint it."""
    img = canvas(16, 16)
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8) / 8.0
            a = max(0.0, 1.0 - d) ** 1.5
            img[y][x] = (255, 255, 255, int(round(255 * a)))
    return img


def slime():
    """The play scene's wandering enemy: a purple blob with two eyes, 40x32."""
    img = canvas(40, 32)
    body = lambda x, y: ((x - 20) / 18.0) ** 2 + ((y - 20) / 12.0) ** 2 <= 1 or (abs(x - 20) < 18 and 20 <= y < 31)
    paint(img, body, (50, 20, 70, 255))
    inner = lambda x, y: ((x - 20) / 16.0) ** 2 + ((y - 20) / 10.0) ** 2 <= 1 or (abs(x - 20) < 16 and 20 <= y < 29)
    paint(img, inner, lambda x, y: (150 + y * 2, 60, 200, 255))
    for ex in (14, 26):
        paint(img, disc(ex, 16, 4), (255, 255, 255, 255))
        paint(img, disc(ex + 1, 17, 2), (20, 10, 30, 255))
    return img


def clock():
    """The time icon of the play scene's top bar."""
    img = canvas(24, 24)
    paint(img, disc(12, 12, 11), (30, 30, 40, 255))
    paint(img, disc(12, 12, 9), (240, 240, 230, 255))
    paint(img, lambda x, y: abs(x - 12) < 1.2 and 5 <= y <= 12, (30, 30, 40, 255))
    paint(img, lambda x, y: abs(y - 12) < 1.2 and 12 <= x <= 17, (30, 30, 40, 255))
    return img


def star():
    """The best-score icon: a gold five-pointed star."""
    img = canvas(24, 24)
    points = []
    for i in range(10):
        r = 11 if i % 2 == 0 else 4.6
        a = -math.pi / 2 + i * math.pi / 5
        points.append((12 + r * math.cos(a), 12.5 + r * math.sin(a)))

    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    paint(img, inside, (255, 205, 40, 255))
    return img


# The field's tile set: one row of 32x32 tiles, global ids 1.. in this order.
TILES = ["grass", "grass2", "flowers", "path", "water", "stone", "bush", "shore"]


def noise(x, y, seed):
    """A repeatable value in 0..1 for a cell or pixel."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def field_tiles():
    img = canvas(32 * len(TILES), 32)

    def put(index, fn):
        for y in range(32):
            for x in range(32):
                img[y][index * 32 + x] = fn(x, y)

    def grass(seed, base):
        def fn(x, y):
            v = noise(x, y, seed)
            blade = 18 if v > 0.86 else (-10 if v < 0.1 else 0)
            return (base[0] + blade // 2, base[1] + blade, base[2], 255)
        return fn

    put(0, grass(1, (62, 140, 58)))
    put(1, grass(2, (70, 150, 62)))

    def flowers(x, y):
        for fx, fy, colour in ((8, 9, (250, 240, 120)), (22, 6, (250, 140, 180)), (15, 23, (250, 250, 250)),
                               (26, 24, (250, 240, 120))):
            if (x - fx) ** 2 + (y - fy) ** 2 <= 5:
                return colour + (255,)
        return grass(3, (62, 140, 58))(x, y)

    put(2, flowers)
    put(3, lambda x, y: (150 + int(20 * noise(x, y, 4)), 118 + int(16 * noise(x, y, 5)), 76, 255))

    def water(x, y):
        wave = math.sin((x + y * 0.5) * 0.4) * 0.5 + 0.5
        return (40, 90 + int(30 * wave), 170 + int(30 * wave), 255)

    put(4, water)

    def stone(x, y):
        inside = ((x - 16) / 12.0) ** 2 + ((y - 17) / 9.0) ** 2 <= 1
        if inside:
            shade = 150 - int(40 * (y - 8) / 18.0)
            return (shade, shade, shade + 8, 255)
        return grass(6, (62, 140, 58))(x, y)

    put(5, stone)

    def bush(x, y):
        inside = any((x - cx) ** 2 + (y - cy) ** 2 <= r * r for cx, cy, r in ((10, 18, 9), (22, 16, 10), (16, 10, 8)))
        if inside:
            return (30, 100 + int(40 * noise(x, y, 7)), 40, 255)
        return grass(8, (62, 140, 58))(x, y)

    put(6, bush)
    put(7, lambda x, y: (196, 180, 120, 255) if y > 26 else water(x, y))
    return img


def field_map():
    """The play field: 36 x 20 cells of 32 pixels (a little wider than the window), grass with
    flowers, a path around the middle and a pond in the top-right corner; a second layer holds
    bushes and stones along the edges. CSV data, rows from the top."""
    width, height = 36, 20
    gid = {name: i + 1 for i, name in enumerate(TILES)}
    ground, decor = [], []
    for row in range(height):
        for col in range(width):
            v = noise(col, row, 11)
            cell = gid["grass2"] if v > 0.7 else gid["grass"]
            if v > 0.93:
                cell = gid["flowers"]
            on_path = (row in (6, 13) and 5 <= col <= 30) or (col in (5, 30) and 6 <= row <= 13)
            if on_path:
                cell = gid["path"]
            if col >= 31 and row <= 4 and (col - 33.5) ** 2 / 7.0 + (row - 1.5) ** 2 / 5.0 <= 1.2:
                cell = gid["water"]
            ground.append(cell)
            edge = row == height - 1 or col == 0 or col == width - 2
            d = 0
            if edge and noise(col, row, 12) > 0.55:
                d = gid["bush"] if noise(col, row, 13) > 0.4 else gid["stone"]
            decor.append(d)

    def csv(cells):
        lines = [",".join(str(c) for c in cells[r * width:(r + 1) * width]) for r in range(height)]
        return ",\n".join(lines)

    return """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="{w}" height="{h}" tilewidth="32" tileheight="32">
 <properties><property name="title" value="Cánh đồng ngọc"/></properties>
 <tileset firstgid="1" name="field" tilewidth="32" tileheight="32">
  <image source="field_tiles.png" width="{iw}" height="32"/>
 </tileset>
 <layer name="ground" width="{w}" height="{h}">
  <data encoding="csv">
{ground}
</data>
 </layer>
 <layer name="decor" width="{w}" height="{h}">
  <data encoding="csv">
{decor}
</data>
 </layer>
</map>
""".format(w=width, h=height, iw=32 * len(TILES), ground=csv(ground), decor=csv(decor))


# The companion: a small magenta figure built from four pictures on one atlas page (every arm and
# leg shares its picture), with two looping animations: "idle" (breathing, a wave of the right
# hand) and "walk" (legs and arms swinging, a bob of the hips). Design pixels, y up, feet at 0.
COMPANION_PAGE = (128, 64)
COMPANION_REGIONS = [("body", 0, 0, 36, 44), ("head", 40, 0, 40, 40), ("arm", 84, 0, 10, 34), ("leg", 98, 0, 12, 40)]
ROBE = (220, 70, 170, 255)
ROBE_DARK = (120, 30, 90, 255)


def capsule(x0, y0, x1, y1, r):
    """Inside a rounded bar of radius r around the segment (x0, y0)-(x1, y1)."""
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= r * r
    return inside


def companion_page():
    img = canvas(*COMPANION_PAGE)

    def part(ox, oy, w, h, draw):
        sub = canvas(w, h)
        draw(sub)
        for y in range(h):
            img[oy + y][ox:ox + w] = sub[y]

    def body(c):
        paint(c, capsule(12, 12, 24, 12, 11.5), ROBE_DARK)
        paint(c, lambda x, y: 2 <= x <= 34 and 12 <= y <= 43, ROBE_DARK)
        paint(c, capsule(12, 13, 24, 13, 9.5), ROBE)
        paint(c, lambda x, y: 4 <= x <= 32 and 13 <= y <= 41, ROBE)
        paint(c, lambda x, y: 4 <= x <= 32 and 28 <= y <= 32, (90, 40, 120, 255))  # the belt
        paint(c, disc(18, 30, 2.6), (255, 220, 250, 255))

    def head(c):
        paint(c, disc(20, 21, 18.5), (80, 60, 140, 255))
        paint(c, disc(20, 21, 16.5), lambda x, y: (200 - y, 190 - y, 255, 255))
        for ex in (13, 27):
            paint(c, disc(ex, 21, 4), (30, 20, 50, 255))
            paint(c, disc(ex + 1.2, 19.8, 1.4), (255, 255, 255, 255))
        paint(c, lambda x, y: abs(x - 20) < 4 and 28 <= y <= 30, (120, 40, 90, 255))  # the mouth
        paint(c, disc(20, 3, 2.5), ROBE)  # the tip of a tuft

    def arm(c):
        paint(c, capsule(5, 5, 5, 24, 4.8), ROBE_DARK)
        paint(c, capsule(5, 5, 5, 24, 3.4), ROBE)
        paint(c, disc(5, 29, 4.8), (200, 190, 255, 255))  # the hand

    def leg(c):
        paint(c, capsule(6, 5, 6, 30, 5.5), (110, 40, 120, 255))
        paint(c, lambda x, y: 0 <= x <= 12 and 32 <= y <= 40 and (x - 6) ** 2 / 36.0 + (y - 40) ** 2 / 64.0 <= 1,
              (60, 30, 70, 255))  # the foot

    for (name, x, y, w, h), draw in zip(COMPANION_REGIONS, (body, head, arm, leg)):
        part(x, y, w, h, draw)
    return img


def companion_atlas():
    lines = ["# The companion's page: its body, head, one arm and one leg.",
             "page companion.png %d %d" % COMPANION_PAGE]
    lines += ["region %s %d %d %d %d" % r for r in COMPANION_REGIONS]
    return "\n".join(lines) + "\n"


def companion_skeleton():
    def keys(times, name, values):
        out = []
        for t, v in zip(times, values):
            key = {"time": t}
            if isinstance(v, tuple):
                key["x"], key["y"] = v
            else:
                key[name] = v
            out.append(key)
        return out

    def rotate(times, angles):
        return {"rotate": keys(times, "angle", angles)}

    def translate(times, points):
        return {"translate": keys(times, None, points)}

    # Arms hang from the shoulders and legs from the hips: each picture sits below its bone, so a
    # turn of the bone swings it.
    skeleton = {
        "skeleton": {"name": "companion", "width": 64, "height": 120},
        "bones": [
            {"name": "root"},
            {"name": "hip", "parent": "root", "y": 36},
            {"name": "torso", "parent": "hip"},
            {"name": "head", "parent": "torso", "y": 44},
            {"name": "leg_l", "parent": "hip", "x": -9, "y": 2},
            {"name": "leg_r", "parent": "hip", "x": 9, "y": 2},
            {"name": "arm_l", "parent": "torso", "x": -20, "y": 38},
            {"name": "arm_r", "parent": "torso", "x": 20, "y": 38},
        ],
        "slots": [
            {"name": "arm_l", "bone": "arm_l", "attachment": "arm", "color": "d8c8e8ff"},
            {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
            {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
            {"name": "body", "bone": "torso", "attachment": "body"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "arm_r", "bone": "arm_r", "attachment": "arm"},
        ],
        "skins": {"default": {
            "body": {"body": {"y": 20, "width": 36, "height": 44}},
            "head": {"head": {"y": 18, "width": 40, "height": 40}},
            "arm_l": {"arm": {"y": -15, "width": 10, "height": 34}},
            "arm_r": {"arm": {"y": -15, "width": 10, "height": 34}},
            "leg_l": {"leg": {"y": -18, "width": 12, "height": 40}},
            "leg_r": {"leg": {"y": -18, "width": 12, "height": 40}},
        }},
        "animations": {
            "idle": {"bones": {
                "hip": translate([0, 1, 2], [(0, 0), (0, -2), (0, 0)]),
                "head": rotate([0, 0.5, 1.5, 2], [0, 6, -6, 0]),
                "arm_l": rotate([0, 1, 2], [0, -8, 0]),
                "arm_r": rotate([0, 0.35, 0.6, 0.85, 1.1, 1.35, 1.7, 2], [0, 150, 115, 150, 115, 150, 0, 0]),
            }},
            "walk": {"bones": {
                "hip": translate([0, 0.2, 0.4, 0.6, 0.8], [(0, 0), (0, 3), (0, 0), (0, 3), (0, 0)]),
                "head": rotate([0, 0.4, 0.8], [-3, 3, -3]),
                "leg_l": rotate([0, 0.4, 0.8], [28, -28, 28]),
                "leg_r": rotate([0, 0.4, 0.8], [-28, 28, -28]),
                "arm_l": rotate([0, 0.4, 0.8], [-24, 24, -24]),
                "arm_r": rotate([0, 0.4, 0.8], [24, -24, 24]),
            }},
        },
    }
    return json.dumps(skeleton, indent=1, ensure_ascii=False) + "\n"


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


# The 3D scene's models: boxes centred on their origin, each face with its own normal and the whole
# texture, so the shading and the picture show which way a box has turned.
BOX_FACES = [  # normal, then the face's corners counter-clockwise seen from outside
    ((1, 0, 0), [(1, -1, 1), (1, -1, -1), (1, 1, -1), (1, 1, 1)]),
    ((-1, 0, 0), [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)]),
    ((0, 1, 0), [(-1, 1, 1), (1, 1, 1), (1, 1, -1), (-1, 1, -1)]),
    ((0, -1, 0), [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]),
    ((0, 0, 1), [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
    ((0, 0, -1), [(1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)]),
]


def box_obj(size, material):
    half = [s / 2 for s in size]
    lines = ["# a box of %g x %g x %g, made by make_demo_assets.py" % tuple(size), "mtllib blocks.mtl",
             "usemtl " + material, "vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1"]
    faces = []
    for i, (normal, corners) in enumerate(BOX_FACES):
        lines.append("vn %d %d %d" % normal)
        for c in corners:
            lines.append("v " + " ".join("%g" % (c[k] * half[k]) for k in range(3)))
        faces.append("f " + " ".join("%d/%d/%d" % (4 * i + k + 1, k + 1, i + 1) for k in range(4)))
    return "\n".join(lines + faces) + "\n"


BLOCKS_MTL = """# the 3D scene's materials
newmtl crate
Kd 1 1 1
map_Kd tile.png
newmtl ground
Kd 0.42 0.56 0.34
"""
CUBE_SIZE = (1, 1, 1)
SLAB_SIZE = (12, 1, 12)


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
    write_png(os.path.join(res, "spark.png"), 16, 16, spark())
    write_png(os.path.join(res, "slime.png"), 40, 32, slime())
    write_png(os.path.join(res, "clock.png"), 24, 24, clock())
    write_png(os.path.join(res, "star.png"), 24, 24, star())
    with open(os.path.join(res, "cube.obj"), "w") as f:
        f.write(box_obj(CUBE_SIZE, "crate"))
    with open(os.path.join(res, "slab.obj"), "w") as f:
        f.write(box_obj(SLAB_SIZE, "ground"))
    with open(os.path.join(res, "blocks.mtl"), "w") as f:
        f.write(BLOCKS_MTL)
    os.makedirs(os.path.join(res, "companion"), exist_ok=True)
    write_png(os.path.join(res, "companion", "companion.png"), COMPANION_PAGE[0], COMPANION_PAGE[1], companion_page())
    with open(os.path.join(res, "companion", "companion.atlas"), "w") as f:
        f.write(companion_atlas())
    with open(os.path.join(res, "companion", "companion.json"), "w") as f:
        f.write(companion_skeleton())
    os.makedirs(os.path.join(res, "map"), exist_ok=True)
    write_png(os.path.join(res, "map", "field_tiles.png"), 32 * len(TILES), 32, field_tiles())
    with open(os.path.join(res, "map", "field.tmx"), "w") as f:
        f.write(field_map())
    os.makedirs(os.path.join(res, "font"), exist_ok=True)
    page, fnt = demo_font.make("pixel.png")
    write_png(os.path.join(res, "font", "pixel.png"), len(page[0]), len(page), page)
    with open(os.path.join(res, "font", "pixel.fnt"), "w") as f:
        f.write(fnt)
    os.makedirs(os.path.join(res, "sound"), exist_ok=True)
    for name, data in demo_sounds.make_all().items():
        with open(os.path.join(res, "sound", name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
