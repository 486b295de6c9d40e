#!/bin/sh
# Installs the Debian packages the build, the game and the tests need,
# only those that are missing; uses sudo when not run as root.
set -e
PKGS="g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev \
libbenchmark-dev libx11-dev console-data xvfb xauth x11-utils xdotool openbox imagemagick desktop-file-utils appstream man-db pulseaudio iproute2 dosbox \
clang libclang-rt-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
