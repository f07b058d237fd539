"""Regenerates every drawing under content/art and its README table.

    python3 scripts/art/gen_art.py          # write the art
    python3 scripts/art/check_rig.py        # rebuild the fighters, render docs/art/*.png
    python3 scripts/art/preview.py          # arena previews and sheets
    python3 scripts/art/roster_sheet.py     # docs/roster.png, every duel fighter and colour
    python3 scripts/art/nanosvg_check.py    # load everything through SDL2_image
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import arena_lands  # noqa: E402
import gen_arena  # noqa: E402
import gen_fighters  # noqa: E402
import gen_fx  # noqa: E402
import gen_ui  # noqa: E402
import hit_fx  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

PART_USE = {
    "body": "torso, rig root (object Body)",
    "neck": "neck (Body/Neck)",
    "head": "skull with upper jaw (Body/Neck/Head); head strike hitbox",
    "jaw": "lower jaw, rotates at the hinge to open the mouth",
    "tail1": "tail base", "tail2": "tail middle", "tail3": "tail tip; tail strike hitbox",
    "arm_front": "near arm (front leg of a quadruped); hand1 hitbox",
    "arm_back": "far arm, darker; hand2 hitbox",
    "leg_front": "near leg, thigh and shin", "leg_back": "far leg, darker",
    "foot_front": "near foot; foot1 hitbox", "foot_back": "far foot, darker; foot2 hitbox",
    "shield_on": "shield held in front while ducking (shieldOn)",
    "shield_off": "small shield resting on the arm while not ducking (shieldOff)",
}


def readme(fx, fighters):
    L = ["# Art", "",
         "Every file here is written by `scripts/art/gen_art.py` (python3, standard library "
         "only); edit the script, not the SVGs. Sizes are in pixels at 100 px per world unit. "
         "Pivots are normalised from the bottom-left of the image. Fighter drawings face left "
         "(head towards -x); the game mirrors them with a negative x scale to face right.", "",
         "The SVGs use only what SDL2_image's built-in rasteriser reads: paths, rects, "
         "circles, ellipses, polygons, polylines, lines and linear/radial gradients, with "
         "gradients defined before use. `scripts/art/nanosvg_check.py` loads every file "
         "through SDL2_image; `scripts/art/check_rig.py` rebuilds each fighter from its "
         "`rig.json` into `docs/art/*_assembled.png` and `*_pose.png`.", "",
         "## Fighters", "",
         "`fighters/<species>/rig.json` describes the rig: for each part its `file` stem, "
         "scene `object` name and object `path` under the fighter root (\"Body/Neck/Head\"), "
         "`parent` part, image `sizePx`, `pivot`, `position` (the "
         "joint's place in the parent's joint frame, world units, y up, facing left; for "
         "`body` relative to the fighter root standing between the feet on y = 0) and "
         "sorting `order` (higher in front). It also suggests `hitboxes` (centre and size "
         "in the named part's local frame), the `bodyCollider` (offset from the root), the "
         "`groundDetector` point, where the `stunStars` sit (in the head's frame), where a "
         "thrown weapon is held (`projectileHold`, in the front arm's frame) and a few "
         "`poseHints` (angles in degrees, counter-clockwise positive for the left-facing "
         "drawing: a positive jaw angle opens the mouth, positive tail angles raise the "
         "tail).", ""]
    for name, listing, rig in fighters:
        L.append(f"### {name} (variants: {', '.join(rig['variants'])}; standing height "
                 f"{rig['standingHeight']} units)")
        L.append("")
        L.append("| file | size px | pivot | parent | order | what |")
        L.append("|---|---|---|---|---|---|")
        for p in rig["parts"]:
            L.append(f"| `fighters/{name}/<variant>/{p['file']}.svg` | {p['sizePx'][0]}x"
                     f"{p['sizePx'][1]} | {p['pivot'][0]}, {p['pivot'][1]} | "
                     f"{p['parent'] or '(root)'} | {p['order']} | {PART_USE[p['part']]} |")
        L.append(f"| `fighters/{name}/<variant>/portrait.svg` | 256x256 | 0.5, 0.5 | - | - | "
                 "portrait for the health bar and menus (`dinoHead`) |")
        L.append(f"| `fighters/{name}/rig.json` | - | - | - | - | rig description |")
        L.append("")
    L += ["## Effects, props, arenas, interface", "",
          "| file | size px | pivot | what |", "|---|---|---|---|"]
    for rel, w, h, pv, what in fx:
        L.append(f"| `{rel}` | {w}x{h} | {pv[0]}, {pv[1]} | {what} |")
    L += ["", "Arena layers are 32 units wide for a 30-unit arena; with a camera of "
          "orthographic size 5 the view is 10 units tall. Place the ground with its top edge "
          "at y = 0, the far hills bottom at about y = 0.2, trees and near foliage bottoms "
          "on y = 0 and the sky bottom at about y = -1.2; scroll the far layers more slowly "
          "for depth. `docs/art/arena_preview.png` shows the intended composition.", "",
          "## Look-at sheets (docs/art)", "",
          "- `<species>_<variant>_assembled.png`: the rig rebuilt from `rig.json`, standing, "
          "with the shield off; `<species>_<variant>_pose.png`: jaw open, tail up, limbs "
          "moved, shield on (checks the joints).",
          "- `arena_preview.png`, `arena_dusk_preview.png`: the layers composed for a 1920x1080 "
          "view with a camera of orthographic size 5 centred at (0, 3), fighters standing.",
          "- `fight_mockup.png`: the jungle with health bars, portraits, stick and buttons.",
          "- `ui_sheet.png`, `fx_props_sheet.png`: every interface, effect and prop drawing.", ""]
    with open(os.path.join(ROOT, "content", "art", "README.md"), "w") as f:
        f.write("\n".join(L))


def main():
    fighters = gen_fighters.main(ROOT)
    files = (gen_fx.main(ROOT) + hit_fx.main(ROOT) + gen_arena.main(ROOT) +
             arena_lands.main(ROOT) + gen_ui.main(ROOT))
    readme(files, fighters)


if __name__ == "__main__":
    main()
