#!/usr/bin/env bash
# The game over a data folder with things in it that are not what they should be: a FIFO named
# log.txt, a folder where the count should be, a link planted at the old temporary name (the
# unreadable count is unreadable_count.sh). The game starts and ends each time, leaves what it
# cannot use as it was (logged once), and writes nothing through a link.
set -u
build=$1
game=$build/zerindel
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
count_of() { tail -n +2 "$1" 2>/dev/null; }
run() {  # data-folder, then the game runs there for two frames within 20 s
  timeout 20 "$game" --headless --data-dir "$1" --frames 2 2>/dev/null
}

# A FIFO named log.txt once hung the game at start-up.
mkdir "$tmp/fifo" && mkfifo "$tmp/fifo/log.txt"
run "$tmp/fifo"; rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: with a FIFO for log.txt the game exited $rc"; fail=1; }
[[ -p $tmp/fifo/log.txt ]] || { echo "FAIL: the FIFO log.txt is gone"; fail=1; }

# A folder where the launch count should be: left alone, logged once, the game goes on.
mkdir -p "$tmp/folder/SessionsCount.dat/inside"
for _ in 1 2; do run "$tmp/folder" || { echo "FAIL: with a folder for the count the game failed"; fail=1; }; done
[[ -d $tmp/folder/SessionsCount.dat/inside ]] || { echo "FAIL: the folder was disturbed"; fail=1; }
[[ ! -e $tmp/folder/SessionsCount.dat.corrupt ]] || { echo "FAIL: the folder was set aside"; fail=1; }
n=$(grep -c "SessionsCount.dat" "$tmp/folder/log.txt")
[[ $n -eq 2 ]] || { echo "FAIL: two runs should log the folder once each, found $n lines"; fail=1; }

# A link planted at the old fixed temporary name once had the save written through it.
mkdir "$tmp/link"
printf 'precious' >"$tmp/victim"
ln -s "$tmp/victim" "$tmp/link/SessionsCount.dat.tmp"
run "$tmp/link" || { echo "FAIL: with a planted link the game failed"; fail=1; }
[[ $(cat "$tmp/victim") == precious ]] || { echo "FAIL: the save was written through the link"; fail=1; }
[[ -f $tmp/link/SessionsCount.dat && ! -L $tmp/link/SessionsCount.dat ]] ||
  { echo "FAIL: SessionsCount.dat is not a plain file"; fail=1; }
[[ $(count_of "$tmp/link/SessionsCount.dat") == '{"count":1}' ]] || { echo "FAIL: the launch was not counted"; fail=1; }
exit $fail
