"""Interface art: logo, buttons, touch controls, bars, panels, banners, icons."""

import math
import os

from svgkit import (Drawing, blob, circle, ellipse, lin, line, path, poly, polyline, rad,
                    rect, shade, mix, star_points, write_svg)
from gen_fx import footprint, star, toe

FILES = []
OUT = "#2a1408"


def out(root, rel, w, h, d, pivot, purpose):
    write_svg(os.path.join(root, "content", "art", rel), w, h, d)
    FILES.append((rel, w, h, pivot, purpose))


# ------------------------------------------------------------------ logo
# Centre lines of each letter in a 100 x 140 box; drawn as fat strokes.
LETTERS = {
    "C": [("M", 90, 26), ("Q", 70, 6, 46, 10), ("Q", 12, 18, 12, 70), ("Q", 12, 122, 46, 130),
          ("Q", 70, 134, 90, 114)],
    "R": [("M", 18, 134), ("L", 18, 8), ("L", 58, 8), ("Q", 92, 8, 92, 40), ("Q", 92, 72, 58, 72),
          ("L", 20, 72), ("M", 54, 74), ("L", 90, 134)],
    "E": [("M", 88, 8), ("L", 18, 8), ("L", 18, 132), ("L", 88, 132), ("M", 20, 70), ("L", 74, 70)],
    "T": [("M", 4, 8), ("L", 96, 8), ("M", 50, 10), ("L", 50, 134)],
    "A": [("M", 8, 134), ("L", 50, 8), ("L", 92, 134), ("M", 28, 92), ("L", 72, 92)],
    "L": [("M", 18, 4), ("L", 18, 132), ("L", 88, 132)],
    "S": [("M", 88, 24), ("Q", 72, 6, 48, 8), ("Q", 14, 10, 16, 40), ("Q", 18, 64, 50, 70),
          ("Q", 86, 76, 86, 102), ("Q", 86, 132, 50, 132), ("Q", 26, 132, 10, 114)],
    "H": [("M", 16, 4), ("L", 16, 136), ("M", 84, 4), ("L", 84, 136), ("M", 18, 70), ("L", 82, 70)],
}


def xf(cmds, ox, oy, s, slant=0.0):
    res = []
    for c in cmds:
        nums = list(c[1:])
        for i in range(0, len(nums), 2):
            x, y = nums[i], nums[i + 1]
            nums[i] = ox + (x + slant * (140 - y)) * s
            nums[i + 1] = oy + y * s
        res.append((c[0],) + tuple(nums))
    return res


def logo():
    d = Drawing()
    word = "CRETACLASH"
    s, step, ox, oy = 1.25, 122, 40, 56
    sw = 30
    warm = d.grad(lin("warm", [(0, "#fff27a"), (0.45, "#ffb21e"), (1, "#e4571a")], 0, oy, 0,
                      oy + 140 * s, units="userSpaceOnUse"))
    hot = d.grad(lin("hot", [(0, "#ffd08a"), (0.45, "#ff5a3a"), (1, "#a81a1a")], 0, oy, 0,
                     oy + 140 * s, units="userSpaceOnUse"))
    glyphs = [xf(LETTERS[ch], ox + i * step * s, oy, s, 0.12) for i, ch in enumerate(word)]
    # claw slashes behind the second word
    for k in range(3):
        x = ox + (6.2 + k * 0.9) * step * s
        d.add(path([("M", x, oy - 30), ("Q", x + 60, oy + 90, x + 40, oy + 230),
                    ("Q", x + 90, oy + 90, x + 22, oy - 30), ("Z",)], fill="#ffffff", op=0.4))
    for g in glyphs:
        d.add(path([(c[0],) + tuple(v + (10 if j % 2 else 7) for j, v in enumerate(c[1:]))
                    for c in g], stroke="#000000", sw=sw + 18, join="round", cap="round", op=0.35))
    for g in glyphs:
        d.add(path(g, stroke=OUT, sw=sw + 16, join="round", cap="round"))
    for i, g in enumerate(glyphs):
        d.add(path(g, stroke=warm if i < 5 else hot, sw=sw, join="round", cap="round"))
    for g in glyphs:
        d.add(path([(c[0],) + tuple(v - (3 if j % 2 else 2) for j, v in enumerate(c[1:]))
                    for c in g], stroke="#ffffff", sw=5, join="round", cap="round", op=0.55))
    return d


# ------------------------------------------------------------------ buttons
def button_bg(col, gid):
    d = Drawing()
    g = d.grad(lin(gid, [(0, shade(col, 0.35)), (0.5, col), (0.52, shade(col, -0.08)),
                         (1, shade(col, -0.3))]))
    d.add(rect(4, 8, 392, 108, 40, fill="#000000", op=0.3))
    d.add(rect(4, 4, 392, 104, 40, fill=g, stroke=shade(col, -0.6), sw=5))
    d.add(rect(18, 12, 364, 36, 18, fill="#ffffff", op=0.28))
    return d


def round_button(col, icon, gid):
    d = Drawing()
    g = d.grad(rad(gid, [(0, shade(col, 0.45)), (0.7, col), (1, shade(col, -0.35))], fx=0.4,
                   fy=0.3))
    d.add(circle(100, 104, 92, fill="#000000", op=0.3))
    d.add(circle(100, 100, 92, fill=g, stroke=shade(col, -0.65), sw=6))
    d.add(circle(100, 100, 80, stroke="#ffffff", sw=3, op=0.35))
    icon(d, col)
    d.add(path([("M", 44, 74), ("Q", 60, 30, 112, 26), ("Q", 70, 40, 56, 80), ("Z",)],
               fill="#ffffff", op=0.35))
    return d


ICON = "#fff8e8"


def icon_head(d, col):
    dark = shade(col, -0.7)
    d.add(path([("M", 150, 78), ("Q", 146, 52, 118, 50), ("L", 64, 56), ("Q", 44, 60, 44, 76),
                ("L", 46, 92), ("L", 108, 96), ("L", 52, 104), ("Q", 58, 124, 92, 124),
                ("L", 124, 120), ("Q", 150, 116, 154, 100), ("Z",)],
               fill=ICON, stroke=dark, sw=5))
    for x in range(58, 104, 12):
        d.add(poly([(x, 94), (x + 6, 104), (x + 12, 95)], fill="#ffffff", stroke=dark, sw=2))
    d.add(circle(112, 68, 7, fill=dark))
    d.add(line(98, 58, 124, 56, stroke=dark, sw=5, cap="round"))


def icon_tail(d, col):
    dark = shade(col, -0.7)
    d.add(path([("M", 150, 142), ("Q", 120, 150, 84, 130), ("Q", 52, 110, 44, 60),
                ("Q", 70, 100, 104, 112), ("Q", 128, 120, 156, 110), ("Z",)],
               fill=ICON, stroke=dark, sw=5))
    for k, (x, y) in enumerate(((62, 130), (52, 112), (76, 146))):
        d.add(line(x - 14, y + 6, x + 4, y - 2, stroke=ICON, sw=6, cap="round"))


def icon_hand(d, col):
    dark = shade(col, -0.7)
    for k in range(3):
        x = 64 + k * 26
        d.add(path([("M", x, 46), ("Q", x + 26, 100, x + 6, 156), ("Q", x + 40, 100, x + 16, 44),
                    ("Z",)], fill=ICON, stroke=dark, sw=4))


def icon_foot(d, col):
    dark = shade(col, -0.7)
    for sh in footprint(100, 100, 120, ICON, stroke=dark, sw=5):
        d.add(sh)


def icon_skill(d, col):
    glow = d.grad(rad("glow", [(0, "#fff7b0", 1), (0.5, "#ffd23a", 0.7), (1, "#ff9a00", 0)]))
    d.add(circle(100, 100, 78, fill=glow))
    for k in range(12):
        a = math.radians(k * 30)
        d.add(line(100 + math.cos(a) * 44, 100 + math.sin(a) * 44, 100 + math.cos(a) * 72,
                   100 + math.sin(a) * 72, stroke="#fff6c0", sw=5 if k % 2 else 8, cap="round",
                   op=0.85))
    d.add(*star(d, 100, 102, 52, "st"))
    for k in range(3):
        x = 78 + k * 18
        d.add(path([("M", x, 74), ("Q", x + 14, 102, x + 4, 132), ("Q", x + 22, 102, x + 8, 72),
                    ("Z",)], fill="#8a2a00", op=0.7))


def main(root):
    out(root, "ui/logo.svg", 1600, 300, logo(), (0.5, 0.5), "title logo")
    out(root, "ui/button.svg", 400, 120, button_bg("#f29a2a", "bt"), (0.5, 0.5),
        "menu button background; 9-slice borders 44 px left/right, 40 px top/bottom")
    out(root, "ui/button_white.svg", 400, 120, button_bg("#f2f2f2", "bt"), (0.5, 0.5),
        "tintable button background, same slicing as button.svg")
    for name, col, icon, what in (("head", "#e0483a", icon_head, "HitUp: head strike"),
                                  ("tail", "#f08a24", icon_tail, "HitRight: tail strike"),
                                  ("hand", "#3a86dc", icon_hand, "HitLeft: hand strike"),
                                  ("foot", "#45a83a", icon_foot, "HitDown: foot strike"),
                                  ("skill", "#8a44d8", icon_skill, "Skill: special skill")):
        out(root, f"ui/btn_{name}.svg", 200, 200, round_button(col, icon, "b"), (0.5, 0.5),
            f"round action button ({what})")

    d = Drawing()
    d.add(circle(100, 100, 90, stroke="#ffffff", sw=16))
    out(root, "ui/skill_ring.svg", 200, 200, d, (0.5, 0.5),
        "white ring laid over the skill button and filled radially by the skill meter (tint)")

    d = Drawing()
    g = d.grad(rad("jb", [(0, "#ffffff", 0.1), (0.8, "#ffffff", 0.22), (1, "#ffffff", 0.35)]))
    d.add(circle(150, 150, 140, fill=g, stroke="#ffffff", sw=6, op=0.9))
    d.add(circle(150, 150, 140, fill="#10202e", op=0.25))
    d.add(circle(150, 150, 100, stroke="#ffffff", sw=3, op=0.35))
    for k in range(4):
        a = math.radians(k * 90)
        cx, cy = 150 + math.cos(a) * 118, 150 + math.sin(a) * 118
        ux, uy = math.cos(a), math.sin(a)
        d.add(poly([(cx + ux * 10, cy + uy * 10), (cx - ux * 6 - uy * 12, cy - uy * 6 + ux * 12),
                    (cx - ux * 6 + uy * 12, cy - uy * 6 - ux * 12)], fill="#ffffff", op=0.8))
    out(root, "ui/joystick_base.svg", 300, 300, d, (0.5, 0.5), "touch stick base")

    d = Drawing()
    g = d.grad(rad("jk", [(0, "#ffffff"), (0.6, "#d8e4ee"), (1, "#8a9cb0")], fx=0.38, fy=0.32))
    d.add(circle(70, 74, 60, fill="#000000", op=0.3))
    d.add(circle(70, 70, 60, fill=g, stroke="#3a4a5c", sw=5))
    d.add(circle(70, 70, 36, stroke="#8a9cb0", sw=3))
    d.add(ellipse(54, 48, 18, 10, fill="#ffffff", op=0.7))
    out(root, "ui/joystick_knob.svg", 140, 140, d, (0.5, 0.5), "touch stick knob")

    # health bar: portrait socket on the left, health slot and skill slot
    d = Drawing()
    g = d.grad(lin("fr", [(0, "#5a4a3a"), (1, "#2a1e14")]))
    d.add(path([("M", 70, 8), ("L", 690, 8), ("Q", 712, 8, 712, 30), ("L", 712, 76),
                ("Q", 712, 96, 690, 96), ("L", 580, 96), ("L", 570, 120), ("L", 140, 120),
                ("Q", 110, 130, 70, 132), ("Z",)], fill=g, stroke="#1a1008", sw=5))
    d.add(rect(148, 24, 550, 48, 12, fill="#1a1008", stroke="#8a7050", sw=3))
    d.add(rect(148, 84, 414, 26, 10, fill="#1a1008", stroke="#8a7050", sw=3))
    rg = d.grad(rad("ps", [(0, "#fff2c8"), (0.85, "#e0b050"), (1, "#8a6020")]))
    d.add(circle(70, 70, 66, fill=rg, stroke="#1a1008", sw=5))
    d.add(circle(70, 70, 56, fill="#2a1e14"))
    d.add(line(160, 16, 690, 16, stroke="#ffffff", sw=3, cap="round", op=0.25))
    out(root, "ui/healthbar_frame.svg", 720, 140, d, (0.0, 0.5),
        "health bar frame: portrait (scaled to 112 px) at (70,70), health slot 550x48 at "
        "(148,24), skill slot 414x26 at (148,84); mirror for the right-hand fighter")
    d = Drawing()
    g = d.grad(lin("hf", [(0, "#ffffff"), (0.55, "#f4f4f4"), (1, "#c8c8c8")]))
    d.add(rect(0, 0, 546, 44, 10, fill=g))
    d.add(rect(8, 5, 530, 10, 5, fill="#ffffff"))
    out(root, "ui/healthbar_fill.svg", 546, 44, d, (0.0, 0.5),
        "white health fill, tinted by the fighter's colour; scale x from the left pivot")
    d = Drawing()
    g = d.grad(lin("sf", [(0, "#ffffff"), (1, "#cccccc")]))
    d.add(rect(0, 0, 410, 22, 8, fill=g))
    out(root, "ui/skillbar_fill.svg", 410, 22, d, (0.0, 0.5), "white skill meter fill (tint)")

    d = Drawing()
    d.add(rect(6, 10, 588, 384, 44, fill="#000000", op=0.25))
    d.add(rect(6, 6, 588, 380, 44, fill="#14202e", stroke="#f0c870", sw=6, op=0.85))
    d.add(rect(20, 20, 560, 352, 32, stroke="#ffffff", sw=2, op=0.25))
    out(root, "ui/panel.svg", 600, 400, d, (0.5, 0.5),
        "semi-transparent panel background; 9-slice borders 56 px")

    out(root, "ui/banner_win.svg", 900, 320, banner(True), (0.5, 0.5),
        "win banner (label may be laid over the ribbon)")
    out(root, "ui/banner_lose.svg", 900, 320, banner(False), (0.5, 0.5),
        "loss banner (label may be laid over the ribbon)")

    d = Drawing()
    round_icon_bg(d, "#3a5a7a")
    d.add(rect(40, 36, 18, 56, 5, fill=ICON, stroke="#10202e", sw=3))
    d.add(rect(70, 36, 18, 56, 5, fill=ICON, stroke="#10202e", sw=3))
    out(root, "ui/icon_pause.svg", 128, 128, d, (0.5, 0.5), "pause button")
    d = Drawing()
    round_icon_bg(d, "#3a5a7a")
    d.add(poly([(30, 64), (62, 34), (62, 52), (98, 52), (98, 76), (62, 76), (62, 94)],
               fill=ICON, stroke="#10202e", sw=4))
    out(root, "ui/icon_back.svg", 128, 128, d, (0.5, 0.5), "back button")

    d = Drawing()
    d.add(path([("M", 28, 46), ("L", 28, 32), ("Q", 28, 10, 48, 10), ("Q", 68, 10, 68, 32),
                ("L", 68, 46)], stroke="#3a3a44", sw=12, cap="round"))
    d.add(path([("M", 28, 46), ("L", 28, 32), ("Q", 28, 10, 48, 10), ("Q", 68, 10, 68, 32),
                ("L", 68, 46)], stroke="#b8bcc8", sw=6, cap="round"))
    g = d.grad(lin("lk", [(0, "#ffe27a"), (1, "#d08a10")]))
    d.add(rect(14, 42, 68, 48, 10, fill=g, stroke="#5a3a00", sw=4))
    d.add(circle(48, 62, 7, fill="#5a3a00"))
    d.add(rect(45, 64, 6, 14, 2, fill="#5a3a00"))
    d.add(rect(20, 46, 56, 8, 4, fill="#ffffff", op=0.4))
    out(root, "ui/icon_lock.svg", 96, 96, d, (0.5, 0.5), "locked level / costume")

    d = Drawing()
    g = d.grad(rad("hc", [(0, "#fff8c0", 0), (0.6, "#fff8c0", 0.15), (0.8, "#ffe060", 0.9),
                          (0.9, "#ffffff", 0.8), (1, "#ffe060", 0)],
                  cx=128, cy=128, r=128, units="userSpaceOnUse"))
    d.add(circle(128, 128, 128, fill=g))
    d.add(circle(128, 128, 100, stroke="#ffffff", sw=6, op=0.9))
    out(root, "ui/hint_circle.svg", 256, 256, d, (0.5, 0.5),
        "pulsing hint circle over the next level to play (CircleHint scales it)")
    icons(root)
    return FILES


def icon_file(root, name, col, draw, what):
    d = Drawing()
    round_icon_bg(d, col)
    draw(d)
    out(root, f"ui/icon_{name}.svg", 128, 128, d, (0.5, 0.5), what)


def icons(root):
    K = "#10202e"

    def arrow(sx):
        def f(d):
            cx = 64 + sx * 4
            d.add(poly([(cx - sx * 18, 30), (cx + sx * 20, 64), (cx - sx * 18, 98),
                        (cx - sx * 8, 64)], fill=ICON, stroke=K, sw=4))
        return f

    def vertical_arrow(sy):  # sy 1 points up, -1 down (SVG y grows downward)
        def f(d):
            cy = 64 - sy * 4
            d.add(poly([(30, cy + sy * 18), (64, cy - sy * 20), (98, cy + sy * 18),
                        (64, cy + sy * 8)], fill=ICON, stroke=K, sw=4))
        return f

    def store(d):
        # a shop bag with a star on it: the game's page in the app store
        d.add(path([("M", 48, 44), ("L", 48, 36), ("Q", 48, 22, 64, 22), ("Q", 80, 22, 80, 36),
                    ("L", 80, 44)], stroke=K, sw=9, cap="round"))
        d.add(path([("M", 48, 44), ("L", 48, 36), ("Q", 48, 22, 64, 22), ("Q", 80, 22, 80, 36),
                    ("L", 80, 44)], stroke=ICON, sw=4, cap="round"))
        d.add(rect(32, 42, 64, 58, 8, fill=ICON, stroke=K, sw=4))
        star = []
        for k in range(10):
            r = 15 if k % 2 == 0 else 6.5
            a = math.radians(-90 + k * 36)
            star.append((64 + r * math.cos(a), 72 + r * math.sin(a)))
        d.add(poly(star, fill="#f2b01e", stroke=K, sw=3))

    def bin_(d):
        # a bin: wipe the saved progress
        d.add(rect(34, 34, 60, 10, 4, fill=ICON, stroke=K, sw=4))
        d.add(rect(54, 26, 20, 10, 3, fill=ICON, stroke=K, sw=3))
        d.add(poly([(40, 46), (88, 46), (83, 100), (45, 100)], fill=ICON, stroke=K, sw=4))
        for x in (54, 64, 74):
            d.add(rect(x - 2, 54, 4, 38, 2, fill="#4a6a8a"))

    def gear(d):
        pts = []
        for k in range(16):
            r = 40 if k % 2 == 0 else 30
            a = math.radians(k * 22.5 + 11)
            pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
        d.add(poly(pts, fill=ICON, stroke=K, sw=4))
        d.add(circle(64, 64, 12, fill="#4a6a8a", stroke=K, sw=4))

    def music(d):
        d.add(poly([(52, 34), (92, 26), (92, 36), (58, 44)], fill=ICON, stroke=K, sw=3))
        d.add(rect(52, 36, 7, 52, 2, fill=ICON, stroke=K, sw=3))
        d.add(rect(85, 30, 7, 50, 2, fill=ICON, stroke=K, sw=3))
        d.add(ellipse(46, 90, 12, 9, fill=ICON, stroke=K, sw=3))
        d.add(ellipse(79, 82, 12, 9, fill=ICON, stroke=K, sw=3))

    def sound(d):
        d.add(poly([(30, 52), (46, 52), (66, 34), (66, 94), (46, 76), (30, 76)], fill=ICON,
                   stroke=K, sw=4))
        for r in (14, 26):
            d.add(path([("M", 74 + r * 0.3, 64 - r), ("Q", 74 + r * 1.2, 64, 74 + r * 0.3, 64 + r)],
                       stroke=ICON, sw=6, cap="round"))

    def camera(d):
        d.add(rect(26, 42, 76, 50, 10, fill=ICON, stroke=K, sw=4))
        d.add(rect(48, 32, 30, 14, 4, fill=ICON, stroke=K, sw=4))
        d.add(circle(64, 67, 16, fill="#4a6a8a", stroke=K, sw=4))
        d.add(circle(59, 62, 5, fill="#ffffff", op=0.7))

    def heart(d):
        d.add(path([("M", 64, 100), ("C", 20, 72, 22, 36, 46, 34), ("Q", 58, 34, 64, 48),
                    ("Q", 70, 34, 82, 34), ("C", 106, 36, 108, 72, 64, 100), ("Z",)],
                   fill="#ff5a6a", stroke=K, sw=4))
        d.add(ellipse(48, 48, 8, 5, fill="#ffffff", op=0.6))

    def home(d):
        d.add(poly([(64, 28), (100, 60), (90, 60), (90, 98), (38, 98), (38, 60), (28, 60)],
                   fill=ICON, stroke=K, sw=4))
        d.add(rect(56, 72, 16, 26, 3, fill="#4a6a8a", stroke=K, sw=3))

    def replay(d):
        d.add(path([("M", 88, 44), ("Q", 76, 30, 60, 32), ("Q", 32, 36, 32, 64), ("Q", 32, 94, 64, 96),
                    ("Q", 90, 96, 96, 72)], stroke=K, sw=16, cap="round"))
        d.add(path([("M", 88, 44), ("Q", 76, 30, 60, 32), ("Q", 32, 36, 32, 64), ("Q", 32, 94, 64, 96),
                    ("Q", 90, 96, 96, 72)], stroke=ICON, sw=9, cap="round"))
        d.add(poly([(100, 24), (102, 56), (72, 50)], fill=ICON, stroke=K, sw=4))

    def play(d):
        d.add(poly([(46, 30), (98, 64), (46, 98)], fill=ICON, stroke=K, sw=4))

    for name, col, f, what in (
            ("left", "#3a5a7a", arrow(-1), "previous variant / page"),
            ("right", "#3a5a7a", arrow(1), "next variant / page"),
            ("up", "#3a5a7a", vertical_arrow(1), "scroll a list up"),
            ("down", "#3a5a7a", vertical_arrow(-1), "scroll a list down"),
            ("store", "#2f8a4a", store, "the game's store page"),
            ("reset", "#c03a4a", bin_, "reset progress"),
            ("settings", "#3a5a7a", gear, "settings"),
            ("music", "#3a5a7a", music, "music volume / toggle"),
            ("sound", "#3a5a7a", sound, "sound-effect volume / toggle"),
            ("camera", "#3a5a7a", camera, "camera mode toggle"),
            ("revive", "#c03a4a", heart, "revive offer"),
            ("home", "#3a5a7a", home, "back to the menu"),
            ("replay", "#2f8a4a", replay, "fight again"),
            ("next", "#2f8a4a", play, "next level / start")):
        icon_file(root, name, col, f, what)

    d = Drawing()
    g = d.grad(lin("tk", [(0, "#1a1008"), (1, "#4a3a2a")]))
    d.add(rect(2, 2, 396, 36, 18, fill=g, stroke="#8a7050", sw=3))
    out(root, "ui/slider_track.svg", 400, 40, d, (0.5, 0.5), "slider track; 9-slice 20 px")
    d = Drawing()
    d.add(rect(2, 2, 396, 36, 18, fill="#ffffff"))
    out(root, "ui/slider_fill.svg", 400, 40, d, (0.0, 0.5), "white slider fill (tint)")
    d = Drawing()
    g = d.grad(rad("hd", [(0, "#fff6c0"), (0.7, "#f2b01e"), (1, "#b0700a")], fx=0.4, fy=0.3))
    d.add(circle(36, 38, 30, fill="#000000", op=0.3))
    d.add(circle(36, 36, 30, fill=g, stroke="#5a3a00", sw=4))
    d.add(*footprint(36, 36, 30, "#b0700a"))
    out(root, "ui/slider_handle.svg", 72, 72, d, (0.5, 0.5), "slider handle")

    # square tile for level buttons and character / arena picks
    d = Drawing()
    g = d.grad(lin("tl", [(0, "#5a8ab8"), (1, "#2a4a6e")]))
    d.add(rect(4, 10, 192, 192, 32, fill="#000000", op=0.3))
    d.add(rect(4, 4, 192, 192, 32, fill=g, stroke="#10202e", sw=5))
    d.add(rect(16, 14, 168, 60, 22, fill="#ffffff", op=0.2))
    out(root, "ui/tile.svg", 200, 206, d, (0.5, 0.5),
        "level button / selection tile background; 9-slice 40 px")
    d = Drawing()
    d.add(rect(4, 4, 192, 192, 32, stroke="#ffe060", sw=8))
    out(root, "ui/tile_selected.svg", 200, 206, d, (0.5, 0.5), "highlight frame over the chosen tile")


def round_icon_bg(d, col):
    g = d.grad(rad("ib", [(0, shade(col, 0.35)), (1, shade(col, -0.25))], fx=0.4, fy=0.3))
    d.add(circle(64, 66, 58, fill="#000000", op=0.3))
    d.add(circle(64, 64, 58, fill=g, stroke="#10202e", sw=5))
    d.add(ellipse(50, 36, 24, 10, fill="#ffffff", op=0.3))


def banner(win):
    d = Drawing()
    col = "#f2b01e" if win else "#6a7a92"
    dark = shade(col, -0.6)
    tail = shade(col, -0.25)
    for sx in (-1, 1):
        cx = 450 + sx * 340
        d.add(poly([(cx - sx * 60, 150), (cx + sx * 90, 150), (cx + sx * 60, 200),
                    (cx + sx * 90, 250), (cx - sx * 60, 250)], fill=tail, stroke=dark, sw=5))
        d.add(poly([(cx - sx * 60, 250), (cx - sx * 30, 230), (cx - sx * 60, 230)],
                   fill=shade(col, -0.5)))
    g = d.grad(lin("rb", [(0, shade(col, 0.4)), (0.5, col), (1, shade(col, -0.2))]))
    d.add(path([("M", 120, 130), ("Q", 450, 100, 780, 130), ("L", 780, 230),
                ("Q", 450, 200, 120, 230), ("Z",)], fill=g, stroke=dark, sw=6))
    d.add(path([("M", 140, 144), ("Q", 450, 116, 760, 144)], stroke="#ffffff", sw=4, op=0.5))
    if win:
        for i, (x, y, r) in enumerate(((330, 80, 44), (450, 56, 60), (570, 80, 44))):
            d.add(*star(d, x, y, r, f"s{i}"))
        for sx in (-1, 1):  # laurel sprigs
            d.add(path([("M", 450 + sx * 120, 112), ("Q", 450 + sx * 220, 104, 450 + sx * 290, 50)],
                       stroke="#2a5a1a", sw=5, cap="round"))
            for k in range(5):
                t = k / 4.0
                x = 450 + sx * (130 + 150 * t)
                y = 110 - 55 * t * t
                for up in (-1, 1):
                    ang = -130 if up < 0 else -40
                    d.add(toe(x, y, ang if sx > 0 else 180 - ang, 30, 12,
                              "#6ab04a", stroke="#2a5a1a", sw=2.5))
        for k in range(5):  # sparkles
            x, y = 200 + k * 125, 282 - (k % 2) * 18
            d.add(poly(star_points(x, y, 12, 4, 4), fill="#fff6b0"))
    else:
        # a snapped bone above the ribbon
        bone = "#e8dcbc"
        for sx, ang in ((-1, 12), (1, -12)):
            cx = 450 + sx * 62
            d.add(poly([(cx - 50, 70), (cx + 50, 70 + sx * ang * 0.6), (cx + 50, 90 + sx * ang * 0.6),
                        (cx - 50, 90)][:: 1 if sx < 0 else 1], fill=bone, stroke="#5a4a30", sw=4))
            ex = cx + sx * 52
            d.add(circle(ex, 64 + (ang * 0.3 if sx > 0 else 0), 14, fill=bone, stroke="#5a4a30", sw=4),
                  circle(ex, 96 + (ang * 0.3 if sx > 0 else 0), 14, fill=bone, stroke="#5a4a30", sw=4))
        d.add(polyline([(430, 62), (442, 74), (436, 84), (448, 98)], stroke="#5a4a30", sw=4))
        for (x, y) in ((380, 280), (520, 290)):
            d.add(path([("M", x, y - 16), ("Q", x + 12, y, x, y + 6), ("Q", x - 12, y, x, y - 16),
                        ("Z",)], fill="#9ac8f0", stroke="#3a5a7a", sw=2))
    return d
