#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command and fails.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  libglm-dev libglfw3-dev libgl1-mesa-dev libgl1-mesa-dri libstb-dev nlohmann-json3-dev
  libopenal-dev sox  # sound (openal-soft); sox measures a recorded run in the sound test
  googletest libgtest-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  python3-matplotlib  # tools/levels_chart.py: the levels' difficulty chart
  clang libclang-rt-14-dev llvm-14  # fuzzing and sanitizer runs (llvm-symbolizer for stacks)
  emscripten chromium nodejs fonttools  # the web build and its browser test
  librsvg2-bin  # the web app icons, rendered from web/icon.svg
  zopfli brotli  # the web build's precompressed files (.gz, .br) for the host to send as they are
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with the machine's own Node.js rather than from Debian.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
