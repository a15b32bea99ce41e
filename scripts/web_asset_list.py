#!/usr/bin/env python3
"""Writes the list of asset files the web page fetches before the game starts."""
import json
import os
import sys

assets, out_path = sys.argv[1:3]
files = []
for folder, dirs, names in os.walk(assets):
    dirs.sort()
    for name in sorted(names):
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, assets).replace(os.sep, "/")
        if rel.startswith(("figures/", "text/", "art/")):
            continue  # compiled into the program
        files.append({"path": rel, "size": os.path.getsize(path)})
with open(out_path, "w", encoding="utf-8") as f:
    json.dump({"files": files}, f, indent=1)
    f.write("\n")
