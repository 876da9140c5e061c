#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its seed corpus, so a
# parser that crashes on a known or nearby input fails the suite. Longer runs: run a target by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-15}
[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
shopt -s nullglob
status=0
for target in build-fuzz/fuzzers/fuzz_*; do
  name=$(basename "$target"); what=${name#fuzz_}
  corpus=fuzz/corpus/$what
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz $what for ${seconds}s" >&2
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>"$work.log"; then
    echo "fuzz $what FAILED" >&2; tail -n 40 "$work.log" >&2; status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
