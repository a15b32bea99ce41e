#!/usr/bin/env python3
"""Writes the list of files the web page fetches before the game starts: every asset, and the
size of each program (its .js and .wasm together), so the loading screen can show the whole."""
import json
import os
import sys

assets, out_path = sys.argv[1:3]
program_dir, programs = (sys.argv[3], sys.argv[4:]) if len(sys.argv) > 3 else ("", [])
files = []
for folder, dirs, names in os.walk(assets):
    dirs.sort()
    for name in sorted(names):
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, assets).replace(os.sep, "/")
        if rel.startswith(("figures/", "text/", "art/")):
            continue  # compiled into the program
        files.append({"path": rel, "size": os.path.getsize(path)})
sizes = {p: sum(os.path.getsize(os.path.join(program_dir, p + ext)) for ext in (".js", ".wasm")) for p in programs}
with open(out_path, "w", encoding="utf-8") as f:
    json.dump({"files": files, "programs": sizes}, f, indent=1)
    f.write("\n")
