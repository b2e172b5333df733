#!/usr/bin/env bash
# Fuzzes the three readers that take bytes from outside: the store file (DecodePrefs), level
# files (ParseLevel) and runner scripts (ParseScript).
#
#   tools/fuzz.sh [SECONDS]      default 30 seconds per target
#
# Builds tests/fuzz/*_fuzz.cpp with clang and libFuzzer, address and UB sanitizers in its own
# build folder (build-fuzz, or $PARKLINE_FUZZ_BUILD), then runs each target for SECONDS from
# its seed corpus in tests/fuzz/corpus/<target>, with the dictionary tests/fuzz/<target>.dict.
# New inputs the fuzzer keeps go to a scratch folder, not into the repository. A finding (a
# crash, a sanitizer report, a broken check, a hang or a leak) stops with the input saved as
# <build>/fuzz-findings/<target>-crash-... and exit 1. Needs clang and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS]   (a whole number of seconds per target, default 30)" >&2
  exit 2
fi
build="${PARKLINE_FUZZ_BUILD:-build-fuzz}"
targets=(prefs level script)

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPARKLINE_FUZZ=ON -DPARKLINE_TESTS=OFF -DPARKLINE_WINDOW=OFF >/dev/null
ninja -C "$build" "${targets[@]/#/fuzz_}"

findings="$build/fuzz-findings"
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
summary=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  log="$build/fuzz-$t.log"
  echo "== fuzz_$t: $seconds s"
  set +e
  # -timeout: one input taking more than 10 s counts as a hang; -rss_limit_mb: as a leak.
  "$build/fuzz_$t" "$scratch/$t" "tests/fuzz/corpus/$t" \
    -dict="tests/fuzz/$t.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/$t-" >"$log" 2>&1
  code=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  if [ "$code" -eq 0 ]; then
    passed=$((passed + 1))
    summary+=("fuzz_$t: ${runs:-?} executions in $seconds s, coverage ${cov:-?} edges, no finding")
  else
    failed=$((failed + 1))
    summary+=("fuzz_$t: FINDING after ${runs:-?} executions (exit $code), see $log")
    tail -40 "$log" >&2
  fi
done

printf '%s\n' "${summary[@]}"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
