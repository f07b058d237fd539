"""The parasaurolophus: a swung crest, a two-handed shove, a kick and a tail lash, and for its
skill a call blown through the crest that rolls out as a wave and knocks back whoever it
reaches."""

import copy

from moves import REST, TREX, walk_keys

MOVES = copy.deepcopy(TREX)
MOVES.update({
    "idle": dict(length=1.8, loop=True, keys=[
        (0.0, REST),
        (0.9, dict(body=(0, -0.04, 1.2), neck=-4, head=-5, jaw=4, tail=(3, 4, 6), armF=6,
                   armB=5)),
        (1.8, REST),
    ], events=[(0.0, "UnlockMovement")]),
    "walk": dict(length=0.7, loop=True, keys=walk_keys(0.7, 22, 0.98, lift=0.1),
                 events=[(0.0, "UnlockMovement")]),
    "walk_back": dict(length=0.9, loop=True,
                      keys=walk_keys(0.9, 15, 0.98, backward=True, lift=0.08),
                      events=[(0.0, "UnlockMovement")]),
    # Crest swing: turn the head away, then sweep the long crest round and down like a club.
    "hit_up": dict(length=0.55, keys=[
        (0.0, REST),
        (0.14, dict(body=(0.2, -0.02, -8), neck=-30, head=-30, tail=(8, 6, 4), armF=10,
                    armB=8)),
        (0.24, dict(body=(-0.7, -0.14, 12), neck=26, head=30, jaw=10, tail=(-8, -10, -8),
                    armF=-16, armB=-12)),
        (0.32, dict(body=(-0.74, -0.16, 13), neck=30, head=36, jaw=6, tail=(-10, -12, -10),
                    armF=-18, armB=-14)),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.1, "PlayAttackSound"), (0.15, "ActivateHead", 1.2),
               (0.36, "DeactivateHead"), (0.5, "UnlockMovement")]),
    # Shove: lean in and drive both forearms forward, one a beat after the other.
    "hit_left": dict(length=0.55, keys=[
        (0.0, REST),
        (0.12, dict(body=(0.2, 0.0, -6), neck=-8, armF=40, armB=44)),
        (0.22, dict(body=(-0.85, -0.16, 10), neck=8, jaw=10, armF=-70, armB=30)),
        (0.3, dict(body=(-0.9, -0.18, 11), neck=10, jaw=6, armF=-74, armB=-66)),
        (0.55, REST),
    ], events=[(0.0, "LockMovement"), (0.06, "PlayAttackSound"), (0.12, "ActivateHand1", 1.0),
               (0.28, "DeactivateHand1"), (0.2, "ActivateHand2", 1.0),
               (0.36, "DeactivateHand2"), (0.5, "UnlockMovement")]),
    # The call: rear up and fill the crest, then blow; the wave spreads from the bill, grows as
    # it goes and fades, and the blow lands wherever it reaches the opponent.
    "skill": dict(length=1.3, keys=[
        (0.0, REST),
        (0.3, dict(body=(0.25, 0.08, -16), neck=-30, head=-20, jaw=6, armF=-30, armB=-24,
                   tail=(-8, -8, -8))),
        (0.45, dict(body=(-0.2, -0.02, 6), neck=16, head=6, jaw=30, armF=10, armB=10,
                    tail=(8, 8, 8))),
        (0.9, dict(body=(-0.24, -0.04, 7), neck=18, head=8, jaw=32, armF=12, armB=12,
                   tail=(10, 10, 10))),
        (1.3, REST),
    ], reach={"head": [(0.5, 1.0), (0.8, 3.2), (1.0, 1.0)]},
        fx=[(0.42, 0.4, 1.0), (0.7, 1.6, 0.85), (1.0, 2.6, 0.0)],
        events=[(0.0, "LockMovement"), (0.42, "PlaySkillSound"), (0.46, "ActivateHead", 2.2),
                (1.0, "DeactivateAllAttack"), (1.25, "UnlockMovement")]),
})

# A steady middleweight that would rather keep its distance: good health and shield, modest
# blows, a skill that reaches well past its bill.
TUNING = {
    "variants": {
        "reed": {"name": "Reed Crest", "color": "#80b060", "order": 660},
        "dusk": {"name": "Dusk Crest", "color": "#a080c0", "order": 700},
    },
    "body": {"mass": 1.4, "gravityScale": 1.0, "linearDamping": 1.5, "friction": 0.6,
             "frontTrim": 0.0},
    # Strong enough that its blows still tell through a raised shield: the armoured turtles
    # stood behind theirs and outlasted it.
    "stats": {"maxHp": 1020, "hpRegen": 0, "attack": 52, "defense": 14, "speed": 7,
              "animSpeed": 1.0, "shieldBonus": 14, "shieldEnduranceBonus": 1.5,
              "stunEndurance": 15, "painEndurance": 0.2, "skill": 80, "skillCooldown": 3,
              "force": 4.0},
    "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
    "ai": {"aggressiveness": 65, "attackRange": 1.0, "duckTendency": 60, "jumpTendency": 35},
    "hitters": {"head": (1.1, 1.4, 1.0), "tail": (1.0, 1.4, 1.15), "hand1": (0.9, 1.1, 1.2),
                "hand2": (0.9, 1.1, 1.2), "foot1": (1.0, 1.3, 1.0), "foot2": (1.0, 1.3, 1.0)},
    "trail": "#fff6d8b0",
    "voices": [f"sounds/parasaurolophus_cry_{i}.json" for i in range(1, 5)],
    "voicePitch": 1.0,
    "skillSound": "sounds/skill_crest_call.json",
    # The wave rolls out from the bill (in the head's frame).
    "skillFx": {"name": "SoundWave", "sprite": "art/fx/sound_wave.svg", "part": "head",
                "position": [-1.3, 0.0]},
    "projectile": "seed_pod",
    "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3, "overrideHeight": 2.2,
               "bodyOverrideDistanceModifier": 2.0, "overrideDistanceForHead": 2,
               "headOverrideDistanceModifier": 1.5},
}

PROJECTILES = {
    "seed_pod": {"sprite": "art/props/seed_pod.svg", "scale": 0.6, "circle": 0.22, "mass": 0.4,
                 "gravityScale": 0.4, "throwPower": 5.5, "rotation": 12, "attack": 80,
                 "force": 4.0, "painIndex": 1.5, "lockTime": 1.6, "timeDespawn": 0.5,
                 "trail": "#f0e8c0c0", "spin": True},
}
