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


def finish(samples, level_db=0.0):
    """Applies the edge fades, then scales to the common peak less `level_db`."""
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
    gain = PEAK * 10 ** (level_db / 20)
    return [v / top * gain for v in faded]


def step():
    # A soft short step: a rounded wooden tap, a sine with a faint fourth partial (as a marimba
    # bar has), gone in a tenth of a second.
    return tone(659.25, 0.10, partials=((1, 1.0), (4, 0.12)), attack=0.004, decay=0.028, release=0.03,
                partial_decay=30)


def dead_end():
    # A soft thud: a low sine that sags in pitch as it dies, with no buzz in it; a muffled knock
    # that says "not there" without scolding.
    seconds = 0.18
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 90.0 + 90.0 * math.exp(-t / 0.03)  # 180 Hz falling to 90 Hz, heard on small speakers too
        phase += 2 * math.pi * freq / RATE
        v = math.sin(phase) + 0.3 * math.sin(2 * phase) * math.exp(-t / 0.015)
        env = min(1.0, t / 0.003) * math.exp(-t / 0.05)
        left = seconds - t
        if left < 0.04:
            env *= 0.5 - 0.5 * math.cos(math.pi * left / 0.04)
        out.append(v * env)
    return out


def click():
    # A light click: a very short, soft tick, high but not shrill.
    return tone(1760.0, 0.03, partials=((1, 1.0), (2.4, 0.25)), attack=0.0008, decay=0.005, release=0.008)


def level_complete():
    # A warm "ta-da": a G major chord, then C major with the octave on top, ringing out.
    out = silence(1.0)
    chords = ((0.0, (392.00, 493.88, 587.33)), (0.16, (523.25, 659.25, 783.99, 1046.50)))
    for at, notes in chords:
        length = 1.0 - at
        for f in notes:
            add(out, [0.5 * v for v in tone(f, length, partials=((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.006,
                                             decay=0.16 if at == 0 else 0.4, release=0.2, partial_decay=5)], at)
    return out


def solved():
    # A bright rising chime: four bell notes climbing C6 E6 G6 C7, each ringing into the next,
    # so the figure's end sounds like an arrival.
    out = silence(0.95)
    notes = (1046.50, 1318.51, 1567.98, 2093.00)
    for i, f in enumerate(notes):
        at = i * 0.075
        length = 0.95 - at
        add(out, [(0.7 + 0.1 * i) * v for v in tone(f, length, partials=((1, 1.0), (2.76, 0.25), (5.4, 0.08)),
                                                       attack=0.002, decay=0.22, release=0.15, partial_decay=8)], at)
    return out


# How loud each sound stands against the others (dB below the common peak): the step and the
# click are heard again and again and stay in the background.
LEVELS = {"step": -7.0, "dead_end": -2.0, "click": -9.0, "level_complete": 0.0, "solved": -1.0}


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
        write(path, finish(make(), LEVELS[make.__name__]))
        print(path)


if __name__ == "__main__":
    main()
