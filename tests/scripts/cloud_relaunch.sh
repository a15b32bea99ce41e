#!/usr/bin/env bash
# The instant-games build keeps progress in the simulated cloud slot: a level completed in one
# launch comes back in the next, after the local record files are deleted.
set -eu
build=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

PYTHONPATH="$2/tests/scripts" python3 "$2/tests/scripts/cloud_relaunch.py" "$build/zerindel" "$data"
