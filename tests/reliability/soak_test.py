#!/usr/bin/env python3
"""The soak: one headless game driven for MINUTES by seeded random input over every screen
(levels played to their end, popups, settings and the language chooser, the creator's keys and
dialog answers, the order editor, SDK events, host resizes and the host page's resize request
among six window sizes; the first minute shows every screen at each of them, in every language),
with no dump, so nothing takes what the game keeps for one. Every 30 s the input pauses at a
checkpoint (the menu, at the first window size) and the game's resident memory is read there, so
that the samples compare like with like (how much a window's size and the screen shown hold
varies by tens of megabytes, and none of it is growth). The run fails when the memory that stays
grows by more than 5 MB after the first minute: the median of the last three samples over the
median of the first three after that mark (a run shorter than two minutes is not judged on
memory). It
fails too when log.txt passes 1 MiB, or when the game does not end its script with exit code 0.

Where the nodes of each level stand is learnt first, by a separate short run that dumps.

usage: soak_test.py BUILD_FOLDER [MINUTES]
environment: SOAK_SEED (15), SOAK_CONFIG ("Mobile Quorvane"), SOAK_OS (android), SOAK_SDK
(load=fail: the failing ad loads that once logged without end)"""
import fcntl
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import termios
import threading
import time

SAMPLE_SECONDS = 30
# Where every sample is taken: the menu at the first window size, a second after getting there.
CHECKPOINT = "cancel\ncancel\nhost 1080 1920\ngoto Room_Menu\nframes 60\n"
MAX_GROWTH_KB = 5 * 1024
MAX_LOG_BYTES = 1 << 20
HOSTS = [(1080, 1920), (720, 1280), (1920, 1080)]
# The sizes the host page's resize request asks for. A fixed few, like HOSTS: each new window
# size draws text and art at a new scale, which cairo's and the game's caches keep up to their
# own bounds, so endless random sizes would take many minutes to fill those bounds, growth that
# stops. With these the working set is reached in the first minute, and growth after it is
# memory that is never given back.
HOST_CALLS = [(540, 960), (1280, 720), (1000, 1000)]
ROOMS = ["Room_Start", "Room_Menu", "Room_Levels", "Room_Game", "Room_Creator", "Room_Creator_Order"]
# Every key a script may name but p, which writes files (contact sheets, screenshots), not memory.
KEYS = [c for c in "abcdefghijklmnoqrstuvwxyz0123456789"] + ["space", "left", "right", "up", "down",
                                                            "shift", "escape", "enter", "f11"]
CREATOR_KEYS = list("mdhvzslcaer") + ["space", "left", "right", "up", "down"]
ANSWERS = ["6", "1", "0", "3", "12", "-4", "1e3", "nan", "", "Figure12", "Figure01", "Figure227",
           "Figure999", '{"p1":1,"p2":2}', '{"p1":3}', "[1,2]", "blue", "red", "\u00e9t\u00e9 \u0645\u0631\u062d\u0628\u0627"]
SDK_EVENTS = {
    "placement_ads": ["banner_initialized", "interstitial_initialized", "interstitial_load_failed",
                      "interstitial_ready", "interstitial_show_succeeded", "interstitial_show_failed",
                      "rewarded_video_rewarded", "rewarded_video_show_failed", "banner_loaded"],
    "consent_ads": ["initialized", "consent_info_updated", "consent_info_update_failed", "consent_form_loaded",
                    "consent_form_load_failed", "consent_form_dismissed", "consent_form_show_failed",
                    "interstitial_dismissed", "rewarded_showed", "rewarded_dismissed"],
}


def game_args(game):
    return [game, "--headless", "--config", os.environ.get("SOAK_CONFIG", "Mobile Quorvane"),
            "--os", os.environ.get("SOAK_OS", "android"), "--sdk", os.environ.get("SOAK_SDK", "load=fail")]


def learn_levels(game, work, levels):
    """Node places and solutions of the given levels for every host size, and where the
    level-complete popup's button stands, from one run that dumps."""
    figures = game + "-figures"
    order = json.loads(subprocess.run([figures, "order"], capture_output=True, text=True, check=True).stdout)
    solutions = {}
    for level in levels:
        rec = json.loads(subprocess.run([figures, "decode", str(order[level - 1])], capture_output=True,
                                        text=True, check=True).stdout)
        solutions[level] = rec["fix"]
    data = os.path.join(work, "learn")
    p = subprocess.Popen(game_args(game) + ["--data-dir", data, "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, text=True, bufsize=1)

    def dump(*lines):
        p.stdin.write("".join(line + "\n" for line in lines) + "dump\n")
        p.stdin.flush()
        return json.loads(p.stdout.readline())

    places = {}
    popups = {}
    dump("frames 3")
    for host in HOSTS:
        for level in levels:
            d = dump(f"host {host[0]} {host[1]}", f"set level {level}", "goto Room_Game", "frames 20")
            places[(host, level)] = {e["ind"]: (e["x"], e["y"]) for e in d["entities"] if e["kind"] == "Game_Node"}
        level = levels[0]
        lines = [f"set level {level}", "goto Room_Game", "frames 20"] + play_lines(places[(host, level)],
                                                                                 solutions[level])
        d = dump(*lines, "frames 95")
        done = [e for e in d["entities"] if e["kind"] == "Game_DONE"]
        if not done:
            sys.exit(f"FAIL: learning: level {level} did not end in its popup at {host}")
        f = done[0]["frame"]
        popups[host] = (done[0]["x"], f["y"] + f["h"] - 150)
    # Where the settings button, the settings popup's language row and every language's flag
    # stand at each window size: the warm-up shows every screen in every language.
    menus = {}
    for host in HOSTS + HOST_CALLS:
        d = dump(f"host {host[0]} {host[1]}", "goto Room_Menu", "frames 5")
        for chooser in (e for e in d["entities"] if e["kind"] == "Translator_Popup"):
            f = chooser["frame"]  # the first start offers the languages: closed here
            d = dump(f"press {chooser['x']} {f['y'] + f['h'] - 150}", "frames 1",
                     f"release {chooser['x']} {f['y'] + f['h'] - 150}", "goto Room_Menu", "frames 5")
        button = [e for e in d["entities"] if e["kind"] == "Settings"]
        if not button:
            sys.exit(f"FAIL: learning: no settings button at {host}")
        sx, sy = button[0]["x"], button[0]["y"]
        d = dump(f"press {sx} {sy}", "frames 1", f"release {sx} {sy}", "frames 20")
        popup = [e for e in d["entities"] if e["kind"] == "Settings_Popup"]
        if not popup:
            sys.exit(f"FAIL: learning: the settings did not open at {host}")
        rx, ry = popup[0]["frame"]["x"] + 200, popup[0]["y"] + 100
        d = dump(f"press {rx} {ry}", "frames 1", f"release {rx} {ry}", "frames 20")
        flags = {e["ISO_639"]: (e["x"], e["y"]) for e in d["entities"] if e["kind"] == "Translator_flag"}
        if len(flags) < 15:
            sys.exit(f"FAIL: learning: {len(flags)} flags at {host}")
        menus[host] = ((sx, sy), (rx, ry), flags)
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait(timeout=60)
    return places, solutions, popups, menus


def play_lines(nodes, path, upto=None):
    x, y = nodes[path[0]]
    lines = [f"press {x} {y}", "frames 3"]
    for ind in path[1:upto]:
        x, y = nodes[ind]
        lines += [f"mouse {x} {y}", "frames 1"]
    return lines + [f"release {x} {y}", "frames 1"]


class Player:
    """Endless seeded random input, a few lines at a time."""

    def __init__(self, rng, places, solutions, popups, menus):
        self.rng, self.places, self.solutions, self.popups, self.menus = rng, places, solutions, popups, menus
        self.levels = sorted(solutions)
        self.host = HOSTS[0]
        self.played = 0

    def point(self):
        return f"{self.rng.uniform(-100, 1180):.1f} {self.rng.uniform(-100, 2020):.1f}"

    def tap(self):
        p = self.point()
        return [f"press {p}", f"frames {self.rng.randint(1, 4)}", f"release {p}"]

    def level(self, whole):
        # The host is set again first, so the places learnt for it hold at this screen start.
        level = self.rng.choice(self.levels)
        path = self.solutions[level]
        nodes = self.places[(self.host, level)]
        lines = [f"host {self.host[0]} {self.host[1]}", f"set level {level}", "goto Room_Game", "frames 20"]
        if whole:
            self.played += 1
            x, y = self.popups[self.host]
            return lines + play_lines(nodes, path) + ["frames 95", f"press {x} {y}", "frames 1", f"release {x} {y}",
                                                      "frames 25"]
        lines += play_lines(nodes, path, self.rng.randint(1, len(path)))
        # Then the board's own buttons: undo, restart, hint, options, back.
        return lines + [line for _ in range(self.rng.randint(1, 4)) for line in self.button()]

    def button(self):
        x, y = self.rng.choice([(360, 1720), (540, 1720), (720, 1720), (1010, 100), (70, 100)])
        return [f"press {x} {y}", "frames 2", f"release {x} {y}", f"frames {self.rng.randint(1, 30)}"]

    def creator(self):
        lines = ["goto Room_Creator", "frames 2"]
        for _ in range(self.rng.randint(3, 25)):
            r = self.rng.random()
            p = self.point()
            if r < 0.35:
                lines += [f"press {p}", "frames 1", f"release {p}"]
            elif r < 0.5:
                q = self.point()
                lines += [f"rpress {p}", "frames 1", f"mouse {q}", "frames 1", f"rrelease {q}"]
            elif r < 0.8:
                key = self.rng.choice(CREATOR_KEYS)
                if self.rng.random() < 0.2:
                    lines += ["keydown shift", f"key {key}", "frames 1", "keyup shift"]
                else:
                    lines += [f"mouse {p}", f"key {key}"]
            else:
                lines.append(self.answer())
            lines.append(f"frames {self.rng.randint(1, 5)}")
        return lines

    def answer(self):
        return "cancel" if self.rng.random() < 0.25 else "answer " + self.rng.choice(ANSWERS)

    def sdk_event(self):
        sdk = self.rng.choice(list(SDK_EVENTS))
        event = {"type": self.rng.choice(SDK_EVENTS[sdk])}
        if self.rng.random() < 0.3:
            event["credits"] = self.rng.randint(0, 100)
        if self.rng.random() < 0.1:
            sdk, event = "cloud", {"type": "slot_opened", "success": True, "ind": self.rng.randint(0, 50),
                                   "data": json.dumps({"progress.dat": {"level": self.rng.randint(0, 141)}})}
        return [f"sdk-event {sdk} {json.dumps(event)}"]

    def host_change(self):
        if self.rng.random() < 0.7:
            self.host = self.rng.choice(HOSTS)
            return [f"host {self.host[0]} {self.host[1]}"]
        w, h = self.rng.choice(HOST_CALLS)
        return ["hostcall window_set_size_callback " +
                json.dumps({"w": w, "h": h, "x": self.rng.randint(0, 100), "y": self.rng.randint(0, 100)})]

    def tour(self):
        """The first minute's warm-up: every screen and a level played at every window size."""
        lines = []
        for w, h in HOSTS + HOST_CALLS:
            (sx, sy), (rx, ry), flags = self.menus[(w, h)]
            lines.append(f"host {w} {h}")
            for room in ROOMS:
                lines += [f"goto {room}", "frames 20"] + [line for _ in range(4) for line in self.tap()]
            # Every language on the menu, the settings, the levels and the board: their letters
            # at this size.
            for iso in sorted(flags):
                fx, fy = flags[iso]
                lines += ["goto Room_Menu", "frames 3", f"press {sx} {sy}", "frames 1", f"release {sx} {sy}",
                          "frames 12", f"press {rx} {ry}", "frames 1", f"release {rx} {ry}", "frames 12",
                          f"press {fx} {fy}", "frames 1", f"release {fx} {fy}", "frames 6",
                          f"press {sx} {sy}", "frames 1", f"release {sx} {sy}", "frames 12", "goto Room_Levels",
                          "frames 6", f"set level {self.rng.choice(self.levels)}", "goto Room_Game", "frames 6"]
        for host in HOSTS:
            self.host = host
            lines += self.level(True) + self.level(False)
        self.host = HOSTS[0]
        return lines

    def next(self):
        r = self.rng.random()
        if r < 0.10:
            lines = self.level(True)
        elif r < 0.18:
            lines = self.level(False)
        elif r < 0.45:
            lines = [line for _ in range(self.rng.randint(1, 6)) for line in self.tap()]
        elif r < 0.52:
            lines = [f"key {self.rng.choice(KEYS)}"]
        elif r < 0.60:
            lines = [f"goto {self.rng.choice(ROOMS)}", "frames 2"]
        elif r < 0.72:
            lines = self.creator()
        elif r < 0.76:
            lines = ["goto Room_Creator_Order", "frames 5"] + [line for _ in range(3) for line in self.tap()]
        elif r < 0.80:
            lines = [self.answer()]
        elif r < 0.90:
            lines = self.sdk_event()
        else:
            lines = self.host_change()
        return lines + [f"frames {self.rng.randint(1, 40)}"]


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def waiting_for_input(proc):
    """Until the game has read every line sent and stopped working: it then waits at the
    checkpoint, blocked on its input, for as long as the sampling takes."""
    buffered = bytearray(4)
    while proc.poll() is None:
        fcntl.ioctl(proc.stdin.fileno(), termios.FIONREAD, buffered)
        if int.from_bytes(buffered, sys.byteorder) == 0:
            before = cpu_ticks(proc.pid)
            time.sleep(0.3)
            if cpu_ticks(proc.pid) == before:
                return
        else:
            time.sleep(0.05)


def sample_kb(pid):
    """The resident memory as the least and the most of five readings over a second."""
    readings = []
    for i in range(5):
        if i:
            time.sleep(0.25)
        readings.append(rss_kb(pid))
    return min(readings), max(readings)


def main():
    build = sys.argv[1]
    minutes = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    seed = int(os.environ.get("SOAK_SEED", "15"))
    game = os.path.join(build, "zerindel")
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="zerindel-soak-")
    failures = []
    try:
        levels = sorted(rng.sample(range(1, 142), 12))
        places, solutions, popups, menus = learn_levels(game, work, levels)
        data = os.path.join(work, "data")
        errors = open(os.path.join(work, "stderr.txt"), "w+")
        p = subprocess.Popen(game_args(game) + ["--data-dir", data, "--seed", str(seed), "--script", "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=errors)
        # A small pipe: little input waits in it, so a checkpoint is reached soon after it is sent.
        try:
            fcntl.fcntl(p.stdin.fileno(), getattr(fcntl, "F_SETPIPE_SZ", 1031), 4096)
        except OSError:
            pass
        player = Player(rng, places, solutions, popups, menus)
        stop = threading.Event()
        pause, paused, resume = threading.Event(), threading.Event(), threading.Event()
        lines_sent = [0]

        def feed():
            # The pipe paces this: a write waits while the game is busy with what it has.
            try:
                p.stdin.write(("\n".join(player.tour()) + "\n").encode())
                while not stop.is_set():
                    if pause.is_set():
                        # The checkpoint: the same screen at the same window size each time,
                        # so that samples compare like with like.
                        p.stdin.write(CHECKPOINT.encode())
                        p.stdin.flush()
                        paused.set()
                        resume.wait()
                        resume.clear()
                        continue
                    batch = player.next()
                    p.stdin.write(("\n".join(batch) + "\n").encode())
                    lines_sent[0] += len(batch)
                p.stdin.write(b"quit\n")
                p.stdin.close()
            except (BrokenPipeError, OSError):
                pass
            paused.set()

        feeder = threading.Thread(target=feed, daemon=True)
        start = time.monotonic()
        feeder.start()
        samples = []  # (seconds, RSS in KB, log.txt bytes)
        log = os.path.join(data, "log.txt")
        taken = 0
        while time.monotonic() - start < minutes * 60 and p.poll() is None:
            taken += 1
            due = min(start + taken * SAMPLE_SECONDS, start + minutes * 60)
            time.sleep(max(0.0, due - time.monotonic()))
            if p.poll() is not None:
                break
            busy = rss_kb(p.pid)
            pause.set()
            paused.wait()
            waiting_for_input(p)
            size = os.path.getsize(log) if os.path.exists(log) else 0
            kept, most = sample_kb(p.pid)
            pause.clear()
            paused.clear()
            resume.set()
            samples.append((time.monotonic() - start, kept, size))
            print(f"soak: {samples[-1][0]:6.0f} s  RSS {kept / 1024:7.1f} MB at the checkpoint ({busy / 1024:7.1f} MB "
                  f"while playing)  log.txt {size / 1024:6.0f} KiB", flush=True)
        stop.set()
        died = p.poll() is not None and time.monotonic() - start < minutes * 60 - 1
        try:
            code = p.wait(timeout=120)
        except subprocess.TimeoutExpired:
            p.kill()
            code = p.wait()
            failures.append("the game did not quit within 2 minutes of the end of its script")
        feeder.join(timeout=10)
        errors.seek(0)
        said = errors.read()
        if died or code != 0:
            failures.append(f"the game ended early or with exit code {code}: {said[:1000]!r}")
        later = [s for s in samples if s[0] >= 60 - 1]
        if minutes < 2:
            # Two samples a minute differ by a few megabytes with what the caches hold at each:
            # memory is judged over longer runs. A short run checks that the game takes a minute of
            # this input, and log.txt.
            print(f"soak: {minutes:g} min, seed {seed}, {lines_sent[0]} script lines, {player.played} levels "
                  f"completed; memory is judged in runs of two minutes or more; log.txt at most "
                  f"{max([s[2] for s in samples] + [0]) / 1024:.0f} KiB")
        elif len(later) >= 2:
            # Growth is what stays: the median of the last three samples over the median of the
            # first three after the first minute, so that one sample's caches do not decide it.
            # (In a run of a few samples the two sets share none: the first and the last halves.)
            k = min(3, len(later) // 2)
            base = statistics.median(s[1] for s in later[:k])
            end = statistics.median(s[1] for s in later[-k:])
            growth = end - base
            print(f"soak: {minutes:g} min, seed {seed}, {lines_sent[0]} script lines, {player.played} levels "
                  f"completed; RSS {base / 1024:.1f} MB after the first minute, {end / 1024:.1f} MB at the end "
                  f"({growth / 1024:+.1f} MB; samples from {min(s[1] for s in later) / 1024:.1f} to "
                  f"{max(s[1] for s in later) / 1024:.1f} MB); log.txt at most "
                  f"{max(s[2] for s in samples) / 1024:.0f} KiB")
            if growth > MAX_GROWTH_KB:
                failures.append(f"RSS grew by {growth / 1024:.1f} MB after the first minute")
        else:
            failures.append(f"too few samples to judge: {samples}")
        final = os.path.getsize(log) if os.path.exists(log) else 0
        biggest = max([s[2] for s in samples] + [final])
        if biggest > MAX_LOG_BYTES:
            failures.append(f"log.txt reached {biggest} bytes")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
