#!/bin/sh
# The page's archive: made from two builds of one page (which emscripten
# stamps with different random ids, before the page's last build step) it is
# the same to the byte, it unpacks into brumelt-web-VERSION/ with every file
# of the page's folder, and the unpacked folder, served by a static web
# server, plays in Chromium as the page of the build does. Skips (77) where
# the page was not built.
# Arguments: the source folder, the page's folder, the version, the headless brumelt.
set -eu
source=$1 page=$2 version=$3 brumelt=$4
[ -f "$page/index.wasm" ] || { echo "no page in $page (make web builds it): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b" "$work/rebuilt"
uuid='"package_uuid":"[0-9a-f-]*"'
cp -p "$page"/* "$work/rebuilt/"
sed -i "s/$uuid/\"package_uuid\":\"00000000-1111-2222-3333-444444444444\"/" "$work/rebuilt/index.js"
cmp -s "$page/index.js" "$work/rebuilt/index.js" && { echo "no id in the page's index.js to stand for a rebuild"; exit 1; }
cmake -DPAGE="$work/rebuilt" -DWORKER="$source/host/web/sw.js" -P "$source/host/web/finish_page.cmake"
archive=$("$source/dist/web-archive.sh" "$page" "$version" "$work/a")
"$source/dist/web-archive.sh" "$work/rebuilt" "$version" "$work/b" >/dev/null
[ "${archive##*/}" = "brumelt-web-$version.tar.gz" ] || { echo "archive named ${archive##*/}"; exit 1; }
cmp "$archive" "$work/b/${archive##*/}" || { echo "the archives of two builds of one page differ"; exit 1; }
tar -C "$work" -xzf "$archive"
diff -r "$page" "$work/brumelt-web-$version" || { echo "the archive's folder is not the page's"; exit 1; }
exec /usr/bin/python3 "$source/tests/web/page_test.py" "$work/brumelt-web-$version" "$brumelt" "$source/host/web"
