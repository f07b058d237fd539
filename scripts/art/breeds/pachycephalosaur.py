"""The pachycephalosaur: an upright biped with a thick domed skull ringed with knobs, short
arms and a stiff tail. Facing left, y down, the ground at GROUND."""

import math

from dinos import SW, Part, belly, claw, eye, gloss, skin, stripes, teeth
from svgkit import blob, circle, curve, ellipse, lin, path, rad, shade

GROUND = 240
ORIGIN = (200, GROUND)


def body(d, p):
    d.add(skin(d, p, "b", [(122, 120), (136, 96), (170, 82), (212, 82), (246, 96), (262, 124),
                           (252, 152), (220, 168), (176, 170), (140, 158), (124, 142)]))
    d.add(belly(d, p, "bl", [(130, 132), (146, 154), (186, 168), (226, 162), (190, 156),
                             (156, 146), (140, 126)]))
    d.add(*stripes(p, [(170, 84, 11, 26, -4), (194, 82, 11, 28, -2), (218, 86, 11, 26, 2)]))
    d.add(gloss([(146, 98), (182, 86), (224, 92), (190, 96), (156, 106)], 0.35))


def neck(d, p):
    d.add(skin(d, p, "n", [(156, 100), (136, 80), (124, 58), (104, 56), (96, 74), (108, 102),
                           (124, 128), (152, 130)]))
    d.add(belly(d, p, "nb", [(100, 78), (110, 102), (126, 124), (132, 112), (114, 90)]))
    d.add(gloss([(120, 64), (134, 82), (126, 78)], 0.25))


def dome(d, p, gid):
    g = d.grad(rad(gid, [(0, shade(p["dome"], 0.5)), (0.6, p["dome"]),
                         (1, shade(p["dome"], -0.3))], fx=0.35, fy=0.25))
    return path([("M", 56, 42), ("Q", 60, 0, 100, -2), ("Q", 136, 0, 136, 40), ("Z",)],
                fill=g, stroke=p["dark"], sw=SW)


def head(d, p):
    d.add(skin(d, p, "h", [(34, 56), (40, 42), (62, 34), (100, 30), (130, 36), (138, 54),
                           (128, 72), (96, 76), (62, 76), (38, 70)], light=0.3))
    d.add(dome(d, p, "dm"))
    d.add(ellipse(84, 12, 14, 6, fill="#ffffff", op=0.45))
    d.add(curve([(70, 30), (100, 22), (128, 32)], stroke=shade(p["dome"], -0.35), sw=2))
    # the ring of knobs round the back and the snout
    for (x, y, r) in ((138, 42, 5), (140, 54, 4.5), (134, 64, 4), (52, 40, 4), (42, 48, 3.5),
                      (60, 34, 3.5)):
        d.add(circle(x, y, r, fill=shade(p["dome"], -0.1), stroke=p["dark"], sw=1.6))
    d.add(gloss([(44, 48), (64, 40), (84, 38), (62, 46)], 0.35))
    d.add(ellipse(42, 54, 4, 2.6, fill=p["dark"]))
    d.add(*teeth(40, 96, 74, 5, 8, p["teeth"], p["dark"]))
    d.add(curve([(36, 70), (66, 75), (100, 75), (128, 70)], stroke=p["dark"], sw=SW))
    d.add(*eye(d, 104, 52, 8, p["eye"], dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(42, 72), (64, 60), (104, 60), (120, 70), (104, 78), (60, 80)], fill=p["mouth"]))
    d.add(blob([(60, 76), (86, 68), (108, 70), (92, 78)], fill=p["tongue"]))
    d.add(skin(d, p, "j", [(38, 74), (70, 78), (116, 72), (126, 80), (114, 92), (76, 96),
                           (46, 88)], light=0.1, darkb=0.2))
    d.add(belly(d, p, "jb", [(54, 88), (80, 94), (112, 86), (80, 90)]))


def tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", [(240, 98), (284, 104), (320, 114), (322, 138), (290, 148),
                                   (248, 156)]))
            d.add(*stripes(p, [(268, 102, 10, 22, 4), (292, 108, 9, 20, 4)]))
            d.add(gloss([(256, 104), (296, 110), (276, 114)], 0.3))
        elif seg == 2:
            d.add(skin(d, p, "t", [(306, 114), (346, 118), (376, 124), (378, 136), (348, 142),
                                   (306, 144)]))
            d.add(*stripes(p, [(332, 117, 8, 16, 3)]))
        else:
            d.add(skin(d, p, "t", [(364, 124), (396, 124), (420, 126), (428, 131), (402, 138),
                                   (366, 140)]))
            d.add(gloss([(374, 127), (404, 127), (390, 130)], 0.3))
    return f


def leg(dx, dy):
    def f(d, p):
        d.add(skin(d, p, "s", [(x + dx, y + dy) for x, y in
                               [(198, 168), (222, 170), (232, 210), (226, 226), (212, 224),
                                (200, 196)]], darkb=0.35))
        d.add(skin(d, p, "th", [(x + dx, y + dy) for x, y in
                                [(180, 124), (214, 104), (246, 120), (242, 156), (222, 180),
                                 (194, 178), (178, 154)]]))
        d.add(*stripes(p, [(208 + dx, 108 + dy, 10, 20, -3), (226 + dx, 114 + dy, 9, 18, 0)]))
        d.add(gloss([(x + dx, y + dy) for x, y in [(188, 128), (212, 112), (230, 118),
                                                   (208, 126), (192, 142)]], 0.3))
    return f


def foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", [(x + dx, y) for x, y in
                               [(210, 216), (232, 218), (234, 236), (178, 240), (172, 232),
                                (186, 224)]], light=0.2))
        for (x, y) in ((178, 235), (188, 230), (198, 228)):
            d.add(claw(x + dx, y, -11, 5, 3, p["claw"], p["dark"]))
    return f


def arm(dx, dy):
    def f(d, p):
        pts = [(142, 128), (158, 134), (150, 154), (134, 166), (122, 168), (120, 160),
               (132, 152), (138, 140)]
        d.add(skin(d, p, "a", [(x + dx, y + dy) for x, y in pts], light=0.2))
        d.add(claw(122 + dx, 162 + dy, -9, 5, 2.5, p["claw"], p["dark"]))
        d.add(claw(125 + dx, 167 + dy, -7, 8, 2.5, p["claw"], p["dark"]))
    return f


def buckler(d, p, cx, cy, r, gid, small=False):
    """A round buckler of hardened bark bound with a ring of knobs, like the skull."""
    g = d.grad(rad(gid, [(0, "#c89a62"), (0.7, "#8e6438"), (1, "#5e3e1c")], fx=0.4, fy=0.35))
    out = [circle(cx, cy, r, fill=g, stroke="#2e1c0a", sw=SW if not small else 2.2),
           circle(cx, cy, r * 0.55, fill=p["accent"], stroke=p["dark"], sw=2 if not small else 1.4)]
    if not small:
        for k in range(10):
            a = 2 * math.pi * k / 10
            out.append(circle(cx + r * 0.8 * math.cos(a), cy + r * 0.8 * math.sin(a), r * 0.07,
                              fill="#f4e6c4", stroke="#4a3012", sw=1.4))
    out.append(ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.22, r * 0.12, fill="#ffffff", op=0.45))
    return out


def shield_on(d, p):
    d.add(*buckler(d, p, 90, 140, 66, "so"))


def shield_off(d, p):
    d.add(*buckler(d, p, 140, 152, 14, "sf", small=True))


PARTS = [
    Part("body", "Body", None, (200, 124), 10, body),
    Part("neck", "Neck", "body", (146, 110), 8, neck),
    Part("head", "Head", "neck", (114, 62), 13, head),
    Part("jaw", "Jaw", "head", (118, 72), 12, jaw),
    Part("tail1", "Tail1", "body", (248, 124), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (312, 128), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (370, 132), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (222, 130), 2, leg(18, -3), back=True),
    Part("foot_back", "FootBack", "leg_back", (224, 222), 1, foot(18), back=True),
    Part("arm_back", "ArmBack", "body", (160, 134), 3, arm(14, -4), back=True),
    Part("leg_front", "LegFront", "body", (206, 132), 14, leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (208, 222), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (148, 136), 16, arm(0, 0)),
    Part("shield_off", "ShieldOff", "arm_front", (140, 152), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (104, 140), 20, shield_on),
]

VARIANTS = {
    "ochre": dict(base="#b8843c", belly="#f0dcae", dark="#3a220c", stripe="#7a4e1c",
                  accent="#6a9ac8", dome="#e2c48e", eye="#f0c020", claw="#f4ecd8", teeth="#fffbea",
                  mouth="#6a1a20", tongue="#d45a66"),
    "plum": dict(base="#7a5a8a", belly="#e4d8e8", dark="#24162c", stripe="#4e3660",
                 accent="#e8b84a", dome="#e0cfd8", eye="#8ee04a", claw="#f2ead8", teeth="#fffbea",
                 mouth="#5a141e", tongue="#cc5868"),
}


def gourd(d):
    """The thrown gourd: a hard-shelled fruit with a stalk."""
    g = d.grad(rad("gd", [(0, "#e8e070"), (0.6, "#a8b030"), (1, "#5e6a14")], fx=0.35, fy=0.3))
    d.add(blob([(30, 8), (44, 14), (50, 34), (44, 52), (30, 58), (14, 52), (8, 34), (14, 14)],
               fill=g, stroke="#2e3208", sw=3))
    d.add(curve([(30, 10), (24, 34), (30, 56)], stroke="#6a7418", sw=1.8))
    d.add(curve([(30, 10), (38, 34), (32, 56)], stroke="#6a7418", sw=1.8))
    d.add(path([("M", 28, 9), ("Q", 30, 0, 38, 2)], stroke="#4a3012", sw=3.5, cap="round"))
    d.add(ellipse(20, 24, 5, 8, fill="#ffffff", op=0.4))


SPECIES = dict(name="pachycephalosaur", ground=GROUND, origin=ORIGIN, parts=PARTS,
               variants=VARIANTS, portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(122, 40, 262, 240), stars_above="head", hold="arm_front",
               props=[("props/gourd.svg", 60, 62, gourd)])
