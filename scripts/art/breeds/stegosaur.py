"""The stegosaur: a high-hipped quadruped with a double row of back plates, a small low head
and a spiked tail. Drawn like the others: facing left, y down, the ground at GROUND."""

import math

from dinos import SW, Part, belly, claw, eye, gloss, pal_for, shifted, skin
from svgkit import blob, circle, curve, ellipse, lin, path, poly, polyline, rad, shade

GROUND = 250
ORIGIN = (214, GROUND)


def plate(d, p, gid, cx, by, h, w, lean=0.0, back=False):
    """A back plate: a rounded kite rising from (cx, by), its tip leaning by `lean` px."""
    col = shade(p["accent"], -0.25) if back else p["accent"]
    g = d.grad(lin(gid, [(0, shade(col, 0.35)), (0.6, col), (1, shade(col, -0.3))]))
    tip = (cx + lean, by - h)
    out = [path([("M", cx - w * 0.5, by + 4),
                 ("Q", cx - w * 0.75, by - h * 0.45, tip[0], tip[1]),
                 ("Q", cx + w * 0.75, by - h * 0.45, cx + w * 0.5, by + 4), ("Z",)],
                fill=g, stroke=p["dark"], sw=2.8)]
    # veins and a rim highlight read at fighting size
    out.append(polyline([(cx, by), (cx + lean * 0.55, by - h * 0.6)],
                        stroke=shade(col, -0.35), sw=1.8, op=0.7))
    out.append(path([("M", cx - w * 0.3, by - h * 0.2),
                     ("Q", cx - w * 0.45, by - h * 0.55, tip[0] - w * 0.08, tip[1] + h * 0.18)],
                    stroke="#ffffff", sw=2.2, op=0.45))
    return out


# (x along the back, base y, height, width, lean); the far row sits between the near ones
PLATES_FAR = [(146, 104, 30, 22, -4), (182, 88, 46, 32, -2), (222, 80, 58, 38, 2),
              (262, 88, 48, 34, 6), (296, 110, 30, 24, 8)]
PLATES_NEAR = [(128, 118, 22, 18, -6), (164, 96, 42, 30, -4), (202, 82, 56, 38, 0),
               (242, 82, 56, 38, 4), (280, 98, 40, 30, 8), (312, 124, 22, 18, 10)]


def body(d, p):
    for i, (x, y, h, w, ln) in enumerate(PLATES_FAR):
        d.add(*plate(d, p, "pf", x, y, h, w, ln, back=True))
    for i, (x, y, h, w, ln) in enumerate(PLATES_NEAR):
        d.add(*plate(d, p, "pn", x, y + 4, h, w, ln))
    d.add(skin(d, p, "b", [(112, 150), (130, 120), (168, 96), (218, 84), (266, 90), (302, 116),
                           (312, 150), (296, 180), (254, 196), (192, 198), (142, 190),
                           (116, 172)]))
    d.add(belly(d, p, "bl", [(124, 176), (160, 192), (230, 196), (286, 180), (240, 186),
                             (170, 184), (134, 168)]))
    for (x, y, r) in ((168, 128, 6), (204, 114, 5), (236, 126, 7), (270, 118, 5), (190, 150, 5),
                      (254, 154, 6), (220, 170, 4), (288, 146, 4)):
        d.add(circle(x, y, r, fill=p["stripe"], op=0.45))
    d.add(gloss([(140, 124), (190, 100), (250, 96), (200, 106), (150, 132)], 0.35))


def neck(d, p):
    d.add(skin(d, p, "n", [(150, 128), (120, 136), (94, 150), (84, 170), (98, 186), (136, 184),
                           (156, 168)]))
    d.add(belly(d, p, "nb", [(92, 174), (104, 184), (134, 180), (112, 176)]))
    d.add(gloss([(104, 148), (128, 138), (118, 146)], 0.3))


def head(d, p):
    d.add(skin(d, p, "h", [(106, 160), (88, 146), (60, 146), (36, 152), (18, 164), (14, 176),
                           (30, 182), (62, 180), (92, 178), (108, 172)], light=0.32))
    d.add(gloss([(30, 158), (56, 150), (80, 150), (56, 156)], 0.35))
    d.add(blob([(78, 164), (98, 160), (102, 172), (86, 176)], fill=shade(p["base"], -0.15),
               op=0.5))
    d.add(path([("M", 26, 166), ("Q", 8, 168, 6, 182), ("Q", 18, 178, 30, 180), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2.4))
    d.add(ellipse(28, 164, 3.6, 2.4, fill=p["dark"]))
    d.add(curve([(14, 181), (44, 181), (76, 179), (104, 174)], stroke=p["dark"], sw=SW))
    for (x, y) in ((44, 172), (56, 168), (68, 172)):
        d.add(circle(x, y, 2, fill=p["stripe"], op=0.5))
    d.add(*eye(d, 74, 160, 7, p["eye"], angry=True, dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(24, 180), (50, 172), (86, 172), (96, 180), (56, 186)], fill=p["mouth"]))
    d.add(skin(d, p, "j", [(14, 180), (46, 184), (84, 180), (100, 184), (88, 194), (50, 196),
                           (22, 190)], light=0.1, darkb=0.2))
    d.add(path([("M", 12, 180), ("Q", 10, 190, 24, 192), ("Q", 22, 186, 28, 182), ("Z",)],
               fill=p["beak"], stroke=p["dark"], sw=2))
    d.add(belly(d, p, "jb", [(34, 190), (60, 194), (86, 188), (60, 192)]))


def spike(d, p, gid, x, y, dx, dy, w):
    g = d.grad(lin(gid, [(0, "#fffaea"), (0.55, p["claw"]), (1, "#9c8760")], 0, 0, 1, 1))
    n = math.hypot(dx, dy)
    px, py = -dy / n, dx / n
    return path([("M", x + px * w, y + py * w),
                 ("Q", x + dx * 0.5 + px * w * 0.6, y + dy * 0.5 + py * w * 0.6, x + dx, y + dy),
                 ("Q", x + dx * 0.5 - px * w * 0.6, y + dy * 0.5 - py * w * 0.6,
                  x - px * w, y - py * w), ("Z",)], fill=g, stroke=p["dark"], sw=2.4)


def tail(seg):
    def f(d, p):
        if seg == 1:
            d.add(skin(d, p, "t", [(292, 116), (330, 124), (362, 136), (366, 160), (336, 170),
                                   (300, 180)]))
            d.add(*plate(d, p, "tp", 340, 128, 22, 18, 10))
            d.add(gloss([(304, 124), (340, 130), (322, 134)], 0.3))
        elif seg == 2:
            d.add(skin(d, p, "t", [(350, 138), (388, 144), (414, 152), (414, 166), (388, 168),
                                   (352, 168)]))
            d.add(gloss([(360, 144), (396, 148), (380, 150)], 0.3))
        else:
            # the spikes: two raised, two swept back, the business end of the animal
            d.add(spike(d, pal_for(p, True), "sb", 432, 156, 22, -40, 8.5))
            d.add(spike(d, pal_for(p, True), "sb", 446, 160, 40, -22, 8))
            d.add(skin(d, p, "t", [(402, 150), (430, 152), (458, 158), (468, 164), (446, 170),
                                   (404, 170)]))
            d.add(spike(d, p, "sf", 422, 154, 10, -46, 9))
            d.add(spike(d, p, "sf", 440, 156, 34, -34, 8.5))
            d.add(gloss([(410, 156), (440, 157), (428, 160)], 0.3))
        x, y = ((318, 150), (380, 156), (424, 162))[seg - 1]
        d.add(circle(x, y, 4, fill=p["stripe"], op=0.5))
    return f


def leg(dx):
    """The hind leg: a heavy thigh and a straight pillar of a shin."""
    def f(d, p):
        d.add(skin(d, p, "th", shifted([(226, 134), (262, 116), (296, 134), (294, 176),
                                        (282, 214), (246, 216), (238, 182), (224, 158)], dx)))
        d.add(blob(shifted([(240, 138), (264, 124), (284, 138), (264, 144)], dx),
                   fill="#ffffff", op=0.28))
        d.add(curve(shifted([(248, 184), (262, 190), (278, 186)], dx), stroke=p["dark"], sw=2,
                    op=0.6))
    return f


def foot(dx):
    def f(d, p):
        d.add(skin(d, p, "f", shifted([(242, 206), (284, 206), (292, 238), (288, 249),
                                       (238, 249), (236, 232)], dx), light=0.15))
        for x in (244, 258, 272):
            d.add(ellipse(x + dx, 244, 6, 5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def arm(dx):
    """The front leg, shorter than the hind one: the back slopes down to the head."""
    def f(d, p):
        d.add(skin(d, p, "a", shifted([(130, 150), (164, 146), (174, 178), (166, 214),
                                       (170, 242), (166, 249), (130, 249), (132, 216),
                                       (128, 180)], dx)))
        d.add(blob(shifted([(138, 156), (160, 152), (166, 168), (146, 170)], dx),
                   fill="#ffffff", op=0.28))
        for x in (136, 149, 162):
            d.add(ellipse(x + dx, 244, 6, 5, fill=p["claw"], stroke=p["dark"], sw=1.8))
    return f


def big_plate(d, p, cx, cy, h, w, gid):
    g = d.grad(rad(gid, [(0, shade(p["accent"], 0.45)), (0.7, p["accent"]),
                         (1, shade(p["accent"], -0.3))], fx=0.4, fy=0.3))
    out = [path([("M", cx, cy - h / 2), ("Q", cx + w, cy - h * 0.1, cx + w * 0.3, cy + h / 2),
                 ("L", cx - w * 0.3, cy + h / 2), ("Q", cx - w, cy - h * 0.1, cx, cy - h / 2),
                 ("Z",)], fill=g, stroke=p["dark"], sw=SW)]
    out.append(polyline([(cx, cy - h * 0.38), (cx, cy + h * 0.42)], stroke=shade(p["accent"], -0.4),
                        sw=2.5))
    for k in range(1, 5):
        y = cy - h * 0.3 + k * h * 0.15
        out.append(polyline([(cx - w * 0.45, y - h * 0.06), (cx, y), (cx + w * 0.45, y - h * 0.06)],
                            stroke=shade(p["accent"], -0.3), sw=1.6, op=0.8))
    out.append(ellipse(cx - w * 0.3, cy - h * 0.18, w * 0.12, h * 0.12, fill="#ffffff", op=0.45))
    return out


def shield_on(d, p):
    d.add(*big_plate(d, p, 60, 160, 150, 52, "so"))


def shield_off(d, p):
    d.add(*big_plate(d, p, 150, 180, 38, 13, "sf"))


PARTS = [
    Part("body", "Body", None, (214, 150), 10, body),
    Part("neck", "Neck", "body", (146, 154), 8, neck),
    Part("head", "Head", "neck", (100, 168), 13, head),
    Part("jaw", "Jaw", "head", (96, 180), 12, jaw),
    Part("tail1", "Tail1", "body", (298, 148), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (356, 152), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (406, 160), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (276, 150), 2, leg(14), back=True),
    Part("foot_back", "FootBack", "leg_back", (276, 232), 1, foot(14), back=True),
    Part("arm_back", "ArmBack", "body", (164, 164), 3, arm(16), back=True),
    Part("leg_front", "LegFront", "body", (262, 150), 14, leg(0)),
    Part("foot_front", "FootFront", "leg_front", (262, 232), 15, foot(0)),
    Part("arm_front", "ArmFront", "body", (148, 164), 16, arm(0)),
    Part("shield_off", "ShieldOff", "arm_front", (150, 180), 17, shield_off),
    Part("shield_on", "ShieldOn", "body", (72, 160), 20, shield_on),
]

VARIANTS = {
    "moss": dict(base="#7d8f4a", belly="#e2dcaa", dark="#2a3214", stripe="#56662c",
                 accent="#d0602c", eye="#f2c230", claw="#efe6cf", beak="#3c3628",
                 mouth="#6a1e22", tongue="#d0606a"),
    "slate": dict(base="#6f7a8c", belly="#d8dce2", dark="#1e2430", stripe="#4a5466",
                  accent="#e8c040", eye="#ee7a2a", claw="#f0e8d4", beak="#2e2a26",
                  mouth="#5e1c24", tongue="#cc6070"),
}


def pinecone(d):
    """The thrown cone: overlapping woody scales round a core."""
    g = d.grad(lin("pc", [(0, "#b07a3e"), (0.6, "#7a4a20"), (1, "#4e2c10")], 0, 0, 0.4, 1))
    d.add(ellipse(40, 28, 36, 22, fill=g, stroke="#2e1a08", sw=3.5))
    for row, y in enumerate((16, 28, 40)):
        for k in range(5 - (row % 2)):
            x = 14 + k * 13 + (row % 2) * 6
            if abs(x - 40) / 36 + abs(y - 28) / 22 > 1.05:
                continue
            d.add(path([("M", x - 6, y - 2), ("Q", x, y + 8, x + 6, y - 2), ("Q", x, y + 2,
                                                                            x - 6, y - 2),
                        ("Z",)], fill="#c8925a", stroke="#3a2210", sw=1.6))
    d.add(path([("M", 16, 18), ("Q", 30, 8, 52, 10)], stroke="#ffffff", sw=3, cap="round",
               op=0.5))


SPECIES = dict(name="stegosaur", ground=GROUND, origin=ORIGIN, parts=PARTS, variants=VARIANTS,
               portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(112, 90, 312, 250), stars_above="head", hold="arm_front",
               props=[("props/pinecone.svg", 80, 56, pinecone)])
