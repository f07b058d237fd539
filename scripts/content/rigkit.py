"""Rig geometry shared by the content generator and its pose preview.

A rig (content/art/fighters/<species>/rig.json) lists parts with a parent, the joint's place in
the parent's joint frame and a sprite pivot. Poses here are offsets from that rest pose:
rotations in degrees (counter-clockwise, for the left-facing drawing), body moves in world
units. Everything is in the fighter root's frame, y up, facing left.
"""

import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Short names used by the move tables.
ALIASES = {
    "legF": "leg_front", "footF": "foot_front", "legB": "leg_back", "footB": "foot_back",
    "armF": "arm_front", "armB": "arm_back",
}
LEGS = (("leg_front", "foot_front"), ("leg_back", "foot_back"))


def load_rig(species):
    with open(os.path.join(ROOT, "content/art/fighters", species, "rig.json")) as f:
        rig = json.load(f)
    rig["byPart"] = {p["part"]: p for p in rig["parts"]}
    return rig


class Affine:
    """x' = a x + c y + e, y' = b x + d y + f (the same layout as an SVG matrix)."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __mul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Affine(a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                      a * E + c * F + e, b * E + d * F + f)

    def apply(self, p):
        a, b, c, d, e, f = self.m
        return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)

    @staticmethod
    def trs(x, y, rot_deg, sx=1.0, sy=1.0):
        r = math.radians(rot_deg)
        cs, sn = math.cos(r), math.sin(r)
        return Affine(cs * sx, sn * sx, -sn * sy, cs * sy, x, y)


def local_channels(rig, part, pose):
    """(x, y, rotation, scaleX, scaleY) of a part's object in a pose (absolute local values)."""
    p = rig["byPart"][part]
    x, y = p["position"]
    ch = pose.get(part, {})
    return (x + ch.get("x", 0.0), y + ch.get("y", 0.0), ch.get("r", 0.0), ch.get("sx", 1.0),
            ch.get("sy", 1.0))


def world(rig, part, pose):
    """The part's joint frame in the root's frame."""
    chain = []
    q = rig["byPart"][part]
    while q:
        chain.append(q["part"])
        q = rig["byPart"].get(q["parent"]) if q["parent"] else None
    m = Affine()
    for name in reversed(chain):
        x, y, r, sx, sy = local_channels(rig, name, pose)
        m = m * Affine.trs(x, y, r, sx, sy)
    return m


def solve_plant(rig, pose, limb, point, target, foot=None):
    """Rotation of `limb` and the slide at its joint that put `point` (in the limb's frame) on
    `target`, and the foot rotation that keeps a foot flat. Returns channel values by part."""
    body = pose.get("body", {})
    sx = body.get("sx", 1.0)
    phi = body.get("r", 0.0)
    base = dict(pose)

    def at(theta):
        base[limb] = {"r": theta}
        return world(rig, limb, base).apply(point)

    lo, hi = -85.0, 85.0
    flo = at(lo)[0] - target[0]
    fhi = at(hi)[0] - target[0]
    if flo * fhi <= 0:
        for _ in range(60):
            mid = (lo + hi) / 2
            fm = at(mid)[0] - target[0]
            if (fm < 0) == (flo < 0):
                lo, flo = mid, fm
            else:
                hi = mid
        theta = (lo + hi) / 2
    else:
        theta = lo if abs(flo) < abs(fhi) else hi
    err = target[1] - at(theta)[1]
    # The slide is given in the body's frame: undo its rotation and mirroring.
    r = math.radians(phi)
    wx, wy = err * math.sin(r), err * math.cos(r)
    out = {limb: {"r": theta, "x": wx / sx if abs(sx) > 0.3 else 0.0, "y": wy}}
    if foot:
        sign = 1.0 if sx >= 0 else -1.0
        out[foot] = {"r": -(theta + phi * sign)}
    return out


def rest_point(rig, pose, limb, point):
    """Where a planted limb's point stays: the body back in place, its mirroring kept."""
    body = pose.get("body", {})
    flat = {"body": {"sx": body.get("sx", 1.0)}}
    return world(rig, limb, flat).apply(point)


def box_world(rig, hb, pose):
    """World corners of a hitbox (centre and size in its part's frame)."""
    m = world(rig, hb["part"], pose)
    cx, cy = hb["center"]
    w, h = hb["size"]
    return [m.apply((cx + dx * w / 2, cy + dy * h / 2)) for dx, dy in
            ((-1, -1), (1, -1), (1, 1), (-1, 1))]
