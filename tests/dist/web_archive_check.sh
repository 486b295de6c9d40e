#!/bin/sh
# The page's archive: made twice from one page it is the same to the byte,
# it unpacks into brumelt-web-VERSION/ with the page's four files, and the
# unpacked folder, served by a static web server, plays in Chromium as the
# page of the build does. Skips (77) where the page was not built.
# Arguments: the source folder, the page's folder, the version, the headless brumelt.
set -eu
source=$1 page=$2 version=$3 brumelt=$4
[ -f "$page/index.wasm" ] || { echo "no page in $page (make web builds it): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"
archive=$("$source/dist/web-archive.sh" "$page" "$version" "$work/a")
"$source/dist/web-archive.sh" "$page" "$version" "$work/b" >/dev/null
[ "${archive##*/}" = "brumelt-web-$version.tar.gz" ] || { echo "archive named ${archive##*/}"; exit 1; }
cmp "$archive" "$work/b/${archive##*/}" || { echo "two archives of one page differ"; exit 1; }
tar -C "$work" -xzf "$archive"
for f in index.html index.js index.wasm index.data; do
    cmp "$page/$f" "$work/brumelt-web-$version/$f" || { echo "the archive's $f is not the page's"; exit 1; }
done
[ "$(tar -tzf "$archive" | wc -l)" -eq 4 ] || { echo "the archive holds more than the page: $(tar -tzf "$archive")"; exit 1; }
exec /usr/bin/python3 "$source/tests/web/page_test.py" "$work/brumelt-web-$version" "$brumelt"
