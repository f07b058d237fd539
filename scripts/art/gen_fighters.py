"""Cuts each species drawing into rig parts and writes parts, portraits and rig.json."""

import json
import os

from svgkit import Drawing, rad, shade, mix, write_svg, fmt
import dinos

PPU = 100.0
MARGIN = 4


def r3(v):
    return round(v, 3)


def build_species(root, sp):
    out_dir = os.path.join(root, "content", "art", "fighters", sp["name"])
    ox, oy = sp["origin"]
    parts = {p.name: p for p in sp["parts"]}
    rig_parts, boxes = [], {}
    listing = []
    for vname, pal0 in sp["variants"].items():
        for p in sp["parts"]:
            pal = dinos.pal_for(pal0, p.back)
            d = Drawing()
            p.draw(d, pal)
            x0, y0, x1, y1 = d.bbox()
            # the joint must lie on the canvas so the pivot stays within 0..1
            jx, jy = p.joint
            x0, y0 = min(x0, jx) - MARGIN, min(y0, jy) - MARGIN
            x1, y1 = max(x1, jx) + MARGIN, max(y1, jy) + MARGIN
            x0, y0 = int(x0), int(y0)
            w, h = int(x1 - x0 + 1), int(y1 - y0 + 1)
            f = os.path.join(out_dir, vname, p.name + ".svg")
            write_svg(f, w, h, d, offset=(-x0, -y0))
            listing.append((f, w, h, p))
            if vname == next(iter(sp["variants"])):
                pivot = ((jx - x0) / w, 1 - (jy - y0) / h)
                if p.parent:
                    pj = parts[p.parent].joint
                    pos = ((jx - pj[0]) / PPU, -(jy - pj[1]) / PPU)
                else:
                    pos = ((jx - ox) / PPU, -(jy - oy) / PPU)
                chain, q = [], p
                while q:
                    chain.append(q.obj)
                    q = parts[q.parent] if q.parent else None
                rig_parts.append(dict(part=p.name, file=p.name, object=p.obj,
                                      path="/".join(reversed(chain)),
                                      parent=p.parent, sizePx=[w, h],
                                      pivot=[r3(pivot[0]), r3(pivot[1])],
                                      position=[r3(pos[0]), r3(pos[1])], order=p.order))
                boxes[p.name] = (x0, y0, x0 + w, y0 + h)
        write_portrait(os.path.join(out_dir, vname, "portrait.svg"), sp, pal0)
    # hitboxes: the drawn extent of the striking part, in that part's joint frame
    hit = {}
    for key, pname in sp["hitboxes"].items():
        x0, y0, x1, y1 = boxes[pname]
        jx, jy = parts[pname].joint
        sx, sy = (x1 - x0) * 0.8, (y1 - y0) * 0.8
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hit[key] = dict(part=pname, center=[r3((cx - jx) / PPU), r3(-(cy - jy) / PPU)],
                        size=[r3(sx / PPU), r3(sy / PPU)])
    cx0, cy0, cx1, cy1 = sp["collider"]
    bj = parts["body"].joint
    col = dict(type="box",
               size=[r3((cx1 - cx0) / PPU), r3((cy1 - cy0) / PPU)],
               offset=[r3(((cx0 + cx1) / 2 - ox) / PPU), r3(-((cy0 + cy1) / 2 - oy) / PPU)],
               offsetFromBodyJoint=[r3(((cx0 + cx1) / 2 - bj[0]) / PPU),
                                    r3(-((cy0 + cy1) / 2 - bj[1]) / PPU)])
    hx0, hy0, hx1, hy1 = boxes[sp["stars_above"]]
    hj = parts[sp["stars_above"]].joint
    hold = boxes[sp["hold"]]
    holdj = parts[sp["hold"]].joint
    rig = dict(
        species=sp["name"], pixelsPerUnit=PPU, facing="left", yUp=True,
        variants=list(sp["variants"].keys()),
        files="content/art/fighters/%s/<variant>/<file>.svg" % sp["name"],
        portrait="content/art/fighters/%s/<variant>/portrait.svg" % sp["name"],
        standingHeight=r3((oy - min(b[1] for b in boxes.values() if True)) / PPU),
        note=("position is the joint's place in the parent's joint frame (world units, "
              "y up, facing left); body.position is relative to the fighter root, which "
              "stands on the ground between the feet. pivot is normalised from the "
              "image's bottom-left. order: higher draws in front."),
        parts=rig_parts,
        hitboxes=hit,
        bodyCollider=col,
        groundDetector=dict(frame="root", point=[0.0, 0.0], circleRadius=0.12,
                            circleOffset=[0.0, 0.1]),
        poseHints=dict(note="degrees, counter-clockwise positive, for the left-facing drawing",
                       jawOpen=28, tailRaise=[10, 12, 14], headNod=-8, armStrike=40,
                       legKick=-35),
        stunStars=dict(part=sp["stars_above"],
                       position=[r3(((hx0 + hx1) / 2 - hj[0]) / PPU),
                                 r3(-(hy0 - 30 - hj[1]) / PPU)]),
        projectileHold=dict(part=sp["hold"],
                            position=[r3((hold[0] + 10 - holdj[0]) / PPU),
                                      r3(-(hold[3] - 14 - holdj[1]) / PPU)]),
    )
    with open(os.path.join(out_dir, "rig.json"), "w") as f:
        json.dump(rig, f, indent=2)
        f.write("\n")
    return listing, rig


def write_portrait(fname, sp, pal):
    parts = {p.name: p for p in sp["parts"]}
    d = Drawing()
    bg = d.grad(rad("bg", [(0, shade(pal["belly"], 0.6)), (0.75, shade(pal["belly"], 0.1)),
                           (1, mix(pal["belly"], pal["base"], 0.45))],
                         cx=128, cy=128, r=128, units="userSpaceOnUse"))
    inner = Drawing()
    for n in sp["portrait"]:
        parts[n].draw(inner, pal)
    # prefix gradient ids of the head drawings so they do not clash
    x0, y0, x1, y1 = Drawing.bbox(_only(inner, sp, parts))
    size = 256
    s = (size - 52) / max(x1 - x0, y1 - y0)
    tx = (size - (x1 - x0) * s) / 2 - x0 * s
    ty = (size - (y1 - y0) * s) / 2 - y0 * s + 6
    body = inner.body_xml(prefix="p")
    xml = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
           'viewBox="0 0 256 256">\n'
           '<defs>' + d.grads["bg"].xml() + "".join(g.xml("p") for g in inner.grads.values())
           + '</defs>\n'
           f'<circle cx="128" cy="128" r="124" fill="url(#bg)" stroke="{pal["dark"]}" '
           'stroke-width="6"/>\n'
           f'<g transform="translate({fmt(tx)} {fmt(ty)}) scale({fmt(s)})">\n{body}\n</g>\n'
           '</svg>\n')
    os.makedirs(os.path.dirname(fname), exist_ok=True)
    with open(fname, "w") as f:
        f.write(xml)


def _only(inner, sp, parts):
    """Bounds of the skull and jaw, which fill the portrait."""
    d = Drawing()
    pal = sp["variants"][next(iter(sp["variants"]))]
    for n in ("jaw", "head"):
        parts[n].draw(d, pal)
    return d


def main(root):
    allv = []
    for sp in dinos.SPECIES:
        listing, rig = build_species(root, sp)
        allv.append((sp["name"], listing, rig))
    return allv


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
