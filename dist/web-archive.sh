#!/bin/sh
# The game's page as one archive for any static web server:
# brumelt-web-VERSION.tar.gz holding the folder brumelt-web-VERSION/ with
# index.html, index.js, index.wasm and index.data. Dated with the commit,
# in name order, owned by root: one page gives the same bytes.
# Arguments: the page's folder (build-web/brumelt), the version, the
# folder the archive goes to.
set -eu
page=$1 version=$2 out=$(cd "$3" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
: "${SOURCE_DATE_EPOCH:=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 0)}"
name=brumelt-web-$version
for f in index.html index.js index.wasm index.data; do
    [ -f "$page/$f" ] || { echo "web-archive: no $page/$f (make web builds the page)"; exit 1; }
done
# Emscripten's packager stamps every build of the page with a random id,
# which only its preload cache reads (the page has none): the archive takes
# one made from the data instead.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$page"/index.html "$page"/index.js "$page"/index.wasm "$page"/index.data "$work/"
id=$(sha256sum "$page/index.data" | sed -E 's/^(.{8})(.{4})(.{4})(.{4})(.{12}).*/\1-\2-\3-\4-\5/')
sed -i -E "s/\"package_uuid\":\"[0-9a-f-]+\"/\"package_uuid\":\"$id\"/" "$work/index.js"
page=$work
tar -C "$page" --transform "s|^\.|$name|" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner --mode=u=rwX,go=rX --format=gnu -cf - ./index.html ./index.js ./index.wasm ./index.data |
    gzip -9n >"$out/$name.tar.gz"
echo "$out/$name.tar.gz"
