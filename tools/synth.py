"""A small pure-Python synthesiser for the sound effects and the music.

Signals are plain lists of floats at RATE samples per second. The pieces are
deliberately few: oscillators with swept pitch, noise, envelopes, a state
variable filter with a swept cutoff, Karplus-Strong plucks and a WAV writer.
"""

import array
import math
import random
import sys
import wave

RATE = 44100
TAU = 2.0 * math.pi


def seconds(n):
    return int(round(n * RATE))


def _as_track(value, n):
    """A constant or a list, as a per-sample list of length n."""
    if isinstance(value, (int, float)):
        return [float(value)] * n
    return value


def sweep(start, end, n, curve=1.0):
    """Values going from start to end over n samples; curve > 1 bends early."""
    if n <= 1:
        return [float(start)] * n
    out = []
    for i in range(n):
        t = (i / (n - 1)) ** (1.0 / curve)
        out.append(start + (end - start) * t)
    return out


def exp_sweep(start, end, n):
    """Exponential glide, the natural shape of a pitch drop."""
    if n <= 1:
        return [float(start)] * n
    r = math.log(end / start) / (n - 1)
    return [start * math.exp(r * i) for i in range(n)]


def osc(freq, n, shape="sine", phase=0.0):
    """An oscillator whose frequency may change per sample."""
    f = _as_track(freq, n)
    out = []
    p = phase
    inc = 1.0 / RATE
    if shape == "sine":
        for v in f:
            out.append(math.sin(TAU * p))
            p += v * inc
    elif shape == "saw":
        for v in f:
            out.append(2.0 * (p - math.floor(p + 0.5)))
            p += v * inc
    elif shape == "square":
        for v in f:
            out.append(1.0 if (p - math.floor(p)) < 0.5 else -1.0)
            p += v * inc
    elif shape == "triangle":
        for v in f:
            x = p - math.floor(p)
            out.append(4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x)
            p += v * inc
    else:
        raise ValueError(shape)
    return out


def fm(carrier, ratio, index, n, index_env=None):
    """Two-operator FM: a sine modulated by a sine at carrier * ratio."""
    c = _as_track(carrier, n)
    idx = _as_track(index, n) if index_env is None else [index * e for e in index_env]
    out = []
    pc = pm = 0.0
    inc = 1.0 / RATE
    for cf, k in zip(c, idx):
        out.append(math.sin(TAU * pc + k * math.sin(TAU * pm)))
        pc += cf * inc
        pm += cf * ratio * inc
    return out


def noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def envelope(n, attack, decay, sustain_level=0.0, release=0.0, hold=0.0):
    """Attack (linear), exponential decay toward sustain, then a release ramp.

    decay is the time constant in seconds; release ends the signal at zero."""
    a = max(1, seconds(attack))
    h = seconds(hold)
    r = seconds(release)
    out = []
    k = 1.0 / max(1e-6, decay * RATE)
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + h:
            v = 1.0
        else:
            t = i - a - h
            v = sustain_level + (1.0 - sustain_level) * math.exp(-t * k)
        if r and i >= n - r:
            v *= (n - i) / r
        out.append(v)
    return out


def svf(x, cutoff, q=0.7, mode="low"):
    """Chamberlin state variable filter; cutoff in Hz, constant or per sample."""
    n = len(x)
    c = _as_track(cutoff, n)
    damp = 1.0 / q
    low = band = 0.0
    out = []
    for s, fc in zip(x, c):
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6.5) / RATE)
        # two passes per sample keep the filter stable near its top range
        for _ in range(2):
            high = s - low - damp * band
            band += f * high
            low += f * band
        if mode == "low":
            out.append(low)
        elif mode == "band":
            out.append(band)
        else:
            out.append(high)
    return out


def one_pole(x, cutoff, mode="low"):
    """A gentle 6 dB/octave filter."""
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for s in x:
        y = (1.0 - a) * s + a * y
        out.append(y if mode == "low" else s - y)
    return out


def pluck(freq, n, decay=0.996, brightness=0.5, seed=0):
    """Karplus-Strong string: a burst of noise circulating in a damped delay."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # soften the excitation for a rounder tone
    for _ in range(int(3 * (1.0 - brightness)) + 1):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    out = []
    i = 0
    for _ in range(n):
        v = buf[i]
        nxt = buf[(i + 1) % period]
        buf[i] = decay * (brightness * v + (1.0 - brightness) * 0.5 * (v + nxt))
        out.append(v)
        i = (i + 1) % period
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def mix(*signals):
    """Sums signals of any lengths (the longest sets the length)."""
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def add_into(buf, sig, at, gain=1.0, wrap=False):
    """Adds sig into buf from sample index at; with wrap the tail continues at
    the start, so a looping track carries its last notes' decay round."""
    n = len(buf)
    end = at + len(sig)
    if end <= n:
        buf[at:end] = [b + gain * s for b, s in zip(buf[at:end], sig)]
        return
    cut = n - at
    buf[at:n] = [b + gain * s for b, s in zip(buf[at:n], sig[:cut])]
    if wrap:
        rest = sig[cut:]
        while rest:
            m = min(len(rest), n)
            buf[0:m] = [b + gain * s for b, s in zip(buf[0:m], rest[:m])]
            rest = rest[m:]


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so a clip never starts or stops on a click."""
    x = list(x)
    a = max(1, seconds(fade_in))
    b = max(1, seconds(fade_out))
    for i in range(min(a, len(x))):
        x[i] *= i / a
    for i in range(min(b, len(x))):
        x[-1 - i] *= i / b
    return x


def normalise(x, peak=0.9):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def soft_clip(x, drive=1.0):
    return [math.tanh(v * drive) for v in x]


def write_wav(path, channels, rate=RATE):
    """Writes one or two float channels as 16-bit PCM."""
    count = len(channels)
    samples = array.array("h", bytes(2 * count * len(channels[0])))
    for k, c in enumerate(channels):
        samples[k::count] = array.array(
            "h", (max(-32767, min(32767, int(v * 32767.0))) for v in c))
    if sys.byteorder == "big":
        samples.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(count)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())
