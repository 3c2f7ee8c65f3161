"""Small pure-Python image toolkit for the texture generators.

Images are kept as flat lists of floats in 0..1, one list per channel, row
major. Every noise field here wraps around at the image border so that the
textures tile without seams.
"""

import math
import random
import struct
import zlib


def write_png(path, width, height, channels):
    """Writes 3 (RGB) or 4 (RGBA) float channels as an 8-bit PNG."""
    count = len(channels)
    colour_type = 2 if count == 3 else 6
    quantised = [bytes(max(0, min(255, int(v * 255.0 + 0.5))) for v in c) for c in channels]
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        start = y * width
        row = bytearray(width * count)
        for k, c in enumerate(quantised):
            row[k::count] = c[start:start + width]
        raw += row

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = (x - e0) / (e1 - e0)
    t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
    return t * t * (3.0 - 2.0 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def _axis_weights(size, period):
    out = []
    for p in range(size):
        f = p * period / size
        i0 = int(f)
        t = f - i0
        t = t * t * (3.0 - 2.0 * t)
        out.append((i0 % period, (i0 + 1) % period, t))
    return out


def value_noise(width, height, period_x, period_y, seed):
    """Tileable value noise in -1..1 with period_x by period_y lattice cells."""
    rng = random.Random(seed)
    lattice = [[rng.uniform(-1.0, 1.0) for _ in range(period_x)] for _ in range(period_y)]
    wx = _axis_weights(width, period_x)
    wy = _axis_weights(height, period_y)
    out = []
    for j0, j1, ty in wy:
        r0 = lattice[j0]
        r1 = lattice[j1]
        for i0, i1, tx in wx:
            a = r0[i0] + (r0[i1] - r0[i0]) * tx
            b = r1[i0] + (r1[i1] - r1[i0]) * tx
            out.append(a + (b - a) * ty)
    return out


def fbm(width, height, period, octaves, seed, gain=0.5, stretch=(1, 1)):
    """Sum of octaves of tileable value noise, normalised to about -1..1.

    stretch gives the lattice multipliers in x and y, so (1, 8) makes streaks
    along x (the y axis has eight times more cells)."""
    total = [0.0] * (width * height)
    amp = 1.0
    norm = 0.0
    p = period
    for o in range(octaves):
        n = value_noise(width, height, p * stretch[0], p * stretch[1], seed * 7919 + o)
        total = [t + amp * v for t, v in zip(total, n)]
        norm += amp
        amp *= gain
        p *= 2
    return [t / norm for t in total]


def speckle(width, height, density, seed):
    """Sparse single-pixel specks: a list of 0/1 weights."""
    rng = random.Random(seed)
    return [1.0 if rng.random() < density else 0.0 for _ in range(width * height)]


def grid_cells(width, height, cell_w, cell_h, row_shift=0.0, row_shifts=None):
    """Per pixel: (cell id, distance to the nearest cell edge, dx, dy).

    Rows are shifted by row_shift * cell_w on every odd row (running bond),
    or by row_shifts[row] pixels when that list is given. dx, dy are the
    pixel's offsets from the cell's top-left corner. The grid must divide the
    image so that it tiles."""
    cols = width // cell_w
    ids, dist, dxs, dys = [], [], [], []
    for y in range(height):
        row = y // cell_h
        ly = y - row * cell_h + 0.5
        if row_shifts is not None:
            shift = row_shifts[row]
        else:
            shift = int(row_shift * cell_w) if row % 2 else 0
        for x in range(width):
            xs = (x - shift) % width
            col = xs // cell_w
            lx = xs - col * cell_w + 0.5
            ids.append(row * cols + col)
            dist.append(min(lx, cell_w - lx, ly, cell_h - ly))
            dxs.append(lx)
            dys.append(ly)
    return ids, dist, dxs, dys


def cell_random(ids, seed, lo=0.0, hi=1.0):
    """One random value per cell id, broadcast to the pixels."""
    rng = random.Random(seed)
    table = {}
    out = []
    for i in ids:
        v = table.get(i)
        if v is None:
            v = table[i] = rng.uniform(lo, hi)
        out.append(v)
    return out


def bevel(dist, dxs, dys, cell_w, cell_h, width_px):
    """Light from the top-left: +1 near top/left edges, -1 near bottom/right."""
    out = []
    for d, lx, ly in zip(dist, dxs, dys):
        if d >= width_px:
            out.append(0.0)
            continue
        edge = 1.0 - d / width_px
        if d == lx or d == ly:
            out.append(edge)
        else:
            out.append(-edge)
    return out


def shift_field(field, width, height, ox, oy):
    """The same tileable field read at an offset (per-plank variation)."""
    out = []
    for y in range(height):
        base = ((y + oy) % height) * width
        row = field[base:base + width]
        k = ox % width
        out.extend(row[k:] + row[:k])
    return out


def colourise(value, dark, light):
    """Maps a 0..1 field onto a colour ramp; returns three channels."""
    return [[lerp(dark[c], light[c], v) for v in value] for c in range(3)]


def mix(a, b, t_field):
    return [[lerp(x, y, t) for x, y, t in zip(ca, cb, t_field)] for ca, cb in zip(a, b)]


def shade(channels, factor_field):
    return [[v * f for v, f in zip(c, factor_field)] for c in channels]


def sphere_dirs(width, height):
    """Unit directions for an equirectangular map: u around the axis, v pole to pole."""
    out = []
    for y in range(height):
        lat = math.pi * (0.5 - (y + 0.5) / height)
        cl, sl = math.cos(lat), math.sin(lat)
        for x in range(width):
            lon = 2.0 * math.pi * (x + 0.5) / width
            out.append((cl * math.cos(lon), sl, cl * math.sin(lon)))
    return out


def _hash3(ix, iy, iz, seed):
    h = (ix * 374761393 + iy * 668265263 + iz * 2147483647 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1.0


def noise3(x, y, z, seed):
    """Value noise in 3D, -1..1; used for seamless patterns on a sphere."""
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = x - ix, y - iy, z - iz
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    fz = fz * fz * (3 - 2 * fz)
    c000 = _hash3(ix, iy, iz, seed)
    c100 = _hash3(ix + 1, iy, iz, seed)
    c010 = _hash3(ix, iy + 1, iz, seed)
    c110 = _hash3(ix + 1, iy + 1, iz, seed)
    c001 = _hash3(ix, iy, iz + 1, seed)
    c101 = _hash3(ix + 1, iy, iz + 1, seed)
    c011 = _hash3(ix, iy + 1, iz + 1, seed)
    c111 = _hash3(ix + 1, iy + 1, iz + 1, seed)
    x00 = c000 + (c100 - c000) * fx
    x10 = c010 + (c110 - c010) * fx
    x01 = c001 + (c101 - c001) * fx
    x11 = c011 + (c111 - c011) * fx
    y0 = x00 + (x10 - x00) * fy
    y1 = x01 + (x11 - x01) * fy
    return y0 + (y1 - y0) * fz


def fbm3(x, y, z, octaves, seed):
    total, amp, norm, f = 0.0, 1.0, 0.0, 1.0
    for o in range(octaves):
        total += amp * noise3(x * f, y * f, z * f, seed + o * 31)
        norm += amp
        amp *= 0.5
        f *= 2.0
    return total / norm
