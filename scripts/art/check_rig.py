"""Rebuilds every fighter from its rig.json and part files, the way the game does.

Writes docs/art/<species>_<variant>_assembled.svg (standing) and
docs/art/<species>_<variant>_pose.svg (jaw open, tail up, arm raised) and
renders both to PNG so a person can look at them.  Exits non-zero when a
part file is missing or a pivot lies outside its image.
"""

import json
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PPU = 100.0

POSES = {
    "assembled": {},
    "pose": {"jaw": 28, "head": 6, "tail1": 10, "tail2": 12, "tail3": 14, "arm_front": 40,
             "leg_front": 18, "foot_front": -10, "leg_back": -12, "foot_back": 8,
             "neck": -6},
}


def load_part(path, prefix):
    txt = open(path).read()
    m = re.search(r'width="(\d+)" height="(\d+)"', txt)
    w, h = int(m.group(1)), int(m.group(2))
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", txt, re.S))
    body = re.sub(r"<defs>.*?</defs>", "", txt, flags=re.S)
    body = body[body.index(">", body.index("<svg")) + 1: body.rindex("</svg>")]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    defs = defs.replace('id="', f'id="{prefix}')
    body = body.replace("url(#", f"url(#{prefix}")
    return w, h, defs, body


def fighter_group(species, variant, pose, shield=False, tag=""):
    """(defs, layers, errors) of one fighter with its root at the origin, facing left."""
    rig = json.load(open(os.path.join(ROOT, "content/art/fighters", species, "rig.json")))
    parts = {p["part"]: p for p in rig["parts"]}
    errors = []
    defs, layers = [], []
    for p in sorted(rig["parts"], key=lambda q: q["order"]):
        if p["part"] == ("shield_off" if shield else "shield_on"):
            continue
        f = os.path.join(ROOT, "content/art/fighters", species, variant, p["file"] + ".svg")
        if not os.path.exists(f):
            errors.append("missing " + f)
            continue
        w, h, pdefs, body = load_part(f, tag + p["part"] + "_")
        if [w, h] != p["sizePx"]:
            errors.append(f"{f}: size {w}x{h} differs from rig {p['sizePx']}")
        px, py = p["pivot"]
        if not (0 <= px <= 1 and 0 <= py <= 1):
            errors.append(f"{f}: pivot {p['pivot']} outside the image")
        defs.append(pdefs)
        chain = []
        q = p
        while q:
            chain.append(q)
            q = parts.get(q["parent"]) if q["parent"] else None
        chain.reverse()
        opened = ""
        for q in chain:
            x, y = q["position"]
            r = pose.get(q["part"], 0)
            opened += f'<g transform="translate({x * PPU:.2f} {-y * PPU:.2f}) rotate({-r})">'
        img = f'<g transform="translate({-px * w:.2f} {-(1 - py) * h:.2f})">{body}</g>'
        layers.append(opened + img + "</g>" * len(chain))
    return "".join(defs), "".join(layers), errors


def compose(species, variant, pose, shield=False):
    W, H, gx, gy = 720, 420, 360, 380
    defs, layers, errors = fighter_group(species, variant, pose, shield)
    ground = (f'<rect x="0" y="{gy}" width="{W}" height="{H - gy}" fill="#8a6a44"/>'
              f'<line x1="0" y1="{gy}" x2="{W}" y2="{gy}" stroke="#4a7a2a" stroke-width="4"/>')
    grid = "".join(f'<line x1="{gx + k * 100}" y1="0" x2="{gx + k * 100}" y2="{gy}" '
                   'stroke="#c8d8e8" stroke-width="1"/>' for k in range(-3, 4))
    grid += "".join(f'<line x1="0" y1="{gy - k * 100}" x2="{W}" y2="{gy - k * 100}" '
                    'stroke="#c8d8e8" stroke-width="1"/>' for k in range(1, 4))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
           f'viewBox="0 0 {W} {H}"><defs>{defs}</defs>'
           f'<rect width="{W}" height="{H}" fill="#eef4fa"/>{grid}{ground}'
           f'<g transform="translate({gx} {gy})">{layers}'
           f'<circle cx="0" cy="0" r="4" fill="#e02020"/></g></svg>\n')
    return svg, errors


def render(svg_path, png_path):
    try:
        subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    except (OSError, subprocess.CalledProcessError):
        subprocess.run(["convert", svg_path, png_path], check=True)


def main():
    out = os.path.join(ROOT, "docs", "art")
    os.makedirs(out, exist_ok=True)
    bad = []
    for species in sorted(os.listdir(os.path.join(ROOT, "content/art/fighters"))):
        rig = json.load(open(os.path.join(ROOT, "content/art/fighters", species, "rig.json")))
        for v in rig["variants"]:
            for name, pose in POSES.items():
                svg, err = compose(species, v, pose, shield=(name == "pose"))
                bad += err
                f = os.path.join(out, f"{species}_{v}_{name}.svg")
                open(f, "w").write(svg)
                render(f, f[:-4] + ".png")
    for e in bad:
        print(e)
    print("rig check:", "FAILED" if bad else "ok")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
