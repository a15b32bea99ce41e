#!/usr/bin/env bash
# Runs every fuzz harness of a ZERINDEL_FUZZ build for the given seconds, one after another,
# starting from the seed corpus in fuzz/corpus; prints the runs of each. Exit 1 on a finding.
set -u
build=${1:?build folder}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
status=0
total=0
summary=()
for seeds in "$here"/corpus/*/; do
  name=$(basename "$seeds")
  bin=$build/fuzz/fuzz_$name
  [[ -x $bin ]] || { echo "fuzz: no harness $bin"; status=1; continue; }
  work=$build/corpus/$name
  findings=$build/findings/$name
  mkdir -p "$work" "$findings"
  dict=()
  [[ -f $here/dict/$name.dict ]] && dict=(-dict="$here/dict/$name.dict")
  echo "fuzz: $name for ${seconds}s"
  log=$build/fuzz-$name.log
  "$bin" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  if [[ $rc -ne 0 ]]; then
    status=1
    summary+=("$name: FINDING after $runs runs (exit $rc); see $log and $findings")
    tail -n 30 "$log"
  else
    summary+=("$name: $runs runs, corpus $(ls "$work" | wc -l) inputs, nothing found")
  fi
done
printf '%s\n' "${summary[@]}"
echo "fuzz: $total runs in all"
exit $status
