#!/usr/bin/env bash
# The game over a data folder whose launch count it may not read: it starts and ends each time,
# logs the count once per run and never overwrites it. Root reads anything, so as root the game
# runs as nobody; without setpriv to do that the check is skipped.
set -u
build=$1
game=$build/zerindel
fail=0
tmp=$(mktemp -d)
chmod 755 "$tmp"  # the game may run as nobody below
trap 'chmod -R u+rwX "$tmp"; rm -rf "$tmp"' EXIT
count_of() { tail -n +2 "$1" 2>/dev/null; }
run() {  # data-folder, then the game runs there for two frames within 20 s
  timeout 20 "${as[@]}" "$game" --headless --data-dir "$1" --frames 2 2>/dev/null
}
as=()

# An unreadable launch count was once logged and then overwritten with 1. Root reads anything,
# so as root the game runs as nobody.
mkdir "$tmp/unreadable"
for _ in 1 2 3; do run "$tmp/unreadable"; done
chmod 000 "$tmp/unreadable/SessionsCount.dat"
if [[ $(id -u) -eq 0 ]]; then
  if command -v setpriv >/dev/null; then
    chown -R 65534:65534 "$tmp/unreadable"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "skipped: running as root without setpriv, and root reads anything"
    exit 77
  fi
fi
: >"$tmp/unreadable/log.txt"
run "$tmp/unreadable" || { echo "FAIL: with an unreadable count the game failed"; fail=1; }
run "$tmp/unreadable" || { echo "FAIL: with an unreadable count the game failed"; fail=1; }
as=()
[[ $(stat -c %a "$tmp/unreadable/SessionsCount.dat") == 0 ]] || { echo "FAIL: the count's mode changed"; fail=1; }
chmod 644 "$tmp/unreadable/SessionsCount.dat"
[[ $(count_of "$tmp/unreadable/SessionsCount.dat") == '{"count":3}' ]] ||
  { echo "FAIL: the unreadable count was overwritten: $(count_of "$tmp/unreadable/SessionsCount.dat")"; fail=1; }
n=$(grep -c "SessionsCount.dat" "$tmp/unreadable/log.txt")
[[ $n -eq 2 ]] || { echo "FAIL: two runs should log the unreadable count once each, found $n lines"; fail=1; }
exit $fail
