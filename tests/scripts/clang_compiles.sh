#!/usr/bin/env bash
# The project builds with clang as well as g++ (make fuzz needs clang 14's libFuzzer). The full
# clang build is make fuzz's; this quick check compiles, with clang and the build's own flags,
# the translation units of the board loader, which once did not compile there (a structured
# binding captured by a lambda).
set -u
build=$1
command -v clang++-14 >/dev/null || { echo "skipped: no clang++-14 here"; exit 0; }
python3 - "$build/compile_commands.json" <<'PY'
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
PY
