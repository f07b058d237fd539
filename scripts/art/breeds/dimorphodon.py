"""The dimorphodon, a small flier that comes in flocks: a big, deep, toothy head on a short
neck, short broad wings and a long stiff tail ending in a vane. It is drawn with the
pterosaur's body, legs and wing, its wings shortened. Facing left, y down, the ground at
GROUND."""

from dinos import SW, Part, belly, eye, skin, teeth
from svgkit import Drawing, blob, curve, ellipse, lin, path, polyline, shade

from breeds import pterosaur

GROUND = pterosaur.GROUND
ORIGIN = pterosaur.ORIGIN
WING_K = 0.68  # short wings for quick beats


def scaled(fn, cx, cy, k):
    """A part drawing scaled by k about (cx, cy)."""
    def f(d, p):
        tmp = Drawing()
        tmp.grads = d.grads
        fn(tmp, p)
        tmp.scale_about(cx, cy, k)
        d.add(*tmp.shapes)
    return f


def head(d, p):
    # a deep, rounded skull, almost a puffin's, with big windows behind the eye
    d.add(skin(d, p, "h", [(40, 84), (50, 62), (80, 48), (116, 50), (140, 64), (146, 86),
                           (132, 100), (96, 104), (60, 100), (40, 96)], light=0.32))
    bg = d.grad(lin("bk", [(0, shade(p["beak"], 0.3)), (1, shade(p["beak"], -0.25))]))
    d.add(path([("M", 70, 52), ("Q", 40, 56, 30, 86), ("L", 58, 96), ("Q", 56, 70, 76, 56),
                ("Z",)], fill=bg, stroke=p["dark"], sw=2.4))
    d.add(blob([(96, 64), (110, 60), (116, 72), (102, 76)], fill=shade(p["base"], -0.3), op=0.6))
    d.add(*teeth(38, 96, 96, 6, 7, p["teeth"], p["dark"]))
    d.add(curve([(34, 94), (70, 100), (110, 100), (140, 90)], stroke=p["dark"], sw=SW))
    d.add(*eye(d, 124, 70, 8, p["eye"], dark=p["dark"]))


def jaw(d, p):
    d.add(blob([(44, 98), (80, 92), (120, 94), (130, 102), (90, 106)], fill=p["mouth"]))
    d.add(*teeth(44, 100, 102, 5, 7, p["teeth"], p["dark"], up=True))
    d.add(skin(d, p, "j", [(38, 100), (80, 104), (126, 100), (136, 106), (120, 116), (70, 114),
                           (42, 108)], light=0.1, darkb=0.2))
    d.add(belly(d, p, "jb", [(56, 110), (90, 113), (120, 108), (90, 110)]))


def tail(seg):
    def f(d, p):
        x0 = {1: 254, 2: 296, 3: 338}[seg]
        d.add(skin(d, p, "t", [(x0, 140), (x0 + 46, 142), (x0 + 46, 150), (x0, 154)], sw=2.4))
        if seg == 3:
            g = d.grad(lin("tv", [(0, shade(p["accent"], 0.3)), (1, shade(p["accent"], -0.3))]))
            d.add(path([("M", 378, 146), ("L", 396, 126), ("L", 418, 146), ("L", 396, 166),
                        ("Z",)], fill=g, stroke=p["dark"], sw=2.4))
            d.add(polyline([(384, 146), (410, 146)], stroke=shade(p["accent"], -0.4), sw=1.5))
    return f


SHOULDER_F, SHOULDER_B = (184, 126), (194, 118)

PARTS = [
    Part("body", "Body", None, (214, 140), 10, pterosaur.body),
    Part("neck", "Neck", "body", (178, 128), 8, pterosaur.neck),
    Part("head", "Head", "neck", (136, 96), 13, head),
    Part("jaw", "Jaw", "head", (134, 102), 12, jaw),
    Part("tail1", "Tail1", "body", (256, 146), 7, tail(1)),
    Part("tail2", "Tail2", "tail1", (298, 146), 6, tail(2)),
    Part("tail3", "Tail3", "tail2", (340, 147), 5, tail(3)),
    Part("leg_back", "LegBack", "body", (230, 162), 2, pterosaur.leg(14, -4), back=True),
    Part("foot_back", "FootBack", "leg_back", (238, 232), 1, pterosaur.foot(14), back=True),
    Part("arm_back", "ArmBack", "body", SHOULDER_B, 3,
         scaled(pterosaur.wing(10, -8), *SHOULDER_B, WING_K), back=True),
    Part("leg_front", "LegFront", "body", (218, 166), 14, pterosaur.leg(0, 0)),
    Part("foot_front", "FootFront", "leg_front", (224, 236), 15, pterosaur.foot(0)),
    Part("arm_front", "ArmFront", "body", SHOULDER_F, 16,
         scaled(pterosaur.wing(0, 0), *SHOULDER_F, WING_K)),
    Part("shield_off", "ShieldOff", "arm_front", (206, 118), 17,
         scaled(pterosaur.shield_off, 232, 118, 0.8)),
    Part("shield_on", "ShieldOn", "body", (110, 140), 20, pterosaur.shield_on),
]

VARIANTS = {
    "flock": dict(base="#4a6a5a", belly="#d8e4c8", dark="#16221c", stripe="#2e4a3c",
                  wing="#6a4a3a", accent="#f0b020", accent2="#fff0a0", eye="#ff5a20",
                  claw="#f4ecd8", beak="#d8a030", teeth="#fffbea", mouth="#6a1a20",
                  tongue="#d45a66"),
}

SPECIES = dict(name="dimorphodon", ground=GROUND, origin=ORIGIN, parts=PARTS,
               variants=VARIANTS, portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(150, 96, 266, 250), stars_above="head", hold="foot_front")
