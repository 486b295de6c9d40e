#!/bin/sh
# The game's page as one archive for any static web server:
# brumelt-web-VERSION.tar.gz holding the folder brumelt-web-VERSION/ with
# every file of the page's folder (the page, its worker, manifest, icons and
# their compressed copies). Dated with the commit, in name order, owned by
# root: one page gives the same bytes, and the build makes the page itself
# the same from build to build.
# Arguments: the page's folder (build-web/brumelt), the version, the
# folder the archive goes to.
set -eu
page=$1 version=$2 out=$(cd "$3" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
: "${SOURCE_DATE_EPOCH:=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 0)}"
name=brumelt-web-$version
for f in index.html index.js index.wasm index.data sw.js manifest.webmanifest; do
    [ -f "$page/$f" ] || { echo "web-archive: no $page/$f (make web builds the page)"; exit 1; }
done
tar -C "$page" --transform "s|^\.|$name|" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner --mode=u=rwX,go=rX --format=gnu --exclude='./*/*' -cf - . |
    gzip -9n >"$out/$name.tar.gz"
echo "$out/$name.tar.gz"
