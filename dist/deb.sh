#!/bin/sh
# Makes the Debian package from a configured build folder with Debian's own
# tools: installs it under /usr into a staging folder (programs stripped),
# adds what a Debian package holds beside (copyright, changelog, md5sums,
# the runtime dependencies dpkg-shlibdeps finds) and builds it with
# dpkg-deb. Every date in it is the commit's, files in name order, owned by
# root: the same tree gives the same bytes.
# Arguments: the build folder, the folder the package goes to.
set -eu
build=$(cd "$1" && pwd) out=$(cd "$2" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
: "${SOURCE_DATE_EPOCH:=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 0)}"
export SOURCE_DATE_EPOCH
deb=$out/brumelt_${version}_amd64.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
# Debian keeps games in /usr/games; the data and the window module stay as
# far from the programs as from bin/
mv "$root/usr/bin" "$root/usr/games"

doc=$root/usr/share/doc/brumelt
mkdir -p "$doc"
cp "$source/dist/copyright" "$doc/copyright"
date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
printf 'brumelt (%s) unstable; urgency=medium\n\n  * Release %s; see /usr/share/doc/brumelt/NEWS.\n\n -- Brumelt developers <brumelt@brumelt.org>  %s\n' \
    "$version" "$version" "$date" | gzip -9n >"$doc/changelog.gz"
# manual pages are kept compressed, a link pointing at the compressed page
for page in "$root"/usr/share/man/man6/*.6; do
    if [ -L "$page" ]; then
        ln -s "$(readlink "$page").gz" "$page.gz" && rm "$page"
    else
        gzip -9n "$page"
    fi
done

# the runtime packages, from the libraries the programs and the module need
mkdir -p "$work/debian"
printf 'Source: brumelt\n\nPackage: brumelt\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && find root/usr/games root/usr/lib -type f -name 'brum*' | sort | sed 's/^/-e/' |
    xargs dpkg-shlibdeps -O 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
size=$(du -sk --apparent-size "$root/usr" | cut -f1)
cat >"$root/DEBIAN/control" <<CONTROL
Package: brumelt
Version: $version
Architecture: amd64
Maintainer: Brumelt developers <brumelt@brumelt.org>
Installed-Size: $size
Depends: $depends
Section: games
Priority: optional
Description: mouse-aimed shooting gallery of marmots, and its LAN match
 Marmots rise out of their holes and things fly, fall and pop up across the
 scene: four levels of a minute each, with bonuses for automatic fire, a
 bazooka and a magic that strikes every marmot at once. brumnet is the
 match of up to four players on the local network or through an IPX tunnel
 server. Faithful to the 1990s programs, in a window that scales sharply
 with the 4:3 picture of a CRT.
CONTROL
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root"/usr/games/*
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
