#!/usr/bin/env bash
# zerindel --figure: a figure exported by the creator is played through it and solved, with
# nothing recorded; every bad figure is one line and exit code 2, before anything starts.
set -u
build=$1
source=$2
game=$build/zerindel
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

PYTHONPATH="$source/tests/scripts" python3 "$source/tests/scripts/figure_option.py" "$game" "$tmp" || fail=1
for data in text file; do
  [[ -d $tmp/$data ]] || { echo "FAIL: the $data run made no data folder"; fail=1; }
  [[ ! -e $tmp/$data/progress.dat ]] || { echo "FAIL: a custom figure wrote progress.dat ($data)"; fail=1; }
done

# A record as JSON: "n:X:Y" nodes, then "a-b" or "a>b" (one-way) edges.
record() {
  local nodes=$1 edges=$2 out='{"nodes":{' first=1 n e
  for n in $nodes; do
    IFS=: read -r key x y <<<"$n"
    ((first)) || out+=','
    out+="\"$key\":{\"X\":$x,\"Y\":$y}"
    first=0
  done
  out+='},"edges":['
  first=1
  for e in $edges; do
    ((first)) || out+=','
    if [[ $e == *'>'* ]]; then
      out+="{\"p1\":${e%>*},\"p2\":${e#*>},\"diode\":true}"
    else
      out+="{\"p1\":${e%-*},\"p2\":${e#*-}}"
    fi
    first=0
  done
  printf '%s]}' "$out"
}
triangle='1:5000:1000 2:1000:9000 3:9000:9000'
head -c 70000 /dev/zero | tr '\0' ' ' >"$tmp/huge.txt"
printf '{"nodes":{' >"$tmp/crowd.txt"
for i in $(seq 1 101); do printf '"%d":{"X":%d,"Y":0},' "$i" "$((i * 90))"; done >>"$tmp/crowd.txt"
printf '"0":{"X":0,"Y":0}},"edges":[{"p1":1,"p2":2}]}' >>"$tmp/crowd.txt"
sed 's/"0":{"X":0,"Y":0}/"102":{"X":0,"Y":9000}/' "$tmp/crowd.txt" >"$tmp/crowd2.txt"
mv "$tmp/crowd2.txt" "$tmp/crowd.txt"
mkdir "$tmp/folder"

# what | the value of --figure | what the line must hold
cases=(
  "empty|@/dev/null|the figure text is empty"
  "not a figure|hello|not a figure text"
  "a figure id|12|not a figure text"
  "half a figure|{({@1@:{#5000,%1000},@2@:|not a figure: figure text does not parse as JSON"
  "a missing node|$(record '1:0:0' '1-2')|edges[0] names missing node 2"
  "no edges|$(record "$triangle" '')|the figure has no edge to draw"
  "over 64 KB|@$tmp/huge.txt|over 64 KB"
  "an endless file|@/dev/zero|over 64 KB"
  "too many nodes|@$tmp/crowd.txt|too many nodes: 102, at most 100"
  "too many traversals|{\"nodes\":{\"1\":{\"X\":0,\"Y\":0},\"2\":{\"X\":9000,\"Y\":0}},\"edges\":[{\"p1\":1,\"p2\":2,\"stepsStart\":100},{\"p1\":2,\"p2\":1,\"stepsStart\":100},{\"p1\":1,\"p2\":2,\"stepsStart\":100},{\"p1\":2,\"p2\":1,\"stepsStart\":100},{\"p1\":1,\"p2\":2,\"stepsStart\":100},{\"p1\":2,\"p2\":1,\"stepsStart\":2}]}|too many traversals: 502, at most 500"
  "off the board|$(record '1:10001:0 2:0:5000' '1-2')|node 1 stands off the board: X 10001, not 0 to 10000"
  "a negative coordinate|$(record '1:0:0 2:5000:-1' '1-2')|node 2 stands off the board: Y -1"
  "nodes on top of each other|$(record '1:5000:5000 2:5500:5400 3:0:0' '1-3 3-2')|unreadable: nodes 1 and 2 stand on top of each other"
  "an edge over a node|$(record '1:0:0 2:5000:200 3:9000:0' '1-3 3-2')|unreadable: edge 1-3 passes over node 2"
  "no solution|$(record '1:5000:5000 2:0:0 3:9000:0 4:5000:9000' '1-2 1-3 1-4')|no solution"
  "one-way edges that meet|$(record '1:0:0 2:9000:0 3:4500:9000' '1>2 3>2')|no solution"
  "a file that is not there|@$tmp/nowhere.txt|cannot read the file $tmp/nowhere.txt"
  "a folder|@$tmp/folder|cannot read the file $tmp/folder"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what value want <<<"$c"
  err=$("$game" --headless --frames 2 --data-dir "$tmp/bad" --figure "$value" 2>&1 >/dev/null)
  code=$?
  [[ $code -eq 2 ]] || { echo "FAIL: $what: exit $code, wanted 2: $err"; fail=1; }
  [[ $err == "zerindel: --figure: "*"$want"* ]] || { echo "FAIL: $what: the line does not say '$want': $err"; fail=1; }
  [[ $(printf '%s\n' "$err" | wc -l) -eq 1 ]] || { echo "FAIL: $what: more than one line: $err"; fail=1; }
done
[[ ! -e $tmp/bad ]] || { echo "FAIL: a refused figure made the data folder"; fail=1; }

# --figure plays on the game screen: it does not go with --room.
err=$("$game" --headless --frames 2 --room Room_Creator --figure "$(record "$triangle" '1-2 2-3 3-1')" 2>&1 >/dev/null)
[[ $? -eq 2 && $err == *"does not go with --room"* ]] || { echo "FAIL: --figure with --room: $err"; fail=1; }
exit $fail
