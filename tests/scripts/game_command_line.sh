#!/usr/bin/env bash
# The game's command line: bad options exit 2 naming them; the headless script mode runs.
set -u
build=$1
game=$build/zerindel
fail=0
check() {  # expected-code description command...
  local want=$1 what=$2
  shift 2
  local out
  out=$("$@" 2>&1)
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL: $what: exit $got, wanted $want: $out"
    fail=1
  fi
  printf '%s' "$out"
}

out=$(check 2 "unknown option" "$game" --bogus)
[[ $out == *"--bogus"* ]] || { echo "FAIL: the message does not name --bogus: $out"; fail=1; }
[[ $(printf '%s' "$out" | wc -l) -le 1 ]] || { echo "FAIL: more than one line: $out"; fail=1; }
check 2 "bad window" "$game" --window 12 >/dev/null
check 2 "bad seed" "$game" --seed -3 >/dev/null
check 2 "bad os" "$game" --os amiga >/dev/null
check 2 "bad renderer" "$game" --renderer vulkan >/dev/null
check 2 "missing value" "$game" --data-dir >/dev/null
check 2 "frames past the bound" "$game" --headless --frames 99999999999 >/dev/null
check 2 "frames that would wrap" "$game" --headless --frames 4294967297 >/dev/null
check 2 "missing script" "$game" --headless --script /no/such/script.txt >/dev/null
check 2 "unwritable screenshot" "$game" --headless --frames 1 --screenshot /no/such/folder/shot.png >/dev/null
check 0 "help" "$game" --help | grep -q -- "--headless" || { echo "FAIL: help lacks --headless"; fail=1; }
check 0 "version" "$game" --version | grep -q "zerindel" || { echo "FAIL: version"; fail=1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'frames 2\ndump\nscreenshot %s/shot.png\n' "$tmp" >"$tmp/script.txt"
out=$(check 0 "script" "$game" --headless --data-dir "$tmp/data" --config Poki --os android --seed 5 --script "$tmp/script.txt")
[[ $out == '{"frame":2,"room":"Room_Menu","level":0,"entities":'* ]] || { echo "FAIL: dump: $out"; fail=1; }
[[ -s $tmp/shot.png ]] || { echo "FAIL: no screenshot"; fail=1; }
[[ -d $tmp/data ]] || { echo "FAIL: the data folder was not made"; fail=1; }
out=$(printf 'frames 1\nwobble\n' | check 2 "unknown command" "$game" --headless --script -)
[[ $out == *"line 2"* ]] || { echo "FAIL: the bad line is not named: $out"; fail=1; }

# Launches are counted in the data folder and the count survives the run.
for _ in 1 2 3; do "$game" --headless --data-dir "$tmp/launches" --frames 2 || fail=1; done
count=$(tail -n +2 "$tmp/launches/SessionsCount.dat" 2>/dev/null)
[[ $count == '{"count":3}' ]] || { echo "FAIL: launch count after three runs: $count"; fail=1; }
exit $fail
