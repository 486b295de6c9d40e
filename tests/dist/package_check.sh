#!/bin/sh
# The Debian package: built twice from one tree it is the same to the byte,
# lintian finds no error in it, every file lies where Debian wants it, and
# on a clean Debian 12 (a minbase root made with debootstrap) it installs
# with apt, plays headless, and removes without a trace. Without root or
# without Debian's mirror the clean root is skipped, saying why, and the
# unpacked package is played with this computer's libraries instead.
# Arguments: the source folder, the build folder.
set -eu
source=$1 build=$2
work=$(mktemp -d)
root=$work/root
cleanup() {
    mountpoint -q "$root/proc" 2>/dev/null && umount "$root/proc"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }

mkdir "$work/a" "$work/b"
deb=$("$source/dist/deb.sh" "$build" "$work/a")
"$source/dist/deb.sh" "$build" "$work/b" >/dev/null
cmp "$deb" "$work/b/${deb##*/}" || fail "two builds of one tree differ"
echo "two builds: the same bytes"

status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
echo "$report" | grep -v '^running with root' || true
[ "$status" -eq 0 ] || fail "lintian finds errors"

# every file in its place: the programs, the window module, the data, the
# desktop entries and their icon, the metainfo, the manual pages, the docs
dpkg -x "$deb" "$work/x"
version=$(dpkg-deb -f "$deb" Version)
for f in games/brumelt games/brumelt-early games/brumnet lib/brumelt/brumelt-window.so \
         share/brumelt/pcx/highscor.pcx share/brumelt/pcx/alpha01.pcx share/brumelt/snd/niveau8.snd \
         share/applications/org.brumelt.brumelt.desktop share/applications/org.brumelt.brumnet.desktop \
         share/icons/hicolor/32x32/apps/brumelt.png share/metainfo/org.brumelt.brumelt.metainfo.xml \
         share/man/man6/brumelt.6.gz share/man/man6/brumnet.6.gz share/man/man6/brumelt-early.6.gz \
         share/doc/brumelt/copyright share/doc/brumelt/changelog.gz share/doc/brumelt/NEWS; do
    [ -e "$work/x/usr/$f" ] || fail "not in the package: /usr/$f"
done
# nothing else: no file outside these folders
stray=$(cd "$work/x" && find . -type f | grep -v -E '^\./usr/(games|lib/brumelt|share/(brumelt|applications|icons/hicolor|metainfo|man/man6|doc/brumelt))/' || true)
[ -z "$stray" ] || fail "files out of place: $stray"
for f in "$work"/x/usr/share/applications/*.desktop; do desktop-file-validate "$f" || fail "$f"; done
appstreamcli validate --pedantic --no-net "$work/x/usr/share/metainfo/org.brumelt.brumelt.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate"
# one version: the package's, the programs', the newest release of the metainfo and of NEWS
grep -q "<release version=\"$version\"" "$work/x/usr/share/metainfo/org.brumelt.brumelt.metainfo.xml" ||
    fail "the metainfo has no release $version"
[ "$(grep -m1 -E '^[0-9]+\.[0-9]+' "$source/NEWS" | cut -d' ' -f1)" = "$version" ] || fail "NEWS does not start with $version"
[ "$(MANWIDTH=80 man -l "$work/x/usr/share/man/man6/brumelt-early.6.gz" 2>/dev/null | grep -c brumelt-early)" -gt 0 ] ||
    fail "the manual page of brumelt-early does not read"

plays() {  # the exit status and output of five headless seconds
    status=0
    output=$("$@" --headless --seconds=5 2>&1) || status=$?
    [ "$status" -eq 124 ] || fail "$* --headless --seconds=5: status $status: $output"
    echo "$output" | grep -q "Brumelt" || fail "$*: no banner: $output"
}

why=""
mkdir -p "$build/debootstrap-cache"  # the packages of the clean root, fetched once
if [ "$(id -u)" -ne 0 ]; then why="not root"
elif ! command -v debootstrap >/dev/null; then why="no debootstrap"
elif ! debootstrap --variant=minbase --cache-dir="$build/debootstrap-cache" bookworm "$root" \
        http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1; then
    why="debootstrap cannot reach Debian's mirror ($(tail -n 1 "$work/debootstrap.log"))"
fi
if [ -n "$why" ]; then
    echo "clean root skipped: $why; the unpacked package plays with this computer's libraries"
    [ "$("$work/x/usr/games/brumelt" --version)" = "brumelt $version (commit $(sed -n 's/.*brumelt_commit\[\] = "\(.*\)";/\1/p' "$build/version.cpp"))" ] ||
        fail "--version: $("$work/x/usr/games/brumelt" --version)"
    plays "$work/x/usr/games/brumelt"
    exit 0
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get -qq update >/dev/null
in_root apt-get -qq install -y --no-install-recommends "/tmp/${deb##*/}" >"$work/apt.log" 2>&1 ||
    { tail -n 20 "$work/apt.log"; fail "apt cannot install the package"; }
in_root brumelt --version | grep -q "^brumelt $version " || fail "the installed brumelt has no version $version"
plays in_root brumelt
echo "installed on a clean Debian 12; brumelt played five headless seconds there"
files=$(in_root dpkg -L brumelt | while read -r f; do [ -d "$root$f" ] || echo "$f"; done)
in_root apt-get -qq purge -y brumelt >/dev/null 2>&1 || fail "apt cannot remove the package"
for f in $files; do [ ! -e "$root$f" ] && [ ! -L "$root$f" ] || fail "left after removal: $f"; done
for d in /usr/share/brumelt /usr/lib/brumelt /usr/share/doc/brumelt; do [ ! -e "$root$d" ] || fail "left after removal: $d"; done
echo "removed: nothing of it is left"
