"""The fighters' motions as key poses, one table per species.

A key is (time, pose). A pose gives offsets from the rig's rest pose:
  body=(dx, dy, rot[, scaleX])  the torso (and everything on it), world units and degrees;
  neck, head, jaw, armF, armB, footF, footB = rotation in degrees;
  legF, legB = rotation, or (rotation, dy) to slide a swinging leg up at the hip;
  tail=(t1, t2, t3) rotations of the three tail segments;
  stars=rotation of the stun stars; plant=(...) limbs kept on the ground (see below).
Angles are counter-clockwise for the left-facing drawing: +neck/+head nod the head forward
and down, +jaw opens the mouth, +tail raises it, +leg/+arm swing the limb back (toward the
tail), -leg/-arm swing it forward; +body leans forward (nose down), -body rears up.

Limbs named in a pose follow it; the others listed in the species' PLANTED set stay on the
ground where they stand at rest (the generator turns them and slides them at the hip), so
the feet do not skate when the body bobs, lunges or crouches. `plantAt={"legF": dx}` plants a
limb dx units from its rest spot. Events are (time, operation[, argument]).
"""

import math


def drop(angle, length):
    """How far the hip must sink for a leg swung by `angle` to keep touching the ground."""
    return -length * (1 - math.cos(math.radians(angle)))


def walk_keys(period, amp, leg_len, backward=False, quad=False, lift=0.12, bob=1.5):
    """A loop of steps: each leg swings forward lifted, then pushes back on the ground.

    backward plays the cycle the other way (the planted foot moves forward). A quadruped
    moves its diagonal pairs together (hind front-side leg with the far front leg)."""
    keys = []
    n = 8
    for i in range(n + 1):
        ph = i / n
        t = period * ph
        s = -ph if backward else ph
        # legF: 0 -> +amp (back), swings forward to -amp at 0.5, pushes back to +amp at 1.
        a_f = amp * math.cos(2 * math.pi * s)
        a_b = -a_f
        sw_f = max(0.0, math.sin(2 * math.pi * s))   # legF swings in the first half
        sw_b = max(0.0, -math.sin(2 * math.pi * s))  # legB in the second
        low = drop(abs(a_f), leg_len)
        pose = {
            "body": (0.0, low + 0.02 * (sw_f + sw_b), bob * math.sin(4 * math.pi * s)),
            "legF": (a_f, lift * sw_f), "legB": (a_b, lift * sw_b),
            "footF": -a_f + 18 * sw_f, "footB": -a_b + 18 * sw_b,
            "neck": 3 * math.sin(4 * math.pi * s + 1.0),
            "tail": tuple(4 * math.sin(2 * math.pi * s + k) for k in (0.5, 1.2, 1.9)),
        }
        if quad:
            pose["armB"] = a_f
            pose["armF"] = a_b
        else:
            pose["armF"] = 8 * math.sin(2 * math.pi * s)
            pose["armB"] = -8 * math.sin(2 * math.pi * s)
        keys.append((round(t, 4), pose))
    return keys


REST = {}

# ---------------------------------------------------------------- tyrannosaur
TREX = {
    "PLANTED": ("legF", "legB"),
    "idle": dict(length=1.6, loop=True, keys=[
        (0.0, REST),
        (0.8, dict(body=(0, -0.05, 1.5), neck=4, head=-3, jaw=6, tail=(3, 4, 6), armF=8,
                   armB=6)),
        (1.6, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.7, loop=True, keys=walk_keys(0.7, 24, 0.96),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.9, loop=True, keys=walk_keys(0.9, 16, 0.96, backward=True),
                      events=[(0.0, "UnlockMovement")]),
    "jump": dict(length=0.85, keys=[
        (0.0, REST),
        (0.1, dict(body=(0, -0.22, 4), neck=10, head=4, tail=(-6, -6, -6), armF=12, armB=12)),
        (0.22, dict(body=(0, 0.4, -5), legF=25, legB=30, footF=35, footB=35, neck=-6,
                    tail=(4, 6, 8), armF=-20, armB=-20)),
        (0.42, dict(body=(0, 1.15, -3), legF=-30, legB=-18, footF=20, footB=15, neck=-10,
                    tail=(12, 14, 16), armF=-30, armB=-25, jaw=10)),
        (0.58, dict(body=(0, 0.5, 2), legF=-12, legB=-6, footF=8, footB=6, neck=0,
                    tail=(6, 8, 10), armF=-10, armB=-10)),
        (0.66, dict(body=(0, -0.2, 4), neck=12, head=4, tail=(-8, -6, -4), armF=14, armB=12)),
        (0.85, REST),
    ], events=[(0.12, "PlayJumpSound"), (0.66, "TouchGround"), (0.66, "PlayLandSound")]),
    "duck": dict(length=0.25, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.06, -0.3, 7), neck=20, head=10, tail=(-6, -4, -2), armF=-12,
                    armB=-6)),
        (0.25, dict(body=(0.06, -0.28, 6), neck=18, head=10, tail=(-5, -3, -1), armF=-12,
                    armB=-6)),
    ], shield=True),
    # Bite: rear back with the jaw open, lunge and snap shut.
    "hit_up": dict(length=0.5, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.18, -0.04, -7), neck=-22, head=-10, jaw=30, tail=(8, 6, 4),
                    armF=10, armB=8)),
        (0.22, dict(body=(-0.6, -0.2, 10), neck=24, head=2, jaw=34, tail=(-6, -8, -6),
                    armF=-20, armB=-15)),
        (0.28, dict(body=(-0.66, -0.22, 11), neck=26, head=4, jaw=0, tail=(-8, -10, -8),
                    armF=-22, armB=-16)),
        (0.5, REST),
    ], events=[(0.0, "LockMovement"), (0.08, "PlayAttackSound"), (0.13, "ActivateHead", 1.2),
               (0.32, "DeactivateHead"), (0.46, "UnlockMovement")]),
    # Claw: both little arms rake down one after the other during a lunge.
    "hit_left": dict(length=0.55, keys=[
        (0.0, REST),
        (0.1, dict(body=(0.15, 0.0, -6), neck=-10, jaw=14, armF=-150, armB=-130)),
        (0.2, dict(body=(-0.85, -0.2, 14), neck=14, jaw=20, armF=-40, armB=-140)),
        (0.3, dict(body=(-0.9, -0.22, 15), neck=16, jaw=8, armF=-10, armB=-40)),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.06, "PlayAttackSound"), (0.11, "ActivateHand1", 1.0),
               (0.25, "DeactivateHand1"), (0.21, "ActivateHand2", 1.0),
               (0.36, "DeactivateHand2"), (0.5, "UnlockMovement")]),
    # Kick: chamber the near leg, lean back and drive the foot forward.
    "hit_down": dict(length=0.5, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.12, 0.0, -8), legF=(30, 0.1), footF=25, tail=(6, 6, 6), armF=12)),
        (0.22, dict(body=(-0.85, -0.16, -10), legF=-70, footF=-30, tail=(10, 10, 10),
                    neck=-10, armF=30, armB=26)),
        (0.3, dict(body=(-0.87, -0.16, -9), legF=-66, footF=-28, tail=(10, 10, 10),
                   neck=-8, armF=28, armB=24)),
        (0.5, REST),
    ], events=[(0.0, "LockMovement"), (0.08, "PlayAttackSound"), (0.13, "ActivateFoot1", 1.1),
               (0.32, "DeactivateFoot1"), (0.46, "UnlockMovement")]),
    # Tail sweep: spin round so the tail leads, sweep it down through the opponent, spin back.
    "hit_right": dict(length=0.62, keys=[
        (0.0, REST),
        (0.08, dict(body=(0.1, -0.1, 3))),
        (0.16, dict(body=(-0.1, -0.12, 0, -1), tail=(30, 22, 14), neck=-10)),
        (0.28, dict(body=(-0.4, -0.14, -4, -1), tail=(-14, -18, -22), neck=-4)),
        (0.4, dict(body=(-0.3, -0.1, 0, -1), tail=(-6, -6, -6))),
        (0.5, dict(body=(0.0, -0.06, 0, 1))),
        (0.62, REST),
    ], events=[(0.0, "LockMovement"), (0.1, "PlayAttackSound"), (0.12, "ActivateTail", 1.2),
               (0.38, "DeactivateTail"), (0.58, "UnlockMovement")]),
    # Rampage: a roar, then a lunging double bite with the claws out.
    "skill": dict(length=1.15, keys=[
        (0.0, REST),
        (0.25, dict(body=(0.2, 0.05, -12), neck=-35, head=-15, jaw=34, armF=-60, armB=-50,
                    tail=(15, 15, 15))),
        (0.4, dict(body=(0.25, -0.16, -4), neck=-10, jaw=30, armF=-90, armB=-80,
                   tail=(8, 8, 8))),
        (0.52, dict(body=(-0.8, -0.22, 11), neck=26, head=4, jaw=36, armF=-100, armB=-90,
                    tail=(-8, -10, -10))),
        (0.6, dict(body=(-0.85, -0.24, 12), neck=28, head=6, jaw=0, armF=-30, armB=-60)),
        (0.7, dict(body=(-0.45, -0.15, 6), neck=12, head=0, jaw=32, armF=-60, armB=-40)),
        (0.8, dict(body=(-0.85, -0.24, 12), neck=28, head=6, jaw=0, armF=-20, armB=-20,
                   tail=(-10, -12, -12))),
        (1.15, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.05, "PlayAttackSound"), (0.42, "ActivateHead", 2.5),
               (0.5, "ActivateHand1", 1.5), (0.62, "DeactivateHead"),
               (0.66, "PlayAttackSound"), (0.7, "ActivateHead", 2.0),
               (0.88, "DeactivateAllAttack"), (1.1, "UnlockMovement")]),
    # Throw the bone: wind the arm back, whip it forward and let go.
    "throw": dict(length=0.55, keys=[
        (0.0, REST),
        (0.15, dict(body=(0.2, 0.02, -10), armF=60, armB=30, neck=-12, tail=(5, 5, 5))),
        (0.24, dict(body=(-0.28, -0.06, 8), armF=-110, armB=-40, neck=10, jaw=16,
                    tail=(-4, -4, -4))),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.16, "PlayAttackSound"), (0.22, "Throw"),
               (0.5, "UnlockMovement")]),
    "pain": dict(length=0.4, keys=[
        (0.0, REST),
        (0.06, dict(body=(0.28, 0.02, -9), neck=-22, head=-12, jaw=22, tail=(12, 10, 8),
                    armF=20, armB=18)),
        (0.4, REST),
    ], flash=[(0.0, "#ffffff"), (0.05, "#ffd0d0"), (0.3, "#ffffff")],
        events=[(0.0, "CurePain"), (0.0, "DeactivateAllAttack"), (0.0, "UnlockMovement")]),
    "knockdown": dict(length=1.1, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.35, 0.1, -16), neck=-26, head=-10, jaw=26, tail=(14, 12, 10),
                    armF=30, armB=30)),
        (0.35, dict(body=(0.45, -0.64, -4), legF=80, legB=86, footF=-10, footB=-10, neck=32,
                    head=12, jaw=10, tail=(-6, -4, 0), armF=40, armB=40)),
        (0.45, dict(body=(0.45, -0.6, -5), legF=78, legB=84, footF=-10, footB=-10, neck=28,
                    head=10, jaw=8, tail=(0, 2, 4), armF=36, armB=36)),
        (1.1, dict(body=(0.45, -0.62, -4), legF=80, legB=86, footF=-10, footB=-10, neck=30,
                   head=12, jaw=14, tail=(-4, -2, 0), armF=40, armB=40)),
    ], flash=[(0.0, "#ffffff"), (0.06, "#ffd0d0"), (0.35, "#ffffff")],
        events=[(0.0, "CurePain"), (0.0, "DeactivateAllAttack"), (0.0, "LockMovement"),
                (0.35, "SetDown")]),
    "getup": dict(length=0.6, keys=[
        (0.0, dict(body=(0.45, -0.62, -4), legF=80, legB=86, footF=-10, footB=-10, neck=30,
                   head=12, jaw=14, tail=(-4, -2, 0), armF=40, armB=40)),
        (0.3, dict(body=(0.2, -0.3, -8), neck=-4, tail=(6, 6, 6), armF=10, armB=10)),
        (0.6, REST),
    ], events=[(0.0, "CurePain"), (0.55, "SetUp"), (0.58, "UnlockMovement")]),
    "stunned": dict(length=0.9, loop=True, keys=[
        (0.0, dict(body=(0.05, -0.1, -3), neck=-8, head=10, jaw=18, armF=20, armB=14,
                   tail=(-6, -4, -2), stars=0)),
        (0.45, dict(body=(-0.05, -0.12, 3), neck=8, head=-10, jaw=10, armF=14, armB=20,
                    tail=(-2, -4, -6), stars=20)),
        (0.9, dict(body=(0.05, -0.1, -3), neck=-8, head=10, jaw=18, armF=20, armB=14,
                   tail=(-6, -4, -2), stars=0)),
    ], stars=True, events=[(0.0, "CurePain"), (0.0, "DeactivateAllAttack"),
                           (0.0, "UnlockMovement")]),
    "dead": dict(length=1.2, keys=[
        (0.0, REST),
        (0.15, dict(body=(0.3, 0.1, -15), neck=-24, head=-10, jaw=28, tail=(12, 10, 8),
                    armF=30, armB=30)),
        (0.6, dict(body=(0.5, -0.66, -3), legF=82, legB=88, footF=-12, footB=-12, neck=44,
                   head=16, jaw=22, tail=(-10, -6, -2), armF=50, armB=50)),
        (1.2, dict(body=(0.5, -0.66, -3), legF=82, legB=88, footF=-12, footB=-12, neck=46,
                   head=18, jaw=24, tail=(-12, -8, -4), armF=52, armB=52)),
    ], fade=[(0.0, "#ffffff"), (1.2, "#9a9a9a")],
        events=[(0.0, "DeactivateAllAttack"), (0.0, "CurePain"), (0.0, "PlayKnockOutSound"),
                (0.6, "SetDown")]),
    "victory": dict(length=1.6, loop=True, keys=[
        (0.0, REST),
        (0.3, dict(body=(0.05, 0.04, -10), neck=-30, head=-18, jaw=34, armF=-70, armB=-60,
                   tail=(14, 14, 14))),
        (0.9, dict(body=(0.05, 0.03, -9), neck=-28, head=-16, jaw=30, armF=-66, armB=-56,
                   tail=(16, 16, 16))),
        (1.2, dict(body=(0, 0, -4), neck=-10, jaw=5, armF=-20, armB=-10, tail=(6, 6, 6))),
        (1.6, REST),
    ], events=[(0.0, "SetUp"), (0.0, "DeactivateAllAttack"), (0.25, "PlayAttackSound")]),
}

# ---------------------------------------------------------------- triceratops
TRI = {
    "PLANTED": ("legF", "legB", "armF", "armB"),
    "idle": dict(length=1.8, loop=True, keys=[
        (0.0, REST),
        (0.9, dict(body=(0, -0.04, 0.8), neck=4, head=-3, jaw=5, tail=(4, 5, 6))),
        (1.8, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.6, loop=True, keys=walk_keys(0.6, 20, 0.74, quad=True, lift=0.1),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.8, loop=True,
                      keys=walk_keys(0.8, 14, 0.74, backward=True, quad=True, lift=0.08),
                      events=[(0.0, "UnlockMovement")]),
    "jump": dict(length=0.8, keys=[
        (0.0, REST),
        (0.1, dict(body=(0, -0.16, 2), neck=8, head=6, tail=(-6, -6, -6))),
        (0.22, dict(body=(0, 0.35, -6), legF=30, legB=34, footF=30, footB=30, armF=-20,
                    armB=-14, neck=-6, tail=(6, 8, 10))),
        (0.4, dict(body=(0, 0.95, -2), legF=-20, legB=-14, footF=14, footB=12, armF=30,
                   armB=24, neck=-8, tail=(12, 14, 16), jaw=8)),
        (0.56, dict(body=(0, 0.4, 3), legF=-8, legB=-4, footF=6, footB=4, armF=-8, armB=-6,
                    tail=(6, 8, 10))),
        (0.63, dict(body=(0, -0.16, 3), neck=10, head=6, tail=(-8, -6, -4))),
        (0.8, REST),
    ], events=[(0.12, "PlayJumpSound"), (0.63, "TouchGround"), (0.63, "PlayLandSound")]),
    "duck": dict(length=0.25, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.06, -0.24, 6), neck=16, head=14, tail=(-6, -4, -2))),
        (0.25, dict(body=(0.06, -0.22, 5), neck=15, head=13, tail=(-5, -3, -1))),
    ], shield=True),
    # Horn toss: rear the head back, drive the horns forward and flick them up.
    "hit_up": dict(length=0.5, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.45, 0.02, -6), neck=-8, head=-12, tail=(6, 6, 6))),
        (0.2, dict(body=(-0.5, -0.06, 4), neck=10, head=14, tail=(-2, -4, -6))),
        (0.28, dict(body=(-0.66, -0.02, -9), neck=-14, head=-32, jaw=12, tail=(-4, -6, -8))),
        (0.5, REST),
    ], events=[(0.0, "LockMovement"), (0.08, "PlayAttackSound"), (0.13, "ActivateHead", 1.2),
               (0.34, "DeactivateHead"), (0.46, "UnlockMovement")]),
    # Stomp: rear up on the hind legs and slam both front feet down ahead.
    "hit_left": dict(length=0.6, keys=[
        (0.0, REST),
        (0.2, dict(body=(0.1, 0.25, -24), armF=-35, armB=-25, neck=-10, head=-10,
                   tail=(-6, -6, -6))),
        (0.32, dict(body=(-0.95, 0.0, 2), armF=-38, armB=-30, neck=12, head=10, jaw=10,
                    tail=(6, 6, 6))),
        (0.4, dict(body=(-0.96, -0.02, 3), armF=-36, armB=-28, neck=14, head=12, jaw=6,
                   tail=(4, 4, 4))),
        (0.6, REST),
    ], events=[(0.0, "LockMovement"), (0.1, "PlayAttackSound"), (0.22, "ActivateHand1", 1.1),
               (0.23, "ActivateHand2", 1.1), (0.42, "DeactivateHand1"),
               (0.42, "DeactivateHand2"), (0.56, "UnlockMovement")]),
    # Buck kick: swing round and kick out with both hind feet.
    "hit_down": dict(length=0.66, keys=[
        (0.0, REST),
        (0.08, dict(body=(0.1, -0.08, 2))),
        (0.18, dict(body=(-0.1, -0.08, 0, -1), tail=(10, 10, 10))),
        (0.3, dict(body=(-0.45, 0.08, -16, -1), legF=72, legB=62, footF=-30, footB=-30,
                   tail=(20, 20, 20), neck=10)),
        (0.38, dict(body=(-0.45, 0.06, -14, -1), legF=68, legB=58, footF=-30, footB=-30,
                    tail=(16, 16, 16), neck=8)),
        (0.5, dict(body=(-0.15, -0.04, 0, -1))),
        (0.58, dict(body=(0.0, -0.04, 0, 1))),
        (0.66, REST),
    ], events=[(0.0, "LockMovement"), (0.12, "PlayAttackSound"), (0.2, "ActivateFoot1", 0.75),
               (0.21, "ActivateFoot2", 0.75), (0.42, "DeactivateFoot1"),
               (0.42, "DeactivateFoot2"), (0.62, "UnlockMovement")]),
    # Tail whip: swing round and lash the tail across.
    "hit_right": dict(length=0.6, keys=[
        (0.0, REST),
        (0.08, dict(body=(0.1, -0.08, 2))),
        (0.16, dict(body=(-0.1, -0.08, 0, -1), tail=(26, 22, 18))),
        (0.28, dict(body=(-0.7, -0.1, 4, -1), tail=(-16, -22, -28))),
        (0.38, dict(body=(-0.6, -0.08, 2, -1), tail=(-8, -8, -8))),
        (0.5, dict(body=(0.0, -0.04, 0, 1))),
        (0.6, REST),
    ], events=[(0.0, "LockMovement"), (0.1, "PlayAttackSound"), (0.12, "ActivateTail", 1.2),
               (0.38, "DeactivateTail"), (0.56, "UnlockMovement")]),
    # Horn charge: paw the ground, lower the horns, charge and toss.
    "skill": dict(length=1.15, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.2, -0.04, -3), armF=20, head=14, neck=8)),
        (0.22, dict(body=(0.24, -0.06, -2), armF=-14, head=16, neck=8)),
        (0.32, dict(body=(0.24, -0.05, -3), armF=22, head=18, neck=10)),
        (0.45, dict(body=(0.3, -0.16, 6), neck=20, head=25, tail=(10, 10, 10))),
        (0.6, dict(body=(-1.0, -0.1, 4), neck=16, head=20, tail=(-8, -8, -8),
                   plantAt={"armF": -0.95, "armB": -0.9, "legF": -0.6, "legB": -0.55})),
        (0.74, dict(body=(-1.05, 0.06, -8), neck=-16, head=-36, jaw=16, tail=(-10, -10, -10),
                    plantAt={"armF": -1.0, "armB": -0.95, "legF": -0.7, "legB": -0.65})),
        (1.15, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.05, "PlayAttackSound"), (0.47, "ActivateHead", 2.5),
               (0.62, "PlayAttackSound"), (0.66, "DeactivateHead"), (0.68, "ActivateHead", 2.0),
               (0.84, "DeactivateAllAttack"), (1.1, "UnlockMovement")]),
    # Throw the rock: scoop it back with the front foot and flick it forward.
    "throw": dict(length=0.55, keys=[
        (0.0, REST),
        (0.15, dict(body=(0.16, 0.04, -6), armF=40, neck=-8, head=-6)),
        (0.24, dict(body=(-0.26, -0.04, 4), armF=-60, neck=8, head=6, jaw=10)),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.16, "PlayAttackSound"), (0.22, "Throw"),
               (0.5, "UnlockMovement")]),
    "pain": dict(length=0.4, keys=[
        (0.0, REST),
        (0.06, dict(body=(0.26, 0.04, -7), neck=-18, head=-16, jaw=22, tail=(12, 10, 8))),
        (0.4, REST),
    ], flash=[(0.0, "#ffffff"), (0.05, "#ffd0d0"), (0.3, "#ffffff")],
        events=[(0.0, "CurePain"), (0.0, "DeactivateAllAttack"), (0.0, "UnlockMovement")]),
    "knockdown": dict(length=1.1, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.3, 0.1, -14), neck=-20, head=-14, jaw=24, tail=(14, 12, 10))),
        (0.35, dict(body=(0.35, -0.36, -3), legF=78, legB=84, footF=-10, footB=-10,
                    armF=-70, armB=-64, neck=6, head=4, jaw=10, tail=(-8, -6, -4))),
        (0.45, dict(body=(0.35, -0.33, -4), legF=76, legB=82, footF=-10, footB=-10,
                    armF=-68, armB=-62, neck=4, head=2, jaw=8, tail=(-2, 0, 2))),
        (1.1, dict(body=(0.35, -0.35, -3), legF=78, legB=84, footF=-10, footB=-10,
                   armF=-70, armB=-64, neck=5, head=3, jaw=12, tail=(-6, -4, -2))),
    ], flash=[(0.0, "#ffffff"), (0.06, "#ffd0d0"), (0.35, "#ffffff")],
        events=[(0.0, "CurePain"), (0.0, "DeactivateAllAttack"), (0.0, "LockMovement"),
                (0.35, "SetDown")]),
    "getup": dict(length=0.6, keys=[
        (0.0, dict(body=(0.35, -0.35, -3), legF=78, legB=84, footF=-10, footB=-10,
                   armF=-70, armB=-64, neck=5, head=3, jaw=12, tail=(-6, -4, -2))),
        (0.3, dict(body=(0.16, -0.18, -6), neck=-4, tail=(6, 6, 6))),
        (0.6, REST),
    ], events=[(0.0, "CurePain"), (0.55, "SetUp"), (0.58, "UnlockMovement")]),
    "stunned": dict(length=0.9, loop=True, keys=[
        (0.0, dict(body=(0.05, -0.08, -3), neck=-8, head=10, jaw=18, tail=(-6, -4, -2),
                   stars=0)),
        (0.45, dict(body=(-0.05, -0.1, 3), neck=8, head=-10, jaw=10, tail=(-2, -4, -6),
                    stars=20)),
        (0.9, dict(body=(0.05, -0.08, -3), neck=-8, head=10, jaw=18, tail=(-6, -4, -2),
                   stars=0)),
    ], stars=True, events=[(0.0, "CurePain"), (0.0, "DeactivateAllAttack"),
                           (0.0, "UnlockMovement")]),
    "dead": dict(length=1.2, keys=[
        (0.0, REST),
        (0.15, dict(body=(0.28, 0.1, -14), neck=-20, head=-14, jaw=26, tail=(12, 10, 8))),
        (0.6, dict(body=(0.4, -0.36, -2), legF=80, legB=86, footF=-12, footB=-12, armF=-74,
                   armB=-68, neck=12, head=6, jaw=22, tail=(-10, -6, -2))),
        (1.2, dict(body=(0.4, -0.36, -2), legF=80, legB=86, footF=-12, footB=-12, armF=-74,
                   armB=-68, neck=14, head=8, jaw=24, tail=(-12, -8, -4))),
    ], fade=[(0.0, "#ffffff"), (1.2, "#9a9a9a")],
        events=[(0.0, "DeactivateAllAttack"), (0.0, "CurePain"), (0.0, "PlayKnockOutSound"),
                (0.6, "SetDown")]),
    "victory": dict(length=1.6, loop=True, keys=[
        (0.0, REST),
        (0.3, dict(body=(0.05, 0.2, -16), armF=-30, armB=-20, neck=-22, head=-22, jaw=30,
                   tail=(14, 14, 14))),
        (0.9, dict(body=(0.05, 0.2, -15), armF=-28, armB=-18, neck=-20, head=-20, jaw=26,
                   tail=(16, 16, 16))),
        (1.2, dict(body=(0, 0, -3), neck=-6, jaw=5, tail=(6, 6, 6))),
        (1.6, REST),
    ], events=[(0.0, "SetUp"), (0.0, "DeactivateAllAttack"), (0.25, "PlayAttackSound")]),
}

# Species added later keep their tables in their own modules (they build on the ones above).
from fighter_moves import ankylosaur, pachycephalosaur, stegosaur, velociraptor  # noqa: E402,E501
from fighter_moves import parasaurolophus, pterosaur, spinosaur  # noqa: E402

MOVES = {"trex": TREX, "triceratops": TRI, "stegosaur": stegosaur.MOVES,
         "velociraptor": velociraptor.MOVES,
         "ankylosaur": ankylosaur.MOVES,
         "pachycephalosaur": pachycephalosaur.MOVES,
         "spinosaur": spinosaur.MOVES,
         "parasaurolophus": parasaurolophus.MOVES,
         "pterosaur": pterosaur.MOVES}
