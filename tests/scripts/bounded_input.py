"""The table of bounded-input cases: each exits with its code and says one line per message,
quoting at most 200 characters of the value, controls escaped.

Usage: bounded_input.py GAME WORK_FOLDER
"""
import os, resource, subprocess, sys

game, work = sys.argv[1], sys.argv[2]
long = ("x\ny\x1b[2J\r" * 700)[:5000]  # 5,000 characters with newlines and a terminal control
os.mkdir(os.path.join(work, "a folder"))
MiB = 1 << 20


def lines(*parts):
    return "".join(p + "\n" for p in parts).encode()


# (what, arguments, standard input, exit code, what the message says)
cases = [
    ("bad --renderer", ["--renderer", long], b"", 2, "bad value for --renderer: "),
    ("bad --sdk", ["--headless", "--sdk", "reward=" + long], b"", 2, "unknown --sdk settings: "),
    ("many bad --sdk items", ["--headless", "--sdk", ",".join(["bogus=1"] * 2000)], b"", 2, "unknown --sdk"),
    ("bad --os", ["--os", long], b"", 2, "bad value for --os: "),
    ("bad --window", ["--window", long], b"", 2, "bad value for --window: "),
    ("bad --seed", ["--seed", long], b"", 2, "bad value for --seed: "),
    ("bad --frames", ["--headless", "--frames", long], b"", 2, "bad value for --frames"),
    ("an unknown option", ["--" + long], b"", 2, "unknown option: "),
    ("a screenshot nowhere", ["--headless", "--screenshot", "/no/such/" + long], b"", 2,
     "cannot write the screenshot "),
    ("a script nowhere", ["--headless", "--script", "/no/such/" + long], b"", 2, "cannot read the script "),
    ("a script that is a folder", ["--headless", "--script", os.path.join(work, "a folder")], b"", 2,
     "cannot read the script "),
    ("a script with no line end", ["--headless", "--script", "/dev/zero"], b"", 2,
     "script line 1: longer than 1048576 bytes: "),
    ("a line past 1 MiB", ["--headless", "--script", "-"], lines("frames 1", "x" * (MiB + 1), "frames 1"), 2,
     "script line 2: longer than 1048576 bytes: "),
    ("a line of 1 MiB exactly", ["--headless", "--script", "-"], lines("#" + " " * (MiB - 1), "frames 1"), 0, None),
    ("an answer past 1 MiB while a number dialog waits", ["--headless", "--room", "Room_Creator", "--script", "-"],
     lines("frames 2", "key z", "frames 1", "answer " + "9" * MiB, "frames 1"), 2, "longer than 1048576 bytes"),
    ("an unknown screen", ["--headless", "--script", "-"], lines("goto " + "R\x1b\x7f" * 2000), 2,
     "no such screen: "),
    ("a screenshot line nowhere", ["--headless", "--script", "-"], lines("screenshot /no/such/" + "y" * 5000), 2,
     "cannot write the screenshot: screenshot /no/such/"),
    ("an unknown host call", ["--headless", "--script", "-"], lines("hostcall " + "h" * 5000 + " {}"), 2,
     "no such host call: "),
    ("an unknown first screen", ["--headless", "--frames", "1", "--room", long], b"", 0, "no screen named "),
]


def limit_memory():
    # The game needs a few hundred megabytes; a reader that held a whole endless line would not.
    resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))


failures = []
for what, args, stdin, code, says in cases:
    r = subprocess.run([game, *args], input=stdin, capture_output=True, preexec_fn=limit_memory, timeout=120)
    err = r.stderr.decode("utf-8", "replace")
    said = err.splitlines()
    if r.returncode != code:
        failures.append(f"{what}: exit {r.returncode}, wanted {code}: {err[:300]!r}")
    if says is not None:
        if len(said) != 1 or says not in said[0]:
            failures.append(f"{what}: wanted one line saying {says!r}, got {len(said)}: {err[:300]!r}")
    elif said:
        failures.append(f"{what}: wanted no message, got {err[:300]!r}")
    for line in said:
        # The fixed words of a message and the 200 characters it may quote of the value.
        if len(line) > 300:
            failures.append(f"{what}: a line of {len(line)} characters: {line[:120]!r}...")
        if any(ord(c) < 0x20 or ord(c) == 0x7f for c in line):
            failures.append(f"{what}: a raw control character: {line[:120]!r}")
for f in failures:
    print("FAIL:", f)
print(f"bounded input: {len(cases)} cases, {len(failures)} failures")
sys.exit(1 if failures else 0)
