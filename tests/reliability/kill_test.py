#!/usr/bin/env python3
"""The kill test: the game saves its launch count again and again, and is killed with SIGKILL
0 to 50 ms after it starts (every other round: 0 to 50 ms after its first frames, when it
is saving every few milliseconds), ROUNDS times over one data folder. After every kill each record file
must hold the old or the new valid content (never half of one, never damage set aside), the
count must never go backwards, and no more than the killed run's one temporary file may be
left; the next start removes it.

usage: kill_test.py BUILD_FOLDER [ROUNDS]"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from records import decode_map, temporaries  # noqa: E402


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    game = os.path.join(build, "zerindel")
    rng = random.Random(int(os.environ.get("KILL_SEED", "15")))
    work = tempfile.mkdtemp(prefix="zerindel-kill-")
    data = os.path.join(work, "data")
    script = os.path.join(work, "script.txt")
    # Every visit of the start screen counts a launch: a save every couple of frames.
    with open(script, "w") as f:
        f.write("frames 1\ndump\n" + "goto Room_Start\nframes 2\n" * 5000)
    failures = []
    count = 0
    advanced = 0
    most_temporaries = 0
    try:
        for r in range(rounds):
            proc = subprocess.Popen([game, "--headless", "--data-dir", data, "--script", script],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            if r % 2:
                proc.stdout.readline()  # the first dump: it is up and saving
            time.sleep(rng.uniform(0, 0.05))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            proc.stdout.close()
            path = os.path.join(data, "SessionsCount.dat")
            if os.path.lexists(path):
                with open(path, "rb") as f:
                    value = decode_map(f.read())
                if value is None or not isinstance(value.get("count"), int):
                    failures.append(f"round {r}: SessionsCount.dat is damaged")
                    break
                if value["count"] < count:
                    failures.append(f"round {r}: the count went back from {count} to {value['count']}")
                if value["count"] > count:
                    advanced += 1
                count = value["count"]
            elif count > 0:
                failures.append(f"round {r}: SessionsCount.dat disappeared")
            left = temporaries(data) if os.path.isdir(data) else []
            most_temporaries = max(most_temporaries, len(left))
            if len(left) > 1:
                failures.append(f"round {r}: temporary files pile up: {left}")
            aside = [n for n in os.listdir(data) if n.endswith(".corrupt")] if os.path.isdir(data) else []
            if aside:
                failures.append(f"round {r}: a kill left damage that was set aside: {aside}")
            if len(failures) > 5:
                break
        # One run to its end: it removes what the last kill left, and counts once more.
        done = subprocess.run([game, "--headless", "--data-dir", data, "--frames", "2"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        if done.returncode != 0:
            failures.append(f"the last run exited {done.returncode}")
        with open(os.path.join(data, "SessionsCount.dat"), "rb") as f:
            final = decode_map(f.read())
        if not final or final.get("count") != count + 1:
            failures.append(f"the last run did not count once more: {final} after {count}")
        if temporaries(data):
            failures.append(f"temporary files left after a clean run: {temporaries(data)}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"kill test: {rounds} rounds, the count advanced in {advanced}, reached {count}; "
          f"at most {most_temporaries} temporary file left by a kill")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
