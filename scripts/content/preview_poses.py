"""Draws frames of the generated clips as a contact sheet, straight from the clip files.

    python3 scripts/content/preview_poses.py trex green hit_up:0,0.12,0.22,0.3 idle:0 ...
        [--out docs/content/x.png] [--boxes]

Each frame shows the fighter (facing left) on the ground line, the body box, and with --boxes
the hitboxes (armed ones red) and the front of an opponent standing in body contact. It reads
the same rig and clip files as the game, so it is a quick look before the engine's screenshot.
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rigkit  # noqa: E402

ROOT = rigkit.ROOT
PPU = 100.0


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


def sample(keys, t):
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t <= t1:
            if isinstance(v0, bool):
                return v0
            if isinstance(v0, str) or isinstance(v0, list):
                return v0 if t < t1 else v1
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return keys[-1][1]


def frame(species, variant, clip_name, t, tag, boxes):
    rig = rigkit.load_rig(species)
    gen = json.load(open(os.path.join(ROOT, "content/templates/fighters",
                                      f"{species}_{variant}.json")))
    clip = json.load(open(os.path.join(ROOT, "content/anim", species, clip_name + ".clip.json")))
    curves = clip["curves"]
    # Object tree of the template: path -> (local x, y, active, sprite component)
    objs = {}

    def walk(o, path):
        if "template" in o:
            t = json.load(open(os.path.join(ROOT, "content/templates", o["template"] + ".json")))
            o = {**t, **{k: v for k, v in o.items() if k != "template"}}
        objs[path] = o
        for c in o.get("children", []):
            walk(c, (path + "/" if path else "") + c["name"])
    walk(gen, "")

    def local(path):
        o = objs[path]
        x, y = o.get("position", [0, 0])[:2]
        r = o.get("rotation", 0)
        sc = o.get("scale", [1, 1])
        sx, sy = sc[0], sc[1]
        act = o.get("active", True)
        cv = curves.get(path, {})
        x = sample(cv["x"], t) if "x" in cv else x
        y = sample(cv["y"], t) if "y" in cv else y
        r = sample(cv["rotation"], t) if "rotation" in cv else r
        sx = sample(cv["scaleX"], t) if "scaleX" in cv else sx
        sy = sample(cv["scaleY"], t) if "scaleY" in cv else sy
        act = sample(cv["active"], t) if "active" in cv else act
        if abs(sx) < 0.02:  # a turn passes through zero width; keep the matrix invertible
            sx = 0.02
        return rigkit.Affine.trs(x, y, r, sx, sy), act

    def world(path):
        m, act = rigkit.Affine(), True
        parts = path.split("/")
        for i in range(len(parts)):
            lm, a = local("/".join(parts[:i + 1]))
            m = m * lm
            act = act and a
        return m, act

    events = [e for e in clip.get("events", []) if e["time"] <= t]
    armed = set()
    for e in events:
        op = e["op"]
        if op.startswith("Activate"):
            armed.add(op[8:].lower())
        elif op.startswith("Deactivate"):
            armed.discard(op[10:].lower() if op != "DeactivateAllAttack" else "*")
            if op == "DeactivateAllAttack":
                armed.clear()

    layers, defs = [], []
    for path, o in objs.items():
        if not path:
            continue
        sp = next((c for c in o.get("components", []) if c["type"] == "SpriteRenderer"), None)
        if not sp:
            continue
        m, act = world(path)
        if not act:
            continue
        f = os.path.join(ROOT, "content", sp["sprite"])
        w, h, d, body = load_part(f, f"{tag}{len(layers)}_")
        defs.append(d)
        ppu = sp.get("pixelsPerUnit", 100)
        px, py = sp.get("pivot", [0.5, 0.5])
        # Sprite pixels -> object local units: x right, y up from the pivot.
        s = 1.0 / ppu
        img = rigkit.Affine(s, 0, 0, -s, -px * w * s, (1 - py) * h * s)
        mm = m * img
        a, b, c, dd, e, ff = mm.m
        # World (y up) -> screen (y down) at PPU.
        M = (a * PPU, -b * PPU, c * PPU, -dd * PPU, e * PPU, -ff * PPU)
        col = ""
        cv = curves.get(path, {}).get("color")
        if cv:
            cval = sample(cv, t)
            if isinstance(cval, str) and cval.lower() != "#ffffff":
                col = cval
        g = f'<g transform="matrix({" ".join(f"{v:.4f}" for v in M)})">{body}</g>'
        if col:
            g = (f'<g>{g}<g opacity="0.35" style="mix-blend-mode:multiply">'
                 f'<g transform="matrix({" ".join(f"{v:.4f}" for v in M)})">'
                 f'<rect width="{w}" height="{h}" fill="{col}"/></g></g></g>')
        layers.append((sp.get("sortingOrder", 0), len(layers), g))
    layers.sort()
    out = "".join(g for _, _, g in layers)
    if boxes:
        for name, hb in rig["hitboxes"].items():
            obj = {"hand1": "Hand1Hit", "hand2": "Hand2Hit", "foot1": "Foot1Hit",
                   "foot2": "Foot2Hit", "head": "HeadHit", "tail": "TailHit"}[name]
            path = next(p for p in objs if p.endswith("/" + obj))
            col = next(c for c in objs[path]["components"] if c["type"] == "BoxCollider2D")
            m, _ = world(path)
            w2, h2 = col["size"][0] / 2, col["size"][1] / 2
            pts = [m.apply((dx * w2, dy * h2)) for dx, dy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
            pts_s = " ".join(f"{x * PPU:.1f},{-y * PPU:.1f}" for x, y in pts)
            color = "#e00000" if name in armed else "#3060ff"
            out += f'<polygon points="{pts_s}" fill="none" stroke="{color}" stroke-width="2"/>'
        bc = next(c for c in gen["components"] if c["type"] == "BoxCollider2D")
        (ox, oy), (bw, bh) = bc["offset"], bc["size"]
        out += (f'<rect x="{(ox - bw / 2) * PPU:.1f}" y="{-(oy + bh / 2) * PPU:.1f}" '
                f'width="{bw * PPU:.1f}" height="{bh * PPU:.1f}" fill="none" stroke="#00a000" '
                'stroke-dasharray="6 4" stroke-width="2"/>')
    return "".join(defs), out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    opts = sys.argv[1:]
    out = os.path.join(ROOT, "docs/content", "preview.png")
    if "--out" in opts:
        out = opts[opts.index("--out") + 1]
        args.remove(out)
    boxes = "--boxes" in opts
    species, variant = args[0], args[1]
    frames = []
    for shot in args[2:]:
        name, times = shot.split(":")
        for t in times.split(","):
            frames.append((name, float(t)))
    cols = min(4, len(frames))
    rows = (len(frames) + cols - 1) // cols
    W, H = 620, 470
    gx, gy = 370, 430
    svg_defs, cells = [], []
    for i, (name, t) in enumerate(frames):
        d, body = frame(species, variant, name, t, f"f{i}_", boxes)
        svg_defs.append(d)
        cx, cy = (i % cols) * W, (i // cols) * H
        cells.append(
            f'<g transform="translate({cx} {cy})"><rect width="{W}" height="{H}" fill="#eef4fa" '
            f'stroke="#99a"/><rect x="0" y="{gy}" width="{W}" height="{H - gy}" fill="#8a6a44"/>'
            f'<text x="8" y="22" font-family="sans-serif" font-size="18">{name} {t:.2f}s</text>'
            f'<g transform="translate({gx} {gy})">{body}</g></g>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * W}" height="{rows * H}">'
           f'<defs>{"".join(svg_defs)}</defs>{"".join(cells)}</svg>')
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    svg_path = out[:-4] + ".svg"
    open(svg_path, "w").write(svg)
    subprocess.run(["rsvg-convert", "-o", out, svg_path], check=True)
    os.remove(svg_path)
    print(out)


if __name__ == "__main__":
    main()
