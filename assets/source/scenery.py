"""Section backgrounds of the play scene, the title, splash and consent pictures.

Every picture here is 1000 x 2400 px so that it covers screens from 9:21 to 3:4; what matters
sits in the middle 800 x 1280 (x 100..900, y 560..1840). The ground line of the play scene is
at y 1700, so the launcher and the catchers stand on it.
"""
import math
import random
from lib import Svg, light, dark, mix, f, smooth_path, rounded_star_path, star_points, rot, rrect_path, lettering, word_path
import launcher
import pieces

W, H = 1000, 2400
GROUND = 1700


def sky(s, top, mid, bottom):
    s.rect(0, 0, W, H, fill=s.lin([(0, top), (0.55, mid), (1, bottom)], 0, 0, 0, GROUND, user=True))


def hills(s, base_y, amp, colour, seed, n=6, top_col=None, op=1.0, bottom=H):
    rnd = random.Random(seed)
    p = [(-60, bottom)]
    for i in range(n + 1):
        x = -60 + (W + 120) * i / n
        p.append((x, base_y - amp * (0.5 + 0.5 * rnd.random())))
    p.append((W + 60, bottom))
    d = smooth_path(p, close=True, k=0.8)
    fill = s.lin([(0, top_col or light(colour, 0.15)), (1, dark(colour, 0.15))], 0, base_y - amp, 0, base_y + 300, user=True)
    s.path(d, fill=fill, fill_opacity=op)


def cloud(s, cx, cy, k, col="#ffffff", op=0.9):
    for dx, dy, r in ((-50, 8, 34), (-12, -14, 46), (34, -2, 38), (66, 12, 26), (8, 16, 34)):
        s.circle(cx + dx * k, cy + dy * k, r * k, fill=col, fill_opacity=op)
    s.rect(cx - 70 * k, cy + 10 * k, 150 * k, 28 * k, 14 * k, fill=col, fill_opacity=op)


def sparkle_stars(s, seed, n, y0, y1, col="#ffffff"):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y, r = rnd.uniform(0, W), rnd.uniform(y0, y1), rnd.uniform(2, 7)
        s.path(rounded_star_path(x, y, r * 1.8, r * 0.5, 4, -90, 0.1), fill=col, fill_opacity=rnd.uniform(0.4, 0.9))


def soft_bubbles(s, seed, n, y0, y1, cols):
    rnd = random.Random(seed)
    for i in range(n):
        x, y, r = rnd.uniform(0, W), rnd.uniform(y0, y1), rnd.uniform(14, 46)
        c = cols[i % len(cols)]
        s.circle(x, y, r, fill=c, fill_opacity=0.18, stroke="#ffffff", stroke_width=3, stroke_opacity=0.45)
        s.ellipse(x - r * 0.35, y - r * 0.4, r * 0.32, r * 0.18, fill="#ffffff", fill_opacity=0.55,
                  transform="rotate(-30 %s %s)" % (f(x - r * 0.35), f(y - r * 0.4)))


def ground(s, col, top_col, edge=None):
    d = "M0 %d Q250 %d 500 %d T1000 %d L1000 2400 L0 2400 Z" % (GROUND, GROUND - 26, GROUND, GROUND)
    s.path(d, fill=s.lin([(0, top_col), (0.2, col), (1, dark(col, 0.35))], 0, GROUND - 26, 0, H, user=True))
    if edge:
        s.path("M0 %d Q250 %d 500 %d T1000 %d" % (GROUND, GROUND - 26, GROUND, GROUND), fill="none", stroke=edge,
               stroke_width=10, stroke_linecap="round", stroke_opacity=0.8)


def tree(s, x, y, k, trunk, leaf, seed=0):
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x - 12 * k), f(y), f(x - 8 * k), f(y - 60 * k), f(x - 6 * k), f(y - 110 * k), f(x + 6 * k), f(y - 110 * k),
        f(x + 8 * k), f(y - 60 * k), f(x + 12 * k), f(y)), fill=trunk)
    for dx, dy, r in ((0, -150, 62), (-46, -118, 46), (46, -116, 48), (0, -104, 50)):
        s.circle(x + dx * k, y + dy * k, r * k, fill=leaf)
    s.circle(x - 18 * k, y - 172 * k, 22 * k, fill="#ffffff", fill_opacity=0.18)


def flowers(s, seed, n, y0, y1, cols):
    rnd = random.Random(seed)
    for i in range(n):
        x, y, r = rnd.uniform(10, W - 10), rnd.uniform(y0, y1), rnd.uniform(6, 11)
        for j in range(5):
            a = math.radians(72 * j)
            s.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.75, fill=cols[i % len(cols)])
        s.circle(x, y, r * 0.55, fill="#ffe14d")


def grass_tufts(s, seed, n, y0, y1, col):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y, h = rnd.uniform(0, W), rnd.uniform(y0, y1), rnd.uniform(14, 26)
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(x - 10), f(y), f(x - 8), f(y - h * 0.6), f(x - 12), f(y - h), f(x - 2), f(y - h * 0.5),
            f(x + 2), f(y - h * 1.2), f(x + 6), f(y - h * 0.4), f(x + 10), f(y)), fill=col)


def soften(s, op=0.12):
    """A light veil over the middle so bubbles stand out against any scenery."""
    s.rect(100, 0, 800, GROUND, fill=s.lin([(0, "#ffffff", 0), (0.5, "#ffffff", op), (1, "#ffffff", 0)], 100, 0, 900, 0, user=True))


# ---------------------------------------------------------------- the ten sections

def section_0(s):  # Bubbles: sunny meadow
    sky(s, "#4aa8f0", "#8fd3ff", "#d8f3ff")
    s.circle(820, 420, 110, fill="#fff3a0", fill_opacity=0.5)
    s.circle(820, 420, 78, fill="#fff7c2")
    for (x, y, k) in ((180, 360, 1.4), (640, 760, 1.0), (260, 1120, 0.9), (820, 1300, 1.2), (120, 1500, 0.8)):
        cloud(s, x, y, k)
    soft_bubbles(s, 1, 26, 200, 1600, ["#ff9ad5", "#9ae0ff", "#fff19a", "#a6f59a"])
    hills(s, 1560, 160, "#7fcf6a", 3, 5, "#a6e28c")
    hills(s, 1660, 110, "#57b548", 4, 4)
    tree(s, 80, 1640, 0.9, "#8a5a2e", "#3f9a3a")
    tree(s, 930, 1630, 1.1, "#8a5a2e", "#48a540")
    ground(s, "#5fbf45", "#8ee066", "#b6f08a")
    flowers(s, 5, 40, 1720, 2300, ["#ff6fae", "#ffffff", "#ff9a3d", "#b77cff"])
    grass_tufts(s, 6, 60, 1720, 2380, "#3f9e33")


def section_1(s):  # Stone: warm canyon
    sky(s, "#f2a65a", "#ffd59a", "#fff0d2")
    s.circle(230, 520, 90, fill="#fff1c4", fill_opacity=0.8)
    for (x, y, k) in ((720, 400, 1.1), (260, 980, 0.8), (760, 1260, 0.9)):
        cloud(s, x, y, k, "#fff7ea", 0.8)
    # mesas
    for (x0, x1, top, col) in ((-40, 330, 1180, "#c98a5a"), (560, 1040, 1080, "#b8774a"), (260, 700, 1400, "#d99c6a")):
        s.path("M%d 2400 L%d %d Q%d %d %d %d L%d %d Q%d %d %d 2400 Z" % (
            x0, x0 + 40, top + 40, x0 + 50, top, x0 + 90, top, x1 - 90, top, x1 - 50, top, x1),
            fill=s.lin([(0, light(col, 0.2)), (1, dark(col, 0.3))], 0, top, 0, 1800, user=True))
        for yy in range(top + 60, 1700, 70):
            s.path("M%d %d L%d %d" % (x0 + 50, yy, x1 - 50, yy), stroke=dark(col, 0.2), stroke_width=5, stroke_opacity=0.35)
    hills(s, 1650, 90, "#a5825f", 11, 5, "#c2a07a")
    ground(s, "#b99470", "#d9b88f", "#ecd2ae")
    rnd = random.Random(12)
    for _ in range(18):
        x, y, r = rnd.uniform(0, W), rnd.uniform(1740, 2350), rnd.uniform(14, 40)
        s.ellipse(x, y, r * 1.3, r, fill="#9b8f85", stroke="#6e645c", stroke_width=3)
        s.ellipse(x - r * 0.4, y - r * 0.4, r * 0.5, r * 0.25, fill="#ffffff", fill_opacity=0.35)


def section_2(s):  # Glass: frosty crystal lake
    sky(s, "#7fc9ee", "#c6ecfb", "#f3fcff")
    sparkle_stars(s, 21, 40, 100, 1500)
    for (x, y, k) in ((760, 420, 1.0), (220, 820, 1.1), (700, 1260, 0.8)):
        cloud(s, x, y, k, "#ffffff", 0.75)
    rnd = random.Random(22)
    for i in range(11):
        x = -20 + i * 105 + rnd.uniform(-20, 20)
        h = rnd.uniform(180, 420)
        w = rnd.uniform(50, 90)
        base = 1690
        c = ["#9fe3f5", "#bdefff", "#86d3ee"][i % 3]
        s.polygon([(x - w / 2, base), (x - w * 0.3, base - h * 0.8), (x, base - h), (x + w * 0.3, base - h * 0.8), (x + w / 2, base)],
                  fill=c, fill_opacity=0.85, stroke="#ffffff", stroke_width=3, stroke_opacity=0.8)
        s.polygon([(x, base - h), (x + w * 0.3, base - h * 0.8), (x + w * 0.1, base)], fill="#ffffff", fill_opacity=0.35)
    ground(s, "#dff6ff", "#ffffff", "#ffffff")
    s.ellipse(500, 2000, 380, 120, fill="#9fe3f5", fill_opacity=0.6, stroke="#ffffff", stroke_width=6)
    s.ellipse(430, 1960, 160, 26, fill="#ffffff", fill_opacity=0.5)


def glow_mushroom(s, x, y, k, cap):
    s.circle(x, y - 40 * k, 70 * k, fill=cap, fill_opacity=0.18)
    s.rect(x - 9 * k, y - 46 * k, 18 * k, 46 * k, 8 * k, fill="#f5e9ff")
    s.path("M%s %s Q%s %s %s %s Z" % (f(x - 42 * k), f(y - 40 * k), f(x), f(y - 110 * k), f(x + 42 * k), f(y - 40 * k)), fill=cap)
    for dx, dy in ((-18, -58), (10, -72), (22, -50)):
        s.circle(x + dx * k, y + dy * k, 6 * k, fill="#ffffff", fill_opacity=0.8)


def section_3(s):  # Mystery: violet dusk forest
    sky(s, "#2b1b5e", "#6a3fa8", "#d59ad8")
    sparkle_stars(s, 31, 90, 40, 1400, "#fff3c2")
    s.circle(760, 360, 80, fill="#fff3d6")
    s.circle(730, 340, 76, fill="#2b1b5e", fill_opacity=0.0)
    hills(s, 1520, 200, "#4a2a84", 33, 5, "#5d3a9c")
    rnd = random.Random(34)
    for i in range(9):
        x = rnd.uniform(0, W)
        tree(s, x, 1640, rnd.uniform(0.8, 1.3), "#2a1650", "#3b2270")
    hills(s, 1660, 80, "#3a2070", 35, 4)
    ground(s, "#4b2c86", "#6d46ab", "#8c67c9")
    for (x, y, k, c) in ((110, 1800, 1.0, "#7ef2ff"), (880, 1840, 1.2, "#ff8ae2"), (300, 2120, 0.8, "#b6ff7a"),
                         (760, 2200, 0.9, "#7ef2ff"), (520, 1760, 0.6, "#ff8ae2")):
        glow_mushroom(s, x, y, k, c)
    # fireflies
    rnd = random.Random(36)
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(900, 2300)
        s.circle(x, y, 10, fill="#fff59a", fill_opacity=0.2)
        s.circle(x, y, 3, fill="#fff59a")


def cactus(s, x, y, k):
    col = "#4fae4a"
    s.path(rrect_path(x - 18 * k, y - 150 * k, 36 * k, 150 * k, 18 * k), fill=col, stroke="#2f7a2c", stroke_width=4)
    s.path("M%s %s Q%s %s %s %s" % (f(x - 16 * k), f(y - 70 * k), f(x - 50 * k), f(y - 70 * k), f(x - 50 * k), f(y - 110 * k)),
           fill="none", stroke="#2f7a2c", stroke_width=30 * k + 8, stroke_linecap="round")
    s.path("M%s %s Q%s %s %s %s" % (f(x - 16 * k), f(y - 70 * k), f(x - 50 * k), f(y - 70 * k), f(x - 50 * k), f(y - 110 * k)),
           fill="none", stroke=col, stroke_width=30 * k, stroke_linecap="round")
    s.path("M%s %s Q%s %s %s %s" % (f(x + 16 * k), f(y - 96 * k), f(x + 46 * k), f(y - 96 * k), f(x + 46 * k), f(y - 126 * k)),
           fill="none", stroke="#2f7a2c", stroke_width=26 * k + 8, stroke_linecap="round")
    s.path("M%s %s Q%s %s %s %s" % (f(x + 16 * k), f(y - 96 * k), f(x + 46 * k), f(y - 96 * k), f(x + 46 * k), f(y - 126 * k)),
           fill="none", stroke=col, stroke_width=26 * k, stroke_linecap="round")
    for dy in range(20, 140, 26):
        s.path("M%s %s l-8 -3 M%s %s l8 -3" % (f(x - 12 * k), f(y - dy * k), f(x + 12 * k), f(y - dy * k - 10)),
               stroke="#fff6d0", stroke_width=2)
    s.circle(x, y - 152 * k, 9 * k, fill="#ff6fae")


def section_4(s):  # Spikes: desert
    sky(s, "#ff9a5a", "#ffc98a", "#fff0c8")
    s.circle(500, 1180, 210, fill="#fff0a0", fill_opacity=0.45)
    s.circle(500, 1180, 150, fill="#ffe27a", fill_opacity=0.7)
    for (x, y, k) in ((200, 420, 1.0), (780, 760, 0.9)):
        cloud(s, x, y, k, "#fff3e2", 0.8)
    hills(s, 1520, 140, "#f0b36a", 41, 4, "#f6c788")
    hills(s, 1650, 100, "#e29a4e", 42, 3)
    cactus(s, 110, 1690, 1.1)
    cactus(s, 880, 1680, 1.3)
    cactus(s, 700, 1600, 0.6)
    ground(s, "#e8b06a", "#f6d196", "#fbe2b4")
    rnd = random.Random(43)
    for _ in range(30):
        x, y = rnd.uniform(0, W), rnd.uniform(1760, 2380)
        s.path("M%s %s q12 -6 24 0" % (f(x), f(y)), fill="none", stroke="#c98a44", stroke_width=4, stroke_linecap="round",
               stroke_opacity=0.6)


def bolt_path(x, y, k):
    p = [(0, 0), (-40, 120), (-6, 120), (-36, 260), (50, 90), (12, 90), (40, 0)]
    return "M" + " L".join("%s %s" % (f(x + a * k), f(y + b * k)) for a, b in p) + " Z"


def section_5(s):  # Electric: thunderstorm evening
    sky(s, "#1d2a5a", "#3d5aa0", "#8fb0de")
    for (x, y, k) in ((220, 300, 1.8), (760, 480, 1.6), (480, 180, 1.4), (140, 900, 1.2), (840, 1100, 1.3)):
        cloud(s, x, y + 20, k, "#1b2348", 0.5)
        cloud(s, x, y, k, "#5a6aa8", 0.9)
    for (x, y, k) in ((260, 380, 1.0), (740, 600, 0.8), (860, 1180, 0.6)):
        s.path(bolt_path(x, y, k), fill="#fff27a", stroke="#ffffff", stroke_width=4, stroke_linejoin="round")
        s.path(bolt_path(x, y, k), fill="none", stroke="#fff27a", stroke_width=24, stroke_opacity=0.2, stroke_linejoin="round")
    hills(s, 1560, 170, "#2f4f7a", 51, 5, "#3e6694")
    hills(s, 1660, 90, "#24406a", 52, 4)
    ground(s, "#2f6a6a", "#4a9a8f", "#6fc7b6")
    rnd = random.Random(53)
    for _ in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(1760, 2360)
        s.ellipse(x, y, rnd.uniform(20, 50), 6, fill="#8fd8ff", fill_opacity=0.35)


def dead_tree(s, x, y, k, col):
    s.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x - 16 * k), f(y), f(x - 6 * k), f(y - 200 * k), f(x + 6 * k), f(y - 200 * k),
                                              f(x + 16 * k), f(y)), fill=col)
    for (a, l, h) in ((-40, 90, 120), (35, 80, 150), (-25, 60, 180), (50, 50, 190)):
        ex, ey = rot((x, y - h * k - l * k), a, (x, y - h * k))
        s.path("M%s %s L%s %s" % (f(x), f(y - h * k), f(ex), f(ey)), stroke=col, stroke_width=10 * k, stroke_linecap="round")


def section_6(s):  # Evil: spooky night
    sky(s, "#140a2a", "#3a1a5a", "#7a3a7a")
    sparkle_stars(s, 61, 70, 40, 1300, "#e8d8ff")
    s.circle(720, 460, 190, fill="#fff0c2", fill_opacity=0.12)
    s.circle(720, 460, 130, fill="#fff3d0")
    s.circle(680, 430, 22, fill="#e8d8b0")
    s.circle(760, 500, 14, fill="#e8d8b0")
    # bats
    for (x, y, k) in ((300, 520, 1.0), (380, 600, 0.7), (860, 760, 0.8)):
        for sx in (1, -1):
            s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                f(x), f(y), f(x + sx * 20 * k), f(y - 24 * k), f(x + sx * 50 * k), f(y - 10 * k),
                f(x + sx * 34 * k), f(y - 2 * k), f(x + sx * 36 * k), f(y + 12 * k), f(x + sx * 14 * k), f(y + 2 * k),
                f(x), f(y + 6 * k)), fill="#140a2a")
        s.ellipse(x, y, 7 * k, 10 * k, fill="#140a2a")
    hills(s, 1540, 190, "#2a1240", 63, 5, "#3a1a56")
    for (x, k) in ((90, 1.2), (920, 1.4), (640, 0.8), (300, 0.7)):
        dead_tree(s, x, 1660, k, "#1a0a2a")
    hills(s, 1660, 80, "#24103a", 64, 4)
    ground(s, "#3a1f52", "#5a3478", "#7a4a9a")
    rnd = random.Random(65)
    for _ in range(8):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(1780, 2300)
        s.path(rrect_path(x - 26, y - 60, 52, 70, 24), fill="#6a5a80", stroke="#2a1a40", stroke_width=4)
        s.path("M%s %s L%s %s M%s %s L%s %s" % (f(x), f(y - 46), f(x), f(y - 14), f(x - 12), f(y - 34), f(x + 12), f(y - 34)),
               stroke="#2a1a40", stroke_width=4, stroke_opacity=0.6)


def lollipop(s, x, y, k, c1, c2):
    s.rect(x - 5 * k, y - 150 * k, 10 * k, 150 * k, 4 * k, fill="#ffffff", stroke="#e0b8d0", stroke_width=2)
    s.circle(x, y - 190 * k, 60 * k, fill=c1, stroke="#ffffff", stroke_width=6)
    for r in (44, 28, 12):
        s.circle(x, y - 190 * k, r * k, fill="none", stroke=c2, stroke_width=8 * k)
    s.ellipse(x - 22 * k, y - 212 * k, 16 * k, 9 * k, fill="#ffffff", fill_opacity=0.55)


def section_7(s):  # Swap: candy land with a rainbow
    sky(s, "#ff9ad5", "#ffc9e8", "#fff0f8")
    cols = ["#ff5a5a", "#ff9a3d", "#ffe14d", "#5ad16a", "#4ab0ff", "#a37cff"]
    for i, c in enumerate(cols):
        r = 560 - i * 34
        s.path("M%s 1500 A%s %s 0 0 1 %s 1500" % (f(500 - r), f(r), f(r), f(500 + r)), fill="none", stroke=c,
               stroke_width=34, stroke_opacity=0.55)
    for (x, y, k) in ((170, 1420, 1.2), (830, 1440, 1.3), (300, 500, 0.9), (760, 320, 1.0)):
        cloud(s, x, y, k, "#ffffff", 0.95)
    soft_bubbles(s, 71, 16, 200, 1300, ["#ffffff", "#ffe14d", "#9ae0ff"])
    hills(s, 1600, 110, "#ff8ac0", 72, 5, "#ffb0d6")
    lollipop(s, 90, 1690, 1.0, "#ff6fae", "#ffffff")
    lollipop(s, 910, 1680, 1.2, "#6fd0ff", "#ffffff")
    ground(s, "#ffb0d6", "#ffd6ea", "#ffffff")
    rnd = random.Random(73)
    for i in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(1760, 2380)
        s.rect(x, y, 18, 8, 4, fill=cols[i % 6], transform="rotate(%d %s %s)" % (rnd.randint(0, 180), f(x), f(y)))


def section_8(s):  # Poison: toxic swamp
    sky(s, "#2a4a2a", "#5a8a3a", "#c8e88a")
    soft_bubbles(s, 81, 22, 300, 1600, ["#b6ff5a", "#7ae05a"])
    hills(s, 1540, 150, "#3a6a30", 82, 5, "#4a7e3a")
    rnd = random.Random(83)
    for i in range(7):
        x = rnd.uniform(0, W)
        tree(s, x, 1650, rnd.uniform(0.7, 1.1), "#2a3a1a", "#2f5a26")
    hills(s, 1660, 70, "#2e5a28", 84, 4)
    ground(s, "#4a7a2e", "#6a9a3e", "#8aba4a")
    for (x, y, rx) in ((220, 1900, 200), (760, 2150, 230), (400, 2300, 150)):
        s.ellipse(x, y, rx, rx * 0.28, fill="#a6f03a", stroke="#5a9a1a", stroke_width=6)
        s.ellipse(x - rx * 0.3, y - rx * 0.06, rx * 0.3, rx * 0.06, fill="#ffffff", fill_opacity=0.45)
        for j in range(4):
            s.circle(x - rx * 0.5 + j * rx * 0.33, y - 10 - (j % 2) * 14, 8 + (j % 3) * 4, fill="#d6ff8a",
                     stroke="#5a9a1a", stroke_width=2)
    # cattails
    for x in (60, 120, 880, 940):
        s.path("M%d 1720 Q%d 1600 %d 1520" % (x, x + 8, x + 4), fill="none", stroke="#3a5a1a", stroke_width=5)
        s.rect(x - 4, 1500, 16, 56, 8, fill="#7a4a1a")


def section_9(s):  # Drip: cave lagoon
    sky(s, "#0f3a4a", "#1f6a7a", "#5ab6b8")
    # stalactites dripping along the top
    rnd = random.Random(91)
    x = -20
    while x < W + 20:
        w = rnd.uniform(50, 110)
        h = rnd.uniform(120, 360)
        s.path("M%s 0 L%s 0 Q%s %s %s %s Q%s %s %s 0 Z" % (f(x), f(x + w), f(x + w * 0.6), f(h * 0.6), f(x + w / 2), f(h),
                                                         f(x + w * 0.4), f(h * 0.6), f(x)), fill="#0a2a36")
        if rnd.random() < 0.6:
            s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x + w / 2), f(h + 30), f(x + w / 2 - 9), f(h + 50),
                                                         f(x + w / 2), f(h + 56), f(x + w / 2 + 9), f(h + 50), f(x + w / 2), f(h + 30)),
                   fill="#8ff0ff", fill_opacity=0.8)
        x += w * 0.8
    s.rect(0, 0, W, 80, fill="#0a2a36")
    # light shafts
    for (x, a) in ((200, 0.12), (560, 0.1), (820, 0.08)):
        s.path("M%d 0 L%d 0 L%d 1700 L%d 1700 Z" % (x - 40, x + 40, x + 200, x + 40), fill="#ffffff", fill_opacity=a)
    soft_bubbles(s, 92, 30, 500, 1650, ["#8ff0ff", "#ffffff"])
    hills(s, 1580, 140, "#1a5a5a", 93, 5, "#23706c")
    ground(s, "#2a8a80", "#4ab8a6", "#7ae0c8")
    rnd = random.Random(94)
    for _ in range(12):
        x0 = rnd.uniform(0, W)
        h = rnd.uniform(120, 260)
        s.path("M%s 1720 Q%s %s %s %s Q%s %s %s %s" % (f(x0), f(x0 - 30), f(1720 - h * 0.4), f(x0 + 10), f(1720 - h * 0.7),
                                                       f(x0 + 40), f(1720 - h * 0.9), f(x0 + 10), f(1720 - h)),
               fill="none", stroke="#3ac06a", stroke_width=12, stroke_linecap="round")
    for _ in range(14):
        x, y = rnd.uniform(0, W), rnd.uniform(1780, 2360)
        s.ellipse(x, y, rnd.uniform(16, 34), rnd.uniform(8, 14), fill="#f0e0c0", fill_opacity=0.7)


SECTIONS = [section_0, section_1, section_2, section_3, section_4, section_5, section_6, section_7, section_8, section_9]


def backgrounds():
    for i, fn in enumerate(SECTIONS):
        s = Svg(W, H)
        fn(s)
        soften(s, 0.1)
        s.save("Backgrounds/background_section_%d.svg" % i)


def big_bubble(s, cx, cy, r, base, symbol):
    pieces.glossy_ball(s, base, cx, cy, r, rim_w=r * 0.065)
    s.path(pieces.shape_path(symbol, cx, cy + r * 0.08, r * 0.33), fill=light(base, 0.62), fill_opacity=0.85,
           stroke=dark(base, 0.35), stroke_opacity=0.7, stroke_width=r * 0.045, stroke_linejoin="round")


def title():
    s = Svg(W, H)
    section_0(s)
    soften(s, 0.15)
    # a few big bubbles hanging round the logo
    for (x, y, r, i) in ((170, 700, 70, 0), (830, 660, 60, 6), (120, 1240, 50, 5), (880, 1180, 56, 7), (300, 560, 40, 8),
                         (700, 520, 44, 2), (860, 880, 36, 1), (150, 960, 38, 4)):
        name, base, sym = pieces.COLOURS[i]
        big_bubble(s, x, y, r, base, sym)
    # logo
    s.ellipse(500, 890, 420, 150, fill="#ffffff", fill_opacity=0.35)
    lettering(s, "Hexpop", 210, 500, 860, "#fff6a0", "#ff8a1e", outline="#5a2d0c", spacing=0.0)
    s.g("translate(0 0)")
    for (x, y, r, i) in ((268, 760, 26, 0), (748, 770, 22, 6)):
        name, base, sym = pieces.COLOURS[i]
        big_bubble(s, x, y, r, base, sym)
    s.end()
    s.path("M250 1000 Q500 1040 750 1000", fill="none", stroke="#ffffff", stroke_width=10, stroke_linecap="round",
           stroke_opacity=0.8)
    # the squirrel waving, with a bubble in its paws
    s.g("translate(270 1000) scale(1.8)")
    launcher.draw_squirrel(s, tail_a=-4, flick=6, eyes="happy", mouth="grin", paws=((96, 90), (232, 86)), behind=True)
    s.end()
    big_bubble(s, 760, 1500, 58, "#ec2d2d", "heart")
    s.save("Backgrounds/title.svg")


def splash():
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.rad([(0, "#fff8e6"), (0.6, "#ffd9a0"), (1, "#ff9a5a")], 500, 1200, 1300, user=True))
    for i in range(16):
        a = 360 * i / 16
        p1 = rot((500, -200), a - 5, (500, 1200))
        p2 = rot((500, -200), a + 5, (500, 1200))
        s.polygon([(500, 1200), p1, p2], fill="#ffffff", fill_opacity=0.18)
    # an acorn badge
    s.circle(500, 1200, 250, fill="#000000", fill_opacity=0.12)
    s.circle(500, 1190, 250, fill=s.rad([(0, "#ffffff"), (1, "#ffe6c0")], 460, 1120, 300, user=True), stroke="#5a2a0e", stroke_width=10)
    s.path("M500 1370 Q370 1360 360 1200 L640 1200 Q630 1360 500 1370 Z",
           fill=s.lin([(0, "#e0a060"), (1, "#a9601e")], 0, 1200, 0, 1370, user=True), stroke="#5a2a0e", stroke_width=8,
           stroke_linejoin="round")
    s.ellipse(450, 1250, 30, 50, fill="#ffffff", fill_opacity=0.35)
    s.path("M340 1210 Q340 1080 500 1070 Q660 1080 660 1210 Z",
           fill=s.lin([(0, "#b98248"), (1, "#7a4a1e")], 0, 1070, 0, 1210, user=True), stroke="#5a2a0e", stroke_width=8,
           stroke_linejoin="round")
    for x in range(370, 650, 40):
        s.path("M%d 1150 l20 24 l20 -24" % x, fill="none", stroke="#5a2a0e", stroke_width=4, stroke_opacity=0.5)
    s.path("M500 1070 Q505 1020 540 1000", fill="none", stroke="#5a2a0e", stroke_width=14, stroke_linecap="round")
    s.path("M540 1000 Q600 960 640 1000 Q590 1030 540 1000 Z", fill="#5fbf45", stroke="#2f6a22", stroke_width=5)
    s.save("Backgrounds/splash.svg")


def gdpr():
    s = Svg(W, H)
    sky(s, "#8fd3ff", "#c8ecff", "#eef9ff")
    for (x, y, k) in ((180, 420, 1.3), (800, 700, 1.1), (220, 1900, 1.2), (820, 2050, 1.0)):
        cloud(s, x, y, k)
    soft_bubbles(s, 101, 20, 100, 2300, ["#ff9ad5", "#9ae0ff", "#fff19a", "#a6f59a"])
    # the panel the wording and the two answers sit on (x 140..860, y 700..1700)
    s.path(rrect_path(146, 716, 720, 1000, 56), fill="#000000", fill_opacity=0.18)
    s.path(rrect_path(140, 700, 720, 1000, 56), fill="#ffffff", fill_opacity=0.92, stroke="#5a36a8", stroke_width=6)
    s.path(rrect_path(164, 724, 672, 952, 40), fill="none", stroke="#c8a9f2", stroke_width=3)
    # a shield with a tick: your choice is kept safe
    s.path("M500 760 L580 790 Q580 880 500 920 Q420 880 420 790 Z", fill=s.lin([(0, "#7fe06a"), (1, "#2f9f22")], 0, 760, 0, 920, user=True),
           stroke="#1d5a16", stroke_width=6, stroke_linejoin="round")
    s.path("M465 838 L492 864 L538 812", fill="none", stroke="#ffffff", stroke_width=12, stroke_linecap="round",
           stroke_linejoin="round")
    s.save("Backgrounds/gdpr.svg")


def make():
    backgrounds()
    title()
    splash()
    gdpr()
