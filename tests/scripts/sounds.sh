#!/usr/bin/env bash
# The five sounds as a player hears them, and that they are the generator's.
set -eu
python3 "$2/tests/scripts/sounds.py" "$2"
