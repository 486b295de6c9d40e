#!/bin/sh
# Arrows point down only: a file of the programs' folders includes from its
# own folder or one below it (files < pc < modexlib < shell < game < net),
# never from another folder of the tree (host/, content/, tests/).
# Usage: includes_point_down.sh SOURCE_DIR
cd "$1" || exit 2
layers="files pc modexlib shell game net"
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' $layers |
awk -v layers="$layers" -v tops="$(ls -d */ | tr -d /)" '
BEGIN {
    n = split(layers, order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    split(tops, t, "\n")
    for (i in t) top[t[i]] = 1
}
{
    from = $0; sub(/\/.*/, "", from)
    match($0, /"[^"]*"/); path = substr($0, RSTART + 1, RLENGTH - 2)
    to = path; sub(/\/.*/, "", to)
    if (path ~ /^\.\./ || (to != path && to in top && !(to in rank && rank[to] <= rank[from]))) {
        split($0, where, ":")
        printf "%s:%s: %s/ includes %s\n", where[1], where[2], from, path
        bad = 1
    }
}
END { exit bad }'
