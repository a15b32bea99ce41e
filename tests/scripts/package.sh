#!/usr/bin/env bash
# The Debian package: it builds, lintian finds no error in it, it holds the game with its menu
# entry and icons, and the game it unpacks answers --version.
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing; scripts/deps.sh installs it"
done

# Into a folder of our own, so the build's package folder is left to `make package`.
(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.txt" 2>&1) || { cat "$tmp/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || fail "no .deb was made"
app_id=$(sed -n 's/^ZERINDEL_APP_ID:STRING=//p' "$build/CMakeCache.txt")

dpkg-deb -c "$deb" >"$tmp/contents.txt" || fail "dpkg-deb cannot list the package"
for f in ./usr/bin/zerindel ./usr/bin/zerindel-figures "./usr/share/applications/$app_id.desktop" \
  "./usr/share/metainfo/$app_id.metainfo.xml" "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  ./usr/share/zerindel/sounds/snd_0.wav ./usr/share/man/man6/zerindel.6.gz ./usr/share/doc/zerindel/copyright; do
  grep -q " $f\$" "$tmp/contents.txt" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libsdl2* && $depends == *libcairo2* ]] || fail "the dependencies are not the libraries': $depends"
file -L "$build/zerindel" >/dev/null 2>&1 || true

lintian --no-tag-display-limit "$deb" >"$tmp/lintian.txt" 2>&1
if grep -q '^E:' "$tmp/lintian.txt"; then
  grep '^E:' "$tmp/lintian.txt"
  fail "lintian finds errors"
fi

dpkg-deb -x "$deb" "$tmp/root" || fail "the package does not unpack"
out=$("$tmp/root/usr/bin/zerindel" --version) || fail "the unpacked game does not answer --version"
[[ $out == zerindel\ * ]] || fail "--version says '$out'"
echo "$(basename "$deb"): $(wc -l <"$tmp/contents.txt") entries, lintian: $(grep -c '^W:' "$tmp/lintian.txt") warnings"
