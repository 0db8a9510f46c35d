"""Crossbow pieces, rope knot, sight dot, squirrel frames and husks."""
import math
from lib import Svg, light, dark, mix, f, pts, poly_path, smooth_path, rounded_star_path, rot, rrect_path

WOOD = "#b5713a"
WOOD_D = "#6e3f1c"
WOOD_L = "#e2a464"
LINE = "#4a2a12"


def wood_grad(svg, x0, x1, base=WOOD):
    return svg.lin([(0, dark(base, 0.2)), (0.35, light(base, 0.3)), (0.6, base), (1, dark(base, 0.35))], x0, 0, x1, 0, user=True)


# ---------------------------------------------------------------- crossbow
# All crossbow pictures share the crossbow's frame: 100 px = 1 unit, y up in the game, so a
# point (x, y) in units lies at picture (cx + 100x, cy - 100y).

def crossbow_stock():
    s = Svg(240, 440)
    cx, cy = 120, 220
    # shadow
    s.ellipse(cx + 6, cy + 200, 44, 10, fill="#000000", fill_opacity=0.18)
    # stock: front at y +0.35, butt at -1.95
    top, bot = cy - 35, cy + 195
    d = ("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(cx - 15), f(top), f(cx), f(top - 10), f(cx + 15), f(top),
        f(cx + 18), f(cy + 95), f(cx + 34), f(cy + 120), f(cx + 32), f(bot - 20),
        f(cx + 30), f(bot), f(cx), f(bot + 4), f(cx - 30), f(bot),
        f(cx - 32), f(bot - 20), f(cx - 34), f(cy + 120), f(cx - 18), f(cy + 95)))
    s.path(d, fill=wood_grad(s, cx - 34, cx + 34), stroke=LINE, stroke_width=3.5, stroke_linejoin="round")
    # groove the shot slides along
    s.rect(cx - 6, top + 4, 12, 150, 6, fill=WOOD_D, fill_opacity=0.75)
    s.rect(cx - 2.5, top + 8, 3, 140, 1.5, fill="#000000", fill_opacity=0.25)
    # grain
    for dx, y0, y1 in [(-22, 140, 190), (20, 130, 185), (-12, 200, 240), (14, 205, 250)]:
        s.path("M%s %s Q%s %s %s %s" % (f(cx + dx), f(cy + y0 - 100), f(cx + dx + 4), f(cy + (y0 + y1) / 2 - 100),
                                         f(cx + dx), f(cy + y1 - 100)), fill="none", stroke=WOOD_D,
               stroke_width=1.6, stroke_opacity=0.55, stroke_linecap="round")
    # metal bands
    for y in (cy + 100, cy + 160):
        s.rect(cx - 33, y - 7, 66, 14, 5, fill=s.lin([(0, "#f1f3f7"), (0.5, "#a9b1c2"), (1, "#646c80")], 0, y - 7, 0, y + 7, user=True),
               stroke="#3a3f4f", stroke_width=2)
        for sx in (-22, 22):
            s.circle(cx + sx, y, 2.4, fill="#e9edf5", stroke="#3a3f4f", stroke_width=1)
    # bow mount where the arms meet the stock (arm roots at y -0.42)
    my = cy + 42
    s.path(rrect_path(cx - 34, my - 16, 68, 32, 12), fill=s.lin([(0, "#f7d36a"), (0.5, "#e3a323"), (1, "#9b6208")], 0, my - 16, 0, my + 16, user=True),
           stroke="#5b3a06", stroke_width=3)
    s.circle(cx, my, 7, fill="#fff3c2", stroke="#5b3a06", stroke_width=2)
    s.circle(cx - 2, my - 2, 2.2, fill="#ffffff")
    # front sight notch
    s.path("M%s %s L%s %s L%s %s Z" % (f(cx - 9), f(top + 2), f(cx), f(top - 14), f(cx + 9), f(top + 2)),
           fill="#e3a323", stroke="#5b3a06", stroke_width=2.5, stroke_linejoin="round")
    s.save("Sprites/sprites/crossbow_stock.svg")


def crossbow_arm(side):
    """One limb of the bow; the picture's centre is the limb's root, where it turns."""
    s = Svg(220, 220)
    cx, cy = 110, 110
    sx = 1 if side == "right" else -1
    # limb from root (0,0) to tip (0.84, -0.36) units, bowed forward a little
    def P(x, y):
        return (cx + sx * x, cy + y)
    upper = [P(-6, -13), P(30, -22), P(62, -12), P(86, 18), P(92, 30)]
    lower = [P(84, 38), P(76, 28), P(56, 8), P(28, 1), P(-6, 13)]
    d = smooth_path(upper + lower, close=True, k=0.6)
    grad = s.lin([(0, "#ffe59a"), (0.4, "#f0a92c"), (1, "#9c5a08")], 0, cy - 22, 0, cy + 38, user=True)
    s.path(d, fill=grad, stroke="#5b3a06", stroke_width=3.2, stroke_linejoin="round")
    s.path(smooth_path([P(4, -6), P(30, -14), P(60, -5), P(80, 18)], close=False), fill="none",
           stroke="#fff6cf", stroke_width=3, stroke_opacity=0.8, stroke_linecap="round")
    # tip cap the string hangs from
    tx, ty = P(88, 34)
    s.circle(tx, ty, 8, fill="#e9edf5", stroke="#3a3f4f", stroke_width=2.2)
    s.circle(tx - 2, ty - 2, 2.5, fill="#ffffff")
    s.save("Sprites/sprites/crossbow_arm_%s.svg" % side)


def crossbow_guide():
    s = Svg(80, 72)
    # the cradle's top follows the bottom of a bubble resting 0.5 units above the guide's centre
    cx = 40
    d = ("M8 10 A42 42 0 0 0 72 10 L70 40 Q68 56 52 60 L48 68 Q40 72 32 68 L28 60 Q12 56 10 40 Z")
    g = s.lin([(0, "#9c5d2e"), (0.5, "#7a4220"), (1, "#4e2a12")], 0, 10, 0, 70, user=True)
    s.path(d, fill=g, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    s.path("M14 16 A36 36 0 0 0 66 16", fill="none", stroke="#d99a62", stroke_width=2.5, stroke_opacity=0.8,
           stroke_linecap="round")
    # stitches of the leather pouch
    s.path("M16 38 Q40 50 64 38", fill="none", stroke="#f1c48e", stroke_width=1.6, stroke_dasharray="4 3",
           stroke_linecap="round")
    s.circle(cx, 62, 4, fill="#e9edf5", stroke="#3a3f4f", stroke_width=1.6)
    s.save("Sprites/sprites/crossbow_guide.svg")


def knot():
    s = Svg(24, 24)
    s.circle(12, 12, 10, fill=s.rad([(0, "#fff4d8"), (0.6, "#e9c98e"), (1, "#b98d4c")], 9, 8, 13, user=True),
             stroke="#6b4a1e", stroke_width=2)
    for o in (-5, 0, 5):
        s.path("M%s 4 Q%s 12 %s 20" % (f(8 + o), f(13 + o), f(11 + o)), fill="none", stroke="#9a7138",
               stroke_width=1.6, stroke_linecap="round", stroke_opacity=0.8)
    s.circle(8.5, 8, 2.2, fill="#ffffff", fill_opacity=0.7)
    s.save("Sprites/sprites/knot.svg")


def sight_dot():
    # white so the game can tint it with the shooter's colour
    s = Svg(24, 24)
    s.circle(12, 12, 10.5, fill="#000000", fill_opacity=0.22)
    s.circle(12, 12, 8.5, fill=s.rad([(0, "#ffffff"), (0.7, "#f4f4f4"), (1, "#c9c9c9")], 10, 9, 10, user=True),
             stroke="#5a5a5a", stroke_width=1.5)
    s.circle(9.5, 9, 2.4, fill="#ffffff")
    s.save("Sprites/sprites/sight_dot.svg")


# ---------------------------------------------------------------- squirrel

FUR = "#e0802f"
FUR_D = "#a9531b"
FUR_L = "#f7b267"
BELLY = "#fff0d6"
OUT = "#5a2a0e"
W, H = 260, 300
GRASP = (200, 182)   # where the held shooter's centre sits in the idle pose


def tail(s, angle, flick=0):
    s.g("rotate(%s 98 236)" % f(angle))
    pts_ = [(98, 250), (56, 238), (28, 196), (30, 140), (52, 92), (84, 60), (122, 46 - flick), (150, 60 - flick),
            (146, 84 - flick * 0.5), (118, 88), (96, 110), (90, 146), (104, 178), (124, 212), (120, 240)]
    d = smooth_path(pts_, close=True, k=0.7)
    s.path(d, fill=s.lin([(0, FUR_L), (0.5, FUR), (1, FUR_D)], 30, 60, 150, 240, user=True), stroke=OUT,
           stroke_width=3.5, stroke_linejoin="round")
    # fluffy lighter inner stripe
    s.path(smooth_path([(64, 214), (44, 170), (52, 118), (84, 80), (122, 64 - flick), (104, 92), (80, 128),
                        (76, 170), (90, 206)], close=True, k=0.7), fill=FUR_L, fill_opacity=0.55)
    for (a, b, c) in [((40, 170), (34, 160), (44, 154)), ((60, 104), (58, 92), (70, 92)), ((108, 56), (114, 48), (124, 54))]:
        s.path("M%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(b[0]), f(b[1]), f(c[0]), f(c[1])), fill="none",
               stroke=OUT, stroke_width=2, stroke_linecap="round", stroke_opacity=0.6)
    s.end()


def arm(s, shoulder, paw, bend=0.25):
    sx, sy = shoulder
    px, py = paw
    mx, my = (sx + px) / 2, (sy + py) / 2
    nx, ny = -(py - sy), (px - sx)
    mx += nx * bend
    my += ny * bend
    d = "M%s %s Q%s %s %s %s" % (f(sx), f(sy), f(mx), f(my), f(px), f(py))
    s.path(d, fill="none", stroke=OUT, stroke_width=19, stroke_linecap="round")
    s.path(d, fill="none", stroke=FUR, stroke_width=13, stroke_linecap="round")
    s.circle(px, py, 9.5, fill=FUR_L, stroke=OUT, stroke_width=3)
    s.path("M%s %s L%s %s M%s %s L%s %s" % (f(px - 3), f(py - 6), f(px - 3), f(py - 1), f(px + 3), f(py - 6),
                                             f(px + 3), f(py - 1)), stroke=OUT, stroke_width=1.6, stroke_linecap="round",
           stroke_opacity=0.7)


def head(s, hx, hy, tilt, eyes, mouth, ears=0):
    s.g("rotate(%s %s %s)" % (f(tilt), f(hx), f(hy + 30)))
    # ears with tufts (ears < 0 droops them)
    for ex, lean in ((hx - 22, -14), (hx + 14, 10)):
        lean += ears
        tip = rot((ex, hy - 70), lean, (ex, hy - 30))
        base_l, base_r = (ex - 14, hy - 30), (ex + 14, hy - 30)
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(base_l[0]), f(base_l[1]), f(tip[0] - 12), f(tip[1] + 10), f(tip[0]), f(tip[1]),
            f(tip[0] + 12), f(tip[1] + 12), f(base_r[0]), f(base_r[1])), fill=FUR, stroke=OUT, stroke_width=3.5,
            stroke_linejoin="round")
        inner = rot((ex, hy - 58), lean, (ex, hy - 30))
        s.path("M%s %s Q%s %s %s %s" % (f(ex - 6), f(hy - 34), f(inner[0]), f(inner[1]), f(ex + 6), f(hy - 34)),
               fill="#ffb0a0", stroke="none")
        s.path("M%s %s L%s %s L%s %s" % (f(tip[0] - 5), f(tip[1] + 6), f(tip[0] + 1), f(tip[1] - 8),
                                         f(tip[0] + 5), f(tip[1] + 5)), fill=FUR_D, stroke=OUT, stroke_width=2,
               stroke_linejoin="round")
    # head and muzzle
    s.ellipse(hx, hy, 48, 44, fill=s.rad([(0, FUR_L), (0.6, FUR), (1, FUR_D)], hx - 12, hy - 18, 60, user=True),
              stroke=OUT, stroke_width=3.5)
    s.ellipse(hx + 18, hy + 18, 28, 20, fill=BELLY)
    s.ellipse(hx - 16, hy + 14, 10, 7, fill="#ff8f80", fill_opacity=0.55)
    s.ellipse(hx + 42, hy + 12, 6, 5, fill="#ff8f80", fill_opacity=0.45)
    # nose
    s.ellipse(hx + 38, hy + 6, 7, 5.5, fill="#5a2a0e")
    s.ellipse(hx + 36, hy + 4, 2.2, 1.5, fill="#ffffff", fill_opacity=0.8)
    # eyes
    for ex, r in ((hx + 4, 11), (hx + 30, 9)):
        ey = hy - 6
        if eyes == "open" or eyes == "sad":
            s.ellipse(ex, ey, r * 0.78, r, fill="#ffffff", stroke=OUT, stroke_width=2)
            s.ellipse(ex + 2, ey + 1, r * 0.5, r * 0.66, fill="#2a1206")
            s.circle(ex + 4, ey - 3, r * 0.22, fill="#ffffff")
            s.circle(ex, ey + 3, r * 0.1, fill="#ffffff")
            if eyes == "sad":
                s.path("M%s %s L%s %s" % (f(ex - r), f(ey - r - 2), f(ex + r * 0.6), f(ey - r - 9 + (3 if ex > hx + 10 else 0))),
                       stroke=OUT, stroke_width=3, stroke_linecap="round")
        elif eyes == "blink":
            s.path("M%s %s Q%s %s %s %s" % (f(ex - r * 0.8), f(ey + 1), f(ex), f(ey + 6), f(ex + r * 0.8), f(ey + 1)),
                   fill="none", stroke=OUT, stroke_width=3, stroke_linecap="round")
        elif eyes == "happy":
            s.path("M%s %s Q%s %s %s %s" % (f(ex - r * 0.8), f(ey + 3), f(ex), f(ey - 9), f(ex + r * 0.8), f(ey + 3)),
                   fill="none", stroke=OUT, stroke_width=3.5, stroke_linecap="round")
        elif eyes == "squint":
            s.path("M%s %s L%s %s L%s %s" % (f(ex - r * 0.7), f(ey - 5), f(ex + r * 0.5), f(ey), f(ex - r * 0.7), f(ey + 5)),
                   fill="none", stroke=OUT, stroke_width=3, stroke_linecap="round", stroke_linejoin="round")
    if eyes == "sad":
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(hx + 2), f(hy + 6), f(hx - 3), f(hy + 16), f(hx + 2),
                                                     f(hy + 19), f(hx + 7), f(hy + 16), f(hx + 2), f(hy + 6)),
               fill="#7fd3ff", stroke="#2f7fb5", stroke_width=1.2)
    # mouth
    mx, my = hx + 26, hy + 24
    if mouth == "smile":
        s.path("M%s %s Q%s %s %s %s" % (f(mx - 10), f(my - 2), f(mx), f(my + 7), f(mx + 10), f(my - 3)), fill="none",
               stroke=OUT, stroke_width=2.8, stroke_linecap="round")
    elif mouth == "open":
        s.path("M%s %s Q%s %s %s %s Z" % (f(mx - 9), f(my - 3), f(mx), f(my + 14), f(mx + 9), f(my - 4)),
               fill="#7a1f1a", stroke=OUT, stroke_width=2.5, stroke_linejoin="round")
        s.ellipse(mx, my + 5, 4, 2.5, fill="#ff7b7b")
    elif mouth == "grin":
        s.path("M%s %s Q%s %s %s %s Z" % (f(mx - 13), f(my - 5), f(mx), f(my + 16), f(mx + 12), f(my - 6)),
               fill="#7a1f1a", stroke=OUT, stroke_width=2.5, stroke_linejoin="round")
        s.rect(mx - 5, my - 4.5, 10, 5.5, 1, fill="#ffffff", stroke=OUT, stroke_width=1)
        s.ellipse(mx + 1, my + 7, 5, 3, fill="#ff7b7b")
    elif mouth == "frown":
        s.path("M%s %s Q%s %s %s %s" % (f(mx - 9), f(my + 5), f(mx), f(my - 3), f(mx + 9), f(my + 4)), fill="none",
               stroke=OUT, stroke_width=2.8, stroke_linecap="round")
    # front teeth peeking out
    if mouth in ("smile", "frown"):
        s.rect(mx - 4, my + (3 if mouth == "smile" else 2), 8, 6, 1.5, fill="#ffffff", stroke=OUT, stroke_width=1.2)
    # whiskers
    for dy in (-3, 4):
        s.path("M%s %s L%s %s" % (f(hx + 46), f(hy + 12 + dy), f(hx + 58), f(hy + 9 + dy * 1.6)), stroke=OUT,
               stroke_width=1.2, stroke_opacity=0.6, stroke_linecap="round")
    s.end()


def squirrel(name, tail_a=0, flick=0, lift=0, squash=1.0, lean=0, tilt=0, eyes="open", mouth="smile",
             paws=((158, 200), (242, 198)), ears=0, behind=False):
    s = Svg(W, H)
    draw_squirrel(s, tail_a, flick, lift, squash, lean, tilt, eyes, mouth, paws, ears, behind)
    s.save("Sprites/sprites/squirrel_%s.svg" % name)


def draw_squirrel(s, tail_a=0, flick=0, lift=0, squash=1.0, lean=0, tilt=0, eyes="open", mouth="smile",
                  paws=((158, 200), (242, 198)), ears=0, behind=False):
    """Draws the squirrel into s, in a 260 x 300 frame at s's current origin."""
    s.ellipse(128, 286, 70, 10, fill="#000000", fill_opacity=0.2)
    s.g("translate(0 %s)" % f(-lift))
    tail(s, tail_a, flick)
    # body squashes and stretches from the feet
    s.g("translate(130 282) rotate(%s) scale(%s %s) translate(-130 -282)" % (f(lean), f(1 + (1 - squash) * 0.6), f(squash)))
    # back foot and haunch
    s.ellipse(104, 236, 38, 36, fill=FUR, stroke=OUT, stroke_width=3.5)
    s.ellipse(136, 200, 50, 66, fill=s.rad([(0, FUR_L), (0.65, FUR), (1, FUR_D)], 118, 160, 80, user=True),
              stroke=OUT, stroke_width=3.5)
    s.ellipse(152, 210, 30, 48, fill=BELLY)
    for fx in (102, 156):
        s.ellipse(fx, 275, 24, 10, fill=FUR_L, stroke=OUT, stroke_width=3)
        s.path("M%s 270 L%s 280 M%s 270 L%s 280" % (f(fx + 6), f(fx + 6), f(fx + 14), f(fx + 14)), stroke=OUT,
               stroke_width=1.5, stroke_opacity=0.6)
    shoulder_l, shoulder_r = (146, 164), (176, 162)
    # raised arms go behind the head so they never cover the face
    if behind:
        arm(s, shoulder_l, paws[0], 0.15)
        arm(s, shoulder_r, paws[1], -0.15)
    head(s, 150, 106, tilt, eyes, mouth, ears)
    if not behind:
        arm(s, shoulder_l, paws[0], 0.2)
        arm(s, shoulder_r, paws[1], -0.2)
    s.end()
    s.end()


def squirrels():
    # idle: breathe, sway, blink; the held shooter sits between the paws at GRASP
    squirrel("idle_0")
    squirrel("idle_1", tail_a=-3, flick=4, squash=0.985, tilt=-2)
    squirrel("idle_2", tail_a=-1, flick=2, squash=0.99, eyes="blink")
    squirrel("idle_3", tail_a=2, flick=-3, squash=1.0, tilt=2)
    # toss: wind up low, fling up and to the right towards the crossbow, follow through
    squirrel("toss_0", tail_a=4, squash=0.93, lean=-4, tilt=4, eyes="squint", mouth="open",
             paws=((172, 222), (226, 220)))
    squirrel("toss_1", tail_a=-6, flick=6, squash=1.05, lean=3, tilt=-6, mouth="open",
             paws=((204, 130), (230, 116)))
    squirrel("toss_2", tail_a=-3, flick=3, squash=1.02, lean=3, tilt=-3, mouth="smile",
             paws=((212, 148), (234, 138)))
    # shoot: the bonus throw, straight up
    squirrel("shoot_0", tail_a=3, squash=0.94, eyes="squint", mouth="open", paws=((170, 216), (224, 214)))
    squirrel("shoot_1", tail_a=-6, flick=8, lift=6, squash=1.06, tilt=-8, eyes="open", mouth="grin",
             paws=((154, 42), (198, 38)), behind=True)
    # happy: hop with arms up
    squirrel("happy_0", tail_a=-8, flick=10, lift=16, squash=1.05, eyes="happy", mouth="grin",
             paws=((94, 62), (226, 58)), behind=True)
    squirrel("happy_1", tail_a=4, flick=-4, lift=0, squash=0.95, eyes="happy", mouth="grin",
             paws=((96, 90), (232, 86)), behind=True)
    squirrel("happy_2", tail_a=-4, flick=6, lift=8, squash=1.02, tilt=4, eyes="happy", mouth="smile",
             paws=((100, 62), (230, 64)), behind=True)
    # sad: droop, ears down, a tear
    squirrel("sad_0", tail_a=10, flick=-10, squash=0.95, tilt=8, eyes="sad", mouth="frown", ears=-25,
             paws=((164, 214), (196, 218)))
    squirrel("sad_1", tail_a=12, flick=-12, squash=0.93, tilt=10, eyes="blink", mouth="frown", ears=-30,
             paws=((164, 218), (196, 222)))


# ---------------------------------------------------------------- husks

def husk(name, base, rim, value_marks, sparkle=False):
    """An acorn cup that catches gems; the mouth is open at the top."""
    s = Svg(160, 100)
    s.ellipse(80, 94, 66, 6, fill="#000000", fill_opacity=0.2)
    outer = "M6 22 Q6 78 52 90 Q80 96 108 90 Q154 78 154 22 Z"
    s.path(outer, fill=s.lin([(0, light(base, 0.25)), (0.6, base), (1, dark(base, 0.35))], 0, 22, 0, 94, user=True),
           stroke=OUT, stroke_width=3.5, stroke_linejoin="round")
    # scales of the cup
    for row, y in enumerate((38, 54, 70)):
        inset = [10, 16, 30][row]
        n = [7, 6, 5][row]
        span = 160 - 2 * inset
        for i in range(n):
            x = inset + span * (i + 0.5 + (0.5 if row % 2 else 0) * 0) / n
            s.path("M%s %s Q%s %s %s %s" % (f(x - 10), f(y - 4), f(x), f(y + 8), f(x + 10), f(y - 4)),
                   fill="none", stroke=dark(base, 0.45), stroke_width=2.2, stroke_linecap="round", stroke_opacity=0.8)
            s.path("M%s %s Q%s %s %s %s" % (f(x - 7), f(y - 6), f(x), f(y + 2), f(x + 7), f(y - 6)),
                   fill="none", stroke=light(base, 0.45), stroke_width=1.4, stroke_linecap="round", stroke_opacity=0.7)
    # rim with an open dark mouth
    s.ellipse(80, 22, 76, 15, fill=s.lin([(0, light(rim, 0.35)), (1, dark(rim, 0.3))], 0, 7, 0, 37, user=True),
              stroke=OUT, stroke_width=3.5)
    s.ellipse(80, 21, 64, 9, fill=s.lin([(0, "#2e1606"), (1, "#6b3a16")], 0, 12, 0, 30, user=True))
    s.path("M20 19 Q80 5 140 19", fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.45, stroke_linecap="round")
    # value marks: one to three little stars on the cup's front
    for i in range(value_marks):
        x = 80 + (i - (value_marks - 1) / 2) * 22
        s.path(rounded_star_path(x, 62, 9, 4, 5, -90, 0.12), fill="#ffe35a", stroke=OUT, stroke_width=1.8,
               stroke_linejoin="round")
    if sparkle:
        for (x, y, r) in [(22, 46, 5), (138, 50, 4), (120, 80, 3)]:
            s.path(rounded_star_path(x, y, r, r * 0.3, 4, -90, 0.05), fill="#ffffff", fill_opacity=0.9)
    s.save("Sprites/sprites/husk_%s.svg" % name)


def husk_divider():
    s = Svg(24, 140)
    d = "M4 14 A8 8 0 0 1 20 14 L20 136 L4 136 Z"
    s.path(d, fill=wood_grad(s, 4, 20), stroke=LINE, stroke_width=2.5, stroke_linejoin="round")
    s.circle(12, 12, 9, fill=s.rad([(0, "#fff3b8"), (0.6, "#e3a323"), (1, "#8a5406")], 9, 9, 11, user=True),
             stroke="#5b3a06", stroke_width=2)
    s.circle(9.5, 9.5, 2.5, fill="#ffffff", fill_opacity=0.8)
    s.save("Sprites/sprites/husk_divider.svg")


def make():
    crossbow_stock()
    crossbow_arm("left")
    crossbow_arm("right")
    crossbow_guide()
    knot()
    sight_dot()
    squirrels()
    husk("low", "#9a6a3a", "#b98248", 1)
    husk("mid", "#c7772a", "#dd9440", 2)
    husk("high", "#d9a21c", "#f0c23a", 3, sparkle=True)
    husk_divider()
