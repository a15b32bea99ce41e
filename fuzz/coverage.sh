#!/usr/bin/env bash
# How much of its target files each harness reaches: every harness of a ZERINDEL_COVERAGE build
# (clang's source-based coverage) replays its seed corpus and what fuzzing found (FUZZ_BUILD's
# corpus, when there is one), and llvm-cov reports the lines and branches it ran in the files it
# is there to test. usage: coverage.sh COVERAGE_BUILD [FUZZ_BUILD]
set -u
build=${1:?coverage build folder}
found=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$build/coverage
mkdir -p "$out"
# harness: the files it is there to test
targets=(
  "compact_text:src/figures/compact_text.cpp"
  "figure_json:src/figures/figure_json.cpp src/figures/figure_record.cpp"
  "loader:src/figures/figure_table.cpp"
  "solver:src/figures/solver.cpp"
  "protected_map:src/platform/core/protected_map.cpp"
  "cloud_bundle:src/records/cloud_bundle.cpp"
  "script_line:src/platform/headless/script_line.cpp src/platform/headless/headless_driver.cpp src/screens/game_controller.cpp src/records/progress.cpp"
  "figure_argument:src/app/figure_argument.cpp src/figures/custom_figure.cpp src/figures/figure_link.cpp"
  "window_set_size:src/presentation/view_scaler.cpp"
  "creator_answers:src/tools/creator.cpp"
  "sdk_events:src/services/ads_mobile.cpp src/services/ads_mobile_quorvane.cpp src/services/instant_games.cpp src/services/play_instant_games.cpp src/services/sdk_events.cpp"
  "cloud_snapshots:src/services/play_instant_games.cpp"
)
status=0
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  read -r -a files <<<"${entry#*:}"
  bin=$build/fuzz/fuzz_$name
  [[ -x $bin ]] || { echo "coverage: no harness $bin"; status=1; continue; }
  inputs=("$here/corpus/$name")
  [[ -n $found && -d $found/corpus/$name ]] && inputs+=("$found/corpus/$name")
  rm -f "$out/$name.profraw"
  LLVM_PROFILE_FILE="$out/$name.profraw" "$bin" "${inputs[@]}" >/dev/null 2>&1 || { echo "coverage: $name failed"; status=1; }
  llvm-profdata-14 merge -sparse -o "$out/$name.profdata" "$out/$name.profraw"
  paths=()
  for f in "${files[@]}"; do paths+=("$root/$f"); done
  llvm-cov-14 report "$bin" -instr-profile="$out/$name.profdata" "${paths[@]}" >"$out/$name.txt"
  # Filename Regions Missed Cover Functions Missed Executed Lines Missed Cover Branches Missed Cover
  awk -v name="$name" -v files="${#files[@]}" '
    /^-/ || /^Filename/ || NF < 13 { next }
    { file = $1; sub(/.*\//, "", file); if (file == "TOTAL" && files < 2) next
      printf "%-16s %-24s lines %7s  branches %7s\n", name, file, $10, $13 }' "$out/$name.txt"
done
exit $status
