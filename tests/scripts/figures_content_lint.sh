#!/usr/bin/env bash
# The figure table and the level order pass the figure lint: as compiled into the programs,
# and as the files in the repository say.
set -euo pipefail
build="$1"
source="$2"
cli="$build/zerindel-figures"

fail() {
  echo "figures_content_lint: $*" >&2
  exit 1
}

[[ -x "$cli" ]] || fail "no $cli"

out=$("$cli" lint) || fail "lint of the compiled table failed:"$'\n'"$out"
[[ "$out" == "lint: no problems in 228 figures" ]] || fail "unexpected lint output: $out"

out=$("$cli" lint "$source/assets/figures/table.txt" "$source/assets/figures/order.txt") ||
  fail "lint of assets/figures failed:"$'\n'"$out"
[[ "$out" == "lint: no problems in 228 figures" ]] || fail "unexpected lint output: $out"

echo "figures_content_lint: ok"
