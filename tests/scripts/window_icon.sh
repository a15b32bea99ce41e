#!/usr/bin/env bash
# The game's window carries the game's icon, for the task bar and the window switcher.
set -u
build=$1
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing; scripts/deps.sh installs it"; exit 1; }
command -v xprop >/dev/null 2>&1 || { echo "xprop is missing; scripts/deps.sh installs it"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
# The game runs a few seconds; the window is asked for its icon as soon as it is there.
timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" --data-dir "$2/data" --frames 600 --window 360x640 &
  game=$!
  for _ in $(seq 1 200); do
    if icon=$(xprop -name Zerindel _NET_WM_ICON 2>/dev/null) && [[ $icon == *"_NET_WM_ICON(CARDINAL) = "* ]]; then
      echo "$icon" | head -c 200 > "$2/icon.txt"
      break
    fi
    sleep 0.05
  done
  kill $game 2>/dev/null
  wait $game 2>/dev/null
  exit 0' _ "$build/zerindel" "$tmp"
if [[ ! -s $tmp/icon.txt ]]; then
  echo "FAIL: the window has no _NET_WM_ICON"
  exit 1
fi
# xprop shows the icon's size before its picture.
size=$(grep -oE 'Icon \([0-9]+ x [0-9]+\)' "$tmp/icon.txt" | head -n 1)
w=$(sed -E 's/Icon \(([0-9]+) x ([0-9]+)\)/\1/' <<<"$size")
h=$(sed -E 's/Icon \(([0-9]+) x ([0-9]+)\)/\2/' <<<"$size")
if [[ -z $w || $w -lt 16 || $w != "$h" ]]; then
  echo "FAIL: the window's icon is ${w}x${h}"
  exit 1
fi
echo "window icon ${w}x${h}"
