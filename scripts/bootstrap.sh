#!/bin/sh
# Installs what a fresh Debian 12 machine lacks to build and test Oculaport.
# Says and does nothing when everything is already there; the package tools'
# output goes to the log file given, build/logs/bootstrap.log by default.
#   sh scripts/bootstrap.sh [LOG]
set -e
log="${1:-build/logs/bootstrap.log}"

missing=""
need() { # need COMMAND-OR-PATH PACKAGE
  case "$1" in
    /*) [ -e "$1" ] || missing="$missing $2" ;;
    *) command -v "$1" >/dev/null 2>&1 || missing="$missing $2" ;;
  esac
}
need cmake cmake
need make make
need ninja ninja-build
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
need /usr/x86_64-w64-mingw32/include/windows.h mingw-w64-x86-64-dev
need /usr/lib/wine/wine64 wine64
need wine wine
need flock util-linux
need xvfb-run xvfb
need xauth xauth
# The window's tests: synthetic input, a window manager, screenshots compared, Wine's caption symbols.
need xdotool xdotool
need openbox openbox
need import imagemagick
need compare imagemagick
need convert imagemagick
need identify imagemagick
need /usr/share/wine/fonts/marlett.ttf fonts-wine
need /usr/src/googletest/CMakeLists.txt googletest

[ -z "$missing" ] && exit 0

echo "installing$missing (log: $log)"
sudo=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "bootstrap: need root or sudo to install:$missing" >&2; exit 1; }
  sudo=sudo
fi
mkdir -p "$(dirname "$log")"
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! { $sudo apt-get update -q && $sudo apt-get install -y -q --no-install-recommends $missing; } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "bootstrap: installing failed; the whole output is in $log" >&2
  exit 1
fi
