#!/usr/bin/env python3
"""Draws the game's application icon into the hicolor theme's sizes.

The picture: a dark room seen from inside, the glowing spawner ring on its back
wall and a ball flying out of it towards the viewer, on a rounded tile. Every size
is drawn from the same shapes (not scaled down from the largest), with 4 x 4 samples
per pixel, so the small sizes stay sharp.

Usage: make_icons.py [OUTPUT_DIR]  (default: dist/icons beside this folder); writes
OUTPUT_DIR/hicolor/<N>x<N>/apps/org.dodgeroom.DodgeRoom.png.
"""

import math
import os
import sys

import texlib as T

ICON_NAME = "org.dodgeroom.DodgeRoom"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SAMPLES = 4

# Shapes in unit coordinates: (0, 0) top left, (1, 1) bottom right.
TILE_RADIUS = 0.18
BACK_WALL = (0.30, 0.24, 0.70, 0.60)  # left, top, right, bottom
RING_CENTRE = (0.50, 0.42)
RING_RADIUS = 0.115
RING_WIDTH = 0.035
BALL_CENTRE = (0.63, 0.68)
BALL_RADIUS = 0.205


def _inside_tile(x, y):
    r = TILE_RADIUS
    cx = min(max(x, r), 1.0 - r)
    cy = min(max(y, r), 1.0 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def _room(x, y):
    """The room's colour: a back wall, and floor, ceiling and side walls leading to it."""
    left, top, right, bottom = BACK_WALL
    if left <= x <= right and top <= y <= bottom:
        return (0.16, 0.17, 0.30)
    if y > bottom and abs(x - 0.5) <= 0.5:
        t = (y - bottom) / (1.0 - bottom)
        # Floor tiles: lines that run to the back wall.
        u = 0.5 + (x - 0.5) * (1.0 - bottom) / max(y - bottom + (1.0 - bottom) * 0.35, 1e-6)
        stripe = 0.06 if abs((u * 6.0) % 1.0 - 0.5) < 0.06 else 0.0
        return (0.20 + 0.12 * t + stripe, 0.20 + 0.10 * t + stripe, 0.34 + 0.08 * t + stripe)
    if y < top:
        return (0.09, 0.09, 0.17)
    return (0.12, 0.12, 0.23)


def _ring(x, y):
    """How much of the ring's glow covers the point, 0..1, and whether it is the band."""
    d = math.hypot(x - RING_CENTRE[0], y - RING_CENTRE[1])
    band = abs(d - RING_RADIUS) <= RING_WIDTH * 0.5
    glow = math.exp(-((d - RING_RADIUS) / (RING_WIDTH * 1.6)) ** 2)
    return band, glow


def _ball(x, y):
    """The ball's colour at the point, or None outside it: a lit orange sphere with a seam."""
    dx = (x - BALL_CENTRE[0]) / BALL_RADIUS
    dy = (y - BALL_CENTRE[1]) / BALL_RADIUS
    rr = dx * dx + dy * dy
    if rr > 1.0:
        return None
    nz = math.sqrt(1.0 - rr)
    light = (-0.45, -0.6, 0.66)
    norm = math.sqrt(sum(c * c for c in light))
    diffuse = max(0.0, (dx * light[0] + dy * light[1] + nz * light[2]) / norm)
    shade = 0.25 + 0.75 * diffuse
    highlight = max(0.0, diffuse) ** 24
    seam = abs(dx * 0.8 + dy * 0.6 - 0.1 * math.sin(dy * 3.0)) < 0.07
    base = (0.98, 0.45, 0.10) if not seam else (0.55, 0.18, 0.05)
    return tuple(min(1.0, c * shade + highlight * 0.9) for c in base)


def _trail(x, y):
    """The ball's motion streak from the ring, 0..1."""
    ax, ay = RING_CENTRE
    bx, by = BALL_CENTRE
    vx, vy = bx - ax, by - ay
    length = math.hypot(vx, vy)
    t = ((x - ax) * vx + (y - ay) * vy) / (length * length)
    if t < 0.15 or t > 1.0:
        return 0.0
    off = abs((x - ax) * vy - (y - ay) * vx) / length
    width = BALL_RADIUS * (0.25 + 0.7 * t)
    if off > width:
        return 0.0
    return (t - 0.15) / 0.85 * (1.0 - off / width) * 0.55


def _sample(x, y):
    """RGBA of one sample."""
    if not _inside_tile(x, y):
        return (0.0, 0.0, 0.0, 0.0)
    r, g, b = _room(x, y)
    band, glow = _ring(x, y)
    ring_colour = (0.35, 1.0, 0.75)
    if band:
        r, g, b = ring_colour
    else:
        r, g, b = (T.lerp(c, rc, glow * 0.6) for c, rc in zip((r, g, b), ring_colour))
    streak = _trail(x, y)
    r, g, b = (T.lerp(c, 1.0, streak * w) for c, w in zip((r, g, b), (1.0, 0.75, 0.45)))
    ball = _ball(x, y)
    if ball is not None:
        r, g, b = ball
    return (r, g, b, 1.0)


def draw(size):
    """The four channels of one icon size."""
    channels = [[0.0] * (size * size) for _ in range(4)]
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    r, g, b, a = _sample(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            i = py * size + px
            alpha = acc[3] / (SAMPLES * SAMPLES)
            channels[3][i] = alpha
            for k in range(3):
                channels[k][i] = acc[k] / acc[3] if acc[3] > 0 else 0.0
    return channels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "dist", "icons")
    for size in SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        T.write_png(os.path.join(folder, ICON_NAME + ".png"), size, size, draw(size))


if __name__ == "__main__":
    main()
