"""The ankylosaur: a low, broad quadruped under a shell of bony scutes, with side spikes and a
heavy club at the end of its tail. Facing left, y down, the ground at GROUND."""

import math

from dinos import SW, Part, belly, eye, gloss, pal_for, shifted, skin
from svgkit import blob, circle, curve, ellipse, lin, path, poly, rad, shade

GROUND = 200
ORIGIN = (204, GROUND)


def scute(d, p, gid, cx, cy, r, spiky=False):
    """A bony knob of the shell, lit from the top left."""
    g = d.grad(rad(gid, [(0, shade(p["accent"], 0.4)), (0.7, p["accent"]),
                         (1, shade(p["accent"], -0.3))], fx=0.35, fy=0.3))
    out = [ellipse(cx, cy, r, r * 0.72, fill=g, stroke=p["dark"], sw=2)]
    if spiky:
        out.append(poly([(cx - r * 0.45, cy - r * 0.4), (cx + r * 0.1, cy - r * 1.5),
                         (cx + r * 0.5, cy - r * 0.35)], fill=p["claw"], stroke=p["dark"],
                        sw=1.8))
    return out


def side_spike(p, x, y, dx, dy, w):
    return poly([(x - w, y), (x + dx, y + dy), (x + w, y)], fill=p["claw"], stroke=p["dark"],
                sw=2)


def body(d, p):
    for k in range(6):  # side spikes, along the lower rim of the shell
        x = 120 + k * 32
        d.add(side_spike(p, x, 152 + 4 * math.sin(k), -12 - k, 30, 8))
    d.add(skin(d, p, "b", [(96, 132), (114, 100), (160, 78), (222, 72), (272, 86), (302, 112),
                           (306, 140), (288, 160), (232, 168), (160, 168), (112, 160)]))
    d.add(belly(d, p, "bl", [(110, 150), (150, 164), (230, 166), (284, 154), (232, 158),
                             (160, 158), (118, 144)]))
    # three rows of scutes following the dome
    rows = [(84, 9, 20, 0.0, True), (104, 8, 24, 0.4, False), (126, 7, 28, 0.8, False)]
    for (y0, r, step, off, spiky) in rows:
        x = 124 + off * 14
        while x < 292:
            dome = ((x - 210) / 96.0) ** 2 * 26
            d.add(*scute(d, p, "sc", x, y0 + dome, r, spiky))
            x += step
    d.add(gloss([(126, 96), (176, 80), (236, 80), (184, 88), (134, 104)], 0.3))


def neck(d, p):
    d.add(skin(d, p, "n", [(138, 104), (112, 108), (96, 120), (96, 146), (118, 156), (142, 150)]))
    d.add(*scute(d, p, "ns", 118, 112, 7))
    d.add(*scute(d, p, "ns", 132, 108, 6))


def head(d, p):
    d.add(skin(d, p, "h", [(110, 116), (96, 102), (66, 100), (40, 106), (24, 120), (22, 136),
                           (40, 146), (76, 146), (104, 140), (116, 128)], light=0.3))
    # horns at the back corners of the skull and over the cheek
    d.add(poly([(96, 104), (118, 92), (106, 112)], fill=p["claw"], stroke=p["dark"], sw=2))
    d.add(poly([(100, 134), (122, 144), (102, 142)], fill=p["claw"], stroke=p["dark"], sw=2))
    for (x, y, r) in ((52, 110, 6), (68, 106, 6), (84, 108, 5)):
        d.add(*scute(d, p, "hs", x, y, r))
    d.add(gloss([(34, 116), (52, 108), (70, 112), (48, 118)], 0.3))
    d.add(path([("M", 30, 124), ("Q", 12, 126, 14, 142), ("Q", 24, 138, 34, 140), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2.4))
    d.add(ellipse(32, 122, 4, 2.6, fill=p["dark"]))
    d.add(curve([(20, 141), (50, 143), (82, 141), (110, 134)], stroke=p["dark"], sw=SW))
    d.add(*eye(d, 80, 122, 7, p["eye"], dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(26, 140), (56, 130), (94, 132), (102, 140), (60, 146)], fill=p["mouth"]))
    d.add(skin(d, p, "j", [(18, 142), (54, 146), (96, 140), (108, 146), (96, 158), (56, 160),
                           (26, 152)], light=0.1, darkb=0.2))
    d.add(path([("M", 16, 142), ("Q", 14, 152, 28, 154), ("Q", 26, 148, 32, 144), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2))
    d.add(belly(d, p, "jb", [(38, 152), (64, 156), (92, 150), (64, 154)]))


def club(d, p):
    g = d.grad(rad("cl", [(0, shade(p["accent"], 0.45)), (0.65, p["accent"]),
                          (1, shade(p["accent"], -0.35))], fx=0.35, fy=0.3))
    d.add(blob([(392, 118), (414, 104), (440, 106), (452, 122), (444, 140), (418, 146),
                (396, 138)], fill=g, stroke=p["dark"], sw=SW))
    d.add(curve([(420, 108), (416, 126), (424, 144)], stroke=shade(p["accent"], -0.4), sw=2.2))
    d.add(ellipse(408, 116, 7, 4, fill="#ffffff", op=0.45))
    d.add(ellipse(434, 114, 6, 3.5, fill="#ffffff", op=0.35))


def tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", [(290, 108), (330, 114), (352, 122), (352, 140), (326, 148),
                                   (294, 154)]))
            for x in (310, 332):
                d.add(*scute(d, p, "ts", x, 116 + (x - 310) * 0.2, 6, True))
        elif seg == 2:
            d.add(skin(d, p, "t", [(344, 122), (374, 124), (398, 126), (398, 136), (374, 140),
                                   (344, 140)]))
            d.add(side_spike(p, 362, 138, -4, 12, 5))
            d.add(side_spike(p, 382, 137, -4, 10, 4))
        else:
            d.add(skin(d, p, "t", [(386, 124), (404, 122), (404, 136), (386, 138)]))
            club(d, p)
    return f


def leg(dx):
    """The hind leg: a short heavy pillar."""
    def f(d, p):
        d.add(skin(d, p, "th", shifted([(236, 116), (270, 104), (294, 122), (288, 160),
                                        (280, 176), (248, 178), (244, 152), (234, 134)], dx)))
        d.add(blob(shifted([(248, 120), (270, 112), (284, 124), (266, 128)], dx),
                   fill="#ffffff", op=0.28))
    return f


def foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", shifted([(244, 168), (284, 168), (292, 190), (288, 199),
                                       (240, 199), (238, 184)], dx), light=0.15))
        for x in (246, 260, 274):
            d.add(ellipse(x + dx, 195, 6, 4.5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def arm(dx):
    def f(d, p):
        d.add(skin(d, p, "a", shifted([(124, 132), (156, 128), (164, 156), (160, 186),
                                       (162, 199), (124, 199), (126, 170), (122, 150)], dx)))
        d.add(blob(shifted([(130, 138), (152, 134), (156, 148), (138, 150)], dx),
                   fill="#ffffff", op=0.28))
        for x in (130, 143, 156):
            d.add(ellipse(x + dx, 195, 6, 4.5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def shell(d, p, cx, cy, rx, ry, gid, small=False):
    """A round shield of the same bone the back is armoured with."""
    g = d.grad(rad(gid, [(0, shade(p["base"], 0.3)), (0.7, p["base"]),
                         (1, shade(p["base"], -0.3))], fx=0.4, fy=0.35))
    out = [ellipse(cx, cy, rx, ry, fill=g, stroke=p["dark"], sw=SW if not small else 2.4)]
    n = 6 if small else 10
    for k in range(n):
        a = 2 * math.pi * k / n
        out += scute(d, p, gid + "k", cx + rx * 0.66 * math.cos(a), cy + ry * 0.66 * math.sin(a),
                     rx * (0.2 if small else 0.17), spiky=not small)
    out += scute(d, p, gid + "k", cx, cy, rx * 0.3)
    out.append(ellipse(cx - rx * 0.4, cy - ry * 0.5, rx * 0.2, ry * 0.1, fill="#ffffff", op=0.4))
    return out


def shield_on(d, p):
    d.add(*shell(d, p, 60, 120, 50, 76, "so"))


def shield_off(d, p):
    d.add(*shell(d, p, 146, 150, 13, 17, "sf", small=True))


PARTS = [
    Part("body", "Body", None, (204, 120), 10, body),
    Part("neck", "Neck", "body", (136, 124), 8, neck),
    Part("head", "Head", "neck", (106, 128), 13, head),
    Part("jaw", "Jaw", "head", (104, 142), 12, jaw),
    Part("tail1", "Tail1", "body", (296, 130), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (348, 132), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (390, 130), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (270, 124), 2, leg(14), back=True),
    Part("foot_back", "FootBack", "leg_back", (270, 184), 1, foot(14), back=True),
    Part("arm_back", "ArmBack", "body", (156, 140), 3, arm(16), back=True),
    Part("leg_front", "LegFront", "body", (256, 124), 14, leg(0)),
    Part("foot_front", "FootFront", "leg_front", (256, 184), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (140, 140), 16, arm(0)),
    Part("shield_off", "ShieldOff", "arm_front", (146, 150), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (70, 120), 20, shield_on),
]

VARIANTS = {
    "bark": dict(base="#8a6a44", belly="#e6d2a8", dark="#2e1e0e", stripe="#5e4426",
                 accent="#c8b488", eye="#e8b020", claw="#f2ead6", beak="#3a2c1e",
                 mouth="#6a1e20", tongue="#d06070"),
    "jade": dict(base="#4a8a72", belly="#d4e8d4", dark="#12302a", stripe="#2e5e4e",
                 accent="#d8c070", eye="#f07a2a", claw="#f2ead6", beak="#25302a",
                 mouth="#5e1a22", tongue="#cc5e6c"),
}


def spiked_nut(d):
    """The thrown nut: a hard round husk covered in short spikes."""
    g = d.grad(rad("nt", [(0, "#c8b060"), (0.7, "#8a7430"), (1, "#5a4a18")], fx=0.35, fy=0.3))
    for k in range(12):
        a = 2 * math.pi * k / 12
        d.add(poly([(32 + 20 * math.cos(a - 0.2), 32 + 20 * math.sin(a - 0.2)),
                    (32 + 30 * math.cos(a), 32 + 30 * math.sin(a)),
                    (32 + 20 * math.cos(a + 0.2), 32 + 20 * math.sin(a + 0.2))],
                   fill="#e8dcb0", stroke="#3a2e10", sw=1.6))
    d.add(circle(32, 32, 22, fill=g, stroke="#3a2e10", sw=3))
    d.add(ellipse(24, 24, 7, 4, fill="#ffffff", op=0.45))


SPECIES = dict(name="ankylosaur", ground=GROUND, origin=ORIGIN, parts=PARTS, variants=VARIANTS,
               portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(98, 72, 306, 200), stars_above="head", hold="arm_front",
               props=[("props/spiked_nut.svg", 64, 64, spiked_nut)])
