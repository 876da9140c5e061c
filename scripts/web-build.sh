#!/usr/bin/env bash
# Builds the web page into build-web/ (the native resources first, then the WebAssembly
# libraries from Debian's sources, cached, then the app itself). Prints the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The pictures, sounds and levels come from the native generators.
if [ ! -f build/build.ninja ]; then cmake --preset release >/dev/null; fi
cmake --build build -j "$jobs" --target tessera_resources >&2
prefix=$(bash scripts/web-deps.sh)
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=OFF \
    -DTESSERA_WEB_PREFIX="$prefix" -DTESSERA_NATIVE_RESOURCES="$PWD/build/resources" >/dev/null
else
  cmake -S . -B build-web -DTESSERA_WEB_PREFIX="$prefix" >/dev/null
fi
cmake --build build-web -j "$jobs" >&2
echo "$PWD/build-web"
