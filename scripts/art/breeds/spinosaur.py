"""The spinosaur: a long, low biped with a tall sail of spines on its back, a narrow snout full of
straight teeth, strong hooked arms and a deep paddle of a tail. Facing left, y down, the ground
at GROUND."""

import math

from dinos import SW, Part, belly, claw, eye, gloss, shifted, skin, stripes, teeth
from svgkit import blob, circle, curve, ellipse, lin, path, polyline, rad, shade

GROUND = 270
ORIGIN = (272, GROUND)


def sail(d, p):
    """The sail: a fan of spines joined by a web of skin, highest over the hips."""
    tops = [(176, 118), (190, 70), (212, 40), (238, 24), (264, 22), (290, 34), (312, 62),
            (330, 104), (342, 130)]
    g = d.grad(lin("sl", [(0, shade(p["accent"], 0.35)), (0.6, p["accent"]),
                          (1, shade(p["accent"], -0.25))]))
    d.add(blob(tops + [(330, 150), (250, 132), (180, 140)], fill=g, stroke=p["dark"], sw=SW))
    for (x, y) in tops[1:-1]:
        d.add(polyline([(x, y + 4), (x + (250 - x) * 0.12, 134)], stroke=shade(p["accent"], -0.4),
                       sw=2.2, op=0.75))
    # the bright band that makes the sail a signal
    d.add(curve([(196, 96), (226, 62), (262, 52), (296, 62), (322, 100)], stroke=p["accent2"],
                sw=9, op=0.7))
    d.add(path([("M", 206, 62), ("Q", 236, 30, 266, 30)], stroke="#ffffff", sw=3, cap="round",
               op=0.45))


def body(d, p):
    sail(d, p)
    d.add(skin(d, p, "b", [(150, 158), (168, 132), (210, 120), (266, 118), (318, 126),
                           (346, 150), (338, 184), (300, 204), (240, 210), (190, 204),
                           (160, 186)]))
    d.add(belly(d, p, "bl", [(158, 170), (178, 194), (232, 208), (290, 202), (260, 194),
                             (212, 190), (180, 178), (168, 160)]))
    d.add(*stripes(p, [(214, 122, 12, 26, -4), (244, 120, 12, 28, -2), (274, 120, 12, 28, 2),
                       (304, 126, 11, 24, 6)]))
    d.add(gloss([(180, 138), (230, 126), (290, 128), (240, 134), (196, 144)], 0.35))


def neck(d, p):
    d.add(skin(d, p, "n", [(190, 140), (160, 118), (136, 98), (112, 96), (104, 116),
                           (122, 146), (150, 172), (186, 176)]))
    d.add(belly(d, p, "nb", [(110, 120), (124, 146), (150, 168), (156, 154), (132, 130)]))
    d.add(gloss([(140, 106), (164, 124), (152, 120)], 0.25))


def head(d, p):
    # a long, narrow snout with a rosette at its tip and a small crest before the eyes
    d.add(skin(d, p, "h", [(-6, 96), (-4, 84), (14, 80), (50, 82), (84, 76), (104, 64),
                           (124, 62), (146, 72), (150, 92), (136, 104), (90, 104),
                           (40, 104), (4, 104)], light=0.32))
    d.add(blob([(84, 76), (96, 58), (108, 56), (106, 66)], fill=shade(p["base"], -0.1),
               stroke=p["dark"], sw=2))
    d.add(gloss([(6, 86), (40, 84), (80, 78), (46, 88), (14, 90)], 0.35))
    d.add(ellipse(64, 84, 5, 3, fill=p["dark"]))  # nostrils sit far back, clear of the water
    for (x, y, r) in ((20, 92, 2), (34, 90, 2), (48, 94, 2), (108, 86, 2.5), (122, 92, 2)):
        d.add(circle(x, y, r, fill=p["stripe"], op=0.45))
    d.add(*teeth(-2, 120, 103, 7, 14, p["teeth"], p["dark"]))
    d.add(curve([(-4, 102), (40, 104), (90, 104), (130, 102), (146, 94)], stroke=p["dark"],
                sw=SW))
    d.add(*eye(d, 124, 78, 8, p["eye"], dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(4, 104), (40, 92), (100, 90), (140, 96), (136, 108), (80, 110), (20, 110)],
               fill=p["mouth"]))
    d.add(blob([(40, 106), (80, 98), (124, 100), (100, 108), (60, 110)], fill=p["tongue"]))
    d.add(*teeth(2, 118, 108, 6, 13, p["teeth"], p["dark"], up=True))
    d.add(skin(d, p, "j", [(-2, 106), (40, 108), (100, 108), (144, 102), (150, 112),
                           (134, 122), (80, 122), (30, 118), (2, 114)], light=0.1, darkb=0.2))
    d.add(belly(d, p, "jb", [(20, 114), (70, 119), (130, 114), (80, 117)]))


def tail(seg):
    def f(d, p):
        fin = d.grad(lin("tf", [(0, shade(p["accent"], 0.2)), (1, shade(p["accent"], -0.3))]))
        if seg == 1:
            d.add(skin(d, p, "t", [(316, 130), (360, 134), (402, 142), (406, 166), (398, 184),
                                   (356, 188), (320, 198)]))
            d.add(belly(d, p, "tb", [(330, 190), (366, 182), (398, 176), (366, 186)]))
            d.add(*stripes(p, [(344, 134, 11, 24, 4), (372, 138, 10, 22, 4)]))
            d.add(gloss([(330, 138), (370, 140), (350, 146)], 0.3))
        elif seg == 2:
            # the paddle begins: a fin above and below the tail
            d.add(blob([(400, 146), (424, 118), (452, 112), (470, 140), (470, 190), (446, 200),
                        (410, 188)], fill=fin, stroke=p["dark"], sw=2.6))
            d.add(skin(d, p, "t", [(386, 146), (430, 146), (470, 150), (472, 164), (468, 176),
                                   (430, 178), (386, 182)]))
            d.add(*stripes(p, [(414, 147, 9, 18, 4), (440, 148, 9, 17, 4)]))
            d.add(gloss([(398, 150), (444, 151), (420, 154)], 0.3))
        else:
            d.add(blob([(460, 150), (486, 110), (516, 98), (540, 112), (546, 170), (520, 206),
                        (484, 198), (462, 176)], fill=fin, stroke=p["dark"], sw=2.6))
            for k in range(5):
                x = 476 + k * 14
                d.add(polyline([(x, 152), (x + 8, 108 + k * 2)], stroke=shade(p["accent"], -0.4),
                               sw=1.6, op=0.7))
                d.add(polyline([(x, 168), (x + 6, 196 - k * 2)], stroke=shade(p["accent"], -0.4),
                               sw=1.6, op=0.7))
            d.add(skin(d, p, "t", [(456, 152), (494, 150), (530, 148), (544, 156), (530, 166),
                                   (494, 172), (458, 174)]))
            d.add(gloss([(466, 156), (506, 153), (488, 158)], 0.3))
    return f


def leg(dx, dy):
    def f(d, p):
        d.add(skin(d, p, "s", shifted([(246, 206), (270, 208), (282, 240), (278, 256),
                                       (260, 256), (250, 232)], dx, dy), darkb=0.35))
        d.add(skin(d, p, "th", shifted([(232, 170), (262, 150), (300, 162), (300, 196),
                                        (274, 222), (242, 218), (228, 196)], dx, dy)))
        d.add(*stripes(p, [(262 + dx, 154 + dy, 11, 22, -4), (282 + dx, 158 + dy, 10, 20, 0)]))
        d.add(gloss(shifted([(240, 174), (264, 158), (284, 162), (262, 170), (244, 186)], dx, dy),
                    0.3))
    return f


def foot(dx):
    def f(d, p):
        # broad, flat, webbed toes for soft river banks
        d.add(skin(d, p, "f", shifted([(258, 246), (284, 248), (290, 268), (222, 270), (216, 260),
                                       (234, 252)], dx), light=0.2))
        d.add(path([("M", 224 + dx, 262), ("Q", 232 + dx, 256, 242 + dx, 262), ("Q", 250 + dx, 256,
                                                                                258 + dx, 262)],
                   stroke=shade(p["base"], -0.3), sw=2, op=0.8))
        for (x, y) in ((222, 266), (236, 262), (250, 262)):
            d.add(claw(x + dx, y, -12, 5, 3.5, p["claw"], p["dark"]))
    return f


def arm(dx, dy):
    def f(d, p):
        pts = [(178, 172), (200, 178), (192, 206), (170, 226), (146, 236), (140, 226), (154, 212),
               (170, 192)]
        d.add(skin(d, p, "a", shifted(pts, dx, dy), light=0.2))
        # the hooked thumb claw, a fishing gaff
        d.add(path([("M", 150 + dx, 222 + dy), ("Q", 124 + dx, 220 + dy, 120 + dx, 246 + dy),
                    ("Q", 136 + dx, 234 + dy, 152 + dx, 234 + dy), ("Z",)],
                   fill=p["claw"], stroke=p["dark"], sw=2.2))
        d.add(claw(144 + dx, 234 + dy, -6, 10, 3, p["claw"], p["dark"]))
    return f


def lily_pad(d, p, cx, cy, r, gid, small=False):
    """A great river leaf held up as a shield: veined, notched, with a painted ring."""
    g = d.grad(rad(gid, [(0, "#b8e070"), (0.7, "#5c9a3a"), (1, "#2e6020")], fx=0.4, fy=0.35))
    ry = r * 1.6
    pts = []
    for k in range(29):
        a = math.radians(-80 + k * (340 / 28))
        pts.append((cx + r * math.cos(a), cy + ry * math.sin(a)))
    out = [path([("M", cx, cy)] + [("L",) + q for q in pts] + [("Z",)], fill=g, stroke="#1e4412",
                sw=2.5 if small else SW)]
    for k in range(7):
        a = math.radians(-60 + k * 48)
        out.append(polyline([(cx, cy), (cx + r * 0.9 * math.cos(a), cy + ry * 0.9 * math.sin(a))],
                            stroke="#2e5e1c", sw=1.4 if small else 2.4, op=0.8))
    out.append(ellipse(cx, cy, r * 0.3, ry * 0.3, fill="none", stroke=p["accent2"],
                       sw=2 if small else 5, op=0.85))
    out.append(ellipse(cx - r * 0.4, cy - ry * 0.45, r * 0.2, ry * 0.12, fill="#ffffff", op=0.4))
    return out


def shield_on(d, p):
    d.add(*lily_pad(d, p, 116, 180, 50, "so"))


def shield_off(d, p):
    d.add(*lily_pad(d, p, 176, 196, 12, "sf", small=True))


PARTS = [
    Part("body", "Body", None, (268, 164), 10, body),
    Part("neck", "Neck", "body", (184, 150), 8, neck),
    Part("head", "Head", "neck", (130, 100), 13, head),
    Part("jaw", "Jaw", "head", (136, 106), 12, jaw),
    Part("tail1", "Tail1", "body", (330, 160), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (394, 164), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (462, 162), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (282, 172), 2, leg(24, -4), back=True),
    Part("foot_back", "FootBack", "leg_back", (292, 252), 1, foot(24), back=True),
    Part("arm_back", "ArmBack", "body", (196, 178), 3, arm(16, -4), back=True),
    Part("leg_front", "LegFront", "body", (266, 174), 14, leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (268, 252), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (184, 180), 16, arm(0, 0)),
    Part("shield_off", "ShieldOff", "arm_front", (176, 196), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (136, 180), 20, shield_on),
]

VARIANTS = {
    "river": dict(base="#4f7f86", belly="#e2dcb6", dark="#16303a", stripe="#2e5a62",
                  accent="#d8642e", accent2="#f4c04a", eye="#f0d040", claw="#f4ecd8",
                  teeth="#fffbea", mouth="#6e1a22", tongue="#d45a66"),
    "delta": dict(base="#a88a4e", belly="#f0e4c0", dark="#3a2a12", stripe="#6e5428",
                  accent="#3a7ab8", accent2="#a6e0f0", eye="#e05a2a", claw="#f4ecd8",
                  teeth="#fffbea", mouth="#6a1a20", tongue="#d45a66"),
}


def water_jet(d):
    """The spat jet of water: a streaming teardrop with a foaming head."""
    g = d.grad(lin("wj", [(0, "#e8faff"), (0.4, "#6ec8f0"), (1, "#2a78c0")], 0, 0, 1, 0))
    d.add(path([("M", 6, 26), ("Q", 30, 10, 80, 12), ("Q", 110, 12, 114, 26), ("Q", 110, 40, 80, 40),
                ("Q", 30, 42, 6, 26), ("Z",)], fill=g, stroke="#1a4e88", sw=3, op=0.9))
    for (x, y, r) in ((96, 20, 6), (104, 30, 5), (86, 32, 4), (70, 18, 3)):
        d.add(circle(x, y, r, fill="#ffffff", op=0.7))
    d.add(path([("M", 20, 24), ("Q", 50, 16, 84, 18)], stroke="#ffffff", sw=3, cap="round", op=0.6))


SPECIES = dict(name="spinosaur", ground=GROUND, origin=ORIGIN, parts=PARTS, variants=VARIANTS,
               portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(150, 118, 346, 270), stars_above="head", hold="arm_front",
               props=[("props/water_jet.svg", 120, 52, water_jet)])
