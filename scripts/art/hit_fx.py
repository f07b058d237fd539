"""White drawings of the hit feedback (tinted in the game by the kind of hit): a streak that a
spark flies along and a glow at the point of a blow. The landing dust uses fx/dust_puff.svg."""

import os

from svgkit import Drawing, circle, ellipse, path, poly, rad, star_points, write_svg

FILES = []


def out(root, rel, w, h, d, pivot, purpose):
    write_svg(os.path.join(root, "content", "art", rel), w, h, d)
    FILES.append((rel, w, h, pivot, purpose))


def main(root):
    # a streak pointing along +x: a hot head and a thinning tail
    d = Drawing()
    d.add(ellipse(48, 12, 46, 11, fill=d.grad(rad("halo", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))))
    d.add(path([("M", 4, 12), ("Q", 50, 5, 88, 8), ("Q", 95, 12, 88, 16), ("Q", 50, 19, 4, 12), ("Z",)],
               fill="#ffffff"))
    d.add(ellipse(84, 12, 7, 4, fill="#ffffff"))
    out(root, "fx/spark_streak.svg", 96, 24, d, (0.5, 0.5), "one spark of a hit, white (tinted by its kind)")

    # a glow with a four-point star at the point of a blow
    d = Drawing()
    d.add(circle(64, 64, 62, fill=d.grad(rad("glow", [(0, "#ffffff", 0.95), (0.35, "#ffffff", 0.5),
                                                         (1, "#ffffff", 0)]))))
    d.add(poly(star_points(64, 64, 60, 9, 4, -90), fill="#ffffff", op=0.9))
    d.add(poly(star_points(64, 64, 34, 7, 4, -45), fill="#ffffff", op=0.7))
    out(root, "fx/hit_glow.svg", 128, 128, d, (0.5, 0.5), "glow at the point of a blow, white (tinted)")
    return FILES
