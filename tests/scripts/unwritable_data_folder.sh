#!/usr/bin/env bash
# The game run by a user who cannot write its data folder: nothing it saves lasts, but within the
# run everything holds. The first-start chooser closes for good, the language and the sound
# switch hold, level 1 is played from the menu and level 2 stays current; the folder stays empty.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+rwX "$tmp"; rm -rf "$tmp"' EXIT
mkdir "$tmp/data"
as=()
if [[ $(id -u) -eq 0 ]]; then
  # Root writes anywhere: the game runs as nobody, in a folder that belongs to root.
  command -v setpriv >/dev/null || { echo "skipped: running as root without setpriv, and root writes anywhere"; exit 77; }
  chmod 755 "$tmp" "$tmp/data"
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod 555 "$tmp/data"
fi

PYTHONPATH="$2/tests/scripts" python3 "$2/tests/scripts/unwritable_data_folder.py" "$build/zerindel" "$tmp/data" "${as[@]}"

left=$(ls -A "$tmp/data")
[[ -z $left ]] || { echo "FAIL: the data folder is not empty: $left"; exit 1; }
