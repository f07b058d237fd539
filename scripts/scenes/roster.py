"""The duel roster, the arenas and the three duel modes, read from the content and the fighter
tuning table, so a species, a colour variant or an arena added there reaches every menu and
fight scene at the next run of the scene generator.

Ids are list positions: a character id is the species' position in the fighters' tuning table
(scripts/content/gen_content.py SPECIES), a variant id the colour's position among that
species' variants, an arena id the arena's position in ARENA_ORDER followed by any other arena
folder in name order. Every scene that shows a selection slot lists the roster in this one
order, so a stored id means the same fighter everywhere.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))
from gen_content import SPECIES  # noqa: E402

# Arenas whose place in the list is fixed (their ids are stored by players); arenas not named
# here follow in folder-name order.
ARENA_ORDER = ["jungle", "volcano_dusk", "desert", "tundra", "lagoon"]
ARENA_NAMES = {"jungle": "Fern Jungle", "volcano_dusk": "Volcano Dusk", "desert": "Dune Canyon",
               "tundra": "Frost Tundra", "lagoon": "Reef Lagoon"}
# Species titles on the menu tiles; a species not named here shows its key in capitals.
SPECIES_TITLES = {
    "trex": "TYRANNOSAUR",
    "triceratops": "TRICERATOPS",
    "stegosaur": "STEGOSAUR",
    "velociraptor": "RAPTOR",
    "ankylosaur": "ANKYLOSAUR",
    "pachycephalosaur": "DOMEHEAD",
    "spinosaur": "SPINOSAUR",
    "parasaurolophus": "CRESTHORN",
    "pterosaur": "PTEROSAUR",
}

# The selection slot of the arena, shared by all modes: the last arena chosen stays chosen.
ARENA_TITLE = "DuelArena"

# Each duel mode: its character selection, arena selection and fight scenes, the selection
# titles of its two sides, and the captions over each side's half of the selection page.
MODES = {
    "vs": {"select": "DuelSelect", "arena": "ArenaSelect", "fight": "Duel",
           "titles": ("DuelPlayer", "DuelEnemy"), "captions": ("YOU", "COMPUTER"),
           "heading": "VERSUS COMPUTER"},
    "2p": {"select": "DuelSelect2P", "arena": "ArenaSelect2P", "fight": "Duel2P",
           "titles": ("Duel2POne", "Duel2PTwo"), "captions": ("PLAYER 1", "PLAYER 2"),
           "heading": "TWO PLAYERS"},
    "watch": {"select": "DuelSelectWatch", "arena": "ArenaSelectWatch", "fight": "DuelWatch",
              "titles": ("DuelWatchLeft", "DuelWatchRight"), "captions": ("LEFT", "RIGHT"),
              "heading": "WATCH"},
    # The training lab: its own pages of the duel menus, leading to the lab.
    "lab": {"select": "LabSelect", "arena": "LabArena", "fight": "Lab",
            "titles": ("LabPlayer", "LabDummy"), "captions": ("YOU", "DUMMY"),
            "heading": "TRAINING", "firstRun": False},
}


class Variant:
    def __init__(self, species, key):
        self.template = "%s_%s" % (species, key)
        path = os.path.join(CONTENT, "templates", "fighters", self.template + ".json")
        with open(path) as f:
            root = json.load(f)
        self.root = root["name"]
        stats = next(c for c in root.get("components", []) if c["type"] == "DinoStats")
        self.name = stats["fighterName"]
        self.color = stats["colorTheme"]
        self.portrait = stats["dinoHead"]


class Character:
    def __init__(self, species, variants):
        self.species = species
        self.title = SPECIES_TITLES.get(species, species.upper())
        self.node = "".join(p.capitalize() for p in species.split("_"))
        self.variants = variants


def _template_exists(species, key):
    return os.path.exists(os.path.join(CONTENT, "templates", "fighters",
                                       "%s_%s.json" % (species, key)))


def characters():
    """The roster: one entry per species with at least one generated template."""
    out = []
    for species, tune in SPECIES.items():
        variants = [Variant(species, k) for k in tune["variants"] if _template_exists(species, k)]
        if variants:
            out.append(Character(species, variants))
    return out


def arenas():
    """Arena folder keys in id order: every folder under content/art/arena with the five
    layers an arena is drawn from."""
    base = os.path.join(CONTENT, "art", "arena")
    layers = ["sky", "hills_far", "trees_mid", "foliage_near", "ground"]
    found = sorted(d for d in os.listdir(base)
                   if all(os.path.exists(os.path.join(base, d, l + ".svg")) for l in layers))
    return [a for a in ARENA_ORDER if a in found] + [a for a in found if a not in ARENA_ORDER]


def arena_name(key):
    return ARENA_NAMES.get(key, key.replace("_", " ").title())


def default_opponent():
    """The character the far side starts with on a fresh store: the second species if there is
    one, so the first fight is not a mirror match."""
    return 1 if len(characters()) > 1 else 0
