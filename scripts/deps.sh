#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the benchmarks need.
# Asks pkg-config and the commands themselves first, so it is quick (and needs no apt) when
# everything is already there; on a system without apt it names what is missing and fails
# only then.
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
  xvfb xauth x11-utils
  clang-format-14
  python3
  clang-14 libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
)
# The browser build and its test, only for `make web`, `make serve` and `make test-web`.
if [[ "${1:-}" == "--web" ]]; then
  # The web font is cut with fontTools (WOFF2 through brotli), the sounds encoded with opusenc.
  packages=(cmake ninja-build nlohmann-json3-dev fonts-dejavu-core python3 python3-svgelements emscripten nodejs
            chromium librsvg2-bin python3-fonttools python3-brotli opus-tools)
  command -v npm >/dev/null 2>&1 || packages+=(npm)  # node's own npm serves as well
fi

has_pc() { command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$1"; }
has_cmd() { command -v "$1" >/dev/null 2>&1; }

# Whether a package's part that the build uses is there, however it was installed.
present() {
  case $1 in
    build-essential) has_cmd g++ && has_cmd make ;;
    cmake) has_cmd cmake ;;
    ninja-build) has_cmd ninja ;;
    pkg-config) has_cmd pkg-config ;;
    libsdl2-dev) has_pc sdl2 ;;
    libcairo2-dev) has_pc cairo ;;
    libpango1.0-dev) has_pc pangocairo ;;
    libfontconfig-dev) has_pc fontconfig ;;
    librsvg2-dev) has_pc librsvg-2.0 ;;
    python3-svgelements) /usr/bin/python3 -c 'import svgelements' 2>/dev/null ;;
    nlohmann-json3-dev) has_pc nlohmann_json || [[ -f /usr/include/nlohmann/json.hpp ]] ;;
    libgtest-dev) has_pc gtest ;;
    libgmock-dev) has_pc gmock ;;
    libbenchmark-dev) has_pc benchmark ;;
    fonts-dejavu-core) has_cmd fc-match && [[ $(fc-match -f '%{file}' 'DejaVu Sans:style=Book') == *DejaVuSans.ttf ]] ;;
    xvfb) has_cmd Xvfb && has_cmd xvfb-run ;;
    xauth) has_cmd xauth ;;
    x11-utils) has_cmd xprop ;;
    clang-format-14) has_cmd clang-format-14 ;;
    python3) has_cmd python3 ;;
    clang-14) has_cmd clang++-14 ;;
    librsvg2-bin) has_cmd rsvg-convert ;;
    python3-fonttools) /usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null ;;
    python3-brotli) /usr/bin/python3 -c 'import brotli' 2>/dev/null ;;
    opus-tools) has_cmd opusenc ;;
    desktop-file-utils) has_cmd desktop-file-validate ;;
    appstream) has_cmd appstreamcli ;;
    dpkg-dev) has_cmd dpkg-shlibdeps ;;
    lintian) has_cmd lintian ;;
    emscripten) has_cmd emcc ;;
    nodejs) has_cmd node ;;
    chromium) has_cmd chromium ;;
    npm) has_cmd npm ;;
    *)
      # Anything else: ask dpkg, where there is one.
      command -v dpkg-query >/dev/null 2>&1 &&
        [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]
      ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: this system has no apt-get; install these packages (or their equivalents) by hand:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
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
