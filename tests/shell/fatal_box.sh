#!/bin/sh
# brumelt without its pictures and sounds, on an X server (with_x_server.sh gives
# one): started without a terminal, as from its desktop entry, its error
# reaches the terminal's output and a message box, and the program ends
# with status 1 once the box is closed; started from a terminal, it ends at
# once without a box.
# Arguments: brumelt, a folder for the screenshot.
set -eu
brumelt=$1 out=$2
for tool in xdotool xwininfo import script; do
    command -v $tool >/dev/null || { echo "no $tool"; exit 77; }
done
mkdir -p "$out"
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/empty"
message="ERROR:  Can't load sound resource file ..\\snd\\niveau5.snd"

"$brumelt" --nosound --data="$work/empty" </dev/null >"$work/output.txt" 2>&1 &
pid=$!
# (xdotool does not find a window by a name of type UTF-8)
tries=0
until box=$(xwininfo -name "brumelt stopped" 2>/dev/null | awk '/Window id/ {print $4}') && [ -n "$box" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { echo "no message box"; cat "$work/output.txt"; exit 1; }
    sleep 0.2
done
import -window "$box" "$out/fatal-box.png"
kill -0 "$pid"  # the box holds the program until the player closes it
# its one button, under the message
xdotool mousemove --window "$box" "$(( $(xwininfo -id "$box" | awk '/Width/ {print $2}') / 2 ))" \
    "$(( $(xwininfo -id "$box" | awk '/Height/ {print $2}') - 27 ))" click 1
tries=0
while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do tries=$((tries + 1)); sleep 0.2; done
kill -0 "$pid" 2>/dev/null && { echo "the box did not close"; exit 1; }
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 1 ] || { echo "exit status $status"; exit 1; }
grep -qF "$message" "$work/output.txt" || { cat "$work/output.txt"; exit 1; }

# from a terminal: the message there, no box
status=0
timeout 20 script -qec "$brumelt --nosound --data=$work/empty" "$work/typescript" >/dev/null || status=$?
[ "$status" -eq 1 ] || { echo "from a terminal: exit status $status"; exit 1; }
grep -qF "$message" "$work/typescript"
echo "the message reached the terminal and the box"
