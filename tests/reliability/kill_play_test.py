#!/usr/bin/env python3
"""The kill test of play: the instant-games build plays the next levels to their end, one after
another, and is killed with SIGKILL at a random moment, ROUNDS times over one data folder; every
other round its SDK answers 120 frames late, so many kills land between a level's local save and
its cloud commit. At every start the cloud slot is merged into the local records. After every
kill progress.dat must hold a valid map, the progress must never be less than the most it ever
held, and no damage may have been set aside; the slot never holds more than the local file, and
one whole run brings it level with it. When every learnt level is completed, a new data folder
starts over.

usage: kill_play_test.py BUILD_FOLDER [ROUNDS]"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from records import decode_map  # noqa: E402

LEARNT_LEVELS = 40
GAME = ["--headless", "--config", "InstantGames", "--os", "web"]


def learn(game, work):
    """Where the nodes of the first levels stand, their solutions and the popup's button."""
    figures = game + "-figures"
    order = json.loads(subprocess.run([figures, "order"], capture_output=True, text=True, check=True).stdout)
    p = subprocess.Popen([game, *GAME, "--data-dir", os.path.join(work, "learn"), "--script", "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def dump(*lines):
        p.stdin.write("".join(line + "\n" for line in lines) + "dump\n")
        p.stdin.flush()
        return json.loads(p.stdout.readline())

    levels = {}
    dump("frames 3")
    for level in range(1, LEARNT_LEVELS + 1):
        d = dump(f"set level {level}", "goto Room_Game", "frames 20")
        nodes = {e["ind"]: (e["x"], e["y"]) for e in d["entities"] if e["kind"] == "Game_Node"}
        rec = json.loads(subprocess.run([figures, "decode", str(order[level - 1])], capture_output=True,
                                        text=True, check=True).stdout)
        levels[level] = [nodes[i] for i in rec["fix"]]
    d = dump("set level 1", "goto Room_Game", "frames 20", *solve_lines(levels[1]))
    done = [e for e in d["entities"] if e["kind"] == "Game_DONE"]
    if not done:
        sys.exit("FAIL: learning: level 1 did not end in its popup")
    f = done[0]["frame"]
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait(timeout=60)
    return levels, (done[0]["x"], f["y"] + f["h"] - 150)


def solve_lines(path):
    (x, y), lines = path[0], []
    lines += [f"press {x} {y}", "frames 3"]
    for x, y in path[1:]:
        lines += [f"mouse {x} {y}", "frames 1"]
    return lines + [f"release {x} {y}", "frames 95"]


def progress_of(path):
    if not os.path.lexists(path):
        return None
    with open(path, "rb") as f:
        value = decode_map(f.read())
    return value.get("level") if value else "damaged"


def slot_progress(data):
    path = os.path.join(data, "sdk_cloud.dat")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        cloud = decode_map(f.read())
    try:
        return json.loads(cloud["slots"]["PlayInstant_slot_"]).get("progress.dat", {}).get("level")
    except (TypeError, KeyError, ValueError, AttributeError):
        return None


def settle(game, data, most, failures):
    """One run to its end: the slot catches up with the local files at its start."""
    subprocess.run([game, *GAME, "--data-dir", data, "--frames", "30"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    final, slot = progress_of(os.path.join(data, "progress.dat")), slot_progress(data)
    if final != most:
        failures.append(f"{data}: the last run holds progress {final}, not {most}")
    if slot != final:
        failures.append(f"{data}: after a whole run the slot holds {slot}, not the local {final}")


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    game = os.path.join(build, "zerindel")
    rng = random.Random(int(os.environ.get("KILL_SEED", "22")))
    work = tempfile.mkdtemp(prefix="zerindel-kill-play-")
    failures = []
    folders = 1
    data = os.path.join(work, "data1")
    most = 0
    went_up = 0
    pending_seen = 0
    completed = 0
    try:
        levels, (bx, by) = learn(game, work)
        for r in range(rounds):
            if most == LEARNT_LEVELS:
                # Every learnt level completed: a new player in a new folder.
                settle(game, data, most, failures)
                completed += most
                folders += 1
                data = os.path.join(work, f"data{folders}")
                most = 0
            script = ["frames 3"]
            for level in range(most + 1, min(most + rng.randint(1, 3), LEARNT_LEVELS) + 1):
                script += [f"set level {level}", "goto Room_Game", "frames 20", *solve_lines(levels[level]),
                           f"press {bx} {by}", "frames 1", f"release {bx} {by}", "frames 5"]
            script.append("frames 200")
            sdk = ["--sdk", "delay=120"] if r % 2 else []
            proc = subprocess.Popen([game, *GAME, *sdk, "--data-dir", data, "--script", "-"],
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                proc.stdin.write(("\n".join(script) + "\n").encode())
                proc.stdin.flush()
            except BrokenPipeError:
                pass
            time.sleep(rng.uniform(0.05, 1.2))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            proc.stdin.close()
            now = progress_of(os.path.join(data, "progress.dat"))
            if now == "damaged":
                failures.append(f"round {r}: progress.dat is damaged")
                break
            now = now or 0
            if now < most:
                failures.append(f"round {r}: progress went back from {most} to {now}")
            if now > most:
                went_up += 1
            most = max(most, now)
            slot = slot_progress(data)
            if slot is not None and slot > now:
                failures.append(f"round {r}: the slot holds {slot}, more than the local {now}")
            if slot is not None and slot < now:
                pending_seen += 1
            aside = [n for n in os.listdir(data) if n.endswith(".corrupt")] if os.path.isdir(data) else []
            if aside:
                failures.append(f"round {r}: a kill left damage that was set aside: {aside}")
            if len(failures) > 5:
                break
        settle(game, data, most, failures)
        completed += most
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"kill test of play: {rounds} rounds in {folders} data folder(s), progress rose in {went_up}, "
          f"{completed} levels completed in all; {pending_seen} kills left a commit pending, made at a later start")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
