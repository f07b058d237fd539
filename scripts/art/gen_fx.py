"""Hit effects and thrown/collected props."""

import math
import os

import dinos

from svgkit import (Drawing, blob, circle, ellipse, lin, line, path, poly, polyline, rad,
                    rect, shade, star_points, write_svg)

FILES = []  # (relative path, w, h, pivot, purpose)


def out(root, rel, w, h, d, pivot, purpose):
    write_svg(os.path.join(root, "content", "art", rel), w, h, d)
    FILES.append((rel, w, h, pivot, purpose))


def star(d, cx, cy, r, gid, rot=-90):
    g = d.grad(rad(gid, [(0, "#fffbe0"), (0.45, "#ffe14a"), (1, "#f0a010")], fx=0.4, fy=0.35))
    pts = star_points(cx, cy, r, r * 0.48, 5, rot)
    sh = [poly(pts, fill=g, stroke="#9a5200", sw=max(2.0, r * 0.09))]
    sh.append(ellipse(cx - r * 0.22, cy - r * 0.28, r * 0.16, r * 0.1, fill="#ffffff", op=0.8))
    return sh


def toe(bx, by, ang, ln, w, col, **st):
    """A rounded teardrop from a base point outwards at angle ang (degrees, y down)."""
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    tx, ty = bx + ux * ln, by + uy * ln
    return path([("M", bx + nx * w * 0.5, by + ny * w * 0.5),
                 ("Q", bx + ux * ln * 0.6 + nx * w * 1.1, by + uy * ln * 0.6 + ny * w * 1.1,
                  tx + nx * w * 0.3, ty + ny * w * 0.3),
                 ("Q", tx + ux * w * 0.5, ty + uy * w * 0.5, tx - nx * w * 0.3, ty - ny * w * 0.3),
                 ("Q", bx + ux * ln * 0.6 - nx * w * 1.1, by + uy * ln * 0.6 - ny * w * 1.1,
                  bx - nx * w * 0.5, by - ny * w * 0.5), ("Z",)], fill=col, **st)


def footprint(cx, cy, s, col, **st):
    """Three-toed track used as an emblem on coins and buttons."""
    sh = [ellipse(cx, cy + s * 0.22, s * 0.22, s * 0.2, fill=col, **st)]
    for a in (-130, -90, -50):
        r = math.radians(a)
        bx, by = cx + math.cos(r) * s * 0.12, cy + s * 0.12 + math.sin(r) * s * 0.12
        sh.append(toe(bx, by, a, s * 0.46, s * 0.17, col, **st))
    return sh


def main(root):
    # shock wave: white ring fading to nothing inside and out
    d = Drawing()
    g = d.grad(rad("ring", [(0, "#ffffff", 0), (0.5, "#ffffff", 0), (0.78, "#ffffff", 0.95),
                            (0.86, "#ffffff", 0.7), (1, "#ffffff", 0)],
                  cx=128, cy=128, r=128, units="userSpaceOnUse"))
    d.add(circle(128, 128, 128, fill=g))
    out(root, "fx/shockwave.svg", 256, 256, d, (0.5, 0.5),
        "expanding ring spawned by a landed hit (scaled and faded by the game)")

    # stun stars: three stars on a tilted orbit
    d = Drawing()
    d.add(ellipse(128, 64, 100, 28, stroke="#fff3a0", sw=3, op=0.6))
    for i, (x, y, r) in enumerate(((40, 60, 26), (128, 92, 30), (214, 56, 24))):
        d.add(*star(d, x, y, r, f"s{i}", rot=-90 + i * 14))
    out(root, "fx/stun_stars.svg", 256, 128, d, (0.5, 0.5),
        "shown circling above a stunned fighter's head (stunStars)")

    d = Drawing()
    d.add(*star(d, 32, 33, 29, "s"))
    out(root, "fx/star.svg", 64, 64, d, (0.5, 0.5), "single star (stun, rewards, sparkles)")

    # hit spark
    d = Drawing()
    pts = []
    for k in range(16):
        r = 62 if k % 2 == 0 else (26 if k % 4 == 1 else 32)
        a = math.radians(k * 22.5 - 90 + (6 if k % 4 == 0 else 0))
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    g = d.grad(rad("sp", [(0, "#ffffff"), (0.35, "#fff6b0"), (0.7, "#ffb21e"), (1, "#ff6a00")]))
    d.add(poly(pts, fill=g, stroke="#d14a00", sw=3))
    d.add(circle(64, 64, 16, fill="#ffffff", op=0.9))
    out(root, "fx/hit_spark.svg", 128, 128, d, (0.5, 0.5), "flash at the point of a hit")

    # dust puff
    d = Drawing()
    g = d.grad(rad("du", [(0, "#fbf1dc"), (0.7, "#e2cfa6"), (1, "#c4ab7c")], fx=0.4, fy=0.3))
    for (x, y, r) in ((36, 62, 26), (64, 50, 32), (96, 60, 26), (52, 72, 20), (82, 74, 20)):
        d.add(circle(x, y, r, fill=g, stroke="#a88c5c", sw=2.5, op=0.85))
    d.add(ellipse(56, 40, 12, 6, fill="#ffffff", op=0.5))
    out(root, "fx/dust_puff.svg", 128, 96, d, (0.5, 0.1), "landing / running dust")

    # soft contact shadow under a fighter
    d = Drawing()
    g = d.grad(rad("sh", [(0, "#000000", 0.45), (0.6, "#000000", 0.25), (1, "#000000", 0)]))
    d.add(ellipse(128, 24, 126, 22, fill=g))
    out(root, "fx/shadow.svg", 256, 48, d, (0.5, 0.5), "contact shadow under a fighter's feet")

    # trail strip for swinging hitboxes and thrown weapons (tinted by the trail renderer)
    d = Drawing()
    g = d.grad(lin("tr", [(0, "#ffffff", 0), (0.5, "#ffffff", 0.9), (1, "#ffffff", 0)]))
    d.add(rect(0, 0, 256, 32, fill=g))
    out(root, "fx/trail.svg", 256, 32, d, (0.5, 0.5), "white trail texture, soft across its width")

    # bone
    d = Drawing()
    g = d.grad(lin("bo", [(0, "#fffcef"), (0.6, "#efe2c0"), (1, "#c8b084")]))
    bone = [("M", 26, 15), ("C", 14, -1, -4, 12, 10, 24), ("C", -4, 36, 14, 49, 26, 33),
            ("L", 98, 33), ("C", 110, 49, 128, 36, 114, 24), ("C", 128, 12, 110, -1, 98, 15),
            ("Z",)]
    d.add(path(bone, fill=g, stroke="#6a5230", sw=3.5))
    d.add(line(30, 19, 94, 19, stroke="#ffffff", sw=3, cap="round", op=0.8))
    out(root, "props/bone.svg", 124, 48, d, (0.5, 0.5), "thrown weapon (projectile)")

    # rock
    d = Drawing()
    g = d.grad(lin("rk", [(0, "#b9b4ac"), (0.5, "#8d877e"), (1, "#5c5750")], 0, 0, 0.6, 1))
    d.add(poly([(10, 40), (18, 16), (40, 6), (60, 14), (68, 36), (58, 56), (30, 60)], fill=g,
               stroke="#34302b", sw=3.5))
    d.add(poly([(18, 16), (40, 6), (44, 24), (26, 30)], fill="#d4d0c8", op=0.6))
    d.add(polyline([(44, 24), (60, 14)], stroke="#4a453e", sw=2))
    d.add(polyline([(44, 24), (40, 44), (58, 56)], stroke="#4a453e", sw=2))
    d.add(polyline([(26, 30), (10, 40)], stroke="#4a453e", sw=2))
    d.add(ellipse(48, 42, 5, 3, fill="#6a8a40", op=0.7))
    out(root, "props/rock.svg", 72, 64, d, (0.5, 0.5), "thrown weapon (projectile)")

    # coin
    d = Drawing()
    rim = d.grad(lin("rim", [(0, "#fff2a0"), (0.5, "#f0b828"), (1, "#a86a08")]))
    face = d.grad(rad("face", [(0, "#fff6b8"), (0.6, "#ffd23c"), (1, "#e29a12")], fx=0.35, fy=0.3))
    d.add(circle(48, 48, 44, fill=rim, stroke="#7a4a00", sw=3.5))
    d.add(circle(48, 48, 34, fill=face, stroke="#b07a10", sw=2.5))
    d.add(*footprint(48, 50, 34, "#c8860e"))
    d.add(path([("M", 20, 36), ("Q", 30, 14, 54, 12)], stroke="#ffffff", sw=4, cap="round",
               op=0.7))
    out(root, "props/coin.svg", 96, 96, d, (0.5, 0.5), "collectible coin of the decor arcs")

    # each later species' own thrown weapon, drawn in its module
    for sp in dinos.SPECIES:
        for rel, w, h, draw in sp.get("props", ()):
            d = Drawing()
            draw(d)
            out(root, rel, w, h, d, (0.5, 0.5), "thrown weapon (projectile)")
    return FILES
