"""The training lab "Lab": the player's fighter against a dummy in the chosen arena, with the
lab's controls over the fight: a row of quick buttons (pause, one frame on, the speeds, the
hitbox view, reset, refill), a readout of the last blow, and an options panel (under the pause
icon) holding every control, the dummy's mode and difficulty and the dummy's recording. The
fighters and the arena are chosen on the lab's own pages of the duel menus (roster.MODES["lab"]).
Written by gen_scenes.py (which calls write_all) before the title menu, which lists it once it
exists.

Layout: reference pixels of a 1920x1080 canvas (origin at each rect's anchor, y up).
"""

import os

import fight_feedback
import gen_scenes as G
import menu_scenes as M
import roster
from gen_scenes import call, comp, image, label, obj, rect, ref

CREAM, INK, GOLD = G.CREAM, G.INK, G.GOLD
MODE = roster.MODES["lab"]
LOGIC = "LabLogic"
PANEL = "HUD/Options"
TOOL_W, TOOL_H, TOOL_GAP = 190, 84, 14
TOOL_Y = -395  # the quick row, under the health bars and their combo counters

# The dummy's modes in LabDummy's order, and the computer's difficulties (AI presets).
DUMMY_MODES = ["STAND", "SHIELD", "JUMP", "COMPUTER", "PLAYBACK"]
DIFFICULTIES = M.DIFFICULTIES


def lab(op, arg=None):
    return call(LOGIC, "LabManager", op, arg)


def dummy(op):
    return call(LOGIC, "LabDummy", op)


def quick_row():
    """The buttons used all the time, in one row: name, caption, binding."""
    tools = [("PauseTool", "PAUSE", lab("TogglePause")),
             ("StepTool", "STEP", lab("StepFrame")),
             ("QuarterTool", "0.25x", lab("SetSpeed", 0.25)),
             ("HalfTool", "0.5x", lab("SetSpeed", 0.5)),
             ("FullTool", "1x", lab("SetSpeed", 1.0)),
             ("HitboxTool", "HITBOXES", call(LOGIC, "HitboxOverlay", "Toggle")),
             ("ResetTool", "RESET", lab("Reset")),
             ("RefillTool", "REFILL", lab("Refill"))]
    n = len(tools)
    x0 = -(n - 1) * (TOOL_W + TOOL_GAP) / 2.0
    return obj("Tools", [G.stretch()], [
        M.wide_button(name, caption, rect((0.5, 1), (x0 + i * (TOOL_W + TOOL_GAP), TOOL_Y),
                                          (TOOL_W, TOOL_H)), [binding], size=28)
        for i, (name, caption, binding) in enumerate(tools)])


def stepper(name, caption, y, value, prev, nxt):
    """A caption, and arrows either side of a value."""
    path = "%s/%s" % (PANEL, name)
    return obj(name, [rect((0.5, 0.5), (0, y), (900, 110))], [
        label("Caption", caption, 40, rect((0, 0.5), (150, 0), (300, 70)), CREAM, INK),
        M.icon_button("Prev", "left", rect((0.5, 0.5), (-20, 0), (100, 100)), [prev]),
        label("Value", value, 44, rect((0.5, 0.5), (170, 0), (300, 80)), GOLD, INK),
        M.icon_button("Next", "right", rect((0.5, 0.5), (360, 0), (100, 100)), [nxt]),
    ])


def options_panel():
    """Every control of the lab as a button, over a backdrop (so keys and a pad navigate it)."""
    def wide(name, caption, x, y, binding, tint="#ffffff", w=420):
        return M.wide_button(name, caption, rect((0.5, 0.5), (x, y), (w, 100)), [binding], tint, 38)
    return obj("Options", [G.stretch()], [
        G.dim(),
        obj("Box", [rect((0.5, 0.5), (0, 0), (1180, 960)),
                    image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
        label("Title", "TRAINING LAB", 70, rect((0.5, 0.5), (0, 400), (900, 100)), GOLD),
        stepper("Mode", "DUMMY", 280, DUMMY_MODES[0], dummy("PreviousMode"), dummy("NextMode")),
        stepper("Difficulty", "COMPUTER", 165, "NORMAL", dummy("PreviousDifficulty"),
                dummy("NextDifficulty")),
        wide("RecordButton", "RECORD DUMMY", -230, 45, dummy("Record"), "#ffb3a8"),
        wide("AutoRefillButton", "AUTO REFILL ON", 230, 45, lab("ToggleAutoRefill")),
        wide("ResetButton", "RESET", -230, -70, lab("Reset")),
        wide("RefillButton", "REFILL", 230, -70, lab("Refill")),
        wide("FightersButton", "FIGHTERS", -230, -185, lab("GoTo", MODE["select"]), "#8fd3ff"),
        wide("ArenaButton", "ARENA", 230, -185, lab("GoTo", MODE["arena"]), "#8fd3ff"),
        label("Hint", "Record: you steer the dummy for up to 10 s; then it does it again and"
              " again.", 26, rect((0.5, 0.5), (0, -270), (1100, 40)), CREAM, INK),
        wide("DoneButton", "DONE", -230, -370, lab("ToggleOptions"), "#9af08a"),
        wide("MenuButton", "MENU", 230, -370, lab("Leave"), "#ffb3a8"),
    ], active=False)


def hud():
    top = [label("Heading", "TRAINING", 46, rect((0.5, 1), (0, -170), (420, 60)), GOLD, INK),
           label("DummyMode", DUMMY_MODES[0], 34, rect((0.5, 1), (0, -228), (420, 50)), CREAM,
                 INK),
           label("Speed", "1x", 34, rect((0.5, 1), (0, -276), (420, 46)), CREAM, INK),
           label("Readout", "", 34, rect((0.5, 1), (0, -480), (1600, 56)), CREAM, INK)]
    # The pause icon opens the options panel here (the touch layouts move it like a duel's).
    options = G.button("PauseButton", rect((0.5, 1), (0, -80), (112, 112)),
                       "art/ui/icon_pause.svg", [lab("ToggleOptions")])
    return obj("HUD", [comp("Canvas", sortingOrder=10)],
               [G.health_bar(1), G.health_bar(2), G.controls("Controls"), options, quick_row()] +
               top + [options_panel()])


def fighters():
    """Both rosters, hidden, with the showers putting the lab's picks on stage and the loaders
    wiring them in: the player's to the touch controls, keys and camera; the dummy on the far
    side, its computer opponent switched off until the lab asks for it."""
    titles = MODE["titles"]
    own = {"DinoControl": {"container": ref("FightContainer", "Transform")}}
    sides, showers = [], []
    for side, x in ((1, -3.6), (2, 3.6)):
        holder = "Fighters/Side%d" % side
        kids, displayer = G.side_roster(holder, side, x, own)
        sides.append(obj("Side%d" % side, [displayer], kids))
        loader = dict(isMainCharacter=side == 1, isSecondaryCharacter=side == 2, enableAi=False,
                      enableAiAttack=True, enableAiFullAggressive=False,
                      barManager=ref("HUD/Bar%d" % side, "HPBarManager"),
                      characterLayer=["Hero%d" % side],
                      characterTargetLayers=["Hero%d" % (3 - side)])
        if side == 1:
            loader["joystickController"] = ref("HUD/Controls/StickArea", "JoystickController")
            loader["camFollow"] = ref("Main Camera", "CameraFollow")
        showers.append(obj("Shower%d" % side, [
            comp("DuelCharacterShower", displayer=ref(holder, "DuelCharacterDisplayer"),
                 selectionTitle=titles[side - 1]),
            comp("CharacterLoader", duelCharShower=ref("Fighters/Shower%d" % side,
                                                       "DuelCharacterShower"), **loader)]))
    return obj("Fighters", children=sides + showers)


def camera():
    cam = G.camera(False)
    for c in cam["components"]:
        c.pop("gameManager", None)  # one followed fighter: no pair to frame
    return cam


def logic():
    return obj(LOGIC, [
        comp("LabManager", playerShower=ref("Fighters/Shower1", "DuelCharacterShower"),
             dummyShower=ref("Fighters/Shower2", "DuelCharacterShower"),
             dummy=ref(LOGIC, "LabDummy"), overlay=ref(LOGIC, "HitboxOverlay"),
             sceneChanger=ref("SceneFlow", "SceneChanger"), leaveScene="Menu",
             optionsPanel=ref(PANEL), autoRefill=True, refillDelay=1.0, reviveDelay=2.0,
             pauseText=ref("HUD/Tools/PauseTool/Label", "Text"), pauseCaption="PAUSE",
             playCaption="PLAY", speedText=ref("HUD/Speed", "Text"),
             refillText=ref(PANEL + "/AutoRefillButton/Label", "Text"),
             refillOnCaption="AUTO REFILL ON", refillOffCaption="AUTO REFILL OFF",
             readout=ref("HUD/Readout", "Text"), readoutEmpty="Land a blow to see it here"),
        comp("LabDummy", modeLabels=DUMMY_MODES, difficulties=[d for d, _ in DIFFICULTIES],
             difficultyLabels=[l for _, l in DIFFICULTIES], difficultyKey="DuelDifficulty",
             playerControls=ref("HUD/Controls/StickArea", "JoystickController"),
             modeTexts=[ref("HUD/DummyMode", "Text"), ref(PANEL + "/Mode/Value", "Text")],
             difficultyText=ref(PANEL + "/Difficulty/Value", "Text"),
             recordText=ref(PANEL + "/RecordButton/Label", "Text"),
             recordCaption="RECORD DUMMY", stopCaption="STOP RECORDING", jumpBurst=0.35,
             jumpPeriod=1.2),
        comp("HitboxOverlay", shown=False, hitColor="#ff2e38", hurtColor="#4dff73e6",
             lineWidth=4.0, caption=ref("HUD/Tools/HitboxTool/Label", "Text"),
             onCaption="HIDE BOXES", offCaption="HITBOXES"),
    ])


def lab_scene():
    objects = [
        G.global_audio(),
        G.scene_changer(),
        # First, so the lab's session holds the store before anything in the scene writes.
        logic(),
        # First-run values for a lab opened on a new store (its session's copy takes them).
        obj("FirstRun", G.first_run_setup()),
        G.ai_presets(),
        obj("Input", [comp("KeyboardController", player=1,
                           joystick=ref("HUD/Controls/StickArea", "JoystickController"))]),
        camera(),
        fight_feedback.feedback_object(),
        G.backgrounds([G.arena_shower()]),
        G.arena_physics(),
        fighters(),
        obj("FightContainer"),
        hud(),
        G.ui_sounds(),
        G.fade_canvas(),
    ]
    return {"objects": objects}


def own_scenes():
    return {"Lab": lab_scene}


def write_all(write):
    for name, build in own_scenes().items():
        write(os.path.join(G.SCENES, name + ".json"), build())
