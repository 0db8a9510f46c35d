"""Small helpers for writing the game's SVG art.

The pictures are rasterised by nanosvg (SDL2_image), so everything written here stays within
plain SVG 1.1: basic shapes, paths, solid paint, linear and radial gradients and opacity.
"""
import math
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


# ---------------------------------------------------------------- colours

def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """Blend colour a towards b by t (0..1)."""
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#000000", t)


def shade(c, t):
    """Positive t lightens, negative darkens."""
    return light(c, t) if t >= 0 else dark(c, -t)


# ---------------------------------------------------------------- numbers

def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def poly_path(points, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def smooth_path(points, close=True, k=0.5):
    """Catmull-Rom spline through the points, as cubic Beziers."""
    n = len(points)
    if n < 3:
        return poly_path(points, close)
    d = "M%s %s" % (f(points[0][0]), f(points[0][1]))
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if close or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if close or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + (" Z" if close else "")


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_star_path(cx, cy, ro, ri, n=5, rot=-90, round_=0.25):
    """A star with softened points: quadratic curves through each tip."""
    p = star_points(cx, cy, ro, ri, n, rot)
    m = len(p)
    d = ""
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        s = (b[0] + (a[0] - b[0]) * round_, b[1] + (a[1] - b[1]) * round_)
        e = (b[0] + (c[0] - b[0]) * round_, b[1] + (c[1] - b[1]) * round_)
        d += ("M" if i == 0 else " L") + "%s %s Q%s %s %s %s" % (f(s[0]), f(s[1]), f(b[0]), f(b[1]), f(e[0]), f(e[1]))
    return d + " Z"


def rot(p, a, c=(0, 0)):
    a = math.radians(a)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


# ---------------------------------------------------------------- document

def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return (" " + " ".join(out)) if out else ""


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    # gradients: stops are (offset 0..1, colour[, opacity])
    def _stops(self, stops):
        s = []
        for st in stops:
            o, c = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            s.append('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, "" if op == 1 else ' stop-opacity="%s"' % f(op)))
        return "".join(s)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        self.n += 1
        gid = "g%d" % self.n
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append('<linearGradient id="%s"%s x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, units, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        self.n += 1
        gid = "g%d" % self.n
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append('<radialGradient id="%s"%s cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, units, f(cx), f(cy), f(r), self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, s):
        self.body.append(s)
        return self

    def el(self, tag, **kw):
        return self.add("<%s%s/>" % (tag, _attrs(kw)))

    def circle(self, cx, cy, r, **kw):
        return self.el("circle", cx=float(cx), cy=float(cy), r=float(r), **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        return self.el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)

    def rect(self, x, y, w, h, rx=0, **kw):
        return self.el("rect", x=float(x), y=float(y), width=float(w), height=float(h),
                       rx=float(rx) if rx else None, ry=float(rx) if rx else None, **kw)

    def path(self, d, **kw):
        return self.el("path", d=d, **kw)

    def polygon(self, points, **kw):
        return self.el("polygon", points=pts(points), **kw)

    def line(self, x1, y1, x2, y2, **kw):
        return self.el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw)

    def g(self, transform=None, **kw):
        kw = dict(kw)
        if transform:
            kw["transform"] = transform
        return self.add("<g%s>" % _attrs(kw))

    def end(self):
        return self.add("</g>")

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%dpx" height="%dpx" viewBox="0 0 %d %d">\n'
                % (self.w, self.h, self.w, self.h)
                + ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else "")
                + "\n".join(self.body) + "\n</svg>\n")

    def save(self, rel):
        path = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())
        MANIFEST.append((rel, self.w, self.h))
        return path


MANIFEST = []


# ---------------------------------------------------------------- lettering

_FONT = None
FONT_PATH = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"


def _font():
    global _FONT
    if _FONT is None:
        from fontTools.ttLib import TTFont
        _FONT = TTFont(FONT_PATH)
    return _FONT


def word_path(text, size, cx, baseline, spacing=0.0, anchor="middle"):
    """Outline of text in the game's own font as path data, centred on cx.

    Returns (d, width). Letters are converted to outlines because the art may not contain
    text elements; the game's labels use the same font, so the lettering matches them.
    """
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    font = _font()
    gs = font.getGlyphSet()
    cmap = font.getBestCmap()
    upm = font["head"].unitsPerEm
    s = size / upm
    names = [cmap[ord(ch)] for ch in text]
    adv = [gs[n].width * s for n in names]
    total = sum(adv) + spacing * size * (len(names) - 1)
    x = cx - total / 2 if anchor == "middle" else cx
    ds = []
    for n, a in zip(names, adv):
        pen = SVGPathPen(gs, ntos=lambda v: f(v))
        gs[n].draw(TransformPen(pen, (s, 0, 0, -s, x, baseline)))
        ds.append(pen.getCommands())
        x += a + spacing * size
    return " ".join(d for d in ds if d), total


def cap_height(size):
    font = _font()
    os2 = font["OS/2"]
    return os2.sCapHeight / font["head"].unitsPerEm * size


def lettering(svg, text, size, cx, cy, top, bottom, outline="#5a2d0c", ow=None, shine=True,
              spacing=0.02, shadow=0.25):
    """Chunky casual lettering: drop shadow, dark outline, gradient fill, glossy top."""
    ch = cap_height(size)
    base = cy + ch / 2
    d, w = word_path(text, size, cx, base, spacing)
    ow = ow if ow is not None else size * 0.16
    svg.path(d, fill="#000000", fill_opacity=shadow, stroke="#000000", stroke_opacity=shadow,
             stroke_width=ow, stroke_linejoin="round", transform="translate(0 %s)" % f(size * 0.07))
    svg.path(d, fill=outline, stroke=outline, stroke_width=ow, stroke_linejoin="round")
    fill = svg.lin([(0, top), (1, bottom)], 0, cy - ch / 2, 0, cy + ch / 2, user=True)
    svg.path(d, fill=fill)
    if shine:
        sh = svg.lin([(0, "#ffffff", 0.75), (0.45, "#ffffff", 0.15), (0.5, "#ffffff", 0)],
                     0, cy - ch / 2, 0, cy + ch / 2, user=True)
        svg.path(d, fill=sh)
    return w
