"""Draws docs/roster.png: every duel species in every colour, standing at rest, with the name
the game gives it, in roster order. Run after gen_art.py and gen_content.py:

    python3 scripts/art/roster_sheet.py
"""

import json
import os
import sys

from check_rig import ROOT, fighter_group, render

sys.path.insert(0, os.path.join(ROOT, "scripts", "scenes"))
import roster  # noqa: E402

COLS, CELL_W, CELL_H, K = 4, 480, 300, 0.85


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    cells = []
    for c in roster.characters():
        for v in c.variants:
            cells.append((c, v))
    rows = (len(cells) + COLS - 1) // COLS
    W, H = COLS * CELL_W, rows * CELL_H + 90
    defs, body = [], []
    for i, (c, v) in enumerate(cells):
        x0, y0 = (i % COLS) * CELL_W, 90 + (i // COLS) * CELL_H
        variant = v.template[len(c.species) + 1:]
        d, layers, errors = fighter_group(c.species, variant, {}, tag=f"c{i}_")
        if errors:
            print("\n".join(errors))
            return 1
        with open(os.path.join(ROOT, "content/art/fighters", c.species, "rig.json")) as f:
            height = json.load(f)["standingHeight"]
        k = min(K, 175 / (height * 100))  # tall species shrink to fit under the title
        defs.append(d)
        gy = y0 + CELL_H - 62
        body.append(f'<rect x="{x0 + 8}" y="{y0 + 8}" width="{CELL_W - 16}" height="{CELL_H - 16}" '
                    f'rx="18" fill="#2a3a4e" stroke="{v.color}" stroke-width="4"/>')
        body.append(f'<rect x="{x0 + 8}" y="{gy}" width="{CELL_W - 16}" height="8" '
                    'fill="#6a5434"/>')
        # fighters face left as drawn; the root sits a little right of the cell's centre
        body.append(f'<g transform="translate({x0 + CELL_W * 0.42} {gy}) scale({k:.3f})">{layers}</g>')
        body.append(f'<text x="{x0 + CELL_W / 2}" y="{y0 + CELL_H - 24}" font-family="DejaVu Sans" '
                    f'font-weight="bold" font-size="26" fill="{v.color}" text-anchor="middle" '
                    f'stroke="#101820" stroke-width="1">{esc(v.name)}</text>')
        body.append(f'<text x="{x0 + 24}" y="{y0 + 40}" font-family="DejaVu Sans" font-size="20" '
                    f'fill="#c8d8e8">{esc(c.title)}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
           f'viewBox="0 0 {W} {H}"><defs>{"".join(defs)}</defs>'
           f'<rect width="{W}" height="{H}" fill="#182230"/>'
           f'<text x="{W / 2}" y="60" font-family="DejaVu Sans" font-weight="bold" font-size="44" '
           f'fill="#ffd23c" text-anchor="middle">THE ROSTER</text>{"".join(body)}</svg>\n')
    out = os.path.join(ROOT, "docs", "roster.svg")
    with open(out, "w") as f:
        f.write(svg)
    render(out, out[:-4] + ".png")
    os.remove(out)
    print("wrote docs/roster.png:", len(cells), "fighters")
    return 0


if __name__ == "__main__":
    sys.exit(main())
