#!/bin/sh
# Runs a command on a virtual X server of its own. Xvfb takes the first free
# display and says which (-displayfd), so suites running side by side never
# share or fight over one. The server goes with the command.
# Usage: with_x_server.sh "XVFB OPTIONS" COMMAND [ARGUMENTS...]
set -u
options=$1
shift
command -v Xvfb >/dev/null || { echo "no Xvfb (apt-get install xvfb)"; exit 77; }
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT HUP
# shellcheck disable=SC2086  # the options are words
Xvfb -displayfd 3 -nolisten tcp $options 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
# the number is written once the server takes connections
i=0
while [ ! -s "$work/display" ]; do
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    i=$((i + 1))
    [ "$i" -le 300 ] || { echo "Xvfb gave no display in 30 s"; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
"$@"
