#!/usr/bin/env python3
"""Synthesises the theme tracks into ASSETS/audio/music/theme/*.ogg.

Each track is a whole number of bars rendered on a circular timeline: notes
that ring past the last bar wrap round to the start, and the reverb and the
compressor run over two copies of the loop of which the second is kept. So
the end of a track flows sample-exactly into its own start, and the first
and last bars have the same arrangement and level.

Usage: make_music.py [ASSETS] [TRACK...]   (needs sox with ogg support)
"""

import math
import os
import random
import subprocess
import sys
import tempfile
import wave
import array

import synth as S


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---------------------------------------------------------------- instruments

def kick():
    n = S.seconds(0.38)
    drop = S.seconds(0.07)
    f = S.exp_sweep(155, 46, drop) + [46.0] * (n - drop)
    body = S.mul(S.osc(f, n), S.envelope(n, 0.0015, 0.13))
    click = S.mul(S.svf(S.noise(n, 5), 4000, 0.7, "low"), S.envelope(n, 0.0005, 0.003))
    return S.soft_clip(S.mix(body, S.scale(click, 0.35)), 1.6)


def clap():
    n = S.seconds(0.32)
    src = S.svf(S.noise(n, 7), 1300, 1.4, "band")
    env = [0.0] * n
    for k, at in enumerate((0.0, 0.011, 0.023)):
        burst = S.envelope(n - S.seconds(at), 0.0008, 0.007 if k < 2 else 0.07)
        start = S.seconds(at)
        for i, v in enumerate(burst):
            env[start + i] = max(env[start + i], v)
    body = S.mul(src, env)
    tone = S.mul(S.osc(190, n), S.envelope(n, 0.001, 0.03))
    return S.mix(S.scale(body, 1.6), S.scale(tone, 0.35))


def snare():
    n = S.seconds(0.25)
    rattle = S.mul(S.svf(S.noise(n, 9), 2600, 0.8, "band"), S.envelope(n, 0.001, 0.06))
    tone = S.mul(S.osc(S.exp_sweep(240, 180, n), n), S.envelope(n, 0.001, 0.04))
    return S.mix(S.scale(rattle, 1.2), S.scale(tone, 0.6))


def hat(open_hat):
    n = S.seconds(0.4 if open_hat else 0.09)
    metal = S.mix(*[S.osc(f, n, "square") for f in (3520, 4150, 5270, 6710)])
    src = S.mix(S.scale(metal, 0.15), S.noise(n, 11))
    src = S.svf(src, 6500, 0.9, "high")
    return S.mul(src, S.envelope(n, 0.0008, 0.12 if open_hat else 0.018))


def crash():
    n = S.seconds(2.2)
    metal = S.mix(*[S.osc(f, n, "square") for f in (2870, 3910, 4630, 5780, 7040)])
    src = S.svf(S.mix(S.scale(metal, 0.2), S.noise(n, 13)), 4200, 0.8, "high")
    return S.mul(src, S.envelope(n, 0.002, 0.55, release=0.2))


def riser(length):
    n = S.seconds(length)
    sweep = S.svf(S.noise(n, 17), S.exp_sweep(400, 7000, n), 3.0, "band")
    env = [(i / n) ** 2 for i in range(n)]
    return S.fade_edges(S.mul(sweep, env), 0.01, 0.02)


def bass(midi, dur, bright=1.0):
    n = S.seconds(dur + 0.03)
    f = hz(midi)
    src = S.mix(S.osc(f, n, "saw"), S.scale(S.osc(f, n), 0.6))
    cutoff = [220 + 1500 * bright * math.exp(-i / (0.07 * S.RATE)) for i in range(n)]
    out = S.svf(src, cutoff, 1.3, "low")
    return S.mul(out, S.envelope(n, 0.003, 0.25, sustain_level=0.7, release=0.03))


def pluck(midi, dur):
    n = S.seconds(min(0.45, dur + 0.35))
    out = S.pluck(hz(midi), n, decay=0.994, brightness=0.55, seed=midi)
    out = S.svf(out, 5000, 0.7, "low")
    return S.fade_edges(out, 0.001, 0.03)


def bell(midi, dur):
    n = S.seconds(min(0.6, dur + 0.4))
    env = S.envelope(n, 0.002, 0.16)
    tone = S.fm(hz(midi), 2.0, 1.8, n, index_env=env)
    return S.fade_edges(S.mul(tone, env), 0.001, 0.03)


def pad(midis, dur, seed):
    """Detuned saw pairs through a soft low-pass; returns (left, right)."""
    n = S.seconds(dur + 0.4)
    rng = random.Random(seed)
    sides = []
    for detune in ((1.004, 0.9985), (0.996, 1.0015)):
        voices = []
        for m in midis:
            f = hz(m)
            for d in detune:
                voices.append(S.osc(f * d, n, "saw", rng.random()))
        sig = S.svf(S.mix(*voices), 1500, 0.8, "low")
        sides.append(S.mul(sig, S.envelope(n, 0.35, 1.5, sustain_level=0.75, release=0.4)))
    return tuple(sides)


def lead(midi, dur):
    n = S.seconds(dur + 0.1)
    f0 = hz(midi)
    vib_start = S.seconds(0.15)
    freq = [f0 * (1.0 + (0.004 * math.sin(math.tau * 5.5 * i / S.RATE) if i > vib_start else 0.0))
            for i in range(n)]
    src = S.mix(S.osc(freq, n, "saw"), S.scale(S.osc(freq, n, "square"), 0.4))
    cutoff = [1400 + 2200 * math.exp(-i / (0.12 * S.RATE)) for i in range(n)]
    out = S.svf(src, cutoff, 1.1, "low")
    return S.mul(out, S.envelope(n, 0.008, 0.3, sustain_level=0.8, release=0.08))


# ---------------------------------------------------------------- arrangement

class Song:
    """A looping arrangement on three stereo buses (drums, bass, music)."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.length = S.seconds(bars * 4 * self.beat)
        self.buses = {name: ([0.0] * self.length, [0.0] * self.length)
                      for name in ("drums", "bass", "music")}
        self.kicks = []
        self._cache = {}

    def at(self, bar, beat):
        return S.seconds((bar * 4 + beat) * self.beat) % self.length

    def cached(self, key, make):
        sig = self._cache.get(key)
        if sig is None:
            sig = self._cache[key] = make()
        return sig

    def place(self, bus, sig, bar, beat, gain=1.0, pan=0.0):
        a = (pan + 1.0) * math.pi / 4.0
        left, right = self.buses[bus]
        start = self.at(bar, beat)
        if isinstance(sig, tuple):
            S.add_into(left, sig[0], start, gain, wrap=True)
            S.add_into(right, sig[1], start, gain, wrap=True)
            return
        S.add_into(left, sig, start, gain * math.cos(a) * 1.414, wrap=True)
        S.add_into(right, sig, start, gain * math.sin(a) * 1.414, wrap=True)

    def echo(self, bus, sig, bar, beat, gain, delay_beats, repeats=2):
        """A ping-pong delay: copies alternate sides, each quieter."""
        for k in range(1, repeats + 1):
            self.place(bus, sig, bar, beat + k * delay_beats, gain * 0.45 ** k, -0.7 if k % 2 else 0.7)

    def drums(self, bar, pattern, kit):
        for name, steps in pattern.items():
            for i, ch in enumerate(steps):
                if ch == ".":
                    continue
                gain = 1.0 if ch == "X" else 0.62
                beat = i / 4.0
                sig, level, pan = kit[name]
                self.place("drums", sig, bar, beat, gain * level, pan)
                if name == "kick":
                    self.kicks.append(self.at(bar, beat))

    def ducking(self, depth=0.45, tau=0.11):
        """The pump: bass and music dip under every kick and swell back."""
        duck = [1.0] * self.length
        shape_n = S.seconds(tau * 4)
        shape = [1.0 - depth * math.exp(-i / (tau * S.RATE)) for i in range(shape_n)]
        attack = S.seconds(0.004)
        for k in self.kicks:
            for i, v in enumerate(shape):
                if i < attack:
                    v = 1.0 - depth * i / attack
                j = (k + i) % self.length
                if v < duck[j]:
                    duck[j] = v
        return duck


def kit():
    return {
        "kick": (kick(), 0.95, 0.0),
        "clap": (clap(), 0.5, 0.05),
        "snare": (snare(), 0.55, -0.05),
        "hat": (hat(False), 0.22, 0.3),
        "open": (hat(True), 0.18, -0.3),
    }


def chord_tones(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


# Track one: four-on-the-floor in A minor, plucked arpeggios, a sung-out lead.
def track_pulse():
    song = Song(124, 32)
    drums = kit()
    crash_sig = crash()
    # (bass root, pad voicing, arpeggio tones)
    chords = [
        (33, [57, 60, 64, 69], [69, 72, 76, 81]),   # Am
        (29, [57, 60, 65, 69], [65, 69, 72, 77]),   # F
        (36, [55, 60, 64, 67], [67, 72, 76, 79]),   # C
        (31, [55, 59, 62, 67], [67, 71, 74, 79]),   # G
    ]
    verse = {"kick": "X...X...X...X...", "clap": "....X.......X...", "hat": "..x...x...x...x."}
    chorus = {"kick": "X...X...X...X...", "clap": "....X.......X...",
              "hat": "x.xxx.xxx.xxx.xx", "open": "..........X....."}
    brk = {"hat": "..x...x...x...x."}
    roll = {"snare": "x.x.x.x.xxxxXXXX"}
    # four-bar lead phrases: (bar, beat, length in beats, midi)
    phrase = [
        (0, 0, 1, 76), (0, 1, 0.5, 81), (0, 1.5, 0.5, 79), (0, 2, 1, 76), (0, 3, 1, 74),
        (1, 0, 1.5, 72), (1, 1.5, 0.5, 74), (1, 2, 1, 76), (1, 3, 1, 69),
        (2, 0, 0.5, 76), (2, 0.5, 0.5, 79), (2, 1, 1, 76), (2, 2, 1, 72), (2, 3, 1, 74),
        (3, 0, 1.5, 74), (3, 1.5, 0.5, 71), (3, 2, 2, 67),
    ]
    answer = phrase[:13] + [(3, 0, 1, 74), (3, 1, 1, 76), (3, 2, 2, 79)]
    arp_order = [0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1]
    # sections: verse 8, chorus 8, break 4, chorus 8, verse 4 (the loop seam)
    plan = ["verse"] * 8 + ["chorus"] * 8 + ["break"] * 4 + ["chorus"] * 8 + ["verse"] * 4
    for bar, part in enumerate(plan):
        root, voicing, arp = chords[bar % 4]
        if part == "verse":
            song.drums(bar, verse, drums)
        elif part == "chorus":
            song.drums(bar, chorus, drums)
        else:
            song.drums(bar, brk, drums)
            if bar == 19:
                song.drums(bar, roll, drums)
                song.place("music", riser(4 * song.beat), bar, 0, 0.25)
        if part == "chorus" and plan[bar - 1] != "chorus":
            song.place("drums", crash_sig, bar, 0, 0.22, 0.2)
        # bass: pumping eighths, octave up on the offbeats; silent in the break
        if part != "break":
            for i in range(8):
                m = root + (12 if i % 2 else 0)
                sig = song.cached(("bass", m), lambda m=m: bass(m, song.beat * 0.45))
                song.place("bass", sig, bar, i * 0.5, 0.55 if i % 2 else 0.7)
        pad_gain = 0.10 if part == "verse" else 0.14
        sig = song.cached(("pad", bar % 4), lambda v=voicing, s=bar % 4: pad(v, 4 * song.beat, s))
        song.place("music", sig, bar, 0, pad_gain)
        arp_gain = 0.16 if part == "verse" else 0.2
        for i, k in enumerate(arp_order):
            m = arp[k]
            sig = song.cached(("pluck", m), lambda m=m: pluck(m, song.beat / 4))
            pan = -0.35 if i % 2 else 0.35
            song.place("music", sig, bar, i * 0.25, arp_gain * (1.0 if i % 4 == 0 else 0.7), pan)
        if part == "chorus":
            section_start = 8 if bar < 20 else 20
            offset = bar - section_start
            notes = phrase if offset < 4 else answer
            for pbar, beat, length, m in notes:
                if pbar == offset % 4:
                    sig = song.cached(("lead", m, length), lambda m=m, l=length: lead(m, l * song.beat))
                    song.place("music", sig, bar, beat, 0.16, 0.0)
                    song.echo("music", sig, bar, beat, 0.16, 0.75)
    return song


# Track two: a driving broken beat in D minor with FM bells and a high lead.
def track_drive():
    song = Song(138, 36)
    drums = kit()
    crash_sig = crash()
    chords = [
        (38, [57, 62, 65, 69], [62, 65, 69, 74]),   # Dm
        (34, [58, 62, 65, 70], [58, 62, 65, 70]),   # Bb
        (36, [55, 60, 64, 67], [60, 64, 67, 72]),   # C
        (33, [57, 61, 64, 69], [57, 61, 64, 69]),   # A
    ]
    groove = {"kick": "X.....x...X.....", "snare": "....X.......X...", "hat": "xxXxxxXxxxXxxxXx"}
    full = {"kick": "X.....x...X...x.", "snare": "....X.......X..x", "clap": "....X.......X...",
            "hat": "xxXxxxXxxxXxxxXx", "open": "..............X."}
    calm = {"kick": "X...............", "hat": "..x...x...x...x."}
    roll = {"snare": "....x...x.x.xxXX"}
    bass_rhythm = [(0, 0.6, 0), (0.75, 0.5, 0), (1.5, 0.4, 12), (2, 0.6, 0), (2.75, 0.5, 0), (3.5, 0.4, 12)]
    arp_order = [0, 2, 1, 3, 0, 2, 1, 3, 2, 0, 3, 1, 2, 0, 3, 1]
    melody = [
        (0, 0, 1.5, 81), (0, 1.5, 0.5, 79), (0, 2, 1, 77), (0, 3, 1, 76),
        (1, 0, 2, 77), (1, 2, 1, 74), (1, 3, 1, 77),
        (2, 0, 1.5, 79), (2, 1.5, 0.5, 77), (2, 2, 1, 76), (2, 3, 1, 72),
        (3, 0, 3, 76), (3, 3, 0.5, 73), (3, 3.5, 0.5, 76),
    ]
    high = [(b, bt, l, m + 12 if m < 78 else m) for b, bt, l, m in melody]
    # sections: groove 8, full 8, calm 4, full 8, groove 8 (the loop seam)
    plan = ["groove"] * 8 + ["full"] * 8 + ["calm"] * 4 + ["full"] * 8 + ["groove"] * 8
    for bar, part in enumerate(plan):
        root, voicing, arp = chords[bar % 4]
        song.drums(bar, {"groove": groove, "full": full, "calm": calm}[part], drums)
        if bar == 19:
            song.drums(bar, roll, drums)
            song.place("music", riser(4 * song.beat), bar, 0, 0.25)
        if part == "full" and plan[bar - 1] != "full":
            song.place("drums", crash_sig, bar, 0, 0.22, -0.2)
        if part != "calm":
            for beat, length, octave in bass_rhythm:
                m = root + octave
                sig = song.cached(("bass", m, length),
                                  lambda m=m, l=length: bass(m, l * song.beat, 1.3))
                song.place("bass", sig, bar, beat, 0.7 if octave == 0 else 0.5)
        if part != "groove":
            sig = song.cached(("pad", bar % 4), lambda v=voicing, s=bar % 4: pad(v, 4 * song.beat, s + 10))
            song.place("music", sig, bar, 0, 0.12 if part == "full" else 0.16)
        bell_gain = 0.13 if part == "groove" else 0.11
        for i, k in enumerate(arp_order):
            m = arp[k] + 12
            sig = song.cached(("bell", m), lambda m=m: bell(m, song.beat / 4))
            song.place("music", sig, bar, i * 0.25, bell_gain * (1.0 if i % 4 == 0 else 0.65),
                       0.4 if (i // 2) % 2 else -0.4)
        if part == "full":
            section_start = 8 if bar < 20 else 20
            offset = bar - section_start
            notes = melody if offset < 4 or bar < 20 else high
            for pbar, beat, length, m in notes:
                if pbar == offset % 4:
                    sig = song.cached(("lead", m, length), lambda m=m, l=length: lead(m, l * song.beat))
                    song.place("music", sig, bar, beat, 0.13, 0.1)
                    song.echo("music", sig, bar, beat, 0.13, 0.75)
    return song


TRACKS = {"theme_01_pulse": track_pulse, "theme_02_drive": track_drive}


# ---------------------------------------------------------------- rendering

def _read_wav(path):
    with wave.open(path, "rb") as w:
        count = w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [[v / 32767.0 for v in data[k::count]] for k in range(count)]


def _circular(cmd_in, cmd_out, length, effects):
    """Runs sox effects over two copies of a loop and keeps the second, so
    reverb tails and compressor state carry across the loop seam."""
    subprocess.run(["sox", "-R", cmd_in, cmd_in, cmd_out] + effects +
                   ["trim", "%ds" % length, "%ds" % length], check=True)


def render(name, song, folder, tmp):
    music = os.path.join(tmp, name + "_music.wav")
    wet = os.path.join(tmp, name + "_wet.wav")
    mixed = os.path.join(tmp, name + "_mix.wav")
    master = os.path.join(tmp, name + "_master.wav")
    peak = max(max(abs(v) for v in ch) for ch in song.buses["music"])
    S.write_wav(music, [[v * 0.5 / peak for v in ch] for ch in song.buses["music"]])
    _circular(music, wet, song.length, ["reverb", "45", "50", "90", "100", "12", "-2"])
    wet_l, wet_r = _read_wav(wet)
    duck = song.ducking()
    dl, dr = song.buses["drums"]
    bl, br = song.buses["bass"]
    gain = peak / 0.5
    left = [d + u * (b + w * gain) for d, u, b, w in zip(dl, duck, bl, wet_l)]
    right = [d + u * (b + w * gain) for d, u, b, w in zip(dr, duck, br, wet_r)]
    top = max(max(abs(v) for v in left), max(abs(v) for v in right))
    S.write_wav(mixed, [[v * 0.7 / top for v in left], [v * 0.7 / top for v in right]])
    _circular(mixed, master, song.length,
              ["compand", "0.005,0.2", "6:-24,-24,-12,-10,0,-6", "0", "-90", "0.05",
               "gain", "-n", "-1"])
    out = os.path.join(folder, name + ".ogg")
    subprocess.run(["sox", "-R", master, "-C", "2", out, "fade", "t", "0.003", "0", "0.003"], check=True)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    only = set(sys.argv[2:])
    folder = os.path.join(root, "audio", "music", "theme")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in TRACKS.items():
            if only and name not in only:
                continue
            print("wrote", render(name, make(), folder, tmp))


if __name__ == "__main__":
    main()
