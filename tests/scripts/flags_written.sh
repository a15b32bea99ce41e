#!/usr/bin/env bash
# The chooser's flags are the ones tools/flags/flags.py writes: a flag changed by hand, or the
# tool changed without writing them again, fails here naming the files.
set -u
src=$2
python3 "$src/tools/flags/flags.py" --check
