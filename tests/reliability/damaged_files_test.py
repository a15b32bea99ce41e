#!/usr/bin/env python3
"""The damaged-file test: every record name of the data folder, in turn, truncated, bit-flipped,
filled with random bytes, made huge or empty, replaced by a folder, a FIFO or a link, or made
unreadable; then the game starts. It must start and end every time within its time, set a
damaged record aside as NAME.corrupt (the damaged bytes kept), leave what it cannot read (a
folder, a FIFO, a link, an unreadable file) exactly as it was with one log line, write nothing
through a link, and change nothing else but the launch count and the log.

Run as root, the game runs as the user nobody, so that an unreadable file is unreadable.

usage: damaged_files_test.py BUILD_FOLDER [ROUNDS]"""
import hashlib
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from records import RECORD_MAPS, TEXT_FILES, decode_map, encode_map, temporaries  # noqa: E402

# The records read at every start come first, so that a short run covers them with every damage.
NAMES = ["SessionsCount.dat", "log.txt"] + [n for n in RECORD_MAPS if n != "SessionsCount.dat"] + ["sound.txt"]
DAMAGES = ["truncated", "bit flip", "random bytes", "huge", "empty", "folder", "fifo", "link", "unreadable"]
LEFT_IN_PLACE = {"folder", "fifo", "link", "unreadable"}
NOBODY = 65534


def healthy_folder(data):
    os.makedirs(data)
    contents = {
        "progress.dat": encode_map({"level": 23}),
        "SessionsCount.dat": encode_map({"count": 41}),
        "Translator_ISO_639.dat": encode_map({"selected": "uk"}),
        "Translator_ask.dat": encode_map({}),
        "Review.dat": encode_map({}),
        "sound.txt": b"1",
        "log.txt": b"an earlier run\n",
        "notes.txt": b"the player's own file, not ours",
    }
    for name, data_bytes in contents.items():
        with open(os.path.join(data, name), "wb") as f:
            f.write(data_bytes)


def damage(path, kind, rng, elsewhere):
    with open(path, "rb") as f:
        good = f.read()
    if kind in ("folder", "fifo", "link"):
        os.remove(path)
    if kind == "truncated":
        cut = good[:rng.randrange(len(good))] if len(good) > 1 else b""
        open(path, "wb").write(cut)
    elif kind == "bit flip":
        b = bytearray(good)
        i = rng.randrange(len(b))
        b[i] ^= 1 << rng.randrange(8)
        open(path, "wb").write(bytes(b))
    elif kind == "random bytes":
        open(path, "wb").write(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 600))))
    elif kind == "huge":
        with open(path, "wb") as f:
            f.truncate(17 << 20)  # sparse: past every size limit without using the space
    elif kind == "empty":
        open(path, "wb").close()
    elif kind == "folder":
        os.mkdir(path)
        open(os.path.join(path, "inside"), "wb").write(b"keep")
    elif kind == "fifo":
        os.mkfifo(path)
    elif kind == "link":
        os.symlink(elsewhere, path)
    elif kind == "unreadable":
        os.chmod(path, 0)


def snapshot(folder):
    """Each entry's kind and content (a folder's entries, a link's target), without following."""
    out = {}
    for name in os.listdir(folder):
        p = os.path.join(folder, name)
        st = os.lstat(p)
        if stat.S_ISLNK(st.st_mode):
            out[name] = ("link", os.readlink(p))
        elif stat.S_ISDIR(st.st_mode):
            out[name] = ("folder", tuple(sorted(os.listdir(p))))
        elif stat.S_ISFIFO(st.st_mode):
            out[name] = ("fifo", None)
        else:
            with open(p, "rb") as f:  # root reads even a mode-000 file
                out[name] = ("file", hashlib.sha256(f.read()).hexdigest(), stat.S_IMODE(st.st_mode))
    return out


def run_game(game, data, as_nobody):
    cmd = [game, "--headless", "--data-dir", data, "--frames", "3"]
    if as_nobody:
        cmd = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + cmd
    try:
        p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
        return p.returncode, p.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return "timeout", ""


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    game = os.path.abspath(os.path.join(build, "zerindel"))
    rng = random.Random(int(os.environ.get("DAMAGE_SEED", "15")))
    as_nobody = os.geteuid() == 0 and shutil.which("setpriv") is not None
    work = tempfile.mkdtemp(prefix="zerindel-damage-")
    os.chmod(work, 0o755)  # the game may run as nobody
    failures = []
    seen = {}
    try:
        for r in range(rounds):
            kind = DAMAGES[r % len(DAMAGES)]
            name = NAMES[(r // len(DAMAGES)) % len(NAMES)]
            if kind == "unreadable" and os.geteuid() == 0 and not as_nobody:
                continue
            where = f"round {r}: {name} {kind}"
            top = os.path.join(work, f"round{r}")
            data = os.path.join(top, "data")
            elsewhere = os.path.join(top, "elsewhere.dat")
            healthy_folder(data)
            with open(elsewhere, "wb") as f:
                f.write(encode_map({"count": 99}))
            damage(os.path.join(data, name), kind, rng, elsewhere)
            if as_nobody:
                for root, dirs, files in os.walk(top):
                    for n in dirs + files + ["."]:
                        os.lchown(os.path.join(root, n) if n != "." else root, NOBODY, NOBODY)
            before = snapshot(data)
            log_path = os.path.join(data, "log.txt")
            log_before = open(log_path, "rb").read() if name != "log.txt" or kind not in LEFT_IN_PLACE else None
            elsewhere_before = open(elsewhere, "rb").read()
            code, err = run_game(game, data, as_nobody)
            after = snapshot(data)
            seen[kind] = seen.get(kind, 0) + 1

            def fail(why):
                failures.append(f"{where}: {why}")

            if code != 0:
                fail(f"the game did not start and end cleanly: exit {code}: {err[-300:]}")
                continue
            if open(elsewhere, "rb").read() != elsewhere_before:
                fail("a file outside the data folder was written through a link")
            if temporaries(data):
                fail(f"temporary files left: {temporaries(data)}")
            # The damaged name: a record map the game read is set aside with its damaged bytes
            # (and may be written afresh); anything it cannot read is left exactly as it was;
            # a name the game did not read at this start is unchanged.
            aside = after.get(name + ".corrupt")
            if kind in LEFT_IN_PLACE or name not in RECORD_MAPS:
                if name != "log.txt" and after.get(name) != before.get(name):
                    fail(f"{name} should be left as it was: {before.get(name)} became {after.get(name)}")
                if aside:
                    fail("set aside though it should be left in place")
            elif aside:
                if aside[1] != before[name][1]:
                    fail(f"{name}.corrupt does not hold the damaged bytes")
                path = os.path.join(data, name)
                if name in after and (after[name][0] != "file" or decode_map(open(path, "rb").read()) is None):
                    fail(f"{name} was written afresh, but not as a valid map")
            elif after.get(name) != before.get(name):
                fail(f"{name} changed without being set aside")
            # The launch count is read at every start: 41 becomes 42, or starts again at 1 when it
            # was set aside, or stays as it was when it cannot be read.
            count_file = os.path.join(data, "SessionsCount.dat")
            want = None if name == "SessionsCount.dat" and kind in LEFT_IN_PLACE else (
                1 if name == "SessionsCount.dat" else 42)
            if want is not None:
                value = decode_map(open(count_file, "rb").read()) if os.path.isfile(count_file) else None
                if not value or value.get("count") != want:
                    fail(f"the launch count should be {want}, found {value}")
            if name == "SessionsCount.dat" and kind not in LEFT_IN_PLACE and not aside:
                fail("the damaged launch count was not set aside")
            # Everything else as it was (the log grows, the count changes).
            for other, entry in before.items():
                if other in ("SessionsCount.dat", "log.txt") or other == name:
                    continue
                if after.get(other) != entry:
                    fail(f"{other} changed")
            new = set(after) - set(before) - {name + ".corrupt", name, "SessionsCount.dat", "log.txt"}
            if new:
                fail(f"new files: {sorted(new)}")
            # The log: left in place when it cannot be used; otherwise appended to (or started
            # afresh when huge), with one line for a record left in place.
            if name == "log.txt" and kind in LEFT_IN_PLACE:
                if after.get("log.txt") != before.get("log.txt"):
                    fail("log.txt should be left in place")
            elif kind in LEFT_IN_PLACE:
                # Logged once when the game tried it (the launch count always), else not at all.
                text = open(log_path, "rb").read().decode(errors="replace")
                mentions = [line for line in text.splitlines() if name in line]
                if len(mentions) > 1 or (name == "SessionsCount.dat" and len(mentions) != 1):
                    fail(f"one log line at most was expected about {name}, found {mentions}")
            elif not (name == "log.txt" and kind == "huge"):
                # Appended to: whatever it held before this run (damaged or not) is kept.
                if not open(log_path, "rb").read().startswith(log_before):
                    fail("log.txt lost what it held")
            if len(failures) > 10:
                break
            subprocess.run(["chmod", "-R", "u+rwX", top])
            shutil.rmtree(top, ignore_errors=True)
    finally:
        subprocess.run(["chmod", "-R", "u+rwX", work])
        shutil.rmtree(work, ignore_errors=True)
    kinds = ", ".join(f"{k} {v}" for k, v in seen.items())
    print(f"damaged-file test: {sum(seen.values())} rounds ({kinds}); the game ran as "
          f"{'nobody' if as_nobody else 'this user'}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
