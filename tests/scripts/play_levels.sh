#!/usr/bin/env bash
# Plays levels 1 to 3 from the menu through the script mode, pressing the real buttons, tiles
# and nodes where the dump says they stand; then a second launch finds the progress on disk.
set -eu
build=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

PYTHONPATH="$2/tests/scripts" python3 "$2/tests/scripts/play_levels.py" "$build/zerindel" "$data"
test -s "$data/progress.dat" || { echo "FAIL: no progress.dat in the data folder"; exit 1; }
