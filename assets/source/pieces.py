"""Bubbles, masks, special bubbles and gems (the sprite sheet's play pieces)."""
import math
from lib import Svg, light, dark, shade, mix, f, pts, poly_path, smooth_path, rounded_star_path, rot, word_path

# Bright takes on the game's nine palette hues, pushed apart so neighbours on the palette
# (magenta/pink, cyan/turquoise, orange/brown) stay easy to tell apart.
COLOURS = [
    ("red", "#ec2d2d", "heart"),
    ("magenta", "#b32fd8", "diamond"),
    ("orange", "#ff8a1e", "hexagon"),
    ("brown", "#9c623c", "square"),
    ("turquoise", "#16a99b", "triangle"),
    ("yellow", "#ffd21a", "star"),
    ("cyan", "#2cc4f7", "drop"),
    ("green", "#4bc52a", "leaf"),
    ("pink", "#ff66b8", "flower"),
]


# ---------------------------------------------------------------- shapes (unit size, centre 0,0, y down)

def shape_points(kind, n=None):
    if kind == "heart":
        out = []
        k = n or 28
        for i in range(k):
            t = 2 * math.pi * i / k
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            out.append((x / 16.5, (y + 2.5) / 16.5))
        return out
    if kind == "diamond":
        return [(0, -1.05), (0.78, 0), (0, 1.05), (-0.78, 0)]
    if kind == "hexagon":
        return [(math.cos(math.radians(a)), math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    if kind == "square":
        return [(-0.78, -0.78), (0.78, -0.78), (0.78, 0.78), (-0.78, 0.78)]
    if kind == "triangle":
        return [(0, -1.0), (0.98, 0.72), (-0.98, 0.72)]
    if kind == "star":
        out = []
        for i in range(10):
            a = math.radians(-90 + 36 * i)
            r = 1.08 if i % 2 == 0 else 0.5
            out.append((r * math.cos(a), r * math.sin(a) + 0.06))
        return out
    if kind == "drop":
        out = []
        k = n or 24
        for i in range(k):
            t = 2 * math.pi * i / k
            out.append((0.62 * math.sin(t) * (1 - math.cos(t)), -math.cos(t) * 1.05 - 0.02))
        # squash the widest part a little so the drop reads at small sizes
        return [(x * 0.85, y) for x, y in out]
    if kind == "leaf":
        d, R = 0.634, 1.184
        p0 = math.asin(1 / R)
        k = (n or 16) // 2
        right = [(-d + R * math.cos(-p0 + 2 * p0 * i / k), R * math.sin(-p0 + 2 * p0 * i / k)) for i in range(k)]
        left = [(-x, -y) for x, y in right]
        return [rot(p, 40) for p in right + left]
    if kind == "flower":
        # five round petals: arcs of petal circles between the valleys where they meet
        rc, rp = 0.6, 0.42
        dv = rc * math.cos(math.radians(36)) + math.sqrt(rp * rp - (rc * math.sin(math.radians(36))) ** 2)
        out = []
        per = (n or 30) // 5
        for i in range(5):
            a0 = math.radians(-90 + 72 * i)
            pc = (rc * math.cos(a0), rc * math.sin(a0))
            v0 = (dv * math.cos(a0 - math.radians(36)), dv * math.sin(a0 - math.radians(36)))
            v1 = (dv * math.cos(a0 + math.radians(36)), dv * math.sin(a0 + math.radians(36)))
            b0 = math.atan2(v0[1] - pc[1], v0[0] - pc[0])
            b1 = math.atan2(v1[1] - pc[1], v1[0] - pc[0])
            while b1 < b0:
                b1 += 2 * math.pi
            for j in range(per):
                b = b0 + (b1 - b0) * j / per
                out.append((pc[0] + rp * math.cos(b), pc[1] + rp * math.sin(b)))
        return out
    raise ValueError(kind)


SMOOTH = {"heart", "drop"}


def shape_path(kind, cx, cy, s):
    p = [(cx + x * s, cy + y * s) for x, y in shape_points(kind)]
    if kind in SMOOTH:
        return smooth_path(p)
    if kind == "leaf":
        return smooth_path(p, k=0.3)
    if kind == "flower":
        return smooth_path(p, k=0.35)
    if kind == "square":
        # rounded corners: a square this small reads better soft
        return rounded_poly(p, 0.22)
    return rounded_poly(p, 0.12)


def rounded_poly(p, t):
    m = len(p)
    d = ""
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        s = (b[0] + (a[0] - b[0]) * t, b[1] + (a[1] - b[1]) * t)
        e = (b[0] + (c[0] - b[0]) * t, b[1] + (c[1] - b[1]) * t)
        d += ("M" if i == 0 else " L") + "%s %s Q%s %s %s %s" % (f(s[0]), f(s[1]), f(b[0]), f(b[1]), f(e[0]), f(e[1]))
    return d + " Z"


# ---------------------------------------------------------------- bubble body

def glossy_ball(svg, base, cx, cy, r, rim=None, rim_w=2.5, gloss=1.0):
    """The round glossy body every bubble shares: body gradient, rim, bounce light, shine."""
    rim = rim or dark(base, 0.42)
    body = svg.rad([(0, light(base, 0.55)), (0.5, base), (1, dark(base, 0.3))],
                   cx - r * 0.28, cy - r * 0.32, r * 1.35, user=True)
    svg.circle(cx, cy, r, fill=body, stroke=rim, stroke_width=rim_w)
    # light bounced up from below
    bounce = svg.lin([(0, light(base, 0.6), 0), (1, light(base, 0.6), 0.55)], 0, cy + r * 0.2, 0, cy + r, user=True)
    svg.path("M%s %s A%s %s 0 0 0 %s %s A%s %s 0 0 1 %s %s Z" % (
        f(cx - r * 0.78), f(cy + r * 0.45), f(r * 0.9), f(r * 0.9), f(cx + r * 0.78), f(cy + r * 0.45),
        f(r * 1.05), f(r * 0.75), f(cx - r * 0.78), f(cy + r * 0.45)), fill=bounce)
    gloss_shine(svg, cx, cy, r, gloss)


def gloss_shine(svg, cx, cy, r, strength=1.0):
    hi = svg.lin([(0, "#ffffff", 0.95 * strength), (1, "#ffffff", 0.08 * strength)], 0, 0, 0, 1)
    svg.ellipse(0, 0, r * 0.46, r * 0.27, fill=hi,
                transform="translate(%s %s) rotate(-32)" % (f(cx - r * 0.33), f(cy - r * 0.46)))
    svg.circle(cx + r * 0.42, cy - r * 0.42, r * 0.075, fill="#ffffff", fill_opacity=0.8 * strength)
    svg.circle(cx - r * 0.62, cy - r * 0.02, r * 0.05, fill="#ffffff", fill_opacity=0.45 * strength)


def bubble(name, base, symbol):
    s = Svg(80, 80)
    glossy_ball(s, base, 40, 40, 37.6)
    # the colour's own symbol, for players who tell colours apart with difficulty
    sym_fill = light(base, 0.62)
    s.path(shape_path(symbol, 40, 43, 12.5), fill=sym_fill, fill_opacity=0.85, stroke=dark(base, 0.35),
           stroke_opacity=0.7, stroke_width=1.8, stroke_linejoin="round")
    s.path(shape_path(symbol, 39, 41.5, 7), fill="#ffffff", fill_opacity=0.35)
    s.save("Sprites/sprites/bubble_%s.svg" % name)


# ---------------------------------------------------------------- masks

def arrow_arc(svg, cx, cy, r, a0, a1, colour, width, outline):
    """A curved arrow along a circle from angle a0 to a1 (degrees, clockwise on screen)."""
    def p(a, rr=r):
        return (cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a)))
    s0, s1 = p(a0), p(a1 - 8)
    d = "M%s %s A%s %s 0 0 1 %s %s" % (f(s0[0]), f(s0[1]), f(r), f(r), f(s1[0]), f(s1[1]))
    tip = p(a1 + 14)
    head = [p(a1 - 12, r + width * 1.05), tip, p(a1 - 12, r - width * 1.05)]
    svg.path(d, fill="none", stroke=outline, stroke_width=width + 4, stroke_linecap="round", stroke_opacity=0.75)
    svg.polygon(head, fill=outline, stroke=outline, stroke_width=4, stroke_linejoin="round", stroke_opacity=0.75)
    svg.path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")
    svg.polygon(head, fill=colour, stroke=colour, stroke_width=1, stroke_linejoin="round")


def mask_swap():
    s = Svg(80, 80)
    # a clear ring so the bubble's colour still shows through the swap mark
    ring = s.rad([(0, "#ffffff", 0), (0.72, "#ffffff", 0), (0.86, "#ffffff", 0.45), (1, "#ffffff", 0.15)], 40, 40, 38, user=True)
    s.circle(40, 40, 38, fill=ring)
    arrow_arc(s, 40, 40, 26, 200, 330, "#ffffff", 6.5, "#3b2a6e")
    arrow_arc(s, 40, 40, 26, 20, 150, "#ffffff", 6.5, "#3b2a6e")
    s.circle(40, 40, 38.2, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.7,
             stroke_dasharray="5 6")
    s.save("Sprites/sprites/mask_swap.svg")


def mask_mystery():
    s = Svg(80, 80)
    base = "#7b57c8"
    # slightly larger than a bubble so no colour fringe shows round the edge
    body = s.rad([(0, "#b99af0"), (0.55, base), (1, "#3f2577")], 28, 26, 52, user=True)
    s.circle(40, 40, 39.4, fill=body, stroke="#2f1a5e", stroke_width=2.2)
    # swirl of stars
    for (x, y, r) in [(18, 52, 3.2), (61, 57, 2.6), (62, 24, 2.2), (22, 26, 1.8), (50, 66, 1.8)]:
        s.path(rounded_star_path(x, y, r * 1.6, r * 0.55, 4, -90, 0.1), fill="#ffe98a", fill_opacity=0.85)
    d, _ = word_path("?", 58, 41, 61)
    s.path(d, fill="#2f1a5e", stroke="#2f1a5e", stroke_width=7, stroke_linejoin="round",
           transform="translate(0 2)", fill_opacity=0.5, stroke_opacity=0.5)
    s.path(d, fill="#2f1a5e", stroke="#2f1a5e", stroke_width=6, stroke_linejoin="round")
    q = s.lin([(0, "#fff7b0"), (1, "#ffbf1f")], 0, 18, 0, 62, user=True)
    s.path(d, fill=q)
    gloss_shine(s, 40, 40, 37.5, 0.9)
    s.save("Sprites/sprites/mask_mystery.svg")


def mask_drip():
    # Taller than a bubble, centred on it: the falling drop hangs in the notch between the two
    # bubbles below, the ones the paint runs onto.
    s = Svg(80, 112)
    cx, cy, r = 40, 56, 37.6
    ink = "#23305a"
    # a clear glaze over the top of the bubble running down in three drips; the colour shows through
    y0 = 50
    dx = math.sqrt(r * r - (y0 - cy) ** 2)
    d = "M%s %s A%s %s 0 0 1 %s %s" % (f(cx - dx), f(y0), f(r), f(r), f(cx + dx), f(y0))
    drips = [(58, 73, 4.2), (39, 86, 5.2), (21, 68, 3.8)]  # x, lowest y, half width; right to left
    d += " Q%s %s %s %s" % (f(70), f(57), f(drips[0][0] + drips[0][2]), f(56))
    for i, (x, y, w) in enumerate(drips):
        d += " L%s %s A%s %s 0 0 1 %s %s L%s %s" % (f(x + w), f(y), f(w), f(w), f(x - w), f(y), f(x - w), f(56 + i % 2))
        nxt = drips[i + 1][0] + drips[i + 1][2] if i + 1 < len(drips) else cx - dx
        d += " Q%s %s %s %s" % (f((x - w + nxt) / 2), f(52 + 3 * (i % 2)), f(nxt), f(56 if i + 1 < len(drips) else y0))
    d += " Z"
    glaze = s.lin([(0, "#ffffff", 0.55), (0.6, "#ffffff", 0.3), (1, "#ffffff", 0.22)], 0, 18, 0, 88, user=True)
    s.path(d, fill="none", stroke=ink, stroke_width=4.2, stroke_opacity=0.35, stroke_linejoin="round")
    s.path(d, fill=glaze, stroke=ink, stroke_width=1.8, stroke_opacity=0.75, stroke_linejoin="round")
    for x, y, w in drips:
        s.ellipse(x - w * 0.35, y - w * 0.4, w * 0.32, w * 0.7, fill="#ffffff", fill_opacity=0.75)
    # the drop falling below
    drop = shape_path("drop", cx, 102.5, 8.6)
    s.path(drop, fill="none", stroke=ink, stroke_width=4.2, stroke_opacity=0.35, stroke_linejoin="round")
    body = s.lin([(0, "#ffffff", 0.98), (1, "#dfe8ff", 0.92)], 0, 93, 0, 111, user=True)
    s.path(drop, fill=body, stroke=ink, stroke_width=1.8, stroke_opacity=0.85, stroke_linejoin="round")
    s.ellipse(cx - 2.6, 104, 1.6, 3, fill=ink, fill_opacity=0.18)
    gloss_shine(s, cx, cy, r, 0.6)
    s.save("Sprites/sprites/mask_drip.svg")


# ---------------------------------------------------------------- special bubbles

def bubble_stone():
    s = Svg(80, 80)
    import random
    rnd = random.Random(7)
    pts_ = []
    for i in range(18):
        a = 2 * math.pi * i / 18
        r = 37.3 + rnd.uniform(-1.3, 0.4)
        pts_.append((40 + r * math.cos(a), 40 + r * math.sin(a)))
    body = s.rad([(0, "#d9d6cf"), (0.55, "#a19d94"), (1, "#5f5b55")], 30, 27, 50, user=True)
    s.path(smooth_path(pts_), fill=body, stroke="#46423d", stroke_width=2.5)
    # flat chipped faces
    s.path("M14 30 L26 18 L40 15 L33 28 Z", fill="#ffffff", fill_opacity=0.22)
    s.path("M52 58 L66 48 L64 60 L54 68 Z", fill="#000000", fill_opacity=0.12)
    s.path("M20 56 L30 50 L34 62 L24 66 Z", fill="#000000", fill_opacity=0.1)
    # cracks
    s.path("M40 14 L44 27 L38 36 L47 46 L44 58", fill="none", stroke="#4a463f", stroke_width=2.2,
           stroke_linecap="round", stroke_linejoin="round")
    s.path("M38 36 L27 40 L21 49", fill="none", stroke="#4a463f", stroke_width=1.8, stroke_linecap="round",
           stroke_linejoin="round")
    s.path("M47 46 L58 43", fill="none", stroke="#4a463f", stroke_width=1.6, stroke_linecap="round")
    s.path("M45 27 L39 36 L48 46", fill="none", stroke="#eeebe4", stroke_width=1, stroke_opacity=0.6,
           transform="translate(1.5 0.5)")
    for _ in range(14):
        x, y = rnd.uniform(16, 64), rnd.uniform(16, 64)
        if (x - 40) ** 2 + (y - 40) ** 2 < 30 ** 2:
            s.circle(x, y, rnd.uniform(0.8, 1.6), fill="#5b574f", fill_opacity=0.5)
    gloss_shine(s, 40, 40, 37, 0.35)
    s.save("Sprites/sprites/bubble_stone.svg")


def bubble_glass():
    s = Svg(80, 80)
    body = s.rad([(0, "#e8fbff", 0.25), (0.7, "#9fe3f5", 0.45), (1, "#3aa9cf", 0.85)], 40, 40, 38, user=True)
    s.circle(40, 40, 37.6, fill=body, stroke="#2f8fb3", stroke_width=2.5)
    s.circle(40, 40, 31, fill="none", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.45)
    # facets of cut glass
    for a in range(0, 360, 60):
        p1 = rot((40, 40 - 31), a, (40, 40))
        p2 = rot((40, 40 - 31), a + 60, (40, 40))
        s.polygon([(40, 40), p1, p2], fill="#ffffff", fill_opacity=0.08 + 0.1 * ((a // 60) % 2),
                  stroke="#ffffff", stroke_opacity=0.35, stroke_width=1)
    # a crack: glass breaks when a shot passes
    s.path("M54 22 L49 33 L57 40 L50 51", fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.85,
           stroke_linecap="round", stroke_linejoin="round")
    s.path("M49 33 L41 35", fill="none", stroke="#ffffff", stroke_width=1.2, stroke_opacity=0.8, stroke_linecap="round")
    hi = s.lin([(0, "#ffffff", 1), (1, "#ffffff", 0.2)], 0, 0, 0, 1)
    s.ellipse(0, 0, 16, 9, fill=hi, transform="translate(27 22) rotate(-35)")
    s.ellipse(0, 0, 4, 12, fill="#ffffff", fill_opacity=0.6, transform="translate(63 46) rotate(20)")
    s.circle(57, 20, 2.8, fill="#ffffff")
    s.save("Sprites/sprites/bubble_glass.svg")


def bubble_evil():
    s = Svg(80, 80)
    base = "#5b2a86"
    glossy_ball(s, base, 40, 41, 36.6, rim="#24093f", gloss=0.7)
    # little horns poking up, inside the picture
    for sx in (1, -1):
        hx = 40 + sx * 19
        s.path("M%s 14 Q%s 2 %s 1 Q%s 8 %s 19 Z" % (f(hx - sx * 8), f(hx - sx * 2), f(hx + sx * 5), f(hx + sx * 5),
                                                  f(hx + sx * 7)), fill="#ff4a3d", stroke="#6d0d10", stroke_width=1.8,
               stroke_linejoin="round")
    # angry eyes: inner corners pulled down under heavy brows
    for sx in (1, -1):
        ex = 40 + sx * 12
        inner, outer = ex - sx * 9, ex + sx * 8
        s.path("M%s 39 L%s 32 Q%s 46 %s 47 Q%s 47 %s 39 Z" % (
            f(inner), f(outer), f(outer + sx * 1), f(ex), f(inner), f(inner)),
            fill="#fff6d6", stroke="#24093f", stroke_width=1.6, stroke_linejoin="round")
        s.circle(ex - sx * 1, 41.5, 3.6, fill="#e8141e")
        s.circle(ex - sx * 1, 41.5, 1.6, fill="#24093f")
        s.path("M%s 35 L%s 27" % (f(inner - sx * 1), f(outer + sx * 2)), stroke="#24093f", stroke_width=4,
               stroke_linecap="round")
    # wicked grin with fangs
    s.path("M25 53 Q40 67 55 53 Q40 60 25 53 Z", fill="#24093f", stroke="#24093f", stroke_width=2.2,
           stroke_linejoin="round")
    s.polygon([(31, 56.5), (34, 62), (36.5, 58.6)], fill="#ffffff")
    s.polygon([(43.5, 58.6), (46, 62), (49, 56.5)], fill="#ffffff")
    s.save("Sprites/sprites/bubble_evil.svg")


def bolt(cx, cy, sc):
    p = [(4, -22), (-10, 2), (-1, 2), (-6, 22), (10, -4), (1, -4), (6, -22)]
    return [(cx + x * sc, cy + y * sc) for x, y in p]


def bubble_electric():
    s = Svg(80, 80)
    glossy_ball(s, "#2f4fd6", 40, 40, 37.6, rim="#16206b", gloss=0.8)
    glow = s.rad([(0, "#fff7a8", 0.9), (0.6, "#ffe14d", 0.35), (1, "#ffe14d", 0)], 40, 40, 30, user=True)
    s.circle(40, 40, 30, fill=glow)
    # crackling arcs
    for a in (20, 140, 260):
        p = [rot((40 + r, 40 + dy), a, (40, 40)) for r, dy in [(20, 0), (25, -3), (28, 2), (33, -1)]]
        s.path(poly_path(p, False), fill="none", stroke="#c8f4ff", stroke_width=1.6, stroke_linejoin="round",
               stroke_linecap="round")
    b = bolt(40, 40, 1.05)
    s.polygon(b, fill="#4a2a00", stroke="#4a2a00", stroke_width=5, stroke_linejoin="round", stroke_opacity=0.6)
    fill = s.lin([(0, "#fffbd0"), (0.5, "#ffe030"), (1, "#ff9d00")], 0, 16, 0, 64, user=True)
    s.polygon(b, fill=fill, stroke="#8a4b00", stroke_width=1.6, stroke_linejoin="round")
    gloss_shine(s, 40, 40, 37.6, 0.6)
    s.save("Sprites/sprites/bubble_electric.svg")


def bubble_spikes():
    s = Svg(80, 80)
    n = 12
    for i in range(n):
        a = 360 * i / n - 90
        tip = rot((40, 40 - 39), a + 90, (40, 40))
        l = rot((40 - 6.2, 40 - 26), a + 90, (40, 40))
        r = rot((40 + 6.2, 40 - 26), a + 90, (40, 40))
        sp = s.lin([(0, "#f4f6fb"), (1, "#8b93a8")], l[0], l[1], r[0], r[1], user=True)
        s.polygon([l, tip, r], fill=sp, stroke="#3b3f52", stroke_width=1.6, stroke_linejoin="round")
    glossy_ball(s, "#8d7bb0", 40, 40, 28.5, rim="#3b3152", gloss=0.9)
    # rivets
    for a in range(0, 360, 90):
        x, y = rot((40, 40 - 18), a + 45, (40, 40))
        s.circle(x, y, 2.4, fill="#d8d0ea", stroke="#3b3152", stroke_width=1)
    s.path(rounded_star_path(40, 41, 10, 4.5, 4, -90, 0.15), fill="#3b3152", fill_opacity=0.55)
    s.save("Sprites/sprites/bubble_spikes.svg")


def bubble_poison():
    s = Svg(80, 80)
    # murky bottle green, darker than the green colour bubble, with a sickly lime glow inside
    glossy_ball(s, "#2f5a17", 40, 40, 37.6, rim="#12280a", gloss=0.75)
    glow = s.rad([(0, "#c8ff3a", 0.55), (0.7, "#9be021", 0.18), (1, "#9be021", 0)], 40, 46, 30, user=True)
    s.circle(40, 46, 30, fill=glow)
    # fumes rising: little bubbles of the brew
    for x, y, r in [(20, 56, 3.2), (27, 64, 2.2), (58, 58, 2.8), (53, 66, 1.8), (63, 48, 1.6)]:
        s.circle(x, y, r, fill="#d8ff6a", fill_opacity=0.85, stroke="#4d8a12", stroke_width=0.8)
    # the skull: a rounded cranium, a jaw, dark eye holes and a nose notch
    bone, line = "#f4f1dc", "#12280a"
    s.path("M27 36 C27 22 53 22 53 36 C53 42 50 45 47 46 L47 51 L33 51 L33 46 C30 45 27 42 27 36 Z",
           fill=bone, stroke=line, stroke_width=1.8, stroke_linejoin="round")
    for ex in (34.5, 45.5):
        s.ellipse(ex, 37, 4.2, 4.6, fill=line)
        s.circle(ex - 1, 35.6, 1.1, fill="#c8ff3a")
    s.polygon([(40, 40.5), (38, 44.5), (42, 44.5)], fill=line)
    for tx in (36.5, 40, 43.5):
        s.path("M%s 47 L%s 51" % (f(tx), f(tx)), stroke=line, stroke_width=1.2, stroke_linecap="round")
    gloss_shine(s, 40, 40, 37.6, 0.6)
    s.save("Sprites/sprites/bubble_poison.svg")


# ---------------------------------------------------------------- gems

def gem(name, base, kind):
    s = Svg(40, 40)
    cx, cy, R = 20, 20.5, 16.8
    if kind == "triangle":
        cy = 21.5
    P = [(cx + x * R, cy + y * R) for x, y in shape_points(kind, {"heart": 14, "drop": 14, "flower": 25}.get(kind, 16))]
    c = (sum(p[0] for p in P) / len(P), sum(p[1] for p in P) / len(P))
    tc = (c[0] - 0.6, c[1] - 1.0)
    k = 0.5
    T = [(tc[0] + (x - c[0]) * k, tc[1] + (y - c[1]) * k) for x, y in P]
    # soft shadow under the gem
    s.ellipse(20, 37.2, 11, 2.4, fill="#000000", fill_opacity=0.18)
    outline = dark(base, 0.5)
    s.polygon(P, fill=base, stroke=outline, stroke_width=2.2, stroke_linejoin="round")
    L = (-0.55, -0.84)
    m = len(P)
    for i in range(m):
        a, b = P[i], P[(i + 1) % m]
        nx, ny = (b[1] - a[1]), -(b[0] - a[0])
        ln = math.hypot(nx, ny) or 1
        # outward normal (points go clockwise on screen)
        mx, my = (a[0] + b[0]) / 2 - c[0], (a[1] + b[1]) / 2 - c[1]
        if nx * mx + ny * my < 0:
            nx, ny = -nx, -ny
        br = (nx * L[0] + ny * L[1]) / ln
        col = shade(base, 0.5 * br if br > 0 else 0.42 * br)
        s.polygon([a, b, T[(i + 1) % m], T[i]], fill=col, stroke=light(base, 0.35), stroke_width=0.5,
                  stroke_opacity=0.6, stroke_linejoin="round")
    table = s.lin([(0, light(base, 0.65)), (1, light(base, 0.1))], 0, min(t[1] for t in T), 0, max(t[1] for t in T), user=True)
    s.polygon(T, fill=table, stroke=light(base, 0.7), stroke_width=0.8, stroke_linejoin="round")
    s.polygon(P, fill="none", stroke=outline, stroke_width=1.6, stroke_linejoin="round")
    s.path(rounded_star_path(tc[0] - 4.5, tc[1] - 3.5, 4.2, 1.1, 4, -90, 0.05), fill="#ffffff", fill_opacity=0.95)
    s.circle(tc[0] + 3.5, tc[1] - 1.5, 1, fill="#ffffff", fill_opacity=0.8)
    s.save("Sprites/sprites/gem_%s.svg" % name)


def make():
    for name, base, sym in COLOURS:
        bubble(name, base, sym)
        gem(name, base, sym)
    mask_swap()
    mask_mystery()
    mask_drip()
    bubble_stone()
    bubble_glass()
    bubble_evil()
    bubble_electric()
    bubble_spikes()
    bubble_poison()
