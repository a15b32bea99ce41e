#!/usr/bin/env bash
# The game's script mode in a 1000 x 1000 host: the whole 1080 x 1920 canvas in a square view
# 1920 wide at (-420, 0), the GUI layer of the same size, English on the first start.
set -u
build=$1
out=$(printf 'frames 2\ndump\nhost 1080 1920\ngoto Room_Menu\nframes 1\ndump\n' |
  "$build/zerindel" --headless --window 1000x1000 --script -)
code=$?
[[ $code -eq 0 ]] || { echo "FAIL: exit $code: $out"; exit 1; }
python3 - "$out" <<'PY' || exit 1
import json, sys
first, second = [json.loads(l) for l in sys.argv[1].splitlines()]
want = {"x": -420.0, "y": 0.0, "w": 1920.0, "h": 1920.0}
assert first["view"] == want, first["view"]
assert first["gui"] == {"w": 1920.0, "h": 1920.0}, first["gui"]
assert first["language"] == "en", first.get("language")
assert isinstance(first["texts"], list)
assert list(first)[:4] == ["frame", "room", "level", "entities"], list(first)
assert second["view"] == {"x": 0.0, "y": 0.0, "w": 1080.0, "h": 1920.0}, second["view"]
PY
