#!/bin/sh
# brumelt in a window on an X server (with_x_server.sh gives one), driven by real
# pointer and key events: a key skips the title sequence, "1" in the menu
# plays, a shot in level 1; the window must show the menu, then level 1's
# scene, as the headless host draws them.
# Arguments: brumelt, brumlevel, a folder for the screenshots.
set -eu
brumelt=$1 brumlevel=$2 out=$3
command -v xdotool >/dev/null && command -v import >/dev/null || { echo "no xdotool or ImageMagick"; exit 77; }
mkdir -p "$out"
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"  # started from another folder: it finds its data all the same

# the references: the menu and level 1, headless
echo "0 key Space" >skip.script
"$brumelt" --headless --play=skip.script --shot=100:menu.png --seconds=3 >/dev/null 2>&1 || true
"$brumlevel" --headless --shot=300:level1.png --seconds=6 1 >/dev/null 2>&1 || true

# pixels of the window unlike a reference, at the picture's own size
unlike() {
    import -window "$wid" "$out/$1.png"
    convert "$out/$1.png" -sample '320x200!' small.png
    n=$(compare -metric AE -fuzz 12% small.png "$2" null: 2>&1 || true)
    echo "${n%.*}"
}
# waits up to 30 s for the window to show what 'reference' shows (the
# marmots, the snow and the cross-hair move; the scene stays)
show() {
    tries=0
    until [ "$(unlike "$1" "$2")" -lt 12000 ]; do
        tries=$((tries + 1))
        [ $tries -le 60 ] || { echo "the window never showed $1"; cat console.txt; exit 1; }
        sleep 0.5
    done
    echo "the window shows $1"
}

"$brumelt" --nosound --scale=2 >console.txt 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$wid" ] || { echo "no window"; cat console.txt; exit 1; }
# the pointer over the window gives it the keyboard without a window manager
xdotool mousemove --window "$wid" 320 240
xdotool key space          # ends the title sequence after its picture
show window-menu menu.png
[ "$(unlike window-menu level1.png)" -gt 30000 ]
xdotool key 1              # plays
show window-level1 level1.png
xdotool mousemove --window "$wid" 300 300 click 1
sleep 1
import -window "$wid" "$out/window-level1-shot.png"
