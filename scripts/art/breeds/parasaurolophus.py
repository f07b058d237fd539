"""The parasaurolophus: a tall, deep-bodied duck-billed walker with a long hollow crest sweeping
back from its skull, sturdy arms it can walk on, and a deep tail. Facing left, y down, the
ground at GROUND."""

import math

from dinos import SW, Part, belly, claw, eye, gloss, shifted, skin, stripes
from svgkit import blob, circle, curve, ellipse, lin, path, polyline, rad, shade

GROUND = 270
ORIGIN = (240, GROUND)


def body(d, p):
    d.add(skin(d, p, "b", [(140, 140), (156, 112), (196, 96), (250, 94), (296, 108), (318, 138),
                           (310, 176), (276, 200), (222, 206), (174, 198), (148, 176)]))
    d.add(belly(d, p, "bl", [(148, 156), (166, 184), (214, 202), (262, 198), (232, 188),
                             (190, 180), (162, 164)]))
    # the back's colour saddle and a row of soft bumps along the spine
    d.add(*stripes(p, [(200, 98, 14, 30, -4), (232, 95, 14, 32, -2), (264, 98, 14, 30, 2),
                       (292, 110, 12, 24, 6)]))
    for k in range(7):
        x = 176 + k * 20
        y = 100 - 6 * math.sin(k / 6 * math.pi)
        d.add(ellipse(x, y, 7, 4, fill=shade(p["base"], -0.2), stroke=p["dark"], sw=1.6))
    d.add(gloss([(172, 112), (214, 100), (266, 102), (222, 110), (182, 122)], 0.35))


def neck(d, p):
    d.add(skin(d, p, "n", [(178, 112), (150, 88), (130, 60), (104, 56), (94, 76), (108, 110),
                           (130, 140), (170, 146)]))
    d.add(belly(d, p, "nb", [(98, 80), (110, 110), (130, 136), (138, 122), (118, 96)]))
    d.add(gloss([(122, 66), (146, 88), (134, 84)], 0.25))


def crest(d, p):
    """The hollow tube that sings: from the brow, back over the neck in one long curve."""
    g = d.grad(lin("cr", [(0, shade(p["accent"], 0.4)), (0.5, p["accent"]),
                          (1, shade(p["accent"], -0.3))], 0, 0, 1, 1))
    d.add(path([("M", 70, 40), ("Q", 110, -6, 186, -18), ("Q", 214, -20, 222, -6),
                ("Q", 214, 8, 188, 8), ("Q", 124, 14, 96, 50), ("Z",)],
               fill=g, stroke=p["dark"], sw=SW))
    d.add(path([("M", 96, 28), ("Q", 130, 0, 190, -8)], stroke=p["accent2"], sw=4, cap="round",
               op=0.8))
    for k in range(4):  # ridges on the tube
        x = 128 + k * 22
        d.add(polyline([(x, -2 - k * 3 + 6), (x + 4, 14 - k * 2)], stroke=shade(p["accent"], -0.4),
                       sw=1.6, op=0.6))
    d.add(path([("M", 110, 14), ("Q", 150, -8, 200, -12)], stroke="#ffffff", sw=2.5,
               cap="round", op=0.45))


def head(d, p):
    crest(d, p)
    d.add(skin(d, p, "h", [(14, 66), (20, 54), (44, 48), (76, 36), (104, 36), (120, 48),
                           (118, 66), (96, 74), (56, 76), (20, 76)], light=0.32))
    # the flat duck's bill
    d.add(path([("M", 30, 58), ("Q", 4, 58, 2, 70), ("Q", 6, 80, 32, 76), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2.4))
    d.add(gloss([(26, 56), (56, 48), (84, 42), (60, 52), (34, 60)], 0.35))
    d.add(ellipse(34, 60, 4, 2.4, fill=p["dark"]))
    d.add(curve([(6, 74), (40, 76), (80, 75), (114, 66)], stroke=p["dark"], sw=SW))
    for (x, y) in ((56, 64), (70, 60), (84, 64)):
        d.add(circle(x, y, 2, fill=p["stripe"], op=0.5))
    d.add(*eye(d, 94, 52, 8, p["eye"], angry=True, dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(20, 74), (50, 64), (92, 64), (108, 72), (60, 80)], fill=p["mouth"]))
    d.add(blob([(40, 76), (70, 70), (96, 72), (70, 80)], fill=p["tongue"]))
    d.add(skin(d, p, "j", [(12, 76), (50, 80), (96, 74), (112, 78), (98, 90), (56, 94),
                           (20, 86)], light=0.1, darkb=0.2))
    d.add(path([("M", 8, 74), ("Q", 4, 86, 24, 88), ("Q", 22, 82, 28, 78), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2))
    d.add(belly(d, p, "jb", [(30, 86), (60, 90), (96, 84), (60, 88)]))


def tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", [(296, 110), (340, 118), (380, 128), (384, 154), (376, 172),
                                   (336, 178), (302, 188)]))
            d.add(belly(d, p, "tb", [(312, 180), (346, 172), (376, 164), (346, 176)]))
            d.add(*stripes(p, [(324, 116, 12, 26, 4), (352, 122, 11, 24, 4)]))
            d.add(gloss([(310, 120), (350, 124), (332, 130)], 0.3))
        elif seg == 2:
            d.add(skin(d, p, "t", [(364, 130), (410, 134), (446, 142), (448, 156), (444, 166),
                                   (410, 168), (364, 172)]))
            d.add(*stripes(p, [(392, 133, 10, 20, 4), (420, 137, 9, 18, 4)]))
        else:
            d.add(skin(d, p, "t", [(432, 144), (468, 144), (496, 146), (506, 152), (494, 160),
                                   (466, 164), (434, 166)]))
            d.add(*stripes(p, [(460, 145, 8, 14, 3)]))
            d.add(gloss([(442, 148), (478, 148), (462, 152)], 0.3))
    return f


def leg(dx, dy):
    def f(d, p):
        d.add(skin(d, p, "s", shifted([(220, 200), (246, 202), (262, 244), (256, 260),
                                       (238, 258), (226, 228)], dx, dy), darkb=0.35))
        d.add(skin(d, p, "th", shifted([(204, 158), (240, 134), (286, 150), (284, 188),
                                        (252, 218), (216, 214), (200, 188)], dx, dy)))
        d.add(*stripes(p, [(242 + dx, 140 + dy, 12, 24, -4), (264 + dx, 146 + dy, 11, 22, 0)]))
        d.add(gloss(shifted([(214, 162), (242, 144), (264, 148), (238, 158), (218, 176)], dx, dy),
                    0.3))
    return f


def foot(dx):
    def f(d, p):
        # three broad hoof-like toes
        d.add(skin(d, p, "f", shifted([(236, 250), (262, 252), (266, 268), (208, 270), (204, 262),
                                       (218, 254)], dx), light=0.2))
        for x in (212, 226, 240):
            d.add(ellipse(x + dx, 266, 6, 4.5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def arm(dx, dy):
    def f(d, p):
        pts = [(156, 150), (176, 158), (170, 190), (156, 216), (146, 226), (134, 222), (140, 200),
               (148, 176)]
        d.add(skin(d, p, "a", shifted(pts, dx, dy), light=0.2))
        # a mitten of a hand: the fingers wrapped in one pad, a little hoof at the tip
        d.add(ellipse(140 + dx, 226 + dy, 10, 6, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def conch(d, p, cx, cy, r, gid, small=False):
    """A great spiral shell held up as a shield."""
    g = d.grad(rad(gid, [(0, "#fff4e0"), (0.6, "#f0c8a0"), (1, "#b07a50")], fx=0.35, fy=0.3))
    pts = []
    for k in range(40):
        t = k / 39
        a = math.radians(-90 + t * 560)
        rr = r * (0.25 + 0.75 * t)
        pts.append((cx + rr * math.cos(a), cy + rr * 1.3 * math.sin(a)))
    out = [ellipse(cx, cy, r, r * 1.3, fill=g, stroke="#5a3a20", sw=2.5 if small else SW)]
    out.append(path([("M",) + pts[0]] + [("L",) + q for q in pts[1:]], stroke="#8a5a34",
                    sw=1.5 if small else 3, op=0.8))
    out.append(ellipse(cx, cy, r * 0.2, r * 0.26, fill=p["accent"], stroke=p["dark"],
                       sw=1.2 if small else 2))
    out.append(ellipse(cx - r * 0.4, cy - r * 0.6, r * 0.22, r * 0.14, fill="#ffffff", op=0.5))
    return out


def shield_on(d, p):
    d.add(*conch(d, p, 84, 170, 56, "so"))


def shield_off(d, p):
    d.add(*conch(d, p, 158, 182, 12, "sf", small=True))


PARTS = [
    Part("body", "Body", None, (240, 150), 10, body),
    Part("neck", "Neck", "body", (170, 126), 8, neck),
    Part("head", "Head", "neck", (108, 62), 13, head),
    Part("jaw", "Jaw", "head", (108, 74), 12, jaw),
    Part("tail1", "Tail1", "body", (302, 148), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (372, 150), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (440, 154), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (262, 160), 2, leg(22, -4), back=True),
    Part("foot_back", "FootBack", "leg_back", (266, 256), 1, foot(22), back=True),
    Part("arm_back", "ArmBack", "body", (174, 160), 3, arm(16, -4), back=True),
    Part("leg_front", "LegFront", "body", (242, 162), 14, leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (244, 256), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (162, 164), 16, arm(0, 0)),
    Part("shield_off", "ShieldOff", "arm_front", (158, 182), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (100, 170), 20, shield_on),
]

VARIANTS = {
    "reed": dict(base="#7a9a5a", belly="#eee4c0", dark="#24321a", stripe="#4e6a34",
                 accent="#c04a3a", accent2="#f4a860", eye="#f0c830", claw="#efe6cf",
                 beak="#3a3228", mouth="#6a1e22", tongue="#d0606a"),
    "dusk": dict(base="#8a6aa0", belly="#ece0ee", dark="#2a1e36", stripe="#5a4270",
                 accent="#e8b040", accent2="#fff0a0", eye="#70d8e0", claw="#f0e8d4",
                 beak="#2e2830", mouth="#5e1c28", tongue="#cc6078"),
}


def seed_pod(d):
    """The thrown pod: a hard, ribbed seed case on a stub of stalk."""
    g = d.grad(lin("sp", [(0, "#d0b060"), (0.6, "#8a6a28"), (1, "#5a4010")], 0, 0, 0.4, 1))
    d.add(ellipse(34, 32, 26, 20, fill=g, stroke="#3a2808", sw=3.5))
    for k in range(-2, 3):
        d.add(curve([(34 + k * 9, 14), (34 + k * 11, 32), (34 + k * 9, 50)], stroke="#5a4010",
                    sw=1.6, op=0.7))
    d.add(path([("M", 58, 26), ("L", 68, 20)], stroke="#4a6a20", sw=5, cap="round"))
    d.add(path([("M", 18, 22), ("Q", 28, 14, 44, 16)], stroke="#ffffff", sw=3, cap="round", op=0.5))


def sound_wave(d):
    """The call made visible: rings of air spreading from the crest's mouth."""
    for k, (rx, op) in enumerate(((30, 0.9), (52, 0.7), (74, 0.5))):
        d.add(path([("M", 90 - rx * 0.3, 90 - rx * 1.1), ("Q", 90 - rx * 1.25, 90, 90 - rx * 0.3,
                                                           90 + rx * 1.1)],
                   stroke="#fff6d0", sw=10 - k * 2, cap="round", op=op))
        d.add(path([("M", 90 - rx * 0.3, 90 - rx * 1.1), ("Q", 90 - rx * 1.25, 90, 90 - rx * 0.3,
                                                           90 + rx * 1.1)],
                   stroke="#f0a040", sw=4 - k, cap="round", op=op))


SPECIES = dict(name="parasaurolophus", ground=GROUND, origin=ORIGIN, parts=PARTS,
               variants=VARIANTS, portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(140, 94, 318, 270), stars_above="head", hold="arm_front",
               props=[("props/seed_pod.svg", 76, 60, seed_pod),
                      ("fx/sound_wave.svg", 110, 180, sound_wave)])
