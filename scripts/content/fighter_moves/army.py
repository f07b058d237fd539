"""Army enemies: small fighters that come in waves. Each is drawn on a species' rig in colours
of its own, shown smaller, and moves with that species' clips; it is weak, closes in at once and
is removed a little after it falls. `title` is the name the fight shows for it."""

ARMY = {
    "raptor_hatchling": {
        "rig": "velociraptor", "art": "hatchling", "scale": 0.6, "title": "Raptor Hatchling",
        "color": "#e8d090", "order": 700, "voicePitch": 1.45,
        "stats": {"maxHp": 180, "attack": 30, "defense": 2, "speed": 9.5, "skill": 140,
                  "force": 1.6},
        "ai": {"aggressiveness": 80, "jumpTendency": 60, "duckTendency": 10},
    },
    "compsognathus": {
        "rig": "velociraptor", "art": "compy", "scale": 0.5, "title": "Compsognathus",
        "color": "#80b040", "order": 740, "voicePitch": 1.8,
        "stats": {"maxHp": 160, "attack": 22, "defense": 1, "speed": 11.5, "skill": 160,
                  "force": 1.2},
        "ai": {"aggressiveness": 90, "jumpTendency": 70, "duckTendency": 5},
    },
}
