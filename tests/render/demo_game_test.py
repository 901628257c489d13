#!/usr/bin/env python3
"""The demo game played in its window: packs demo/, starts the game program on an Xvfb display of its
own and reads the window back from the X server. The title scene shows the game's name, the menu and
the best score where the demo places them, also in full screen (F11, and F11 back); a click on the
menu's first item opens the play scene; the right arrow key moves the hero onto the first gem and the
score label changes; F5 brings the title scene back; its Khối 3D item opens the 3D scene, where
cubes come to rest on the ground slab, and Escape goes back to the title. The test's copy of the demo relaunches its script
runtime once at the first start, so all of this happens after a relaunch.

    demo_game_test.py --game BIN --pack BIN --demo DIR --work DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from demo_window_test import SCREEN, TEST_KEY, hero_pixels, near
from demo_window_test import main as demo_main
from xdisplay import Failure, Screen, check, save_png, start_xvfb, stop_processes, wait_for

TIMEOUT = 60.0
WIDTH, HEIGHT = 1136, 640
BACKGROUND = (20, 24, 48)
GOLD = (255, 215, 60)
CREAM = (255, 236, 170)


# Added to the test's copy of main.js: the first start relaunches the script runtime after a moment
# (a file in the data folder marks it done), so the game must carry on through a relaunch; and rounds
# of play last ten minutes.
RELAUNCH_ONCE = """
(function () {
    var files = cc.FileUtils.getInstance(), mark = files.getWritablePath() + "relaunched.txt";
    if (files.isFileExist(mark)) return;
    files.writeStringToFile("once", mark);
    var timer = new cc.Node(), t = 0;
    timer.update = function (dt) {
        t += dt;
        if (t < 1.5) return;
        timer.unscheduleUpdate();
        console.log("test: relaunching");
        __restartVM();
    };
    TitleScene.nodes.scene.addChild(timer);
    timer.scheduleUpdate();
})();
// Rounds long enough that however slowly frames come, none ends while the test plays.
GameKit.DIFFICULTIES.forEach(function (d) { d.seconds = 600; });
"""
TITLE_LINE = "demo: title scene running"


def window(x, y):
    """A design point (y up) as a window pixel (y down): the window is the design size."""
    return x, HEIGHT - y


def is_gold(c):
    return c[0] > 200 and c[1] > 170 and c[2] < 110


def count(rows, box, predicate):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if predicate(rows[y][x]))


def grass(rows):
    """The share of the window that is the field's green."""
    pts = [rows[y][x] for y in range(60, HEIGHT, 16) for x in range(0, WIDTH, 16)]
    return sum(1 for c in pts if c[1] > 110 and c[1] > c[0] + 30 and c[1] > c[2] + 30) / len(pts)


# The title: gold letters across the band of the name, the cream menu texts, the clear colour
# where nothing is drawn, and the gold star of the best score at the top left.
TITLE_BOXES = [
    ("the game's name", (180, 80, 960, 160), is_gold, 2000),
    ("the menu item Chơi", (350, 370, 450, 410), lambda c: near(c, CREAM, 50), 60),
    ("the menu item Cài đặt", (500, 370, 640, 410), lambda c: near(c, CREAM, 50), 60),
    ("the menu item Thoát", (680, 370, 790, 410), lambda c: near(c, CREAM, 50), 60),
    ("the best score's star", (20, 10, 50, 45), is_gold, 40),
]
# Points nothing that moves on the title can cover: left of the running hero's track and its streak
# (x 95 and up, window y 460-545), under the ground strip, above the companion and right of the ring,
# between the subtitle and the highest the gems' wave reaches.
TITLE_EMPTY = [(40, 460), (600, 624), (1100, 200), (560, 200)]


# The companion: a skeleton whose feet stand at this design point on the title (TitleScene.layout),
# in a magenta robe that nothing else on the title wears.
COMPANION = (1060, 200)


def is_robe(c):
    return c[0] > 170 and c[1] < 110 and c[2] > 120


def companion_box():
    x, y = window(*COMPANION)
    return x - 70, y - 150, x + 76, y + 4


def check_companion(g, when):
    """The robe shows in every grab, and moves: polled until a grab differs from the first by more
    than 150 robe pixels (the idle animation holds still for a moment of each loop)."""
    box = companion_box()

    def robe(rows):
        return {(x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2]) if is_robe(rows[y][x])}
    first = robe(g.grab())
    check(len(first) >= 300, "%s: the companion's robe (%d pixels, want 300)" % (when, len(first)))
    seen = [0]

    def moved():
        now = robe(g.grab())
        check(len(now) >= 300, "%s: the companion's robe later (%d pixels, want 300)" % (when, len(now)))
        seen[0] = max(seen[0], len(now ^ first))
        return seen[0] > 150
    try:
        wait_for("the companion to move", moved, TIMEOUT, 0.05)
    except Failure:
        raise Failure("%s: the companion moves (at most %d robe pixels changed)" % (when, seen[0]))


def check_title(rows, when):
    colours = {rows[y][x] for y in range(0, HEIGHT, 8) for x in range(0, WIDTH, 8)}
    check(len(colours) > 20, "%s: the window is nearly one colour (%d colours)" % (when, len(colours)))
    for what, box, predicate, least in TITLE_BOXES:
        n = count(rows, box, predicate)
        check(n >= least, "%s: %s (%d pixels, want %d)" % (when, what, n, least))
    for x, y in TITLE_EMPTY:
        check(near(rows[y][x], BACKGROUND, 8), "%s: the clear colour at (%d, %d): %r" % (when, x, y, rows[y][x]))
    check(grass(rows) < 0.1, "%s: no field on the title" % when)


# The 3D scene: the ground slab's green lit from above, the brown earth of the cubes' sides, and the
# middle of the slab (window pixels) where the cubes land.
SLAB_MIDDLE = (380, 200, 760, 420)


def blocks_item(rows):
    """A window point inside the title's last item of the second row (design y 196): the 3D scene's."""
    y = window(0, 196)[1]
    xs = [x for x in range(WIDTH // 2, 1000) for dy in range(-10, 11) if near(rows[y + dy][x], CREAM, 50)]
    check(xs, "no item on the title's second row")
    return max(xs) - 25, y


def is_slab(c):
    return 60 < c[1] < 160 and c[1] > c[0] + 12 and c[1] > c[2] + 25


def is_earth(c):
    return 40 < c[0] < 200 and c[0] > c[1] + 10 and c[1] > c[2] + 5


def slab_shown(rows):
    """The ground slab: its green at both front corners, where no cube ever comes, and over at least
    half of its middle, which the cubes cover in part once they land."""
    x0, y0, x1, y1 = SLAB_MIDDLE
    samples = [rows[y][x] for y in range(y0, y1, 4) for x in range(x0, x1, 4)]
    return (is_slab(rows[520][300]) and is_slab(rows[520][836]) and
            sum(1 for c in samples if is_slab(c)) >= len(samples) / 2)


def title_whole(rows):
    try:
        check_title(rows, "")
        return True
    except Failure:
        return False


def is_title(rows):
    return count(rows, TITLE_BOXES[0][1], is_gold) > 2000 and near(rows[460][40], BACKGROUND, 8)


def settled_title(g, when):
    """Waits for a grab where the whole title is drawn (a scene change fades in), then checks it: on a
    time-out the last grab's first difference is the failure."""
    try:
        rows = g.wait("the whole title", title_whole)
    except Failure:
        rows = g.grab()
    check_title(rows, when)


class Game:
    def __init__(self, opts):
        os.makedirs(opts.work, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="game.", dir=opts.work)
        key = os.path.join(self.work, "test.key")
        with open(key, "w") as f:
            f.write(TEST_KEY)
        source = os.path.join(self.work, "source")
        shutil.copytree(opts.demo, source, ignore=shutil.ignore_patterns("asset.key"))
        with open(os.path.join(source, "main.js"), "a") as f:
            f.write(RELAUNCH_ONCE)
        resources = os.path.join(self.work, "Resources")
        subprocess.run([opts.pack, "--key-file", key, "--install-key", source, resources], check=True,
                       stdout=subprocess.DEVNULL)
        bindir = os.path.join(self.work, "bin")
        os.makedirs(bindir)
        self.program = os.path.join(bindir, "TorvikVelMarant")
        try:
            os.link(opts.game, self.program)
        except OSError:
            shutil.copy2(opts.game, self.program)
        self.xvfb, self.display = start_xvfb(SCREEN, TIMEOUT)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QZ_SERVER", "QZ_PC_LOG", "QZ_ASSET_KEY_FILE", "WAYLAND_DISPLAY", "XAUTHORITY")}
        self.env.update(DISPLAY=self.display, XDG_DATA_HOME=os.path.join(self.work, "data"), HOME=self.work,
                        NO_AT_BRIDGE="1", GTK_A11Y="none", LANG="C.UTF-8")
        self.process = None
        self.screen = None
        self.last = None

    def start(self):
        out = open(os.path.join(self.work, "output.txt"), "wb")
        self.process = subprocess.Popen([self.program], env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, start_new_session=True, cwd=self.work)
        out.close()
        self.screen = Screen(self.display)

    def output(self):
        with open(os.path.join(self.work, "output.txt"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def grab(self, width=WIDTH, height=HEIGHT):
        check(self.process.poll() is None, "the game ended (%s):\n%s" % (self.process.returncode, self.output()))
        rows = self.screen.grab(width, height)
        if width == WIDTH and height == HEIGHT:
            self.last = rows
        return rows

    def wait(self, what, predicate, timeout=TIMEOUT, grab=None, interval=0.1):
        def matching():
            rows = (grab or self.grab)()
            return rows if predicate(rows) else None
        return wait_for(what, matching, timeout, interval)

    def xdotool(self, *args):
        # No window manager: the keyboard follows the pointer, which stays inside the window.
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=TIMEOUT)

    def close(self):
        if self.screen:
            self.screen.close()
        stop_processes([self.process, self.xvfb])


def centre_x(pixels):
    return sum(p[0] for p in pixels) / len(pixels)


def run(opts):
    g = Game(opts)
    try:
        g.start()
        # The first start relaunches the script runtime once; the title comes back after it.
        g.wait("the title scene", is_title)
        deadline = time.monotonic() + TIMEOUT
        while g.output().count(TITLE_LINE) < 2:
            check(time.monotonic() < deadline, "no second start of the scripts:\n" + g.output())
            g.grab()
            time.sleep(0.1)
        check("test: relaunching" in g.output(), "the relaunch was not asked for")
        g.wait("the title scene after the relaunch", is_title)
        settled_title(g, "the title scene")
        check_companion(g, "the title scene")

        # F11: full screen on the 1280 x 800 screen; the whole design shows, scaled by 1280/1136 and
        # centred in height, and F11 again brings the window back.
        scale = SCREEN[0] / WIDTH
        top = (SCREEN[1] - HEIGHT * scale) / 2

        def on_screen(x, y):
            return int(x * scale), int(top + (HEIGHT - y) * scale)
        g.xdotool("mousemove", "560", "600")
        g.xdotool("key", "F11")

        def full_title(rows):
            tx, ty = on_screen(568, 520)
            band = (tx - 380, ty - 35, tx + 380, ty + 35)
            px, py = on_screen(400, 250)
            return (count(rows, band, is_gold) > 2500 and
                    count(rows, (px - 50, py - 20, px + 50, py + 20), lambda c: near(c, CREAM, 50)) > 60)
        g.wait("the title in full screen", lambda rows: full_title(rows), grab=lambda: g.grab(*SCREEN))
        g.xdotool("key", "F11")
        g.wait("the title back in the window", lambda rows: is_title(rows) and
               near(g.grab(*SCREEN)[HEIGHT + 40][WIDTH + 40], (0, 0, 0), 4))
        # The window comes back through the window manager's resize: on a busy machine a frame or two
        # may still show the full-screen layout, so the whole title is waited for, then checked.
        settled_title(g, "the title after full screen")

        # The menu's first item starts a game: the field fills the window, the hero stands at its start
        # and the score label shows. The scene fades in: waited for until all three show, the label
        # the same in two grabs running.
        start_x, start_y = window(300, 300)
        score_box = (40, 8, 140, 48)
        g.xdotool("mousemove", "400", str(window(400, 250)[1]), "click", "1")
        last_ink = [None]

        def play_scene(rows):
            ink = score_ink(rows, score_box)
            steady, last_ink[0] = ink == last_ink[0], ink
            return (steady and len(ink) > 30 and grass(rows) > 0.5 and
                    len(hero_pixels_near(rows, start_x, start_y)) > 100)
        play = g.wait("the play scene", play_scene)
        hero = hero_pixels_near(play, start_x, start_y)
        check(abs(centre_x(hero) - start_x) < 20, "the hero at its start (x %.0f)" % centre_x(hero))
        score_before = score_ink(play, score_box)

        # Held right arrow: the hero runs right onto the first gem (150 points to its right). The key is
        # held until the score label changes (the gem is taken), however slowly frames come, and let go
        # of at once (no helper program to start), so the hero stops soon after the gem.
        g.xdotool("mousemove", "560", "600")
        g.screen.key("Right", True)
        try:
            g.wait("the score label to change after the gem",
                   lambda rows: score_ink(rows, score_box) != score_before and len(score_ink(rows, score_box)) > 30,
                   grab=lambda: g.grab(score_box[2], score_box[3]), interval=0.01)
        finally:
            g.screen.key("Right", False)

        # The hero stands right of its start; the companion (half size) has followed it and stands just
        # behind it, to its left. Where it stopped depends on how late the key was let go of: it is
        # looked for anywhere (nothing else on the field has its colour), and waited for while it
        # blinks should it have run into the slime.
        def hero_and_companion(rows):
            moved = hero_pixels(rows)
            if len(moved) <= 100 or centre_x(moved) - start_x <= 100:
                return False
            hx, hy = int(centre_x(moved)), int(sum(p[1] for p in moved) / len(moved))
            return count(rows, (hx - 110, hy - 30, hx - 10, hy + 50), is_robe) >= 60
        try:
            after = g.wait("the hero right of its start with the companion behind it", hero_and_companion)
        except Failure:
            after = g.grab()
        moved = hero_pixels(after)
        check(len(moved) > 100, "the hero after the key")
        check(centre_x(moved) - start_x > 100, "the hero moved right (x %.0f -> %.0f)" % (start_x, centre_x(moved)))
        score_after = score_ink(after, score_box)
        check(score_after != score_before, "the score label changed after the gem")
        hx, hy = int(centre_x(moved)), int(sum(p[1] for p in moved) / len(moved))
        behind = count(after, (hx - 110, hy - 30, hx - 10, hy + 50), is_robe)
        check(behind >= 60, "the companion behind the hero (%d robe pixels)" % behind)

        # F5 restarts the game program, which opens on the title scene again.
        g.xdotool("key", "F5")
        deadline = time.monotonic() + TIMEOUT
        while g.output().count(TITLE_LINE) < 3:
            check(time.monotonic() < deadline, "no start after F5:\n" + g.output())
            time.sleep(0.1)
        g.wait("the title scene after F5", is_title)
        settled_title(g, "the title scene after F5")
        check_companion(g, "the title scene after F5")

        # The second row's last item, Khối 3D (where it is depends on which optional modules the game
        # has), opens the 3D scene: the green ground slab fills the middle, the dropped cubes' earth
        # shows on it; Escape brings the title back.
        x, y = blocks_item(g.grab())
        g.xdotool("mousemove", str(x), str(y), "click", "1")
        g.wait("the 3D scene's ground slab", slab_shown)
        g.wait("cubes resting on the slab", lambda rows: count(rows, SLAB_MIDDLE, is_earth) > 1500)
        g.xdotool("key", "Escape")
        g.wait("the title after the 3D scene", is_title)
    except Failure:
        if g.last:
            save_png(g.last, os.path.join(g.work, "last.png"))
        raise
    finally:
        g.close()
    # The work folder stays for a look only when the test fails.
    shutil.rmtree(g.work, ignore_errors=True)


def score_ink(rows, box):
    """The white pixels of the score label in BOX: the label's own ink (what drifts under the top bar is
    dimmed by it and never white)."""
    x0, y0, x1, y1 = box
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1) if min(rows[y][x]) > 200}


def hero_pixels_near(rows, x, y, reach=60):
    return [p for p in hero_pixels(rows) if abs(p[0] - x) < reach and abs(p[1] - y) < 60]


def main():
    return demo_main(run)


if __name__ == "__main__":
    sys.exit(main())
