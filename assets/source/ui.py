"""HUD, stars, gauge, buttons, dialogs, messages, map pieces and particle sprites."""
import math
from lib import (Svg, light, dark, mix, f, pts, poly_path, smooth_path, rounded_star_path, star_points, rot,
                 rrect_path, lettering, word_path, cap_height)

SP = "Sprites/sprites/"
INK = "#3d2466"      # dark outline of the UI
CREAM = "#fff6e3"
GOLD = ("#fff3a0", "#ffc21a", "#c97a00")

BTN = {
    "green": "#47c13a", "red": "#ec4444", "blue": "#3a9ef0", "orange": "#ff9a1f", "purple": "#9a5ae0",
    "grey": "#9aa2b1",
}


# ---------------------------------------------------------------- generic pieces

def glossy_panel(s, x, y, w, h, r, base, outline=INK, ow=4, inner=True):
    s.path(rrect_path(x + 2, y + 8, w, h, r), fill="#000000", fill_opacity=0.22)
    s.path(rrect_path(x, y, w, h, r), fill=s.lin([(0, light(base, 0.35)), (0.5, base), (1, dark(base, 0.22))],
                                                  0, y, 0, y + h, user=True), stroke=outline, stroke_width=ow)
    if inner:
        s.path(rrect_path(x + ow * 1.5, y + ow * 1.5, w - ow * 3, h * 0.46, r * 0.8), fill="#ffffff",
               fill_opacity=0.22)


def round_button(name, size, colour, icon, icon_scale=1.0):
    s = Svg(size, size)
    c = size / 2
    r = size / 2 - 6
    base = BTN[colour]
    s.circle(c + 1, c + 5, r, fill="#000000", fill_opacity=0.25)
    s.circle(c, c, r, fill=dark(base, 0.35), stroke=INK, stroke_width=3.5)
    s.circle(c, c - 3, r - 4, fill=s.rad([(0, light(base, 0.45)), (0.6, base), (1, dark(base, 0.15))],
                                         c - r * 0.2, c - r * 0.45, r * 1.2, user=True))
    hi = s.lin([(0, "#ffffff", 0.7), (1, "#ffffff", 0.05)], 0, 0, 0, 1)
    s.ellipse(c, c - r * 0.45, r * 0.62, r * 0.34, fill=hi)
    k = r / 44.0 * icon_scale
    s.g("translate(%s %s) scale(%s)" % (f(c), f(c - 2), f(k)))
    # icon: dark drop shadow then white
    s.g("translate(0 3)")
    icon(s, dark(base, 0.55), 0.6)
    s.end()
    icon(s, "#ffffff", 1)
    s.end()
    s.save(SP + "button_%s.svg" % name)


def _stroke(s, d, col, op, w=9):
    s.path(d, fill="none", stroke=col, stroke_opacity=op, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


def ic_pause(s, col, op):
    for x in (-10, 10):
        s.rect(x - 5.5, -17, 11, 34, 4, fill=col, fill_opacity=op)


def ic_play(s, col, op):
    s.path("M-10 -19 Q-13 -19 -13 -15 L-13 15 Q-13 19 -10 19 L19 3 Q22 0 19 -3 Z", fill=col, fill_opacity=op)


def ic_volume(s, col, op):
    s.path("M-22 -8 L-12 -8 L0 -19 L0 19 L-12 8 L-22 8 Z", fill=col, fill_opacity=op, stroke=col, stroke_opacity=op,
           stroke_width=3, stroke_linejoin="round")
    _stroke(s, "M7 -8 Q12 0 7 8", col, op, 5)
    _stroke(s, "M13 -15 Q23 0 13 15", col, op, 5)


def ic_cross(s, col, op):
    _stroke(s, "M-14 -14 L14 14 M14 -14 L-14 14", col, op, 10)


def ic_tick(s, col, op):
    _stroke(s, "M-17 1 L-5 13 L17 -13", col, op, 10)


def ic_plus(s, col, op):
    _stroke(s, "M-15 0 L15 0 M0 -15 L0 15", col, op, 10)


def ic_minus(s, col, op):
    _stroke(s, "M-15 0 L15 0", col, op, 10)


def ic_left(s, col, op):
    _stroke(s, "M7 -17 L-9 0 L7 17", col, op, 11)


def ic_right(s, col, op):
    _stroke(s, "M-7 -17 L9 0 L-7 17", col, op, 11)


def ic_next(s, col, op):
    _stroke(s, "M-15 -15 L0 0 L-15 15 M3 -15 L18 0 L3 15", col, op, 8)


def ic_previous(s, col, op):
    _stroke(s, "M15 -15 L0 0 L15 15 M-3 -15 L-18 0 L-3 15", col, op, 8)


def ic_replay(s, col, op):
    # nearly full circle, clockwise, ending in an arrowhead at the top
    _stroke(s, "M9 -14.5 A17 17 0 1 1 -7 -15.5", col, op, 8)
    s.polygon([(-12, -25), (4, -16), (-12, -6)], fill=col, fill_opacity=op, stroke=col, stroke_opacity=op,
              stroke_width=3, stroke_linejoin="round")


def ic_map(s, col, op):
    s.path("M-20 -14 L-7 -19 L7 -14 L20 -19 L20 14 L7 19 L-7 14 L-20 19 Z", fill=col, fill_opacity=op,
           stroke=col, stroke_opacity=op, stroke_width=3, stroke_linejoin="round")
    if op == 1:
        s.path("M-7 -19 L-7 14 M7 -14 L7 19", stroke="#3a7fc0", stroke_width=2.5)
        s.path("M-14 6 Q-6 -4 2 2 T14 -8", fill="none", stroke="#e84a4a", stroke_width=2.5, stroke_dasharray="4 3",
               stroke_linecap="round")


def ic_music(s, col, op):
    s.path("M-6 10 L-6 -14 L16 -19 L16 5", fill="none", stroke=col, stroke_opacity=op, stroke_width=5,
           stroke_linejoin="round")
    s.ellipse(-11, 11, 7.5, 6, fill=col, fill_opacity=op, transform="rotate(-20 -11 11)")
    s.ellipse(11, 6, 7.5, 6, fill=col, fill_opacity=op, transform="rotate(-20 11 6)")


def ic_help(s, col, op):
    d, _ = word_path("?", 52, 1, 18)
    s.path(d, fill=col, fill_opacity=op)


def buttons():
    round_button("pause", 112, "blue", ic_pause)
    round_button("volume", 112, "blue", ic_volume)
    round_button("play", 160, "green", ic_play, 1.1)
    round_button("close", 84, "red", ic_cross, 0.95)
    round_button("tick", 120, "green", ic_tick)
    round_button("cross", 120, "red", ic_cross)
    round_button("next", 120, "green", ic_next)
    round_button("previous", 120, "orange", ic_previous)
    round_button("replay", 120, "blue", ic_replay)
    round_button("map", 120, "orange", ic_map)
    round_button("help", 112, "purple", ic_help)
    round_button("left", 104, "orange", ic_left)
    round_button("right", 104, "orange", ic_right)
    round_button("plus", 76, "green", ic_plus, 1.05)
    round_button("minus", 76, "red", ic_minus, 1.05)
    for colour in ("green", "red", "blue"):
        s = Svg(300, 104)
        glossy_panel(s, 6, 4, 288, 88, 44, BTN[colour], ow=3.5)
        s.save(SP + "button_wide_%s.svg" % colour)


# ---------------------------------------------------------------- stars, gauge, HUD

def star(s, cx, cy, r, full=True, outline=INK):
    ow = max(2, r * 0.11)
    s.path(rounded_star_path(cx + r * 0.04, cy + r * 0.12, r, r * 0.5, 5, -90, 0.16), fill="#000000", fill_opacity=0.22)
    d = rounded_star_path(cx, cy, r, r * 0.5, 5, -90, 0.16)
    if full:
        s.path(d, fill=s.rad([(0, GOLD[0]), (0.55, GOLD[1]), (1, GOLD[2])], cx - r * 0.25, cy - r * 0.3, r * 1.3, user=True),
               stroke=dark(GOLD[2], 0.35), stroke_width=ow, stroke_linejoin="round")
        s.path(rounded_star_path(cx - r * 0.05, cy - r * 0.08, r * 0.62, r * 0.3, 5, -90, 0.2), fill="#ffffff", fill_opacity=0.28)
        s.ellipse(cx - r * 0.22, cy - r * 0.3, r * 0.2, r * 0.11, fill="#ffffff", fill_opacity=0.85,
                  transform="rotate(-30 %s %s)" % (f(cx - r * 0.22), f(cy - r * 0.3)))
    else:
        s.path(d, fill=s.rad([(0, "#c9c3da"), (1, "#7d7596")], cx, cy - r * 0.3, r * 1.2, user=True),
               stroke="#4e4766", stroke_width=ow, stroke_linejoin="round")
        s.path(rounded_star_path(cx, cy + r * 0.05, r * 0.55, r * 0.27, 5, -90, 0.2), fill="#4e4766", fill_opacity=0.35)


def stars():
    for name, size in (("star", 64), ("star_big", 150), ("star_small", 28)):
        for full in (True, False):
            if name == "star_small" and not full:
                continue
            s = Svg(size, size)
            star(s, size / 2, size / 2 - size * 0.02, size * 0.46, full)
            # the small star only comes lit: it decorates the top of the grid
            s.save(SP + (name if name == "star_small" else "%s_%s" % (name, "full" if full else "empty")) + ".svg")
    # the map's star row: pictures for 0, 1, 2 and 3 stars
    for n in range(4):
        s = Svg(150, 56)
        for i, (x, y, r) in enumerate([(30, 30, 20), (75, 24, 24), (120, 30, 20)]):
            star(s, x, y, r, i < n)
        s.save(SP + "map_stars_%d.svg" % n)


def gauge():
    s = Svg(440, 64)
    s.path(rrect_path(4, 8, 432, 50, 25), fill="#000000", fill_opacity=0.2)
    s.path(rrect_path(2, 2, 436, 52, 26), fill=s.lin([(0, "#ffffff"), (1, "#d9cbe8")], 0, 2, 0, 54, user=True),
           stroke=INK, stroke_width=4)
    s.path(rrect_path(14, 12, 412, 32, 16), fill=s.lin([(0, "#3b2a5c"), (1, "#6a5590")], 0, 12, 0, 44, user=True))
    s.save(SP + "gauge_frame.svg")
    # the fill is drawn in the right half so that its centre, the pivot, is the bar's left end:
    # scaling it horizontally by the fill then grows it to the right only
    s = Svg(824, 32)
    x0, w = 412, 412
    s.path(rrect_path(x0, 0, w, 32, 16), fill=s.lin([(0, "#fff27a"), (0.45, "#ffb62a"), (1, "#f06a12")], 0, 0, 0, 32, user=True))
    s.path(rrect_path(x0 + 8, 4, w - 16, 10, 5), fill="#ffffff", fill_opacity=0.5)
    s.save(SP + "gauge_fill.svg")
    s = Svg(8, 40)
    s.rect(1, 2, 6, 36, 3, fill="#ffffff", fill_opacity=0.85, stroke=INK, stroke_width=1.5)
    s.save(SP + "gauge_tick.svg")


def hud():
    s = Svg(800, 150)
    d = "M0 0 L800 0 L800 118 Q800 132 786 132 L14 132 Q0 132 0 118 Z"
    s.path("M0 0 L800 0 L800 126 Q800 140 786 140 L14 140 Q0 140 0 126 Z", fill="#000000", fill_opacity=0.2)
    s.path(d, fill=s.lin([(0, "#8a5cd8"), (1, "#5a36a8")], 0, 0, 0, 132, user=True), stroke=INK, stroke_width=4)
    s.path("M6 6 L794 6 L794 54 Q400 70 6 54 Z", fill="#ffffff", fill_opacity=0.14)
    for x in range(30, 800, 60):
        s.circle(x, 122, 3, fill="#ffffff", fill_opacity=0.25)
    s.save(SP + "hud_bar.svg")
    s = Svg(220, 72)
    s.path(rrect_path(4, 6, 212, 60, 30), fill="#ffffff", fill_opacity=0.25)
    s.path(rrect_path(4, 4, 212, 60, 30), fill=s.lin([(0, "#2e1b55"), (1, "#4b3480")], 0, 4, 0, 64, user=True),
           stroke="#b9a3ec", stroke_width=2.5)
    s.save(SP + "hud_slot.svg")
    # round badge under the shots-left number
    s = Svg(120, 120)
    s.circle(61, 65, 52, fill="#000000", fill_opacity=0.22)
    s.circle(60, 60, 52, fill=s.rad([(0, "#ffffff"), (0.7, "#eadff8"), (1, "#bfa8e6")], 48, 40, 70, user=True),
             stroke=INK, stroke_width=4)
    s.circle(60, 60, 42, fill="none", stroke="#9c84d0", stroke_width=2, stroke_dasharray="6 5")
    s.save(SP + "hud_shots_badge.svg")
    icons()


def icons():
    # trophy: best score
    s = Svg(56, 56)
    g = s.lin([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])], 0, 6, 0, 40, user=True)
    s.path("M14 10 Q4 10 6 20 Q8 28 18 30", fill="none", stroke=INK, stroke_width=6, stroke_linecap="round")
    s.path("M42 10 Q52 10 50 20 Q48 28 38 30", fill="none", stroke=INK, stroke_width=6, stroke_linecap="round")
    s.path("M14 10 Q4 10 6 20 Q8 28 18 30", fill="none", stroke=GOLD[1], stroke_width=3, stroke_linecap="round")
    s.path("M42 10 Q52 10 50 20 Q48 28 38 30", fill="none", stroke=GOLD[1], stroke_width=3, stroke_linecap="round")
    s.path("M13 6 L43 6 Q43 34 28 38 Q13 34 13 6 Z", fill=g, stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.rect(24, 37, 8, 8, fill=GOLD[2], stroke=INK, stroke_width=2.5)
    s.path(rrect_path(15, 44, 26, 8, 3), fill=g, stroke=INK, stroke_width=3)
    s.path("M19 10 Q19 26 26 32", fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.7, stroke_linecap="round")
    s.save(SP + "icon_best.svg")
    # flag: level
    s = Svg(56, 56)
    s.path("M14 6 L14 52", stroke=INK, stroke_width=6, stroke_linecap="round")
    s.path("M14 6 L14 52", stroke="#d9d4e6", stroke_width=2.5, stroke_linecap="round")
    s.path("M16 8 Q28 2 36 9 Q44 15 50 10 L50 32 Q44 37 36 31 Q28 24 16 30 Z",
           fill=s.lin([(0, "#ff7a7a"), (1, "#d42a3a")], 0, 4, 0, 34, user=True), stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    s.save(SP + "icon_level.svg")
    # coin: score
    s = Svg(56, 56)
    s.circle(28, 30, 22, fill=GOLD[2], stroke=INK, stroke_width=3)
    s.circle(28, 27, 20, fill=s.rad([(0, GOLD[0]), (0.7, GOLD[1]), (1, GOLD[2])], 22, 20, 26, user=True))
    s.path(rounded_star_path(28, 28, 10, 4.6, 5, -90, 0.15), fill="#fff3b0", stroke=dark(GOLD[2], 0.2), stroke_width=1.8)
    s.save(SP + "icon_score.svg")
    # bubble stack: shots left
    s = Svg(56, 56)
    for x, y, c in ((18, 38, "#ec2d2d"), (38, 38, "#2cc4f7"), (28, 20, "#ffd21a")):
        s.circle(x, y, 11, fill=s.rad([(0, light(c, 0.5)), (0.6, c), (1, dark(c, 0.3))], x - 4, y - 4, 14, user=True),
                 stroke=INK, stroke_width=2.5)
        s.ellipse(x - 3.5, y - 5, 4, 2.4, fill="#ffffff", fill_opacity=0.85)
    s.save(SP + "icon_shots.svg")
    for name, icon, col in (("sound", ic_volume, "#3a9ef0"), ("music", ic_music, "#9a5ae0")):
        s = Svg(72, 72)
        s.circle(36, 38, 32, fill="#000000", fill_opacity=0.2)
        s.circle(36, 36, 32, fill=s.rad([(0, light(col, 0.4)), (1, dark(col, 0.15))], 28, 24, 40, user=True),
                 stroke=INK, stroke_width=3)
        s.g("translate(36 36) scale(0.85)")
        icon(s, "#ffffff", 1)
        s.end()
        s.save(SP + "icon_%s.svg" % name)


# ---------------------------------------------------------------- dialogs

def dialogs():
    for name, w, h in (("dialog_panel", 680, 840), ("dialog_panel_small", 640, 480)):
        s = Svg(w, h)
        s.path(rrect_path(8, 20, w - 16, h - 26, 48), fill="#000000", fill_opacity=0.25)
        s.path(rrect_path(6, 6, w - 12, h - 22, 48), fill=s.lin([(0, "#a77ae8"), (1, "#6a42b8")], 0, 6, 0, h, user=True),
               stroke=INK, stroke_width=5)
        s.path(rrect_path(26, 26, w - 52, h - 62, 34), fill=s.lin([(0, "#fffaf0"), (1, "#f3e6cf")], 0, 26, 0, h, user=True),
               stroke="#c8a9f2", stroke_width=3)
        s.path(rrect_path(34, 34, w - 68, 60, 28), fill="#ffffff", fill_opacity=0.5)
        # corner studs
        for x, y in ((30, 30), (w - 30, 30), (30, h - 46), (w - 30, h - 46)):
            s.circle(x, y, 9, fill=s.rad([(0, "#fff3b0"), (1, "#d99a12")], x - 2, y - 3, 10, user=True), stroke=INK, stroke_width=2.5)
        s.save(SP + name + ".svg")
    # title ribbon
    s = Svg(620, 140)
    for sx in (1, -1):
        x0 = 310 - sx * 300
        s.path("M%s 40 L%s 40 L%s 120 L%s 120 L%s 80 Z" % (f(310 - sx * 240), f(x0), f(x0), f(310 - sx * 240),
                                                          f(310 - sx * 270)), fill="#c42d52", stroke=INK,
               stroke_width=4, stroke_linejoin="round")
        s.path("M%s 100 L%s 120 L%s 100 Z" % (f(310 - sx * 240), f(310 - sx * 240), f(310 - sx * 210)), fill="#7e1533")
    s.path("M70 14 Q310 0 550 14 L550 100 Q310 86 70 100 Z", fill=s.lin([(0, "#ff7390"), (1, "#e0365d")], 0, 8, 0, 100, user=True),
           stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.path("M84 24 Q310 12 536 24 L536 44 Q310 32 84 44 Z", fill="#ffffff", fill_opacity=0.3)
    s.save(SP + "dialog_ribbon.svg")
    # inset strip for a line of text (score, best)
    s = Svg(520, 96)
    s.path(rrect_path(4, 6, 512, 84, 42), fill="#ffffff", fill_opacity=0.8)
    s.path(rrect_path(4, 4, 512, 84, 42), fill=s.lin([(0, "#e6d8f6"), (1, "#f6effd")], 0, 4, 0, 88, user=True),
           stroke="#b69ae0", stroke_width=3)
    s.save(SP + "dialog_inset.svg")
    # volume slider blips
    for on in (True, False):
        s = Svg(40, 60)
        if on:
            s.path(rrect_path(6, 6, 28, 48, 10), fill=s.lin([(0, "#9bf07a"), (1, "#2f9f22")], 0, 6, 0, 54, user=True),
                   stroke="#1d5a16", stroke_width=3)
            s.path(rrect_path(10, 10, 20, 14, 6), fill="#ffffff", fill_opacity=0.5)
        else:
            s.path(rrect_path(6, 6, 28, 48, 10), fill="#d5cce3", stroke="#8d80a8", stroke_width=3)
            s.path(rrect_path(10, 34, 20, 16, 6), fill="#8d80a8", fill_opacity=0.35)
        s.save(SP + "blip_%s.svg" % ("on" if on else "off"))
    # loading bar
    s = Svg(264, 44)
    s.path(rrect_path(2, 2, 260, 40, 20), fill="#3b2a5c", stroke=INK, stroke_width=3)
    s.save(SP + "loading_bar_frame.svg")
    s = Svg(240, 24)
    s.path(rrect_path(0, 0, 240, 24, 12), fill=s.lin([(0, "#b4f59a"), (1, "#36b02a")], 0, 0, 0, 24, user=True))
    s.path(rrect_path(6, 3, 228, 7, 3.5), fill="#ffffff", fill_opacity=0.55)
    s.save(SP + "loading_bar_fill.svg")


# ---------------------------------------------------------------- lettered messages

def ribbon(s, cx, cy, w, h, base):
    for sx in (1, -1):
        xe = cx + sx * (w / 2 + 34)
        xi = cx + sx * (w / 2 - 30)
        s.path("M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (f(xi), f(cy - h / 2 + 22), f(xe), f(cy - h / 2 + 22),
                                                        f(xe - sx * 24), f(cy + 12), f(xe), f(cy + h / 2 + 22), f(xi), f(cy + h / 2 + 22)),
               fill=dark(base, 0.2), stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(cx - w / 2), f(cy - h / 2), f(cx), f(cy - h / 2 - 18), f(cx + w / 2), f(cy - h / 2),
        f(cx + w / 2), f(cy + h / 2), f(cx), f(cy + h / 2 - 18), f(cx - w / 2), f(cy + h / 2)),
        fill=s.lin([(0, light(base, 0.3)), (1, dark(base, 0.1))], 0, cy - h / 2 - 18, 0, cy + h / 2, user=True),
        stroke=INK, stroke_width=4, stroke_linejoin="round")


def burst(s, cx, cy, ro, ri, n, c1, c2):
    s.polygon(star_points(cx, cy, ro, ri, n, -90), fill=s.rad([(0, c1), (1, c2)], cx, cy, ro, user=True),
              stroke=INK, stroke_width=3.5, stroke_linejoin="round")


def wide_burst(s, cx, cy, rx, ry, depth, n, c1, c2):
    # A starburst drawn on an ellipse, rays "depth" deep: wide enough to carry a line of words.
    pts = []
    for i in range(2 * n):
        a = math.radians(-90 + i * 180.0 / n)
        k = 1.0 if i % 2 == 0 else 0.0
        pts.append((cx + (rx - depth * (1 - k)) * math.cos(a), cy + (ry - depth * (1 - k)) * math.sin(a)))
    s.polygon(pts, fill=s.rad([(0, c1), (1, c2)], cx, cy, rx, user=True),
              stroke=INK, stroke_width=3.5, stroke_linejoin="round")


def goal_ribbon():
    # The goal messages' ribbon without lettering: the game writes the goal on it in the
    # player's language.
    s = Svg(720, 200)
    ribbon(s, 360, 96, 560, 120, "#2f9ee8")
    s.save(SP + "message_goal_ribbon.svg")


def messages():
    yellow = ("#fffbd0", "#ffc21a")
    for name, word, size, top_bot, w in (
            ("message_ready", "Ready?", 130, ("#ffffff", "#7fd0ff"), 560),
            ("message_set", "Set...", 130, ("#ffffff", "#ffd36b"), 460),
            ("message_go", "Go!", 170, ("#ffffff", "#7cf06a"), 400)):
        s = Svg(w, 220)
        lettering(s, word, size, w / 2, 110, top_bot[0], top_bot[1], outline=INK)
        s.save(SP + name + ".svg")
    # last shots: 3, 2, 1 (the game writes "shots left" or "last shot!" under the number in
    # the player's language)
    for n in (1, 2, 3):
        s = Svg(440, 300)
        burst(s, 220, 120, 116, 92, 14, "#fff4a0", "#ff9d1e")
        lettering(s, str(n), 150, 220, 118, "#ffffff", "#ff5a5a" if n == 1 else "#ffb0b0", outline=INK)
        s.save(SP + "message_shots_%d.svg" % n)
    # win and lose banners: the game writes "Level Clear!" or "Out of Shots" on the ribbon
    for name, word, base, colours in (("banner_win", "Level Clear!", "#3fbf3a", ("#ffffff", "#ffe04a")),
                                      ("banner_lose", "Out of Shots", "#8a6fb0", ("#ffffff", "#c9d6ff"))):
        s = Svg(760, 260)
        if name == "banner_win":
            for (x, y, r) in ((70, 46, 30), (690, 50, 26), (600, 20, 18), (150, 26, 18)):
                star(s, x, y, r)
        else:
            for (x, y) in ((90, 44), (670, 44)):
                s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x), f(y - 22), f(x - 14), f(y + 4), f(x), f(y + 10),
                                                             f(x + 14), f(y + 4), f(x), f(y - 22)), fill="#7fd3ff",
                       stroke="#2f7fb5", stroke_width=2.5)
        ribbon(s, 380, 150, 600, 130, base)
        s.save(SP + name + ".svg")
    # goal messages
    goal_ribbon()
    for name, word in (("message_pop_the_top", "Pop them all!"), ("message_pop_in_time", "Pop in time!")):
        s = Svg(720, 200)
        ribbon(s, 360, 96, 560, 120, "#2f9ee8")
        lettering(s, word, 70, 360, 88, "#ffffff", "#ffe27a", outline=INK)
        s.save(SP + name + ".svg")
    # the new-best burst without lettering: the game writes "New best!" over it in the
    # player's language
    s = Svg(440, 150)
    wide_burst(s, 220, 75, 214, 72, 16, 28, "#fff4a0", "#ffb01e")
    s.save(SP + "label_burst.svg")
    # the keys' and the pad's focus: a ring a little wider than a round button, a dark edge
    # each side of a gold band, clear on light and dark art alike
    s = Svg(140, 140)
    s.circle(70, 70, 62, fill="none", stroke=INK, stroke_width=14)
    s.circle(70, 70, 62, fill="none", stroke="#ffd54a", stroke_width=8)
    s.save(SP + "focus_ring.svg")
    # new best score
    s = Svg(300, 150)
    burst(s, 150, 75, 72, 58, 16, "#fff4a0", "#ffb01e")
    s.g("rotate(-8 150 75)")
    lettering(s, "New", 50, 150, 52, "#ffffff", "#ff7a9a", outline=INK)
    lettering(s, "best!", 50, 150, 100, "#ffffff", "#ff7a9a", outline=INK)
    s.end()
    s.save(SP + "label_new_best.svg")


# ---------------------------------------------------------------- map pieces

def map_pieces():
    for name, base, ring in (("level_button", "#4fc3f7", "#ffd54a"), ("level_button_locked", "#9aa2b1", "#c4c9d3")):
        # 112 px: the map spaces its buttons 124 px apart
        s = Svg(112, 112)
        s.circle(57, 61, 49, fill="#000000", fill_opacity=0.25)
        s.circle(56, 56, 50, fill=s.rad([(0, light(ring, 0.5)), (1, dark(ring, 0.3))], 45, 40, 63, user=True),
                 stroke=INK, stroke_width=4)
        s.circle(56, 56, 39, fill=s.rad([(0, light(base, 0.45)), (0.6, base), (1, dark(base, 0.25))], 47, 41, 50, user=True),
                 stroke=dark(ring, 0.45), stroke_width=3)
        s.ellipse(47, 38, 23, 11.5, fill="#ffffff", fill_opacity=0.45, transform="rotate(-25 47 38)")
        s.save(SP + name + ".svg")
    s = Svg(64, 76)
    s.path("M18 36 L18 24 A14 14 0 0 1 46 24 L46 36", fill="none", stroke=INK, stroke_width=11, stroke_linecap="round")
    s.path("M18 36 L18 24 A14 14 0 0 1 46 24 L46 36", fill="none", stroke="#c9ced8", stroke_width=6, stroke_linecap="round")
    s.path(rrect_path(6, 32, 52, 40, 10), fill=s.lin([(0, "#ffe07a"), (0.5, "#f0b21e"), (1, "#b87806")], 0, 32, 0, 72, user=True),
           stroke=INK, stroke_width=3.5)
    s.circle(32, 48, 5.5, fill=INK)
    s.path("M32 50 L32 62", stroke=INK, stroke_width=5, stroke_linecap="round")
    s.path(rrect_path(11, 36, 42, 8, 4), fill="#ffffff", fill_opacity=0.45)
    s.save(SP + "padlock.svg")
    for on in (True, False):
        s = Svg(28, 28)
        if on:
            s.circle(14, 14, 11, fill=s.rad([(0, "#fff6b0"), (1, "#f0a50a")], 11, 10, 13, user=True), stroke=INK, stroke_width=2.5)
            s.circle(11, 10, 3, fill="#ffffff", fill_opacity=0.85)
        else:
            s.circle(14, 14, 9, fill="#ffffff", fill_opacity=0.55, stroke=INK, stroke_width=2.5, stroke_opacity=0.6)
        s.save(SP + "pip_%s.svg" % ("on" if on else "off"))
    # the board the level buttons sit on (buttons at x -186..186, y -133..197 on the canvas)
    s = Svg(600, 560)
    s.path(rrect_path(10, 18, 580, 536, 56), fill="#000000", fill_opacity=0.22)
    s.path(rrect_path(6, 6, 588, 536, 56), fill="#ffffff", fill_opacity=0.55, stroke="#ffffff", stroke_width=4,
           stroke_opacity=0.85)
    s.path(rrect_path(22, 22, 556, 504, 44), fill="none", stroke="#ffffff", stroke_width=3, stroke_dasharray="10 10",
           stroke_opacity=0.8)
    s.save(SP + "map_board.svg")
    s = Svg(560, 130)
    ribbon(s, 280, 64, 420, 96, "#ff9a1f")
    s.save(SP + "map_title_ribbon.svg")


# ---------------------------------------------------------------- particles (white: the game tints them)

def particles():
    s = Svg(32, 32)
    s.circle(16, 16, 16, fill=s.rad([(0, "#ffffff", 1), (0.4, "#ffffff", 0.7), (1, "#ffffff", 0)], 16, 16, 16, user=True))
    s.save(SP + "particle_soft_dot.svg")
    s = Svg(48, 48)
    s.circle(24, 24, 10, fill=s.rad([(0, "#ffffff", 0.9), (1, "#ffffff", 0)], 24, 24, 10, user=True))
    s.path("M24 0 Q26.5 21.5 48 24 Q26.5 26.5 24 48 Q21.5 26.5 0 24 Q21.5 21.5 24 0 Z", fill="#ffffff")
    s.save(SP + "particle_spark.svg")
    s = Svg(32, 32)
    s.path("M16 2 Q30 10 24 22 Q20 30 16 30 Q12 30 8 22 Q2 10 16 2 Z", fill=s.lin([(0, "#ffffff"), (1, "#e6e6e6")], 0, 2, 0, 30, user=True),
           stroke="#cfcfcf", stroke_width=1)
    s.path("M16 8 Q17 18 16 26", fill="none", stroke="#d0d0d0", stroke_width=1.2, stroke_linecap="round")
    s.save(SP + "particle_petal.svg")
    s = Svg(64, 64)
    for x, y, r, o in ((24, 36, 16, 0.75), (40, 34, 17, 0.75), (32, 24, 16, 0.85), (32, 40, 14, 0.6)):
        s.circle(x, y, r, fill=s.rad([(0, "#ffffff", o), (0.7, "#f0f0f0", o * 0.6), (1, "#e0e0e0", 0)], x - 3, y - 4, r, user=True))
    s.save(SP + "particle_smoke_puff.svg")
    s = Svg(128, 128)
    s.circle(64, 64, 64, fill=s.rad([(0, "#ffffff", 1), (0.25, "#ffffff", 0.8), (0.6, "#ffffff", 0.2), (1, "#ffffff", 0)], 64, 64, 64, user=True))
    for a in range(0, 180, 45):
        s.ellipse(0, 0, 62 if a % 90 == 0 else 40, 3.5, fill="#ffffff", fill_opacity=0.75,
                  transform="translate(64 64) rotate(%d)" % a)
    s.save(SP + "particle_flash.svg")
    s = Svg(48, 48)
    for i in range(5):
        s.ellipse(0, -11, 7.5, 11, fill="#ffffff", stroke="#d6d6d6", stroke_width=1,
                  transform="translate(24 24) rotate(%d)" % (72 * i))
    s.circle(24, 24, 6.5, fill="#e6e6e6", stroke="#c4c4c4", stroke_width=1)
    s.save(SP + "particle_flower.svg")
    s = Svg(96, 96)
    s.circle(48, 48, 40, fill="none", stroke="#ffffff", stroke_width=6, stroke_opacity=0.85)
    s.circle(48, 48, 40, fill="none", stroke="#ffffff", stroke_width=14, stroke_opacity=0.25)
    s.save(SP + "particle_ring.svg")
    s = Svg(32, 32)
    s.path(rounded_star_path(16, 17, 15, 7, 5, -90, 0.15), fill="#ffffff", stroke="#d8d8d8", stroke_width=1)
    s.save(SP + "particle_star.svg")


def make():
    buttons()
    stars()
    gauge()
    hud()
    dialogs()
    messages()
    map_pieces()
    particles()
