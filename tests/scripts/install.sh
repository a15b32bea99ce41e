#!/usr/bin/env bash
# The game installed as a packager installs it: under another prefix, staged in a DESTDIR. What
# lands is what a desktop expects (menu entry, metadata, icons, man pages, licence), and the
# installed game starts from PATH in a folder that holds a decoy assets/.
set -u
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

app_id=$(sed -n 's/^ZERINDEL_APP_ID:STRING=//p' "$build/CMakeCache.txt")
[[ -n $app_id ]] || fail "no application id in the build's cache"
# The build's own record of a real install (which `make uninstall` reads) is put back afterwards.
manifest=$build/install_manifest.txt
[[ -f $manifest ]] && cp "$manifest" "$tmp/manifest.kept"
restore() {
  if [[ -f $tmp/manifest.kept ]]; then cp "$tmp/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$tmp"
}
trap restore EXIT
root=$tmp/root
prefix=/opt/zerindel
DESTDIR=$root cmake --install "$build" --prefix $prefix >/dev/null || fail "the install failed"
top=$root$prefix

for f in bin/zerindel bin/zerindel-figures share/zerindel/sounds/snd_0.wav share/zerindel/icon.png \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" share/man/man6/zerindel.6.gz share/man/man1/zerindel-figures.1.gz \
  share/doc/zerindel/LICENSE share/doc/zerindel/THIRD-PARTY.md share/doc/zerindel/CHANGELOG.md; do
  [[ -f $top/$f ]] || fail "$f was not installed"
done
# Nothing of the build's own: no tests, no sources, no figure table.
[[ ! -e $top/share/zerindel/figures && ! -e $top/share/zerindel/text ]] || fail "compiled-in data was installed too"

for size in 16 22 24 32 48 64 128 256 512; do
  png=$top/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [[ -f $png ]] || fail "no icon of $size pixels"
  got=$(python3 "$src/tests/scripts/png_size.py" "$png")
  [[ $got == "$size $size" ]] || fail "the $size-pixel icon is $got"
done

desktop-file-validate "$top/share/applications/$app_id.desktop" || fail "the desktop entry does not validate"
grep -q '^Categories=Game;LogicGame;$' "$top/share/applications/$app_id.desktop" || fail "the desktop entry's categories"
appstreamcli validate --no-net "$top/share/metainfo/$app_id.metainfo.xml" >"$tmp/appstream.txt" 2>&1 ||
  { cat "$tmp/appstream.txt"; fail "the metainfo does not validate"; }
man -l "$top/share/man/man6/zerindel.6.gz" >/dev/null 2>&1 || [[ $(command -v man) == "" ]] ||
  fail "the man page does not format"
zcat "$top/share/man/man6/zerindel.6.gz" | grep -q -- 'data\\-dir' || fail "the man page lacks the options of --help"

# From PATH, in a folder whose assets/ is not the game's.
mkdir -p "$tmp/elsewhere/assets/sounds"
(
  cd "$tmp/elsewhere" || exit 1
  PATH=$top/bin:$PATH zerindel --headless --frames 5 --screenshot shot.png
) || fail "the installed game did not start from PATH beside a decoy assets/"
[[ -s $tmp/elsewhere/shot.png ]] || fail "the installed game wrote no frame"
version=$("$top/bin/zerindel" --version) || fail "--version failed"
[[ $version == "zerindel $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt") "* ]] ||
  fail "--version says '$version'"

# ZERINDEL_DATA names the data folder, and only that one.
out=$(ZERINDEL_DATA=$tmp/nowhere "$top/bin/zerindel" --headless --frames 1 2>&1)
code=$?
[[ $code -eq 1 && $out == *"$tmp/nowhere"* ]] || fail "a ZERINDEL_DATA without data: exit $code, '$out'"
ZERINDEL_DATA=$top/share/zerindel "$top/bin/zerindel" --headless --frames 1 || fail "ZERINDEL_DATA was not used"

"$top/bin/zerindel-figures" --help | grep -q '^Usage: zerindel-figures' || fail "zerindel-figures --help"
echo "installed and started from $prefix"
