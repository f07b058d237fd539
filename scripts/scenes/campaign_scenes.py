"""The campaign: the level page, the preparation scene with every level's record, and the
single-enemy fight. Written by gen_scenes.py (which calls write_all).

The fifty levels are data (LEVELS below, built from CAMPAIGNS and the difficulty tables): a
level names its fight scene, its opponent (an index into the fight scene's opponent list) and
its arena. Ten consecutive levels form one campaign, whose last level is its boss.
"""

import os

import gen_scenes as G
import roster
from gen_scenes import call, comp, image, label, obj, rect, ref, stretch, text

CREAM, INK, GOLD = G.CREAM, G.INK, G.GOLD
LOCKED_GREY = "#8a8a8a"

# ------------------------------------------------------------------------------ the levels
# Each campaign: its title, its music theme (content/music/campaign_<theme>.json) and the
# arena it is fought in. An arena not drawn yet falls back to the first one, so a new arena
# folder slots in by naming it here.
CAMPAIGNS = [
    ("FERN VALLEY", "jungle", "jungle"),
    ("ASH RIDGE", "volcano", "volcano_dusk"),
    ("DUNE SEA", "desert", "desert"),
    ("FROST STEPPE", "tundra", "tundra"),
    ("REEF LAGOON", "lagoon", "lagoon"),
]
LEVELS_PER_CAMPAIGN = 10
CHARNAME = "Hero"  # the campaign fighter's costume is stored under "HeroSelected"

# Opponent strength by campaign (tier). Health, strike and guard of the opponent's template are
# scaled; the computer's settings are set outright. Tier 0 is the first campaign: an opponent
# that strikes rarely and falls to a new player's first flurries.
# The computer's difficulty (templates/ai/presets) rises with the tiers; the tier's own numbers
# stand in for the opponent's personality, so the climb stays as tuned.
TIERS = [
    dict(hp=0.35, attack=0.55, defense=0.5, aggressiveness=20, duckTendency=10, jumpTendency=10,
         difficulty="easy"),
    dict(hp=0.7, attack=0.8, defense=0.8, aggressiveness=40, duckTendency=30, jumpTendency=25,
         difficulty="normal"),
    dict(hp=1.0, attack=1.0, defense=1.0, aggressiveness=60, duckTendency=50, jumpTendency=35,
         difficulty="normal"),
    dict(hp=1.25, attack=1.15, defense=1.2, aggressiveness=75, duckTendency=60, jumpTendency=40,
         difficulty="hard"),
    dict(hp=1.5, attack=1.3, defense=1.4, aggressiveness=90, duckTendency=70, jumpTendency=45,
         difficulty="hard"),
]
# On top of the campaign's tier. The bosses play at the boss difficulty; with x1.6 health,
# x1.2 strike and x1.3 guard as well, the computer stand-in for the player won neither of the
# last two bosses (levels 39 and 49) in five tries, three revives each (docs/campaign.md).
BOSS = dict(hp=1.1, attack=1.0, defense=1.0, difficulty="boss")
# Army enemies of the duel species are lighter than a single opponent of the same tier, and
# calmer (GRUNT_CALMER points of aggressiveness under the tier's): several come at once. Their
# waves come two, two, then three at a time in each campaign (GRUNT_AT_ONCE by the wave's
# place); the tier makes them stronger. With 0.4 health, 0.7 strike, the tier's own temper and
# three to five at a time, a computer standing in for the player at the campaign's settings
# won none of their fights, three revives each (bench/campaign_levels, docs/campaign.md).
GRUNT = dict(hp=0.12, attack=0.25, defense=0.5)
GRUNT_CALMER = 35
GRUNT_AT_ONCE = [2, 2, 3]
# The levels of a campaign (position in it) fought against an army; the rest are single
# opponents, the last the boss.
ARMY_LEVELS = [[3, 6], [3, 6], [2, 5, 7], [2, 5, 7], [2, 4, 7]]
# The first campaigns' waves are of the small army enemies: their template, the title on the
# counter, and the most of them at once and in a wave (None: as the wave's place says). The
# giant, heavier than any duel fighter, comes alone and in a short wave: ten of them, four at a
# time, the computer stand-in for the player (bench/campaign_levels) never knocked one down;
# twelve hatchlings of the third campaign, four at a time, it beat once in five tries.
SMALL_ARMY = [("army/raptor_hatchling", "HATCHLING", 3, 8),
              ("army/compsognathus", "COMPY", None, None),
              ("army/dimorphodon", "DIMORPHODON", None, None),
              ("army/giant", "GIANT", 1, 3)]
SMALL_ARMY_CAMPAIGNS = 3
ARMY_DIR = "waves"  # content/templates/waves/: the army enemies, written here


def variants():
    """Every costume of every species, in roster order: the player's list and the base of the
    opponents' list."""
    return [v for c in roster.characters() for v in c.variants]


def _plan():
    """The fifty levels before numbering their enemies: a single level names its opponent as
    (costume template, tier, boss); an army level its enemies in spawn order as (costume
    template, tier), with its title, limit and pace."""
    vs = variants()
    chars = roster.characters()
    plan = []
    for c in range(len(CAMPAIGNS)):
        for k in range(LEVELS_PER_CAMPAIGN):
            if k in ARMY_LEVELS[c]:
                # One species a wave (its title names the kill counter), its costumes in turn;
                # larger, more at once and quicker with the campaign and the wave.
                n = ARMY_LEVELS[c].index(k)
                size, at_once = 4 + 2 * c + 2 * n, 2 + (c + n + 1) // 2
                if c < SMALL_ARMY_CAMPAIGNS:
                    small, title, most, longest = SMALL_ARMY[(c + n) % len(SMALL_ARMY)]
                    at_once, size = min(at_once, most or at_once), min(size, longest or size)
                    members = [(small, c)] * size
                else:
                    species = chars[(c + n) % len(chars)]
                    title = species.title
                    size, at_once = 4 + c + 2 * n, GRUNT_AT_ONCE[n]
                    members = [(species.variants[i % len(species.variants)].template, c)
                               for i in range(size)]
                plan.append(dict(campaign=c, army=members,
                                 maxEnemySpawned=at_once,
                                 spawnDelay=round(max(0.6, 2.0 - 0.25 * c - 0.2 * n), 2),
                                 enemyTitle=title))
            else:
                boss = k == LEVELS_PER_CAMPAIGN - 1
                # Costumes in turn through the roster, a different one each level; the boss is
                # the last colour of the next species along, never the fighter a new player
                # starts in.
                if boss:
                    v = chars[(c + 1) % len(chars)].variants[-1]
                else:
                    v = vs[(c * LEVELS_PER_CAMPAIGN + k) % len(vs)]
                plan.append(dict(campaign=c, single=(v.template, c, boss)))
    return plan


def _unique(items):
    out = []
    for i in items:
        if i not in out:
            out.append(i)
    return out


def opponents():
    """The single-enemy scene's opponent list, (template, tier, boss) in order of first use; a
    level's "enemySpawned" is a position here."""
    return _unique([p["single"] for p in _plan() if "single" in p])


def army_models():
    """The army scene's enemy list, (template name, tier, costume template) in order of first
    use; a spawn id is a position here."""
    entries = _unique([e for p in _plan() if "army" in p for e in p["army"]])
    return [("%s/%s_t%d" % (ARMY_DIR, t.split("/")[-1], tier), tier, t) for t, tier in entries]


def levels():
    """The fifty level records, level 0 first."""
    arenas = G.ARENAS
    singles = opponents()
    armies = [(t, tier) for _, tier, t in army_models()]
    out = []
    for k, p in enumerate(_plan()):
        c = p["campaign"]
        arena_key = CAMPAIGNS[c][2]
        bg = arenas.index(arena_key) if arena_key in arenas else 0
        if "army" in p:
            out.append(dict(campaign=c, boss=False, sceneName="ArmyFight", backgroundId=bg,
                            enemySpawned=";".join(str(armies.index(e)) for e in p["army"]),
                            maxEnemySpawned=p["maxEnemySpawned"], spawnDelay=p["spawnDelay"],
                            enemyTitle=p["enemyTitle"]))
        else:
            out.append(dict(campaign=c, boss=p["single"][2], sceneName="CampaignFight",
                            enemySpawned=str(singles.index(p["single"])), maxEnemySpawned=0,
                            spawnDelay=0.0, enemyTitle="", backgroundId=bg))
    return out


def boss_levels():
    return [n for n, lv in enumerate(levels()) if lv["boss"]]


def music_mappings():
    return [{"titleTheme": CAMPAIGNS[lv["campaign"]][1], "level": n,
             "musicClip": "music/campaign_%s.json" % CAMPAIGNS[lv["campaign"]][1]}
            for n, lv in enumerate(levels())]


def go(scene):
    return call("SceneFlow", "SceneChanger", "ChangeScene", scene)


def first_run_objects():
    """The game's one set of first-run values (the same in every scene that may run first)."""
    return obj("FirstRun", G.first_run_setup())


# ------------------------------------------------------------------------------ level page
PANEL_W, PANEL_H = 1640, 700
LEVEL_BTN = 230


def level_button(n, lv, panel_path):
    k = n % LEVELS_PER_CAMPAIGN
    col, row = k % 5, k // 5
    x = (col - 2) * (LEVEL_BTN + 70)
    y = 90 - row * (LEVEL_BTN + 50)
    path = "%s/Level%d" % (panel_path, n)
    caption = "BOSS" if lv["boss"] else str(n + 1)
    tint = "#ffb060" if lv["boss"] else "#ffffff"
    b = G.button("Level%d" % n, rect((0.5, 0.5), (x, y), (LEVEL_BTN, LEVEL_BTN)),
                 "art/ui/tile.svg",
                 [call("SceneFlow", "LevelManager", "SetTargetLevel", n), go("Preparation")],
                 tint, sliced=True, children=[
                     obj("Hint", [rect((0.5, 0.5), (0, 0), (LEVEL_BTN + 40, LEVEL_BTN + 40)),
                                  image("art/ui/hint_circle.svg", GOLD),
                                  comp("CircleHint", maxSize=1.12, minSize=0.95, speed=0.006)],
                         active=False),
                     label("Label", caption, 64 if not lv["boss"] else 52, stretch()),
                 ])
    b["components"][1]["sliceBorder"] = 40
    b["components"].append(comp("LevelPicker", unlockedColor=CREAM, lockedColor=LOCKED_GREY,
                                levelButton=ref(path, "Button"),
                                levelText=ref(path + "/Label", "Text"), level=n,
                                circleHint=ref(path + "/Hint")))
    return b


def campaign_panel(c, content_path):
    title = CAMPAIGNS[c][0]
    path = "%s/Campaign%d" % (content_path, c)
    lvls = levels()
    first = c * LEVELS_PER_CAMPAIGN
    buttons = [level_button(n, lvls[n], path) for n in range(first, first + LEVELS_PER_CAMPAIGN)]
    return obj("Campaign%d" % c, [
        rect((0, 0.5), (c * PANEL_W + PANEL_W / 2.0, 0), (PANEL_W - 60, PANEL_H)),
        image("art/ui/panel.svg", sliced=True, sliceBorder=56),
    ], [label("Title", "CAMPAIGN %d: %s" % (c + 1, title), 54,
              rect((0.5, 1), (0, -60), (PANEL_W - 120, 80)), GOLD, INK)] + buttons)


def level_page_scene():
    n = len(CAMPAIGNS)
    list_path = "LevelUI/Campaigns"
    content_path = list_path + "/Viewport/Content"
    scroll = obj("Campaigns", [
        rect((0.5, 0.5), (0, -30), (PANEL_W, PANEL_H)),
        # Reopens at the furthest campaign reached: the last whose first level is unlocked.
        comp("PageOpener", isVerticalScroll=False, isDuelSelectorMenuScroller=False,
             scrollRect=ref(list_path + "/Viewport", "ScrollView"), scrollSpeed=6.0,
             campaignKey=[{"campaignName": CAMPAIGNS[c][0],
                           "lastLevelKey": "level%d" % (c * LEVELS_PER_CAMPAIGN),
                           "scrollValue": c / float(n - 1)} for c in range(n)]),
    ], [
        obj("Viewport", [
            stretch(), image(color="#10202e00", raycast=True),
            comp("ScrollView", content=ref(content_path, "RectTransform"), horizontal=True,
                 vertical=False, movementType="Elastic"),
        ], [obj("Content", [rect((0, 0), (0, 0), (n * PANEL_W, 0), pivot=(0, 0.5),
                                 anchor_max=(0, 1))],
                [campaign_panel(c, content_path) for c in range(n)])]),
    ])
    # One tab per campaign under the page: the keyboard's and the mouse's way between panels.
    tabs = [G.button("Tab%d" % c, rect((0.5, 0), ((c - (n - 1) / 2.0) * 150, 70), (120, 100)),
                     "art/ui/button.svg",
                     [call(list_path, "PageOpener", "ChangeScrollValue", c / float(n - 1))],
                     sliced=True, children=[label("Label", str(c + 1), 48, stretch())])
            for c in range(n)]
    import menu_scenes
    ui = obj("LevelUI", [comp("Canvas", sortingOrder=10)],
             menu_scenes.top_bar("CAMPAIGN", "Menu", menu_scenes.wide_button(
                 "CostumesButton", "COSTUMES", rect((1, 1), (-200, -86), (320, 110)),
                 [go("Costumes")], "#ffe08a", 44)) + [scroll] + tabs)
    heading = next(k for k in ui["children"] if k["name"] == "Heading")
    developer_gesture(heading)
    ui["children"].append(developer_panel())
    flow = G.scene_changer([
        comp("BackManager", isNeedingConfirmation=False, sceneBefore="Menu",
             sceneChanger=ref("SceneFlow", "SceneChanger")),
        comp("LevelManager"),
    ])
    objects = [G.global_audio(), flow, first_run_objects(), menu_scenes.menu_camera(),
               G.backgrounds([G.arena_shower()]), ui, G.ui_sounds(), G.fade_canvas()]
    return {"objects": objects}


# Developer shortcuts (ActivateCheat): out of a player's way, behind a deliberate gesture on the
# level page: five quick taps or clicks on the page's heading, five quick presses of F9, or of a
# gamepad's Back (Select) button (docs/campaign.md).
DEV_PANEL = "LevelUI/DeveloperPanel"
DEV_GESTURE = dict(presses=5, gap=0.6, key="F9", padButton="Back")


def developer_gesture(heading):
    text_comp = next(c for c in heading["components"] if c["type"] == "Text")
    text_comp["raycastTarget"] = True  # the heading takes the taps
    heading["components"].append(comp("SecretPanelOpener", panel=ref(DEV_PANEL), **DEV_GESTURE))


def developer_panel():
    import menu_scenes

    def shortcut(name, caption, pos, bindings, width=520, tint="#ffffff"):
        return menu_scenes.wide_button(name, caption, rect((0.5, 0.5), pos, (width, 100)),
                                       bindings, tint, 40)

    # Each change to the levels reloads the page, so its buttons show it.
    kids = [G.dim(),
            obj("Backing", [rect((0.5, 0.5), (0, 50), (1200, 620)), image(color="#121a2af5")]),
            obj("Box", [rect((0.5, 0.5), (0, 50), (1240, 660)),
                        image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
            label("Title", "DEVELOPER SHORTCUTS", 60, rect((0.5, 0.5), (0, 290), (1160, 90)),
                  GOLD),
            shortcut("OpenAll", "OPEN ALL LEVELS", (-280, 170),
                     [call(DEV_PANEL, "ActivateCheat", "FinishAllLevel"),
                      go("LevelPage")], tint="#9af08a"),
            shortcut("LockAll", "LOCK ALL LEVELS", (280, 170),
                     [call(DEV_PANEL, "ActivateCheat", "ResetAllLevel"),
                      go("LevelPage")], tint="#ff9a8a")]
    for c in range(len(CAMPAIGNS)):
        first = c * LEVELS_PER_CAMPAIGN
        kids.append(shortcut("Clear%d" % c, "CLEAR %d" % (c + 1),
                             ((c - (len(CAMPAIGNS) - 1) / 2.0) * 224, 30),
                             [call(DEV_PANEL, "ActivateCheat", "ClearSpecificCampaign", first),
                              go("LevelPage")], width=200))
    kids += [shortcut("ToMenu", "MENU", (-280, -110),
                      [call(DEV_PANEL, "ActivateCheat", "GoToMenu")]),
             shortcut("Close", "CLOSE", (280, -110),
                      [call(DEV_PANEL, "RectTransform", "SetActive", False)], tint="#ffe08a")]
    return obj("DeveloperPanel", [stretch(), comp("ActivateCheat"),
                                  comp("ModalPanel", exitButton=ref(DEV_PANEL + "/Close",
                                                                    "Button"))],
               kids, active=False)


# ------------------------------------------------------------------------------ preparation
def preparation_scene():
    lvls = levels()
    records = [obj("Level%d" % n, [comp("LevelData", **{k: lv[k] for k in (
        "enemySpawned", "sceneName", "maxEnemySpawned", "spawnDelay", "enemyTitle",
        "backgroundId")})]) for n, lv in enumerate(lvls)]
    prep = obj("Preparer", [comp("LevelPreparer", levelPageScene="LevelPage",
                                 levelData=[ref("Levels/Level%d" % n, "LevelData")
                                            for n in range(len(lvls))])])
    return {"objects": [G.global_audio(), first_run_objects(), obj("Levels", children=records),
                        prep]}


# ------------------------------------------------------------------------------ fight
def scaled(template, tier, boss):
    """Stat overrides of one opponent entry."""
    stats = G.template_stats(template)
    t = TIERS[tier]
    k = dict(hp=t["hp"], attack=t["attack"], defense=t["defense"])
    if boss:
        k = {f: k[f] * BOSS[f] for f in k}
    return {"maxHp": round(stats["maxHp"] * k["hp"]),
            "attack": round(stats["attack"] * k["attack"], 1),
            "defense": round(stats["defense"] * k["defense"], 1)}


def opponent_side(holder):
    kids, entries = [], []
    for i, (template, tier, boss) in enumerate(opponents()):
        inst = G.hero2_copy(template)
        t = TIERS[tier]
        inst["overrides"][""].setdefault("DinoAI", {}).update(
            aggressiveness=min(100, t["aggressiveness"] + (10 if boss else 0)),
            duckTendency=t["duckTendency"], jumpTendency=t["jumpTendency"], personality="",
            difficulty=BOSS["difficulty"] if boss else t["difficulty"])
        inst["overrides"][""]["DinoStats"] = scaled(template, tier, boss)
        inst["overrides"][""]["DinoControl"]["container"] = ref("FightContainer", "Transform")
        inst.update(name="Opponent%d" % i, position=[3.6, 0.02], active=False)
        kids.append(inst)
        entries.append(ref("%s/Opponent%d" % (holder, i)))
    return kids, entries


def player_side(holder):
    kids, entries = [], []
    for i, v in enumerate(variants()):
        kids.append({"template": "fighters/" + v.template, "name": "Costume%d" % i,
                     "scale": [-1, 1], "position": [-3.6, 0.02], "active": False,
                     "overrides": {"": {"DinoControl": {
                         "container": ref("FightContainer", "Transform")}}}})
        entries.append(ref("%s/Costume%d" % (holder, i)))
    return kids, entries


def fighters():
    pk, pe = player_side("Fighters/Players")
    ok, oe = opponent_side("Fighters/Opponents")
    gm = ref("FightManager", "DinoGameManager")
    player = comp("CharacterLoader", characters=pe, charname=CHARNAME, isMainCharacter=True,
                  enableAi=False, gameManager=gm, camFollow=ref("Main Camera", "CameraFollow"),
                  joystickController=ref("HUD/Controls/StickArea", "JoystickController"),
                  barManager=ref("HUD/Bar1", "HPBarManager"), characterLayer=["Hero1"],
                  characterTargetLayers=["Hero2"])
    enemy = comp("CharacterLoader", characters=oe, isMainCharacter=False,
                 isSecondaryCharacter=False, gameManager=gm,
                 barManager=ref("HUD/Bar2", "HPBarManager"), characterLayer=["Hero2"],
                 characterTargetLayers=["Hero1"])
    return obj("Fighters", children=[obj("Players", children=pk), obj("Opponents", children=ok),
                                     obj("Player", [player]), obj("Opponent", [enemy])])


def result_panel(name, banner, title, colour, won, sting):
    base = "Panels/" + name
    kids = [G.dim(),
            obj("Banner", [rect((0.5, 0.5), (0, 210), (900, 320)), image(banner)]),
            label("Title", title, 96, rect((0.5, 0.5), (0, 190), (900, 140)), colour, INK)]
    y = -20
    if won:
        nxt = G.menu_button("NextButton", "NEXT LEVEL", y,
                            [call("Campaign", "LevelManager", "GoNextLevel"),
                             go("Preparation")], "#9af08a")
        # After a campaign's boss the way on is the level page: the next campaign opens there.
        nxt["components"] += [comp("UnskippableLevelChecker", bossLevel=b)
                              for b in boss_levels()]
        kids.append(nxt)
        y -= 150
    kids.append(G.menu_button("RetryButton", "RETRY", y, [go("Preparation")], "#ffe08a"))
    kids.append(G.menu_button("LevelPageButton", "LEVEL PAGE", y - 150, [go("LevelPage")]))
    kids.append(obj("Sting", [comp("EffectVolumeSetting"),
                              comp("AudioSource", clip=sting, volume=0.7, playOnAwake=True)]))
    back = comp("ModalPanel", exitButton=ref(base + "/LevelPageButton", "Button"))
    return obj(name, [stretch(), back], kids, active=False)


def campaign_fight_scene():
    gm_fields = dict(
        winGame=ref("Panels/WinPanel"), loseGame=ref("Panels/LosePanel"),
        controls=ref("HUD/Controls"), cam=ref("Main Camera", "CameraFollow"), canRevive=True,
        revivePanel=ref("Panels/RevivePanel"),
        reviveCounterText=ref("Panels/RevivePanel/Counter", "Text"),
        levelManager=ref("Campaign", "LevelManager"),
        unlockSystem=ref(REWARDS, "UnlockNotificationSystem"))
    keyboards = [comp("KeyboardController", player=1,
                      joystick=ref("HUD/Controls/StickArea", "JoystickController"),
                      gameManager=ref("FightManager", "DinoGameManager"))]
    panels = obj("Panels", [comp("Canvas", sortingOrder=20)], [
        result_panel("WinPanel", "art/ui/banner_win.svg", "YOU WIN!", G.WIN_GREEN, True,
                     "sounds/victory_sting.json"),
        result_panel("LosePanel", "art/ui/banner_lose.svg", "YOU LOSE", G.LOSS_RED, False,
                     "sounds/defeat_sting.json"),
        G.revive_panel(), G.pause_panel(), reward_panel()])
    objects = [
        G.global_audio(),
        G.scene_changer([comp("BackManager", confirmPanel=ref("Panels/PausePanel"),
                              isNeedingConfirmation=True, sceneBefore="LevelPage",
                              sceneChanger=ref("SceneFlow", "SceneChanger"), pauseWhenLeft=True,
                              hideWhileShown=[ref("HUD/FightIntro")])]),
        first_run_objects(),
        G.ai_presets(),
        obj("Campaign", [
            comp("LevelManager"),
            comp("LevelLoader", isArmy=False, charLoader=ref("Fighters/Opponent",
                                                             "CharacterLoader"),
                 backgroundPrep=ref("Backgrounds", "BackgroundPreparer")),
            comp("MusicControllerOverride", levelMusicMappings=music_mappings()),
        ]),
        obj("FightManager", [comp("DinoGameManager", **gm_fields)]),
        reward_system(),
        obj("Input", keyboards),
        G.camera(False),
        G.backgrounds(),
        G.arena_physics(),
        fighters(),
        obj("FightContainer"),
        G.hud(False),
        panels,
        G.ui_sounds(),
        G.fade_canvas(),
    ]
    return {"objects": objects}


# ------------------------------------------------------------------------------ army
def army_template(tier, costume):
    """An army enemy: the costume's template moved to the opponents' side, its stats lightened
    for the tier."""
    inst = G.hero2_copy(costume)
    t = TIERS[tier]
    stats = G.template_stats(costume)
    small = "/" in costume  # the small army enemies: light already, and keen as authored
    grunt = {f: 1.0 for f in GRUNT} if small else GRUNT
    ai = inst["overrides"][""].setdefault("DinoAI", {})
    ai.update(personality="", difficulty=t["difficulty"])
    if not small:
        ai.update(aggressiveness=t["aggressiveness"] - GRUNT_CALMER,
                  duckTendency=t["duckTendency"], jumpTendency=t["jumpTendency"])
    inst["overrides"][""]["DinoStats"] = {
        "maxHp": round(stats["maxHp"] * t["hp"] * grunt["hp"]),
        "attack": round(stats["attack"] * t["attack"] * grunt["attack"], 1),
        "defense": round(stats["defense"] * t["defense"] * grunt["defense"], 1)}
    return inst


def army_fight_scene():
    scene = campaign_fight_scene()
    objs = scene["objects"]
    # No single opponent: the army replaces it.
    fighters_obj = next(o for o in objs if o["name"] == "Fighters")
    fighters_obj["children"] = [c for c in fighters_obj["children"]
                                if c["name"] not in ("Opponents", "Opponent")]
    campaign = next(o for o in objs if o["name"] == "Campaign")
    loader = next(c for c in campaign["components"] if c["type"] == "LevelLoader")
    loader.update(isArmy=True, armySpawner=ref("Army", "MobSpawner"))
    del loader["charLoader"]
    gm = next(o for o in objs if o["name"] == "FightManager")["components"][0]
    gm["spawner"] = ref("Army", "MobSpawner")
    hud = next(o for o in objs if o["name"] == "HUD")
    hud["children"] = [c for c in hud["children"] if c["name"] != "Bar2"]
    hud["children"].insert(1, label("KillCount", "", 46, rect((1, 1), (-40, -60), (900, 70),
                                                               pivot=(1, 1)), GOLD, INK,
                                    align="UpperRight"))
    half = G.ARENA_HALF_WIDTH - 1.5
    army_obj = obj("Army", [comp("MobSpawner",
                                 model=[{"template": m[0]} for m in army_models()],
                                 spawners=[ref("Army/GateLeft", "Transform"),
                                           ref("Army/GateRight", "Transform")],
                                 container=ref("FightContainer", "Transform"), spawnDelay=1.0,
                                 killCountText=ref("HUD/KillCount", "Text"),
                                 maximumSpawned=4)],
                   [obj("GateLeft", position=[-half, 0.5]),
                    obj("GateRight", position=[half, 0.5])])
    objs.insert(objs.index(fighters_obj) + 1, army_obj)
    return scene


# ------------------------------------------------------------------------------ costumes
# What opens each species' costumes, by the species' position in the roster: the counter and
# the value it must reach for the species' first and second colour. The tyrannosaur is open
# from the start; a species further down the roster than this list is open too.
COSTUME_RULES = [None, ("superheroKills", 3, 6), ("topCombo", 5, 8), ("HATCHLINGKills", 4, 10),
                 ("COMPYKills", 6, 12), ("superheroKills", 12, 20),
                 ("topCombo", 10, 14), ("superheroKills", 25, 32),
                 ("topCombo", 12, 16)]


def costume_locks():
    """Per costume, in the player's list: None (open) or (counter key, minimum)."""
    out = []
    for ci, c in enumerate(roster.characters()):
        rule = COSTUME_RULES[ci] if ci < len(COSTUME_RULES) else None
        for vi, _ in enumerate(c.variants):
            out.append(None if rule is None else (rule[0], rule[1 + min(vi, 1)]))
    return out


def costumes_scene():
    import menu_scenes
    vs = variants()
    locks = costume_locks()
    holder = "Wardrobe"
    picker = ref(holder, "CharacterPicker")
    kids = []
    for i, v in enumerate(vs):
        kids.append({"template": "fighters/" + v.template, "name": "Costume%d" % i,
                     "scale": [-1, 1], "position": [0, 0.02], "active": False,
                     "overrides": {"": {"DinoAI": {"enabled": False}}}})
    lockers = []
    for i, lock in enumerate(locks):
        if lock is None:
            lockers.append(None)
            continue
        kids.append(obj("Lock%d" % i, [comp("CostumeLocker", targetData=lock[0], minimum=lock[1],
                                            index=i, picker=picker,
                                            currentTxt=ref("CostumeUI/Lock/Current", "Text"),
                                            targetTxt=ref("CostumeUI/Lock/Target", "Text"),
                                            locker=ref("CostumeUI/Lock"))]))
        lockers.append(ref("%s/Lock%d" % (holder, i), "CostumeLocker"))
    wardrobe = obj(holder, [comp("CharacterPicker", charname=CHARNAME,
                                 charText=ref("CostumeUI/Name", "Text"),
                                 characters=[ref("%s/Costume%d" % (holder, i))
                                             for i in range(len(vs))],
                                 unlockedCharacters=[l is None for l in locks],
                                 costumeLockers=lockers)], kids)
    ui = obj("CostumeUI", [comp("Canvas", sortingOrder=10)],
             menu_scenes.top_bar("COSTUMES", "LevelPage") + [
        obj("Name", [rect((0.5, 1), (0, -200), (800, 90)), text("", 60, CREAM),
                     G.outline(INK, (3, -3)), G.shadow()]),
        menu_scenes.icon_button("PrevCostume", "left", rect((0.5, 0.5), (-520, 40), (130, 130)),
                                [call(holder, "CharacterPicker", "Prev")]),
        menu_scenes.icon_button("NextCostume", "right", rect((0.5, 0.5), (520, 40), (130, 130)),
                                [call(holder, "CharacterPicker", "Next")]),
        menu_scenes.wide_button("PickButton", "WEAR IT", rect((0.5, 0), (0, 110), (420, 120)),
                                [call(holder, "CharacterPicker", "Pick")], "#9af08a",
                                focus_first=True),
        # Over a locked costume: the lock and how far the player has come.
        obj("Lock", [rect((0.5, 0.5), (0, 60), (400, 300))], [
            obj("Icon", [rect((0.5, 0.5), (0, 40), (170, 170)), image("art/ui/icon_lock.svg")]),
            label("Current", "", 50, rect((0.5, 0.5), (-70, -90), (160, 70)), GOLD, INK),
            label("Of", "OF", 40, rect((0.5, 0.5), (0, -90), (80, 70)), CREAM, INK),
            label("Target", "", 50, rect((0.5, 0.5), (70, -90), (160, 70)), GOLD, INK),
        ], active=False),
    ])
    objects = [G.global_audio(), menu_scenes.back_key("LevelPage"), first_run_objects(),
               menu_scenes.menu_camera(), G.backgrounds([G.arena_shower()]), G.arena_physics(),
               wardrobe, ui, G.ui_sounds(), G.fade_canvas()]
    return {"objects": objects}


# ------------------------------------------------------------------------------ rewards
REWARDS = "Rewards"  # the fight scenes' object holding the reward notices
REWARD_PANEL = "Panels/RewardPanel"


def rewards():
    """The after-fight notices: one per costume that opens by a counter, with the costume
    page's counters and marks, in the costume page's order (the first reached is announced)."""
    vs = variants()
    return [{"charName": CHARNAME, "unlockId": i, "requirementName": lock[0],
             "requirementPoint": lock[1], "itemName": vs[i].name, "icon": vs[i].portrait}
            for i, lock in enumerate(costume_locks()) if lock is not None]


def reward_system():
    """The fight manager asks it at the end of the fight; wire it as its unlockSystem."""
    return obj(REWARDS, [comp("UnlockNotificationSystem", unlockers=rewards(),
                              panel=ref(REWARD_PANEL),
                              itemName=ref(REWARD_PANEL + "/Item", "Text"),
                              itemIcon=ref(REWARD_PANEL + "/Icon", "Image"))])


def reward_panel():
    """The notice over the end panels: the new costume, "Equip" to wear it at once, "Later" to
    close it (also the back key's way out). Last among the panels, so it draws over them."""
    import menu_scenes
    close = menu_scenes.show(REWARD_PANEL, False)
    return obj("RewardPanel", [stretch(), comp("ModalPanel", exitButton=ref(
        REWARD_PANEL + "/LaterButton", "Button"))], [
        G.dim(),
        # Solid under the panel's frame: the win panel's words must not show through.
        obj("Backing", [rect((0.5, 0.5), (0, 0), (860, 800)), image(color="#121a2af5")]),
        obj("Box", [rect((0.5, 0.5), (0, 0), (900, 840)),
                    image("art/ui/panel.svg", sliced=True, sliceBorder=56)]),
        label("Title", "NEW COSTUME!", 76, rect((0.5, 0.5), (0, 320), (860, 110)), GOLD),
        obj("Icon", [rect((0.5, 0.5), (0, 140), (230, 230)), image()]),
        label("Item", "", 54, rect((0.5, 0.5), (0, -20), (860, 80))),
        G.menu_button("EquipButton", "EQUIP", -160,
                      [call(REWARDS, "UnlockNotificationSystem", "Equip"), close], "#9af08a",
                      focus_first=True),
        G.menu_button("LaterButton", "LATER", -300, [close]),
    ], active=False)


# ------------------------------------------------------------------------------ output
def own_scenes():
    return {"LevelPage": level_page_scene, "Preparation": preparation_scene,
            "CampaignFight": campaign_fight_scene, "ArmyFight": army_fight_scene,
            "Costumes": costumes_scene}


def write_all(write):
    # The waves folder holds exactly today's armies: an enemy no level uses any more goes.
    army_dir = os.path.join(G.CONTENT, "templates", ARMY_DIR)
    wanted = {m[0].split("/")[-1] + ".json" for m in army_models()}
    if os.path.isdir(army_dir):
        for f in os.listdir(army_dir):
            if f.endswith(".json") and f not in wanted:
                os.remove(os.path.join(army_dir, f))
    for template, tier, costume in army_models():
        write(os.path.join(G.CONTENT, "templates", template + ".json"),
              army_template(tier, costume))
    for name, build in own_scenes().items():
        write(os.path.join(G.SCENES, name + ".json"), build())
