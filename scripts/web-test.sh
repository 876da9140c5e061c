#!/usr/bin/env bash
# The web build and its tests in chromium against the native app (web/browser_tests/): builds
# build-web/ (the WebAssembly libraries come from the cache of scripts/web-deps.sh), installs the
# browser driver from npm once, and runs the tests: the screens and saves (web_test.mjs), then
# the web host's answers (host_test.mjs). Each ends with its line "N passed, N failed"; the
# status is 1 when either failed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(bash scripts/web-build.sh)
cmake --build build -j "$(nproc)" --target tessera tessera-server >&2
tests=web/browser_tests
if [ ! -d "$tests/node_modules/playwright-core" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules" ]; then
  (cd "$tests" && npm ci --no-audit --no-fund >&2)
fi
status=0
node "$tests/web_test.mjs" "$dir" "$PWD/build/tessera" || status=1
node "$tests/host_test.mjs" "$dir" "$PWD/build/tessera" || status=1
exit "$status"
