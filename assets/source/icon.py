"""The application icon: a cluster of the game's bubbles on a rounded sky tile."""
from lib import Svg, light, dark, f
from pieces import COLOURS, glossy_ball, shape_path

SIZE = 256


def bubble_at(svg, name, cx, cy, r):
    base, symbol = {n: (b, s) for n, b, s in COLOURS}[name]
    glossy_ball(svg, base, cx, cy, r, rim_w=r * 0.07)
    svg.path(shape_path(symbol, cx, cy + r * 0.08, r * 0.33), fill=light(base, 0.62), fill_opacity=0.85,
             stroke=dark(base, 0.35), stroke_opacity=0.7, stroke_width=r * 0.048, stroke_linejoin="round")


def make():
    s = Svg(SIZE, SIZE)
    sky = s.lin([(0, "#7fd3ff"), (1, "#2f7fd6")], 0, 0, 0, 1)
    s.rect(8, 8, 240, 240, 48, fill=sky, stroke="#1d4f8f", stroke_width=6)
    # three bubbles in hexagonal contact, as they hang in the grid, and a shot rising to them
    r = 46.0
    s.circle(128, 214, 30, fill="#ffffff", fill_opacity=0.18)
    bubble_at(s, "red", 128 - r, 86, r)
    bubble_at(s, "yellow", 128 + r, 86, r)
    bubble_at(s, "cyan", 128, 86 + r * 1.732, r)
    for y, a in ((232, 0.35), (222, 0.55)):
        s.circle(128, y, 4, fill="#ffffff", fill_opacity=a)
    s.save("icon/hexpop.svg")
