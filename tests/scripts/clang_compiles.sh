#!/usr/bin/env bash
# The project builds with clang as well as g++ (make fuzz needs clang 14's libFuzzer). The full
# clang build is make fuzz's; this quick check compiles, with clang and the build's own flags,
# the translation units of the board loader, which once did not compile there (a structured
# binding captured by a lambda).
set -u
build=$1
command -v clang++-14 >/dev/null || { echo "skipped: no clang++-14 here"; exit 77; }
python3 "$2/tests/scripts/clang_compiles.py" "$build/compile_commands.json"
