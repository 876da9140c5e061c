#!/usr/bin/env bash
# Builds the libraries of the web build for WebAssembly from Debian's own source packages, into a
# cache that outlives build trees and clones:
#   web-deps.sh            prints the prefix (include/, lib/) after building what is missing
# Nothing is fetched but Debian's source packages (apt-get source, with a source list of our own so
# the system's lists stay as they are). The prefix is keyed by this script's contents and the
# package versions, so a change to either builds a new one and an unchanged one costs nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

cache="${TESSERA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessera-web}"
mkdir -p "$cache"
jobs=$(nproc)

# emcc's optimiser is a node program that needs acorn, which Debian keeps outside node's own path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

packages=(zlib minizip libpng1.6 libjpeg-turbo freetype harfbuzz libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 tinyxml2)

# --- Debian source packages, fetched once into the cache ---------------------------------------
aptdir="$cache/apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/archives/partial" "$cache/src"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
  >"$aptdir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir")
have_sources() {
  for p in "${packages[@]}"; do ls "$cache/src/${p}_"*.dsc >/dev/null 2>&1 || return 1; done
}
if ! have_sources; then
  apt-get "${apt_opts[@]}" update -qq >&2
  (cd "$cache/src" && for p in "${packages[@]}"; do
     ls "${p}_"*.dsc >/dev/null 2>&1 || apt-get "${apt_opts[@]}" source --download-only "$p" >&2
   done)
fi
version_of() { basename "$(ls "$cache/src/${1}_"*.dsc | sort | tail -n1)" .dsc; }

key=$( { cat "$0"; for p in "${packages[@]}"; do version_of "$p"; done; emcc --version | sed -n 1p; } \
       | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.complete"  # in use: see the clean-up below
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
unpack() { # package -> prints the unpacked source folder
  local dsc; dsc="$cache/src/$(version_of "$1").dsc"
  (cd "$work" && dpkg-source --no-check -x "$dsc" "$1-src" >/dev/null)
  echo "$work/$1-src"
}
cmake_lib() { # source folder, build folder name, cmake options...
  local src=$1 name=$2; shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" "$@" \
    >"$work/$name.configure.log" 2>&1 ||
    { cat "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}
# Built for threads: the app's workers run as the browser's workers over shared memory, and
# every object of a program with shared memory must be built for it.
cflags="-O2 -pthread"

echo "web-deps: building the WebAssembly libraries into $prefix" >&2

# zlib, then minizip from its own package (the zip and unzip parts with the stdio file layer)
# (zlib's own CMake file wants Windows files that Debian's source leaves out: its C files are plain)
src=$(unpack zlib)
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
         inftrees trees uncompr zutil; do
  emcc $cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$work/zlib-$f.o"
done
emar rcs "$prefix/lib/libz.a" "$work"/zlib-*.o
cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
src=$(unpack minizip)
mkdir -p "$prefix/include/minizip"
for f in ioapi unzip zip; do
  emcc $cflags -I"$prefix/include" -DIOAPI_NO_64 -c "$src/$f.c" -o "$work/minizip-$f.o"
  cp "$src/$f.h" "$prefix/include/minizip/"
done
cp "$src/crypt.h" "$prefix/include/minizip/" 2>/dev/null || true
emar rcs "$prefix/lib/libminizip.a" "$work"/minizip-*.o

# PNG and JPEG through the libraries Debian's SDL2_image decodes them with on the desktop, so a
# picture has the very same pixels on the page (a JPEG decoder of another make rounds its colour
# conversion and upsampling otherwise, a shade off all over a photo background). libjpeg-turbo's
# plain C paths give its vector paths' results; those need an assembler the web has not. Its
# type-size probes run a program, which a cross build cannot: the sizes are WebAssembly's. Its
# install folders are taken as given, so relative ones would land in the caller's folder.
src=$(unpack libpng1.6)
cmake_lib "$src" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a"
src=$(unpack libjpeg-turbo)
cmake_lib "$src" libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
  -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"

# freetype (no png, bzip2 or brotli: our fonts are plain outline fonts), then harfbuzz over it,
# which shapes the texts as Debian's SDL2_ttf does on the desktop (kerning, joined letters), so
# a label on the page has the very pixels it has there.
src=$(unpack freetype)
cmake_lib "$src" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
src=$(unpack harfbuzz)
cmake_lib "$src" harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF

# SDL2 and its family; pictures through libpng and libjpeg above, sounds through their built-in
# decoders (dr_wav, minimp3)
src=$(unpack libsdl2)
cmake_lib "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
src=$(unpack libsdl2-image)
cmake_lib "$src" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON
src=$(unpack libsdl2-ttf)
cmake_lib "$src" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
src=$(unpack libsdl2-mixer)
cmake_lib "$src" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

# SQLite: its one-file form is made from the source tree by its own make rule (host cc and tclsh)
src=$(unpack sqlite3)
(cd "$src" && ./configure --disable-tcl >/dev/null 2>&1 && make sqlite3.c >/dev/null 2>&1) ||
  { echo "web-deps: making sqlite3.c failed (needs gcc and tclsh)" >&2; exit 1; }
emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -c "$src/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$src/sqlite3.h" "$prefix/include/"

# tinyxml2 is one source file
src=$(unpack tinyxml2)
em++ $cflags -c "$src/tinyxml2.cpp" -o "$work/tinyxml2.o"
emar rcs "$prefix/lib/libtinyxml2.a" "$work/tinyxml2.o"
cp "$src/tinyxml2.h" "$prefix/include/"

# RapidJSON is headers only: Debian's own package's (rapidjson-dev), beside the others, since the
# web build cannot look into the system's include folder.
cp -r /usr/include/rapidjson "$prefix/include/"

touch "$prefix/.complete"
rm -rf "$work"
# Prefixes of another script or other package versions that no build has used for a week go:
# a clone of another version may still use its own (two clones build side by side on one machine).
find "$cache" -maxdepth 2 -path "$cache/prefix-*/.complete" -mtime +7 -printf '%h\n' | xargs -r rm -rf
find "$cache" -maxdepth 1 -name 'work-*' ! -name "work-$key" -mmin +120 -exec rm -rf {} +
echo "$prefix"
