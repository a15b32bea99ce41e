#!/usr/bin/env bash
# The art converter turns what the vector table carries into C++ and stops, naming the file
# and what it cannot carry, on anything else.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python=
for p in python3 /usr/bin/python3; do
  if "$p" -c "import svgelements" 2>/dev/null; then python=$p; break; fi
done
[[ -n $python ]] || { echo "FAIL: no python3 with svgelements (scripts/deps.sh installs it)"; exit 1; }
fail=0
head='<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 40 40">'

# Everything the table carries, in one file (the fixture the comparison with librsvg draws too):
# it converts.
mkdir -p "$work/good"
cp "$src/tests/fixtures/art/Spr_Features.svg" "$work/good/"
if ! "$python" "$src/scripts/svg_art.py" "$work/good" "$work/good.cpp" 2>"$work/good.err"; then
  echo "FAIL: a file of what the table carries does not convert: $(cat "$work/good.err")"
  fail=1
elif ! grep -q '{"Spr_Features", 40, 40, kArt0}' "$work/good.cpp"; then
  echo "FAIL: the converted table does not name the file with its box"
  fail=1
fi

# Each: what the file holds after the root, and what the message must say.
cases=(
  '<text x="1" y="9">Hi</text>|element <text> cannot be carried'
  '<rect width="9" height="9" vector-effect="non-scaling-stroke"/>|attribute vector-effect="non-scaling-stroke"'
  '<image width="9" height="9" href="a.png"/>|element <image> cannot be carried'
  '<style>rect { fill: red }</style>|element <style> cannot be carried'
  '<filter id="f"><feColorMatrix values="0"/></filter><rect width="9" height="9" filter="url(#f)"/>|element <feColorMatrix> cannot be carried'
  '<filter id="f"><feGaussianBlur stdDeviation="1"/><feGaussianBlur stdDeviation="2"/></filter><rect width="9" height="9" filter="url(#f)"/>|<filter id="f">: the art table carries a filter of one feGaussianBlur'
  '<linearGradient id="g" spreadMethod="reflect"><stop offset="0"/><stop offset="1" stop-color="red"/></linearGradient><rect width="9" height="9" fill="url(#g)"/>|spreadMethod="reflect" cannot be carried'
  '<mask id="m"><rect width="9" height="9" fill="red"/></mask><rect width="9" height="9" mask="url(#m)"/>|masks are white (shows) and black (hides)'
  '<rect width="9" height="9" fill="url(#nothing)"/>|names nothing in the file'
  '<rect width="9" height="9" style="fill red"/>|has a style it cannot read'
  '<circle r="nine"/>|attribute r="nine" is not a plain number'
  '<radialGradient id="g" gradientTransform="scale(1 3)"><stop offset="0"/><stop offset="1"/></radialGradient><path d="M 0 0 L 9 9" stroke="url(#g)"/>|a radial gradient stretched unevenly cannot paint a stroke'
)
for c in "${cases[@]}"; do
  body=${c%%|*}
  want=${c#*|}
  rm -rf "$work/bad" && mkdir -p "$work/bad"
  printf '%s%s</svg>\n' "$head" "$body" >"$work/bad/Spr_Bad.svg"
  if "$python" "$src/scripts/svg_art.py" "$work/bad" "$work/bad.cpp" 2>"$work/bad.err"; then
    echo "FAIL: converted what it cannot carry: $body"
    fail=1
  elif ! grep -qF "Spr_Bad.svg" "$work/bad.err" || ! grep -qF -- "$want" "$work/bad.err"; then
    echo "FAIL: for $body the message should name the file and say: $want; it says: $(cat "$work/bad.err")"
    fail=1
  fi
  [[ $(wc -l <"$work/bad.err") -eq 1 ]] || { echo "FAIL: more than one line for $body"; fail=1; }
done
# A file without a viewBox has no box for its sprite.
rm -rf "$work/bad" && mkdir -p "$work/bad"
echo '<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"><rect width="9" height="9"/></svg>' >"$work/bad/Spr_Bad.svg"
if "$python" "$src/scripts/svg_art.py" "$work/bad" "$work/bad.cpp" 2>/dev/null; then
  echo "FAIL: converted a file without a viewBox"
  fail=1
fi
exit $fail
