"""The raptor hatchling: a velociraptor chick, all head and feet, with a stub of a tail still in
its down. Drawn on the velociraptor's parts in a chick's proportions. Facing left, y down, the
ground at GROUND."""

from dinos import Part
from svgkit import circle, path, shade

from breeds import velociraptor
from breeds.reshape import reshaped

GROUND = velociraptor.GROUND
ORIGIN = velociraptor.ORIGIN


def down(d, p):
    """Tufts of down over the body."""
    for (x, y) in ((150, 80), (170, 74), (192, 74), (212, 80), (140, 100), (226, 100)):
        d.add(path([("M", x - 6, y + 4), ("Q", x - 2, y - 8, x, y - 12), ("Q", x + 2, y - 6,
                                                                            x + 6, y + 4),
                    ("Z",)], fill=shade(p["belly"], 0.1), stroke=p["dark"], sw=1.4))


def body(d, p):
    velociraptor.body(d, p)
    down(d, p)


def head(d, p):
    velociraptor.head(d, p)
    d.add(circle(84, 52, 5, fill="#ffffff", op=0.5))  # big bright eyes of a chick


BASE = [Part(q.name, q.obj, q.parent, q.joint, q.order,
             {"body": body, "head": head}.get(q.name, q.draw), back=q.back)
        for q in velociraptor.PARTS]
PARTS = reshaped(BASE, {"head": 1.5, "neck": 0.8, "tail1": 0.7, "tail2": 0.7, "tail3": 0.8,
                        "arm_front": 0.8, "arm_back": 0.8})

VARIANTS = {"hatchling": velociraptor.VARIANTS["hatchling"]}

SPECIES = dict(name="hatchling", ground=GROUND, origin=ORIGIN, parts=PARTS, variants=VARIANTS,
               portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(112, 56, 238, 200), stars_above="head", hold="arm_front")
