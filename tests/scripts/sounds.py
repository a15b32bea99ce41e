"""Checks the five sounds as a player hears them: short and soft steps and clicks, a dead end that
thuds rather than buzzes, a solved figure that rises in pitch; and that the files are what the
generator makes.

Usage: sounds.py SOURCE_FOLDER
"""
import filecmp, math, os, subprocess, sys, tempfile, wave

src = sys.argv[1]
folder = os.path.join(src, "assets", "sounds")
failures = []


def expect(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)


def samples(n):
    with wave.open(os.path.join(folder, f"snd_{n}.wav")) as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    return rate, [int.from_bytes(raw[i:i + 2], "little", signed=True) / 32768 for i in range(0, len(raw), 2)]


def peak_db(x):
    return 20 * math.log10(max(abs(v) for v in x) or 1e-9)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def power(x, rate, f):
    """The energy of one frequency in a stretch (the Goertzel filter)."""
    k = 2 * math.cos(2 * math.pi * f / rate)
    s1 = s2 = 0.0
    for v in x:
        s1, s2 = v + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2


def spectrum(x, rate, lo, hi, step):
    return {f: power(x, rate, f) for f in range(lo, hi, step)}


def semitones(lo, hi):
    out, f = [], lo
    while f < hi:
        out.append(f)
        f *= 2 ** (1 / 12)
    return out


def dominant_note(x, rate):
    """The strongest note of the equal-tempered scale from A4 up four octaves."""
    return max(semitones(440.0, 7100.0), key=lambda f: power(x, rate, f))


names = ["step", "dead end", "click", "level complete", "solved"]
sounds = [samples(n) for n in range(5)]
length = [len(x) / rate for rate, x in sounds]
peaks = [peak_db(x) for _, x in sounds]
print("lengths " + ", ".join(f"{n} {l:.3f} s" for n, l in zip(names, length)))
print("peaks   " + ", ".join(f"{n} {p:.1f} dB" for n, p in zip(names, peaks)))

expect(length[0] <= 0.15, "the step is short (at most 150 ms)")
expect(length[2] <= 0.05, "the click is short (at most 50 ms)")
expect(peaks[0] <= peaks[3] - 6 and peaks[2] <= peaks[3] - 8, "the step and the click stay soft beside the chimes")
expect(max(peaks) <= -5.9, "nothing is louder than -6 dBFS")

rate, dead = sounds[1]
expect(length[1] <= 0.3, "the dead end is short")
spec = spectrum(dead, rate, 30, 3000, 10)
low = sum(p for f, p in spec.items() if f < 300)
print(f"dead end: strongest at {max(spec, key=spec.get)} Hz, {100 * (1 - low / sum(spec.values())):.1f} % above 300 Hz")
expect(max(spec, key=spec.get) < 200, "the dead end is a low thud")
expect(low / sum(spec.values()) > 0.97, "with no buzz of overtones above it")
half = len(dead) // 2
expect(sum(v * v for v in dead[half:]) < 0.1 * sum(v * v for v in dead), "and dies away at once, as a thud does")

rate, chime = sounds[4]
early = dominant_note(chime[int(0.005 * rate):int(0.06 * rate)], rate)
late = dominant_note(chime[int(0.24 * rate):int(0.30 * rate)], rate)
print(f"solved: {early:.0f} Hz at first, {late:.0f} Hz later")
expect(late > early * 1.3, "the solved chime rises in pitch")
expect(early >= 800, "and is bright")

# The files are the generator's: running it again gives the same bytes.
with tempfile.TemporaryDirectory() as out:
    subprocess.run([sys.executable, os.path.join(src, "scripts", "make_sounds.py"), out], check=True,
                   capture_output=True)
    for n in range(5):
        expect(filecmp.cmp(os.path.join(out, f"snd_{n}.wav"), os.path.join(folder, f"snd_{n}.wav"), shallow=False),
               f"snd_{n}.wav is what make_sounds.py writes")

sys.exit(1 if failures else 0)
