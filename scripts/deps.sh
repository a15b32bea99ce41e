#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the benchmarks need.
# Quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev
  python3-svgelements  # the build's art converter
  librsvg2-dev         # only the test that compares the art's rendering with librsvg's
  nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth
  clang-format-14
  python3
  clang-14 libclang-rt-14-dev
)
# The browser build and its test, only for `make web`, `make serve` and `make test-web`.
if [[ "${1:-}" == "--web" ]]; then
  packages=(cmake ninja-build nlohmann-json3-dev fonts-dejavu-core python3 python3-svgelements emscripten nodejs chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)  # node's own npm serves as well
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: this system has no apt-get; install these packages (or their equivalents) by hand:" >&2
  printf '  %s\n' "${packages[@]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "deps.sh: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "deps.sh: not root and no sudo; install as root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
