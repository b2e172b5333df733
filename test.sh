#!/usr/bin/env bash
# Builds everything and runs the whole test suite; ends with the test runner's summary.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
# The browser test (in ctest) plays the web build.
web/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
