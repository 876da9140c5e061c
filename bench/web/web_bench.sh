#!/usr/bin/env bash
# The web page's figures in chromium (./run web --bench): time from page load to the first frame,
# bytes of a first visit as sent (compressed) with their split, through nginx and through
# tessera-server --web, the frame cost in the page beside
# the native headless frame on the same screens, and chromium's CPU (its renderer's, and all of
# it) on each idle screen: the start menu and every game's main screen, as a player's page runs
# them (TESSERA_IDLE_SECONDS each, default 8). The frame cost is the median of
# TESSERA_FRAME_ROUNDS rounds (default 5), page and native taking turns.
#   web_bench.sh BUILD_WEB_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-web}
tests=web/browser_tests
[ -d "$tests/node_modules/playwright-core" ] || (cd "$tests" && npm ci --no-audit --no-fund >&2)
cmake --build build --target tessera tessera-server >&2
exec node bench/web/web_bench.mjs "$dir" "$PWD/build/tessera" "$PWD/build/tessera-server"
