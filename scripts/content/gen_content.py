"""Writes the fighters' content from the rigs and the tuning table below.

    python3 scripts/content/gen_content.py            # write everything
    python3 scripts/content/gen_content.py --report   # also print each strike's reach

Output (all under content/):
  templates/fighters/<species>_<variant>.json   one rigged fighter per colour variant
  templates/fx/shock_wave.json                   the ring a landed hit spawns
  templates/projectiles/<bone|rock>.json         the thrown weapons
  anim/<species>.controller.json, anim/<species>/*.clip.json

Field names follow the components' registrations; a rename is one edit here and a re-run.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rigkit  # noqa: E402
from moves import MOVES, REST  # noqa: E402
from fighter_moves import ankylosaur, pachycephalosaur, stegosaur, velociraptor  # noqa: E402,E501
from fighter_moves import parasaurolophus, pterosaur, spinosaur  # noqa: E402
from fighter_moves.army import ARMY  # noqa: E402
import ai_presets  # noqa: E402

ROOT = rigkit.ROOT
CONTENT = os.path.join(ROOT, "content")
LAYER = "Hero1"
OPPONENT_LAYERS = ["Hero2"]

# ------------------------------------------------------------------------------- tuning
# The tyrannosaur hits harder and pushes further but is slower and softer; the triceratops
# is quicker on its feet, tougher, shrugs off stuns and pain, and charges its skill sooner.
# The two attack numbers balance the pair: computer against computer, each side wins about as
# often either way round; the tyrannosaur's strikes carry larger pain factors, so with the
# lower attack it still lands the heavier single blow.
SPECIES = {
    "trex": {
        "variants": {
            # order: added to every drawing's sorting order. Each variant has its own band, so
            # two fighters never interleave their parts when they overlap.
            "green": {"name": "Green Rex", "color": "#4caf50", "order": 100},
            "crimson": {"name": "Crimson Rex", "color": "#e04848", "order": 140},
        },
        # frontTrim shortens the rig's torso box at the front (negative: lengthens it), which
        # sets how close two fighters stand and so how far every strike must reach.
        "body": {"mass": 1.6, "gravityScale": 1.0, "linearDamping": 1.5, "friction": 0.6,
                 "frontTrim": 0.0},
        "stats": {"maxHp": 1000, "hpRegen": 0, "attack": 55, "defense": 10, "speed": 6.5,
                  "animSpeed": 1.0, "shieldBonus": 12, "shieldEnduranceBonus": 1.5,
                  "stunEndurance": 0, "painEndurance": 0, "skill": 100, "skillCooldown": 4,
                  "force": 4.0},
        "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
        "ai": {"aggressiveness": 70, "attackRange": 1.0, "duckTendency": 60,
               "jumpTendency": 40},
        # damageMultiplier, forceMultiplier, hitbox size factor
        "hitters": {"head": (1.2, 1.3, 1.0), "tail": (1.0, 1.6, 1.15), "hand1": (0.8, 0.9, 1.2),
                    "hand2": (0.8, 0.9, 1.2), "foot1": (1.0, 1.4, 1.0),
                    "foot2": (1.0, 1.4, 1.0)},
        "trail": "#fff4c8b0",
        "voices": [f"sounds/trex_cry_{i}.json" for i in range(1, 5)], "voicePitch": 1.0,
        "projectile": "bone",
        "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3,
                   "overrideHeight": 2.2, "bodyOverrideDistanceModifier": 2.0,
                   "overrideDistanceForHead": 2, "headOverrideDistanceModifier": 1.5},
    },
    "triceratops": {
        "variants": {
            "blue": {"name": "Blue Horns", "color": "#4a8ae0", "order": 180},
            "sand": {"name": "Sand Horns", "color": "#d8b060", "order": 220},
        },
        "body": {"mass": 1.3, "gravityScale": 1.0, "linearDamping": 1.5, "friction": 0.6,
                 "frontTrim": 0.0},
        "stats": {"maxHp": 1150, "hpRegen": 0, "attack": 57, "defense": 14, "speed": 8,
                  "animSpeed": 1.05, "shieldBonus": 16, "shieldEnduranceBonus": 1.5,
                  "stunEndurance": 25, "painEndurance": 0.3, "skill": 90, "skillCooldown": 3,
                  "force": 3.2},
        "control": {"detectionRange": 40, "isDespawn": False, "projectileAlwaysHold": True},
        "ai": {"aggressiveness": 60, "attackRange": 0.9, "duckTendency": 90,
               "jumpTendency": 60},
        "hitters": {"head": (1.3, 1.5, 1.0), "tail": (0.8, 1.2, 2.2), "hand1": (1.0, 1.0, 1.0),
                    "hand2": (1.0, 1.0, 1.0), "foot1": (1.1, 1.6, 1.3),
                    "foot2": (1.1, 1.6, 1.3)},
        "trail": "#d8f0ffb0",
        "voices": [f"sounds/triceratops_cry_{i}.json" for i in range(1, 5)],
        "voicePitch": 1.0,
        "projectile": "rock",
        "holdLift": 0.14,  # the rig holds the rock at the front foot; keep it above the ground
        "camera": {"calculatedDistance": 3, "overrideDistanceForBody": 3,
                   "overrideHeight": 2.0, "bodyOverrideDistanceModifier": 2.0,
                   "overrideDistanceForHead": 2, "headOverrideDistanceModifier": 1.5},
    },
}

SPECIES["stegosaur"] = stegosaur.TUNING
SPECIES["velociraptor"] = velociraptor.TUNING
SPECIES["ankylosaur"] = ankylosaur.TUNING
SPECIES["pachycephalosaur"] = pachycephalosaur.TUNING
SPECIES["spinosaur"] = spinosaur.TUNING
SPECIES["parasaurolophus"] = parasaurolophus.TUNING
SPECIES["pterosaur"] = pterosaur.TUNING

PROJECTILES = {
    "bone": {"sprite": "art/props/bone.svg", "scale": 0.6, "size": [1.1, 0.4], "mass": 0.4,
             "gravityScale": 0.3, "throwPower": 5, "rotation": 8, "attack": 80, "force": 4,
             "painIndex": 1.5, "lockTime": 1.5, "timeDespawn": 0.5, "trail": "#fff8e0c0",
             "spin": True},
    "rock": {"sprite": "art/props/rock.svg", "scale": 0.6, "circle": 0.3, "mass": 0.45,
             "gravityScale": 0.4, "throwPower": 5.5, "rotation": 12, "attack": 90, "force": 4.5,
             "painIndex": 1.5, "lockTime": 1.8, "timeDespawn": 0.5, "trail": "#e8e0d0c0"},
}

PROJECTILES.update(stegosaur.PROJECTILES)
PROJECTILES.update(velociraptor.PROJECTILES)
PROJECTILES.update(ankylosaur.PROJECTILES)
PROJECTILES.update(pachycephalosaur.PROJECTILES)
PROJECTILES.update(spinosaur.PROJECTILES)
PROJECTILES.update(parasaurolophus.PROJECTILES)
PROJECTILES.update(pterosaur.PROJECTILES)

SOUNDS = {
    # The last strike clip of the list is never drawn, so the first one closes it again.
    "attackSounds": ["sounds/strike_whoosh_1.json", "sounds/strike_whoosh_2.json",
                     "sounds/strike_whoosh_3.json", "sounds/strike_whoosh_1.json"],
    "hitSounds": ["sounds/hit_1.json", "sounds/hit_2.json", "sounds/hit_3.json"],
    "shieldHitSounds": ["sounds/shield_hit_1.json", "sounds/shield_hit_2.json"],
    # Animation cues (the jump, skill and death clips call them).
    "jumpSound": "sounds/jump.json", "landSound": "sounds/land.json",
    "skillSound": "sounds/skill.json", "knockOutSound": "sounds/knock_out.json",
    # The clips are levelled alike; cries sit a little under the blows they go with.
    "volumes": {"attack": 0.8, "voice": 0.75, "hit": 1.0},
}

HITTERS = {  # hitbox name -> (rig hitbox key, object name, control field, switch suffix)
    "hand1": ("hand1", "Hand1Hit"), "hand2": ("hand2", "Hand2Hit"),
    "foot1": ("foot1", "Foot1Hit"), "foot2": ("foot2", "Foot2Hit"),
    "head": ("head", "HeadHit"), "tail": ("tail", "TailHit"),
}

# The fighter contract's parameters (name -> kind as the controller file writes it).
PARAMETERS = {
    "isReady": False, "isOnGround": True, "direction": 0.0, "painIndex": 0.0, "isDown": False,
    "dead": "trigger", "jump": "trigger", "isDucking": False, "isStunned": False,
    "victory": "trigger", "skill": "trigger", "hitUp": "trigger", "hitDown": "trigger",
    "hitLeft": "trigger", "hitRight": "trigger",
}
FOLD_AHEAD = 0.05  # seconds a hitbox stays folded before it is armed (over two physics steps)
PAIN_LIGHT = 0.5  # "painIndex" above which a hit makes the fighter flinch
PAIN_HEAVY = 3.5  # ... and above which it knocks the fighter down


def r4(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def write_json(rel, doc):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=1)
    with open(path, "w") as f:
        f.write(text + "\n")
    return rel


# ------------------------------------------------------------------------------ templates
def sprite(species, variant, part, rig, tune):
    p = rig["byPart"][part]
    base = tune["variants"][variant]["order"]
    return {"type": "SpriteRenderer", "sprite": f"art/fighters/{species}/{variant}/{p['file']}.svg",
            "sortingOrder": base + p["order"], "pixelsPerUnit": rig["pixelsPerUnit"],
            "pivot": p["pivot"]}


def trail(color, width):
    return {"type": "TrailRenderer", "time": 0.18, "startWidth": width, "endWidth": 0.0,
            "color": color, "emitting": True, "minVertexDistance": 0.04, "sortingOrder": 1}


def hitter_object(species, name, rig, tune):
    key, obj = HITTERS[name]
    hb = rig["hitboxes"][key]
    dm, fm, grow = tune["hitters"][name]
    size = [r4(hb["size"][0] * grow), r4(hb["size"][1] * grow)]
    return {
        "name": obj, "layer": LAYER, "position": [r4(hb["center"][0]), r4(hb["center"][1])],
        "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": size},
            trail(tune["trail"], r4(min(size) * 0.9)),
            {"type": "DinoHitter", "stats": {"ref": "", "component": "DinoStats"},
             "self": {"ref": ""}, "trail": {"ref": path_of(rig, hb["part"]) + "/" + obj,
                                             "component": "TrailRenderer"},
             "damageMultiplier": dm, "forceMultiplier": fm,
             "shockwaveModel": {"template": "fx/shock_wave"}},
        ],
    }


def path_of(rig, part):
    return rig["byPart"][part]["path"]


def sole_object(rig, foot):
    """A small circle under the foot. As the rig suggests, it dips a little below the body
    box, so the feet carry the fighter: their contacts are the ground reports."""
    gd = rig["groundDetector"]
    m = rigkit.world(rig, foot, {})
    jx, jy = m.apply((0, 0))
    return {"name": "Sole", "layer": LAYER, "position": [0.0, r4(gd["circleOffset"][1] - jy)],
            "components": [
                {"type": "CircleCollider2D", "radius": gd["circleRadius"], "friction": 0.6},
                {"type": "GroundDetector", "controller": {"ref": "", "component": "DinoControl"}},
            ]}


def fighter_template(species, variant, tune=None, root_name=None):
    rig = rigkit.load_rig(species)
    playable = tune is None  # army enemies keep the numbers their waves author
    tune = tune or SPECIES[species]
    var = tune["variants"][variant]
    base = var["order"]
    hitter_parts = {rig["hitboxes"][HITTERS[n][0]]["part"]: n for n in HITTERS}
    extra = {}  # part -> extra children

    for part, name in hitter_parts.items():
        extra.setdefault(part, []).append(hitter_object(species, name, rig, tune))
    for foot in ("foot_front", "foot_back"):
        extra.setdefault(foot, []).append(sole_object(rig, foot))
    stars = rig["stunStars"]
    extra.setdefault(stars["part"], []).append({
        "name": "StunStars", "layer": LAYER, "active": False,
        "position": [r4(v) for v in stars["position"]],
        "components": [{"type": "SpriteRenderer", "sprite": "art/fx/stun_stars.svg",
                        "sortingOrder": base + 30, "pixelsPerUnit": 160}]})
    fx = tune.get("skillFx")
    if fx:  # a drawing the skill clip shows, grows and fades (off the rest of the time)
        extra.setdefault(fx["part"], []).append({
            "name": fx["name"], "layer": LAYER, "active": False, "position": fx["position"],
            "components": [{"type": "SpriteRenderer", "sprite": fx["sprite"],
                            "sortingOrder": base + 28, "pixelsPerUnit": 100}]})
    hold = rig["projectileHold"]
    proj = tune["projectile"]
    held = {"template": f"projectiles/{proj}", "name": proj.capitalize(), "layer": LAYER,
        "position": [r4(hold["position"][0]), r4(hold["position"][1] + tune.get("holdLift", 0))],
        "overrides": {"": {"Projectile": {"thrower": {"ref": ""}},
                           "SpriteRenderer": {"sortingOrder": base + 18}}}}
    if tune.get("holdHidden"):  # shown only once thrown
        held["active"] = False
    extra.setdefault(hold["part"], []).append(held)

    def build(part):
        p = rig["byPart"][part]
        obj = {"name": p["object"], "layer": LAYER, "position": [r4(v) for v in p["position"]],
               "components": [sprite(species, variant, part, rig, tune)]}
        if part == "shield_on":
            obj["active"] = False
        kids = [build(q["part"]) for q in rig["parts"] if q["parent"] == part]
        kids += extra.get(part, [])
        if kids:
            obj["children"] = kids
        return obj

    bc = rig["bodyCollider"]
    trim = tune["body"]["frontTrim"]
    size = [r4(bc["size"][0] - trim), r4(bc["size"][1])]
    offset = [r4(bc["offset"][0] + trim / 2), r4(bc["offset"][1])]
    hit_ref = {n: {"ref": path_of(rig, rig["hitboxes"][HITTERS[n][0]]["part"]) + "/" +
                   HITTERS[n][1], "component": "DinoHitter"} for n in HITTERS}
    st = dict(tune["stats"])
    stats = {"type": "DinoStats", "fighterName": var["name"],
             "dinoHead": f"art/fighters/{species}/{variant}/portrait.svg",
             "colorTheme": var["color"], **st,
             "soundManager": {"ref": "", "component": "DinoSound"}}
    control = {"type": "DinoControl", "stats": {"ref": "", "component": "DinoStats"},
               "anim": {"ref": "", "component": "Animator"},
               "body": {"ref": "", "component": "Rigidbody2D"},
               "stunStars": {"ref": path_of(rig, stars["part"]) + "/StunStars"},
               **hit_ref,
               "shieldOn": {"ref": path_of(rig, "shield_on")},
               "shieldOff": {"ref": path_of(rig, "shield_off")},
               "projectileModel": {"ref": path_of(rig, hold["part"]) + "/" + proj.capitalize()},
               "targets": OPPONENT_LAYERS, **tune["control"]}
    vol = SOUNDS["volumes"]
    sound = {"type": "DinoSound", "attackSounds": SOUNDS["attackSounds"],
             "attackSource": {"ref": "", "component": "AudioSource"},
             "vattackSounds": tune["voices"], "vAttackPitch": tune["voicePitch"],
             "vattackSource": {"ref": "Voice", "component": "AudioSource"},
             "hitSounds": SOUNDS["hitSounds"], "shieldHitSounds": SOUNDS["shieldHitSounds"],
             "hitSource": {"ref": "HitAudio", "component": "AudioSource"},
             **{k: tune.get(k, SOUNDS[k])
                for k in ("jumpSound", "landSound", "skillSound", "knockOutSound")}}
    root = {
        "name": root_name or f"{species.capitalize()}{variant.capitalize()}", "layer": LAYER,
        "components": [
            {"type": "Rigidbody2D", "mass": tune["body"]["mass"],
             "gravityScale": tune["body"]["gravityScale"], "freezeRotation": True,
             "linearDamping": tune["body"]["linearDamping"]},
            {"type": "BoxCollider2D", "size": size, "offset": offset,
             "friction": tune["body"]["friction"]},
            stats, control,
            {"type": "DinoAI", **tune["ai"],
             **({"personality": tune["ai"].get("personality", ai_presets.personality_of(species))}
                if playable else {})},
            sound,
            {"type": "CameraDistanceOverride", **tune["camera"]},
            {"type": "Animator", "controller": f"anim/{species}.controller.json"},
            {"type": "AudioSource", "volume": vol["attack"]},
        ],
        "children": [
            build("body"),
            {"name": "Voice", "layer": LAYER,
             "components": [{"type": "AudioSource", "volume": vol["voice"]}]},
            {"name": "HitAudio", "layer": LAYER,
             "components": [{"type": "AudioSource", "volume": vol["hit"]}]},
        ],
    }
    if "scale" in tune:
        root["scale"] = [tune["scale"], tune["scale"]]
    return root


def army_tune(enemy):
    """The species' tuning with an army enemy's own colours, size, stats and manners."""
    base = SPECIES[enemy["base"]]
    tune = dict(base)
    tune["variants"] = {enemy["art"]: {"name": enemy["title"], "color": enemy["color"],
                                       "order": enemy["order"]}}
    tune["stats"] = {**base["stats"], "hpRegen": 0, **enemy["stats"]}
    tune["control"] = {**base["control"], **enemy.get("control", {}), "isDespawn": True}
    tune["ai"] = {**base["ai"], "alwaysApproach": True, **enemy["ai"]}
    tune["voicePitch"] = enemy["voicePitch"]
    tune["scale"] = enemy["scale"]
    return tune


def projectile_template(name):
    p = PROJECTILES[name]
    shape = ({"type": "CircleCollider2D", "isTrigger": True, "radius": p["circle"]}
             if "circle" in p else {"type": "BoxCollider2D", "isTrigger": True, "size": p["size"]})
    return {
        "name": name.capitalize(), "layer": LAYER, "scale": [p["scale"], p["scale"]],
        "components": [
            {"type": "SpriteRenderer", "sprite": p["sprite"], "sortingOrder": 18},
            {"type": "Rigidbody2D", "mass": p["mass"], "gravityScale": p["gravityScale"],
             "simulated": False, "freezeRotation": not p.get("spin", False)},
            shape,
            # Off while the weapon is held; the throw switches it on.
            {**trail(p["trail"], 0.25), "enabled": False},
            {"type": "Projectile", "trail": {"ref": "", "component": "TrailRenderer"},
             "body": {"ref": "", "component": "Rigidbody2D"},
             "throwPower": p["throwPower"], "rotation": p["rotation"],
             "shockwaveModel": {"template": "fx/shock_wave"}, "attack": p["attack"],
             "force": p["force"], "painIndex": p["painIndex"], "lockTime": p["lockTime"],
             "everlasting": p.get("everlasting", False), "timeDespawn": p["timeDespawn"]},
        ],
    }


def shock_wave_template():
    return {"name": "ShockWave", "scale": [0, 0],
            "components": [
                {"type": "SpriteRenderer", "sprite": "art/fx/shockwave.svg", "sortingOrder": 400,
                 "pixelsPerUnit": 200},
                {"type": "ShockWave", "maxSize": 3, "enlargeSpeed": 0.1,
                 "spriteren": {"ref": "", "component": "SpriteRenderer"}},
            ]}


# ---------------------------------------------------------------------------------- clips
SPRITE_PARTS = ("body", "neck", "head", "jaw", "tail1", "tail2", "tail3", "leg_back",
                "foot_back", "arm_back", "leg_front", "foot_front", "arm_front")
LIMBS = {  # alias -> (limb part, foot part or None)
    "legF": ("leg_front", "foot_front"), "legB": ("leg_back", "foot_back"),
    "armF": ("arm_front", None), "armB": ("arm_back", None),
}


def limb_point(rig, limb, foot):
    if foot:
        return tuple(rig["byPart"][foot]["position"])
    # A front leg of a quadruped: the bottom of its drawing.
    p = rig["byPart"][limb]
    return (0.0, -p["pivot"][1] * p["sizePx"][1] / rig["pixelsPerUnit"] + 0.06)


def expand(rig, key_pose, planted):
    """A key pose from the move table as channel offsets per rig part, limbs planted."""
    pose = {}
    kp = dict(key_pose)
    b = kp.pop("body", (0, 0, 0))
    body = {"x": b[0], "y": b[1], "r": b[2]}
    if len(b) > 3:
        body["sx"] = b[3]
    pose["body"] = body
    plant_at = kp.pop("plantAt", {})
    if "tail" in kp:
        for i, a in enumerate(kp.pop("tail")):
            pose[f"tail{i + 1}"] = {"r": a}
    stars = kp.pop("stars", None)
    for alias, v in kp.items():
        part = rigkit.ALIASES.get(alias, alias)
        if isinstance(v, tuple):
            pose[part] = {"r": v[0], "y": v[1]}
        else:
            pose[part] = {"r": v}
    for alias in planted:
        limb, foot = LIMBS[alias]
        if alias in key_pose and alias not in plant_at:
            continue
        point = limb_point(rig, limb, foot)
        tx, ty = rigkit.rest_point(rig, pose, limb, point)
        tx += plant_at.get(alias, 0.0)
        solved = rigkit.solve_plant(rig, pose, limb, point, (tx, ty), foot)
        for part, ch in solved.items():
            if part == foot and foot in pose:  # an authored foot angle adds to the flat one
                ch = {"r": ch["r"] + pose[foot]["r"]}
            pose[part] = ch
    return pose, stars


CHANNEL_PROP = {"x": "x", "y": "y", "r": "rotation", "sx": "scaleX", "sy": "scaleY"}


def build_clip(species, name, move, rig, planted, tune=None):
    keys = [(t, expand(rig, p, planted)) for t, p in move["keys"]]
    curves = {}
    parts = [p["part"] for p in rig["parts"]]
    for part in parts:
        path = rig["byPart"][part]["path"]
        for ch, prop in CHANNEL_PROP.items():
            rest = {"x": rig["byPart"][part]["position"][0],
                    "y": rig["byPart"][part]["position"][1], "r": 0.0, "sx": 1.0, "sy": 1.0}[ch]
            default = 1.0 if ch in ("sx", "sy") else 0.0
            vals = [(t, pose.get(part, {}).get(ch, default)) for t, (pose, _) in keys]
            if all(abs(v - default) < 1e-4 for _, v in vals):
                continue
            base = rest if ch in ("x", "y") else 0.0
            curves.setdefault(path, {})[prop] = [[r4(t), r4(base + v if ch in ("x", "y") else v)]
                                                 for t, v in vals]
    stars_path = rig["byPart"][rig["stunStars"]["part"]]["path"] + "/StunStars"
    if move.get("stars"):
        curves[stars_path] = {"active": [[0, True]]}
        rot = [[r4(t), r4(s)] for t, (_, s) in keys if s is not None]
        if rot:
            curves[stars_path]["rotation"] = rot
            curves[stars_path]["scaleX"] = [[r4(t), r4(1 + 0.08 * math.sin(s / 20 * math.pi))]
                                            for t, (_, s) in keys if s is not None]
    if move.get("shield"):
        curves[path_of(rig, "shield_on")] = {"active": [[0, True]]}
        curves[path_of(rig, "shield_off")] = {"active": [[0, False]]}
    tint = move.get("flash") or move.get("fade")
    if tint:
        for part in SPRITE_PARTS:
            curves.setdefault(path_of(rig, part), {})["color"] = [[r4(t), c] for t, c in tint]
    # A hitbox lands only on an overlap that begins while it is armed, and at close quarters a
    # head or a claw often already overlaps the opponent. So each hitbox folds to nothing just
    # before it is armed and opens again at once: the overlap ends and begins anew.
    arm_times = {}
    for e in move.get("events", []):
        if e[1].startswith("Activate"):
            arm_times.setdefault(e[1][len("Activate"):].lower(), []).append(e[0])
    for hb_name, times in arm_times.items():
        hb = rig["hitboxes"][HITTERS[hb_name][0]]
        path = path_of(rig, hb["part"]) + "/" + HITTERS[hb_name][1]
        keys_s = [[0.0, 1.0]]
        for ta in sorted(times):
            start = max(ta - FOLD_AHEAD, keys_s[-1][0] + 0.001)
            keys_s += [[r4(start), 1.0], [r4(start + 0.005), 0.0], [r4(ta), 0.0],
                       [r4(ta + 0.005), 1.0]]
        # A strike may swell its hitbox after arming it (a call spreading from the head):
        # (time, size factor) keys, all later than the last arming.
        keys_s += [[r4(t), r4(k)] for t, k in move.get("reach", {}).get(hb_name, ())]
        curves.setdefault(path, {})["scaleX"] = keys_s
        curves[path]["scaleY"] = keys_s
    fx = (tune or {}).get("skillFx")
    if fx and move.get("fx"):  # (time, scale, opacity) of the skill's drawing
        path = path_of(rig, fx["part"]) + "/" + fx["name"]
        keys_fx = move["fx"]
        curves[path] = {
            "active": [[0, False], [r4(keys_fx[0][0]), True], [r4(keys_fx[-1][0]), False]],
            "scaleX": [[r4(t), r4(k)] for t, k, _ in keys_fx],
            "scaleY": [[r4(t), r4(k)] for t, k, _ in keys_fx],
            "color": [[r4(t), "#ffffff%02x" % int(round(a * 255))] for t, _, a in keys_fx]}
    clip = {"length": move["length"], "loop": bool(move.get("loop", False)), "curves": curves}
    ev = []
    for e in move.get("events", []):
        item = {"time": r4(e[0]), "op": e[1]}
        if len(e) > 2:
            item["arg"] = e[2]
        ev.append(item)
    ev.sort(key=lambda x: x["time"])
    if ev:
        clip["events"] = ev
    return clip, keys


# ---------------------------------------------------------------------------- controller
def controller(species):
    c = lambda n: f"anim/{species}/{n}.clip.json"  # noqa: E731
    states = {
        "Spawn": {"clip": c("idle")},
        "Idle": {"clip": c("idle")},
        "Walk": {"blend": "direction", "clips": [
            {"clip": c("walk_back"), "threshold": -1}, {"clip": c("idle"), "threshold": 0},
            {"clip": c("walk"), "threshold": 1}]},
        "Jump": {"clip": c("jump")},
        "Duck": {"clip": c("duck")},
        "HitUp": {"clip": c("hit_up")},
        "HitDown": {"clip": c("hit_down")},
        "HitLeft": {"clip": c("hit_left")},
        "HitRight": {"clip": c("hit_right")},
        "Skill": {"clip": c("skill")},
        "Throw": {"clip": c("throw")},
        "Pain": {"clip": c("pain")},
        "KnockDown": {"clip": c("knockdown")},
        "GetUp": {"clip": c("getup")},
        "Stunned": {"clip": c("stunned")},
        "Dead": {"clip": c("dead"), "loop": False},
        "Victory": {"clip": c("victory")},
    }
    T = []

    def tr(frm, to, when=None, exit_time=None):
        t = {"from": frm, "to": to}
        if when is not None:
            t["when"] = when
        if exit_time is not None:
            t["exitTime"] = exit_time
        T.append(t)

    tr("any", "Dead", "dead")
    tr("any", "Victory", "victory")
    tr("Spawn", "Idle", "isReady")
    # A hit interrupts everything but the skill, a fall and the end of the fight. A stun
    # (a projectile) wins over pain; a hard hit knocks the fighter down.
    hittable = ["Idle", "Walk", "Jump", "Duck", "HitUp", "HitDown", "HitLeft", "HitRight",
                "Throw", "Pain"]
    for s in hittable + ["Stunned"]:
        if s != "Stunned":
            tr(s, "Stunned", "isStunned")
    for s in hittable:
        tr(s, "KnockDown", f"painIndex > {PAIN_HEAVY}")
    for s in hittable:
        if s != "Pain":
            tr(s, "Pain", f"painIndex > {PAIN_LIGHT}")
    # Skill fires from anywhere the fighter stands, even stunned.
    for s in ("Idle", "Walk", "Duck", "Stunned"):
        tr(s, "Skill", "skill")
    for s in ("Idle", "Walk", "Duck"):
        if s == "Duck":
            tr(s, "Throw", "hitRight")  # from behind the shield the far strike is a throw
        if s == "Walk":
            tr(s, "Throw", ["hitRight", "direction < -0.1"])  # ... and while backing away
        tr(s, "HitUp", "hitUp")
        tr(s, "HitDown", "hitDown")
        tr(s, "HitLeft", "hitLeft")
        tr(s, "HitRight", "hitRight")
    tr("Idle", "Jump", "jump")
    tr("Walk", "Jump", "jump")
    tr("Idle", "Duck", "isDucking")
    tr("Walk", "Duck", "isDucking")
    tr("Duck", "Idle", "!isDucking")
    tr("Idle", "Walk", "direction > 0.1")
    tr("Idle", "Walk", "direction < -0.1")
    tr("Walk", "Idle", ["direction > -0.1", "direction < 0.1"])
    tr("Jump", "Idle", "isOnGround", 1)
    for s in ("HitUp", "HitDown", "HitLeft", "HitRight", "Skill", "Throw", "Pain"):
        tr(s, "Idle", None, 1)
    tr("KnockDown", "GetUp", "isDown", 1)
    tr("KnockDown", "Idle", "!isDown", 1)
    tr("GetUp", "Idle", "!isDown", 1)
    tr("Stunned", "Idle", "!isStunned")
    return {"parameters": PARAMETERS, "defaultState": "Spawn", "states": states,
            "transitions": T}


CLIP_NAMES = ("idle", "walk", "walk_back", "jump", "duck", "hit_up", "hit_down", "hit_left",
              "hit_right", "skill", "throw", "pain", "knockdown", "getup", "stunned", "dead",
              "victory")


def reach_report(species, rig, name, move, keys):
    """Front-most x (toward the opponent, -x) of each hitbox armed in the clip."""
    armed = {}
    for e in move.get("events", []):
        if e[1].startswith("Activate") and e[1] != "ActivateAll":
            armed.setdefault(e[1][8:].lower(), []).append(e[0])
    out = []
    for hb_name, times in armed.items():
        hb = dict(rig["hitboxes"][hb_name])
        grow = SPECIES[species]["hitters"][hb_name][2]
        hb["size"] = [hb["size"][0] * grow, hb["size"][1] * grow]
        best = None
        for t, (pose, _) in keys:
            if t < min(times):
                continue
            pts = rigkit.box_world(rig, hb, pose)
            x = min(p[0] for p in pts)
            y = sum(p[1] for p in pts) / 4
            if best is None or x < best[0]:
                best = (x, y, t)
        if best:
            out.append(f"{hb_name} x={best[0]:.2f} y={best[1]:.2f} at {best[2]:.2f}s")
    if out:
        print(f"  {species} {name}: " + "; ".join(out))


def object_paths(obj, prefix=""):
    """Every object path below a template root (the root itself as "")."""
    out = [prefix]
    for c in obj.get("children", []):
        out += object_paths(c, (prefix + "/" if prefix else "") + c["name"])
    return out


def rig_preview_scene():
    """Both dinosaurs on the jungle arena, facing each other, the computer playing both: a
    scene to look at the rigs and the motions with the game's own renderer."""
    layers = [("sky", -1.2, -100, 0.0), ("hills_far", 0.2, -90, 0.0), ("trees_mid", 0.0, -80, 0.0),
              ("foliage_near", 0.0, -70, 0.0), ("ground", 0.0, -60, 1.0)]
    objs = [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.2, -10],
             "components": [{"type": "Camera", "orthographicSize": 3.6,
                             "backgroundColor": "#9fd0ef"}]}]
    for name, y, order, pivot_y in layers:
        objs.append({"name": name, "position": [0, y], "components": [
            {"type": "SpriteRenderer", "sprite": f"art/arena/jungle/{name}.svg",
             "sortingOrder": order, "pivot": [0.5, pivot_y]}]})
    objs.append({"name": "Ground", "layer": "Ground", "position": [0, -0.5],
                 "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})
    for side in (-1, 1):
        objs.append({"name": f"Wall{'L' if side < 0 else 'R'}", "layer": "Ground",
                     "position": [side * 6, 3],
                     "components": [{"type": "BoxCollider2D", "size": [1, 10]}]})
    objs.append({"name": "Fighters", "children": []})
    tri = fighter_template("triceratops", "blue")
    # The right-hand fighter is the opponent: every object on "Hero2", aiming at "Hero1".
    hero2 = {p: {"layer": "Hero2"} for p in object_paths(tri)}
    hero2[""] = {"layer": "Hero2", "DinoControl": {"targets": ["Hero1"]},
                 "DinoAI": {"aggressiveness": 100}}
    objs[-1]["children"] = [
        {"template": "fighters/trex_green", "name": "Rex", "position": [-1.6, 0.02],
         "scale": [-1, 1], "overrides": {"": {"DinoAI": {"aggressiveness": 100}}}},
        {"template": "fighters/triceratops_blue", "name": "Horns", "position": [1.6, 0.02],
         "overrides": hero2},
    ]
    return {"objects": objs}


def main():
    report = "--report" in sys.argv
    written = []
    written.append(write_json("scenes/RigPreview.json", rig_preview_scene()))
    written.append(write_json("templates/fx/shock_wave.json", shock_wave_template()))
    written.append(write_json("templates/ai/presets.json", ai_presets.presets_template()))
    for p in PROJECTILES:
        written.append(write_json(f"templates/projectiles/{p}.json", projectile_template(p)))
    for species, tune in SPECIES.items():
        rig = rigkit.load_rig(species)
        for variant in tune["variants"]:
            written.append(write_json(f"templates/fighters/{species}_{variant}.json",
                                      fighter_template(species, variant)))
        moves = MOVES[species]
        if report:
            bc = rig["bodyCollider"]
            front = bc["offset"][0] - bc["size"][0] / 2 + tune["body"]["frontTrim"]
            print(f"{species}: body box front at x={front:.2f}")
        for name in CLIP_NAMES:
            clip, keys = build_clip(species, name, moves[name], rig, moves["PLANTED"], tune)
            written.append(write_json(f"anim/{species}/{name}.clip.json", clip))
            if report:
                reach_report(species, rig, name, moves[name], keys)
        written.append(write_json(f"anim/{species}.controller.json", controller(species)))
    for name, enemy in ARMY.items():
        rig_name = enemy["rig"]
        if rig_name not in SPECIES:  # its own rig: its clips from the species it moves like
            rig = rigkit.load_rig(rig_name)
            moves = enemy["moves"]
            for clip_name in CLIP_NAMES:
                clip, _ = build_clip(rig_name, clip_name, moves[clip_name], rig,
                                     moves["PLANTED"], army_tune(enemy))
                written.append(write_json(f"anim/{rig_name}/{clip_name}.clip.json", clip))
            written.append(write_json(f"anim/{rig_name}.controller.json", controller(rig_name)))
        node = "".join(w.capitalize() for w in name.split("_"))
        written.append(write_json(f"templates/army/{name}.json",
                                  fighter_template(enemy["rig"], enemy["art"], army_tune(enemy),
                                                   node)))
    print(f"wrote {len(written)} files under content/")


if __name__ == "__main__":
    main()
