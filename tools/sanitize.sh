#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (PARKLINE_SANITIZE) in its own folder and runs the whole ctest
# suite there, the monkey entry included. Any sanitizer report fails the test it happens in.
#
#   tools/sanitize.sh [CTEST ARGS...]     e.g. tools/sanitize.sh -R monkey
#
# The build folder is build-asan, or $PARKLINE_ASAN_BUILD. The monkey entry taps
# $PARKLINE_ASAN_MONKEY_TAPS times here (default 20000): the same code paths as the full run,
# at a pace the sanitizers allow.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${PARKLINE_ASAN_BUILD:-build-asan}"
taps="${PARKLINE_ASAN_MONKEY_TAPS:-20000}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARKLINE_SANITIZE=ON \
  -DPARKLINE_MONKEY_TAPS="$taps" >/dev/null
# Only what the suite runs: the test binary and the game it starts (no benchmarks).
ninja -C "$build" parkline_tests parkline

# halt_on_error and abort_on_error make every report a failing test; detect_leaks is on by
# default on Linux and said here so that nobody wonders.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-}"

cd "$build"
# The window tests load the system's OpenGL driver; what it keeps for the life of the process is
# reported from a library already unloaded at exit, which LeakSanitizer can neither name nor
# suppress. They run in a pass of their own with leak checks off; address and UB checks stay.
# The browser test plays the web build, which no sanitizer instruments, and the fifty random
# repeats only report a figure: ./test.sh runs both. A window test outside the two window suites
# says so in its name ("InTheWindow").
window='^(RenderWindowTest\.|ScreensRunnerTest\.)|InTheWindow'
ctest --output-on-failure -j "$(nproc)" --timeout 1200 -E "$window|^web\.browser$|^AutoplayTest\.SeededRandomRepeats" "$@"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -j "$(nproc)" --timeout 1200 -R "$window"
