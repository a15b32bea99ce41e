#!/usr/bin/env bash
# zerindel-figures keeps the forms other checks rely on.
set -uo pipefail
build="$1"
source="$2"
cli="$build/zerindel-figures"
fixtures="$source/tests/fixtures/figures"
failures=0

fail() {
  echo "figures_cli: $*" >&2
  failures=$((failures + 1))
}

# expect NAME EXPECTED_EXIT EXPECTED_STDOUT COMMAND...
expect() {
  local name="$1" code="$2" want="$3"
  shift 3
  local got rc
  got=$("$@" 2>/dev/null)
  rc=$?
  [[ $rc == "$code" ]] || fail "$name: exit $rc, expected $code"
  [[ "$got" == "$want" ]] || fail "$name: printed"$'\n'"$got"$'\n'"expected"$'\n'"$want"
}

# expect_usage NAME COMMAND...: exit 2 and a usage line on stderr, nothing on stdout.
expect_usage() {
  local name="$1"
  shift
  local out err rc
  err=$("$@" 2>&1 >/dev/null)
  rc=$?
  out=$("$@" 2>/dev/null)
  [[ $rc == 2 ]] || fail "$name: exit $rc, expected 2"
  [[ "$err" == usage:* ]] || fail "$name: stderr '$err' is no usage line"
  [[ -z "$out" ]] || fail "$name: printed '$out'"
}

[[ -x "$cli" ]] || { echo "figures_cli: no $cli" >&2; exit 1; }

kite_table='{({@1@:{#5000,%0520},@2@:{#1234,%5000},@4@:{#8750,%5000},@10@:{#5000,%0}},)[{+1,/2~+2,/10~+10,/4,^2~+4,/1,=true}],_[10,4,1,2,10,4]}'
kite_json='{"nodes":{"1":{"X":5000,"Y":520},"2":{"X":1234,"Y":5000},"4":{"X":8750,"Y":5000},"10":{"X":5000,"Y":0}},"edges":[{"p1":1,"p2":2,"stepsStart":1,"diode":false},{"p1":2,"p2":10,"stepsStart":1,"diode":false},{"p1":10,"p2":4,"stepsStart":2,"diode":false},{"p1":4,"p2":1,"stepsStart":1,"diode":true}],"fix":[10,4,1,2,10,4]}'

# encode: the record form decode prints, table form by default, the quoted form with
# --clipboard; an export record of fractions (as the creator builds it) with --fractions.
expect "encode --fractions --clipboard" 0 "\"$kite_table\"" "$cli" encode --fractions --clipboard "$fixtures/export_record.json"
expect "encode --fractions" 0 "$kite_table" "$cli" encode --fractions "$fixtures/export_record.json"
expect "encode --fractions -" 0 "$kite_table" bash -c "\"$cli\" encode --fractions - < \"$fixtures/export_record.json\""
expect "encode the record form" 0 "$kite_table" bash -c "echo '$kite_json' | \"$cli\" encode -"
expect "encode --clipboard" 0 "\"$kite_table\"" bash -c "echo '$kite_json' | \"$cli\" encode --clipboard -"
# A record without fix gets the first solution, as export stores it.
expect "encode solves" 0 '{({@1@:{#5000,%5000},@2@:{#2500,%5000}},)[{+1,/2,^2}],_[1,2,1]}' \
  bash -c "echo '{\"nodes\":{\"1\":{\"X\":0.5,\"Y\":0.5},\"2\":{\"X\":0.25,\"Y\":0.5}},\"edges\":[{\"p1\":1,\"p2\":2,\"stepsStart\":2}]}' | \"$cli\" encode --fractions -"
expect "encode solves the record form" 0 '{({@1@:{#5000,%5000},@2@:{#2500,%5000}},)[{+1,/2,^2}],_[1,2,1]}' \
  bash -c "echo '{\"nodes\":{\"1\":{\"X\":5000,\"Y\":5000},\"2\":{\"X\":2500,\"Y\":5000}},\"edges\":[{\"p1\":1,\"p2\":2,\"stepsStart\":2}]}' | \"$cli\" encode -"
expect "encode bad" 1 "" bash -c "echo '{\"nodes\":{\"1\":{\"X\":0.5,\"Y\":0.5}},\"edges\":[{\"p1\":1,\"p2\":3}]}' | \"$cli\" encode -"

# decode then encode gives back every figure of the table byte for byte, without a warning.
id=0
while IFS= read -r line; do
  err=$("$cli" decode "$id" 2>&1 >/dev/null)
  again=$("$cli" decode "$id" 2>/dev/null | "$cli" encode - 2>&1)
  [[ "$again" == "$line" && -z "$err" ]] || fail "decode $id | encode -: '$again', the table holds '$line'"
  id=$((id + 1))
done < "$source/assets/figures/table.txt"
[[ $id == 228 ]] || fail "the table has $id figures, expected 228"

# decode: every form of source gives the record with every edge member written out.
expect "decode table form" 0 "$kite_json" "$cli" decode "$kite_table"
expect "decode clipboard form" 0 "$kite_json" "$cli" decode "\"$kite_table\""
expect "decode -" 0 "$kite_json" bash -c "echo '$kite_table' | \"$cli\" decode -"
one=$("$cli" decode 1)
expect "decode Figure01" 0 "$one" "$cli" decode Figure01
[[ "$one" == '{"nodes":'*'"stepsStart":'*'"diode":'* ]] || fail "decode 1: $one"
expect "decode nothing" 1 "" "$cli" decode Nothing
expect "decode 228" 1 "" "$cli" decode 228
err=$("$cli" decode Nothing 2>&1 >/dev/null)
[[ -n "$err" ]] || fail "decode Nothing: no message on stderr"

# solve: the log lines as the game writes them, then the result.
triangle='{({@1@:{#5000,%1000},@2@:{#1000,%9000},@3@:{#9000,%9000}},)[{+1,/2~+2,/3~+3,/1}],_[1,2,3,1]}'
expect "solve" 0 $'Results: \n1: [1,2,3,1]\n2: [2,1,3,2]\n3: [3,2,1,3]\n[[1,2,3,1],[2,1,3,2],[3,2,1,3]]' "$cli" solve "$triangle"
expect "solve --first" 0 "[1,2,3,1]" "$cli" solve --first "$triangle"
expect "solve repeats and one-way" 0 $'Results: \n1: Impossible\n2: Impossible\n10: [10,4,1,2,10,4]\n4: [4,10,4,1,2,10]\n[[10,4,1,2,10,4],[4,10,4,1,2,10]]' \
  "$cli" solve "$kite_table"
star='{({@1@:{#5000,%5000},@2@:{#1000,%1000},@3@:{#9000,%1000},@4@:{#5000,%9000}},)[{+1,/2~+1,/3~+1,/4}],_[]}'
expect "solve impossible" 0 $'Results: \n1: Impossible\n2: Impossible\n3: Impossible\n4: Impossible\n[]' "$cli" solve "$star"
expect "solve --first impossible" 0 "[]" "$cli" solve --first "$star"
# A figure whose search needs more than the bound: what was found before, the start it was on
# cut off, the rest not tried, exit 3 and a line on stderr saying the answer is incomplete.
beyond=$(cat "$fixtures/beyond_the_bound.txt")
got=$("$cli" solve "$beyond" 2>/dev/null)
rc=$?
[[ $rc == 3 ]] || fail "solve beyond the bound: exit $rc, expected 3"
[[ "$got" == *$'\n5: Cut off\n3: Not tried\n[['* ]] || fail "solve beyond the bound: printed"$'\n'"$got"
err=$("$cli" solve "$beyond" 2>&1 >/dev/null)
[[ "$err" == *"gave up after "*" positions"* ]] || fail "solve beyond the bound: stderr '$err'"

# check, order, lint.
expect "check 0" 0 "true" "$cli" check 0
expect "check 228" 0 "false" "$cli" check 228
expect "order" 0 "$(tr -d ' \n' < "$source/assets/figures/order.txt")" "$cli" order
expect "lint" 0 "lint: no problems in 228 figures" "$cli" lint
got=$("$cli" lint "$fixtures/broken_table.txt" "$fixtures/broken_order.txt")
rc=$?
[[ $rc == 1 ]] || fail "lint of the broken fixture: exit $rc, expected 1"
[[ "$(wc -l <<<"$got")" == 16 ]] || fail "lint of the broken fixture: $(wc -l <<<"$got") lines, expected 16"
[[ "$(tail -n 1 <<<"$got")" == "lint: 15 problems in 10 figures" ]] || fail "lint summary: $(tail -n 1 <<<"$got")"
expect "lint missing file" 1 $'table: cannot read /nonexistent\nlint: 1 problem in 0 figures' \
  "$cli" lint /nonexistent "$fixtures/broken_order.txt"

# Bad arguments.
expect_usage "no command" "$cli"
expect_usage "unknown command" "$cli" frob
expect_usage "decode without source" "$cli" decode
expect_usage "decode two sources" "$cli" decode 1 2
expect_usage "encode without file" "$cli" encode --table
expect_usage "encode unknown option" "$cli" encode --tables x.json
expect_usage "solve without source" "$cli" solve --first
expect_usage "check without id" "$cli" check
expect_usage "check not a number" "$cli" check abc
expect_usage "order with arguments" "$cli" order x
expect_usage "lint with one file" "$cli" lint "$fixtures/broken_table.txt"

if [[ $failures -gt 0 ]]; then
  echo "figures_cli: $failures failures" >&2
  exit 1
fi
echo "figures_cli: ok"
