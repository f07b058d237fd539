"""The "Replays" page: the saved replays a page of rows at a time, each row playing its replay,
each with a star button that keeps it past the newest twenty. Written by gen_scenes.py (which
calls write_all) before the title menu, which lists it once it exists.

Layout: reference pixels of a 1920x1080 canvas (origin at each rect's anchor, y up).
"""

import os

import gen_scenes as G
import menu_scenes as M
from gen_scenes import call, comp, label, obj, rect, ref, stretch

CREAM, INK, GOLD = G.CREAM, G.INK, G.GOLD
ROWS = 6
ROW_STEP = 112
LIST = "ReplayUI/List"
PAGE = "ReplayLogic"


def row(i):
    y = 250 - i * ROW_STEP
    return obj("Row%d" % i, [rect((0.5, 0.5), (0, y), (1640, ROW_STEP - 14))], [
        G.button("Play", rect((0, 0.5), (0, 0), (1420, ROW_STEP - 14), pivot=(0, 0.5)),
                 "art/ui/button.svg", [call(PAGE, "ReplayList", "Play", i)], sliced=True,
                 focus_first=i == 0,
                 children=[label("Label", "", 28, stretch(), CREAM, INK)]),
        G.button("Star", rect((1, 0.5), (0, 0), (200, ROW_STEP - 14), pivot=(1, 0.5)),
                 "art/ui/button.svg", [call(PAGE, "ReplayList", "ToggleStar", i)], "#ffe08a",
                 sliced=True, children=[label("Label", "KEEP", 34, stretch(), CREAM, INK)]),
    ])


def replays_scene():
    pager = [
        M.wide_button("PrevButton", "<", rect((0.5, 0), (-260, 150), (140, 100)),
                      [call(PAGE, "ReplayList", "Page", -1)], size=56),
        label("PageLabel", "1 / 1", 40, rect((0.5, 0), (0, 150), (300, 80)), GOLD, INK),
        M.wide_button("NextButton", ">", rect((0.5, 0), (260, 150), (140, 100)),
                      [call(PAGE, "ReplayList", "Page", 1)], size=56),
    ]
    ui = obj("ReplayUI", [comp("Canvas", sortingOrder=10)], M.top_bar("REPLAYS", "Menu") + [
        obj("List", [stretch()], [row(i) for i in range(ROWS)]),
        label("Message", "", 34, rect((0.5, 0), (0, 60), (1700, 70)), CREAM, INK),
        label("Hint", "Tap a fight to watch it. KEEP saves it past the newest twenty.", 26,
              rect((0.5, 1), (0, -170), (1500, 44)), CREAM, INK),
    ] + pager)
    logic = obj("ReplayLogic", [comp(
        "ReplayList", rows=[ref("%s/Row%d" % (LIST, i)) for i in range(ROWS)],
        message=ref("ReplayUI/Message", "Text"), pageLabel=ref("ReplayUI/PageLabel", "Text"),
        returnScene="Replays", arenas=ref("Backgrounds", "BackgroundPreparer")),
        *G.first_run_setup()])
    objects = [G.global_audio(), M.back_key("Menu"), M.menu_camera(),
               G.backgrounds([G.arena_shower()]), ui, logic, G.ui_sounds(), G.fade_canvas()]
    return {"objects": objects}


def own_scenes():
    return {"Replays": replays_scene}


def write_all(write):
    for name, build in own_scenes().items():
        write(os.path.join(G.SCENES, name + ".json"), build())
