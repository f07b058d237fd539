"""New proportions for an existing drawing: each part scaled about its own joint, the parts
below it carried along, so a species can be drawn on another's parts with a bigger head or a
longer tail and its rig still joins up."""

from dinos import Part
from svgkit import Drawing


def _affine(shapes, a, b):
    """Shapes mapped by x -> a x + b (a uniform scale, then a shift)."""
    out = [s.scaled(0, 0, a) for s in shapes]
    if b != (0, 0):
        # a shift is two scalings about points the shift apart
        out = [s.scaled(b[0], b[1], 0.5).scaled(0, 0, 2.0) for s in out]
    return out


def reshaped(parts, factors):
    """Copies of `parts` with part name -> scale factor applied about each part's joint."""
    by = {q.name: q for q in parts}
    maps = {}

    def mapping(name):  # (a, b) of the part's drawing
        if name in maps:
            return maps[name]
        q = by[name]
        pa, pb = mapping(q.parent) if q.parent else (1.0, (0.0, 0.0))
        k = factors.get(name, 1.0)
        jx, jy = q.joint
        # S_j(k): x -> j + k (x - j), then the parent's map
        a = pa * k
        b = (pa * (jx - k * jx) + pb[0], pa * (jy - k * jy) + pb[1])
        maps[name] = (a, b)
        return maps[name]

    out = []
    for q in parts:
        a, b = mapping(q.name)
        pa, pb = mapping(q.parent) if q.parent else (1.0, (0.0, 0.0))
        joint = (pa * q.joint[0] + pb[0], pa * q.joint[1] + pb[1])

        def draw(d, p, fn=q.draw, a=a, b=b):
            tmp = Drawing()
            tmp.grads = d.grads
            fn(tmp, p)
            d.add(*_affine(tmp.shapes, a, b))
        out.append(Part(q.name, q.obj, q.parent, joint, q.order, draw, back=q.back))
    return out
