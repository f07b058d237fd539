"""The "Controls" page: the touch controls of one player, or of two players sharing the screen,
laid over a still fight for the player to move, resize and save (ControlsEditor). Written by
gen_scenes.py (which calls write_all).

Layout: reference pixels of a 1920x1080 canvas. The controls' own places come from the saved
layouts when the page opens; the rects written here are only where they wait until then.
"""

import os

import gen_scenes as G
import menu_scenes as M
import roster
from gen_scenes import call, comp, image, label, obj, rect, ref, stretch

CREAM, INK, GOLD = G.CREAM, G.INK, G.GOLD
UI = "ControlsUI"
EDITOR = UI + "/Editor"
TOOLBAR = UI + "/Toolbar"

# In the order of the layouts' controls (TouchControl): name, picture. The two players' halves
# have no pause button of their own.
CONTROLS = [("Stick", "art/ui/joystick_base.svg"), ("HitUp", "art/ui/btn_head.svg"),
            ("HitDown", "art/ui/btn_foot.svg"), ("HitLeft", "art/ui/btn_hand.svg"),
            ("HitRight", "art/ui/btn_tail.svg"), ("Skill", "art/ui/btn_skill.svg"),
            ("Pause", "art/ui/icon_pause.svg")]
# The layouts (TouchLayoutKind) and the page region each is drawn in.
ONE_PLAYER, LEFT_HALF, RIGHT_HALF = 0, 1, 2


def edit(op, arg=None):
    return call(EDITOR, "ControlsEditor", op, arg)


def control(path, index, layout):
    """One control as the editor shows it: its picture (a button the keys can pick up) with a
    corner handle to drag for its size."""
    name, sprite = CONTROLS[index]
    kids = []
    if name == "Stick":
        kids.append(obj("Knob", [rect((0.265, 0.265), (0, 0), (0, 0), anchor_max=(0.735, 0.735)),
                                 image("art/ui/joystick_knob.svg")]))
    if name == "Skill":
        kids.append(obj("Ring", [G.around(0.063), image("art/ui/skill_ring.svg", GOLD)]))
    # The handle sits in the control's top-right corner, where a press resizes it.
    kids.append(obj("Corner", [rect((1, 1), (-6, -6), (34, 34), pivot=(1, 1)),
                               image(color=GOLD)], [
        obj("Edge", [rect((0, 0), (3, 3), (-6, -6), anchor_max=(1, 1)), image(color=INK)]),
        obj("Mark", [rect((0, 0), (8, 8), (-16, -16), anchor_max=(1, 1)), image(color=GOLD)]),
    ]))
    tint = "#ffffffd0" if name == "Stick" else "#ffffff"
    b = G.button(name, rect((0.5, 0.5), (0, 0), (160, 160)), sprite,
                 [edit("Grab", layout * 10 + index)], tint, children=kids)
    return b


def controls(path, layout):
    count = len(CONTROLS) if layout == ONE_PLAYER else len(CONTROLS) - 1
    return [control(path, i, layout) for i in range(count)]


def paths(path, layout):
    count = len(CONTROLS) if layout == ONE_PLAYER else len(CONTROLS) - 1
    return [ref(path + "/" + CONTROLS[i][0]) for i in range(count)]


def half(name, side):
    """One player's half of a shared screen: its name, its own mirror, its controls."""
    path = UI + "/TwoPlayers/" + name
    x0 = 0.5 * (side - 1)
    return obj(name, [rect((x0, 0), (0, 0), (0, 0), anchor_max=(x0 + 0.5, 1))], [
        label("Player", "PLAYER %d" % side, 40, rect((0.5, 0), (0, 800), (420, 60)), GOLD, INK),
        M.wide_button("MirrorButton", "MIRROR", rect((0.5, 0), (0, 700), (300, 90)),
                      [edit("Mirror", side)], "#ffffff", 36),
    ] + controls(path, side))


def toggle(name, x, y, key, on_text, off_text, on_colour, off_colour):
    path = "%s/%s" % (TOOLBAR, name)
    return obj(name, [rect((0.5, 0.5), (x, y), (390, 76))], [
        G.button("Toggle", stretch(), "art/ui/button_white.svg",
                 [call(path + "/Setting", "ButtonSetting", "ChangeSetting")], sliced=True,
                 children=[label("Label", "", 32, stretch())]),
        obj("Setting", [comp("ButtonSetting", settingButton=ref(path + "/Toggle", "Button"),
                             buttonText=ref(path + "/Toggle/Label", "Text"),
                             settingTrueColor=on_colour, settingFalseColor=off_colour,
                             enabledText=on_text, disabledText=off_text, settingKey=key,
                             highlightedSaturationChange=0.15, pressedHueChange=0.2)]),
    ])


def opacity_row(y):
    path = TOOLBAR + "/Opacity"
    slider = path + "/Slider"
    return obj("Opacity", [rect((0.5, 0.5), (0, y), (800, 60))], [
        label("Caption", "OPACITY", 34, rect((0, 0.5), (20, 0), (240, 50), pivot=(0, 0.5)),
              CREAM, INK, align="MiddleLeft"),
        obj("Slider", [
            rect((0, 0.5), (270, 0), (500, 44), pivot=(0, 0.5)),
            image("art/ui/slider_track.svg", raycast=True, sliced=True, sliceBorder=20),
            comp("Slider", minValue=0.25, maxValue=1, value=0.85,
                 fillRect=ref(slider + "/FillArea/Fill", "RectTransform"),
                 handleRect=ref(slider + "/HandleArea/Handle", "RectTransform"),
                 onValueChanged=[edit("SetOpacity", 0.0)]),
        ], [
            obj("FillArea", [stretch()], [
                obj("Fill", [rect((0, 0), (0, 0), (0, 0), anchor_max=(0.5, 1)),
                             image("art/ui/slider_fill.svg", GOLD, sliced=True,
                                   sliceBorder=20)])]),
            obj("HandleArea", [stretch()], [
                obj("Handle", [rect((0.5, 0), (0, 0), (64, 0), anchor_max=(0.5, 1)),
                               image("art/ui/slider_handle.svg", preserveAspect=True)])]),
        ]),
    ])


def toolbar():
    """The page's own controls, in the middle of the screen where no control sits by default."""
    wb = M.wide_button
    kids = [
        obj("Box", [stretch(), image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
        label("Title", "CONTROLS", 54, rect((0.5, 0.5), (0, 240), (800, 70)), GOLD, INK),
        label("View", "ONE PLAYER", 28, rect((0.5, 0.5), (0, 195), (800, 40)), CREAM, INK),
        wb("OnePlayerTab", "ONE PLAYER", rect((0.5, 0.5), (-205, 135), (390, 76)),
           [edit("ShowView", 0)], "#ffe08a", 34),
        wb("TwoPlayersTab", "TWO PLAYERS", rect((0.5, 0.5), (205, 135), (390, 76)),
           [edit("ShowView", 1)], "#ffe08a", 34),
        opacity_row(62),
        wb("MirrorButton", "MIRROR FOR LEFT HAND", rect((0.5, 0.5), (-205, -15), (390, 76)),
           [edit("Mirror", -1)], "#ffffff", 28),
        wb("ResetButton", "RESET TO DEFAULT", rect((0.5, 0.5), (205, -15), (390, 76)),
           [edit("ResetView")], "#ffb3a8", 30),
        toggle("StickRow", -205, -97, "FloatingStick", "STICK: FLOATING", "STICK: FIXED",
               "#9af08a", "#8fd3ff"),
        toggle("RumbleRow", 205, -97, "Rumble", "RUMBLE: ON", "RUMBLE: OFF", "#f2a23a",
               "#b0b0b0"),
        wb("CancelButton", "CANCEL", rect((0.5, 0.5), (-205, -180), (390, 76)),
           [edit("Cancel")], "#ffb3a8", 34),
        wb("SaveButton", "SAVE", rect((0.5, 0.5), (205, -180), (390, 76)), [edit("Save")],
           "#9af08a", 34, focus_first=True),
        label("TouchHint", "Drag to move; pinch, or drag the gold corner, to resize", 24,
              rect((0.5, 0.5), (0, -245), (820, 40)), CREAM, INK),
        # While the keys hold a control, over the touch hint.
        obj("KeyHint", [rect((0.5, 0.5), (0, -245), (840, 44)), image(color=INK)], [
            label("Label", "ARROWS MOVE   Q / E SIZE   ENTER DONE", 26, stretch(), GOLD, INK),
        ], active=False),
    ]
    return obj("Toolbar", [rect((0.5, 0.5), (0, 130), (860, 570))], kids)


def still_bar(side):
    """A health bar as the fight draws it, full, bound to no fighter."""
    bar = G.health_bar(side)
    bar["components"] = [c for c in bar["components"] if c["type"] != "HPBarManager"]
    frame = next(c for c in bar["children"] if c["name"] == "Frame")
    for part in frame["children"]:
        if part["name"] == "Portrait":  # a picture only a fighter gives it
            part["active"] = False
    return bar


def still_fight():
    """A fight as it stands before the first blow: the chosen arena, the two duel fighters at
    their marks, both health bars."""
    titles = roster.MODES["vs"]["titles"]
    fighters = obj("Fighters", [
        comp("DuelCharacterShower", displayer=ref("Fighters/Side1", "DuelCharacterDisplayer"),
             selectionTitle=titles[0])], [
        M.quiet_preview("Fighters/Side1", 1, -3.6), M.quiet_preview("Fighters/Side2", 2, 3.6),
        obj("Shower2", [comp("DuelCharacterShower",
                             displayer=ref("Fighters/Side2", "DuelCharacterDisplayer"),
                             selectionTitle=titles[1])])])
    camera = obj("Main Camera", [comp("Camera", orthographicSize=5.2, backgroundColor=G.SKY)],
                 tag="MainCamera", position=[0, 3.3, -10])
    bars = obj("HUD", [comp("Canvas", sortingOrder=5)], [still_bar(1), still_bar(2)])
    return [camera, G.backgrounds([G.arena_shower()]), G.arena_physics(), fighters, bars]


def controls_scene():
    one = UI + "/OnePlayer"
    two = UI + "/TwoPlayers"
    editor = obj("Editor", [
        stretch(),
        comp("ControlsEditor", sceneChanger=ref("SceneFlow", "SceneChanger"),
             fallbackScene="Settings",
             onePlayer=paths(one, ONE_PLAYER), leftHalf=paths(two + "/Left", LEFT_HALF),
             rightHalf=paths(two + "/Right", RIGHT_HALF),
             onePlayerView=ref(one), twoPlayerView=ref(two),
             viewCaption=ref(TOOLBAR + "/View", "Text"),
             opacitySlider=ref(TOOLBAR + "/Opacity/Slider", "Slider"),
             keyHint=ref(TOOLBAR + "/KeyHint")),
    ])
    # The controls come after the toolbar, so they draw over it and a finger always finds them.
    ui = obj(UI, [comp("Canvas", sortingOrder=10)], [
        editor,
        toolbar(),
        obj("OnePlayer", [stretch()], controls(one, ONE_PLAYER)),
        obj("TwoPlayers", [stretch()], [
            obj("Middle", [rect((0.5, 0), (0, 0), (6, 0), anchor_max=(0.5, 1)),
                           image(color="#1b1a2e80")]),
            half("Left", 1), half("Right", 2)], active=False),
    ])
    flow = G.scene_changer([*G.first_run_setup()])
    objects = [G.global_audio(), flow] + still_fight() + [ui, G.ui_sounds(), G.fade_canvas()]
    return {"objects": objects}


def write_all(write):
    write(os.path.join(G.SCENES, "Controls.json"), controls_scene())
