#!/usr/bin/env bash
# The folders of src/ depend one way only: each may include itself and the folders listed for
# it here, which are the ones below it (CONVENTIONS.md draws the same picture).
set -u
src=$2/src
declare -A may=(
  [platform]=""
  [figures]=""
  [presentation]="platform"
  [records]="platform"
  [text]="records platform"
  [board]="figures presentation records platform"
  [services]="board text records presentation figures platform"
  [screens]="services board text records presentation figures platform"
  [tools]="screens services board text records presentation figures platform"
  [app]="tools screens services board text records presentation figures platform"
)
fail=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${may[$folder]+set} ]]; then
    echo "FAIL: src/$folder has no place in the layering table"
    fail=1
    continue
  fi
  while IFS=: read -r file line text; do
    used=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$text")
    [[ $used == "$folder" ]] && continue
    if [[ " ${may[$folder]} " != *" $used "* ]]; then
      echo "FAIL: ${file#"$2"/}:$line includes $used/, which $folder/ may not use"
      fail=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$dir")
done
exit $fail
