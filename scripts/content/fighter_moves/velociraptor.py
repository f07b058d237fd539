"""The velociraptor: quick bites and slashes, the sickle claw, and a pounce for its skill."""

import copy

from moves import REST, TREX, walk_keys

MOVES = copy.deepcopy(TREX)
MOVES.update({
    "idle": dict(length=1.0, loop=True, keys=[
        (0.0, REST),
        (0.25, dict(body=(0, -0.04, 2), neck=6, head=-6, jaw=8, tail=(4, 6, 10), armF=10,
                    armB=8)),
        (0.5, dict(body=(0, -0.02, -1), neck=-2, head=4, tail=(2, 0, -4))),
        (0.75, dict(body=(0, -0.04, 2), neck=6, head=-8, jaw=4, tail=(4, 6, 10))),
        (1.0, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.45, loop=True, keys=walk_keys(0.45, 30, 0.9, lift=0.14, bob=2.0),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.6, loop=True,
                      keys=walk_keys(0.6, 20, 0.9, backward=True, lift=0.1),
                      events=[(0.0, "UnlockMovement")]),
    # A spring off both feet, tucked, the tail held out for balance.
    "jump": dict(length=0.75, keys=[
        (0.0, REST),
        (0.08, dict(body=(0, -0.2, 6), neck=12, head=4, tail=(-8, -8, -8), armF=14, armB=14)),
        (0.18, dict(body=(0, 0.5, -8), legF=30, legB=36, footF=40, footB=40, neck=-8,
                    tail=(6, 8, 10), armF=-30, armB=-30)),
        (0.36, dict(body=(0, 1.35, -4), legF=-40, legB=-26, footF=30, footB=24, neck=-10,
                    tail=(14, 16, 18), armF=-50, armB=-40, jaw=14)),
        (0.5, dict(body=(0, 0.6, 3), legF=-14, legB=-8, footF=10, footB=8, tail=(6, 8, 10),
                   armF=-16, armB=-14)),
        (0.58, dict(body=(0, -0.18, 6), neck=12, head=4, tail=(-8, -6, -4), armF=14, armB=12)),
        (0.75, REST),
    ], events=[(0.1, "PlayJumpSound"), (0.58, "TouchGround"), (0.58, "PlayLandSound")]),
    # Sickle kick: hop on the back leg and rake the raised claw of the near foot forward.
    "hit_down": dict(length=0.45, keys=[
        (0.0, REST),
        (0.1, dict(body=(0.1, 0.04, -10), legF=(34, 0.12), footF=40, tail=(8, 8, 8), armF=14)),
        (0.2, dict(body=(-0.55, 0.0, -14), legF=-76, footF=-10, tail=(12, 12, 12),
                   neck=-12, armF=-30, armB=-26)),
        (0.27, dict(body=(-0.58, -0.02, -12), legF=-70, footF=20, tail=(12, 12, 12),
                    neck=-10, armF=-26, armB=-22)),
        (0.45, REST),
    ], events=[(0.0, "LockMovement"), (0.06, "PlayAttackSound"), (0.11, "ActivateFoot1", 1.1),
               (0.3, "DeactivateFoot1"), (0.42, "UnlockMovement")]),
    # Pounce: crouch, leap onto the opponent feet first, slash with both sickle claws and
    # spring back off.
    "skill": dict(length=1.05, keys=[
        (0.0, REST),
        (0.2, dict(body=(0.2, -0.3, 10), neck=18, head=6, jaw=20, tail=(-10, -10, -10),
                   armF=20, armB=18, legF=30, legB=30, footF=30, footB=30)),
        (0.38, dict(body=(-0.7, 0.7, -16), legF=-70, legB=-60, footF=10, footB=10, neck=-14,
                    jaw=34, tail=(18, 18, 18), armF=-80, armB=-70)),
        (0.48, dict(body=(-0.9, 0.35, -18), legF=-84, legB=-20, footF=30, footB=10, jaw=34,
                    tail=(14, 14, 14), armF=-100, armB=-90)),
        (0.58, dict(body=(-0.9, 0.35, -18), legF=-20, legB=-84, footF=10, footB=30, jaw=6,
                    tail=(14, 14, 14), armF=-40, armB=-100)),
        (0.72, dict(body=(-0.4, 0.5, -8), legF=-30, legB=-30, tail=(10, 10, 10))),
        (0.86, dict(body=(0.0, -0.16, 6), neck=10, tail=(-6, -6, -6))),
        (1.05, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.2, "PlayAttackSound"),
               (0.3, "ActivateFoot1", 2.2), (0.4, "ActivateFoot2", 2.0),
               (0.44, "ActivateHand1", 1.4), (0.52, "PlayAttackSound"),
               (0.54, "DeactivateFoot1"), (0.56, "ActivateFoot1", 1.8),
               (0.72, "DeactivateAllAttack"), (1.0, "UnlockMovement")]),
})

# Quick and fragile: the least armour, the fastest feet and the quickest skill;
# it jumps often and always closes in.
TUNING = {
    "variants": {
        "dune": {"name": "Dune Claw", "color": "#d0a050", "order": 340},
        "ash": {"name": "Ash Claw", "color": "#c04838", "order": 380},
    },
    "body": {"mass": 0.9, "gravityScale": 1.0, "linearDamping": 1.2, "friction": 0.6,
             "frontTrim": 0.0},
    "stats": {"maxHp": 1000, "hpRegen": 0, "attack": 60, "defense": 10, "speed": 10.5,
              "animSpeed": 1.2, "shieldBonus": 8, "shieldEnduranceBonus": 1.2,
              "stunEndurance": 0, "painEndurance": 0, "skill": 70, "skillCooldown": 2.5,
              "force": 2.6},
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
    "ai": {"aggressiveness": 85, "attackRange": 0.8, "duckTendency": 30, "jumpTendency": 85,
           "alwaysApproach": True},
    "hitters": {"head": (1.0, 1.0, 1.0), "tail": (0.7, 1.0, 1.3), "hand1": (0.9, 0.8, 1.3),
                "hand2": (0.9, 0.8, 1.3), "foot1": (1.15, 1.2, 1.2), "foot2": (1.15, 1.2, 1.2)},
    "trail": "#e0fff4b0",
    "voices": [f"sounds/velociraptor_cry_{i}.json" for i in range(1, 5)], "voicePitch": 1.0,
    "projectile": "flint",
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 1.8,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    "flint": {"sprite": "art/props/flint.svg", "scale": 0.6, "size": [0.8, 0.3], "mass": 0.3,
              "gravityScale": 0.25, "throwPower": 6, "rotation": 10, "attack": 70, "force": 3.5,
              "painIndex": 1.5, "lockTime": 1.4, "timeDespawn": 0.5, "trail": "#e8f0ffc0",
              "spin": True},
}
