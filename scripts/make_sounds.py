#!/usr/bin/env python3
"""Synthesizes the game's five sounds as 44.1 kHz 16-bit mono WAV files.

Pure arithmetic, no randomness, standard library only: running it again gives the same files.
Usage: scripts/make_sounds.py [output folder]   (default: assets/sounds beside this script)
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 10 ** (-6 / 20)  # -6 dBFS
EDGE = 0.004  # every sound starts and ends with a short fade, so no click at either end


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(into, sound, at=0.0):
    start = int(round(at * RATE))
    need = start + len(sound)
    if need > len(into):
        into.extend([0.0] * (need - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += v


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=None, release=0.03, partial_decay=0.0):
    """A sum of sine partials with an attack ramp, an optional exponential decay (time constant in
    seconds) and a cosine release at the end. Higher partials fade faster with partial_decay."""
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, amp in partials:
            fade = math.exp(-t * partial_decay * (k - 1)) if partial_decay else 1.0
            v += amp * fade * math.sin(2 * math.pi * freq * k * t)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        left = seconds - t
        if left < release:
            env *= 0.5 - 0.5 * math.cos(math.pi * left / release)
        out.append(v * env)
    return out


def finish(samples):
    """Applies the edge fades, then scales to the common peak."""
    n = len(samples)
    edge = int(EDGE * RATE)
    faded = []
    for i, v in enumerate(samples):
        g = 1.0
        if i < edge:
            g = i / edge
        elif i >= n - edge:
            g = (n - 1 - i) / edge
        faded.append(v * g)
    top = max(abs(v) for v in faded) or 1.0
    return [v / top * PEAK for v in faded]


def step():
    # A soft pluck: bright at first, the upper partials die quickly.
    return tone(587.33, 0.12, partials=((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08)),
                attack=0.003, decay=0.035, release=0.02, partial_decay=40)


def dead_end():
    # A low muted buzz: odd partials of a low note, held briefly, a slight wobble.
    seconds, freq = 0.25, 98.0
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * freq * k * t) / k for k in (1, 3, 5, 7))
        v *= 1.0 - 0.15 * (0.5 + 0.5 * math.sin(2 * math.pi * 18 * t))
        env = min(1.0, t / 0.012)
        left = seconds - t
        if left < 0.08:
            env *= 0.5 - 0.5 * math.cos(math.pi * left / 0.08)
        out.append(v * env)
    return out


def click():
    # A crisp tick: a short, quickly dying high tone with a touch of a higher one.
    return tone(2200.0, 0.04, partials=((1, 1.0), (2.1, 0.35)), attack=0.001, decay=0.007, release=0.01)


def level_complete():
    # A rising arpeggio C5 E5 G5 C6, each note a small bell that rings into the next.
    out = silence(0.7)
    notes = (523.25, 659.25, 783.99, 1046.50)
    for i, f in enumerate(notes):
        at = i * 0.12
        length = 0.7 - at
        add(out, tone(f, length, partials=((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.004, decay=0.18,
                      release=0.06, partial_decay=6), at)
    return out


def solved():
    # A bright major chord with an octave on top, a gentle swell and a long fade.
    out = silence(0.9)
    for f, amp in ((523.25, 1.0), (659.25, 0.8), (783.99, 0.75), (1046.50, 0.5)):
        add(out, [amp * v for v in tone(f, 0.9, partials=((1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05)),
                                            attack=0.015, decay=0.35, release=0.25, partial_decay=3)])
    return out


SOUNDS = [step, dead_end, click, level_complete, solved]


def write(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "assets", "sounds"))
    os.makedirs(folder, exist_ok=True)
    for number, make in enumerate(SOUNDS):
        path = os.path.join(folder, "snd_%d.wav" % number)
        write(path, finish(make()))
        print(path)


if __name__ == "__main__":
    main()
