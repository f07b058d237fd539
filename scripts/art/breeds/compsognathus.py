"""The compsognathus: a tiny, slender runner with a small pointed head on a long neck and a
whip of a tail longer than the rest of it, bare of feathers. Drawn on the velociraptor's parts
in its own proportions. Facing left, y down, the ground at GROUND."""

from dinos import Part, skin, stripes
from svgkit import shade

from breeds import velociraptor
from breeds.reshape import reshaped

GROUND = velociraptor.GROUND
ORIGIN = velociraptor.ORIGIN


def body(d, p):
    d.add(skin(d, p, "b", [(112, 104), (124, 86), (150, 78), (190, 76), (222, 84), (238, 100),
                           (228, 118), (198, 128), (156, 128), (126, 120)]))
    d.add(*stripes(p, [(156, 78, 9, 22, -4), (180, 76, 9, 24, -2), (204, 78, 9, 22, 2)]))


def tail(seg):
    def f(d, p):
        x0, x1 = {1: (220, 300), 2: (290, 364), 3: (354, 420)}[seg]
        h0, h1 = {1: (16, 10), 2: (10, 6), 3: (6, 2)}[seg]
        y = {1: 98, 2: 96, 3: 95}[seg]
        d.add(skin(d, p, "t", [(x0, y - h0), (x1, y - h1), (x1 + 4, y), (x1, y + h1),
                               (x0, y + h0)]))
        d.add(*stripes(p, [((x0 + x1) / 2, y - h0 + 2, 6, h0, 2)]))
    return f


BASE = [Part(q.name, q.obj, q.parent, q.joint, q.order,
             {"body": body, "tail1": tail(1), "tail2": tail(2), "tail3": tail(3)}.get(
                 q.name, q.draw), back=q.back)
        for q in velociraptor.PARTS]
PARTS = reshaped(BASE, {"neck": 1.3, "head": 0.7, "tail1": 1.15, "tail2": 1.25,
                        "tail3": 1.3, "arm_front": 0.7, "arm_back": 0.7, "body": 0.9})

VARIANTS = {"compy": velociraptor.VARIANTS["compy"]}

SPECIES = dict(name="compsognathus", ground=GROUND, origin=ORIGIN, parts=PARTS,
               variants=VARIANTS, portrait=["jaw", "head"],
               hitboxes={"head": "head", "tail": "tail3", "hand1": "arm_front",
                         "hand2": "arm_back", "foot1": "foot_front", "foot2": "foot_back"},
               collider=(112, 60, 238, 200), stars_above="head", hold="arm_front")
