"""The ankylosaur: low and armoured, it turns side-on to swing the club of its tail."""

import copy

from moves import REST, TRI, walk_keys

MOVES = copy.deepcopy(TRI)
MOVES.update({
    "idle": dict(length=2.0, loop=True, keys=[
        (0.0, REST),
        (1.0, dict(body=(0, -0.03, 0.5), neck=3, head=-3, jaw=4, tail=(4, 4, 8))),
        (2.0, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.7, loop=True,
                 keys=walk_keys(0.7, 16, 0.6, quad=True, lift=0.07, bob=0.8),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.9, loop=True,
                      keys=walk_keys(0.9, 12, 0.6, backward=True, quad=True, lift=0.05,
                                     bob=0.6),
                      events=[(0.0, "UnlockMovement")]),
    # Club swing: turn side-on, cock the club high and sweep it through the opponent.
    "hit_right": dict(length=0.7, keys=[
        (0.0, REST),
        (0.1, dict(body=(0.1, -0.06, 2))),
        (0.2, dict(body=(-0.1, -0.06, 0, -1), tail=(30, 26, 30))),
        (0.34, dict(body=(-0.5, -0.08, 3, -1), tail=(-12, -16, -24))),
        (0.44, dict(body=(-0.45, -0.06, 2, -1), tail=(-6, -8, -10))),
        (0.58, dict(body=(0.0, -0.03, 0, 1))),
        (0.7, REST),
    ], events=[(0.0, "LockMovement"), (0.12, "PlayAttackSound"), (0.16, "ActivateTail", 1.5),
               (0.46, "DeactivateTail"), (0.66, "UnlockMovement")]),
    # Club quake: turn round and hammer the club down twice, the second blow the harder.
    "skill": dict(length=1.3, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.16, -0.06, 2), neck=8, head=8)),
        (0.24, dict(body=(-0.1, -0.06, 0, -1), tail=(40, 34, 30))),
        (0.38, dict(body=(-0.55, -0.1, 4, -1), tail=(-14, -20, -26))),
        (0.54, dict(body=(-0.45, -0.04, -3, -1), tail=(44, 36, 32))),
        (0.7, dict(body=(-0.7, -0.12, 5, -1), tail=(-16, -22, -30))),
        (0.86, dict(body=(-0.4, -0.06, 2, -1), tail=(-6, -8, -10))),
        (1.06, dict(body=(0.0, -0.03, 0, 1))),
        (1.3, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.2, "PlayAttackSound"),
               (0.26, "ActivateTail", 2.2), (0.5, "DeactivateTail"),
               (0.56, "PlayAttackSound"), (0.6, "ActivateTail", 2.6),
               (0.9, "DeactivateAllAttack"), (1.25, "UnlockMovement")]),
})

# A walking fortress: the strongest shield and armour, wounds that close by themselves, a slow
# step and a light bite; the club carries its damage.
TUNING = {
    "variants": {
        "bark": {"name": "Bark Shell", "color": "#a88050", "order": 420},
        "jade": {"name": "Jade Shell", "color": "#50a080", "order": 460},
    },
    "body": {"mass": 2.0, "gravityScale": 1.1, "linearDamping": 1.8, "friction": 0.7,
             "frontTrim": 0.0},
    "stats": {"maxHp": 950, "hpRegen": 2, "attack": 40, "defense": 17, "speed": 5.5,
              "animSpeed": 0.95, "shieldBonus": 24, "shieldEnduranceBonus": 2.2,
              "stunEndurance": 35, "painEndurance": 0.4, "skill": 100, "skillCooldown": 4,
              "force": 4.2},
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
    "ai": {"aggressiveness": 50, "attackRange": 1.0, "duckTendency": 95, "jumpTendency": 15},
    "hitters": {"head": (0.9, 1.0, 1.0), "tail": (1.6, 2.0, 1.3), "hand1": (0.9, 1.0, 1.0),
                "hand2": (0.9, 1.0, 1.0), "foot1": (1.0, 1.4, 1.3), "foot2": (1.0, 1.4, 1.3)},
    "trail": "#f0e8d0b0",
    "voices": [f"sounds/ankylosaur_cry_{i}.json" for i in range(1, 5)], "voicePitch": 1.0,
    "projectile": "spiked_nut",
    "holdLift": 0.14,
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 1.8,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    "spiked_nut": {"sprite": "art/props/spiked_nut.svg", "scale": 0.6, "circle": 0.22,
                   "mass": 0.5, "gravityScale": 0.5, "throwPower": 5, "rotation": 16,
                   "attack": 85, "force": 4.4, "painIndex": 1.5, "lockTime": 1.7,
                   "timeDespawn": 0.5, "trail": "#f0ecc8c0", "spin": True},
}
