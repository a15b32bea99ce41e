#!/usr/bin/env bash
# The simulated SDKs from the command line: --sdk settings, the dump's "sdk" calls and the
# sdk-event script line.
set -u
build=$1
game=$build/zerindel
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("$game" --headless --sdk reward=granted,bogus=1,ready=7 --frames 1 2>&1)
code=$?
[[ $code -eq 2 ]] || { echo "FAIL: unknown --sdk settings exit $code, wanted 2"; fail=1; }
[[ $out == *"bogus=1"* && $out == *"ready=7"* ]] || { echo "FAIL: the bad settings are not named: $out"; fail=1; }
[[ $(printf '%s\n' "$out" | wc -l) -eq 1 ]] || { echo "FAIL: more than one line: $out"; fail=1; }
"$game" --headless --sdk "reward=denied,consent=required,delay=3,slot={\"a\":1}" --frames 1 ||
  { echo "FAIL: good --sdk settings refused"; fail=1; }

# The offerwall credit reaches the placement ad adapter, which shows it whole.
cat >"$tmp/offerwall.txt" <<'SCRIPT'
frames 5
dump
sdk-event placement_ads {"type":"offerwall_credited","credits":5}
frames 1
dump
SCRIPT
out=$("$game" --headless --config "Mobile Quorvane" --os android --script "$tmp/offerwall.txt" 2>&1)
first=$(printf '%s\n' "$out" | sed -n 1p)
second=$(printf '%s\n' "$out" | sed -n 2p)
[[ $first == *'"sdk":[{"sdk":"analytics","call":"logEvent","args":["level_start"'* ]] ||
  { echo "FAIL: the first dump lacks the analytics call first: $first"; fail=1; }
[[ $first == *'{"sdk":"placement_ads","call":"createBanner","args":["DefaultBanner",3,true]}'* ]] ||
  { echo "FAIL: the banner was not made: $first"; fail=1; }
[[ $second == *'"messages":["{\"credits\":5,\"type\":\"offerwall_credited\"}"]'* ]] ||
  { echo "FAIL: no offerwall message: $second"; fail=1; }
[[ $second != *'"call":"createBanner"'* && $second != *'"call":"logEvent"'* ]] ||
  { echo "FAIL: calls repeat in the second dump: $second"; fail=1; }

# A malformed event is the game's to ignore; a malformed line is the script's fault.
out=$(printf 'frames 3\nsdk-event consent_ads {"kind":1}\nframes 1\ndump\n' |
  "$game" --headless --config Mobile --sdk delay=100 --script - 2>&1)
[[ $out == *"Ads_Mobile: ignored an SDK event without a text 'type'"* ]] ||
  { echo "FAIL: the malformed event is not logged: $out"; fail=1; }
for line in 'sdk-event nosuch {}' 'sdk-event cloud [1]' 'sdk-event cloud {"type":' 'sdk-event cloud'; do
  out=$(printf 'frames 1\n%s\n' "$line" | "$game" --headless --script - 2>&1)
  code=$?
  [[ $code -eq 2 && $out == *"line 2"* ]] || { echo "FAIL: '$line' exit $code: $out"; fail=1; }
done
exit $fail
