"""Layered side-view arenas: sky, far hills with volcano, mid trees, near foliage, ground.

All layers are 3200 px wide (32 world units at 100 px/unit) so they cover a
30-unit arena; the scene places them with their bottom edges on the ground
line (the ground's top edge is the walking surface) and may scroll them at
different rates for depth.
"""

import math
import os
import random

from svgkit import (Drawing, blob, circle, curve, ellipse, lin, line, path, poly, polyline,
                    rad, rect, shade, mix, write_svg)

W = 3200
FILES = []

JUNGLE = dict(
    name="jungle",
    sky=[(0, "#3f94d8"), (0.55, "#9fd6f0"), (0.85, "#e8f4e0"), (1, "#fbe7b8")],
    sun=(2350, 250, 95, "#fff5b0", "#ffe070"), cloud="#ffffff", cloud_shade="#d6e6f2",
    hills=["#9cc0b4", "#86b09c"], volcano="#8a9a98", volcano_dark="#6a7a78", lava="#ff8a30",
    smoke="#dfe6e8", trunk="#7a5636", leaf="#3f8a32", leaf_dark="#2a6424",
    near="#24561e", near_light="#3c7a2c", grass="#5aa83a", grass_dark="#3a7a24",
    earth=["#9a6a3e", "#70482a", "#4a2e1a"], stone="#8a8278", birds="#35506a", haze="#c4e4e0")

DUSK = dict(
    name="volcano_dusk",
    sky=[(0, "#2a1f4a"), (0.45, "#7a3a6a"), (0.75, "#e0704a"), (1, "#ffc070")],
    sun=(900, 640, 120, "#ffd08a", "#ff8a40"), cloud="#f0a080", cloud_shade="#a05070",
    hills=["#5a3a5a", "#4a2e48"], volcano="#3a2630", volcano_dark="#261820", lava="#ff6a1a",
    smoke="#5a4650", trunk="#3a2420", leaf="#2e3a2a", leaf_dark="#1e281c",
    near="#1a1e16", near_light="#2c3424", grass="#4a6a2a", grass_dark="#2e461a",
    earth=["#6a3e2a", "#4a2a1c", "#2a1610"], stone="#5a4a44", birds="#1e1420", haze="#7a4a6a")


def out(root, rel, w, h, d, pivot, purpose):
    write_svg(os.path.join(root, "content", "art", rel), w, h, d)
    FILES.append((rel, w, h, pivot, purpose))


def cloud(d, x, y, s, pal):
    sh = []
    for (dx, dy, r) in ((-60, 10, 34), (-25, -12, 44), (20, -20, 50), (62, 0, 38), (0, 12, 40)):
        sh.append(circle(x + dx * s, y + dy * s, r * s, fill=pal["cloud"]))
    sh.insert(0, ellipse(x, y + 26 * s, 100 * s, 22 * s, fill=pal["cloud_shade"]))
    return sh


def sky(pal):
    d = Drawing()
    g = d.grad(lin("sky", pal["sky"]))
    d.add(rect(0, 0, W, 1080, fill=g))
    sx, sy, sr, c1, c2 = pal["sun"]
    glow = d.grad(rad("glow", [(0, c1, 0.9), (0.4, c2, 0.35), (1, c2, 0)]))
    # The glow fades out before the sky's top edge, where a tall window carries the sky on as
    # a plain colour: a glow cut by that edge would show as a hard line.
    d.add(circle(sx, sy, min(sr * 3.2, sy - 4), fill=glow))
    disc = d.grad(rad("sun", [(0, "#ffffff"), (0.6, c1), (1, c2)]))
    d.add(circle(sx, sy, sr, fill=disc))
    rnd = random.Random(7)
    for k in range(9):
        x = 150 + k * 360 + rnd.randint(-60, 60)
        y = 140 + rnd.randint(0, 300)
        d.add(*cloud(d, x, y, 0.8 + rnd.random() * 0.9, pal))
    # a few flying reptiles far away
    for (x, y, s) in ((600, 300, 1.0), (680, 340, 0.7), (1900, 220, 0.8), (2800, 380, 0.6)):
        d.add(path([("M", x - 30 * s, y), ("Q", x - 14 * s, y - 14 * s, x, y + 2 * s),
                    ("Q", x + 14 * s, y - 14 * s, x + 30 * s, y), ("Q", x + 14 * s, y - 6 * s, x, y + 8 * s),
                    ("Q", x - 14 * s, y - 6 * s, x - 30 * s, y), ("Z",)], fill=pal["birds"], op=0.7))
    return d


def hills(pal):
    H = 560
    d = Drawing()
    for i, (col, base, amp, ph) in enumerate(((pal["hills"][0], 300, 70, 0.3),
                                              (pal["hills"][1], 380, 50, 1.7))):
        pts = [(0, H)]
        for k in range(0, 33):
            x = k * 100
            y = base - amp * math.sin(x / 3200 * 2 * math.pi * 3 + ph) - 25 * math.sin(x / 170.0 + ph)
            pts.append((x, y))
        pts.append((W, H))
        g = d.grad(lin(f"h{i}", [(0, shade(col, 0.12)), (1, shade(col, -0.1))]))
        d.add(path([("M",) + pts[0]] + [("L",) + p for p in pts[1:]] + [("Z",)], fill=g))
    # volcano
    vx = 1150
    g = d.grad(lin("vo", [(0, pal["volcano"]), (1, pal["volcano_dark"])], 0, 0, 1, 0.3))
    d.add(path([("M", vx - 520, H), ("Q", vx - 200, 260, vx - 90, 120), ("L", vx - 60, 110),
                ("Q", vx, 130, vx + 60, 108), ("L", vx + 90, 118), ("Q", vx + 220, 270, vx + 560, H),
                ("Z",)], fill=g))
    d.add(path([("M", vx - 90, 120), ("Q", vx, 150, vx + 90, 118), ("Q", vx, 132, vx - 90, 120),
                ("Z",)], fill=pal["lava"]))
    for (a, b, c) in ((vx - 40, 130, 300), (vx + 30, 128, 240), (vx - 5, 134, 380)):
        d.add(path([("M", a - 8, b), ("Q", a - 30, b + c * 0.5, a - 10 - c * 0.1, b + c),
                    ("Q", a + 4, b + c * 0.5, a + 8, b), ("Z",)], fill=pal["lava"], op=0.75))
    for k, (x, y, r) in enumerate(((vx, 80, 40), (vx + 40, 40, 50), (vx + 100, 12, 46),
                                   (vx - 30, 50, 34), (vx + 160, 20, 34))):
        d.add(circle(x, y, r, fill=pal["smoke"], op=0.85 - k * 0.08))
    # hills in front of the volcano foot
    pts = [(0, H)]
    for k in range(0, 33):
        x = k * 100
        pts.append((x, 470 - 40 * math.sin(x / 260.0 + 2.0) - 20 * math.sin(x / 90.0)))
    pts.append((W, H))
    g = d.grad(lin("hf", [(0, shade(pal["hills"][1], -0.05)), (1, shade(pal["hills"][1], -0.2))]))
    d.add(path([("M",) + pts[0]] + [("L",) + p for p in pts[1:]] + [("Z",)], fill=g))
    return d, H


def frond(x, y, ang, ln, col, dark, width=16):
    a = math.radians(ang)
    ex, ey = x + math.cos(a) * ln, y + math.sin(a) * ln
    # droop: the tip falls under gravity
    mx, my = x + math.cos(a) * ln * 0.55, y + math.sin(a) * ln * 0.55 - ln * 0.12
    ey += ln * 0.25
    nx, ny = -math.sin(a) * width, math.cos(a) * width
    sh = [path([("M", x, y), ("Q", mx + nx, my + ny, ex, ey), ("Q", mx - nx, my - ny, x, y), ("Z",)],
               fill=col, stroke=dark, sw=2.5)]
    sh.append(path([("M", x, y), ("Q", mx, my, ex, ey)], stroke=dark, sw=2))
    return sh


def palm(d, x, base, h, pal, lean=0.0):
    top = (x + lean * h, base - h)
    g = d.grad(lin("trunk", [(0, shade(pal["trunk"], 0.2)), (1, shade(pal["trunk"], -0.25))], 0, 0, 1, 0))
    cx = x + lean * h * 0.3
    d.add(path([("M", x - 18, base), ("Q", cx - 14, base - h * 0.5, top[0] - 8, top[1]),
                ("L", top[0] + 8, top[1]), ("Q", cx + 14, base - h * 0.5, x + 18, base), ("Z",)],
               fill=g, stroke=shade(pal["trunk"], -0.5), sw=3))
    for k in range(1, 9):
        t = k / 9.0
        px = (1 - t) ** 2 * x + 2 * (1 - t) * t * cx + t * t * top[0]
        py = base - h * t
        d.add(line(px - 16 + 6 * t, py, px + 16 - 6 * t, py - 4, stroke=shade(pal["trunk"], -0.45), sw=2.5))
    for ang in (-170, -140, -110, -70, -40, -10, -95):
        d.add(*frond(top[0], top[1], ang, 150 + (ang % 30), pal["leaf"], pal["leaf_dark"], 20))
    d.add(circle(top[0] - 6, top[1] + 6, 8, fill="#6a4020"), circle(top[0] + 8, top[1] + 8, 7, fill="#6a4020"))


def cycad(d, x, base, s, pal):
    g = d.grad(lin("cy", [(0, shade(pal["trunk"], 0.1)), (1, shade(pal["trunk"], -0.3))], 0, 0, 1, 0))
    d.add(path([("M", x - 26 * s, base), ("Q", x - 30 * s, base - 50 * s, x - 20 * s, base - 90 * s),
                ("L", x + 20 * s, base - 90 * s), ("Q", x + 30 * s, base - 50 * s, x + 26 * s, base), ("Z",)],
               fill=g, stroke=shade(pal["trunk"], -0.5), sw=3))
    for k in range(5):
        y = base - 14 * s - k * 16 * s
        d.add(polyline([(x - 22 * s, y), (x - 10 * s, y - 8 * s), (x, y), (x + 10 * s, y - 8 * s),
                        (x + 22 * s, y)], stroke=shade(pal["trunk"], -0.45), sw=2))
    for ang in (-165, -140, -115, -90, -65, -40, -15):
        a = math.radians(ang)
        ln = 110 * s
        x0, y0 = x, base - 90 * s
        ex, ey = x0 + math.cos(a) * ln, y0 + math.sin(a) * ln
        d.add(line(x0, y0, ex, ey, stroke=pal["leaf_dark"], sw=4 * s, cap="round"))
        for j in range(1, 8):
            t = j / 8.0
            px, py = x0 + (ex - x0) * t, y0 + (ey - y0) * t
            for side in (-1, 1):
                qa = a + side * 1.0
                d.add(line(px, py, px + math.cos(qa) * 22 * s * (1.1 - t), py + math.sin(qa) * 22 * s * (1.1 - t),
                           stroke=pal["leaf"], sw=5 * s, cap="round"))


def fern(d, x, base, s, col, dark):
    for ang in (-160, -135, -110, -90, -70, -45, -20):
        a = math.radians(ang)
        ln = 120 * s * (0.8 + 0.2 * math.sin(ang))
        pts = []
        for j in range(0, 9):
            t = j / 8.0
            px = x + math.cos(a) * ln * t
            py = base + math.sin(a) * ln * t + (ln * 0.35) * t * t
            pts.append((px, py))
        d.add(curve(pts, stroke=dark, sw=3.5 * s))
        for j in range(1, 8):
            px, py = pts[j]
            qx, qy = pts[j + 1]
            da = math.atan2(qy - py, qx - px)
            for side in (-1, 1):
                la = da + side * 1.2
                l2 = 20 * s * (1 - j / 9.0)
                d.add(path([("M", px, py), ("Q", px + math.cos(la - 0.4) * l2, py + math.sin(la - 0.4) * l2,
                                            px + math.cos(la) * l2 * 1.2, py + math.sin(la) * l2 * 1.2),
                            ("Q", px + math.cos(la + 0.4) * l2 * 0.7, py + math.sin(la + 0.4) * l2 * 0.7, px, py),
                            ("Z",)], fill=col))


def trees(pal):
    H = 640
    d = Drawing()
    # air between the trees and the fighters: paler, so the fighters stand out
    pal = dict(pal, leaf=mix(pal["leaf"], pal["haze"], 0.22),
               leaf_dark=mix(pal["leaf_dark"], pal["haze"], 0.22),
               trunk=mix(pal["trunk"], pal["haze"], 0.18))
    rnd = random.Random(11)
    # soft back row of canopy blobs gives the jungle its mass
    back = mix(pal["leaf"], pal["haze"], 0.3)
    for k in range(0, 34):
        x = k * 100 + rnd.randint(-30, 30)
        d.add(circle(x, H - 120 - rnd.randint(0, 80), 90 + rnd.randint(0, 40), fill=back, op=0.9))
    d.add(rect(0, H - 160, W, 160, fill=back))
    for k, x in enumerate(range(160, W, 420)):
        palm(d, x + rnd.randint(-60, 60), H, 380 + rnd.randint(0, 160), pal, lean=rnd.uniform(-0.25, 0.25))
    for x in range(360, W, 520):
        cycad(d, x + rnd.randint(-40, 40), H, 1.1 + rnd.random() * 0.4, pal)
    for x in range(80, W, 260):
        fern(d, x + rnd.randint(-30, 30), H, 0.9 + rnd.random() * 0.4, pal["leaf"], pal["leaf_dark"])
    return d, H


def near(pal):
    H = 300
    d = Drawing()
    rnd = random.Random(5)
    for x in range(40, W, 150):
        s = 0.9 + rnd.random() * 0.7
        fern(d, x + rnd.randint(-40, 40), H, s * 1.1, pal["near_light"], pal["near"])
    for x in range(0, W + 1, 90):
        d.add(circle(x + rnd.randint(-20, 20), H + 10, 40 + rnd.randint(0, 30), fill=pal["near"]))
    return d, H


def ground(pal):
    H = 320
    d = Drawing()
    g = d.grad(lin("earth", [(0, pal["earth"][0]), (0.5, pal["earth"][1]), (1, pal["earth"][2])]))
    d.add(rect(0, 0, W, H, fill=g))
    rnd = random.Random(3)
    for k in range(3):
        y = 90 + k * 70
        pts = [(x, y + 8 * math.sin(x / 140.0 + k)) for x in range(0, W + 1, 100)]
        d.add(polyline(pts, stroke=shade(pal["earth"][1], -0.2), sw=4, op=0.6))
    for k in range(70):
        x, y = rnd.randint(0, W), rnd.randint(60, H - 10)
        r = rnd.randint(5, 16)
        d.add(ellipse(x, y, r * 1.4, r, fill=pal["stone"], stroke=shade(pal["stone"], -0.45), sw=2))
        d.add(ellipse(x - r * 0.4, y - r * 0.4, r * 0.5, r * 0.25, fill="#ffffff", op=0.3))
    # a buried bone or two
    for (x, y) in ((700, 190), (2300, 230)):
        d.add(path([("M", x - 50, y - 5), ("L", x + 50, y - 5), ("L", x + 50, y + 5), ("L", x - 50, y + 5), ("Z",)],
                   fill="#e8dcbc", stroke="#6a5230", sw=2.5))
        for sx in (-1, 1):
            d.add(circle(x + sx * 54, y - 8, 10, fill="#e8dcbc", stroke="#6a5230", sw=2.5),
                  circle(x + sx * 54, y + 8, 10, fill="#e8dcbc", stroke="#6a5230", sw=2.5))
    # grass band hanging from the walking surface
    pts = [(0, 0), (W, 0)]
    x = W
    while x > 0:
        pts.append((x, 30 + rnd.randint(0, 12)))
        pts.append((x - 20, 44 + rnd.randint(0, 16)))
        x -= 40
    pts.append((0, 36))
    d.add(poly(pts, fill=pal["grass_dark"]))
    pts2 = [(0, 0), (W, 0)] + [(xx, 22 + (9 if (xx // 30) % 2 else 0)) for xx in range(W, -1, -30)]
    gg = d.grad(lin("grass", [(0, shade(pal["grass"], 0.25)), (1, pal["grass"])]))
    d.add(poly(pts2, fill=gg))
    d.add(rect(0, 0, W, 5, fill=shade(pal["grass"], 0.4)))
    return d, H


def fill(colour):
    """A plain swatch that an arena stretches past its sky and under its ground, so a window
    taller than 16:9 shows more of the arena's own sky and earth instead of bare background."""
    d = Drawing()
    d.add(rect(0, 0, FILL_PX, FILL_PX, fill=colour))
    return d


FILL_PX = 16


def build(root, pal):
    base = f"arena/{pal['name']}/"
    out(root, base + "sky_top.svg", FILL_PX, FILL_PX, fill(pal["sky"][0][1]), (0.5, 0.0),
        "the sky's top colour, stretched above the sky for tall windows")
    out(root, base + "bedrock.svg", FILL_PX, FILL_PX, fill(pal["earth"][-1]), (0.5, 1.0),
        "the ground's deepest colour, stretched below the ground for tall windows")
    out(root, base + "sky.svg", W, 1080, sky(pal), (0.5, 0.0),
        "sky backdrop, bottom at about y = -1 (moves least)")
    d, h = hills(pal)
    out(root, base + "hills_far.svg", W, h, d, (0.5, 0.0), "far hills and volcano, bottom on the ground line")
    d, h = trees(pal)
    out(root, base + "trees_mid.svg", W, h, d, (0.5, 0.0), "palms, cycads and ferns behind the fighters")
    d, h = near(pal)
    out(root, base + "foliage_near.svg", W, h, d, (0.5, 0.0), "near ferns just behind the fighters, bottom on the ground line")
    d, h = ground(pal)
    out(root, base + "ground.svg", W, h, d, (0.5, 1.0), "ground strip; its top edge is the walking surface y = 0")


def main(root):
    build(root, JUNGLE)
    build(root, DUSK)
    return FILES
