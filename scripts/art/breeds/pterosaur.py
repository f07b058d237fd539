"""The pterosaur: a flier with a furred little body, great membrane wings held raised, a long
pointed beak with a crest swept back from the skull, a stub of a tail with a vane, and small
hind legs that dangle and grab. Facing left, y down, the ground at GROUND.

Its arms are its wings: arm_front is the near wing, arm_back the far one."""

from dinos import SW, Part, belly, claw, eye, gloss, shifted, skin
from svgkit import blob, circle, curve, ellipse, lin, path, polyline, rad, shade

GROUND = 250
ORIGIN = (214, GROUND)


def fur(d, p, pts, gid):
    g = d.grad(lin(gid, [(0, shade(p["base"], 0.3)), (0.6, p["base"]),
                         (1, shade(p["base"], -0.3))]))
    return blob(pts, fill=g, stroke=p["dark"], sw=SW)


def body(d, p):
    d.add(fur(d, p, [(160, 136), (172, 114), (206, 104), (244, 110), (266, 132), (258, 158),
                     (232, 172), (196, 172), (170, 160)], "b"))
    d.add(belly(d, p, "bl", [(168, 148), (186, 166), (224, 170), (250, 156), (222, 160),
                             (190, 156)]))
    for k in range(6):  # tufts of the pelt
        x = 180 + k * 14
        d.add(polyline([(x, 114 + (k % 2) * 3), (x + 5, 106 + (k % 2) * 3), (x + 9, 116)],
                       stroke=shade(p["base"], -0.35), sw=1.6, op=0.7))
    d.add(gloss([(180, 118), (210, 110), (240, 116), (212, 120), (186, 126)], 0.35))


def neck(d, p):
    d.add(fur(d, p, [(182, 120), (160, 104), (140, 84), (122, 82), (116, 98), (136, 124),
                     (166, 140), (186, 138)], "n"))
    d.add(belly(d, p, "nb", [(120, 100), (138, 124), (160, 136), (162, 124), (140, 106)]))


def head(d, p):
    # the crest, swept back, with a bright band
    g = d.grad(lin("cr", [(0, shade(p["accent"], 0.35)), (1, shade(p["accent"], -0.3))],
                   0, 0, 1, 0))
    d.add(path([("M", 106, 66), ("Q", 150, 40, 200, 26), ("Q", 186, 52, 130, 84), ("Z",)],
               fill=g, stroke=p["dark"], sw=2.8))
    d.add(curve([(118, 66), (150, 50), (186, 36)], stroke=p["accent2"], sw=3.5, op=0.8))
    # the upper beak: long, straight and sharp
    bg = d.grad(lin("bk", [(0, shade(p["beak"], 0.35)), (1, shade(p["beak"], -0.2))]))
    d.add(path([("M", 132, 72), ("Q", 120, 62, 96, 64), ("L", -6, 86), ("L", 96, 88),
                ("Q", 122, 92, 134, 88), ("Z",)], fill=bg, stroke=p["dark"], sw=SW))
    d.add(skin(d, p, "h", [(92, 74), (104, 62), (128, 60), (144, 70), (144, 88), (126, 94),
                           (100, 90)], light=0.32))
    d.add(path([("M", 10, 82), ("L", 90, 70)], stroke="#ffffff", sw=2.5, cap="round", op=0.5))
    d.add(ellipse(78, 76, 3.5, 2, fill=p["dark"]))
    d.add(*eye(d, 122, 74, 7, p["eye"], dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(8, 88), (60, 86), (110, 86), (128, 92), (100, 94), (40, 92)], fill=p["mouth"]))
    bg = d.grad(lin("jk", [(0, shade(p["beak"], 0.1)), (1, shade(p["beak"], -0.3))]))
    d.add(path([("M", -2, 88), ("L", 96, 90), ("Q", 124, 92, 136, 90), ("Q", 132, 102, 110, 102),
                ("L", 40, 98), ("Z",)], fill=bg, stroke=p["dark"], sw=2.6))


def tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(fur(d, p, [(252, 130), (280, 134), (294, 140), (290, 150), (270, 154),
                             (252, 156)], "t"))
        elif seg == 2:
            d.add(skin(d, p, "t", [(284, 140), (312, 142), (326, 146), (314, 152), (286, 152)],
                       sw=2.4))
        else:
            g = d.grad(lin("tv", [(0, shade(p["accent"], 0.3)), (1, shade(p["accent"], -0.3))]))
            d.add(polyline([(316, 147), (344, 148)], stroke=p["dark"], sw=3.5, cap="round"))
            d.add(path([("M", 340, 148), ("L", 354, 134), ("L", 370, 148), ("L", 354, 162),
                        ("Z",)], fill=g, stroke=p["dark"], sw=2.4))
    return f


def leg(dx, dy):
    def f(d, p):
        d.add(skin(d, p, "s", shifted([(216, 196), (230, 196), (232, 230), (226, 240), (218, 238),
                                       (216, 216)], dx, dy), darkb=0.35, sw=2.8))
        d.add(fur(d, p, shifted([(206, 156), (230, 150), (240, 170), (234, 196), (218, 204),
                                 (206, 190), (202, 170)], dx, dy), "th"))
    return f


def foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", shifted([(218, 234), (234, 236), (234, 248), (198, 250), (196, 244),
                                       (206, 238)], dx), light=0.2, sw=2.6))
        for (x, y) in ((196, 247), (204, 246), (212, 247)):
            d.add(claw(x + dx, y, -8, 4, 2.5, p["claw"], p["dark"]))
    return f


def wing(dx, dy):
    """The membrane, stretched from the shoulder out along the arm and the long fourth finger to
    the tip, its trailing edge curving back to the flank. The far wing is drawn moved by
    (dx, dy), up and behind the near one."""
    def mv(cmds):
        out = []
        for c in cmds:
            nums = list(c[1:])
            for i in range(0, len(nums), 2):
                nums[i] += dx
                nums[i + 1] += dy
            out.append((c[0],) + tuple(nums))
        return out

    def f(d, p):
        g = d.grad(lin("w", [(0, shade(p["wing"], 0.3)), (0.5, p["wing"]),
                             (1, shade(p["wing"], -0.3))], 0, 0, 1, 1))
        d.add(path(mv([("M", 180, 124), ("L", 214, 64), ("L", 240, 36), ("Q", 320, 0, 392, -36),
                       ("Q", 350, 10, 330, 40), ("Q", 300, 66, 296, 100),
                       ("Q", 270, 108, 254, 134), ("Q", 226, 140, 196, 138), ("Z",)]),
                   fill=g, stroke=p["dark"], sw=SW))
        for (a, b) in (((240, 38), (316, 58)), ((250, 34), (340, 30)), ((214, 66), (262, 110))):
            d.add(polyline(shifted([a, b], dx, dy), stroke=shade(p["wing"], -0.35), sw=1.6,
                           op=0.6))
        # the arm and the wing finger along the leading edge
        d.add(polyline(shifted([(182, 124), (214, 64), (240, 36)], dx, dy),
                       stroke=shade(p["base"], -0.1), sw=7, cap="round"))
        d.add(path(mv([("M", 240, 36), ("Q", 320, 2, 392, -36)]), stroke=shade(p["base"], -0.2),
                   sw=4, cap="round"))
        for (ddx, ddy) in ((-10, -4), (-8, 2), (-4, 6)):
            d.add(claw(238 + dx, 40 + dy, ddx, ddy, 2.2, p["claw"], p["dark"]))
        d.add(path(mv([("M", 250, 30), ("Q", 320, 0, 380, -30)]), stroke="#ffffff", sw=2,
                   cap="round", op=0.4))
    return f


def clam(d, p, cx, cy, r, gid, small=False):
    """A great ribbed shell held up as a shield."""
    g = d.grad(rad(gid, [(0, "#fff8ec"), (0.6, "#e8c8a8"), (1, "#a07050")], fx=0.4, fy=0.3))
    pts = []
    n = 9
    for k in range(n + 1):
        t = k / n
        y = cy - r * 1.3 + t * r * 2.6
        pts.append((cx - r * (0.95 - 0.25 * abs(t - 0.5) * 2) - (4 if k % 2 else 0), y))
    outline = [("M", cx + r * 0.3, cy - r * 1.3)] + [("L",) + q for q in pts] + \
        [("L", cx + r * 0.3, cy + r * 1.3), ("Q", cx + r * 0.9, cy, cx + r * 0.3, cy - r * 1.3),
         ("Z",)]
    out = [path(outline, fill=g, stroke="#5a3a20", sw=2.2 if small else SW)]
    for (_, y) in pts[1:-1]:
        out.append(polyline([(cx + r * 0.45, cy), (cx - r * 0.7, y)], stroke="#9a6a44",
                            sw=1.2 if small else 2.2, op=0.7))
    out.append(circle(cx + r * 0.45, cy, r * 0.12, fill=p["accent"], stroke=p["dark"],
                      sw=1 if small else 2))
    return out


def shield_on(d, p):
    d.add(*clam(d, p, 96, 140, 58, "so"))


def shield_off(d, p):
    d.add(*clam(d, p, 232, 118, 11, "sf", small=True))


PARTS = [
    Part("body", "Body", None, (214, 140), 10, body),
    Part("neck", "Neck", "body", (178, 128), 8, neck),
    Part("head", "Head", "neck", (130, 88), 13, head),
    Part("jaw", "Jaw", "head", (132, 92), 12, jaw),
    Part("tail1", "Tail1", "body", (256, 142), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (288, 146), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (318, 148), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (230, 162), 2, leg(14, -4), back=True),
    Part("foot_back", "FootBack", "leg_back", (238, 232), 1, foot(14), back=True),
    Part("arm_back", "ArmBack", "body", (194, 118), 3, wing(10, -8), back=True),
    Part("leg_front", "LegFront", "body", (218, 166), 14, leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (224, 236), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (184, 126), 16, wing(0, 0)),
    Part("shield_off", "ShieldOff", "arm_front", (232, 118), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (110, 140), 20, shield_on),
]

VARIANTS = {
    "gull": dict(base="#d8d2c4", belly="#fbf6ea", dark="#2a2a30", stripe="#a8a090",
                 wing="#8aa6c0", accent="#e04a2a", accent2="#f8c040", eye="#f0c020",
                 claw="#f4ecd8", beak="#e8b040", mouth="#7a2a24", tongue="#d06060"),
    "storm": dict(base="#5a5e6e", belly="#c8ccd8", dark="#14161e", stripe="#3a3e4c",
                  wing="#4a3a5e", accent="#40c0e0", accent2="#c0f0ff", eye="#f06030",
                  claw="#f0eadc", beak="#9a9aa6", mouth="#5a1a22", tongue="#c85a66"),
}


def fish(d):
    """The dropped catch: a fish, still flapping."""
    g = d.grad(lin("fs", [(0, "#c8e4f0"), (0.5, "#6ea0c0"), (1, "#3a6a8a")], 0, 0, 0, 1))
    d.add(path([("M", 10, 26), ("Q", 30, 6, 62, 14), ("L", 78, 4), ("L", 76, 26), ("L", 78, 46),
                ("L", 62, 38), ("Q", 30, 46, 10, 26), ("Z",)], fill=g, stroke="#1e3a50", sw=3))
    d.add(circle(22, 22, 3.5, fill="#ffffff", stroke="#1e3a50", sw=1.5))
    d.add(circle(22, 22, 1.6, fill="#111111"))
    d.add(curve([(34, 14), (38, 26), (34, 38)], stroke="#1e3a50", sw=1.8, op=0.7))
    d.add(path([("M", 30, 16), ("Q", 46, 12, 58, 18)], stroke="#ffffff", sw=2.5, cap="round",
               op=0.6))


SPECIES = dict(name="pterosaur", ground=GROUND, origin=ORIGIN, parts=PARTS, variants=VARIANTS,
               portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(150, 96, 266, 250), stars_above="head", hold="foot_front",
               props=[("props/fish.svg", 84, 52, fish)])
