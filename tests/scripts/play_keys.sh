#!/usr/bin/env bash
# Plays levels 1 to 3 from the menu with the keyboard alone (Tab, the arrows, Enter), opens and
# closes a popup with Escape, and goes back to the menu with Escape.
set -eu
build=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

PYTHONPATH="$2/tests/scripts" python3 "$2/tests/scripts/play_keys.py" "$build/zerindel" "$data"
