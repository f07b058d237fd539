"""The pachycephalosaur fights with its domed skull: butts, and a lowered-head charge."""

import copy

from moves import REST, TREX, walk_keys

MOVES = copy.deepcopy(TREX)
MOVES.update({
    "walk": dict(length=0.6, loop=True, keys=walk_keys(0.6, 26, 0.98, lift=0.12),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.8, loop=True,
                      keys=walk_keys(0.8, 18, 0.98, backward=True, lift=0.1),
                      events=[(0.0, "UnlockMovement")]),
    # Dome butt: tuck the chin so the dome leads, then drive it forward and up.
    "hit_up": dict(length=0.5, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.2, -0.04, -4), neck=30, head=34, tail=(8, 6, 4), armF=10,
                    armB=8)),
        (0.22, dict(body=(-0.7, -0.12, 14), neck=34, head=40, tail=(-6, -8, -6), armF=-20,
                    armB=-15)),
        (0.3, dict(body=(-0.72, -0.06, 6), neck=10, head=10, jaw=12, tail=(-8, -10, -8),
                   armF=-22, armB=-16)),
        (0.5, REST),
    ], events=[(0.0, "LockMovement"), (0.08, "PlayAttackSound"), (0.13, "ActivateHead", 1.3),
               (0.34, "DeactivateHead"), (0.46, "UnlockMovement")]),
    # Head charge: paw the ground, drop the dome level and run it into the opponent, twice.
    "skill": dict(length=1.2, keys=[
        (0.0, REST),
        (0.14, dict(body=(0.2, -0.04, -6), legF=(24, 0.1), footF=20, neck=-10, jaw=20)),
        (0.26, dict(body=(0.24, -0.06, -4), neck=-6, jaw=24)),
        (0.4, dict(body=(0.3, -0.2, 18), neck=40, head=40, tail=(-10, -10, -10), armF=20,
                   armB=20)),
        (0.56, dict(body=(-1.0, -0.24, 20), neck=42, head=44, tail=(-14, -14, -14),
                    legF=-24, legB=30, armF=30, armB=30)),
        (0.66, dict(body=(-0.7, -0.18, 16), neck=34, head=36, tail=(-10, -10, -10))),
        (0.8, dict(body=(-1.05, -0.24, 20), neck=42, head=46, tail=(-14, -14, -14),
                   legF=24, legB=-28, armF=30, armB=30)),
        (0.96, dict(body=(-0.4, -0.1, 4), neck=6, head=4, jaw=16)),
        (1.2, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.1, "PlayAttackSound"),
               (0.44, "ActivateHead", 2.4), (0.62, "DeactivateHead"),
               (0.68, "PlayAttackSound"), (0.72, "ActivateHead", 2.4),
               (0.9, "DeactivateAllAttack"), (1.15, "UnlockMovement")]),
})

# A middleweight built round its head: the heaviest head blows of the roster and the hardest
# stuns to shake off, average everywhere else.
TUNING = {
    "variants": {
        "ochre": {"name": "Ochre Dome", "color": "#c89040", "order": 500},
        "plum": {"name": "Plum Dome", "color": "#9060a8", "order": 540},
    },
    "body": {"mass": 1.3, "gravityScale": 1.0, "linearDamping": 1.5, "friction": 0.6,
             "frontTrim": 0.0},
    "stats": {"maxHp": 1150, "hpRegen": 0, "attack": 62, "defense": 12, "speed": 7.5,
              "animSpeed": 1.05, "shieldBonus": 12, "shieldEnduranceBonus": 1.5,
              "stunEndurance": 40, "painEndurance": 0.2, "skill": 90, "skillCooldown": 3.5,
              "force": 4.4},
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
    "ai": {"aggressiveness": 75, "attackRange": 0.9, "duckTendency": 50, "jumpTendency": 40},
    "hitters": {"head": (1.5, 1.8, 1.1), "tail": (0.8, 1.2, 1.15), "hand1": (0.7, 0.8, 1.2),
                "hand2": (0.7, 0.8, 1.2), "foot1": (1.0, 1.3, 1.0), "foot2": (1.0, 1.3, 1.0)},
    "trail": "#fff0d8b0",
    "voices": [f"sounds/pachycephalosaur_cry_{i}.json" for i in range(1, 5)],
    "voicePitch": 1.0,
    "projectile": "gourd",
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 2.1,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    "gourd": {"sprite": "art/props/gourd.svg", "scale": 0.6, "circle": 0.24, "mass": 0.45,
              "gravityScale": 0.4, "throwPower": 5.5, "rotation": 12, "attack": 85,
              "force": 4.4, "painIndex": 1.5, "lockTime": 1.7, "timeDespawn": 0.5,
              "trail": "#f0f0c0c0", "spin": True},
}
