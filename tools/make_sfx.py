#!/usr/bin/env python3
"""Synthesises the sound effects into ASSETS/audio/sfx/<category>/*.ogg.

Every effect starts from silence with a millisecond ramp and ends on a fade,
so nothing clicks. Peak levels differ on purpose: frequent sounds (wall hits)
sit lower than rare ones (the door shattering).

Usage: make_sfx.py [ASSETS [CATEGORY...]]   (needs sox with ogg support; naming
categories redoes only those)
"""

import math
import os
import random
import subprocess
import sys
import tempfile

import synth as S


def _ring(freq, n, decay, phase=0.0, attack=0.0005):
    return S.mul(S.osc(freq, n, "sine", phase), S.envelope(n, attack, decay))


def throw(seed, lift):
    n = S.seconds(0.5)
    rng = random.Random(seed)
    rise = S.seconds(0.14)
    cutoff = S.exp_sweep(350 * lift, 2600 * lift, rise) + S.exp_sweep(2600 * lift, 700 * lift, n - rise)
    # two band passes in a row give the swept, airy "vvsh" of a fast throw
    whoosh = S.svf(S.svf(S.noise(n, seed), cutoff, q=2.5, mode="band"), cutoff, q=2.5, mode="band")
    whoosh = S.svf(whoosh, 5000, 0.7, "low")
    shape = []
    for i in range(n):
        t = i / n
        shape.append(math.sin(math.pi * min(1.0, t / 0.85)) ** 2 * (1.0 - 0.6 * t))
    whoosh = S.mul(whoosh, shape)
    thump_n = S.seconds(0.16)
    thump = S.mul(S.osc(S.exp_sweep(170, 55, thump_n), thump_n), S.envelope(thump_n, 0.002, 0.045))
    snap_n = S.seconds(0.03)
    snap = S.mul(S.svf(S.noise(snap_n, seed + 1), 2400 + rng.uniform(-300, 300), 2.0, "band"),
                 S.envelope(snap_n, 0.0008, 0.006))
    return S.mix(S.scale(whoosh, 1.4), S.scale(thump, 0.7), S.scale(snap, 0.5))


def ball_hit(seed, f0):
    n = S.seconds(0.28)
    body = S.mul(S.osc(S.exp_sweep(f0 * 1.45, f0, S.seconds(0.04)) + [f0] * (n - S.seconds(0.04)), n),
                 S.envelope(n, 0.0008, 0.055))
    partial = _ring(f0 * 2.31, n, 0.022)
    contact = S.mul(S.svf(S.noise(n, seed), 3200, 0.8, "low"), S.envelope(n, 0.0005, 0.007))
    return S.mix(body, S.scale(partial, 0.35), S.scale(contact, 0.6))


def wall_hit(seed, f0):
    n = S.seconds(0.3)
    drop = S.seconds(0.05)
    body = S.mul(S.osc(S.exp_sweep(f0 * 2.2, f0, drop) + [f0] * (n - drop), n), S.envelope(n, 0.001, 0.07))
    slap = S.mul(S.svf(S.noise(n, seed), 1400, 0.9, "low"), S.envelope(n, 0.0006, 0.018))
    boing = _ring(f0 * 2.6, n, 0.035)
    return S.mix(body, S.scale(slap, 0.8), S.scale(boing, 0.25))


def bot_kill(seed, root):
    n = S.seconds(0.7)
    rng = random.Random(seed)
    pop_n = S.seconds(0.1)
    pop = S.mul(S.osc(S.exp_sweep(900, 180, pop_n), pop_n), S.envelope(pop_n, 0.001, 0.04))
    zap_n = S.seconds(0.32)
    zap_f = S.exp_sweep(root, root * 4.0, zap_n)
    zap_env = S.envelope(zap_n, 0.004, 0.12, release=0.05)
    zap = S.mul(S.fm(zap_f, 2.0, 2.5, zap_n, index_env=zap_env), zap_env)
    out = S.mix([0.0] * n, S.scale(pop, 0.9), S.scale(zap, 0.28))
    # a sparkle of bright major-pentatonic blips on top
    steps = (0, 2, 4, 7, 9, 12, 14, 16)
    for k in range(9):
        at = S.seconds(0.05 + 0.045 * k + rng.uniform(0, 0.02))
        f = root * 4 * 2 ** (rng.choice(steps) / 12.0)
        blip_n = S.seconds(0.12)
        S.add_into(out, _ring(f, blip_n, 0.03, attack=0.003), at, 0.22 * (1.0 - k / 12.0))
    return out[:n]


def door_crack(seed, tone):
    n = S.seconds(0.7)
    rng = random.Random(seed)
    knock_n = S.seconds(0.08)
    knock = S.mul(S.osc(S.exp_sweep(220, 130, knock_n), knock_n), S.envelope(knock_n, 0.0008, 0.025))
    crack = S.mul(S.svf(S.noise(n, seed), 1800, 0.7, "high"), S.envelope(n, 0.0005, 0.018))
    out = S.mix(S.scale(knock, 0.8), S.scale(crack, 0.9))
    # the crack runs on: a thinning crackle of tiny snaps
    for k in range(40):
        at = S.seconds(0.004 + 0.2 * (rng.random() ** 2))
        snap_n = S.seconds(0.006)
        snap = S.mul(S.svf(S.noise(snap_n, seed * 100 + k), rng.uniform(3000, 7000), 2.0, "band"),
                     S.envelope(snap_n, 0.0003, 0.0015))
        S.add_into(out, snap, at, rng.uniform(0.2, 0.6) * (1.0 - at / S.seconds(0.25)))
    # and the pane rings with a few glassy, inharmonic partials
    for ratio, decay, gain in ((1.0, 0.30, 0.18), (1.61, 0.22, 0.13), (2.27, 0.16, 0.10), (3.03, 0.10, 0.08)):
        S.add_into(out, _ring(tone * ratio, n, decay, rng.random()), 0, gain)
    return out


def door_shatter(seed, tone):
    n = S.seconds(2.2)
    rng = random.Random(seed)
    boom_n = S.seconds(0.5)
    boom = S.mul(S.osc(S.exp_sweep(110, 40, boom_n), boom_n), S.envelope(boom_n, 0.002, 0.14))
    crash = S.svf(S.noise(n, seed), S.exp_sweep(9000, 2500, n), 0.7, "low")
    crash = S.mul(S.one_pole(crash, 600, "high"), S.envelope(n, 0.001, 0.22))
    out = S.mix(S.scale(boom, 0.8), S.scale(crash, 1.0))
    # shards landing: dense at first, then a few stragglers tinkling
    for k in range(90):
        t = min(1.9, rng.expovariate(2.6))
        at = S.seconds(0.01 + t)
        f = tone * rng.uniform(0.8, 3.2)
        shard_n = S.seconds(0.15)
        shard = S.mix(_ring(f, shard_n, rng.uniform(0.015, 0.05), rng.random()),
                      S.scale(_ring(f * 1.53, shard_n, 0.012), 0.5))
        S.add_into(out, shard, at, rng.uniform(0.05, 0.22) * math.exp(-t * 0.9))
    return out[:n]


def countdown_tick(seed, f0):
    n = S.seconds(0.16)
    tone = S.mix(S.osc(f0, n), S.scale(S.osc(f0 * 2.0, n), 0.25), S.scale(S.osc(f0 * 3.0, n), 0.08))
    tone = S.mul(tone, S.envelope(n, 0.0015, 0.035))
    wood = S.mul(S.svf(S.noise(n, seed), 1900, 3.0, "band"), S.envelope(n, 0.0005, 0.006))
    return S.mix(tone, S.scale(wood, 0.5))


def ring_warning(seed, f0):
    """The ring charging up: a buzzing two-tone alarm that pulses three times and rises."""
    n = S.seconds(1.4)
    pitch = S.exp_sweep(f0, f0 * 1.5, n)
    buzz = S.fm(pitch, 1.5, 1.8, n)
    pulse = [0.55 + 0.45 * math.cos(2 * math.pi * 2.2 * i / S.RATE) for i in range(n)]
    body = S.mul(S.svf(buzz, 2400, 0.9, "low"), pulse)
    hum = S.scale(S.osc(S.exp_sweep(f0 / 2, f0 * 0.75, n), n), 0.5)
    return S.mul(S.mix(body, hum), S.envelope(n, 0.03, 0.6, sustain_level=0.6, release=0.35, hold=0.6))


def ui_click(seed, f0):
    """A button: a short, dry click with a little tone under it."""
    n = S.seconds(0.06)
    tick = S.mul(S.svf(S.noise(n, seed), 3800, 1.6, "band"), S.envelope(n, 0.0003, 0.004))
    tone = S.mul(S.osc(S.exp_sweep(f0 * 1.3, f0, S.seconds(0.01)) + [f0] * (n - S.seconds(0.01)), n),
                 S.envelope(n, 0.0006, 0.012))
    return S.mix(tick, S.scale(tone, 0.6))


def ui_focus(seed, f0):
    """The focus moving: a soft, rounded tick, much gentler than a click."""
    n = S.seconds(0.04)
    return S.mul(S.osc(f0, n), S.envelope(n, 0.002, 0.008))


# category -> (generator, peak level, [(file stem, seed, parameter)])
EFFECTS = {
    "throw": (throw, 0.85, [("throw_1", 1, 1.0), ("throw_2", 2, 1.15)]),
    "ball_hit": (ball_hit, 0.75, [("ball_hit_1", 11, 330.0), ("ball_hit_2", 12, 372.0), ("ball_hit_3", 13, 415.0)]),
    "wall_hit": (wall_hit, 0.6, [("wall_hit_1", 21, 88.0), ("wall_hit_2", 22, 98.0), ("wall_hit_3", 23, 110.0)]),
    "bot_kill": (bot_kill, 0.8, [("bot_kill_1", 31, 392.0), ("bot_kill_2", 32, 440.0)]),
    "door_crack": (door_crack, 0.85, [("door_crack_1", 41, 2300.0), ("door_crack_2", 42, 2650.0),
                                      ("door_crack_3", 43, 2050.0)]),
    "door_shatter": (door_shatter, 0.95, [("door_shatter_1", 51, 2400.0), ("door_shatter_2", 52, 2900.0)]),
    "countdown_tick": (countdown_tick, 0.7, [("countdown_tick", 61, 1320.0)]),
    "ring_warning": (ring_warning, 0.6, [("ring_warning", 71, 220.0)]),
    "ui_click": (ui_click, 0.45, [("ui_click", 81, 900.0)]),
    "ui_focus": (ui_focus, 0.2, [("ui_focus", 91, 1500.0)]),
}


def main():
    root = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "assets", "audio", "sfx")
    chosen = sys.argv[2:] or list(EFFECTS)
    with tempfile.TemporaryDirectory() as tmp:
        for category in chosen:
            fn, peak, variants = EFFECTS[category]
            folder = os.path.join(root, category)
            os.makedirs(folder, exist_ok=True)
            for stem, seed, param in variants:
                sig = S.fade_edges(S.normalise(fn(seed, param), peak), 0.001, 0.02)
                wav = os.path.join(tmp, stem + ".wav")
                S.write_wav(wav, [sig])
                subprocess.run(["sox", "-R", wav, "-C", "5", os.path.join(folder, stem + ".ogg")], check=True)
                print("wrote", os.path.join(folder, stem + ".ogg"))


if __name__ == "__main__":
    main()
