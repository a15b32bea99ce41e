#!/usr/bin/env bash
# The game's script mode in a 1000 x 1000 host: the whole 1080 x 1920 canvas in a square view
# 1920 wide at (-420, 0), the GUI layer of the same size, English on the first start.
set -u
build=$1
out=$(printf 'frames 2\ndump\nhost 1080 1920\ngoto Room_Menu\nframes 1\ndump\n' |
  "$build/zerindel" --headless --window 1000x1000 --script -)
code=$?
[[ $code -eq 0 ]] || { echo "FAIL: exit $code: $out"; exit 1; }
python3 "$2/tests/scripts/view_script.py" "$out" || exit 1
