#!/usr/bin/env bash
# The authoring screens through the game's own command line: --room opens one, a script draws,
# solves, exports and prints, and P leaves screenshots in the data folder.
set -u
build=$1
game=$build/zerindel
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/draw.txt" <<'SCRIPT'
frames 1
press 300 700
frames 1
release 300 700
frames 1
press 800 700
frames 1
release 800 700
frames 1
press 300 700
frames 1
release 800 700
frames 1
rpress 800 700
frames 1
rrelease 300 700
frames 1
key space
frames 1
key s
frames 1
answer Figure01
frames 1
dump
SCRIPT
out=$("$game" --headless --data-dir "$tmp/data" --room Room_Creator --script "$tmp/draw.txt")
[[ $out == *'"room":"Room_Creator"'* ]] || { echo "FAIL: not on the creator: $out"; fail=1; }
[[ $out == *'"messages":["POSSIBLE: [[1,2,1]]","Saved in clipboard"]'* ]] ||
  { echo "FAIL: solve and export messages: $out"; fail=1; }
[[ $out == *'"clipboard":"\"{('* ]] || { echo "FAIL: no figure text on the clipboard: $out"; fail=1; }

# A screen the table lacks: one line, and the game starts as usual.
err=$("$game" --headless --room Room_Nowhere --frames 2 2>&1 >/dev/null)
[[ $err == *"no screen named Room_Nowhere"* ]] || { echo "FAIL: unknown screen: $err"; fail=1; }

# goto in a script, the print key and the screenshot key.
printf 'frames 3\ngoto Room_Creator\nframes 2\nkey p\nframes 2\ngoto Room_Creator_Order\nframes 2\nkey p\nframes 2\ndump\n' \
  >"$tmp/print.txt"
out=$("$game" --headless --data-dir "$tmp/print" --script "$tmp/print.txt")
[[ $out == *'"room":"Room_Creator_Order"'* ]] || { echo "FAIL: not on the order editor: $out"; fail=1; }
for f in sheets/Game1.png sheets/Game2.png sheets/Others1.png screenshots/Screenshoot_0.png \
  screenshots/Screenshoot_1.png; do
  [[ -s $tmp/print/$f ]] || { echo "FAIL: no $f"; fail=1; }
done
exit $fail
