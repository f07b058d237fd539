"""Composes look-at-me sheets in docs/art: each arena at 1920x1080 with both
fighters standing in it (camera of orthographic size 5), a fight mock-up with
the bars and touch controls, and sheets of the interface and effect art."""

import os
import re
import subprocess

from check_rig import ROOT, fighter_group, load_part, render

PPU = 100.0


def place(rel, x_world, y_world, pivot, cam, prefix, scale=1.0, flip=False):
    """Group drawing content/art/<rel> with its pivot at a world point."""
    w, h, defs, body = load_part(os.path.join(ROOT, "content/art", rel), prefix)
    sx, sy = cam
    px, py = pivot
    k = 1080 / 1000.0  # screen px per art px: 10 world units fill 1080 screen px
    X = (x_world * PPU - sx) * k + 960
    Y = 540 - (y_world * PPU - sy) * k
    fl = -1 if flip else 1
    tr = (f"translate({X:.1f} {Y:.1f}) scale({k * scale * fl:.4f} {k * scale:.4f}) "
          f"translate({-px * w:.1f} {-(1 - py) * h:.1f})")
    return defs, f'<g transform="{tr}">{body}</g>'


def ui_at(rel, x, y, scale, prefix, flip=False, recolour=None):
    """Interface drawing with its top-left corner at screen pixel (x, y)."""
    w, h, defs, body = load_part(os.path.join(ROOT, "content/art", rel), prefix)
    if recolour:
        defs = defs.replace('stop-color="#ffffff"', f'stop-color="{recolour}"')
        defs = defs.replace('stop-color="#f4f4f4"', f'stop-color="{recolour}"')
        body = body.replace('fill="#ffffff"', f'fill="{recolour}"')
    if flip:
        tr = f"translate({x + w * scale:.1f} {y:.1f}) scale({-scale} {scale})"
    else:
        tr = f"translate({x:.1f} {y:.1f}) scale({scale})"
    return defs, f'<g transform="{tr}">{body}</g>'


def hud(defs, body):
    """Bars, portraits, stick and buttons roughly where a phone layout puts them."""
    items = [("ui/healthbar_frame.svg", 30, 24, 1.0, False, None),
             ("ui/healthbar_fill.svg", 30 + 150, 26 + 24, 1.0, False, "#6ed04a"),
             ("ui/skillbar_fill.svg", 30 + 150, 24 + 86, 0.7, False, "#ffd23a"),
             ("fighters/trex/green/portrait.svg", 30 + 14, 24 + 14, 112 / 256.0, False, None),
             ("ui/healthbar_frame.svg", 1920 - 750, 24, 1.0, True, None),
             ("ui/healthbar_fill.svg", 1920 - 750 + 720 - 698 + 2, 26 + 24, 1.0, True, "#f0a040"),
             ("ui/skillbar_fill.svg", 1920 - 750 + 720 - 562 + 2 + 410 * 0.3, 24 + 86, 0.7, True,
              "#ffd23a"),
             ("fighters/triceratops/sand/portrait.svg", 1920 - 30 - 126, 24 + 14, 112 / 256.0,
              False, None),
             ("ui/joystick_base.svg", 90, 720, 1.0, False, None),
             ("ui/joystick_knob.svg", 170, 800, 1.0, False, None),
             ("ui/btn_hand.svg", 1460, 820, 0.85, False, None),
             ("ui/btn_foot.svg", 1640, 880, 0.85, False, None),
             ("ui/btn_head.svg", 1640, 700, 0.85, False, None),
             ("ui/btn_tail.svg", 1460, 640, 0.85, False, None),
             ("ui/btn_skill.svg", 1260, 860, 0.8, False, None),
             ("ui/skill_ring.svg", 1260, 860, 0.8, False, "#ffe060"),
             ("ui/icon_pause.svg", 896, 20, 1.0, False, None)]
    for i, (rel, x, y, s, fl, col) in enumerate(items):
        d, b = ui_at(rel, x, y, s, f"U{i}_", fl, col)
        defs.append(d)
        body.append(b)


def arena_preview(arena, out_name, with_hud=False):
    cam = (0.0, 300.0)  # camera centre at world (0, 3)
    layers = [("sky.svg", 0, -1.2, (0.5, 0.0)), ("hills_far.svg", 0, 0.2, (0.5, 0.0)),
              ("trees_mid.svg", 0, 0.0, (0.5, 0.0)), ("foliage_near.svg", 0, -0.05, (0.5, 0.0))]
    defs, body = [], []
    for i, (f, x, y, pv) in enumerate(layers):
        d, b = place(f"arena/{arena}/{f}", x, y, pv, cam, f"L{i}_")
        defs.append(d)
        body.append(b)
    k = 1.08
    for tag, sp, var, x, flip in (("A", "trex", "green", -3.2, True),
                                  ("B", "triceratops", "sand", 3.4, False)):
        d, b, _ = fighter_group(sp, var, {}, tag=tag)
        defs.append(d)
        X = 960 + x * PPU * k
        fl = -k if flip else k
        body.append(f'<g transform="translate({X:.1f} {540 + 300 * k:.1f}) scale({fl} {k})">{b}</g>')
    d, b = place(f"arena/{arena}/ground.svg", 0, 0, (0.5, 1.0), cam, "G_")
    defs.append(d)
    body.append(b)
    if with_hud:
        hud(defs, body)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" '
           f'viewBox="0 0 1920 1080"><defs>{"".join(defs)}</defs>{"".join(body)}</svg>\n')
    p = os.path.join(ROOT, "docs/art", out_name)
    open(p, "w").write(svg)
    render(p, p[:-4] + ".png")


def sheet(out_name, files, cols=6, cell=220, bg="#50708c"):
    defs, body = [], []
    rows = (len(files) + cols - 1) // cols
    for i, rel in enumerate(files):
        w, h, d, b = load_part(os.path.join(ROOT, "content/art", rel), f"S{i}_")
        s = min(1.0, (cell - 20) / max(w, h))
        cx, cy = (i % cols) * cell + cell / 2, (i // cols) * cell + cell / 2
        defs.append(d)
        body.append(f'<rect x="{cx - cell / 2 + 4}" y="{cy - cell / 2 + 4}" width="{cell - 8}" '
                    f'height="{cell - 8}" rx="10" fill="#000000" opacity="0.15"/>')
        body.append(f'<g transform="translate({cx - w * s / 2:.1f} {cy - h * s / 2:.1f}) '
                    f'scale({s:.4f})">{b}</g>')
    W, H = cols * cell, rows * cell
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<defs>{"".join(defs)}</defs><rect width="{W}" height="{H}" fill="{bg}"/>'
           f'{"".join(body)}</svg>\n')
    p = os.path.join(ROOT, "docs/art", out_name)
    open(p, "w").write(svg)
    render(p, p[:-4] + ".png")


def main():
    os.makedirs(os.path.join(ROOT, "docs/art"), exist_ok=True)
    for a, n in (("jungle", "arena_preview.svg"), ("volcano_dusk", "arena_dusk_preview.svg")):
        if os.path.isdir(os.path.join(ROOT, "content/art/arena", a)):
            arena_preview(a, n)
    arena_preview("jungle", "fight_mockup.svg", with_hud=True)
    ui = sorted("ui/" + f for f in os.listdir(os.path.join(ROOT, "content/art/ui"))) \
        if os.path.isdir(os.path.join(ROOT, "content/art/ui")) else []
    fx = sorted("fx/" + f for f in os.listdir(os.path.join(ROOT, "content/art/fx"))) + \
        sorted("props/" + f for f in os.listdir(os.path.join(ROOT, "content/art/props")))
    portraits = [f"fighters/{s}/{v}/portrait.svg" for s, vs in
                 (("trex", ("green", "crimson")), ("triceratops", ("blue", "sand"))) for v in vs]
    if ui:
        sheet("ui_sheet.svg", ui)
    sheet("fx_props_sheet.svg", fx + portraits)


if __name__ == "__main__":
    main()
