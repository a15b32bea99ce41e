#!/usr/bin/env bash
# Input the game cannot bound by itself: huge or multi-line values on the command line, script
# paths that are no script, script lines past 1 MiB and a script with no line end at all. Each
# case exits with its code, and everything it says is one line per message that quotes at most
# 200 characters of the value, with newlines and controls escaped.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$2/tests/scripts/bounded_input.py" "$build/zerindel" "$work"
