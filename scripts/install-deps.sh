#!/bin/sh
# Installs the Debian packages the build, the game and the tests need,
# only those that are missing; uses sudo when not run as root. The web
# pages' packages come last: where they cannot be had, the pages are not
# built and their test skips. When nothing is missing it costs one
# dpkg-query, so that `make run` on a built tree starts at once.
set -e
PKGS="g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev \
libbenchmark-dev libx11-dev console-data xvfb xauth x11-utils xdotool openbox imagemagick desktop-file-utils appstream man-db pulseaudio iproute2 dosbox \
clang clang-tidy libclang-rt-dev dpkg-dev lintian debootstrap python3-pil libwebsockets-dev python3-websockets"
WEB_PKGS="emscripten chromium chromium-driver python3-selenium"
installed=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $PKGS $WEB_PKGS 2>/dev/null | awk '$1 == "ii" { printf "%s ", $2 }') "
missing() {
  for p in "$@"; do
    case "$installed" in *" $p "*) ;; *) echo "$p" ;; esac
  done
}
need=$(missing $PKGS)
need_web=$(missing $WEB_PKGS)
[ -z "$need$need_web" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
apt() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
apt update -qq
if [ -n "$need" ]; then
  echo "Installing:" $need
  apt install -y -qq $need
fi
if [ -n "$need_web" ]; then
  echo "Installing for the web pages:" $need_web
  apt install -y -qq $need_web || echo "install-deps: the web pages' packages could not be installed: no pages, their test skips"
fi
