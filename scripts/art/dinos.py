"""The fighters, drawn whole in one frame per species and cut into rig parts.

Each species is drawn facing left (head towards -x) in a shared pixel frame
with y down and the ground at GROUND.  A part is a function that adds shapes
to a Drawing; its joint is a point in the same frame.  The cutter crops every
part to its own canvas, so joints line up exactly when the rig is rebuilt.
"""

import math

from svgkit import (Drawing, blob, circle, curve, ellipse, lin, line, path, poly,
                    polyline, rad, rect, shade, mix, star_points)

SW = 3.5  # outline width in px


class Part:
    def __init__(self, name, obj, parent, joint, order, draw, back=False):
        self.name, self.obj, self.parent = name, obj, parent
        self.joint, self.order, self.draw, self.back = joint, order, draw, back


def pal_for(pal, back):
    """Back limbs sit in shadow: same hues, darker."""
    if not back:
        return pal
    out = dict(pal)
    for k in ("base", "belly", "stripe", "accent", "accent2"):
        if k in out:
            out[k] = shade(out[k], -0.2)
    out["dark"] = shade(pal["dark"], -0.15)
    return out


def skin(d, pal, gid, shape_pts, light=0.28, darkb=0.3, sw=SW):
    g = d.grad(lin(gid, [(0, shade(pal["base"], light)), (0.55, pal["base"]),
                         (1, shade(pal["base"], -darkb))]))
    return blob(shape_pts, fill=g, stroke=pal["dark"], sw=sw)


def belly(d, pal, gid, pts):
    g = d.grad(lin(gid, [(0, shade(pal["belly"], 0.2)), (1, shade(pal["belly"], -0.12))]))
    return blob(pts, fill=g)


def gloss(pts, op=0.3):
    return blob(pts, fill="#ffffff", op=op)


def claw(x, y, dx, dy, w, col, dark):
    """A curved claw from base (x, y) pointing along (dx, dy)."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    tip = (x + dx, y + dy)
    return path([("M", x + px * w, y + py * w),
                 ("Q", x + dx * 0.6 + px * w * 0.6, y + dy * 0.6 + py * w * 0.6, tip[0], tip[1]),
                 ("Q", x + dx * 0.5 - px * w * 0.2, y + dy * 0.5 - py * w * 0.2,
                  x - px * w, y - py * w), ("Z",)],
                fill=col, stroke=dark, sw=2)


def teeth(x0, x1, y, h, n, col, dark, up=False, slope=0.0):
    out = []
    step = (x1 - x0) / n
    for i in range(n):
        xa = x0 + i * step
        ya = y + slope * i * step
        hh = h * (0.75 + 0.25 * ((i * 7) % 3) / 2)
        tip = (xa + step * 0.5, ya - hh if up else ya + hh)
        out.append(poly([(xa, ya), tip, (xa + step, ya + slope * step)],
                        fill=col, stroke=dark, sw=1.6))
    return out


def eye(d, cx, cy, r, iris, angry=True, dark="#222"):
    out = [ellipse(cx, cy, r * 1.05, r, fill="#fffdf2", stroke=dark, sw=2.5)]
    g = d.grad(rad("iris", [(0, shade(iris, 0.35)), (1, shade(iris, -0.2))]))
    out.append(circle(cx - r * 0.3, cy + r * 0.05, r * 0.62, fill=g))
    out.append(circle(cx - r * 0.38, cy + r * 0.05, r * 0.33, fill="#111111"))
    out.append(circle(cx - r * 0.55, cy - r * 0.22, r * 0.16, fill="#ffffff"))
    if angry:
        out.append(path([("M", cx - r * 1.5, cy - r * 0.55), ("Q", cx, cy - r * 1.55,
                                                            cx + r * 1.4, cy - r * 1.25),
                         ("L", cx + r * 1.3, cy - r * 0.75),
                         ("Q", cx, cy - r * 0.95, cx - r * 1.5, cy - r * 0.55), ("Z",)],
                        fill=dark, stroke=dark, sw=2))
    return out


def stripes(pal, spans, op=0.55):
    """Darker bands on the back: spans are (x, ytop, width, length, slant)."""
    out = []
    for (x, y, w, ln, sl) in spans:
        out.append(path([("M", x, y), ("Q", x + sl * 0.5 + w * 0.2, y + ln * 0.5, x + sl, y + ln),
                         ("Q", x + sl * 0.5 + w, y + ln * 0.5, x + w, y), ("Z",)],
                        fill=pal["stripe"], op=op))
    return out


# =================================================================== T-REX
TREX_GROUND = 280
TREX_ORIGIN = (262, TREX_GROUND)  # fighter root: between the feet, on the ground


def trex_body(d, p):
    d.add(skin(d, p, "b", [(146, 150), (158, 122), (190, 104), (240, 98), (292, 110),
                            (322, 142), (312, 180), (280, 200), (232, 208), (186, 200),
                            (156, 180)]))
    d.add(belly(d, p, "bl", [(154, 160), (170, 188), (215, 204), (262, 202), (246, 190),
                             (205, 182), (176, 166), (164, 146)]))
    d.add(*stripes(p, [(200, 104, 14, 30, -6), (230, 100, 15, 34, -4), (260, 102, 15, 34, 0),
                       (288, 110, 13, 30, 6)]))
    d.add(gloss([(186, 116), (230, 106), (278, 114), (240, 118), (200, 124)], 0.35))
    for (x, y, r) in ((214, 140, 4), (236, 150, 3), (262, 136, 4), (288, 152, 3), (248, 170, 3),
                      (200, 160, 3), (274, 174, 3)):
        d.add(circle(x, y, r, fill=p["stripe"], op=0.4))


def trex_neck(d, p):
    d.add(skin(d, p, "n", [(196, 118), (172, 92), (152, 64), (128, 62), (116, 84),
                            (128, 118), (150, 150), (185, 156)]))
    d.add(belly(d, p, "nb", [(122, 88), (132, 118), (152, 146), (160, 132), (142, 108),
                             (132, 86)]))
    d.add(gloss([(150, 72), (170, 92), (160, 88)], 0.25))


def trex_head(d, p):
    d.add(skin(d, p, "h", [(20, 62), (26, 40), (58, 32), (92, 24), (114, 16), (144, 20),
                            (166, 38), (172, 62), (160, 84), (128, 90), (90, 90), (50, 88),
                            (24, 82)], light=0.32))
    # cheek and snout highlight
    d.add(gloss([(40, 40), (80, 30), (110, 24), (84, 36), (52, 44)], 0.35))
    d.add(blob([(120, 66), (150, 58), (160, 74), (140, 84), (118, 80)],
               fill=shade(p["base"], -0.15), op=0.5))
    d.add(*stripes(p, [(120, 20, 10, 18, 4), (140, 22, 10, 18, 8)], 0.5))
    d.add(ellipse(34, 46, 6, 3.5, fill=p["dark"]))  # nostril
    for (x, y, r) in ((60, 50, 2.5), (72, 56, 2), (84, 50, 2.5), (66, 66, 2), (96, 62, 2)):
        d.add(circle(x, y, r, fill=p["stripe"], op=0.45))
    d.add(*teeth(30, 128, 86, 9, 9, p["teeth"], p["dark"]))
    d.add(curve([(22, 82), (60, 89), (100, 90), (132, 88), (160, 82)],
                stroke=p["dark"], sw=SW))
    d.add(*eye(d, 122, 46, 11, p["eye"], dark=p["dark"]))
    # little bumps above the eye
    d.add(circle(100, 30, 4, fill=shade(p["base"], 0.2), stroke=p["dark"], sw=1.5))
    d.add(circle(90, 32, 3, fill=shade(p["base"], 0.2), stroke=p["dark"], sw=1.5))


def trex_jaw(d, p):
    # mouth interior rides with the jaw and hides behind the skull when shut
    d.add(blob([(36, 84), (60, 62), (110, 56), (148, 66), (150, 90), (100, 92), (50, 92)],
               fill=p["mouth"]))
    d.add(blob([(56, 86), (90, 76), (130, 78), (120, 90), (70, 92)], fill=p["tongue"]))
    d.add(*teeth(38, 128, 90, 8, 8, p["teeth"], p["dark"], up=True))
    d.add(skin(d, p, "j", [(30, 90), (80, 92), (142, 86), (154, 96), (142, 110), (100, 116),
                            (56, 112), (34, 102)], light=0.1, darkb=0.2))
    d.add(belly(d, p, "jb", [(44, 104), (80, 112), (130, 108), (100, 114), (60, 112)]))


def trex_tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", [(282, 112), (330, 116), (380, 124), (384, 150), (380, 172),
                                    (330, 180), (290, 192)]))
            d.add(belly(d, p, "tb", [(300, 182), (340, 174), (378, 166), (345, 178)]))
            d.add(*stripes(p, [(318, 116, 12, 26, 4), (348, 120, 11, 24, 4)]))
            d.add(gloss([(300, 120), (350, 122), (330, 128)], 0.3))
        elif seg == 2:
            d.add(skin(d, p, "t", [(360, 126), (410, 128), (448, 133), (450, 146), (446, 158),
                                    (410, 162), (360, 170)]))
            d.add(*stripes(p, [(392, 128, 10, 20, 4), (420, 131, 9, 18, 4)]))
            d.add(gloss([(372, 132), (420, 132), (400, 136)], 0.3))
        else:
            d.add(skin(d, p, "t", [(434, 136), (470, 132), (500, 124), (512, 126), (500, 140),
                                    (470, 150), (436, 156)]))
            d.add(*stripes(p, [(462, 134, 8, 14, 3)]))
            d.add(gloss([(444, 140), (480, 133), (466, 139)], 0.3))
    return f


def trex_leg(dx, dy):
    def f(d, p):
        d.add(skin(d, p, "s", [(p_[0] + dx, p_[1] + dy) for p_ in
                                [(218, 205), (244, 206), (262, 248), (256, 266), (238, 264),
                                 (226, 232)]], darkb=0.35))
        d.add(skin(d, p, "th", [(p_[0] + dx, p_[1] + dy) for p_ in
                                 [(204, 168), (238, 142), (282, 156), (280, 192), (250, 222),
                                  (216, 218), (200, 194)]]))
        d.add(*stripes(p, [(240 + dx, 148 + dy, 12, 24, -4), (262 + dx, 152 + dy, 11, 22, 0)]))
        d.add(gloss([(p_[0] + dx, p_[1] + dy) for p_ in
                     [(214, 172), (240, 152), (262, 156), (236, 166), (218, 186)]], 0.3))
    return f


def trex_foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", [(p_[0] + dx, p_[1]) for p_ in
                                [(240, 254), (264, 258), (266, 276), (204, 280), (198, 270),
                                 (214, 262)]], light=0.2))
        for (x, y) in ((204, 274), (214, 268), (226, 266)):
            d.add(claw(x + dx, y, -14, 6, 4, p["claw"], p["dark"]))
        d.add(claw(262 + dx, 270, 10, 6, 3, p["claw"], p["dark"]))
    return f


def trex_arm(dx, dy):
    def f(d, p):
        pts = [(162, 158), (180, 166), (172, 186), (156, 198), (142, 200), (140, 192),
               (152, 184), (158, 172)]
        d.add(skin(d, p, "a", [(x + dx, y + dy) for x, y in pts], light=0.2))
        d.add(claw(142 + dx, 193 + dy, -10, 6, 3, p["claw"], p["dark"]))
        d.add(claw(146 + dx, 199 + dy, -8, 9, 3, p["claw"], p["dark"]))
    return f


def bone_plate(d, p, cx, cy, rx, ry, gid, small=False):
    g = d.grad(rad(gid, [(0, "#fbf3dc"), (0.7, "#e6d3a6"), (1, "#b89b64")], fx=0.4, fy=0.35))
    if small:  # resting on the forearm: a plain plate with a painted stripe
        return [ellipse(cx, cy, rx, ry, fill=g, stroke="#5a4526", sw=2.5),
                ellipse(cx, cy, rx * 0.35, ry * 0.75, fill=p["accent"], stroke=p["dark"], sw=1.5),
                ellipse(cx - rx * 0.35, cy - ry * 0.45, rx * 0.3, ry * 0.18, fill="#ffffff",
                        op=0.6)]
    out = [ellipse(cx, cy, rx, ry, fill=g, stroke="#5a4526", sw=SW + 0.5),
           ellipse(cx, cy, rx * 0.78, ry * 0.82, fill="none", stroke="#b09060", sw=2.5),
           ellipse(cx, cy, rx * 0.34, ry * 0.8, fill=p["accent"], stroke=p["dark"], sw=2, op=0.9)]
    for k in range(8):
        a = 2 * math.pi * k / 8 + 0.3
        out.append(circle(cx + rx * 0.88 * math.cos(a), cy + ry * 0.88 * math.sin(a),
                          max(2.5, rx * 0.07), fill="#fffaf0", stroke="#6a5230", sw=1.5))
    out.append(polyline([(cx - rx * 0.5, cy - ry * 0.45), (cx - rx * 0.35, cy - ry * 0.3),
                         (cx - rx * 0.45, cy - ry * 0.12)], stroke="#8a6d40", sw=2))
    out.append(ellipse(cx - rx * 0.35, cy - ry * 0.5, rx * 0.25, ry * 0.15, fill="#ffffff",
                       op=0.5))
    return out


def trex_shield_on(d, p):
    d.add(*bone_plate(d, p, 112, 178, 44, 78, "so"))


def trex_shield_off(d, p):
    d.add(*bone_plate(d, p, 160, 180, 11, 16, "sf", small=True))


TREX_PARTS = [
    Part("body", "Body", None, (258, 152), 10, trex_body),
    Part("neck", "Neck", "body", (176, 128), 8, trex_neck),
    Part("head", "Head", "neck", (142, 72), 13, trex_head),
    Part("jaw", "Jaw", "head", (142, 88), 12, trex_jaw),
    Part("tail1", "Tail1", "body", (300, 150), 7, trex_tail(1)),
    Part("tail2", "Tail2", "tail1", (370, 148), 6, trex_tail(2)),
    Part("tail3", "Tail3", "tail2", (440, 145), 5, trex_tail(3)),
    Part("leg_back", "LegBack", "body", (270, 160), 2, trex_leg(26, -4), back=True),
    Part("foot_back", "FootBack", "leg_back", (270, 258), 1, trex_foot(26), back=True),
    Part("arm_back", "ArmBack", "body", (184, 162), 3, trex_arm(18, -5), back=True),
    Part("leg_front", "LegFront", "body", (244, 164), 14, trex_leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (246, 260), 15, trex_foot(0)),
    Part("arm_front", "ArmFront", "body", (168, 166), 16, trex_arm(0, 0)),
    Part("shield_off", "ShieldOff", "arm_front", (160, 180), 17, trex_shield_off),
    Part("shield_on", "ShieldOn", "body", (130, 178), 20, trex_shield_on),
]

TREX_VARIANTS = {
    "green": dict(base="#6e9b3a", belly="#e4dc9a", dark="#263a12", stripe="#3f6220",
                  eye="#e8a317", claw="#f4ecd8", teeth="#fffbea", mouth="#7a1e22",
                  tongue="#d9606a", accent="#6e9b3a"),
    "crimson": dict(base="#a3402f", belly="#eec08e", dark="#3a120c", stripe="#5e1f16",
                    eye="#f2d43a", claw="#f4ecd8", teeth="#fffbea", mouth="#5a1016",
                    tongue="#d9606a", accent="#a3402f"),
}

TREX = dict(name="trex", ground=TREX_GROUND, origin=TREX_ORIGIN, parts=TREX_PARTS,
            variants=TREX_VARIANTS, portrait=["jaw", "head"],
            hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                      "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
            collider=(150, 96, 320, 280), stars_above="head", hold="arm_front")


# =================================================================== TRICERATOPS
TRI_GROUND = 220
TRI_ORIGIN = (200, TRI_GROUND)


def shifted(pts, dx, dy=0):
    return [(x + dx, y + dy) for x, y in pts]


def horn(d, p, gid, x, y, dx, dy, w):
    g = d.grad(lin(gid, [(0, "#fffaea"), (0.6, p["claw"]), (1, "#a89470")], 0, 0, 1, 1))
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    bend = 0.18 * n
    return path([("M", x + px * w, y + py * w),
                 ("Q", x + dx * 0.55 + px * (w * 0.5 + bend), y + dy * 0.55 + py * (w * 0.5 + bend),
                  x + dx, y + dy),
                 ("Q", x + dx * 0.45 - px * (w * 0.5 - bend), y + dy * 0.45 - py * (w * 0.5 - bend),
                  x - px * w, y - py * w), ("Z",)], fill=g, stroke=p["dark"], sw=2.5)


def tri_body(d, p):
    d.add(skin(d, p, "b", [(106, 104), (136, 70), (196, 56), (250, 60), (286, 84), (296, 120),
                            (282, 152), (240, 170), (176, 174), (128, 162), (106, 136)]))
    d.add(belly(d, p, "bl", [(118, 146), (160, 168), (230, 168), (272, 150), (232, 158),
                             (170, 160), (130, 140)]))
    # row of low scutes along the back
    for i, x in enumerate(range(146, 280, 22)):
        y = 60 + ((x - 210) / 70.0) ** 2 * 10
        d.add(ellipse(x, y + 6, 9, 5, fill=shade(p["base"], -0.22), stroke=p["dark"], sw=1.8))
    for (x, y, r) in ((170, 100, 7), (205, 88, 5), (232, 104, 8), (262, 96, 5), (190, 124, 5),
                      (252, 130, 6)):
        d.add(circle(x, y, r, fill=p["stripe"], op=0.5))
    d.add(gloss([(140, 80), (196, 66), (250, 70), (200, 78), (150, 90)], 0.35))


def tri_neck(d, p):
    d.add(skin(d, p, "n", [(142, 78), (112, 80), (88, 98), (86, 132), (110, 152), (146, 144)]))
    d.add(belly(d, p, "nb", [(96, 124), (110, 146), (138, 142), (116, 134)]))


HEAD_K = 1.1  # a big skull reads as a triceratops at a glance
HEAD_JOINT = (104, 110)


def scaled_head(fn):
    def f(d, p):
        tmp = Drawing()
        tmp.grads = d.grads
        fn(tmp, p)
        tmp.scale_about(HEAD_JOINT[0], HEAD_JOINT[1], HEAD_K)
        d.add(*tmp.shapes)
    return f


def tri_head(d, p):
    cx, cy = 108, 92
    outer = []
    for k in range(17):
        a = math.radians(-168 + k * 12.5)
        r = 72 if k % 2 == 0 else 63
        outer.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    outer += [(cx + 40, cy + 34), (cx, cy + 30)]
    g = d.grad(lin("fr", [(0, shade(p["accent"], 0.3)), (1, shade(p["accent"], -0.25))]))
    d.add(blob(outer, fill=g, stroke=p["dark"], sw=SW))
    for k in range(0, 17, 2):
        a = math.radians(-168 + k * 12.5)
        d.add(poly([(cx + 68 * math.cos(a - 0.06), cy + 68 * math.sin(a - 0.06)),
                    (cx + 81 * math.cos(a), cy + 81 * math.sin(a)),
                    (cx + 68 * math.cos(a + 0.06), cy + 68 * math.sin(a + 0.06))],
                   fill=p["claw"], stroke=p["dark"], sw=1.8))
    inner = [(cx + (r * 0.7) * math.cos(math.radians(-160 + k * 25)),
              cy + (r * 0.7) * math.sin(math.radians(-160 + k * 25)))
             for k, r in zip(range(9), [64] * 9)]
    inner += [(cx + 20, cy + 20), (cx - 10, cy + 14)]
    d.add(blob(inner, fill=p["accent2"], stroke=shade(p["accent"], -0.35), sw=2))
    for k in range(5):
        a = math.radians(-150 + k * 35)
        d.add(circle(cx + 33 * math.cos(a), cy + 33 * math.sin(a), 6, fill=p["accent"],
                     stroke=shade(p["accent"], -0.35), sw=1.5))
    # far brow horn sits behind the face
    d.add(horn(d, pal_for(p, True), "hb", 92, 82, -36, -46, 6))
    # face
    d.add(skin(d, p, "h", [(118, 90), (92, 74), (64, 80), (40, 100), (22, 118), (14, 132),
                            (26, 140), (56, 138), (88, 134), (116, 124)], light=0.3))
    d.add(gloss([(40, 104), (64, 86), (90, 80), (66, 94)], 0.35))
    d.add(blob([(86, 112), (108, 106), (114, 122), (96, 130)], fill=shade(p["base"], -0.15),
               op=0.5))
    # beak and nose horn
    d.add(path([("M", 34, 112), ("Q", 14, 114, 8, 140), ("Q", 22, 132, 40, 136), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2.5))
    d.add(horn(d, p, "hn", 42, 102, -10, -22, 6))
    d.add(ellipse(34, 118, 4, 2.6, fill=p["dark"]))
    d.add(curve([(26, 138), (56, 137), (88, 133), (112, 126)], stroke=p["dark"], sw=SW))
    d.add(*eye(d, 80, 100, 9, p["eye"], dark=p["dark"]))
    d.add(horn(d, p, "hf", 76, 86, -40, -50, 7))


def tri_jaw(d, p):
    d.add(blob([(30, 136), (60, 118), (92, 118), (100, 132), (60, 140)], fill=p["mouth"]))
    d.add(blob([(50, 136), (76, 128), (94, 132), (70, 140)], fill=p["tongue"]))
    d.add(skin(d, p, "j", [(24, 138), (56, 140), (96, 134), (110, 142), (98, 154), (60, 158),
                            (30, 150)], light=0.1, darkb=0.2))
    d.add(path([("M", 22, 136), ("Q", 18, 150, 36, 154), ("Q", 34, 144, 40, 139), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2.2))
    d.add(belly(d, p, "jb", [(44, 150), (70, 154), (98, 148), (70, 156)]))


TAIL_K = 0.68  # squeeze the tail so the whole animal is about 3.4 units long


def tail_sq(pts):
    return [(282 + (x - 282) * TAIL_K, y) for x, y in pts]


def tri_tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", tail_sq([(262, 88), (300, 96), (324, 110), (326, 134),
                                           (302, 146), (266, 156)])))
            d.add(gloss(tail_sq([(284, 98), (310, 104), (296, 108)]), 0.3))
        elif seg == 2:
            d.add(skin(d, p, "t", tail_sq([(310, 106), (334, 116), (350, 128), (348, 140),
                                           (332, 144), (310, 142)])))
        else:
            d.add(skin(d, p, "t", tail_sq([(338, 122), (354, 130), (368, 142), (374, 151),
                                           (354, 148), (336, 142)])))
        x, y = tail_sq([((300, 120), (336, 128), (354, 138))[seg - 1]])[0]
        d.add(circle(x, y, 4, fill=p["stripe"], op=0.5))
    return f


def tri_leg(dx):
    def f(d, p):
        d.add(skin(d, p, "th", shifted([(222, 118), (262, 104), (290, 126), (284, 166),
                                         (274, 204), (242, 206), (236, 172), (220, 146)], dx)))
        d.add(blob(shifted([(236, 128), (262, 114), (280, 130), (262, 136)], dx),
                   fill="#ffffff", op=0.28))
        d.add(curve(shifted([(244, 170), (256, 176), (270, 172)], dx), stroke=p["dark"],
                    sw=2, op=0.6))
    return f


def tri_foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", shifted([(238, 196), (276, 196), (284, 214), (280, 221),
                                        (234, 221), (230, 212)], dx), light=0.15))
        for x in (236, 250, 264):
            d.add(ellipse(x + dx, 215, 6, 5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def tri_arm(dx):
    def f(d, p):
        d.add(skin(d, p, "a", shifted([(122, 122), (156, 116), (168, 148), (160, 186),
                                        (164, 214), (160, 221), (124, 221), (126, 190),
                                        (122, 152)], dx)))
        d.add(blob(shifted([(130, 130), (152, 124), (158, 140), (140, 142)], dx),
                   fill="#ffffff", op=0.28))
        for x in (128, 141, 154):
            d.add(ellipse(x + dx, 215, 6, 5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def leaf(d, p, cx, cy, ln, wd, gid):
    g = d.grad(lin(gid, [(0, "#9ad456"), (0.5, "#5fa332"), (1, "#34701e")], 0, 0, 1, 0))
    top, bot = (cx, cy - ln / 2), (cx, cy + ln / 2)
    out = [path([("M",) + top, ("C", cx + wd, cy - ln * 0.3, cx + wd, cy + ln * 0.25) + bot,
                 ("C", cx - wd, cy + ln * 0.25, cx - wd, cy - ln * 0.3) + top, ("Z",)],
                fill=g, stroke="#1f4a12", sw=SW),
           line(top[0], top[1] + 6, bot[0], bot[1] + 8, stroke="#2c5e18", sw=3, cap="round")]
    for k in range(1, 6):
        y = cy - ln / 2 + ln * k / 6.5
        sp = wd * 0.75 * math.sin(math.pi * k / 6.5)
        out.append(polyline([(cx - sp, y - ln * 0.06), (cx, y + ln * 0.03),
                             (cx + sp, y - ln * 0.06)], stroke="#2c5e18", sw=2))
    out.append(rect(cx - wd * 0.3, cy + ln * 0.05, wd * 0.6, ln * 0.07, rx=3,
                    fill=p["accent"], stroke=p["dark"], sw=2))
    out.append(ellipse(cx - wd * 0.3, cy - ln * 0.2, wd * 0.12, ln * 0.12, fill="#ffffff",
                       op=0.35))
    return out


def tri_shield_on(d, p):
    d.add(*leaf(d, p, 40, 140, 170, 50, "so"))


def tri_shield_off(d, p):
    d.add(*leaf(d, p, 150, 150, 40, 13, "sf"))


TRI_PARTS = [
    Part("body", "Body", None, (200, 118), 10, tri_body),
    Part("neck", "Neck", "body", (132, 112), 8, tri_neck),
    Part("head", "Head", "neck", HEAD_JOINT, 13, scaled_head(tri_head)),
    Part("jaw", "Jaw", "head", (HEAD_JOINT[0] + 2 * HEAD_K, HEAD_JOINT[1] + 22 * HEAD_K), 12,
         scaled_head(tri_jaw)),
    Part("tail1", "Tail1", "body", (282, 120), 7, tri_tail(1)),
    Part("tail2", "Tail2", "tail1", tail_sq([(316, 124)])[0], 6, tri_tail(2)),
    Part("tail3", "Tail3", "tail2", tail_sq([(342, 132)])[0], 5, tri_tail(3)),
    Part("leg_back", "LegBack", "body", (270, 128), 2, tri_leg(14), back=True),
    Part("foot_back", "FootBack", "leg_back", (270, 202), 1, tri_foot(14), back=True),
    Part("arm_back", "ArmBack", "body", (158, 130), 3, tri_arm(16), back=True),
    Part("leg_front", "LegFront", "body", (256, 128), 14, tri_leg(0)),
    Part("foot_front", "FootFront", "leg_front", (256, 202), 15, tri_foot(0)),
    Part("arm_front", "ArmFront", "body", (142, 130), 16, tri_arm(0)),
    Part("shield_off", "ShieldOff", "arm_front", (150, 150), 17, tri_shield_off),
    Part("shield_on", "ShieldOn", "body", (56, 140), 20, tri_shield_on),
]

TRI_VARIANTS = {
    "blue": dict(base="#5a7ca6", belly="#cdd8e4", dark="#1c2a40", stripe="#34507a",
                 accent="#e9a93a", accent2="#f6d27a", eye="#f0c22c", claw="#efe6cf",
                 beak="#3a3530", mouth="#6a1e28", tongue="#d66a78"),
    "sand": dict(base="#d6913f", belly="#f4e0b4", dark="#4a2a10", stripe="#a4622a",
                 accent="#2f8f86", accent2="#8ad0c0", eye="#7cc23a", claw="#f3ecd8",
                 beak="#3e2c1e", mouth="#6a1e20", tongue="#d66a70"),
}

TRI = dict(name="triceratops", ground=TRI_GROUND, origin=TRI_ORIGIN, parts=TRI_PARTS,
           variants=TRI_VARIANTS, portrait=["jaw", "head"],
           hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                     "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
           collider=(104, 56, 298, 220), stars_above="head", hold="arm_front")

# Species drawn in their own modules use the helpers above.
from breeds import ankylosaur, pachycephalosaur, stegosaur, velociraptor  # noqa: E402
from breeds import parasaurolophus, pterosaur, spinosaur  # noqa: E402
from breeds import compsognathus, dimorphodon, giant, hatchling  # noqa: E402

SPECIES = [TREX, TRI, stegosaur.SPECIES, velociraptor.SPECIES,
           ankylosaur.SPECIES, pachycephalosaur.SPECIES,
           spinosaur.SPECIES, parasaurolophus.SPECIES, pterosaur.SPECIES]
# Army enemies with rigs of their own (not in the duel roster).
SPECIES += [hatchling.SPECIES, compsognathus.SPECIES, dimorphodon.SPECIES, giant.SPECIES]
