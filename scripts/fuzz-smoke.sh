#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its seed corpus, so a
# parser that crashes on a known or nearby input fails the suite. Longer runs: run a target by hand.
# The fuzz build stops at the first undefined behaviour (fuzz/sanitizer_flags.cmake); the run
# first proves that it does, so a build that only printed such findings cannot pass unnoticed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-15}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
shopt -s nullglob
status=0

check=build-fuzz/fuzzers/ubsan_halt_check
input=$(mktemp)
printf 'overflow' >"$input"
if "$check" "$input" >"$input.log" 2>&1 || ! grep -q "runtime error" "$input.log"; then
  echo "fuzz build does not stop on undefined behaviour" >&2; tail -n 20 "$input.log" >&2; status=1
fi
rm -f "$input" "$input.log"

# One target a core at a time: each run is single-threaded and lasts its seconds whatever the
# machine, so running them side by side keeps the whole smoke run short on few cores too.
run_one() {
  local target=$1 seconds=$2
  local name what corpus work
  name=$(basename "$target"); what=${name#fuzz_}
  corpus=fuzz/corpus/$what
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz $what for ${seconds}s" >&2
  local result=0
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>"$work.log"; then
    echo "fuzz $what FAILED" >&2; tail -n 40 "$work.log" >&2; result=1
  fi
  rm -rf "$work" "$work.log"
  return $result
}
export -f run_one
targets=(build-fuzz/fuzzers/fuzz_*)
# At most eight at once: each may take up to its memory cap.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
if [ ${#targets[@]} -gt 0 ]; then
  printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds" || status=1
fi
exit $status
