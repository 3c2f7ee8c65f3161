#!/usr/bin/env python3
"""Generates the ball and room skin textures into assets/skins/.

Room textures are 512 x 512 and cover one metre: the room builder repeats
them once per metre on floor, ceiling and walls, so every pattern here
divides 512 pixels and wraps at the border. The builder multiplies them by
fairly dark base colours, so they are kept bright.

Ball textures are 512 x 256 equirectangular maps (u around the ball, v from
pole to pole); the balls are tinted per wave, so they stay mostly neutral.

Usage: make_textures.py OUTPUT_ASSETS_DIR  (needs ImageMagick's convert for
the JPEG encoding).
"""

import math
import multiprocessing
import os
import random
import subprocess
import sys
import tempfile

import texlib as T

S = 512


def _clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def _grout_mask(dist, half_width, soft=1.0):
    """1 inside the tile, 0 in the grout line."""
    return [T.smoothstep(half_width - soft, half_width + soft, d) for d in dist]


# ---------------------------------------------------------------- placeholder

def placeholder_floor():
    mott = T.fbm(S, S, 4, 5, 11)
    fine = T.fbm(S, S, 64, 2, 12)
    specks = T.speckle(S, S, 0.004, 13)
    ids, dist, dx, dy = T.grid_cells(S, S, S, S)
    _, qdist, _, _ = T.grid_cells(S, S, 128, 128)
    seam = _grout_mask(dist, 2.0)
    quarter = [T.smoothstep(0.3, 1.3, d) for d in qdist]
    val = []
    for m, f, s, g, q in zip(mott, fine, specks, seam, quarter):
        v = 0.80 + 0.05 * m + 0.02 * f - 0.12 * s
        v = v * (0.93 + 0.07 * q)
        v = T.lerp(0.42, v, g)
        val.append(v)
    rgb = T.colourise(val, (0, 0, 0), (1.0, 1.0, 1.02))
    return rgb


def placeholder_wall():
    brush = T.fbm(S, S, 4, 4, 21, stretch=(1, 32))
    mott = T.fbm(S, S, 4, 4, 22)
    ids, dist, dx, dy = T.grid_cells(S, S, S, 256)
    tone = T.cell_random(ids, 23, -0.03, 0.03)
    bev = T.bevel(dist, dx, dy, S, 256, 6.0)
    seam = _grout_mask(dist, 2.5)
    rivets = []
    for lx, ly in zip(dx, dy):
        cx = 18.0 if lx < S / 2 else S - 18.0
        cy = 18.0 if ly < 128 else 256 - 18.0
        r = math.hypot(lx - cx, ly - cy)
        if r < 6.0:
            # a small dome: bright upper-left rim, dark lower-right
            k = 1.0 - r / 6.0
            side = ((cx - lx) + (cy - ly)) / 6.0
            rivets.append(0.12 * side * (1.0 - k) + 0.05 * k)
        elif r < 7.5:
            rivets.append(-0.15)
        else:
            rivets.append(0.0)
    val = []
    for b, m, t, bv, sm, rv in zip(brush, mott, tone, bev, seam, rivets):
        v = 0.84 + 0.025 * b + 0.03 * m + t + 0.08 * bv + rv
        val.append(T.lerp(0.35, v, sm))
    return T.colourise(val, (0, 0, 0), (1.0, 0.99, 0.96))


def placeholder_ceiling():
    mott = T.fbm(S, S, 8, 4, 31)
    ids, dist, dx, dy = T.grid_cells(S, S, 256, 256)
    bar = [T.smoothstep(4.0, 5.5, d) for d in dist]
    bar_edge = [1.0 if 5.5 <= d < 8.0 else 0.0 for d in dist]
    val = []
    for m, b, e, lx, ly in zip(mott, bar, bar_edge, dx, dy):
        # perforated acoustic board: a fine grid of tiny holes
        hx = (lx % 16.0) - 8.0
        hy = (ly % 16.0) - 8.0
        hole = 1.0 - T.smoothstep(1.2, 2.2, math.hypot(hx, hy))
        v = 0.88 + 0.03 * m - 0.22 * hole - 0.10 * e
        val.append(T.lerp(0.95, v, b))
    return T.colourise(val, (0, 0, 0), (1.0, 1.0, 1.0))


# ---------------------------------------------------------------- tiles

def _ceramic(cell_w, cell_h, row_shift, seed, light, grout_col, grout_half, tone_range):
    ids, dist, dx, dy = T.grid_cells(S, S, cell_w, cell_h, row_shift)
    tone = T.cell_random(ids, seed, -tone_range, tone_range)
    tilt = T.cell_random(ids, seed + 1, -1.0, 1.0)
    glaze = T.fbm(S, S, 8, 3, seed + 2)
    dirt = T.fbm(S, S, 16, 3, seed + 3)
    bev = T.bevel(dist, dx, dy, cell_w, cell_h, 7.0)
    mask = _grout_mask([d for d in dist], grout_half)
    out = [[], [], []]
    for t, tl, g, dr, bv, m, lx, ly in zip(tone, tilt, glaze, dirt, bev, mask, dx, dy):
        # a soft diagonal sheen that differs per tile sells the glaze
        sheen = 0.04 * tl * ((lx / cell_w) - (ly / cell_h))
        v = 1.0 + t + 0.02 * g + sheen + 0.10 * bv
        gv = 0.85 + 0.10 * dr
        for c in range(3):
            out[c].append(T.lerp(grout_col[c] * gv, light[c] * v, m))
    return out


def tiles_floor():
    return _ceramic(128, 128, 0.0, 41, (0.90, 0.87, 0.82), (0.55, 0.53, 0.50), 3.0, 0.04)


def tiles_wall():
    return _ceramic(128, 64, 0.5, 51, (0.93, 0.95, 0.95), (0.72, 0.72, 0.70), 2.0, 0.025)


def tiles_ceiling():
    return _ceramic(256, 256, 0.0, 61, (0.95, 0.95, 0.94), (0.80, 0.80, 0.80), 1.5, 0.015)


# ---------------------------------------------------------------- concrete

def _concrete_base(seed, spread):
    big = T.fbm(S, S, 2, 3, seed)
    mid = T.fbm(S, S, 8, 3, seed + 1)
    fine = T.fbm(S, S, 64, 2, seed + 2)
    rng = random.Random(seed + 3)
    grain = [rng.uniform(-1.0, 1.0) for _ in range(S * S)]
    return [0.74 + spread * (0.06 * b + 0.04 * m + 0.025 * f) + 0.02 * g
            for b, m, f, g in zip(big, mid, fine, grain)]


def _aggregate(val, seed, count, rmin, rmax):
    rng = random.Random(seed)
    for _ in range(count):
        cx, cy = rng.uniform(0, S), rng.uniform(0, S)
        r = rng.uniform(rmin, rmax)
        shade = rng.uniform(-0.12, 0.10)
        ri = int(r) + 2
        for yy in range(int(cy) - ri, int(cy) + ri + 1):
            for xx in range(int(cx) - ri, int(cx) + ri + 1):
                d = math.hypot(xx - cx, yy - cy)
                if d < r + 1.0:
                    k = 1.0 - T.smoothstep(r - 0.8, r + 0.8, d)
                    i = (yy % S) * S + (xx % S)
                    val[i] += shade * k


def concrete_floor():
    val = _concrete_base(71, 1.0)
    _aggregate(val, 72, 900, 1.0, 3.2)
    ids, dist, dx, dy = T.grid_cells(S, S, S, S)
    cut = _grout_mask(dist, 1.5, 0.8)
    polish = T.fbm(S, S, 4, 2, 73)
    val = [T.lerp(0.38, v + 0.02 * p, c) for v, p, c in zip(val, polish, cut)]
    return T.colourise(val, (0, 0, 0), (1.0, 0.99, 0.97))


def concrete_wall():
    val = _concrete_base(81, 1.2)
    streaks = T.fbm(S, S, 8, 3, 82, stretch=(4, 1))
    ids, dist, dx, dy = T.grid_cells(S, S, S, 256)
    joint = _grout_mask(dist, 1.2, 0.8)
    tone = T.cell_random(ids, 83, -0.025, 0.025)
    out = []
    for v, st, j, t, lx, ly in zip(val, streaks, joint, tone, dx, dy):
        v = v + 0.03 * st + t
        # form-tie holes in a 2 x 2 pattern per panel
        hx = (lx % 256.0) - 128.0
        hy = ly - 128.0
        r = math.hypot(hx, hy)
        if r < 9.0:
            v = 0.40 + 0.15 * (r / 9.0) - 0.05 * (hy / 9.0)
        elif r < 12.0:
            v += 0.05 * (1.0 - (r - 9.0) / 3.0)
        out.append(T.lerp(0.45, v, j))
    return T.colourise(out, (0, 0, 0), (0.98, 0.98, 0.99))


def concrete_ceiling():
    val = _concrete_base(91, 0.8)
    grain = T.fbm(S, S, 4, 4, 92, stretch=(1, 24))
    rows = [random.Random(93 + i).randint(0, 7) * 64 for i in range(8)]
    ids, dist, dx, dy = T.grid_cells(S, S, S // 2, 64, row_shifts=rows)
    tone = T.cell_random(ids, 94, -0.035, 0.035)
    joint = [T.smoothstep(0.0, 1.5, d) for d in dist]
    out = [T.lerp(0.66, v + 0.03 * g + t, j)
           for v, g, t, j in zip(val, grain, tone, joint)]
    return T.colourise(out, (0, 0, 0), (1.0, 1.0, 1.0))


# ---------------------------------------------------------------- wood

def _planks(cell_w, cell_h, row_shifts, vertical, seed, light, dark, gap_half, tone_range,
            end_joints=True):
    """Wooden boards along x (or y when vertical): grain, rings and gaps.

    Without end_joints the boards run through the whole repeat, so long
    walls and ceilings show no seam every metre."""
    if vertical:
        grain = T.fbm(S, S, 4, 5, seed, stretch=(16, 1))
        fine = T.fbm(S, S, 4, 3, seed + 1, stretch=(64, 2))
    else:
        grain = T.fbm(S, S, 4, 5, seed, stretch=(1, 16))
        fine = T.fbm(S, S, 4, 3, seed + 1, stretch=(2, 64))
    ids, dist, dx, dy = T.grid_cells(S, S, cell_w, cell_h, row_shifts=row_shifts)
    if not end_joints:
        if vertical:
            dist = [min(lx, cell_w - lx) for lx in dx]
        else:
            dist = [min(ly, cell_h - ly) for ly in dy]
    tone = T.cell_random(ids, seed + 2, -tone_range, tone_range)
    phase = T.cell_random(ids, seed + 3, 0.0, 40.0)
    mask = _grout_mask(dist, gap_half, 0.8)
    bev = T.bevel(dist, dx, dy, cell_w, cell_h, 3.0)
    out = [[], [], []]
    i = 0
    for g, f, t, ph, m, bv in zip(grain, fine, tone, phase, mask, bev):
        x = i % S
        y = i // S
        i += 1
        across = x if vertical else y
        # growth rings seen edge-on: bands across the board, bent by the grain
        ring = 0.5 + 0.5 * math.sin(across * 0.21 + ph + 5.0 * g)
        ring = ring ** 3
        w = _clamp01(0.55 + 0.35 * g + 0.12 * f - 0.25 * ring + t)
        b = 1.0 + 0.12 * bv
        for c in range(3):
            wood = T.lerp(dark[c], light[c], w) * b
            out[c].append(T.lerp(dark[c] * 0.35, wood, m))
    return out


def _stagger(rows, step, seed):
    rng = random.Random(seed)
    return [rng.randint(0, S // step - 1) * step for _ in range(rows)]


def wood_floor():
    # 12.5 cm wide planks, half a metre long, staggered per row
    return _planks(256, 64, _stagger(8, 32, 101), False, 102,
                   (0.95, 0.74, 0.50), (0.58, 0.36, 0.20), 1.3, 0.08)


def wood_wall():
    # tall vertical boards: cells are a full metre high, so no end joints
    return _planks(128, S, None, True, 111,
                   (0.93, 0.80, 0.62), (0.66, 0.49, 0.33), 1.6, 0.05, end_joints=False)


def wood_ceiling():
    # slats with wide dark gaps, as on an acoustic timber ceiling
    return _planks(S, 64, None, False, 121,
                   (0.96, 0.86, 0.70), (0.72, 0.58, 0.42), 6.0, 0.04, end_joints=False)


# ---------------------------------------------------------------- balls

BW, BH = 512, 256


def _ball_field(fn):
    """Evaluates fn(direction, u, v) over the equirectangular map."""
    dirs = T.sphere_dirs(BW, BH)
    out = [[], [], []]
    for i, d in enumerate(dirs):
        u = (i % BW + 0.5) / BW
        v = (i // BW + 0.5) / BH
        r, g, b = fn(d, u, v)
        out[0].append(r)
        out[1].append(g)
        out[2].append(b)
    return out


def _rubber(d, seed):
    return 0.03 * T.fbm3(d[0] * 12, d[1] * 12, d[2] * 12, 2, seed)


def ball_checker():
    cols, rows = 8, 4
    aa = 0.004  # edge softness in texture units

    def fn(d, u, v):
        cu = u * cols
        cv = v * rows
        su = math.sin(math.pi * cu)
        sv = math.sin(math.pi * cv)
        # a smooth sign of sin*sin gives anti-aliased square edges
        du = abs(su) / (math.pi * cols * aa)
        dv = abs(sv) / (math.pi * rows * aa)
        s = (1 if su >= 0 else -1) * (1 if sv >= 0 else -1)
        k = min(1.0, du, dv)
        t = 0.5 + 0.5 * s * k
        n = _rubber(d, 201)
        val = T.lerp(0.16, 0.96, t) + n
        return (val, val, val * 1.01)

    return _ball_field(fn)


def ball_stripes():
    # a wide dark band round the middle flanked by thin pinstripes
    def band(lat_deg):
        a = abs(lat_deg)
        main = 1.0 - T.smoothstep(21.0, 23.0, a)
        pin = (1.0 - T.smoothstep(1.6, 2.6, abs(a - 32.0))) + \
              (1.0 - T.smoothstep(1.0, 2.0, abs(a - 40.0)))
        return _clamp01(main + pin)

    def fn(d, u, v):
        lat = math.degrees(math.asin(max(-1.0, min(1.0, d[1]))))
        # a gentle wave in the band gives it a sporty swoosh
        lon = 2.0 * math.pi * u
        lat_w = lat + 4.0 * math.sin(2.0 * lon)
        t = band(lat_w)
        n = _rubber(d, 211)
        val = T.lerp(0.95, 0.22, t) + n
        return (val, val, val)

    return _ball_field(fn)


def _fibonacci_points(count):
    pts = []
    golden = math.pi * (3.0 - math.sqrt(5.0))
    for i in range(count):
        y = 1.0 - 2.0 * (i + 0.5) / count
        r = math.sqrt(1.0 - y * y)
        a = golden * i
        pts.append((r * math.cos(a), y, r * math.sin(a)))
    return pts


def ball_dots():
    pts = _fibonacci_points(24)
    radius = 0.25  # radians of arc
    soft = 0.012

    def fn(d, u, v):
        best = -2.0
        for p in pts:
            dot = d[0] * p[0] + d[1] * p[1] + d[2] * p[2]
            if dot > best:
                best = dot
        ang = math.acos(max(-1.0, min(1.0, best)))
        t = 1.0 - T.smoothstep(radius - soft, radius + soft, ang)
        ring = 1.0 - T.smoothstep(0.004, 0.012, abs(ang - radius - 0.035))
        n = _rubber(d, 221)
        val = T.lerp(0.96, 0.20, t) - 0.25 * ring + n
        return (val, val, val)

    return _ball_field(fn)


def ball_marble():
    def fn(d, u, v):
        x, y, z = d[0] * 1.3, d[1] * 1.3, d[2] * 1.3
        turb = T.fbm3(x, y, z, 4, 231) + 0.5 * T.fbm3(x * 3, y * 3, z * 3, 2, 234)
        # thin dark veins where the warped stripe function crosses zero
        s = math.sin(3.0 * (x * 0.8 + y * 0.5 - z * 0.3) + 6.0 * turb)
        vein = math.exp(-6.0 * abs(s))
        fine = math.exp(-18.0 * abs(math.sin(6.0 * (y - x * 0.4) + 8.0 * turb)))
        cloud = T.fbm3(x * 1.5, y * 1.5, z * 1.5, 3, 233)
        val = 0.93 + 0.04 * cloud - 0.45 * vein - 0.15 * fine
        return (val - 0.02, val - 0.01, val + 0.01)

    return _ball_field(fn)


ROOM_JOBS = {
    "placeholder": (placeholder_floor, placeholder_ceiling, placeholder_wall),
    "tiles": (tiles_floor, tiles_ceiling, tiles_wall),
    "concrete": (concrete_floor, concrete_ceiling, concrete_wall),
    "wood": (wood_floor, wood_ceiling, wood_wall),
}

BALL_JOBS = {
    "checker": ball_checker,
    "stripes": ball_stripes,
    "dots": ball_dots,
    "marble": ball_marble,
}


def _jobs(out_root):
    jobs = []
    for skin, fns in ROOM_JOBS.items():
        for stem, fn in zip(("floor_albedo", "ceiling_albedo", "wall_albedo"), fns):
            path = os.path.join(out_root, "skins", "rooms", skin, stem + ".jpg")
            jobs.append((fn.__name__, path, S, S))
    for skin, fn in BALL_JOBS.items():
        path = os.path.join(out_root, "skins", "balls", skin, skin + ".jpg")
        jobs.append((fn.__name__, path, BW, BH))
    return jobs


def _run(job):
    name, path, w, h = job
    channels = globals()[name]()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "t.png")
        T.write_png(png, w, h, channels)
        subprocess.run(["convert", png, "-strip", "-interlace", "none",
                        "-sampling-factor", "4:2:0", "-quality", "88", path], check=True)
    return path


def main():
    out_root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    only = set(sys.argv[2:])
    jobs = [j for j in _jobs(out_root) if not only or j[0] in only]
    with multiprocessing.Pool() as pool:
        for path in pool.imap_unordered(_run, jobs):
            print("wrote", path)


if __name__ == "__main__":
    main()
