"""The spinosaur fights at arm's length and more: a snout that snaps from far off, hooked arms,
a paddle of a tail, and a jet of water spat clean through whoever stands in its way."""

import copy

from moves import REST, TREX, walk_keys

MOVES = copy.deepcopy(TREX)
MOVES.update({
    "idle": dict(length=2.0, loop=True, keys=[
        (0.0, REST),
        (1.0, dict(body=(0, -0.04, 1.0), neck=3, head=-4, jaw=8, tail=(4, 6, 10), armF=6,
                   armB=5)),
        (2.0, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.8, loop=True, keys=walk_keys(0.8, 22, 0.94, bob=1.2),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=1.0, loop=True,
                      keys=walk_keys(1.0, 15, 0.94, backward=True, bob=1.0),
                      events=[(0.0, "UnlockMovement")]),
    # Snout snap: draw the head back, then shoot the whole neck out and shut the jaws at the
    # far end, where no other biped reaches.
    "hit_up": dict(length=0.55, keys=[
        (0.0, REST),
        (0.14, dict(body=(0.2, -0.02, -5), neck=-26, head=-8, jaw=32, tail=(8, 6, 4),
                    armF=10, armB=8)),
        (0.24, dict(body=(-0.7, -0.18, 12), neck=30, head=-2, jaw=36, tail=(-8, -10, -8),
                    armF=-16, armB=-12)),
        (0.31, dict(body=(-0.76, -0.2, 13), neck=32, head=0, jaw=0, tail=(-10, -12, -10),
                    armF=-18, armB=-14)),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.1, "PlayAttackSound"), (0.15, "ActivateHead", 1.2),
               (0.36, "DeactivateHead"), (0.5, "UnlockMovement")]),
    # Gaff hooks: the hooked thumbs rake down one after the other, the way it lands a fish.
    "hit_left": dict(length=0.6, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.15, 0.0, -8), neck=-12, jaw=12, armF=-140, armB=-120)),
        (0.22, dict(body=(-0.8, -0.18, 14), neck=12, jaw=18, armF=-30, armB=-130)),
        (0.32, dict(body=(-0.85, -0.2, 15), neck=14, jaw=8, armF=-10, armB=-30)),
        (0.6, REST),
    ], events=[(0.0, "LockMovement"), (0.08, "PlayAttackSound"), (0.13, "ActivateHand1", 1.1),
               (0.27, "DeactivateHand1"), (0.23, "ActivateHand2", 1.1),
               (0.38, "DeactivateHand2"), (0.55, "UnlockMovement")]),
    # Paddle sweep: turn and swing the deep tail fin through the opponent like an oar.
    "hit_right": dict(length=0.7, keys=[
        (0.0, REST),
        (0.1, dict(body=(0.1, -0.1, 3))),
        (0.18, dict(body=(-0.1, -0.12, 0, -1), tail=(32, 24, 16), neck=-10)),
        (0.32, dict(body=(-0.5, -0.14, -4, -1), tail=(-16, -20, -24), neck=-4)),
        (0.44, dict(body=(-0.35, -0.1, 0, -1), tail=(-6, -6, -6))),
        (0.56, dict(body=(0.0, -0.06, 0, 1))),
        (0.7, REST),
    ], events=[(0.0, "LockMovement"), (0.12, "PlayAttackSound"), (0.14, "ActivateTail", 1.3),
               (0.44, "DeactivateTail"), (0.66, "UnlockMovement")]),
    # River lunge: rear up behind the sail, then two long snaps, the hooks out between them.
    "skill": dict(length=1.2, keys=[
        (0.0, REST),
        (0.26, dict(body=(0.3, 0.06, -14), neck=-34, head=-12, jaw=34, armF=-60, armB=-50,
                    tail=(16, 16, 16))),
        (0.44, dict(body=(-0.9, -0.2, 12), neck=30, head=0, jaw=38, armF=-100, armB=-90,
                    tail=(-8, -10, -10))),
        (0.52, dict(body=(-0.95, -0.22, 13), neck=32, head=2, jaw=0, armF=-30, armB=-60)),
        (0.66, dict(body=(-0.5, -0.14, 4), neck=-10, head=-4, jaw=34, armF=-60, armB=-40)),
        (0.8, dict(body=(-1.0, -0.22, 13), neck=32, head=2, jaw=0, armF=-20, armB=-20,
                   tail=(-10, -12, -12))),
        (1.2, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.06, "PlayAttackSound"),
               (0.36, "ActivateHead", 2.4), (0.44, "ActivateHand1", 1.5),
               (0.58, "DeactivateHead"), (0.64, "PlayAttackSound"), (0.7, "ActivateHead", 2.2),
               (0.9, "DeactivateAllAttack"), (1.15, "UnlockMovement")]),
    # Water jet: a gulp, head back, then the neck snaps forward and the jet leaves the jaws.
    "throw": dict(length=0.6, keys=[
        (0.0, REST),
        (0.16, dict(body=(0.2, 0.04, -10), neck=-24, head=-10, jaw=6, tail=(5, 5, 5))),
        (0.26, dict(body=(-0.3, -0.06, 8), neck=18, head=4, jaw=30, tail=(-4, -4, -4))),
        (0.6, REST),
    ], events=[(0.0, "LockMovement"), (0.18, "PlayAttackSound"), (0.25, "Throw"),
               (0.55, "UnlockMovement")]),
})

# The long one: a big body that strikes from further off than anyone, average armour, slow to
# turn its bulk round; its jet passes through and keeps going.
TUNING = {
    "variants": {
        "river": {"name": "River Sail", "color": "#48a0b0", "order": 580},
        "delta": {"name": "Delta Sail", "color": "#d0a048", "order": 620},
    },
    "body": {"mass": 1.6, "gravityScale": 1.0, "linearDamping": 1.5, "friction": 0.6,
             "frontTrim": 0.0},
    "stats": {"maxHp": 1300, "hpRegen": 0, "attack": 56, "defense": 12, "speed": 6,
              "animSpeed": 1.0, "shieldBonus": 12, "shieldEnduranceBonus": 1.5,
              "stunEndurance": 10, "painEndurance": 0.1, "skill": 100, "skillCooldown": 4,
              "force": 3.8},
    # The jet is spat from the jaws, so nothing is held in them between throws.
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": False},
    "holdHidden": True,
    # Its reach still outstrips every other fighter's, but from further out its strikes fell
    # short of a pterosaur hovering above (the height reads as distance) and its skill never
    # filled; the blows are a little lighter for the strikes that now land.
    "ai": {"aggressiveness": 65, "attackRange": 1.3, "duckTendency": 50, "jumpTendency": 30},
    "hitters": {"head": (1.1, 1.1, 1.0), "tail": (1.0, 1.5, 1.1), "hand1": (0.9, 0.9, 1.2),
                "hand2": (0.9, 0.9, 1.2), "foot1": (0.9, 1.2, 1.0), "foot2": (0.9, 1.2, 1.0)},
    "trail": "#d8f4ffb0",
    "voices": [f"sounds/spinosaur_cry_{i}.json" for i in range(1, 5)], "voicePitch": 1.0,
    "projectile": "water_jet",
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 2.2,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    # Everlasting: it flies on through the fighter it strikes and can strike again.
    "water_jet": {"sprite": "art/props/water_jet.svg", "scale": 0.6, "size": [1.0, 0.32],
                  "mass": 0.2, "gravityScale": 0.05, "throwPower": 3.2, "rotation": 0,
                  "attack": 70, "force": 2.5, "painIndex": 1.2, "lockTime": 1.0,
                  "timeDespawn": 0.5, "trail": "#b8e8ffd0", "everlasting": True},
}
