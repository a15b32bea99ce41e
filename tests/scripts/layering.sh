#!/usr/bin/env bash
# The folders of src/ depend one way only: each may include itself and the folders listed for
# it here, which are the ones below it (CONVENTIONS.md draws the same picture). The platform is
# five rooms: every game folder may use its core alone; only app/ picks the backends.
set -u
src=$2/src
declare -A may=(
  [platform/core]=""
  [platform/sim]="platform/core"
  [platform/headless]="platform/sim platform/core"
  [platform/desktop]="platform/sim platform/core"
  [platform/web]="platform/sim platform/core"
  [figures]=""
  [presentation]="platform/core"
  [records]="platform/core"
  [text]="records platform/core"
  [board]="figures presentation records platform/core"
  [services]="board text records presentation figures platform/core"
  [screens]="services board text records presentation figures platform/core"
  [tools]="screens services board text records presentation figures platform/core"
  [app]="tools screens services board text records presentation figures platform/core platform/sim platform/headless platform/desktop platform/web"
)
# Libraries outside our tree that only the desktop room may name.
desktop_only='SDL|cairo|pango|fontconfig|librsvg|rsvg'
fail=0
folders=()
for dir in "$src"/*/; do
  f=$(basename "$dir")
  if [[ $f == platform ]]; then
    for room in "$src"/platform/*/; do folders+=("platform/$(basename "$room")"); done
    if ls "$src"/platform/*.{h,cpp} >/dev/null 2>&1; then
      echo "FAIL: src/platform/ holds files outside its rooms"
      fail=1
    fi
  else
    folders+=("$f")
  fi
done
for folder in "${folders[@]}"; do
  if [[ -z ${may[$folder]+set} ]]; then
    echo "FAIL: src/$folder has no place in the layering table"
    fail=1
    continue
  fi
  while IFS=: read -r file line text; do
    used=$(sed -E 's/.*#include "(platform\/[a-z_]+|[a-z_]+)\/.*/\1/' <<<"$text")
    [[ $used == "$folder" ]] && continue
    if [[ " ${may[$folder]} " != *" $used "* ]]; then
      echo "FAIL: ${file#"$2"/}:$line includes $used/, which $folder/ may not use"
      fail=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$src/$folder")
  if [[ $folder != platform/desktop && $folder != app ]]; then
    while IFS=: read -r file line text; do
      echo "FAIL: ${file#"$2"/}:$line includes a desktop library, which only platform/desktop/ may use"
      fail=1
    done < <(grep -rnE "^#include <($desktop_only)" "$src/$folder")
  fi
done
exit $fail
