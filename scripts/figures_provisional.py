#!/usr/bin/env python3
"""Writes a provisional figure table and level order until the real figures are made.

Every figure is a random stroke over a few nodes, so it can always be drawn; the stored
solution comes from the solver (zerindel-figures encode solves a record that has no fix).
Usage: figures_provisional.py BUILD_DIR   (BUILD_DIR holds a built zerindel-figures)
"""
import json
import math
import os
import random
import subprocess
import sys

FIGURES = 228
LEVELS = 141
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def figure(rng, fid):
    count = rng.randint(3, 8)
    # Nodes around a circle, a little off, at more decimals than the table keeps.
    turn = rng.random()
    points = []
    for i in range(count):
        a = 2 * math.pi * (turn + i / count)
        r = 0.38 * (0.7 + 0.3 * rng.random())
        points.append((round(0.5 + r * math.cos(a), 6), round(0.5 + r * math.sin(a), 6)))
    # Some figures keep the gap a deleted node leaves behind.
    numbers = list(range(1, count + 1))
    if fid % 9 == 4:
        numbers = [n if n < 3 else n + 1 for n in numbers]
    # A random stroke: every edge it uses, as often as it uses it.
    length = rng.randint(count, count + 6)
    at = rng.randrange(count)
    uses = {}
    for _ in range(length):
        to = rng.choice([i for i in range(count) if i != at])
        uses.setdefault(frozenset((at, to)), []).append((at, to))
        at = to
    edges = []
    for pair, steps in uses.items():
        a, b = steps[0]
        edge = {"p1": numbers[a], "p2": numbers[b]}
        if len(steps) > 1:
            edge["stepsStart"] = len(steps)
        if len(set(steps)) == 1 and rng.random() < 0.15:
            edge["diode"] = True
        edges.append(edge)
    # Nodes the stroke never reached are left out.
    used = sorted({i for pair in uses for i in pair})
    nodes = {str(numbers[i]): {"X": points[i][0], "Y": points[i][1]} for i in used}
    return {"nodes": nodes, "edges": edges}


def order():
    fixed = {0: 0, 1: 69, 2: 209, 3: 2, 59: 15, 68: 15, 71: 50}
    fixed.update({p: 144 + p - 126 for p in range(126, 141)})
    taken = set(fixed.values())
    free = iter(i for i in range(216) if i not in taken)
    return [fixed[p] if p in fixed else next(free) for p in range(LEVELS)]


def main():
    tool = os.path.join(sys.argv[1], "zerindel-figures")
    rng = random.Random(20240601)
    lines = []
    for fid in range(FIGURES):
        record = json.dumps(figure(rng, fid))
        out = subprocess.run([tool, "encode", "--table", "-"], input=record, capture_output=True, text=True, check=True)
        lines.append(out.stdout.strip())
    with open(os.path.join(ROOT, "assets/figures/table.txt"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(ROOT, "assets/figures/order.txt"), "w", encoding="ascii") as f:
        f.write("[" + ",".join(map(str, order())) + "]\n")


if __name__ == "__main__":
    main()
