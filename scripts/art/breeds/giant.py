"""The giant, the elite of the armies: a heavier cousin of the tyrannosaur built on its frame,
with a ridge of spines down its back and tail, horned brows and a scarred hide. Facing left, y
down, the ground at GROUND."""

import dinos
from dinos import Part
from svgkit import circle, path, polyline, shade

GROUND = dinos.TREX_GROUND
ORIGIN = dinos.TREX_ORIGIN


def spine(p, x, y, h, lean):
    return path([("M", x - 7, y + 4), ("Q", x - 4, y - h * 0.6, x + lean, y - h),
                 ("Q", x + 6, y - h * 0.5, x + 8, y + 4), ("Z",)],
                fill=shade(p["accent"], -0.05), stroke=p["dark"], sw=2.4)


def body(d, p):
    for (x, y, h, ln) in ((176, 112, 16, -4), (204, 102, 22, -3), (232, 98, 26, 0),
                          (260, 100, 26, 2), (288, 108, 22, 4), (312, 122, 16, 6)):
        d.add(spine(p, x, y, h, ln))
    dinos.trex_body(d, p)
    for (a, b) in (((214, 130), (236, 146)), ((270, 160), (290, 150))):  # old scars
        d.add(polyline([a, b], stroke=shade(p["belly"], 0.2), sw=3, cap="round", op=0.8))


def head(d, p):
    dinos.trex_head(d, p)
    # horned brows over the eye, a heavier crown
    for (x, y, h) in ((112, 24, 18), (130, 22, 14)):
        d.add(path([("M", x - 9, y + 6), ("Q", x - 4, y - h * 0.5, x + 6, y - h),
                    ("Q", x + 4, y - h * 0.3, x + 9, y + 6), ("Z",)],
                   fill=p["claw"], stroke=p["dark"], sw=2.2))
    for (x, y) in ((58, 34), (74, 30)):
        d.add(circle(x, y, 4, fill=shade(p["base"], 0.15), stroke=p["dark"], sw=1.5))


def tail(seg):
    def f(d, p):
        spikes = {1: ((330, 116, 14, 4), (356, 120, 12, 5)), 2: ((392, 128, 10, 4),),
                  3: ((452, 134, 8, 4),)}[seg]
        for s in spikes:
            d.add(spine(p, *s))
        dinos.trex_tail(seg)(d, p)
    return f


PARTS = []
for q in dinos.TREX_PARTS:
    draw = {"body": body, "head": head, "tail1": tail(1), "tail2": tail(2),
            "tail3": tail(3)}.get(q.name, q.draw)
    PARTS.append(Part(q.name, q.obj, q.parent, q.joint, q.order, draw, back=q.back))

VARIANTS = {
    "elite": dict(base="#5a4a3a", belly="#d8c09a", dark="#1a120c", stripe="#3a2a1c",
                  eye="#ff3a1a", claw="#efe2c4", teeth="#fffbea", mouth="#5a1016",
                  tongue="#c8505a", accent="#8a2a1a"),
}

SPECIES = dict(name="giant", ground=GROUND, origin=ORIGIN, parts=PARTS, variants=VARIANTS,
               portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(150, 96, 320, 280), stars_above="head", hold="arm_front")
