#!/usr/bin/env bash
# The text table's embedding refuses a language file that lacks a key or holds one more, and a
# missing language, naming the file and the key.
set -u
src=$2
script=$src/scripts/embed_texts.py
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
fresh() {
  rm -rf "$tmp/text"
  cp -r "$src/assets/text" "$tmp/text"
}
expect_refusal() {  # what, the text the message must hold
  local out
  out=$(python3 "$script" "$tmp/text" "$tmp/out.cpp" 2>&1)
  if [[ $? -eq 0 ]]; then
    echo "FAIL: $1 was embedded"
    fail=1
  elif [[ $out != *"$2"* ]]; then
    echo "FAIL: $1: the message does not name $2: $out"
    fail=1
  fi
}

fresh
python3 "$script" "$tmp/text" "$tmp/out.cpp" || { echo "FAIL: the real table was refused"; fail=1; }
# Every language holds the keys English holds, so the table is 16 times that many texts.
texts=$(python3 -c 'import json, sys; print(16 * len(json.load(open(sys.argv[1], encoding="utf-8"))))' "$src/assets/text/en.json")
[[ $(grep -c '^    {"' "$tmp/out.cpp") -eq $texts ]] || { echo "FAIL: not $texts texts embedded"; fail=1; }

fresh
python3 "$src/tests/scripts/edit_text_file.py" "$tmp/text/fi.json" drop privacy
expect_refusal "a file without privacy" "fi.json: lacks the key privacy"

fresh
python3 "$src/tests/scripts/edit_text_file.py" "$tmp/text/pt.json" add review_us Avalie-nos
expect_refusal "a file with one key more" "pt.json: holds a key the game does not know: review_us"

fresh
rm "$tmp/text/sv.json"
expect_refusal "a missing language" "no text file for sv"

fresh
printf '{"close": ' >"$tmp/text/ar.json"
expect_refusal "a broken file" "ar.json"
exit $fail
