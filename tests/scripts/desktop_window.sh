#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, runs, writes its last frame and quits cleanly.
set -u
build=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing; scripts/deps.sh installs it"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
# Under the sanitizers: the window system's drivers are loaded and unloaded by the system
# libraries, and what they keep is reported against a module that is gone by then.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
# Both ways of showing frames: the window's own surface (the default) and SDL's renderer.
for renderer in software gl; do
  rm -rf "$tmp/data" "$tmp/window.png"
  timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$build/zerindel" --data-dir "$tmp/data" --frames 20 \
    --screenshot "$tmp/window.png" --window 540x960 --renderer "$renderer"
  code=$?
  if [[ $code -ne 0 ]]; then
    echo "FAIL ($renderer): exit $code"
    exit 1
  fi
  if [[ ! -s $tmp/window.png ]]; then
    echo "FAIL ($renderer): no screenshot of the window"
    exit 1
  fi
  size=$(python3 "$2/tests/scripts/png_size.py" "$tmp/window.png")
  if [[ $size != "540 960" ]]; then
    echo "FAIL ($renderer): the frame is $size, not the window's 540 960"
    exit 1
  fi
  [[ -f $tmp/data/log.txt ]] || { echo "FAIL ($renderer): no log.txt in the data folder"; exit 1; }
done

# A machine whose sound server is not there (or whose sound driver is missing) plays silent:
# the game starts, runs and exits 0, with one line in the log and nothing on standard error.
for driver in pulseaudio pipewire none; do
  rm -rf "$tmp/data"
  SDL_AUDIODRIVER=$driver PULSE_SERVER=unix:$tmp/no-such-server timeout 60 \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/zerindel" --data-dir "$tmp/data" --frames 20 \
    --window 540x960 2>"$tmp/stderr"
  code=$?
  [[ $code -eq 0 ]] || { echo "FAIL (SDL_AUDIODRIVER=$driver): exit $code: $(head -c 300 "$tmp/stderr")"; exit 1; }
  n=$(grep -c "^audio: no sound" "$tmp/data/log.txt")
  [[ $n -eq 1 ]] || { echo "FAIL (SDL_AUDIODRIVER=$driver): $n lines about the sound in the log, not 1"; exit 1; }
  [[ ! -s $tmp/stderr ]] || { echo "FAIL (SDL_AUDIODRIVER=$driver): a normal run wrote to standard error: $(head -c 300 "$tmp/stderr")"; exit 1; }
done

# The sound libraries' own complaints stay off standard error too: ALSA on a machine without a
# sound card writes several lines of its own while SDL looks for a device, and SDL's default
# order (no driver named) ends there when no sound server runs. The device may also open (a
# machine with sound): then there is no line about it at all.
for driver in alsa default; do
  rm -rf "$tmp/data"
  if [[ $driver == default ]]; then unset SDL_AUDIODRIVER; else export SDL_AUDIODRIVER=$driver; fi
  PULSE_SERVER=unix:$tmp/no-such-server timeout 60 \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/zerindel" --data-dir "$tmp/data" --frames 20 \
    --window 540x960 2>"$tmp/stderr"
  code=$?
  export SDL_AUDIODRIVER=dummy
  [[ $code -eq 0 ]] || { echo "FAIL (sound driver $driver): exit $code: $(head -c 300 "$tmp/stderr")"; exit 1; }
  n=$(grep -c "^audio: no sound" "$tmp/data/log.txt")
  [[ $n -le 1 ]] || { echo "FAIL (sound driver $driver): $n lines about the sound in the log"; exit 1; }
  [[ ! -s $tmp/stderr ]] || { echo "FAIL (sound driver $driver): a normal run wrote to standard error: $(head -c 300 "$tmp/stderr")"; exit 1; }
done

# The reminders the desktop build schedules go to the log file; standard error hears them only
# with --verbose.
rm -rf "$tmp/data"
timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$build/zerindel" --data-dir "$tmp/data" --frames 5 \
  --window 540x960 --verbose 2>"$tmp/stderr"
grep -q "^reminder notification_day_1 " "$tmp/data/log.txt" || { echo "FAIL: no reminder in log.txt"; exit 1; }
grep -q "^reminder notification_day_1 " "$tmp/stderr" || { echo "FAIL: --verbose does not show the reminders"; exit 1; }
exit 0
