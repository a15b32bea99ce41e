"""One headless game in script mode, driven line by line, for the script checks."""
import json
import subprocess
import sys


class Session:
    def __init__(self, game, data, *options, prefix=()):
        # prefix: a command the game runs under (setpriv, to run as another user)
        self.p = subprocess.Popen([*prefix, game, "--headless", "--data-dir", data, *options, "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.calls = []  # every SDK call of the launch, gathered from the dumps

    def cmd(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def dump(self):
        self.cmd("dump")
        line = self.p.stdout.readline()
        if not line:
            sys.exit("FAIL: the game stopped answering")
        d = json.loads(line)
        self.calls += d.get("sdk", [])
        return d

    def frames(self, n):
        self.cmd(f"frames {n}")

    def click(self, x, y):
        self.cmd(f"press {x} {y}")
        self.frames(1)
        self.cmd(f"release {x} {y}")
        self.frames(1)

    def close(self):
        self.cmd("quit")
        self.p.stdin.close()
        self.p.wait(timeout=60)


def one(d, kind, **fields):
    found = [e for e in d["entities"] if e["kind"] == kind and all(e.get(k) == v for k, v in fields.items())]
    if not found:
        sys.exit(f"FAIL: no {kind} {fields} in room {d['room']}")
    return found[0]


def expect(cond, what):
    if not cond:
        sys.exit("FAIL: " + what)
