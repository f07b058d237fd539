"""The pterosaur flies: it hangs in the air on beating wings (its clips switch its gravity off),
climbs and dives on the jump and duck controls, and drops when a blow, a stun or a knock-down
takes the air out from under it. It fights with its beak, its talons and its wings, and for
its skill it climbs and dives beak first onto the opponent.

Its arms are its wings: a negative arm angle is the downstroke."""

from moves import REST

FLY = "StopGravity"
FALL = "StartGravity"


def flap(period, beat, lean=0.0, bob=0.12, legs=10):
    """One wingbeat: down hard, lifting the body, then back up."""
    down = dict(body=(0, bob, lean), armF=-beat, armB=-beat * 0.9, legF=legs, legB=legs + 4,
                footF=16, footB=18, neck=-4, tail=(-4, -4, -4))
    up = dict(body=(0, -bob * 0.3, lean), armF=beat * 0.25, armB=beat * 0.2, legF=legs * 0.6,
              legB=legs * 0.6 + 4, footF=10, footB=12, neck=3, tail=(4, 4, 4))
    rest = dict(body=(0, 0, lean), legF=legs * 0.8, legB=legs * 0.8 + 4, footF=12, footB=14)
    return [(0.0, rest), (period * 0.35, down), (period * 0.75, up), (period, rest)]


AIR = dict(legF=8, legB=12, footF=12, footB=14)  # legs hanging in flight


def air(**pose):
    out = dict(AIR)
    out.update(pose)
    return out


DOWN = dict(body=(0.3, -0.5, 12), armF=-80, armB=-70, legF=70, legB=76, footF=-10, footB=-10,
            neck=30, head=14, jaw=16, tail=(-6, -4, 0))

MOVES = {
    "PLANTED": (),
    "idle": dict(length=0.8, loop=True, keys=flap(0.8, 55),
                 events=[(0.0, FLY), (0.0, "UnlockMovement")]),
    "walk": dict(length=0.6, loop=True, keys=flap(0.6, 60, lean=10, bob=0.1),
                 events=[(0.0, FLY), (0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.7, loop=True, keys=flap(0.7, 55, lean=-8, bob=0.1),
                      events=[(0.0, FLY), (0.0, "UnlockMovement")]),
    # It never hops (the jump control climbs instead), but a clip is there for the contract: a
    # stronger beat.
    "jump": dict(length=0.6, keys=flap(0.6, 75, bob=0.2),
                 events=[(0.0, FLY), (0.1, "PlayJumpSound"), (0.5, "TouchGround")]),
    # Behind the shell, wings wrapped forward.
    "duck": dict(length=0.25, keys=[
        (0.0, air()),
        (0.12, air(body=(0.05, -0.1, 8), armF=30, armB=26, neck=16, head=10)),
        (0.25, air(body=(0.05, -0.1, 8), armF=30, armB=26, neck=16, head=10)),
    ], shield=True, events=[(0.0, FLY)]),
    # Beak stab: draw the head back and spear forward along the beak.
    "hit_up": dict(length=0.5, keys=[
        (0.0, air()),
        (0.12, air(body=(0.25, 0.05, -6), neck=-24, head=-8, jaw=14, armF=20, armB=18)),
        (0.22, air(body=(-0.7, -0.05, 10), neck=26, head=6, jaw=20, armF=-40, armB=-36)),
        (0.29, air(body=(-0.74, -0.06, 11), neck=28, head=6, jaw=0, armF=-50, armB=-44)),
        (0.5, air()),
    ], events=[(0.0, FLY), (0.0, "LockMovement"), (0.08, "PlayAttackSound"),
               (0.13, "ActivateHead", 1.2), (0.33, "DeactivateHead"), (0.46, "UnlockMovement")]),
    # Talon rake: pull the near foot up under the body and rake it forward and down.
    "hit_down": dict(length=0.5, keys=[
        (0.0, air()),
        (0.12, air(body=(0.1, 0.12, -10), legF=(40, 0.1), footF=40, armF=-60, armB=-54)),
        (0.22, air(body=(-0.6, 0.0, -14), legF=-70, footF=-20, armF=30, armB=26, neck=-10)),
        (0.3, air(body=(-0.62, -0.02, -12), legF=-64, footF=10, armF=20, armB=16, neck=-8)),
        (0.5, air()),
    ], events=[(0.0, FLY), (0.0, "LockMovement"), (0.06, "PlayAttackSound"),
               (0.12, "ActivateFoot1", 1.1), (0.32, "DeactivateFoot1"),
               (0.46, "UnlockMovement")]),
    # Wing buffet: sweep the near wing forward and down across the opponent, then the far one.
    "hit_left": dict(length=0.6, keys=[
        (0.0, air()),
        (0.12, air(body=(0.2, 0.05, -8), armF=40, armB=40, neck=-10)),
        (0.22, air(body=(-0.7, 0.0, 10), armF=-110, armB=30, neck=10, jaw=12)),
        (0.32, air(body=(-0.72, 0.0, 10), armF=-100, armB=-110, neck=10, jaw=8)),
        (0.6, air()),
    ], events=[(0.0, FLY), (0.0, "LockMovement"), (0.08, "PlayAttackSound"),
               (0.14, "ActivateHand1", 1.0), (0.28, "DeactivateHand1"),
               (0.24, "ActivateHand2", 1.0), (0.38, "DeactivateHand2"),
               (0.55, "UnlockMovement")]),
    # Swoop: a long glide in, both feet thrown forward to strike.
    "hit_right": dict(length=0.7, keys=[
        (0.0, air()),
        (0.12, air(body=(0.2, 0.15, -10), armF=30, armB=28, legF=30, legB=34)),
        (0.3, air(body=(-1.1, -0.15, -18), armF=-30, armB=-26, legF=-60, legB=-52, footF=-20,
                  footB=-16, neck=-12)),
        (0.4, air(body=(-1.15, -0.12, -16), armF=-60, armB=-54, legF=-56, legB=-48, footF=10,
                  footB=10, neck=-10)),
        (0.7, air()),
    ], events=[(0.0, FLY), (0.0, "LockMovement"), (0.1, "PlayAttackSound"),
               (0.16, "ActivateFoot2", 1.2), (0.2, "ActivateFoot1", 1.2),
               (0.44, "DeactivateFoot2"), (0.44, "DeactivateFoot1"),
               (0.66, "UnlockMovement")]),
    # Dive: beat up and back, fold the wings and dive beak and talons first onto the opponent.
    "skill": dict(length=1.2, keys=[
        (0.0, air()),
        (0.2, air(body=(0.3, 0.6, -14), armF=-70, armB=-64, neck=-10, jaw=20)),
        (0.34, air(body=(0.35, 0.9, -20), armF=40, armB=36, neck=-14, jaw=24)),
        (0.52, air(body=(-1.1, 0.1, 28), armF=60, armB=56, neck=20, head=10, jaw=34,
                   legF=-50, legB=-44)),
        (0.62, air(body=(-1.2, -0.05, 24), armF=50, armB=46, neck=22, head=10, jaw=0,
                   legF=-60, legB=-54)),
        (0.8, air(body=(-0.6, 0.3, 0), armF=-70, armB=-64, jaw=20)),
        (1.2, air()),
    ], events=[(0.0, FLY), (0.0, "LockMovement"), (0.0, "PlaySkillSound"),
               (0.36, "PlayAttackSound"), (0.4, "ActivateHead", 2.4),
               (0.44, "ActivateFoot1", 2.0), (0.46, "ActivateFoot2", 2.0),
               (0.7, "DeactivateAllAttack"), (1.15, "UnlockMovement")]),
    # Drop the catch: swing the feet forward and let the fish fly.
    "throw": dict(length=0.55, keys=[
        (0.0, air()),
        (0.14, air(body=(0.15, 0.1, -8), legF=40, legB=36, footF=30, armF=-40, armB=-36)),
        (0.24, air(body=(-0.2, 0.0, 6), legF=-60, legB=-50, footF=-10, armF=30, armB=26)),
        (0.55, air()),
    ], events=[(0.0, FLY), (0.0, "LockMovement"), (0.14, "PlayAttackSound"), (0.22, "Throw"),
               (0.5, "UnlockMovement")]),
    # A blow knocks the air out of its wings: it sinks until it beats them again.
    "pain": dict(length=0.4, keys=[
        (0.0, air()),
        (0.06, air(body=(0.26, 0.04, -12), neck=-20, head=-10, jaw=22, armF=40, armB=36)),
        (0.4, air()),
    ], flash=[(0.0, "#ffffff"), (0.05, "#ffd0d0"), (0.3, "#ffffff")],
        events=[(0.0, FALL), (0.0, "CurePain"), (0.0, "DeactivateAllAttack"),
                (0.0, "UnlockMovement")]),
    "knockdown": dict(length=1.1, keys=[
        (0.0, air()),
        (0.12, air(body=(0.3, 0.1, -16), neck=-24, head=-10, jaw=24, armF=50, armB=46)),
        (0.35, DOWN),
        (1.1, DOWN),
    ], flash=[(0.0, "#ffffff"), (0.06, "#ffd0d0"), (0.35, "#ffffff")],
        events=[(0.0, FALL), (0.0, "CurePain"), (0.0, "DeactivateAllAttack"),
                (0.0, "LockMovement"), (0.35, "SetDown")]),
    "getup": dict(length=0.6, keys=[
        (0.0, DOWN),
        (0.3, air(body=(0.1, -0.1, -6), armF=-60, armB=-54, neck=-4)),
        (0.6, air()),
    ], events=[(0.0, "CurePain"), (0.3, FLY), (0.55, "SetUp"), (0.58, "UnlockMovement")]),
    # Stunned, it cannot beat its wings and drops out of the air.
    "stunned": dict(length=0.9, loop=True, keys=[
        (0.0, air(body=(0.05, -0.05, -3), neck=-8, head=10, jaw=18, armF=30, armB=26, stars=0)),
        (0.45, air(body=(-0.05, -0.08, 3), neck=8, head=-10, jaw=10, armF=20, armB=30,
                   stars=20)),
        (0.9, air(body=(0.05, -0.05, -3), neck=-8, head=10, jaw=18, armF=30, armB=26, stars=0)),
    ], stars=True, events=[(0.0, FALL), (0.0, "CurePain"), (0.0, "DeactivateAllAttack"),
                           (0.0, "UnlockMovement")]),
    "dead": dict(length=1.2, keys=[
        (0.0, air()),
        (0.15, air(body=(0.3, 0.1, -15), neck=-24, head=-10, jaw=28, armF=50, armB=46)),
        (0.6, DOWN),
        (1.2, dict(DOWN, neck=40, head=18)),
    ], fade=[(0.0, "#ffffff"), (1.2, "#9a9a9a")],
        events=[(0.0, FALL), (0.0, "DeactivateAllAttack"), (0.0, "CurePain"),
                (0.0, "PlayKnockOutSound"), (0.6, "SetDown")]),
    "victory": dict(length=1.0, loop=True, keys=[
        (0.0, air()),
        (0.3, air(body=(0, 0.2, -10), armF=-70, armB=-64, neck=-20, head=-16, jaw=34)),
        (0.7, air(body=(0, 0.1, -8), armF=30, armB=26, neck=-18, head=-14, jaw=30)),
        (1.0, air()),
    ], events=[(0.0, FLY), (0.0, "SetUp"), (0.0, "DeactivateAllAttack"),
               (0.25, "PlayAttackSound")]),
}

# Light and quick in the air, soft when it is hit; it keeps its height unless it is hurt.
TUNING = {
    "variants": {
        "gull": {"name": "Gull Wing", "color": "#e0d8c8", "order": 740},
        "storm": {"name": "Storm Wing", "color": "#6a5a90", "order": 780},
    },
    # Its gravity is on only while it is hurt, and then it drops; the air drags at its wings.
    "body": {"mass": 0.8, "gravityScale": 1.5, "linearDamping": 2.5, "friction": 0.6,
             "frontTrim": 0.0},
    "stats": {"maxHp": 820, "hpRegen": 0, "attack": 48, "defense": 10, "speed": 6,
              "animSpeed": 1.0, "shieldBonus": 10, "shieldEnduranceBonus": 1.3,
              "stunEndurance": 0, "painEndurance": 0, "skill": 90, "skillCooldown": 3.5,
              "force": 3.0},
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True,
                "isFloater": True, "isFloatOnDeath": False},
    "ai": {"aggressiveness": 75, "attackRange": 1.0, "duckTendency": 40, "jumpTendency": 30},
    "hitters": {"head": (1.1, 1.1, 1.0), "tail": (0.6, 0.8, 1.2), "hand1": (0.8, 1.3, 0.8),
                "hand2": (0.8, 1.3, 0.8), "foot1": (1.1, 1.2, 1.3), "foot2": (1.1, 1.2, 1.3)},
    "trail": "#e8f4ffb0",
    "voices": [f"sounds/pterosaur_cry_{i}.json" for i in range(1, 5)], "voicePitch": 1.0,
    "projectile": "fish",
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 2.0,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    "fish": {"sprite": "art/props/fish.svg", "scale": 0.6, "size": [0.7, 0.36], "mass": 0.35,
             "gravityScale": 0.35, "throwPower": 5.5, "rotation": -10, "attack": 75,
             "force": 3.5, "painIndex": 1.5, "lockTime": 1.5, "timeDespawn": 0.5,
             "trail": "#d0f0ffc0", "spin": True},
}
