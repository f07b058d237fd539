"""The arenas' scenery: depth (each layer follows a share of the camera's sideways movement),
props that show only some of the time, the decor generator's pillars with arcs of glints
between them, and the lagoon's underwater camera pass. Used by gen_scenes.py for every scene
that shows the arenas; the art is scripts/art/arena_lands.py's.

Everything here is decoration: nothing has a collider, and the lagoon's pass only changes
pixels. The props and the decor draw from the scene's seeded random when their arena is first
shown, so a seeded fight in a dressed arena replays exactly; the jungle and the volcano carry
no such draws, so their fights are the very fights they were before.
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates", "decor")

# Share of the camera's sideways movement each layer follows: the sky almost keeps up with the
# view, the ground (the walking surface) stays put.
PARALLAX = {"Sky": 0.85, "HillsFar": 0.55, "TreesMid": 0.3, "FoliageNear": 0.12, "Ground": 0.0}
DECOR_PARALLAX = 0.42  # the pillars stand between the far land and the middle layer
DECOR_ORDER = -85      # drawn over the far land, under the middle layer
PROP_ORDER = -66       # over the near layer, under the ground's edge and the fighters
PROP_PPU = 130         # props drawn a little smaller than the layers' 100 px a unit

# Props of each arena: (file stem under props/, x on the ground line, chance in percent).
PROPS = {
    "desert": [("skull", -7.5, 60), ("rocks", 8.5, 70), ("flyer", -3.2, 35), ("cycad", 4.6, 50)],
    "tundra": [("nest", -6.8, 45), ("ice", 7.4, 70), ("log", 3.6, 55), ("rocks", -2.6, 50)],
    "lagoon": [("driftwood", -7.0, 60), ("shells", 6.2, 65), ("turtle", 2.8, 35),
               ("cycad", -3.4, 50)],
}
WATER_ARENA = "lagoon"
WATER_MATERIAL = "fx/lagoon_water.material.json"
# Gentler than the deep-water default: a shallow lagoon's light on the fighters, not a dive.
LAGOON_WATER = {"waveAmplitude": 2.5, "waveLength": 220, "waveSpeed": 1.2,
                "tint": [0.2, 0.62, 0.66], "tintStrength": 0.12, "causticStrength": 0.1,
                "causticScale": 120, "causticSpeed": 0.45}

PILLAR_TOP = 7.4        # units from the pillar's foot to its top (decor/pillar.svg: 800 px, 60 px cap)
PILLAR_HALF_TOP = 1.3   # half the top's width: the arcs' anchors sit on its corners


def _comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


# At the camera's side limits on a 21:9 screen the view reaches past a layer's 32 units, and on
# a still wider one past even the sky's: each layer has a mirrored copy on either side
# (mirrored, so the seam matches whatever the drawing's edges hold).
EDGE_COPIED = ("Sky", "HillsFar", "TreesMid", "FoliageNear", "Ground")
LAYER_WIDTH = 32.0


def edge_copies(layer_name, art, order, pivot):
    if layer_name not in EDGE_COPIED:
        return []
    return [{"name": "%s%s" % (layer_name, side), "position": [sign * LAYER_WIDTH, 0],
             "scale": [-1, 1],
             "components": [_comp("SpriteRenderer", sprite=art, sortingOrder=order,
                                  pixelsPerUnit=100, pivot=list(pivot))]}
            for side, sign in (("Left", -1), ("Right", 1))]


def parallax(layer_name):
    return [_comp("ParallaxLayer", factor=PARALLAX[layer_name])] if layer_name in PARALLAX else []


def decor_templates(key):
    """The decor generator's building and coin of an arena, as template files (name → JSON)."""
    base = "art/arena/%s/decor/" % key
    pillar = {
        "name": "Pillar",
        "components": [
            _comp("SpriteRenderer", sprite=base + "pillar.svg", sortingOrder=DECOR_ORDER,
                  pixelsPerUnit=100, pivot=[0.5, 0.0]),
            _comp("PointSaver", point1={"ref": "Point1", "component": "Transform"},
                  point2={"ref": "Point2", "component": "Transform"}),
        ],
        "children": [{"name": "Point1", "position": [-PILLAR_HALF_TOP, PILLAR_TOP]},
                     {"name": "Point2", "position": [PILLAR_HALF_TOP, PILLAR_TOP]}],
    }
    glint = {"name": "Glint",
             "components": [_comp("SpriteRenderer", sprite=base + "coin.svg",
                                  sortingOrder=DECOR_ORDER + 1, pixelsPerUnit=240)]}
    return {key + "_pillar": pillar, key + "_glint": glint}


def dress(key):
    """Objects added under the arena's root: empty for an arena without props or decor."""
    if key not in PROPS:
        return []
    base = "art/arena/%s/" % key
    props = []
    for stem, x, chance in PROPS[key]:
        props.append({"name": stem.capitalize(), "position": [x, -0.06], "components": [
            _comp("SpriteRenderer", sprite=base + "props/%s.svg" % stem, sortingOrder=PROP_ORDER,
                  pixelsPerUnit=PROP_PPU, pivot=[0.5, 0.0]),
            _comp("RandomAppearance", randomPercentage=chance)]})
    decor = {"name": "Decor", "components": [_comp("ParallaxLayer", factor=DECOR_PARALLAX)],
             "children": [{"name": "Spawner", "components": [
                 _comp("Spawner", modelBuilding={"template": "decor/%s_pillar" % key},
                       modelCoin={"template": "decor/%s_glint" % key})]}]}
    return [decor, {"name": "Props", "children": props}]


def camera_effects(scene):
    """The lagoon's underwater pass on the main camera of a scene that shows the arenas; it runs
    only while the lagoon is the arena shown."""
    objects = scene.get("objects", [])
    names = [o.get("name") for o in objects]
    if "Backgrounds" not in names or "Main Camera" not in names:
        return scene
    arenas = [c["name"] for c in objects[names.index("Backgrounds")].get("children", [])]
    if "Arena_" + WATER_ARENA not in arenas:
        return scene
    cam = objects[names.index("Main Camera")]
    cam.setdefault("components", []).append(
        _comp("WaterCameraEffect", waterEffectMaterial=WATER_MATERIAL,
              onlyWhileActive={"ref": "Backgrounds/Arena_" + WATER_ARENA}))
    return scene


def write_all(write, json_dump):
    for key in PROPS:
        for name, data in decor_templates(key).items():
            write(os.path.join(TEMPLATES, name + ".json"), data)
    json_dump(os.path.join(ROOT, "content", WATER_MATERIAL), LAGOON_WATER)
