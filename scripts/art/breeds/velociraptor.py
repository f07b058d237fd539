"""The velociraptor: a light, long-legged biped with a stiff feathered tail, long clawed arms
and the raised sickle claw on each foot. Facing left, y down, the ground at GROUND."""

import math

from dinos import SW, Part, belly, claw, eye, gloss, skin, stripes, teeth
from svgkit import blob, circle, curve, ellipse, lin, path, polyline, shade

GROUND = 200
ORIGIN = (184, GROUND)


def feather(d, p, gid, x, y, dx, dy, w, col=None):
    """A vaned feather from (x, y) along (dx, dy), with its quill."""
    col = col or p["accent"]
    g = d.grad(lin(gid, [(0, shade(col, 0.3)), (1, shade(col, -0.25))]))
    n = math.hypot(dx, dy)
    px, py = -dy / n * w, dx / n * w
    tip = (x + dx, y + dy)
    return [path([("M", x, y), ("Q", x + dx * 0.5 + px, y + dy * 0.5 + py) + tip,
                  ("Q", x + dx * 0.5 - px, y + dy * 0.5 - py, x, y), ("Z",)],
                 fill=g, stroke=p["dark"], sw=1.8),
            polyline([(x, y), (x + dx * 0.85, y + dy * 0.85)], stroke=shade(col, -0.4), sw=1.2)]


def body(d, p):
    d.add(skin(d, p, "b", [(112, 104), (124, 86), (150, 76), (190, 72), (222, 82), (238, 100),
                           (228, 120), (198, 132), (156, 132), (126, 122)]))
    d.add(belly(d, p, "bl", [(120, 112), (140, 126), (180, 132), (214, 124), (180, 124),
                             (146, 118)]))
    d.add(*stripes(p, [(156, 76, 9, 22, -4), (176, 73, 9, 24, -2), (196, 74, 9, 24, 0),
                       (214, 80, 8, 20, 4)]))
    for k in range(6):  # a ridge of short feathers along the back
        x = 146 + k * 15
        d.add(*feather(d, p, "bf", x, 78 - 3 * math.sin(k * 0.6), 10, -12, 3.5))
    d.add(gloss([(132, 88), (170, 78), (210, 84), (172, 86), (140, 96)], 0.35))


def neck(d, p):
    d.add(skin(d, p, "n", [(134, 96), (114, 78), (104, 58), (86, 54), (76, 70), (88, 96),
                           (104, 116), (132, 120)]))
    d.add(belly(d, p, "nb", [(82, 74), (92, 98), (108, 114), (112, 104), (96, 86)]))
    d.add(gloss([(104, 64), (116, 82), (108, 78)], 0.25))


def head(d, p):
    d.add(*feather(d, p, "hc", 96, 40, 26, -14, 5))
    d.add(*feather(d, p, "hc", 100, 46, 24, -4, 4.5))
    d.add(skin(d, p, "h", [(12, 60), (18, 48), (44, 42), (72, 34), (96, 34), (110, 46),
                           (108, 62), (88, 68), (52, 70), (18, 68)], light=0.32))
    d.add(gloss([(24, 48), (52, 42), (78, 38), (56, 46), (30, 52)], 0.35))
    d.add(*stripes(p, [(74, 36, 7, 12, 3), (88, 35, 7, 12, 5)], 0.5))
    d.add(ellipse(22, 52, 4, 2.4, fill=p["dark"]))
    d.add(*teeth(18, 92, 67, 6, 11, p["teeth"], p["dark"]))
    d.add(curve([(14, 66), (50, 69), (90, 67), (108, 60)], stroke=p["dark"], sw=SW))
    d.add(*eye(d, 86, 48, 8, p["eye"], dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(22, 68), (46, 56), (86, 54), (100, 64), (90, 72), (40, 72)], fill=p["mouth"]))
    d.add(blob([(40, 70), (64, 62), (88, 64), (74, 72)], fill=p["tongue"]))
    d.add(*teeth(22, 90, 71, 5, 10, p["teeth"], p["dark"], up=True))
    d.add(skin(d, p, "j", [(16, 70), (56, 72), (96, 66), (104, 72), (92, 82), (56, 84),
                           (24, 78)], light=0.1, darkb=0.2))
    d.add(belly(d, p, "jb", [(32, 78), (60, 82), (90, 76), (60, 80)]))


def tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", [(220, 84), (262, 82), (300, 86), (302, 102), (270, 110),
                                   (226, 118)]))
            d.add(*stripes(p, [(246, 83, 9, 18, 3), (272, 84, 8, 16, 3)]))
            d.add(gloss([(232, 88), (270, 86), (252, 92)], 0.3))
        elif seg == 2:
            d.add(skin(d, p, "t", [(290, 88), (330, 86), (364, 90), (364, 100), (332, 104),
                                   (290, 104)]))
            d.add(*stripes(p, [(316, 87, 7, 12, 2), (340, 88, 7, 11, 2)]))
        else:
            for k in range(4):  # the feather fan that steers a leap
                d.add(*feather(d, p, "tf", 380 + k * 10, 92, 34 - k * 2, -16 + k * 9, 5))
            d.add(skin(d, p, "t", [(354, 90), (388, 88), (414, 90), (420, 95), (400, 100),
                                   (356, 102)]))
            d.add(gloss([(362, 92), (396, 91), (380, 94)], 0.3))
    return f


def leg(dx, dy):
    def f(d, p):
        sh = [(x + dx, y + dy) for x, y in
              [(178, 140), (198, 146), (200, 176), (194, 186), (184, 184), (178, 160)]]
        d.add(skin(d, p, "s", sh, darkb=0.35))
        th = [(x + dx, y + dy) for x, y in
              [(164, 98), (196, 88), (216, 106), (208, 132), (194, 152), (174, 150), (160, 124)]]
        d.add(skin(d, p, "th", th))
        d.add(*stripes(p, [(184 + dx, 92 + dy, 8, 18, -3), (198 + dx, 96 + dy, 8, 16, 0)]))
        d.add(gloss([(x + dx, y + dy) for x, y in [(170, 104), (190, 94), (204, 102),
                                                   (186, 108), (172, 118)]], 0.3))
    return f


def foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", [(x + dx, y) for x, y in
                               [(182, 176), (200, 178), (198, 196), (150, 200), (146, 192),
                                (160, 186)]], light=0.2))
        for (x, y) in ((150, 196), (160, 192)):
            d.add(claw(x + dx, y, -10, 4, 3, p["claw"], p["dark"]))
        # the sickle claw, held up off the ground
        d.add(path([("M", 172 + dx, 186), ("Q", 160 + dx, 168, 146 + dx, 172),
                    ("Q", 160 + dx, 176, 166 + dx, 190), ("Z",)],
                   fill=p["claw"], stroke=p["dark"], sw=2))
    return f


def arm(dx, dy):
    def f(d, p):
        for k in range(3):
            d.add(*feather(d, p, "af", 126 + dx - k * 8, 118 + dy + k * 9, 16, 12, 4))
        pts = [(126, 108), (140, 114), (128, 134), (110, 148), (98, 152), (96, 144), (110, 134),
               (120, 118)]
        d.add(skin(d, p, "a", [(x + dx, y + dy) for x, y in pts], light=0.2))
        for (x, y, ddx, ddy) in ((98, 146, -10, 6), (101, 151, -8, 9), (106, 152, -4, 10)):
            d.add(claw(x + dx, y + dy, ddx, ddy, 2.5, p["claw"], p["dark"]))
    return f


def fan(d, p, cx, cy, r, gid, small=False):
    """A fan of long feathers held up as a shield."""
    out = []
    n = 5 if small else 7
    for k in range(n):
        a = math.radians(-150 + k * (120 / (n - 1)))
        col = p["accent"] if k % 2 == 0 else p["accent2"]
        out += feather(d, p, gid + str(k % 2), cx, cy + r * 0.55, r * math.cos(a) * 0.5,
                       r * math.sin(a), r * (0.1 if small else 0.13), col)
    out.append(circle(cx, cy + r * 0.55, r * 0.1, fill=p["dark"]))
    return out


def shield_on(d, p):
    d.add(*fan(d, p, 70, 100, 120, "so"))


def shield_off(d, p):
    d.add(*fan(d, p, 118, 118, 30, "sf", small=True))


PARTS = [
    Part("body", "Body", None, (180, 104), 10, body),
    Part("neck", "Neck", "body", (126, 104), 8, neck),
    Part("head", "Head", "neck", (96, 58), 13, head),
    Part("jaw", "Jaw", "head", (98, 66), 12, jaw),
    Part("tail1", "Tail1", "body", (226, 100), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (294, 96), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (358, 95), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (200, 106), 2, leg(14, -2), back=True),
    Part("foot_back", "FootBack", "leg_back", (202, 182), 1, foot(14), back=True),
    Part("arm_back", "ArmBack", "body", (136, 112), 3, arm(12, -4), back=True),
    Part("leg_front", "LegFront", "body", (188, 108), 14, leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (188, 182), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (128, 112), 16, arm(0, 0)),
    Part("shield_off", "ShieldOff", "arm_front", (118, 130), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (80, 120), 20, shield_on),
]

VARIANTS = {
    "dune": dict(base="#c49a5a", belly="#f2e2bc", dark="#3a2610", stripe="#7a4e22",
                 accent="#2f8f8a", accent2="#8ad0c0", eye="#e8c018", claw="#f4ecd8",
                 teeth="#fffbea", mouth="#6e1a20", tongue="#d45a66"),
    "ash": dict(base="#7c7f86", belly="#dcdcd6", dark="#1e2024", stripe="#45484e",
                accent="#c83a2a", accent2="#f0a040", eye="#9ee040", claw="#f0eadc",
                teeth="#fffbea", mouth="#5a141a", tongue="#cc5662"),
    # colours of the small army enemies drawn on this rig (shown at a smaller scale)
    "hatchling": dict(base="#d8c07a", belly="#fbf2d4", dark="#4a3414", stripe="#b08a48",
                      accent="#f0e0a0", accent2="#fff4c8", eye="#3a8ad8", claw="#fff8e8",
                      teeth="#fffbea", mouth="#8a2a30", tongue="#e07080"),
    "compy": dict(base="#6a9a3a", belly="#e0ecb0", dark="#1e3010", stripe="#3a5e1e",
                  accent="#e0c030", accent2="#f4e080", eye="#e84a2a", claw="#f4ecd8",
                  teeth="#fffbea", mouth="#6a1a20", tongue="#d45a66"),
}


def flint(d):
    """The thrown flint: a knapped stone blade."""
    g = d.grad(lin("fl", [(0, "#8a96a4"), (0.5, "#4e5a68"), (1, "#2a323c")], 0, 0, 0.5, 1))
    d.add(path([("M", 4, 22), ("L", 30, 6), ("L", 66, 12), ("L", 76, 20), ("L", 62, 30),
                ("L", 26, 36), ("Z",)], fill=g, stroke="#161a20", sw=3))
    for x in (24, 38, 52):
        d.add(polyline([(x, 10 + (x - 24) * 0.05), (x + 6, 22), (x - 2, 33)],
                       stroke="#9aa6b4", sw=1.5, op=0.8))
    d.add(path([("M", 12, 21), ("L", 32, 10), ("L", 58, 14)], stroke="#ffffff", sw=2.5,
               cap="round", op=0.55))


SPECIES = dict(name="velociraptor", ground=GROUND, origin=ORIGIN, parts=PARTS,
               variants=VARIANTS, portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(112, 56, 238, 200), stars_above="head", hold="arm_front",
               props=[("props/flint.svg", 80, 40, flint)])
