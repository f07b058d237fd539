"""Army enemies: small fighters that come in waves. Each has a drawing and rig of its own
(scripts/art/breeds/), moves with a species' clips (`moves`) and starts from that species'
tuning (`base`) with its own colours, size, stats and manners; it is weak, closes in at once
and is removed a little after it falls. `title` is the name the fight shows for it."""

import copy

from moves import TREX

from fighter_moves import pterosaur, velociraptor


def flock_moves():
    """The pterosaur's clips without their gravity switch-ons: a flier that floats even in death
    must not have its fall turned back on by the death clip."""
    out = copy.deepcopy(pterosaur.MOVES)
    for name, clip in out.items():
        if isinstance(clip, dict):
            clip["events"] = [e for e in clip.get("events", []) if e[1] != pterosaur.FALL]
    return out


ARMY = {
    "raptor_hatchling": {
        "rig": "hatchling", "moves": velociraptor.MOVES, "base": "velociraptor",
        "art": "hatchling", "scale": 0.6, "title": "Raptor Hatchling",
        "color": "#e8d090", "order": 800, "voicePitch": 1.45,
        "stats": {"maxHp": 180, "attack": 30, "defense": 2, "speed": 9.5, "skill": 140,
                  "force": 1.6},
        "ai": {"aggressiveness": 80, "jumpTendency": 60, "duckTendency": 10},
    },
    "compsognathus": {
        "rig": "compsognathus", "moves": velociraptor.MOVES, "base": "velociraptor",
        "art": "compy", "scale": 0.5, "title": "Compsognathus",
        "color": "#80b040", "order": 840, "voicePitch": 1.8,
        "stats": {"maxHp": 160, "attack": 22, "defense": 1, "speed": 11.5, "skill": 160,
                  "force": 1.2},
        "ai": {"aggressiveness": 90, "jumpTendency": 70, "duckTendency": 5},
    },
    # A flock of small fliers: no gravity while they live, and the fallen drift up and away.
    "dimorphodon": {
        "rig": "dimorphodon", "moves": flock_moves(), "base": "pterosaur",
        "art": "flock", "scale": 0.5, "title": "Dimorphodon",
        "color": "#f0b020", "order": 880, "voicePitch": 1.6,
        "stats": {"maxHp": 150, "attack": 24, "defense": 1, "speed": 7, "skill": 150,
                  "force": 1.2},
        "control": {"isFloater": True, "isFloatOnDeath": True},
        "ai": {"aggressiveness": 85, "jumpTendency": 20, "duckTendency": 20},
    },
    # The elite: bigger than any duel fighter, slow, and hard to put down.
    "giant": {
        "rig": "giant", "moves": TREX, "base": "trex",
        "art": "elite", "scale": 1.3, "title": "Giant",
        "color": "#8a2a1a", "order": 920, "voicePitch": 0.7,
        "stats": {"maxHp": 900, "attack": 60, "defense": 14, "speed": 4.5, "skill": 120,
                  "force": 5.0},
        "ai": {"aggressiveness": 70, "jumpTendency": 10, "duckTendency": 30},
    },
}
