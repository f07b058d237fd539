"""The desert canyon, the frozen tundra and the reef lagoon: the same five layers as the jungle
(sky, far land, middle, near, ground, plus the two plain swatches for tall windows) and the
arena's own scenery: props that may or may not be there, and the pillars and glints that the
decor generator lays out in arcs.

Layer sizes follow gen_arena.py (3200 px = 32 units wide at 100 px/unit). The props and the
decor are small drawings placed by the scene generator (scripts/scenes/arena_scenery.py).
"""

import math
import os
import random

from svgkit import (Drawing, circle, curve, ellipse, lin, line, path, poly, polyline, rad, rect,
                    shade, mix, star_points, write_svg)

import gen_arena
from gen_arena import FILL_PX, W, cloud, fill

FILES = []

DESERT = dict(
    name="desert",
    sky=[(0, "#4f8fd0"), (0.5, "#9cc8e8"), (0.82, "#f2dcb0"), (1, "#f8c88a")],
    sun=(2500, 300, 110, "#fff8d0", "#ffd080"), cloud="#fff4e4", cloud_shade="#e8cfb0",
    far=["#d7a07a", "#c2805a"], far_band="#e8b890", mid="#b8643c", mid_dark="#8a4628",
    mid_band="#d07a4a", near="#7a5a34", near_light="#a07a44", sand=["#e8c08a", "#d09a60",
                                                                   "#a8703e"],
    stone="#b07850", haze="#f0c8a0", birds="#6a4a3a")

TUNDRA = dict(
    name="tundra",
    sky=[(0, "#5a7ea8"), (0.5, "#a8c4dc"), (0.85, "#e4eef4"), (1, "#f4f0ea")],
    sun=(800, 520, 80, "#fffaf0", "#ffe0c0"), cloud="#f4f8fc", cloud_shade="#c8d6e4",
    far=["#9ab0c8", "#7a92ae"], far_band="#ffffff", mid="#2e4a48", mid_dark="#1c3432",
    mid_band="#f4f8fc", near="#dce8f2", near_light="#ffffff", sand=["#f4f8fc", "#cadbea",
                                                                    "#7e9cb8"],
    stone="#8a9aa8", haze="#dce8f0", birds="#3a4a5a")

LAGOON = dict(
    name="lagoon",
    sky=[(0, "#2a8ac8"), (0.5, "#78cce8"), (0.85, "#d4f4f0"), (1, "#f4f8d8")],
    sun=(1700, 220, 90, "#fffce0", "#ffe890"), cloud="#ffffff", cloud_shade="#c8e8f0",
    far=["#3a9aa8", "#2a7a8a"], far_band="#5ab8c0", mid="#3a7a3a", mid_dark="#24562a",
    mid_band="#6aa050", near="#2a6a4a", near_light="#4a9a5a", sand=["#f0dca8", "#d0b47a",
                                                                   "#8a7048"],
    stone="#9a9080", haze="#b8e8e8", birds="#2a5a6a", water="#3ab4c8", water_dark="#1a7a9a")


def out(root, rel, w, h, d, pivot, purpose):
    write_svg(os.path.join(root, "content", "art", rel), w, h, d)
    FILES.append((rel, w, h, pivot, purpose))


def ridge(base, amp, freq, ph, jag=0.0, rnd=None, step=50):
    """Points of a skyline from x = 0 to W: a slow swell plus optional jagged noise."""
    pts = []
    for x in range(0, W + 1, step):
        y = base - amp * math.sin(x / W * 2 * math.pi * freq + ph) - amp * 0.3 * math.sin(x / 210.0 + ph)
        if jag and rnd:
            y -= rnd.uniform(0, jag)
        pts.append((x, y))
    return pts


def closed(pts, bottom):
    return [("M", 0, bottom)] + [("L",) + p for p in pts] + [("L", W, bottom), ("Z",)]


def sky(pal, extra=None):
    d = Drawing()
    d.add(rect(0, 0, W, 1080, fill=d.grad(lin("sky", pal["sky"]))))
    sx, sy, sr, c1, c2 = pal["sun"]
    glow = d.grad(rad("glow", [(0, c1, 0.9), (0.4, c2, 0.3), (1, c2, 0)]))
    d.add(circle(sx, sy, min(sr * 3.2, sy - 4), fill=glow))
    d.add(circle(sx, sy, sr, fill=d.grad(rad("sun", [(0, "#ffffff"), (0.6, c1), (1, c2)]))))
    if extra:
        extra(d)
    rnd = random.Random(17)
    for k in range(7):
        x = 250 + k * 440 + rnd.randint(-80, 80)
        d.add(*cloud(d, x, 160 + rnd.randint(0, 260), 0.6 + rnd.random() * 0.7, pal))
    return d


def aurora(d):
    """Pale green and violet veils high over the tundra."""
    for k, (col, y0, amp) in enumerate((("#9ef0c8", 120, 40), ("#b8a8f0", 200, 30))):
        g = d.grad(lin(f"aur{k}", [(0, col, 0.0), (0.4, col, 0.45), (1, col, 0.0)]))
        pts = [(x, y0 + amp * math.sin(x / 380.0 + k)) for x in range(0, W + 1, 80)]
        cmds = [("M", 0, y0 + 160)] + [("L", x, y) for x, y in pts] + [("L", W, y0 + 160), ("Z",)]
        d.add(path(cmds, fill=g))


# ------------------------------------------------------------------------------ desert
def desert_far(pal):
    H = 560
    d = Drawing()
    rnd = random.Random(21)
    # distant plateau, flat-topped, one long band
    pts = []
    x = 0
    while x <= W:
        top = 250 + rnd.randint(-30, 40)
        span = rnd.randint(200, 420)
        pts += [(x, top + 70), (x + 40, top), (x + span - 40, top), (x + span, top + 70)]
        x += span
    d.add(path([("M", 0, H)] + [("L",) + p for p in pts] + [("L", W, H), ("Z",)],
               fill=d.grad(lin("p0", [(0, pal["far"][0]), (1, shade(pal["far"][0], -0.15))]))))
    # buttes in front: steep sides, flat caps, strata lines
    for k in range(7):
        cx = 180 + k * 470 + rnd.randint(-60, 60)
        w = rnd.randint(160, 300)
        top = 300 + rnd.randint(0, 80)
        g = d.grad(lin(f"b{k}", [(0, pal["far"][1]), (1, shade(pal["far"][1], -0.25))], 0, 0, 1, 0))
        d.add(path([("M", cx - w, H), ("L", cx - w * 0.55, top + 40), ("L", cx - w * 0.45, top),
                    ("L", cx + w * 0.45, top), ("L", cx + w * 0.55, top + 40), ("L", cx + w, H),
                    ("Z",)], fill=g))
        for j in range(1, 4):
            y = top + j * (H - top) / 4.5
            d.add(line(cx - w * (0.5 + j * 0.1), y, cx + w * (0.5 + j * 0.1), y,
                       stroke=pal["far_band"], sw=5, op=0.5))
    d.add(rect(0, H - 70, W, 70, fill=pal["haze"], op=0.5))
    return d, H


def desert_mid(pal):
    H = 520
    d = Drawing()
    rnd = random.Random(23)
    pal = dict(pal, mid=mix(pal["mid"], pal["haze"], 0.25), mid_dark=mix(pal["mid_dark"], pal["haze"], 0.25))
    # canyon walls at both sides, low rubble between: the fighters stand in the canyon's floor
    for side in (-1, 1):
        x0 = 0 if side < 0 else W
        pts = [(x0, H)]
        for k in range(0, 9):
            t = k / 8.0
            x = x0 - side * (t * 760)
            y = 60 + t * t * 340 + rnd.randint(-16, 16)
            pts.append((x, y))
        pts.append((x0 - side * 820, H))
        g = d.grad(lin(f"w{side}", [(0, pal["mid"]), (1, pal["mid_dark"])]))
        d.add(poly(pts, fill=g, stroke=pal["mid_dark"], sw=4))
        for j in range(6):
            y = 120 + j * 62
            d.add(line(x0, y, x0 - side * (700 - j * 40) * (0.3 + 0.7 * (y / H)), y + 6,
                       stroke=pal["mid_band"], sw=6, op=0.55))
    # a rock arch in the middle distance
    ax = 1600
    d.add(path([("M", ax - 330, H), ("L", ax - 300, 240), ("Q", ax - 260, 150, ax - 120, 140),
                ("L", ax + 120, 140), ("Q", ax + 260, 150, ax + 300, 240), ("L", ax + 330, H),
                ("L", ax + 190, H), ("L", ax + 180, 330), ("Q", ax, 200, ax - 180, 330),
                ("L", ax - 190, H), ("Z",)],
               fill=d.grad(lin("arch", [(0, pal["mid_band"]), (1, pal["mid"])])),
               stroke=pal["mid_dark"], sw=4))
    for j in range(3):
        y = 190 + j * 40
        d.add(line(ax - 280 + j * 6, y, ax - 190, y + 4, stroke=pal["mid_dark"], sw=3, op=0.5))
        d.add(line(ax + 190, y + 4, ax + 280 - j * 6, y, stroke=pal["mid_dark"], sw=3, op=0.5))
    # dry cycads and shrubs on the floor
    for x in range(300, W, 380):
        dry_shrub(d, x + rnd.randint(-60, 60), H, 1.0 + rnd.random() * 0.5, pal["near_light"], pal["near"])
    return d, H


def dry_shrub(d, x, base, s, col, dark):
    for k, ang in enumerate((-150, -125, -100, -80, -55, -30)):
        a = math.radians(ang)
        ln = (50 + 14 * (k % 3)) * s
        ex, ey = x + math.cos(a) * ln, base + math.sin(a) * ln
        d.add(line(x, base, ex, ey, stroke=dark, sw=4 * s, cap="round"))
        for j in (0.5, 0.8):
            px, py = x + (ex - x) * j, base + (ey - base) * j
            d.add(line(px, py, px + math.cos(a + 0.8) * 14 * s, py + math.sin(a + 0.8) * 14 * s,
                       stroke=col, sw=3 * s, cap="round"))


def desert_near(pal):
    H = 260
    d = Drawing()
    rnd = random.Random(25)
    for x in range(60, W, 170):
        cx = x + rnd.randint(-50, 50)
        r = rnd.randint(30, 70)
        d.add(path([("M", cx - r * 1.4, H), ("Q", cx - r, H - r * 1.3, cx, H - r * 1.1),
                    ("Q", cx + r * 1.1, H - r * 1.2, cx + r * 1.5, H), ("Z",)],
                   fill=pal["stone"], stroke=shade(pal["stone"], -0.4), sw=3))
        d.add(ellipse(cx - r * 0.3, H - r * 0.8, r * 0.4, r * 0.15, fill="#ffffff", op=0.25))
    for x in range(0, W, 110):
        dry_shrub(d, x + rnd.randint(-30, 30), H, 0.7 + rnd.random() * 0.3, pal["near_light"], pal["near"])
    return d, H


def ground(pal, seed, cracks=True, top=None):
    H = 320
    d = Drawing()
    s0, s1, s2 = pal["sand"]
    d.add(rect(0, 0, W, H, fill=d.grad(lin("earth", [(0, s0), (0.45, s1), (1, s2)]))))
    rnd = random.Random(seed)
    for k in range(4):
        y = 70 + k * 60
        pts = [(x, y + 7 * math.sin(x / 160.0 + k * 1.3)) for x in range(0, W + 1, 100)]
        d.add(polyline(pts, stroke=shade(s1, -0.15), sw=5, op=0.5))
    if cracks:
        for k in range(24):
            x, y = rnd.randint(0, W), rnd.randint(30, 140)
            pts = [(x, y)]
            for _ in range(4):
                x += rnd.randint(-30, 30)
                y += rnd.randint(8, 24)
                pts.append((x, y))
            d.add(polyline(pts, stroke=shade(s1, -0.35), sw=2.5, op=0.7))
    for k in range(60):
        x, y = rnd.randint(0, W), rnd.randint(50, H - 10)
        r = rnd.randint(4, 12)
        d.add(ellipse(x, y, r * 1.4, r, fill=pal["stone"], stroke=shade(pal["stone"], -0.4), sw=2))
    if top:
        top(d, rnd)
    else:
        d.add(rect(0, 0, W, 8, fill=shade(s0, 0.35)))
        d.add(rect(0, 8, W, 6, fill=shade(s0, -0.1), op=0.6))
    return d, H


# ------------------------------------------------------------------------------ tundra
def tundra_far(pal):
    H = 600
    d = Drawing()
    rnd = random.Random(31)
    for i, (col, base, amp, n) in enumerate(((pal["far"][0], 230, 120, 9), (pal["far"][1], 330, 90, 12))):
        pts = []
        step = W / n
        for k in range(n + 1):
            x = k * step
            pts.append((x - step * 0.5, base + amp * 0.6 + rnd.randint(-20, 20)))
            pts.append((x, base - amp * (0.5 + rnd.random() * 0.6)))
        g = d.grad(lin(f"m{i}", [(0, shade(col, 0.1)), (1, shade(col, -0.15))]))
        d.add(path([("M", 0, H)] + [("L",) + p for p in pts] + [("L", W, H), ("Z",)], fill=g))
        # snow caps: the upper third of every peak
        for k in range(1, len(pts) - 1, 2):
            px, py = pts[k]
            lx, ly = pts[k - 1]
            rx, ry = pts[k + 1]
            t = 0.35
            a = (px + (lx - px) * t, py + (ly - py) * t)
            b = (px + (rx - px) * t, py + (ry - py) * t)
            d.add(poly([(px, py), b, (b[0] - 14, b[1] - 16), ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 6),
                        (a[0] + 14, a[1] - 14), a], fill=pal["far_band"], op=0.92))
    d.add(rect(0, H - 90, W, 90, fill=pal["haze"], op=0.6))
    return d, H


def fir(d, x, base, h, pal):
    w = h * 0.42
    d.add(rect(x - h * 0.03, base - h * 0.16, h * 0.06, h * 0.16, fill="#3a2a22"))
    for k in range(4):
        t0 = 0.12 + k * 0.2
        y = base - h * t0
        ww = w * (1 - k * 0.22)
        top = base - h * (t0 + 0.34)
        d.add(poly([(x - ww, y), (x, top), (x + ww, y)], fill=pal["mid"], stroke=pal["mid_dark"], sw=3))
        # snow resting on each tier
        d.add(path([("M", x - ww * 0.55, y - (y - top) * 0.45), ("L", x, top + 4),
                    ("L", x + ww * 0.55, y - (y - top) * 0.45),
                    ("Q", x + ww * 0.2, y - (y - top) * 0.3, x, y - (y - top) * 0.42),
                    ("Q", x - ww * 0.2, y - (y - top) * 0.3, x - ww * 0.55, y - (y - top) * 0.45),
                    ("Z",)], fill=pal["mid_band"]))


def tundra_mid(pal):
    H = 600
    d = Drawing()
    rnd = random.Random(33)
    pal = dict(pal, mid=mix(pal["mid"], pal["haze"], 0.3), mid_dark=mix(pal["mid_dark"], pal["haze"], 0.3))
    d.add(path(closed(ridge(H - 110, 30, 3, 0.4), H), fill=mix(pal["near"], pal["haze"], 0.3)))
    for x in range(120, W, 240):
        fir(d, x + rnd.randint(-70, 70), H - 60 - rnd.randint(0, 40), 260 + rnd.randint(0, 200), pal)
    d.add(path(closed(ridge(H - 50, 18, 5, 1.2), H), fill=pal["near"]))
    return d, H


def tundra_near(pal):
    H = 240
    d = Drawing()
    rnd = random.Random(35)
    for x in range(0, W + 1, 140):
        cx = x + rnd.randint(-40, 40)
        r = rnd.randint(50, 90)
        d.add(ellipse(cx, H, r * 1.6, r, fill=pal["near"], stroke=shade(pal["near"], -0.15), sw=3))
        d.add(ellipse(cx - r * 0.4, H - r * 0.6, r * 0.6, r * 0.2, fill=pal["near_light"], op=0.8))
    for x in range(90, W, 330):
        cx = x + rnd.randint(-40, 40)
        crystal(d, cx, H - 20, 0.8 + rnd.random() * 0.5)
    return d, H


def crystal(d, x, base, s, col="#bfe8ff", dark="#5a9ac8"):
    for ang, ln in ((-90, 90), (-120, 60), (-60, 66), (-140, 40), (-40, 44)):
        a = math.radians(ang)
        ex, ey = x + math.cos(a) * ln * s, base + math.sin(a) * ln * s
        nx, ny = -math.sin(a) * 11 * s, math.cos(a) * 11 * s
        d.add(poly([(x + nx, base + ny), (ex + nx * 0.6, ey + ny * 0.6), (ex + math.cos(a) * 16 * s,
                                                                         ey + math.sin(a) * 16 * s),
                    (ex - nx * 0.6, ey - ny * 0.6), (x - nx, base - ny)],
                   fill=col, stroke=dark, sw=2.5, op=0.92))
        d.add(line(x, base, ex, ey, stroke="#ffffff", sw=2, op=0.7))


def snow_top(pal):
    def top(d, rnd):
        pts = [(0, 0), (W, 0)]
        x = W
        while x > 0:
            pts.append((x, 18 + rnd.randint(0, 10)))
            x -= 60
        pts.append((0, 20))
        d.add(poly(pts, fill="#ffffff"))
        d.add(rect(0, 0, W, 6, fill="#ffffff"))
        for k in range(30):
            x = rnd.randint(0, W)
            d.add(line(x, 40 + rnd.randint(0, 60), x + rnd.randint(40, 120), 50 + rnd.randint(0, 60),
                       stroke="#a8c8e8", sw=3, op=0.6))
    return top


# ------------------------------------------------------------------------------ lagoon
def lagoon_far(pal):
    H = 520
    d = Drawing()
    rnd = random.Random(41)
    # the open sea to the horizon, islands on it
    d.add(rect(0, 300, W, H - 300, fill=d.grad(lin("sea", [(0, shade(pal["water"], 0.25)), (1, pal["water"])]))))
    for k in range(5):
        cx = 300 + k * 680 + rnd.randint(-100, 100)
        w = rnd.randint(160, 300)
        h = rnd.randint(80, 170)
        d.add(path([("M", cx - w, 305), ("Q", cx - w * 0.4, 300 - h, cx, 300 - h),
                    ("Q", cx + w * 0.5, 300 - h * 0.9, cx + w, 305), ("Z",)],
                   fill=pal["far"][k % 2]))
    # a sea stack volcano, far and pale
    vx = 2350
    d.add(path([("M", vx - 300, 305), ("L", vx - 60, 150), ("L", vx + 40, 150), ("L", vx + 320, 305), ("Z",)],
               fill=mix(pal["far"][1], pal["haze"], 0.4)))
    d.add(circle(vx, 120, 34, fill="#ffffff", op=0.6), circle(vx + 40, 90, 40, fill="#ffffff", op=0.45))
    for k in range(14):
        y = 320 + k * 14
        x = rnd.randint(0, W)
        d.add(line(x, y, x + rnd.randint(80, 240), y, stroke="#ffffff", sw=3, op=0.35))
    # the reef's far shore: a green band that the middle layer stands on
    d.add(path(closed(ridge(H - 60, 16, 4, 0.8), H), fill=mix(pal["mid"], pal["haze"], 0.35)))
    return d, H


def palm(d, x, base, h, pal, lean):
    gen_arena.palm(d, x, base, h, dict(pal, trunk="#8a6a44", leaf=pal["mid"], leaf_dark=pal["mid_dark"]),
                   lean=lean)


def mangrove(d, x, base, s, pal):
    # roots arching into the water, a round crown
    for k in range(-3, 4):
        d.add(path([("M", x + k * 6 * s, base - 90 * s), ("Q", x + k * 26 * s, base - 60 * s,
                                                          x + k * 30 * s, base)],
                   stroke="#5a4030", sw=5 * s))
    d.add(rect(x - 8 * s, base - 170 * s, 16 * s, 90 * s, fill="#5a4030"))
    for (dx, dy, r) in ((-50, -190, 60), (30, -210, 70), (0, -250, 60), (70, -180, 50), (-80, -170, 44)):
        d.add(circle(x + dx * s, base + dy * s, r * s, fill=pal["mid"], stroke=pal["mid_dark"], sw=3))


def lagoon_mid(pal):
    H = 640
    d = Drawing()
    rnd = random.Random(43)
    pal = dict(pal, mid=mix(pal["mid"], pal["haze"], 0.2), mid_dark=mix(pal["mid_dark"], pal["haze"], 0.2))
    d.add(rect(0, H - 70, W, 70, fill=d.grad(lin("shallow", [(0, pal["water"]), (1, pal["water_dark"])]))))
    for x in range(150, W, 520):
        palm(d, x + rnd.randint(-60, 60), H - 40, 360 + rnd.randint(0, 140), pal, rnd.uniform(-0.3, 0.3))
    for x in range(420, W, 640):
        mangrove(d, x + rnd.randint(-50, 50), H - 30, 1.0 + rnd.random() * 0.4, pal)
    # reflections: light lines on the shallows
    for k in range(30):
        x = rnd.randint(0, W)
        y = H - 60 + rnd.randint(0, 50)
        d.add(line(x, y, x + rnd.randint(30, 110), y, stroke="#ffffff", sw=3, op=0.4))
    return d, H


def lagoon_near(pal):
    H = 260
    d = Drawing()
    rnd = random.Random(45)
    for x in range(20, W, 90):
        cx = x + rnd.randint(-30, 30)
        for k in range(5):
            a = math.radians(-90 + (k - 2) * 12 + rnd.randint(-6, 6))
            ln = 120 + rnd.randint(0, 90)
            d.add(path([("M", cx - 5, H), ("Q", cx + math.cos(a) * ln * 0.5, H + math.sin(a) * ln * 0.6,
                                          cx + math.cos(a) * ln, H + math.sin(a) * ln),
                        ("Q", cx + math.cos(a) * ln * 0.5 + 8, H + math.sin(a) * ln * 0.5, cx + 5, H), ("Z",)],
                       fill=pal["near_light"] if k % 2 else pal["near"]))
        if rnd.random() < 0.35:  # a cattail head
            d.add(ellipse(cx + 4, H - 150 - rnd.randint(0, 40), 8, 24, fill="#6a4428"))
    return d, H


def wet_top(pal):
    def top(d, rnd):
        # lapping water over the sandbar's edge, with a foam line
        pts = [(0, 0), (W, 0)] + [(x, 16 + 6 * math.sin(x / 70.0)) for x in range(W, -1, -40)]
        d.add(poly(pts, fill=pal["water"], op=0.85))
        d.add(polyline([(x, 14 + 6 * math.sin(x / 70.0)) for x in range(0, W + 1, 40)],
                       stroke="#ffffff", sw=5, op=0.8))
        d.add(rect(0, 0, W, 5, fill="#e8fcff"))
        for k in range(20):
            x = rnd.randint(0, W)
            d.add(ellipse(x, 60 + rnd.randint(0, 120), 14, 8, fill="#fff0e0", stroke="#c8a878", sw=2))
    return top


# ------------------------------------------------------------------------------ props
def skull(s=1.0):
    d = Drawing()
    c, dk = "#efe4c8", "#7a6040"
    d.add(path([("M", 20, 120), ("Q", 10, 60, 60, 40), ("L", 150, 34), ("Q", 210, 40, 220, 96),
                ("L", 200, 120), ("Z",)], fill=c, stroke=dk, sw=4))
    d.add(path([("M", 150, 38), ("Q", 170, 0, 200, 6), ("Q", 180, 20, 176, 44), ("Z",)], fill=c, stroke=dk, sw=4))
    d.add(path([("M", 100, 40), ("Q", 106, 8, 130, 4), ("Q", 118, 22, 122, 40), ("Z",)], fill=c, stroke=dk, sw=4))
    d.add(ellipse(120, 76, 20, 15, fill="#4a3424"), ellipse(60, 86, 12, 9, fill="#4a3424"))
    d.add(path([("M", 30, 118), ("L", 200, 118)], stroke=dk, sw=3))
    return d, 240, 130


def rock_stack(col="#b07850"):
    d = Drawing()
    dk = shade(col, -0.4)
    for (x, y, rx, ry) in ((90, 150, 80, 40), (84, 92, 56, 30), (96, 48, 36, 24)):
        d.add(ellipse(x, y, rx, ry, fill=col, stroke=dk, sw=4))
        d.add(ellipse(x - rx * 0.3, y - ry * 0.4, rx * 0.4, ry * 0.22, fill="#ffffff", op=0.3))
    return d, 180, 192


def perched_flyer(col="#6a4a3a"):
    """A small pterosaur resting on a boulder, wings folded."""
    d, w, h = rock_stack("#a06a48")
    d.add(path([("M", 70, 34), ("Q", 96, -6, 126, 8), ("L", 160, 2), ("L", 130, 20), ("Q", 118, 40, 96, 40),
                ("Z",)], fill=col, stroke=shade(col, -0.4), sw=3))
    d.add(path([("M", 120, 6), ("L", 108, -14), ("L", 128, 2)], fill=col))
    d.add(circle(128, 10, 3, fill="#ffffff"))
    return d, w, h


def nest():
    d = Drawing()
    d.add(ellipse(110, 110, 100, 30, fill="#8a7050", stroke="#5a4430", sw=4))
    for x, y in ((70, 84), (110, 76), (150, 86), (92, 64)):
        d.add(ellipse(x, y, 22, 30, fill="#f4ecdc", stroke="#9a8a70", sw=3))
        d.add(circle(x - 6, y - 8, 4, fill="#c8b8a0"))
    for k in range(10):
        d.add(line(14 + k * 20, 100 + (k % 3) * 6, 40 + k * 20, 128, stroke="#5a4430", sw=3))
    d.add(path([("M", 20, 108), ("Q", 110, 90, 200, 108)], stroke="#ffffff", sw=10, cap="round"))
    return d, 220, 140


def ice_cluster():
    d = Drawing()
    crystal(d, 100, 170, 1.5)
    d.add(ellipse(100, 170, 90, 14, fill="#ffffff"))
    return d, 200, 184


def frozen_log():
    d = Drawing()
    d.add(rect(10, 50, 260, 60, rx=28, fill="#6a4a34", stroke="#3a2a1c", sw=4))
    d.add(ellipse(250, 80, 22, 30, fill="#a07a54", stroke="#3a2a1c", sw=3))
    for k in range(4):
        d.add(line(40 + k * 50, 60, 70 + k * 50, 100, stroke="#3a2a1c", sw=3))
    d.add(path([("M", 14, 60), ("Q", 40, 30, 140, 36), ("Q", 240, 30, 262, 60), ("Q", 140, 56, 14, 60), ("Z",)],
               fill="#ffffff"))
    for x in (60, 120, 190):
        d.add(poly([(x - 6, 108), (x, 132), (x + 6, 108)], fill="#cfeeff", stroke="#6aa0c8", sw=2))
    return d, 280, 136


def driftwood():
    d = Drawing()
    d.add(path([("M", 10, 80), ("Q", 80, 50, 200, 64), ("L", 250, 30), ("L", 240, 70), ("Q", 150, 96, 10, 96),
                ("Z",)], fill="#b8a488", stroke="#6a5a44", sw=4))
    for k in range(3):
        d.add(path([("M", 40 + k * 50, 78), ("Q", 80 + k * 50, 70, 110 + k * 50, 76)], stroke="#6a5a44", sw=2.5))
    return d, 260, 100


def shells():
    d = Drawing()
    for (x, y, s, col) in ((50, 70, 1.0, "#f8c8b0"), (110, 78, 0.8, "#f0e0c8"), (150, 70, 0.9, "#e8a8a0")):
        d.add(path([("M", x - 30 * s, y), ("Q", x, y - 56 * s, x + 30 * s, y), ("Z",)], fill=col,
                   stroke=shade(col, -0.4), sw=3))
        for k in (-2, -1, 0, 1, 2):
            d.add(line(x, y, x + k * 12 * s, y - 34 * s + abs(k) * 6 * s, stroke=shade(col, -0.35), sw=2))
    return d, 200, 84


def turtle():
    d = Drawing()
    d.add(ellipse(120, 80, 80, 44, fill="#5a8a4a", stroke="#2a4a24", sw=4))
    for (x, y) in ((90, 66), (130, 58), (150, 86), (100, 96)):
        d.add(ellipse(x, y, 18, 12, fill="#7aa860", stroke="#2a4a24", sw=2))
    d.add(ellipse(214, 84, 26, 18, fill="#8ab070", stroke="#2a4a24", sw=3))
    d.add(circle(222, 78, 4, fill="#1a1a1a"))
    for x in (60, 170):
        d.add(ellipse(x, 118, 22, 10, fill="#8ab070", stroke="#2a4a24", sw=3))
    return d, 250, 130


def cycad_prop(pal):
    d = Drawing()
    gen_arena.cycad(d, 120, 230, 1.0, dict(trunk="#8a6a44", leaf=pal["near_light"], leaf_dark=pal["near"]))
    return d, 240, 240


# ------------------------------------------------------------------------------ decor
def pillar(col, band, dark, snow=None, tall=800, w=260):
    """A free-standing pillar for the decor generator: its origin (pivot) at the bottom middle,
    its top 8 units up; the anchors of the coin arcs sit on the top's two corners."""
    d = Drawing()
    top = 60
    cx = w / 2
    g = d.grad(lin("pl", [(0, shade(col, 0.15)), (1, shade(col, -0.25))], 0, 0, 1, 0))
    d.add(path([("M", cx - w * 0.36, tall), ("L", cx - w * 0.28, top + 120), ("L", cx - w * 0.46, top + 30),
                ("L", cx - w * 0.5, top), ("L", cx + w * 0.5, top), ("L", cx + w * 0.44, top + 36),
                ("L", cx + w * 0.26, top + 130), ("L", cx + w * 0.36, tall), ("Z",)], fill=g, stroke=dark, sw=5))
    for k in range(1, 7):
        y = top + k * (tall - top) / 7
        d.add(line(cx - w * 0.34, y, cx + w * 0.34, y + 8, stroke=band, sw=6, op=0.6))
    if snow:
        d.add(path([("M", cx - w * 0.52, top + 4), ("Q", cx, top - 44, cx + w * 0.52, top + 4),
                    ("Q", cx + w * 0.3, top + 26, cx + w * 0.1, top + 14), ("Q", cx - w * 0.2, top + 30,
                                                                         cx - w * 0.52, top + 4),
                    ("Z",)], fill=snow))
    return d, w, tall


def glint(col, dark):
    d = Drawing()
    d.add(circle(40, 40, 34, fill=d.grad(rad("halo", [(0, col, 0.8), (1, col, 0)]))))
    d.add(poly(star_points(40, 40, 26, 10, 4, -90), fill=col, stroke=dark, sw=3))
    d.add(circle(34, 34, 5, fill="#ffffff", op=0.9))
    return d, 80, 80


def pearl():
    d = Drawing()
    d.add(circle(40, 40, 30, fill=d.grad(rad("pearl", [(0, "#ffffff"), (0.6, "#e8f0ff"), (1, "#a8c0e0")], 0.4, 0.35)),
                 stroke="#7a90b8", sw=3))
    d.add(ellipse(30, 28, 9, 6, fill="#ffffff"))
    return d, 80, 80


LANDS = {
    "desert": dict(pal=DESERT, far=desert_far, mid=desert_mid, near=desert_near, sky=None,
                   ground=lambda p: ground(p, 27)),
    "tundra": dict(pal=TUNDRA, far=tundra_far, mid=tundra_mid, near=tundra_near, sky=aurora,
                   ground=lambda p: ground(p, 37, cracks=False, top=snow_top(p))),
    "lagoon": dict(pal=LAGOON, far=lagoon_far, mid=lagoon_mid, near=lagoon_near, sky=None,
                   ground=lambda p: ground(p, 47, cracks=False, top=wet_top(p))),
}

# Props and decor of each arena: file stem → drawing function. The scene generator places them.
PROPS = {
    "desert": {"skull": lambda: skull(), "rocks": lambda: rock_stack(),
               "flyer": lambda: perched_flyer(), "cycad": lambda: cycad_prop(DESERT)},
    "tundra": {"nest": nest, "ice": ice_cluster, "log": frozen_log,
               "rocks": lambda: rock_stack(TUNDRA["stone"])},
    "lagoon": {"driftwood": driftwood, "shells": shells, "turtle": turtle,
               "cycad": lambda: cycad_prop(LAGOON)},
}
DECOR = {
    "desert": dict(pillar=lambda: pillar("#c0764a", "#e09a6a", "#7a4028"),
                   coin=lambda: glint("#ffb838", "#a0601a")),
    "tundra": dict(pillar=lambda: pillar("#9ac4e0", "#e4f4ff", "#4a7aa0", snow="#ffffff"),
                   coin=lambda: glint("#e8f8ff", "#6aa8d8")),
    "lagoon": dict(pillar=lambda: pillar("#7a8a80", "#a8b8a8", "#3a4a44", snow="#4a9a4a"),
                   coin=pearl),
}


def build(root, key, land):
    pal = land["pal"]
    base = f"arena/{key}/"
    out(root, base + "sky_top.svg", FILL_PX, FILL_PX, fill(pal["sky"][0][1]), (0.5, 0.0),
        "the sky's top colour, stretched above the sky for tall windows")
    out(root, base + "bedrock.svg", FILL_PX, FILL_PX, fill(pal["sand"][-1]), (0.5, 1.0),
        "the ground's deepest colour, stretched below the ground for tall windows")
    out(root, base + "sky.svg", W, 1080, sky(pal, land["sky"]), (0.5, 0.0), "sky backdrop")
    for layer, fn, what in (("hills_far", land["far"], "far land, bottom on the ground line"),
                            ("trees_mid", land["mid"], "middle distance behind the fighters"),
                            ("foliage_near", land["near"], "near edge just behind the fighters")):
        d, h = fn(pal)
        out(root, base + layer + ".svg", W, h, d, (0.5, 0.0), what)
    d, h = land["ground"](pal)
    out(root, base + "ground.svg", W, h, d, (0.5, 1.0), "ground strip; its top edge is the walking surface y = 0")
    for stem, fn in PROPS[key].items():
        d, w, h = fn()
        out(root, base + "props/" + stem + ".svg", w, h, d, (0.5, 0.0), "prop that may or may not be there")
    for stem, fn in DECOR[key].items():
        d, w, h = fn()
        what = "decor pillar, bottom middle; arcs run between its top corners" if stem == "pillar" \
            else "one glint of the decor's arcs"
        out(root, base + "decor/" + stem + ".svg", w, h, d, (0.5, 0.0) if stem == "pillar" else (0.5, 0.5),
            what)


def main(root):
    for key, land in LANDS.items():
        build(root, key, land)
    return FILES
