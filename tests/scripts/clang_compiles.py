"""Compiles, with clang 14 and the build's own flags, the units that once failed there.

Usage: clang_compiles.py COMPILE_COMMANDS_JSON
"""
import json, shlex, subprocess, sys
units = ("src/board/figure_load.cpp", "tests/board/figure_load_test.cpp", "tests/screens/popup_test.cpp")
failed = 0
checked = 0
for c in json.load(open(sys.argv[1])):
    if not c["file"].endswith(units):
        continue
    args = shlex.split(c["command"])
    out = []
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    p = subprocess.run(["clang++-14", "-fsyntax-only", "-Wno-unknown-warning-option"] + out,
                       cwd=c["directory"], capture_output=True, text=True)
    checked += 1
    if p.returncode != 0:
        failed = 1
        print(f"FAIL: clang cannot compile {c['file']}:\n{p.stderr[-2000:]}")
if checked == 0:
    print("FAIL: none of the units was found in compile_commands.json")
    failed = 1
sys.exit(failed)
