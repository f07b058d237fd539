"""The stegosaur fights with its spiked tail: a slow, heavy quadruped that turns to swing it."""

import copy

from moves import REST, TRI, walk_keys

MOVES = copy.deepcopy(TRI)
MOVES.update({
    "idle": dict(length=2.2, loop=True, keys=[
        (0.0, REST),
        (1.1, dict(body=(0, -0.03, 0.6), neck=3, head=-4, jaw=4, tail=(5, 6, 9))),
        (2.2, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.8, loop=True,
                 keys=walk_keys(0.8, 16, 0.98, quad=True, lift=0.08, bob=1.0),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=1.0, loop=True,
                      keys=walk_keys(1.0, 12, 0.98, backward=True, quad=True, lift=0.06,
                                     bob=0.8),
                      events=[(0.0, "UnlockMovement")]),
    # A heavy animal barely leaves the ground.
    "jump": dict(length=0.8, keys=[
        (0.0, REST),
        (0.12, dict(body=(0, -0.16, 2), neck=8, head=6, tail=(-6, -6, -6))),
        (0.24, dict(body=(0, 0.3, -4), legF=26, legB=30, footF=26, footB=26, armF=-16,
                    armB=-12, neck=-4, tail=(6, 8, 10))),
        (0.4, dict(body=(0, 0.7, -2), legF=-16, legB=-12, footF=12, footB=10, armF=24,
                   armB=20, neck=-6, tail=(12, 14, 18), jaw=8)),
        (0.56, dict(body=(0, 0.3, 3), legF=-6, legB=-4, footF=6, footB=4, armF=-6, armB=-4,
                    tail=(6, 8, 10))),
        (0.63, dict(body=(0, -0.18, 3), neck=10, head=6, tail=(-8, -6, -4))),
        (0.8, REST),
    ], events=[(0.12, "PlayJumpSound"), (0.63, "TouchGround"), (0.63, "PlayLandSound")]),
    # Head jab: dip the small head and butt upward under the opponent's chin.
    "hit_up": dict(length=0.55, keys=[
        (0.0, REST),
        (0.14, dict(body=(0.35, -0.04, 3), neck=12, head=14, tail=(8, 8, 8))),
        (0.24, dict(body=(-0.55, -0.04, -4), neck=-16, head=-26, jaw=14, tail=(-4, -6, -8))),
        (0.32, dict(body=(-0.6, -0.02, -6), neck=-18, head=-30, jaw=10, tail=(-4, -6, -8))),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.1, "PlayAttackSound"), (0.15, "ActivateHead", 1.1),
               (0.38, "DeactivateHead"), (0.5, "UnlockMovement")]),
    # Tail spikes: turn side-on, raise the tail high and bring the spikes down through the
    # opponent.
    "hit_right": dict(length=0.72, keys=[
        (0.0, REST),
        (0.1, dict(body=(0.1, -0.08, 2))),
        (0.2, dict(body=(-0.1, -0.08, 0, -1), tail=(34, 28, 24))),
        (0.34, dict(body=(-0.6, -0.1, 4, -1), tail=(-14, -20, -26))),
        (0.44, dict(body=(-0.55, -0.08, 2, -1), tail=(-8, -10, -12))),
        (0.58, dict(body=(0.0, -0.04, 0, 1))),
        (0.72, REST),
    ], events=[(0.0, "LockMovement"), (0.12, "PlayAttackSound"), (0.16, "ActivateTail", 1.4),
               (0.46, "DeactivateTail"), (0.68, "UnlockMovement")]),
    # Spike storm: turn round, lash the spikes down, up and down again, turn back.
    "skill": dict(length=1.3, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.2, -0.06, 2), neck=8, head=8)),
        (0.24, dict(body=(-0.1, -0.08, 0, -1), tail=(36, 30, 26))),
        (0.38, dict(body=(-0.65, -0.1, 5, -1), tail=(-16, -22, -28))),
        (0.54, dict(body=(-0.5, -0.06, -2, -1), tail=(30, 28, 24))),
        (0.7, dict(body=(-0.75, -0.1, 5, -1), tail=(-18, -24, -30))),
        (0.86, dict(body=(-0.4, -0.08, 2, -1), tail=(-6, -8, -10))),
        (1.06, dict(body=(0.0, -0.04, 0, 1))),
        (1.3, REST),
    ], events=[(0.0, "LockMovement"), (0.0, "PlaySkillSound"), (0.2, "PlayAttackSound"),
               (0.26, "ActivateTail", 2.4), (0.5, "DeactivateTail"),
               (0.56, "PlayAttackSound"), (0.6, "ActivateTail", 2.2),
               (0.9, "DeactivateAllAttack"), (1.25, "UnlockMovement")]),
})

# The slowest and heaviest of the roster: the most health and armour, a hard tail, a short
# reach everywhere else, and a skill that takes long to charge.
TUNING = {
    "variants": {
        "moss": {"name": "Moss Plates", "color": "#88a048", "order": 260},
        "slate": {"name": "Slate Plates", "color": "#8090a8", "order": 300},
    },
    "body": {"mass": 2.1, "gravityScale": 1.1, "linearDamping": 1.8, "friction": 0.7,
             "frontTrim": 0.0},
    "stats": {"maxHp": 1150, "hpRegen": 0, "attack": 43, "defense": 17, "speed": 5,
              "animSpeed": 0.9, "shieldBonus": 14, "shieldEnduranceBonus": 1.5,
              "stunEndurance": 30, "painEndurance": 0.35, "skill": 110, "skillCooldown": 5,
              "force": 4.6},
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
    "ai": {"aggressiveness": 55, "attackRange": 1.1, "duckTendency": 70, "jumpTendency": 15},
    "hitters": {"head": (0.9, 1.0, 1.0), "tail": (1.5, 1.8, 1.3), "hand1": (0.9, 1.1, 1.0),
                "hand2": (0.9, 1.1, 1.0), "foot1": (1.0, 1.5, 1.2), "foot2": (1.0, 1.5, 1.2)},
    "trail": "#ffe0c0b0",
    "voices": [f"sounds/stegosaur_cry_{i}.json" for i in range(1, 5)], "voicePitch": 1.0,
    "projectile": "pinecone",
    "holdLift": 0.16,  # held at the front foot like the triceratops' rock
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 2.1,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    "pinecone": {"sprite": "art/props/pinecone.svg", "scale": 0.6, "circle": 0.26,
                 "mass": 0.4, "gravityScale": 0.45, "throwPower": 5, "rotation": 14,
                 "attack": 85, "force": 4.2, "painIndex": 1.5, "lockTime": 1.6,
                 "timeDespawn": 0.5, "trail": "#f0d8b0c0", "spin": True},
}
