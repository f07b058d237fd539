"""Tiny SVG writer limited to what the game's rasteriser understands.

Only paths, rects, circles, ellipses, polygons, polylines, lines and
linear/radial gradients are emitted; no filters, masks, clipping, <use>,
<text> or CSS.  Every shape knows a conservative bounding box so a part can
be cut out of a drawing made in one shared coordinate frame.
"""

import math
import os


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- colours
def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb2hex(c):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02x}" for v in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def shade(c, t):
    """t > 0 lightens towards white, t < 0 darkens towards black."""
    return mix(c, "#ffffff", t) if t >= 0 else mix(c, "#000000", -t)


# ---------------------------------------------------------------- shapes
class Shape:
    def __init__(self, tag, attrs, pts, cmds=None):
        self.tag = tag
        self.attrs = attrs
        self.pts = pts  # points whose hull contains the shape
        self.cmds = cmds  # path commands or polygon points, kept for rescaling

    def scaled(self, cx, cy, k):
        """The same shape scaled by k about (cx, cy); outline widths stay as they are."""
        def P(x, y):
            return cx + (x - cx) * k, cy + (y - cy) * k
        a = dict(self.attrs)
        if self.tag == "path":
            cmds = []
            for c in self.cmds:
                nums = list(c[1:])
                for i in range(0, len(nums), 2):
                    nums[i], nums[i + 1] = P(nums[i], nums[i + 1])
                cmds.append((c[0],) + tuple(nums))
            a["d"] = " ".join(c[0] + " ".join(fmt(n) for n in c[1:]) for c in cmds)
            pts = [P(*p) for p in self.pts]
            return Shape("path", a, pts, cmds)
        if self.tag in ("polygon", "polyline"):
            q = [P(*p) for p in self.cmds]
            a["points"] = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in q)
            return Shape(self.tag, a, q, q)
        if self.tag in ("circle", "ellipse"):
            x, y = P(float(a["cx"]), float(a["cy"]))
            a["cx"], a["cy"] = fmt(x), fmt(y)
            for key in ("r", "rx", "ry"):
                if key in a:
                    a[key] = fmt(float(a[key]) * k)
        elif self.tag == "rect":
            x, y = P(float(a["x"]), float(a["y"]))
            a["x"], a["y"] = fmt(x), fmt(y)
            for key in ("width", "height", "rx", "ry"):
                if key in a:
                    a[key] = fmt(float(a[key]) * k)
        elif self.tag == "line":
            x1, y1 = P(float(a["x1"]), float(a["y1"]))
            x2, y2 = P(float(a["x2"]), float(a["y2"]))
            a.update(x1=fmt(x1), y1=fmt(y1), x2=fmt(x2), y2=fmt(y2))
        return Shape(self.tag, a, [P(*p) for p in self.pts], self.cmds)

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        sw = float(self.attrs.get("stroke-width", 0)) / 2 if "stroke" in self.attrs else 0
        return min(xs) - sw, min(ys) - sw, max(xs) + sw, max(ys) + sw

    def xml(self):
        a = " ".join(f'{k}="{v}"' for k, v in self.attrs.items() if v is not None)
        return f"<{self.tag} {a}/>"


def _style(fill=None, stroke=None, sw=None, op=None, join="round", cap=None, rule=None):
    d = {}
    d["fill"] = fill if fill is not None else "none"
    if rule:
        d["fill-rule"] = rule
    if stroke:
        d["stroke"] = stroke
        d["stroke-width"] = fmt(sw if sw is not None else 3.5)
        d["stroke-linejoin"] = join
        if cap:
            d["stroke-linecap"] = cap
    if op is not None and op < 1:
        d["opacity"] = fmt(op)
    return d


def path(cmds, **st):
    """cmds: list of tuples ('M',x,y) ('L',x,y) ('Q',x1,y1,x,y) ('C',...) ('Z',)."""
    parts, pts = [], []
    for c in cmds:
        op, nums = c[0], c[1:]
        parts.append(op + " ".join(fmt(n) for n in nums))
        for i in range(0, len(nums), 2):
            pts.append((nums[i], nums[i + 1]))
    a = {"d": " ".join(parts)}
    a.update(_style(**st))
    return Shape("path", a, pts, list(cmds))


def smooth(points, closed=True, tension=0.5):
    """Catmull-Rom through points, as a path command list of cubic segments."""
    n = len(points)
    cmds = [("M",) + tuple(points[0])]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        k = tension / 3.0 * 2
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 2, p1[1] + (p2[1] - p0[1]) * k / 2)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 2, p2[1] - (p3[1] - p1[1]) * k / 2)
        cmds.append(("C",) + c1 + c2 + tuple(p2))
    if closed:
        cmds.append(("Z",))
    return cmds


def blob(points, **st):
    return path(smooth(points, True), **st)


def curve(points, **st):
    return path(smooth(points, False), **st)


def poly(points, **st):
    a = {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)}
    a.update(_style(**st))
    return Shape("polygon", a, list(points), list(points))


def polyline(points, **st):
    a = {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)}
    a.update(_style(**st))
    return Shape("polyline", a, list(points), list(points))


def line(x1, y1, x2, y2, **st):
    a = {"x1": fmt(x1), "y1": fmt(y1), "x2": fmt(x2), "y2": fmt(y2)}
    a.update(_style(**st))
    return Shape("line", a, [(x1, y1), (x2, y2)])


def ellipse(cx, cy, rx, ry, **st):
    a = {"cx": fmt(cx), "cy": fmt(cy), "rx": fmt(rx), "ry": fmt(ry)}
    a.update(_style(**st))
    return Shape("ellipse", a, [(cx - rx, cy - ry), (cx + rx, cy + ry)])


def circle(cx, cy, r, **st):
    a = {"cx": fmt(cx), "cy": fmt(cy), "r": fmt(r)}
    a.update(_style(**st))
    return Shape("circle", a, [(cx - r, cy - r), (cx + r, cy + r)])


def rect(x, y, w, h, rx=0, **st):
    a = {"x": fmt(x), "y": fmt(y), "width": fmt(w), "height": fmt(h)}
    if rx:
        a["rx"] = fmt(rx)
        a["ry"] = fmt(rx)
    a.update(_style(**st))
    return Shape("rect", a, [(x, y), (x + w, y + h)])


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- gradients
class Grad:
    def __init__(self, gid, kind, stops, **geo):
        self.id = gid
        self.kind = kind
        self.stops = stops  # list of (offset, colour, opacity)
        self.geo = geo

    def ref(self):
        return f"url(#{self.id})"

    def xml(self, prefix=""):
        tag = "linearGradient" if self.kind == "linear" else "radialGradient"
        a = " ".join(f'{k.replace("_", "")}="{v}"' for k, v in self.geo.items())
        s = "".join(
            f'<stop offset="{fmt(o)}" stop-color="{c}"'
            + (f' stop-opacity="{fmt(op)}"' if op < 1 else "") + "/>"
            for o, c, op in self.stops)
        return f'<{tag} id="{prefix}{self.id}" {a}>{s}</{tag}>'


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    geo = dict(x1=fmt(x1), y1=fmt(y1), x2=fmt(x2), y2=fmt(y2))
    if units:
        geo["gradientUnits"] = units
    return Grad(gid, "linear", [s if len(s) == 3 else (s[0], s[1], 1) for s in stops], **geo)


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
    geo = dict(cx=fmt(cx), cy=fmt(cy), r=fmt(r))
    if fx is not None:
        geo["fx"] = fmt(fx)
        geo["fy"] = fmt(fy)
    if units:
        geo["gradientUnits"] = units
    return Grad(gid, "radial", [s if len(s) == 3 else (s[0], s[1], 1) for s in stops], **geo)


# ---------------------------------------------------------------- documents
class Drawing:
    """A list of shapes plus the gradients they use."""

    def __init__(self):
        self.shapes = []
        self.grads = {}

    def add(self, *shapes):
        self.shapes.extend(shapes)
        return self

    def scale_about(self, cx, cy, k):
        self.shapes = [s.scaled(cx, cy, k) for s in self.shapes]
        return self

    def grad(self, g):
        self.grads[g.id] = g
        return g.ref()

    def bbox(self):
        boxes = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def resolve_radials(self):
        """The game's rasteriser mishandles bounding-box gradients (it shifts them
        towards the last stop), so each shape that uses one gets its own copy in
        user space, fitted to the shape's bounds."""
        n = 0
        for s in self.shapes:
            ref = s.attrs.get("fill", "")
            if not ref.startswith("url(#"):
                continue
            g = self.grads.get(ref[5:-1])
            if g is None or "gradientUnits" in g.geo:
                continue
            x0, y0, x1, y1 = s.bbox()
            sw = float(s.attrs.get("stroke-width", 0)) / 2 if "stroke" in s.attrs else 0
            x0, y0, x1, y1 = x0 + sw, y0 + sw, x1 - sw, y1 - sw
            w, h = x1 - x0, y1 - y0
            geo = g.geo
            n += 1
            if g.kind == "radial":
                cx, cy, r = float(geo["cx"]), float(geo["cy"]), float(geo["r"])
                fx = float(geo.get("fx", cx))
                fy = float(geo.get("fy", cy))
                ng = rad(f"{g.id}_u{n}", g.stops, cx=x0 + cx * w, cy=y0 + cy * h,
                         r=r * (w + h) / 2, fx=x0 + fx * w, fy=y0 + fy * h,
                         units="userSpaceOnUse")
            else:
                ng = lin(f"{g.id}_u{n}", g.stops, x0 + float(geo["x1"]) * w,
                         y0 + float(geo["y1"]) * h, x0 + float(geo["x2"]) * w,
                         y0 + float(geo["y2"]) * h, units="userSpaceOnUse")
            self.grads[ng.id] = ng
            s.attrs["fill"] = ng.ref()

    def body_xml(self, prefix=""):
        self.resolve_radials()
        out = []
        for s in self.shapes:
            x = s.xml()
            if prefix:
                x = x.replace("url(#", f"url(#{prefix}")
            out.append(x)
        return "\n".join(out)

    def defs_xml(self, prefix=""):
        self.resolve_radials()
        used = " ".join(s.attrs.get("fill", "") + s.attrs.get("stroke", "") for s in self.shapes)
        self.grads = {k: g for k, g in self.grads.items() if f"url(#{k})" in used}
        if not self.grads:
            return ""
        return "<defs>" + "".join(g.xml(prefix) for g in self.grads.values()) + "</defs>"


def write_svg(path_out, w, h, drawing, offset=(0, 0), scale=1.0, comment=None):
    """Write drawing into a w x h canvas; offset/scale map drawing coords to pixels."""
    os.makedirs(os.path.dirname(path_out), exist_ok=True)
    w, h = int(round(w)), int(round(h))
    tx, ty = offset
    body = drawing.body_xml()
    if tx or ty or scale != 1.0:
        tr = f"translate({fmt(tx)} {fmt(ty)})"
        if scale != 1.0:
            tr += f" scale({fmt(scale)})"
        body = f'<g transform="{tr}">\n{body}\n</g>'
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n')
    c = f"<!-- {comment} -->\n" if comment else ""
    with open(path_out, "w") as f:
        f.write(head + c + drawing.defs_xml() + "\n" + body + "\n</svg>\n")
    return w, h
