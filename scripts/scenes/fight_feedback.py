"""The hit feedback of every fight scene: the HitFeedback object (sparks by kind of hit, the
struck fighter's tint, the view's shake, landing dust) and the templates it spawns. Used by
gen_scenes.py, which adds the object to each scene with a fight manager."""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates", "fx")

# Over the fighters and the shock wave (400); the dust just in front of the feet.
SPARK_ORDER, GLOW_ORDER, DUST_ORDER = 412, 405, 390


def _sprite(art, order, ppu, color="#ffffff"):
    return {"type": "SpriteRenderer", "sprite": art, "sortingOrder": order, "pixelsPerUnit": ppu,
            "color": color}


def _spark(**fields):
    c = {"type": "Spark", "spriteren": {"ref": "", "component": "SpriteRenderer"}}
    c.update(fields)
    return c


def templates():
    return {
        "hit_spark": {"name": "HitSpark", "components": [
            _sprite("art/fx/spark_streak.svg", SPARK_ORDER, 190),
            _spark(life=0.32, gravity=-16.0, drag=3.0, grow=-1.6, alignToMotion=True)]},
        "hit_glow": {"name": "HitGlow", "scale": [0.6, 0.6], "components": [
            _sprite("art/fx/hit_glow.svg", GLOW_ORDER, 100, "#ffffffe0"),
            _spark(life=0.16, gravity=0.0, drag=0.0, grow=4.0, alignToMotion=False, spin=90.0)]},
        "landing_dust": {"name": "LandingDust", "components": [
            _sprite("art/fx/dust_puff.svg", DUST_ORDER, 160, "#ffffffc0"),
            _spark(life=0.45, gravity=0.0, drag=4.0, grow=1.2, alignToMotion=False, spin=40.0)]},
    }


def feedback_object():
    return {"name": "HitFeedback", "components": [{
        "type": "HitFeedback",
        "spark": {"template": "fx/hit_spark"}, "burst": {"template": "fx/hit_glow"},
        "dust": {"template": "fx/landing_dust"},
        "camera": {"ref": "Main Camera", "component": "Camera"}}]}


def add_to(scene):
    """The feedback object on a scene that fights (one with a fight manager and a camera)."""
    names = [o.get("name") for o in scene.get("objects", [])]
    if "FightManager" in names and "Main Camera" in names and "HitFeedback" not in names:
        scene["objects"].insert(names.index("FightManager") + 1, feedback_object())
    return scene


def write_all(write):
    for name, data in templates().items():
        write(os.path.join(TEMPLATES, name + ".json"), data)
