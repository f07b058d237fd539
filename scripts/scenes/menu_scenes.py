"""The game's menus: the title splash, the title menu, the duel character and arena selections
of each duel mode, and the settings page. Written by gen_scenes.py (which calls write_all);
the roster and arenas come from roster.py, so new fighters and arenas appear without edits here.

Layout: reference pixels of a 1920x1080 canvas (origin at each rect's anchor, y up); the
preview fighters stand in world units under a menu camera showing 17.8 x 10 units.
"""

import os

import gen_scenes as G
import roster
from gen_scenes import call, comp, image, label, obj, rect, ref, stretch, text

CREAM, INK, GOLD, SKY = G.CREAM, G.INK, G.GOLD, G.SKY
PANEL_BLUE = "#2a4a6e"
# A tile's button tints as every button does (gen_scenes.button); its highlight is a gold frame over it, shown by its colour's alpha.
TILE_ON = "#ffffff"
TILE_OFF = "#ffffff00"
TILE_BUTTON = dict(normalColor="#ffffff", highlightedColor="#e6e6e6", pressedColor="#c8c8c8",
                   selectedColor="#fff1c8", disabledColor="#80808080", fadeDuration=0.08)
# Camera mode toggle colours: head camera warm, body camera cool.
CAMERA_HEAD = "#f2a23a"
CAMERA_BODY = "#5aa0e0"

SETTINGS_DEFAULTS = G.SETTINGS_DEFAULTS


def go(scene):
    return call("SceneFlow", "SceneChanger", "ChangeScene", scene)


def show(path, on):
    """Shows or hides the object at path (through any component on it: its RectTransform)."""
    return call(path, "RectTransform", "SetActive", on)


def wide_button(name, caption, rt, bindings, tint="#ffffff", size=48, interactable=True,
                focus_first=False):
    b = G.button(name, rt, "art/ui/button.svg", bindings, tint, sliced=True,
                 children=[label("Label", caption, size, stretch())], focus_first=focus_first)
    if not interactable:
        b["components"][2]["interactable"] = False
    return b


def icon_button(name, icon, rt, bindings):
    return G.button(name, rt, "art/ui/icon_%s.svg" % icon, bindings)


def menu_camera():
    return obj("Main Camera", [comp("Camera", orthographicSize=5.0, backgroundColor=SKY)],
               tag="MainCamera", position=[0, 3.6, -10])


def back_key(scene_before):
    """A page whose back key leaves straight to `scene_before`."""
    return G.scene_changer([comp("BackManager", isNeedingConfirmation=False,
                                 sceneBefore=scene_before,
                                 sceneChanger=ref("SceneFlow", "SceneChanger"))])


def top_bar(heading, back_to, next_button=None):
    """The back arrow (top left) to `back_to`, the page heading, and the page's way on."""
    kids = [icon_button("BackButton", "back", rect((0, 1), (90, -86), (120, 120)),
                        [go(back_to)]),
            label("Heading", heading, 64, rect((0.5, 1), (0, -84), (1100, 100)), GOLD, INK)]
    if next_button:
        kids.append(next_button)
    return kids


def quiet_preview(holder, side, x):
    """A roster side that only stands and breathes: harmless, its computer opponent off."""
    kids, displayer = G.side_roster(holder, side, x, {"DinoAI": {"enabled": False}})
    displayer["isMainMenuDisplay"] = True
    return obj(holder.split("/")[-1], [displayer], kids)


# ------------------------------------------------------------------------------ splash
SPLASH_SECONDS = 2.2


def splash_scene():
    """The logo and a short sting, then the title menu by the timed change; a tap or any key
    skips it. The first-run values are written here, before any page reads them."""
    flow = obj("SceneFlow", [
        # A skip cuts the sting at once rather than under the closing fade.
        comp("SceneChanger", fader=ref("FadeCanvas/Fader", "Overlay"), timedChange=True,
             timeChange=SPLASH_SECONDS, timedTarget="Menu", destroyOnLoad=[ref("Sting")]),
        *G.first_run_setup(),
        # Any key, the back key among them, skips.
        comp("SkipOnKey", sceneChanger=ref("SceneFlow", "SceneChanger"), targetScene="Menu"),
    ])
    ui = obj("SplashUI", [comp("Canvas", sortingOrder=10)], [
        obj("Backdrop", [stretch(), image(color=PANEL_BLUE)]),
        obj("Logo", [rect((0.5, 0.5), (0, 60), (1400, 280)),
                     image("art/ui/logo.svg", preserveAspect=True)]),
        label("Tagline", "Dinosaur duels, one swipe away", 44,
              rect((0.5, 0.5), (0, -140), (1200, 70)), CREAM, INK),
        label("Hint", "Tap or press any key", 32, rect((0.5, 0), (0, 80), (900, 50)), GOLD,
              INK),
        # The whole screen is one button: a tap skips to the menu.
        G.button("Skip", stretch(), None, [go("Menu")], "#ffffff00"),
    ])
    # The effect volume reaches the sting before it starts (a first run has none saved yet).
    sting = obj("Sting", [comp("EffectVolumeSetting"),
                          comp("AudioSource", clip="sounds/title_sting.json", volume=0.8,
                               playOnAwake=True)])
    return {"objects": [G.global_audio(), flow, menu_camera(), ui, sting, G.ui_sounds(),
                        G.fade_canvas()]}


# ------------------------------------------------------------------------------ title menu
def menu_entries():
    """The title menu's entries, top to bottom: (object name, caption, target scene, tint).
    An entry whose scene does not exist yet is left out, so the campaign appears here once its
    scenes are generated."""
    entries = [
        ("CampaignButton", "CAMPAIGN", "LevelPage", "#ffe08a"),
        ("VersusButton", "VERSUS COMPUTER", roster.MODES["vs"]["select"], "#ffe08a"),
        ("TwoPlayersButton", "TWO PLAYERS", roster.MODES["2p"]["select"], "#ffffff"),
        ("WatchButton", "WATCH", roster.MODES["watch"]["select"], "#ffffff"),
        ("SettingsButton", "SETTINGS", "Settings", "#ffffff"),
    ]
    return [e for e in entries if e[2] in own_scenes() or
            os.path.exists(os.path.join(G.SCENES, e[2] + ".json"))]


def menu_scene():
    entries = menu_entries()
    n = len(entries) + 1  # and Quit
    step = min(124, 560 // n)
    top = 120
    buttons = []
    for i, (name, caption, scene, tint) in enumerate(entries):
        buttons.append(wide_button(name, caption, rect((0.5, 0.5), (0, top - i * step),
                                                        (640, step - 12)), [go(scene)], tint))
    # The replays page sits in the corner, off the list, so the list keeps its places.
    if os.path.exists(os.path.join(G.SCENES, "Replays.json")):
        buttons.append(wide_button("ReplaysButton", "REPLAYS",
                                   rect((1, 0), (-230, 130), (380, 100)), [go("Replays")],
                                   "#ffffff", 40))
    # So does the training lab, in the other corner.
    if os.path.exists(os.path.join(G.SCENES, "Lab.json")):
        buttons.append(wide_button("TrainingButton", "TRAINING",
                                   rect((0, 0), (230, 130), (380, 100)),
                                   [go(roster.MODES["lab"]["select"])], "#ffffff", 40))
    buttons.append(wide_button("QuitButton", "QUIT",
                               rect((0.5, 0.5), (0, top - len(entries) * step), (640, step - 12)),
                               [call("SceneFlow", "BackManager", "Show")], "#ffb3a8"))
    ui = obj("MenuUI", [comp("Canvas", sortingOrder=10)], [
        obj("Logo", [rect((0.5, 1), (0, -170), (1280, 230)), image("art/ui/logo.svg",
                                                                      preserveAspect=True)]),
        label("Tagline", "Dinosaur duels, one swipe away", 40,
              rect((0.5, 1), (0, -305), (1200, 60)), CREAM, INK),
    ] + buttons + [
        label("Keys", "Keys: A/D walk  W jump  S duck  J K L I strike  U skill  Esc back", 26,
              rect((0.5, 0), (0, 34), (1600, 40)), CREAM, INK),
    ])
    quit_panel = obj("QuitCanvas", [comp("Canvas", sortingOrder=20)], [
        obj("QuitPanel", [stretch()], [
            G.dim(),
            obj("Box", [rect((0.5, 0.5), (0, 20), (760, 520)),
                        image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
            label("Title", "LEAVE THE GAME?", 70, rect((0.5, 0.5), (0, 180), (740, 100)),
                  GOLD),
            G.menu_button("YesButton", "QUIT", 20, [call("SceneFlow", "SceneChanger", "Exit")],
                          "#ffb3a8"),
            # A key player who opens this by mistake stays with one more press.
            G.menu_button("NoButton", "STAY", -130, [call("SceneFlow", "BackManager", "Hide")],
                          "#9af08a", focus_first=True),
        ], active=False),
    ])
    # The showcase: the fighters last chosen for a duel against the computer, one on each
    # side of the title.
    titles = roster.MODES["vs"]["titles"]
    showcase = obj("Showcase", [
        comp("DuelCharacterShower", displayer=ref("Showcase/Side1", "DuelCharacterDisplayer"),
             selectionTitle=titles[0]),
    ], [quiet_preview("Showcase/Side1", 1, -6.4), quiet_preview("Showcase/Side2", 2, 6.6),
        obj("Shower2", [comp("DuelCharacterShower",
                             displayer=ref("Showcase/Side2", "DuelCharacterDisplayer"),
                             selectionTitle=titles[1])])])
    objects = [
        G.global_audio(),
        G.scene_changer([comp("BackManager", confirmPanel=ref("QuitCanvas/QuitPanel"),
                              isNeedingConfirmation=True, sceneBefore="",
                              sceneChanger=ref("SceneFlow", "SceneChanger"))]),
        # First-run values for a menu opened without the splash (tests, a restart into it).
        obj("MenuLogic", G.first_run_setup()),
        menu_camera(),
        G.backgrounds([G.arena_shower()]),
        G.arena_physics(),
        showcase,
        ui,
        quit_panel,
        G.ui_sounds(),
        G.fade_canvas(),
    ]
    return {"objects": objects}


# ------------------------------------------------------------------------------ characters
TILE_W, TILE_H, TILE_GAP = 260, 300, 24
LIST_H = 600  # the visible part of a tile list
PREVIEW_X = 3.4  # world x of each side's preview fighter, from the middle
PX_PER_UNIT = 108.0  # at the menu camera's size on the reference canvas


def character_tile(i, c, half, manager, displayer, name_path):
    """One character's tile: its portrait and species title, framed; its button chooses it."""
    path = "%s/List/Viewport/Content/Tile%d" % (half, i)
    v0 = c.variants[0]
    return obj("Tile%d" % i, [
        rect((0.5, 1), (0, -(TILE_GAP + i * (TILE_H + TILE_GAP))), (TILE_W, TILE_H),
             pivot=(0.5, 1)),
        image("art/ui/tile.svg", raycast=True, sliced=True, sliceBorder=40),
        comp("Button", targetGraphic=ref(path, "Image"), **TILE_BUTTON,
             onClick=[call(path, "DuelCharacterSelector", "Select"), G.click_sound()]),
        comp("DuelCharacterSelector", manager=ref(manager, "DuelCharacterSelectorManager"),
             displayer=ref(displayer, "DuelCharacterDisplayer"),
             frame=ref(path + "/Frame", "Image"),
             nameText=ref(path + "/Name", "Text"), nameOutline=ref(path + "/Name", "Outline"),
             charID=i, selectedColor=TILE_ON, originalColor=TILE_OFF,
             displayCharacterNameText=ref(name_path, "Text"),
             displayCharacterNameOutline=ref(name_path, "Outline"),
             unlockable=ref(manager, "Unlockable")),
    ], [
        obj("Frame", [stretch(), image("art/ui/tile_selected.svg", TILE_OFF, sliced=True,
                                       sliceBorder=40)]),
        obj("Portrait", [rect((0.5, 1), (0, -24), (200, 200), pivot=(0.5, 1)),
                         image(v0.portrait, preserveAspect=True)]),
        obj("Name", [rect((0.5, 0), (0, 26), (TILE_W - 16, 50), pivot=(0.5, 0)),
                     text(c.title, 30, v0.color), G.outline(INK, (2, -2))]),
    ])


def selection_half(mode, side, next_path):
    """One side's half of the character page: the scrolling tile list on the outer edge with its
    pager arrows, and over the preview fighter its caption, name and variant arrows."""
    m = roster.MODES[mode]
    half = "SelectUI/Half%d" % side
    manager = half + "/Manager"
    displayer = "Preview/Side%d" % side
    name_path = half + "/FighterName"
    left = side == 1
    edge_x = 40 + (TILE_W + 20) / 2.0 if left else -(40 + (TILE_W + 20) / 2.0)
    edge_anchor = (0, 0.5) if left else (1, 0.5)
    # The preview fighter's x on screen, from the centre of this half (a half is 960 wide).
    cx = (480 - PREVIEW_X * PX_PER_UNIT) * (1 if left else -1)
    chars = roster.characters()
    content_h = TILE_GAP + len(chars) * (TILE_H + TILE_GAP)
    list_path = half + "/List"
    tiles = [character_tile(i, c, half, manager, displayer, name_path)
             for i, c in enumerate(chars)]
    scroll_list = obj("List", [
        rect(edge_anchor, (edge_x, -20), (TILE_W + 20, LIST_H)),
        comp("PageOpener", isVerticalScroll=True, isDuelSelectorMenuScroller=True,
             scrollRect=ref(list_path + "/Viewport", "ScrollView"),
             pageKey="%sScroll" % m["titles"][side - 1], scrollSpeed=6.0),
    ], [
        obj("Viewport", [
            stretch(), image(color="#10202e60", raycast=True),
            comp("ScrollView", content=ref(list_path + "/Viewport/Content", "RectTransform"),
                 horizontal=False, vertical=True, movementType="Elastic",
                 onValueChanged=[call(list_path, "PageOpener", "ChangeSavedScrollValue")]),
        ], [obj("Content", [rect((0, 1), (0, 0), (0, content_h), pivot=(0.5, 1),
                                 anchor_max=(1, 1))], tiles)]),
        icon_button("PagerUp", "up", rect((0.5, 1), (0, 50), (90, 90)),
                    [call(list_path, "PageOpener", "ChangeScrollValue", 1.0)]),
        icon_button("PagerDown", "down", rect((0.5, 0), (0, -50), (90, 90)),
                    [call(list_path, "PageOpener", "ChangeScrollValue", 0.0)]),
    ])
    region = rect((0.5 * (side - 1), 0), (0, 0), (0, 0), anchor_max=(0.5 * side, 1))
    return obj("Half%d" % side, [region], [
        label("Caption", m["captions"][side - 1], 52, rect((0.5, 1), (cx, -200), (520, 70)),
              CREAM, INK),
        obj("FighterName", [rect((0.5, 1), (cx, -290), (330, 80)),
                            text("", 46, CREAM), G.outline(INK, (3, -3)), G.shadow()]),
        icon_button("PrevVariant", "left", rect((0.5, 1), (cx - 215, -290), (100, 100)),
                    [call(manager, "DuelCharacterSelectorManager", "PrevCharacterType")]),
        icon_button("NextVariant", "right", rect((0.5, 1), (cx + 215, -290), (100, 100)),
                    [call(manager, "DuelCharacterSelectorManager", "NextCharacterType")]),
        # Shown until the lock of the character on show answers that it is open.
        obj("Lock", [rect((0.5, 0.5), (cx, -40), (150, 150)), image("art/ui/icon_lock.svg")]),
        scroll_list,
        obj("Manager", [
            comp("DuelCharacterSelectorManager",
                 characterSelectors=[ref("%s/Viewport/Content/Tile%d" % (list_path, i),
                                         "DuelCharacterSelector") for i in range(len(chars))],
                 selectionTitle=m["titles"][side - 1]),
            comp("Unlockable", selectorManager=ref(manager, "DuelCharacterSelectorManager"),
                 locker=[ref(half + "/Lock")], showInitial=True, isCampaignLocker=False,
                 nextButton=ref(next_path)),
        ]),
    ])


def select_scene(mode):
    """A duel mode's character page: the left half picks side 1's fighter, the right half side
    2's; each half previews its pick on a fighter standing in the arena."""
    m = roster.MODES[mode]
    next_path = "SelectUI/NextButton"
    next_button = wide_button("NextButton", "ARENA", rect((1, 1), (-200, -86), (300, 110)),
                              [go(m["arena"])], "#9af08a", interactable=False,
                              focus_first=True)
    ui = obj("SelectUI", [comp("Canvas", sortingOrder=10)],
             top_bar(m["heading"], "Menu", next_button) +
             [selection_half(mode, 1, next_path), selection_half(mode, 2, next_path)])
    objects = [
        G.global_audio(),
        back_key("Menu"),
        # First-run values for a page opened without the splash, before the menus read them.
        obj("FirstRun", G.first_run_setup()),
        menu_camera(),
        G.backgrounds([G.arena_shower()]),
        G.arena_physics(),
        obj("Preview", children=[quiet_preview("Preview/Side1", 1, -PREVIEW_X),
                                 quiet_preview("Preview/Side2", 2, PREVIEW_X)]),
        ui,
        G.ui_sounds(),
        G.fade_canvas(),
    ]
    return {"objects": objects}


# ------------------------------------------------------------------------------ arenas
ARENA_TILE = (340, 250)


def arena_tile(i, key, n):
    path = "ArenaUI/Tiles/Arena%d" % i
    base = "art/arena/%s/" % key
    w, h = ARENA_TILE
    x = (i - (n - 1) / 2.0) * (w + 40)
    return obj("Arena%d" % i, [
        rect((0.5, 1), (x, -190), (w, h), pivot=(0.5, 1)),
        image("art/ui/tile.svg", raycast=True, sliced=True, sliceBorder=40),
        comp("Button", targetGraphic=ref(path, "Image"), **TILE_BUTTON,
             onClick=[call(path, "DuelArenaSelector", "Select"), G.click_sound()]),
        comp("DuelArenaSelector", manager=ref("ArenaUI/Tiles", "DuelArenaSelectorManager"),
             frame=ref(path + "/Frame", "Image"), bgID=i, selectedColor=TILE_ON,
             originalColor=TILE_OFF),
    ], [
        # A small picture of the arena from its own sky and ground drawings.
        obj("Sky", [rect((0.5, 1), (0, -16), (w - 32, h - 96), pivot=(0.5, 1)),
                    image(base + "sky.svg")]),
        obj("Hills", [rect((0.5, 1), (0, -56), (w - 32, h - 136), pivot=(0.5, 1)),
                      image(base + "hills_far.svg")]),
        obj("Ground", [rect((0.5, 0), (0, 80), (w - 32, 34), pivot=(0.5, 0)),
                       image(base + "ground.svg")]),
        obj("Name", [rect((0.5, 0), (0, 18), (w - 16, 56), pivot=(0.5, 0)),
                     text(roster.arena_name(key).upper(), 30, CREAM), G.outline(INK, (2, -2))]),
        obj("Frame", [stretch(), image("art/ui/tile_selected.svg", TILE_OFF, sliced=True,
                                       sliceBorder=40)]),
    ])


# The computer's difficulties as the arena page offers them (presets of templates/ai/presets).
DIFFICULTIES = [("easy", "EASY"), ("normal", "NORMAL"), ("hard", "HARD"), ("boss", "BOSS")]


def difficulty_row():
    """How well the computer plays: arrows either side of the chosen difficulty's name."""
    path = "ArenaUI/Difficulty"
    return obj("Difficulty", [
        rect((0.5, 0), (0, 120), (760, 120)),
        image("art/ui/tile.svg", "#ffffffd0", sliced=True, sliceBorder=40),
        comp("DifficultyChoice", difficulties=[d for d, _ in DIFFICULTIES],
             labels=[l for _, l in DIFFICULTIES], label=ref(path + "/Value", "Text")),
    ], [
        label("Caption", "COMPUTER", 40, rect((0, 0.5), (110, 0), (220, 70)), CREAM, INK),
        icon_button("Easier", "left", rect((0.5, 0.5), (-60, 0), (100, 100)),
                    [call(path, "DifficultyChoice", "Previous"), G.click_sound()]),
        label("Value", "NORMAL", 46, rect((0.5, 0.5), (110, 0), (240, 80)), CREAM, INK),
        icon_button("Harder", "right", rect((0.5, 0.5), (280, 0), (100, 100)),
                    [call(path, "DifficultyChoice", "Next"), G.click_sound()]),
    ])


def arena_scene(mode):
    """A duel mode's arena page: a tile per arena; the chosen one fills the screen behind, with
    the two chosen fighters standing in it."""
    m = roster.MODES[mode]
    arenas = G.ARENAS
    fight = wide_button("FightButton", "FIGHT!", rect((1, 1), (-200, -86), (300, 110)),
                        [go(m["fight"])], "#ffb060", focus_first=True)
    tiles = obj("Tiles", [
        stretch(),
        comp("DuelArenaSelectorManager",
             bgSelectors=[ref("ArenaUI/Tiles/Arena%d" % i, "DuelArenaSelector")
                          for i in range(len(arenas))],
             bgPreparer=ref("Backgrounds", "BackgroundPreparer"),
             selectionTitle=roster.ARENA_TITLE),
    ], [arena_tile(i, a, len(arenas)) for i, a in enumerate(arenas)])
    ui = obj("ArenaUI", [comp("Canvas", sortingOrder=10)],
             top_bar("CHOOSE THE ARENA", m["select"], fight) + [tiles] +
             ([difficulty_row()] if mode != "2p" else []))
    titles = m["titles"]
    fighters = obj("Fighters", [
        comp("DuelCharacterShower", displayer=ref("Fighters/Side1", "DuelCharacterDisplayer"),
             selectionTitle=titles[0])], [
        quiet_preview("Fighters/Side1", 1, -4.2), quiet_preview("Fighters/Side2", 2, 4.2),
        obj("Shower2", [comp("DuelCharacterShower",
                             displayer=ref("Fighters/Side2", "DuelCharacterDisplayer"),
                             selectionTitle=titles[1])])])
    objects = [
        G.global_audio(),
        back_key(m["select"]),
        obj("FirstRun", G.first_run_setup()),
        menu_camera(),
        G.backgrounds(),
        G.arena_physics(),
        fighters,
        ui,
        G.ui_sounds(),
        G.fade_canvas(),
    ]
    return {"objects": objects}


# ------------------------------------------------------------------------------ settings
def volume_row(base, name, icon, caption, y, music):
    path = "%s/%s" % (base, name)
    slider = path + "/Slider"
    return obj(name, [rect((0.5, 0.5), (0, y), (1000, 110))], [
        obj("Icon", [rect((0, 0.5), (60, 0), (96, 96)), image("art/ui/icon_%s.svg" % icon)]),
        label("Caption", caption, 40, rect((0, 0.5), (130, 0), (260, 60), pivot=(0, 0.5)),
              CREAM, INK, align="MiddleLeft"),
        obj("Slider", [
            rect((0, 0.5), (400, 0), (440, 48), pivot=(0, 0.5)),
            image("art/ui/slider_track.svg", raycast=True, sliced=True, sliceBorder=20),
            comp("Slider", minValue=0, maxValue=1, value=0.7 if not music else 0.55,
                 fillRect=ref(slider + "/FillArea/Fill", "RectTransform"),
                 handleRect=ref(slider + "/HandleArea/Handle", "RectTransform")),
        ], [
            obj("FillArea", [stretch()], [
                obj("Fill", [rect((0, 0), (0, 0), (0, 0), anchor_max=(0.5, 1)),
                             image("art/ui/slider_fill.svg", GOLD, sliced=True,
                                   sliceBorder=20)])]),
            obj("HandleArea", [stretch()], [
                obj("Handle", [rect((0.5, 0), (0, 0), (72, 0), anchor_max=(0.5, 1)),
                               image("art/ui/slider_handle.svg", preserveAspect=True)])]),
        ]),
        label("Percent", "", 40, rect((1, 0.5), (-70, 0), (140, 60)), GOLD, INK),
        obj("Setting", [comp("MusicSettings", volumeSlider=ref(slider, "Slider"),
                             volumeText=ref(path + "/Percent", "Text"), isMusicSetting=music)]),
    ])


def camera_row(base, y):
    path = "%s/CameraRow" % base
    button = path + "/Toggle"
    return obj("CameraRow", [rect((0.5, 0.5), (0, y), (1000, 110))], [
        obj("Icon", [rect((0, 0.5), (60, 0), (96, 96)), image("art/ui/icon_camera.svg")]),
        label("Caption", "CAMERA", 40, rect((0, 0.5), (130, 0), (260, 60), pivot=(0, 0.5)),
              CREAM, INK, align="MiddleLeft"),
        G.button("Toggle", rect((0, 0.5), (620, 0), (440, 100)), "art/ui/button_white.svg",
                 [call(path + "/Setting", "ButtonSetting", "ChangeSetting")], sliced=True,
                 children=[label("Label", "", 40, stretch())]),
        obj("Setting", [comp("ButtonSetting", settingButton=ref(button, "Button"),
                             buttonText=ref(button + "/Label", "Text"),
                             settingTrueColor=CAMERA_HEAD, settingFalseColor=CAMERA_BODY,
                             enabledText="FOLLOW HEAD", disabledText="FOLLOW BODY",
                             settingKey="CameraMovement", highlightedSaturationChange=0.15,
                             pressedHueChange=0.2)]),
    ])


def settings_rows(base, top):
    """The music and effect volumes and the camera mode, from `top` down."""
    return [volume_row(base, "MusicRow", "music", "MUSIC", top, True),
            volume_row(base, "EffectsRow", "sound", "EFFECTS", top - 130, False),
            camera_row(base, top - 260)]


def pause_settings_page(base, view=0):
    """The settings the pause panel opens over a fight: volumes and camera, the touch controls
    page (on the fight's own layouts, `view`), and the way back."""
    return obj("SettingsPage", [stretch()], [
        label("Title", "SETTINGS", 80, rect((0.5, 0.5), (0, 250), (740, 110)), GOLD),
    ] + settings_rows(base + "/SettingsPage", 120) + [
        G.menu_button("DoneButton", "DONE", -240, [show(base + "/SettingsPage", False),
                                                   show(base + "/Main", True)], "#9af08a"),
        controls_button(rect((0.5, 0.5), (430, -240), (270, 110)), base + "/SettingsPage",
                        view, [call("SceneFlow", "BackManager", "Hide")]),
    ], active=False)


def controls_button(rt, parent, view, before=(), return_scene=""):
    """The way to the touch controls page (ControlsOpener on the button itself), which comes
    back to `return_scene`, or to the scene the button is in."""
    path = parent + "/ControlsButton"
    b = wide_button("ControlsButton", "CONTROLS", rt,
                    list(before) + [call(path, "ControlsOpener", "Open")], "#8fd3ff", 44)
    b["components"].append(comp("ControlsOpener", returnScene=return_scene, view=view,
                                sceneChanger=ref("SceneFlow", "SceneChanger")))
    return b


def settings_scene():
    base = "SettingsUI/Page"
    reset = "SettingsUI/ResetPanel"
    page = obj("Page", [stretch()], [
        obj("Box", [rect((0.5, 0.5), (0, -40), (1160, 820)),
                    image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
    ] + settings_rows(base, 250) + [
        wide_button("StoreButton", "STORE PAGE", rect((0.5, 0.5), (-250, -180), (440, 110)),
                    [call("SceneFlow", "BackManager", "OpenUrl", "")], "#9af08a", 40),
        wide_button("ResetButton", "RESET PROGRESS", rect((0.5, 0.5), (250, -180), (440, 110)),
                    [show(reset, True)], "#ffb3a8", 40),
        controls_button(rect((0.5, 0.5), (0, -375), (440, 100)), base, 0, return_scene="Settings"),
        label("Note", "Reset progress clears the campaign, unlocks, records and duel choices;"
              " volumes, camera and controls stay.", 24, rect((0.5, 0.5), (0, -290), (1100, 40)), CREAM,
              INK),
    ])
    reset_panel = obj("ResetPanel", [stretch()], [
        G.dim(),
        obj("Box", [rect((0.5, 0.5), (0, 20), (860, 520)),
                    image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
        label("Title", "RESET ALL PROGRESS?", 62, rect((0.5, 0.5), (0, 190), (840, 90)), GOLD),
        label("Ask", "This cannot be undone.", 36, rect((0.5, 0.5), (0, 120), (840, 60))),
        G.menu_button("YesButton", "RESET", -10,
                      [call("SceneFlow", "ProgressReset", "ResetProgress"), show(reset, False)],
                      "#ffb3a8"),
        G.menu_button("NoButton", "KEEP", -160, [show(reset, False)], "#9af08a"),
    ], active=False)
    ui = obj("SettingsUI", [comp("Canvas", sortingOrder=10)],
             top_bar("SETTINGS", "Menu") + [page, reset_panel])
    flow = G.scene_changer([
        comp("BackManager", isNeedingConfirmation=False, sceneBefore="Menu",
             sceneChanger=ref("SceneFlow", "SceneChanger")),
        *G.first_run_setup(),
        comp("ProgressReset"),
    ])
    objects = [G.global_audio(), flow, menu_camera(), G.backgrounds([G.arena_shower()]), ui,
               G.ui_sounds(), G.fade_canvas()]
    return {"objects": objects}


# ------------------------------------------------------------------------------ output
def own_scenes():
    """The scenes this module writes, by name, with their builders."""
    out = {"Splash": splash_scene, "Settings": settings_scene}
    for mode, m in roster.MODES.items():
        out[m["select"]] = (lambda md: lambda: select_scene(md))(mode)
        out[m["arena"]] = (lambda md: lambda: arena_scene(md))(mode)
    out["Menu"] = menu_scene
    return out


def write_all(write):
    for name, build in own_scenes().items():
        write(os.path.join(G.SCENES, name + ".json"), build())
