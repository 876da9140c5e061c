#!/usr/bin/env bash
# Builds the web page into build-web/ (the native resources first, then the WebAssembly
# libraries from Debian's sources, cached, then the app itself). Prints the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TESSERA_JOBS:-$(nproc)}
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
# Compressed forms beside the page's files, made once per change, for tessera-server --web (which
# sends them to browsers that take gzip). gzip keeps the file's time, so an equal time is current.
for f in build-web/*.html build-web/*.js build-web/*.wasm build-web/*.data; do
  if [ ! -f "$f.gz" ] || [ "$f.gz" -ot "$f" ] || [ "$f" -ot "$f.gz" ]; then gzip -9 -n -k -f "$f"; fi
done
echo "$PWD/build-web"
