#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessera need, when missing.
# Safe to run again: it only calls apt-get when a package is absent.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache libasio-dev libhiredis-dev nettle-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libtinyxml2-dev rapidjson-dev zlib1g-dev libminizip-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libjpeg-dev lame
  fonts-noto-cjk fonts-dejavu-core
  clang libclang-rt-14-dev
)
if [ "${1:-}" = "--package" ]; then
  # what building the .deb needs on top (dpkg-shlibdeps finds the library packages)
  packages+=(dpkg-dev file)
fi
if [ "${1:-}" = "--web" ] || [ "${1:-}" = "--test" ]; then
  # the web build: emscripten with the node module its optimiser needs, Debian's source packages
  # unpacked by dpkg-source (dpkg-dev) with tclsh for SQLite's one-file form, the font cutter;
  # nginx serves the page, chromium runs its tests with npm's playwright-core
  packages+=(emscripten node-acorn dpkg-dev tcl python3-fonttools nginx chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
if [ "${1:-}" = "--test" ]; then
  # what the screen and window checks need on top, and the real servers of the network tests
  # (nginx for HTTP, dnsmasq-base for DNS: the programs alone, no system service; openbox, xprop
  # and xrdb for the window tests on a desktop; appstreamcli and systemd-analyze check the package)
  packages+=(xvfb xauth python3 zip redis-server nginx dnsmasq-base desktop-file-utils
             openbox x11-utils x11-xserver-utils appstream systemd)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
