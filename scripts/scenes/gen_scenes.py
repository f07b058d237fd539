#!/usr/bin/env python3
"""Writes the title menu and the three duel scenes of Cretaclash.

    python3 scripts/scenes/gen_scenes.py

Output: content/scenes/{Menu,Duel,DuelWatch,Duel2P}.json and the fight intro's animation
(content/scenes/anim/). Edit this script, not the JSON. Standard library only.

Layout units: world units (100 art pixels each) for the arena, reference pixels of a
1920x1080 canvas for the interface (origin at the anchors, y up).
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # the helper modules below leave no caches in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arena_scenery  # noqa: E402
import fight_feedback  # noqa: E402
import roster  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
SCENES = os.path.join(CONTENT, "scenes")

# ------------------------------------------------------------------------------ palette
INK = "#1b1a2e"
CREAM = "#fff6dc"
GOLD = "#ffd23f"
SKY = "#8fd3ff"
WIN_GREEN = "#7ed957"
LOSS_RED = "#ff6b5b"

# The roster, the arenas and the duel modes come from the content (roster.py): a fighter
# template or an arena added there appears in every scene at the next run.
ARENAS = roster.arenas()
ARENA_HALF_WIDTH = 11.0  # the walkable arena: 22 units, a screen and a fifth (the art is 32)


# ------------------------------------------------------------------------------ helpers
def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


# Every screen keeps the 16:9 area the scenes are authored for: a narrower window zooms the
# world out until that width fits (the extra height shows more sky and ground), and the
# interface fits the 1920x1080 layout inside the window, growing on the longer side so that
# edge-anchored widgets move out with the edges instead of overlapping.
SAFE_ASPECT = 16 / 9
SCREEN_DEFAULTS = {"Canvas": {"screenMatchMode": "Expand"},
                   "Camera": {"minAspect": round(SAFE_ASPECT, 6)}}


def comp(type_, **fields):
    c = {"type": type_}
    c.update(SCREEN_DEFAULTS.get(type_, {}))
    c.update(fields)
    return c


def obj(name, components=None, children=None, **props):
    o = {"name": name}
    o.update(props)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    return comp("RectTransform", anchorMin=list(anchor),
                anchorMax=list(anchor_max if anchor_max else anchor),
                pivot=list(pivot if pivot else (0.5, 0.5)), anchoredPosition=list(pos),
                sizeDelta=list(size))


def stretch():
    """A rect filling its parent."""
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(sprite=None, color="#ffffff", raycast=False, **extra):
    c = comp("Image", color=color, raycastTarget=raycast, **extra)
    if sprite:
        c["sprite"] = sprite
    return c


def text(s, size=48, color=CREAM, align="MiddleCenter", bold=True, **extra):
    return comp("Text", text=s, fontSize=size, color=color, alignment=align,
                fontStyle="Bold" if bold else "Normal", raycastTarget=False, wrap=False, **extra)


def outline(color=INK, dist=(3, -3)):
    return comp("Outline", effectColor=color, effectDistance=list(dist))


def shadow(color="#00000080", dist=(4, -5)):
    return comp("Shadow", effectColor=color, effectDistance=list(dist))


def label(name, s, size, rt, color=CREAM, edge=INK, active=True, align="MiddleCenter"):
    o = obj(name, [rt, text(s, size, color, align), outline(edge), shadow()])
    if not active:
        o["active"] = False
    return o


def call(target_path, component, operation, arg=None):
    b = {"target": ref(target_path, component), "operation": operation}
    if arg is None:
        b["argument"] = "none"
    elif isinstance(arg, bool):
        b.update(argument="bool", boolValue=arg)
    elif isinstance(arg, int):
        b.update(argument="int", intValue=arg)
    elif isinstance(arg, float):
        b.update(argument="float", floatValue=arg)
    else:
        b.update(argument="string", stringValue=arg)
    return b


def button(name, rt, sprite, bindings, tint="#ffffff", children=None, sliced=False,
           focus_first=False):
    """A pressable button. The mouse over it dims it a little (highlighted); the keyboard or
    gamepad focus (selected) warms it, besides the ring the interface draws around it."""
    img = image(sprite, tint, raycast=True)
    if sliced:
        img.update(sliced=True, sliceBorder=44)
    fields = dict(normalColor="#ffffff", highlightedColor="#e6e6e6", pressedColor="#c8c8c8",
                  selectedColor="#fff1c8", disabledColor="#80808080", fadeDuration=0.08,
                  onClick=bindings + [click_sound()])
    if focus_first:
        fields["focusFirst"] = True
    return obj(name, [rt, img, comp("Button", **fields)], children)


def click_sound():
    return call("UiSounds/Click", "AudioSource", "Play")


def menu_button(name, caption, y, bindings, tint="#ffffff", width=560, focus_first=False):
    return button(name, rect((0.5, 0.5), (0, y), (width, 124)), "art/ui/button.svg", bindings,
                  tint, sliced=True, focus_first=focus_first,
                  children=[label("Label", caption, 50, stretch())])


# ------------------------------------------------------------------------------ shell
def global_audio():
    """The one music player of the game; it survives scene loads (one per archetype 0)."""
    return obj("GlobalAudio", [
        comp("AudioSource", clip="music/title_theme.json", volume=0.55, loop=True,
             playOnAwake=True),
        comp("MusicController",
             musicMappings=[{"sceneName": "Menu", "musicClip": "music/title_theme.json"},
                            {"sceneName": "Duel", "musicClip": "music/fight_loop.json"},
                            {"sceneName": "DuelWatch", "musicClip": "music/fight_loop.json"},
                            {"sceneName": "Duel2P", "musicClip": "music/fight_loop.json"},
                            {"sceneName": "Lab", "musicClip": "music/fight_loop.json"},
                            {"sceneName": "CampaignFight",
                             "musicClip": "music/fight_loop.json"},
                            {"sceneName": "ArmyFight", "musicClip": "music/fight_loop.json"}],
             defaultMenuMusicClip="music/title_theme.json", currentScene="Menu"),
        comp("Persistant", archType=0, variant=0, alwaysNew=False),
    ], tag="GlobalAudio")


def ui_sounds():
    return obj("UiSounds", children=[
        obj("Click", [comp("AudioSource", clip="sounds/button_click.json", volume=0.7,
                           playOnAwake=False),
                      ]),
    ], components=[comp("ClickVolumeSetting", clickAudioSource=ref("UiSounds/Click",
                                                                   "AudioSource"))])


def scene_changer(extra=None):
    comps = [comp("SceneChanger", fader=ref("FadeCanvas/Fader", "Overlay"))]
    if extra:
        comps += extra
    return obj("SceneFlow", comps)


def fade_canvas():
    return obj("FadeCanvas", [comp("Canvas", sortingOrder=100)], [
        obj("Fader", [stretch(), comp("Overlay", color=INK, opacity=1, raycastTarget=True)]),
    ])


# Settings written on the first run, while their key is absent.
SETTINGS_DEFAULTS = [{"settingKey": "CameraMovement", "settingDefaultValue": 0.0},
                     {"settingKey": "FloatingStick", "settingDefaultValue": 0.0},
                     {"settingKey": "Rumble", "settingDefaultValue": 1.0}]


def first_run_setup():
    """The game's one first-run set-up, the same in every scene, so whichever scene a new store
    starts in writes every first-run value, once: the campaign's first level, the duel
    defaults and the settings defaults."""
    return [first_run(), comp("InitialSettings", settings=SETTINGS_DEFAULTS)]


def first_run():
    """First-run values: the far side of every duel mode starts on another species than the
    near side, so a duel opened straight away (tests, attract mode) is not a mirror match."""
    keys = [m["titles"][1] + "ID" for m in roster.MODES.values() if m.get("firstRun", True)]
    # Level 0 opens the campaign; the list is the same in every scene that may run first.
    return comp("InitialUnlocker", defaultLevels=[0], additionalUnlockKey=keys,
                additionalUnlockValue=[roster.default_opponent()] * len(keys), reset=False)


# ------------------------------------------------------------------------------ arena
def arena_layer(name, art, y, order, pivot, depth=True):
    o = obj(name, [comp("SpriteRenderer", sprite=art, sortingOrder=order, pixelsPerUnit=100,
                        pivot=list(pivot))] + (arena_scenery.parallax(name) if depth else []),
            position=[0, y])
    if depth:
        o["children"] = arena_scenery.edge_copies(name, art, order, pivot)
    return o


SKY_TOP = 10.8   # the sky layer's height in units, from its bottom edge
GROUND_DEPTH = 3.2  # the ground strip's height in units, below the walking surface
FILL_UNITS = 0.16  # the swatch's own size (16 px at 100 px/unit)
FILL_SIZE = (32.0, 24.0)  # how far the swatches reach: the arena's width, and well past the
#                           height any window up to 9:21 shows at the widest fight framing


def arena_fill(name, art, y, order, pivot, width=FILL_SIZE[0]):
    o = arena_layer(name, art, y, order, pivot, depth=False)
    o["scale"] = [width / FILL_UNITS, FILL_SIZE[1] / FILL_UNITS]
    return o


def arena(key, active=True):
    base = "art/arena/%s/" % key
    sky = arena_layer("Sky", base + "sky.svg", -1.2, -100, (0.5, 0.0))
    sky["children"] += [arena_fill("SkyTop", base + "sky_top.svg", SKY_TOP - 0.02, -101,
                                   (0.5, 0.0), 3 * FILL_SIZE[0])]
    ground = arena_layer("Ground", base + "ground.svg", 0.0, -60, (0.5, 1.0))
    ground["children"] += [arena_fill("Bedrock", base + "bedrock.svg", -GROUND_DEPTH + 0.02, -61,
                                      (0.5, 1.0), 3 * FILL_SIZE[0])]
    # The title the arena pages show, read by whatever names the arena in a list (Replays).
    o = obj("Arena_" + key, [comp("ArenaTitle", title=roster.arena_name(key))], children=[
        sky,
        arena_layer("HillsFar", base + "hills_far.svg", 0.2, -90, (0.5, 0.0)),
        arena_layer("TreesMid", base + "trees_mid.svg", 0.0, -80, (0.5, 0.0)),
        arena_layer("FoliageNear", base + "foliage_near.svg", 0.0, -70, (0.5, 0.0)),
        ground,
    ] + arena_scenery.dress(key))
    if not active:
        o["active"] = False
    return o


CEILING_Y = 7.0  # the underside of the arena's lid: the fight camera shows up to about y 8


def arena_physics(half_width=ARENA_HALF_WIDTH):
    """The walking surface and the two walls that keep the fighters inside the arena."""
    wall_h = 30
    return obj("ArenaBounds", children=[
        obj("Ground", [comp("BoxCollider2D", size=[2 * ARENA_HALF_WIDTH + 8, 4], offset=[0, -2],
                            friction=0.6)], layer="Ground", tag="Ground"),
        obj("WallLeft", [comp("BoxCollider2D", size=[2, wall_h], offset=[-1, wall_h / 2 - 2],
                              friction=0)], position=[-half_width, 0]),
        obj("WallRight", [comp("BoxCollider2D", size=[2, wall_h], offset=[1, wall_h / 2 - 2],
                               friction=0)], position=[half_width, 0]),
        # A lid under the top of the view, so a flier climbing on and on stays in sight.
        obj("Ceiling", [comp("BoxCollider2D", size=[2 * half_width + 4, 2], offset=[0, 1],
                             friction=0)], position=[0, CEILING_Y]),
    ])


def backgrounds(extra=None):
    """Every arena, one shown; its id is the arena's position in ARENAS everywhere."""
    comps = [comp("BackgroundPreparer", backgrounds=[ref("Backgrounds/Arena_" + a) for a in ARENAS],
                  backgroundId=0)]
    return obj("Backgrounds", comps + (extra or []),
               [arena(a, i == 0) for i, a in enumerate(ARENAS)])


def arena_shower():
    """Shows the arena stored by the arena menu."""
    return comp("DuelArenaShower", displayer=ref("Backgrounds", "BackgroundPreparer"),
                selectionTitle=roster.ARENA_TITLE)


# ------------------------------------------------------------------------------ fighters
def template_file(name):
    """A fighter template's path: a bare name is one of the duel roster's (templates/fighters),
    a name with a folder is found there (army/compsognathus)."""
    return name if "/" in name else "fighters/" + name


def template_stats(name):
    """The DinoStats fields of a fighter template."""
    with open(os.path.join(CONTENT, "templates", template_file(name) + ".json")) as f:
        root = json.load(f)
    return next(c for c in root.get("components", []) if c["type"] == "DinoStats")


def template_paths(name):
    """Paths of every object of a fighter template below its root, with their layers."""
    with open(os.path.join(CONTENT, "templates", template_file(name) + ".json")) as f:
        root = json.load(f)
    out = []

    def walk(o, path):
        out.append((path, o.get("layer")))
        for c in o.get("children", []):
            walk(c, (path + "/" if path else "") + c["name"])

    walk(root, "")
    return root["name"], out




def ai_presets():
    """The computer's personalities and difficulties, one table a fight scene."""
    return {"template": "ai/presets", "name": "AIPresets"}


def hero2_copy(name):
    """A fighter template instance moved to the opponent's side: every object on "Hero1" goes
    to "Hero2" and the target scan and hitboxes look at "Hero1"."""
    root_name, paths = template_paths(name)
    overrides = {}
    for path, layer in paths:
        if layer == "Hero1":
            overrides[path] = {"layer": "Hero2"}
    overrides.setdefault("", {})["DinoControl"] = {"targets": ["Hero1"]}
    return {"template": template_file(name), "name": root_name, "overrides": overrides}


def side_roster(holder, side, x, extra_overrides=None, active_path=None):
    """One side's roster under `holder` (a scene path): every variant of every character as a
    placed, inactive fighter at x, and the DuelCharacterDisplayer that shows one of them. Side 1
    faces right on the player's layer, side 2 faces left on the opponent's."""
    chars, entries = [], []
    for c in roster.characters():
        kids = []
        for v in c.variants:
            if side == 1:
                inst = {"template": "fighters/" + v.template, "name": v.root, "scale": [-1, 1],
                        "overrides": {"": {}}}
            else:
                inst = hero2_copy(v.template)
            inst.update(position=[x, 0.02], active=False)
            for t, fields in (extra_overrides or {}).items():
                inst["overrides"][""].setdefault(t, {}).update(fields)
            kids.append(inst)
        chars.append(obj(c.node, children=kids, active=False))
        base = holder + "/" + c.node
        entries.append({"charName": c.title, "character": ref(base),
                        "charType": [ref(base + "/" + v.root) for v in c.variants]})
    return chars, comp("DuelCharacterDisplayer", characters=entries, isMainMenuDisplay=False)


# ------------------------------------------------------------------------------ HUD
def health_bar(side, target=None):
    """Frame 720x140: portrait at (70,70), health slot at (148,24) 550x48, skill slot at
    (148,84) 414x26, measured from the top-left. The right-hand bar is the mirror image."""
    right = side == 2
    anchor = (1, 1) if right else (0, 1)
    pos = (-24, -20) if right else (24, -20)
    name = "Bar%d" % side
    frame_children = [
        obj("HealthFill", [rect((0, 0), (150, 92), (546, 44), pivot=(0, 0.5)),
                           image("art/ui/healthbar_fill.svg",
                                 "#5fd35a" if side == 1 else "#ff9a3c")]),
        obj("SkillFill", [rect((0, 0), (150, 43), (410, 22), pivot=(0, 0.5)),
                          image("art/ui/skillbar_fill.svg", GOLD)]),
        obj("Portrait", [rect((0, 0), (70, 70), (112, 112)), image(preserveAspect=True)],
            scale=[-1, 1] if right else [1, 1]),
    ]
    frame = obj("Frame", [rect(anchor, (0, 0), (720, 140), pivot=(0, 1)),
                          image("art/ui/healthbar_frame.svg")], frame_children,
                scale=[-1, 1] if right else [1, 1])
    # The frame's pivot is its top-left corner; mirrored, that corner is the top-right.
    align = "UpperRight" if right else "UpperLeft"
    name_rt = rect(anchor, (-150 if right else 150, -142), (520, 56),
                   pivot=(1, 1) if right else (0, 1))
    combo_rt = rect(anchor, (-150 if right else 150, -200), (300, 90),
                    pivot=(1, 1) if right else (0, 1))
    return obj(name, [
        rect(anchor, pos, (720, 300), pivot=anchor),
        comp("HPBarManager", greenBar=ref("HUD/%s/Frame/HealthFill" % name),
             yellowBar=ref("HUD/%s/Frame/SkillFill" % name),
             heroName=ref("HUD/%s/Name" % name, "Text"),
             combo=ref("HUD/%s/Combo" % name),
             comboNumber=ref("HUD/%s/Combo/Number" % name, "Text"),
             head=ref("HUD/%s/Frame/Portrait" % name, "Image"), delayedRefresh=True,
             **({"target": ref(target)} if target else {})),
    ], [
        frame,
        obj("Name", [name_rt, text("", 44, CREAM, align), outline(INK, (3, -3)),
                     shadow("#00000060", (3, -4))]),
        obj("Combo", [combo_rt], [
            label("Number", "X0", 72, rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), GOLD,
                  INK, align="MiddleRight" if right else "MiddleLeft"),
            label("Hits", "COMBO", 28, rect((1, 0) if right else (0, 0),
                                            (-4 if right else 4, -6), (200, 36),
                                            pivot=(1, 1) if right else (0, 1)),
                  CREAM, INK, align=align),
        ], active=False),
    ])


def controls(name, half=None, fighter=None):
    """One player's touch controls: a stick on the left and the strike diamond with the skill
    button on the right of the region. `half` None: the whole screen (one player); 0 or 1: the
    left or right half of the screen (two players), whose whole area belongs to the stick so a
    finger pressed there stays with this player."""
    path = "HUD/" + name
    stick_path = path + "/StickArea"
    jc = lambda op: [call(stick_path, "JoystickController", op)]  # noqa: E731
    if half is None:
        region = stretch()
        stick_centre = (250, 250)
        area = rect((0, 0), stick_centre, (520, 520))
        buttons_anchor = (1, 0)
        cx, cy = -250, 240
    else:
        x0 = 0.5 * half
        region = rect((x0, 0), (0, 0), (0, 0), anchor_max=(x0 + 0.5, 1))
        stick_centre = (210, 210)
        # The whole half, with its pivot on the stick's centre (the stick's reach is
        # measured from this object's position).
        area = rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1),
                    pivot=(stick_centre[0] / 960.0, stick_centre[1] / 1080.0))
        buttons_anchor = (1, 0)
        cx, cy = -200, 200
    # Two sets of controls share the screen, so each is drawn smaller.
    k = 1.0 if half is None else 0.82
    d = 150 * k
    size = (176 * k, 176 * k)
    strike = lambda n, sprite, dx, dy, op: flashing(button(  # noqa: E731
        n, rect(buttons_anchor, (cx + dx, cy + dy), size), sprite, jc(op)), path + "/" + n)
    # The ring reaches an eighth past the button whatever size the player gives it.
    skill = flashing(button("SkillButton", rect(buttons_anchor, (cx - 2 * d - 40 * k, cy + 40 * k),
                                                (190 * k, 190 * k)),
                            "art/ui/btn_skill.svg", jc("Skill"),
                            children=[obj("Ring", [around(0.063),
                                                   image("art/ui/skill_ring.svg", GOLD)])]),
                     path + "/SkillButton")
    skill["active"] = False
    area_obj = obj("StickArea", [
        area, image(color="#ffffff00", raycast=True),
        comp("JoystickController", joystickContainer=ref(stick_path + "/StickBase"),
             joystick=ref(stick_path + "/StickKnob"), skillButton=ref(path + "/SkillButton"),
             enableJoystick=True, **({"fighter": ref(fighter, "DinoControl")} if fighter else {})),
    ], [
        obj("StickBase", [rect((0, 0), stick_centre, (300 * k, 300 * k)) if half is not None
                          else rect((0.5, 0.5), (0, 0), (300, 300)),
                          image("art/ui/joystick_base.svg", "#ffffffd0")]),
        obj("StickKnob", [rect((0, 0), stick_centre, (140 * k, 140 * k)) if half is not None
                          else rect((0.5, 0.5), (0, 0), (140, 140)),
                          image("art/ui/joystick_knob.svg")]),
    ])
    children = [area_obj,
                strike("HitUpButton", "art/ui/btn_head.svg", 0, d, "HitUp"),
                strike("HitLeftButton", "art/ui/btn_hand.svg", -d, 0, "HitLeft"),
                strike("HitRightButton", "art/ui/btn_tail.svg", d * 0.8, 0, "HitRight"),
                strike("HitDownButton", "art/ui/btn_foot.svg", 0, -d * 0.9, "HitDown"),
                skill]
    if half is not None:
        children.append(label("Player", "PLAYER %d" % (half + 1), 34,
                              rect((0.5, 0), (0, 420), (400, 50)), CREAM, INK))
    # The player's saved layout puts every control in its place when the fight opens.
    applier = comp("TouchLayoutApplier", layout=0 if half is None else half + 1,
                   joystick=ref(stick_path, "JoystickController"),
                   stickBase=ref(stick_path + "/StickBase"), stickKnob=ref(stick_path + "/StickKnob"),
                   hitUpButton=ref(path + "/HitUpButton"), hitDownButton=ref(path + "/HitDownButton"),
                   hitLeftButton=ref(path + "/HitLeftButton"),
                   hitRightButton=ref(path + "/HitRightButton"),
                   skillButton=ref(path + "/SkillButton"))
    if half is None:
        applier["pauseButton"] = ref("HUD/PauseButton")
    return obj(name, [region, applier], children)


def around(margin):
    """A rect reaching `margin` of its parent's size past each of the parent's edges."""
    return rect((-margin, -margin), (0, 0), (0, 0), anchor_max=(1 + margin, 1 + margin))


def flashing(b, path):
    """A touch button that lights up under the finger (PressFlash)."""
    b.setdefault("children", []).append(
        obj("Flash", [around(0.12), image("art/ui/hint_circle.svg", "#ffffffe0")]))
    b["components"].append(comp("PressFlash", flash=ref(path + "/Flash", "Image")))
    return b


def pause_button():
    return button("PauseButton", rect((0.5, 1), (0, -80), (112, 112)), "art/ui/icon_pause.svg",
                  [call("SceneFlow", "BackManager", "Show")])


def hud(two_players, watch=False):
    if watch:
        # The computer plays both sides: no touch controls, only a caption.
        kids = [health_bar(1), health_bar(2),
                obj("Controls", [stretch()], [
                    label("Caption", "WATCH MODE", 40, rect((0.5, 1), (0, -170), (600, 56)),
                          GOLD, INK)])]
    elif two_players:
        kids = [health_bar(1), health_bar(2), controls("Controls", 0),
                controls("ControlsP2", 1)]
    else:
        kids = [health_bar(1), health_bar(2), controls("Controls")]
    kids += [pause_button(), fight_intro()]
    return obj("HUD", [comp("Canvas", sortingOrder=10)], kids)


# ------------------------------------------------------------------------------ intro
INTRO_STEPS = [("Three", "3", 0.6), ("Two", "2", 1.4), ("One", "1", 2.2), ("Go", "FIGHT!", 3.0)]
INTRO_END = 3.9


def fight_intro():
    """"3, 2, 1, FIGHT!": an animation on this object shows each word and, on "FIGHT!",
    clicks the object's button, which starts the fight."""
    kids = []
    for name, word, _ in INTRO_STEPS:
        big = word != "FIGHT!"
        kids.append(obj(name, [
            rect((0.5, 0.5), (0, 90), (900, 300)),
            text(word, 230 if big else 190, GOLD if big else "#ff7a2f"),
            outline(INK, (6, -6)), shadow("#00000090", (8, -10)),
            comp("EffectVolumeSetting"),
            comp("AudioSource", clip="sounds/countdown_beep.json" if big
                 else "sounds/fight_gong.json", volume=0.8, playOnAwake=True),
        ], active=False))
    return obj("FightIntro", [
        stretch(),
        comp("Animator", controller="scenes/anim/fight_intro.controller.json", speed=1),
        comp("Button", interactable=True, onClick=[call("FightManager", "DinoGameManager",
                                                        "StartFight")]),
    ], kids)


def intro_animation():
    curves = {}
    for i, (name, _, t) in enumerate(INTRO_STEPS):
        end = INTRO_STEPS[i + 1][2] - 0.12 if i + 1 < len(INTRO_STEPS) else INTRO_END
        curves[name] = {
            "active": [[0, False], [t, True], [end, False]],
            "scaleX": [[t, 1.8], [t + 0.18, 1.0], [end, 0.9]],
            "scaleY": [[t, 1.8], [t + 0.18, 1.0], [end, 0.9]],
        }
    clip = {"length": INTRO_END + 0.1, "loop": False, "curves": curves,
            "events": [{"time": INTRO_STEPS[-1][2], "op": "Click"}]}
    controller = {"parameters": {}, "defaultState": "Countdown",
                  "states": {"Countdown": {"clip": "scenes/anim/fight_intro.clip.json",
                                           "loop": False}},
                  "transitions": []}
    return controller, clip


# ------------------------------------------------------------------------------ panels
def dim():
    return obj("Dim", [stretch(), image(color="#0b0a1aa0", raycast=True)])


def end_panel(name, banner, title, colour, scene, sting="sounds/victory_sting.json"):
    # The back key on the panel does what its MENU button does.
    back = comp("ModalPanel", exitButton=ref("Panels/%s/MenuButton" % name, "Button"))
    return obj(name, [stretch(), back], [
        dim(),
        obj("Banner", [rect((0.5, 0.5), (0, 170), (900, 320)), image(banner)]),
        label("Title", title, 96, rect((0.5, 0.5), (0, 150), (900, 140)), colour, INK),
        menu_button("RematchButton", "REMATCH", -90,
                    [call("SceneFlow", "SceneChanger", "ChangeScene", scene)], "#ffe08a"),
        menu_button("MenuButton", "MENU", -240,
                    [call("SceneFlow", "SceneChanger", "ChangeScene", "Menu")]),
        # Sounds as the panel comes up; the effect volume is set before it starts.
        obj("Sting", [comp("EffectVolumeSetting"),
                      comp("AudioSource", clip=sting, volume=0.7, playOnAwake=True)]),
    ], active=False)


def revive_panel():
    # No way out but the countdown: the back key does nothing here, while leaving the game
    # pauses over the panel so the countdown waits.
    return obj("RevivePanel", [stretch(), comp("ModalPanel", pauseWhenLeft=True)], [
        dim(),
        obj("Box", [rect((0.5, 0.5), (0, 40), (760, 560)),
                    image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
        label("Title", "KNOCKED OUT!", 76, rect((0.5, 0.5), (0, 240), (740, 100)), LOSS_RED),
        label("Ask", "Get up and fight on?", 40, rect((0.5, 0.5), (0, 165), (740, 60))),
        label("Counter", "3", 170, rect((0.5, 0.5), (0, 30), (300, 200)), GOLD),
        button("ReviveButton", rect((0.5, 0.5), (0, -140), (480, 124)), "art/ui/button.svg",
               [call("FightManager", "DinoGameManager", "Revive")], "#9af08a", sliced=True,
               children=[obj("Icon", [rect((0, 0.5), (70, 0), (84, 84)),
                                      image("art/ui/icon_revive.svg")]),
                         label("Label", "REVIVE", 50, rect((0, 0), (40, 0), (0, 0),
                                                           anchor_max=(1, 1)))]),
    ], active=False)


def pause_panel(view=0):
    """Resume, settings (the volumes, the camera mode and the way to the touch controls page on
    layout `view`, on a page of their own) and back to the menu."""
    import menu_scenes  # the settings page is the menus' own
    base = "Panels/PausePanel"
    main = obj("Main", [stretch()], [
        obj("Box", [rect((0.5, 0.5), (0, -10), (760, 700)),
                    image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
        label("Title", "PAUSED", 90, rect((0.5, 0.5), (0, 230), (740, 120)), GOLD),
        menu_button("ResumeButton", "RESUME", 60, [call("SceneFlow", "BackManager", "Hide")],
                    "#9af08a"),
        # The fades count game time, so the game runs again before the change starts.
        menu_button("QuitFightButton", "MENU", -100,
                    [call("SceneFlow", "BackManager", "Hide"),
                     call("SceneFlow", "SceneChanger", "ChangeScene", "Menu")]),
        menu_button("SettingsButton", "SETTINGS", -250,
                    [menu_scenes.show(base + "/Main", False),
                     menu_scenes.show(base + "/SettingsPage", True)]),
    ])
    page = menu_scenes.pause_settings_page(base, view)
    page["children"].insert(0, obj("Box", [rect((0.5, 0.5), (0, 0), (1160, 760)),
                                           image("art/ui/panel.svg", sliced=True,
                                                 sliceBorder=56)]))
    return obj("PausePanel", [stretch()], [dim(), main, page], active=False)


def panels(scene, mode, extra=()):
    if mode == "vs":
        win = end_panel("WinPanel", "art/ui/banner_win.svg", "YOU WIN!", WIN_GREEN, scene)
        lose = end_panel("LosePanel", "art/ui/banner_lose.svg", "YOU LOSE", LOSS_RED, scene,
                         "sounds/defeat_sting.json")
    elif mode == "2p":
        win = end_panel("WinPanel", "art/ui/banner_win.svg", "PLAYER 1 WINS", WIN_GREEN, scene)
        lose = end_panel("LosePanel", "art/ui/banner_win.svg", "PLAYER 2 WINS", WIN_GREEN,
                         scene)
    else:
        win = end_panel("WinPanel", "art/ui/banner_win.svg", "LEFT SIDE WINS", WIN_GREEN, scene)
        lose = end_panel("LosePanel", "art/ui/banner_win.svg", "RIGHT SIDE WINS", WIN_GREEN,
                         scene)
    for p in (win, lose):
        if mode == "watch":
            p["children"][3]["children"][0]["components"][1]["text"] = "WATCH AGAIN"
    kids = [win, lose]
    if mode == "vs":
        kids.append(revive_panel())
    kids.append(pause_panel(1 if mode == "2p" else 0))
    kids += extra
    return obj("Panels", [comp("Canvas", sortingOrder=20)], kids)


# ------------------------------------------------------------------------------ scenes
def camera(two_players):
    follow = comp("CameraFollow", gameManager=ref("FightManager", "DinoGameManager"),
                  isMultiplayer=two_players, transitionSpeed=4, distance=3,
                  bodyCameraAddedDistance=0, heightModifier=2.2, enableXPaddings=True,
                  maxXPaddings=6.0, minXPaddings=-6.0, maxYPaddings=4.6, minYPaddings=3.2,
                  fighterMinYLimit=1.5, fighterMaxYLimit=6.0, minCamSize=5.0, maxCamSize=5.6)
    return obj("Main Camera", [comp("Camera", orthographicSize=5.2, backgroundColor=SKY), follow],
               tag="MainCamera", position=[0, 3.3, -10])


def fighters(mode):
    """Both sides' rosters, placed in the arena and all hidden, with the showers that put the
    fighters chosen in the selection menus on stage and the loaders that wire them into the
    fight: controls, health bar, computer opponent, layers and camera."""
    titles = roster.MODES[mode]["titles"]
    own = {"DinoControl": {"container": ref("FightContainer", "Transform")}}
    sides, comps = [], []
    for side, x in ((1, -3.6), (2, 3.6)):
        holder = "Fighters/Side%d" % side
        kids, displayer = side_roster(holder, side, x, own)
        sides.append(obj("Side%d" % side, [displayer], kids))
        human = mode == "2p" or (mode == "vs" and side == 1)
        loader = dict(isMainCharacter=side == 1, isSecondaryCharacter=side == 2,
                      enableAi=not human, enableAiAttack=True, enableAiFullAggressive=not human,
                      gameManager=ref("FightManager", "DinoGameManager"),
                      barManager=ref("HUD/Bar%d" % side, "HPBarManager"),
                      characterLayer=["Hero%d" % side],
                      characterTargetLayers=["Hero%d" % (3 - side)])
        if not human:  # the difficulty chosen on the arena page
            loader["aiDifficultyKey"] = "DuelDifficulty"
        if human:
            stick = "HUD/Controls" if side == 1 else "HUD/ControlsP2"
            loader["joystickController"] = ref(stick + "/StickArea", "JoystickController")
        if side == 1 and mode != "2p":
            # Two players: no followed fighter, so the camera frames both.
            loader["camFollow"] = ref("Main Camera", "CameraFollow")
        shower = obj("Shower%d" % side, [
            comp("DuelCharacterShower", displayer=ref(holder, "DuelCharacterDisplayer"),
                 selectionTitle=titles[side - 1]),
            comp("CharacterLoader", duelCharShower=ref("Fighters/Shower%d" % side,
                                                       "DuelCharacterShower"), **loader)])
        comps.append(shower)
    return obj("Fighters", children=sides + comps)


def duel_scene(name, mode):
    """mode: "vs" (computer plays fighter 2), "watch" (computer plays both), "2p"."""
    two = mode == "2p"
    gm_fields = dict(
        winGame=ref("Panels/WinPanel"), loseGame=ref("Panels/LosePanel"),
        controls=ref("HUD/Controls"), cam=ref("Main Camera", "CameraFollow"),
        canRevive=mode == "vs",
        playerShower=ref("Fighters/Shower1", "DuelCharacterShower"),
        enemyShower=ref("Fighters/Shower2", "DuelCharacterShower"))
    if two:
        gm_fields["controlsP2Duel"] = ref("HUD/ControlsP2")
    # A duel the player plays counts knock-outs, which open costumes: its end shows the notice.
    import campaign_scenes
    rewarded = mode != "watch"
    if rewarded:
        gm_fields["unlockSystem"] = ref(campaign_scenes.REWARDS, "UnlockNotificationSystem")
    if mode == "vs":
        gm_fields.update(revivePanel=ref("Panels/RevivePanel"),
                         reviveCounterText=ref("Panels/RevivePanel/Counter", "Text"))
    keyboards = [comp("KeyboardController", player=1,
                      joystick=ref("HUD/Controls/StickArea", "JoystickController"),
                      gameManager=ref("FightManager", "DinoGameManager"))]
    if two:
        keyboards.append(comp("KeyboardController", player=2,
                              joystick=ref("HUD/ControlsP2/StickArea", "JoystickController"),
                              gameManager=ref("FightManager", "DinoGameManager")))
    objects = [
        global_audio(),
        # Leaving the game pauses the fight; the intro's words hide behind the pause panel.
        scene_changer([comp("BackManager", confirmPanel=ref("Panels/PausePanel"),
                            isNeedingConfirmation=True, sceneBefore="Menu",
                            sceneChanger=ref("SceneFlow", "SceneChanger"), pauseWhenLeft=True,
                            hideWhileShown=[ref("HUD/FightIntro")])]),
        # First-run values come before the showers read the choices, in the same first tick.
        obj("DuelSetup", first_run_setup()),
        ai_presets(),
        obj("FightManager", [comp("DinoGameManager", **gm_fields)]),
    ] + ([campaign_scenes.reward_system()] if rewarded else []) + [
        obj("Input", keyboards if mode != "watch" else []),
        camera(two),
        backgrounds([arena_shower()]),
        # Two players: the camera zooms out with their distance; with these walls the widest
        # framing still ends inside the arena art (12.8 units tall).
        arena_physics(),
        fighters(mode),
        obj("FightContainer"),
        hud(two, mode == "watch"),
        panels(name, mode, [campaign_scenes.reward_panel()] if rewarded else []),
        ui_sounds(),
        fade_canvas(),
    ]
    return {"objects": objects}


def write(path, data):
    if "objects" in data:
        data = fight_feedback.add_to(arena_scenery.camera_effects(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    import campaign_scenes  # the campaign and the menus build on this module's helpers
    import menu_scenes
    import controls_scene
    import replay_scenes
    import lab_scenes
    arena_scenery.write_all(write, write)
    fight_feedback.write_all(write)
    campaign_scenes.write_all(write)  # first: the title menu lists the scenes that exist
    replay_scenes.write_all(write)
    lab_scenes.write_all(write)
    menu_scenes.write_all(write)
    controls_scene.write_all(write)
    write(os.path.join(SCENES, "Duel.json"), duel_scene("Duel", "vs"))
    write(os.path.join(SCENES, "DuelWatch.json"), duel_scene("DuelWatch", "watch"))
    write(os.path.join(SCENES, "Duel2P.json"), duel_scene("Duel2P", "2p"))
    controller, clip = intro_animation()
    write(os.path.join(SCENES, "anim", "fight_intro.controller.json"), controller)
    write(os.path.join(SCENES, "anim", "fight_intro.clip.json"), clip)

    # The scenes are listed in content/project.json ("scenes") by hand, as that file is shared.

if __name__ == "__main__":
    main()
