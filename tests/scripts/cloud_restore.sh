#!/usr/bin/env bash
# The cloud restore at the start never takes anything back, in both builds that keep a cloud
# slot (InstantGames, Mobile): a level whose slot commit was still pending when the game quit,
# a language picked in settings, and a damaged local record (set aside as NAME.corrupt, the
# slot's copy taken instead).
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$2/tests/scripts:$2/tests/reliability" python3 "$2/tests/scripts/cloud_restore.py" "$build/zerindel" "$work"
