#!/usr/bin/env python3
"""Synthesizes the game's sound effects into assets/Sounds/*.wav (16-bit mono, 44.1 kHz).

The clips are committed; run this again after changing a recipe. Noise uses a fixed seed, so
the output is the same on every run.
"""
import math
import os
import random
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds")


def envelope(t, attack, decay):
    """Fast attack, exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def tone(freq, t, harmonics=((1, 1.0),)):
    return sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)


def lowpass(samples, cutoff):
    rc = 1.0 / (2 * math.pi * cutoff)
    alpha = (1.0 / RATE) / (rc + 1.0 / RATE)
    out, y = [], 0.0
    for x in samples:
        y += alpha * (x - y)
        out.append(y)
    return out


def bonus():
    # A rising major arpeggio with a bell-like timbre: a reward.
    notes = [523.25, 659.25, 783.99, 1046.5]
    length = 0.55
    samples = []
    for i in range(int(length * RATE)):
        t = i / RATE
        v = 0.0
        for n, f in enumerate(notes):
            start = n * 0.07
            if t >= start:
                u = t - start
                v += 0.3 * envelope(u, 0.004, 0.18) * tone(f, u, ((1, 1.0), (2, 0.35), (3, 0.12)))
        samples.append(v)
    return samples


def collect():
    # A short bright coin-like blip whose pitch slides up: a bill lands on the stack.
    length = 0.13
    samples = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = 1300 + 1400 * (t / length)
        phase += 2 * math.pi * f / RATE
        samples.append(0.5 * envelope(t, 0.002, 0.045) * (math.sin(phase) + 0.25 * math.sin(2 * phase)))
    return samples


def collect_alternative():
    # Two quick tones a fifth apart: the same event, a softer variant.
    length = 0.16
    samples = []
    for i in range(int(length * RATE)):
        t = i / RATE
        f = 988.0 if t < 0.06 else 1480.0
        u = t if t < 0.06 else t - 0.06
        samples.append(0.45 * envelope(u, 0.002, 0.04) * tone(f, t, ((1, 1.0), (3, 0.2))))
    return samples


def drop():
    # A papery flap over a low thump: a bill leaves the stack.
    rng = random.Random(7)
    length = 0.16
    noise = lowpass([rng.uniform(-1, 1) for _ in range(int(length * RATE))], 2500)
    samples = []
    for i, n in enumerate(noise):
        t = i / RATE
        thump = math.sin(2 * math.pi * (180 - 300 * t) * t)
        samples.append(0.8 * envelope(t, 0.003, 0.03) * n + 0.35 * envelope(t, 0.002, 0.05) * thump)
    return samples


def hit():
    # A punchy impact: a noise crack and a falling low tone, for a sword or a bullet landing.
    rng = random.Random(11)
    length = 0.2
    noise = lowpass([rng.uniform(-1, 1) for _ in range(int(length * RATE))], 4000)
    samples = []
    phase = 0.0
    for i, n in enumerate(noise):
        t = i / RATE
        phase += 2 * math.pi * (220 * math.exp(-t * 12) + 60) / RATE
        samples.append(0.7 * envelope(t, 0.001, 0.02) * n + 0.6 * envelope(t, 0.002, 0.07) * math.sin(phase))
    return samples


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 * 32767 / peak
    # Short fades at both ends keep the clip free of clicks.
    fade = int(0.003 * RATE)
    data = bytearray()
    for i, s in enumerate(samples):
        g = min(1.0, i / fade, (len(samples) - 1 - i) / fade)
        data += struct.pack("<h", int(max(-32768, min(32767, s * scale * g))))
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("bonus", bonus())
    write("collect", collect())
    write("collectAlternative", collect_alternative())
    write("drop", drop())
    write("hit", hit())
