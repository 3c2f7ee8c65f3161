#!/usr/bin/env python3
"""Prints an ImageMagick draw script (MVG) of a glass impact crack.

The crack is drawn on a square canvas of SIZE pixels: radial fractures that
fork as they run out from the impact point, joined by rings of short
concentric cracks, the way safety glass breaks.

Usage: make_crack.py SIZE SEED > crack.mvg
"""

import math
import random
import sys


def jagged(rng, x0, y0, angle, length, step):
    """A wandering fracture line from (x0, y0); returns its points."""
    pts = [(x0, y0)]
    x, y, a = x0, y0, angle
    travelled = 0.0
    while travelled < length:
        a += rng.uniform(-0.28, 0.28)
        # keep the line roughly on its heading
        a = angle + max(-0.45, min(0.45, a - angle))
        seg = step * rng.uniform(0.6, 1.3)
        x += math.cos(a) * seg
        y += math.sin(a) * seg
        travelled += seg
        pts.append((x, y))
    return pts


def polyline(pts, width, colour):
    coords = " ".join("%.0f,%.0f" % p for p in pts)
    return "stroke '%s' stroke-width %.2f fill none polyline %s" % (colour, width, coords)


def main():
    size = int(sys.argv[1]) if len(sys.argv) > 1 else 640
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    cx = cy = size / 2.0
    reach = size * 0.48
    lines = []
    spokes = []
    count = 13
    for i in range(count):
        a = 2.0 * math.pi * (i + rng.uniform(-0.3, 0.3)) / count
        length = reach * rng.uniform(0.7, 1.0)
        pts = jagged(rng, cx, cy, a, length, size * 0.025)
        spokes.append(pts)
        lines.append((pts, 10.0))
        # forks that split off the outer half of a fracture
        for _ in range(rng.randint(1, 3)):
            k = rng.randint(len(pts) // 3, len(pts) - 2)
            bx, by = pts[k]
            fa = a + rng.choice((-1, 1)) * rng.uniform(0.35, 0.8)
            flen = (length - math.hypot(bx - cx, by - cy)) * rng.uniform(0.4, 0.9)
            if flen > size * 0.03:
                lines.append((jagged(rng, bx, by, fa, flen, size * 0.02), 6.5))
    # concentric cracks between neighbouring fractures
    for ring_r in (0.10, 0.2, 0.33):
        for i in range(count):
            if rng.random() < 0.25:
                continue
            p, q = spokes[i], spokes[(i + 1) % count]
            k1 = min(len(p) - 1, int(len(p) * ring_r / 0.85 * rng.uniform(0.85, 1.15)))
            k2 = min(len(q) - 1, int(len(q) * ring_r / 0.85 * rng.uniform(0.85, 1.15)))
            (x1, y1), (x2, y2) = p[k1], q[k2]
            mx, my = (x1 + x2) / 2.0, (y1 + y2) / 2.0
            # bow the segment outward a little
            dx, dy = mx - cx, my - cy
            d = math.hypot(dx, dy) or 1.0
            bow = rng.uniform(0.02, 0.08) * d
            mid = (mx + dx / d * bow + rng.uniform(-3, 3), my + dy / d * bow + rng.uniform(-3, 3))
            lines.append(([(x1, y1), mid, (x2, y2)], 5.5))
    out = ["stroke-linecap round", "stroke-linejoin round"]
    # a dark under-stroke keeps the crack visible against bright backgrounds
    for pts, w in lines:
        out.append(polyline(pts, w + 8.0, "rgba(30,45,60,0.6)"))
    for pts, w in lines:
        out.append(polyline(pts, w, "rgba(255,255,255,0.95)"))
    # the crushed spot where the ball struck
    out.append("stroke none fill 'rgba(255,255,255,0.55)' circle %.1f,%.1f %.1f,%.1f"
               % (cx, cy, cx + size * 0.025, cy))
    print("\n".join(out))


if __name__ == "__main__":
    main()
