"""Renders the web app's home-screen icons from the game's own art: the green tyrannosaur's
portrait (content/art/fighters/trex/green/portrait.svg, the one on its health bar).

  icon-<size>.png           the round portrait on a clear ground, for browsers' tabs and lists
  icon-maskable-<size>.png  the portrait on a full-bleed ground inside the central circle of
                            80% of the width, the part every launcher's mask keeps

at 192 and 512 pixels, into the folder given (make web writes them into build-web/dist).
Rendered with rsvg-convert like the art previews.

  python3 scripts/web/make_icons.py OUT_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PORTRAIT = os.path.join(ROOT, "content", "art", "fighters", "trex", "green", "portrait.svg")
SIZES = (192, 512)
# The page's dark ground and the warm sky of the title logo.
GROUND_TOP, GROUND_BOTTOM = "#3a3858", "#1b1a2e"
GLOW = "#ffb21e"
# Maskable icons keep what lies in a circle of 40% of the size around the centre.
SAFE_RADIUS = 0.40


def portrait_parts():
    """(width, height, defs, body) of the portrait with its ids made unique to the icon."""
    txt = open(PORTRAIT, encoding="utf-8").read()
    m = re.search(r'viewBox="0 0 (\d+(?:\.\d+)?) (\d+(?:\.\d+)?)"', txt)
    if not m:
        raise SystemExit(f"{PORTRAIT}: no viewBox")
    w, h = float(m.group(1)), float(m.group(2))
    inner = txt[txt.index(">", txt.index("<svg")) + 1: txt.rindex("</svg>")]
    inner = inner.replace('id="', 'id="p_').replace("url(#", "url(#p_")
    return w, h, inner


def icon_svg(size, maskable):
    w, h, inner = portrait_parts()
    if maskable:
        # The portrait's own round frame sits just inside the safe circle.
        span = 2 * SAFE_RADIUS * size * 0.96
        ground = (
            '<defs><linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{GROUND_TOP}"/>'
            f'<stop offset="1" stop-color="{GROUND_BOTTOM}"/></linearGradient>'
            '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0.6" stop-color="{GLOW}" stop-opacity="0.55"/>'
            f'<stop offset="1" stop-color="{GLOW}" stop-opacity="0"/></radialGradient></defs>'
            f'<rect width="{size}" height="{size}" fill="url(#ground)"/>'
            f'<circle cx="{size / 2}" cy="{size / 2}" r="{SAFE_RADIUS * size * 1.18:.2f}" '
            'fill="url(#glow)"/>')
    else:
        span = size
        ground = ""
    k = span / max(w, h)
    x = (size - w * k) / 2
    y = (size - h * k) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">{ground}'
            f'<g transform="translate({x:.2f} {y:.2f}) scale({k:.5f})">{inner}</g></svg>\n')


def render(svg_text, png_path, size):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        svg_path = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png_path, svg_path],
                       check=True)
    finally:
        os.unlink(svg_path)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        for maskable in (False, True):
            name = f"icon-maskable-{size}.png" if maskable else f"icon-{size}.png"
            render(icon_svg(size, maskable), os.path.join(out, name), size)
    print(f"make_icons: {2 * len(SIZES)} icons in {out}")


if __name__ == "__main__":
    main()
