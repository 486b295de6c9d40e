#!/bin/sh
# What a level in a window costs the whole desktop, side by side with DOSBox
# redrawing a 70 Hz mode-13h screen at 960x720 (redraw.s), in the same run:
# on a virtual X server and a PulseAudio with a null sink of their own, each
# configuration in turn for ROUNDS rounds, the processor share of the
# program, the sound server and the X server between the 3rd and the 11th
# second; then the time from exec to the first visible window against an
# empty SDL2 window. Prints every round and the median, min and max.
#
#   bench/window_cost.sh BUILD_DIR [ROUNDS]
set -eu
build=$(cd "$1" && pwd)
rounds=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
xpid= ppid=
cleanup() {
  [ -z "$ppid" ] || { kill "$ppid" 2>/dev/null; wait "$ppid" 2>/dev/null || true; }
  [ -z "$xpid" ] || { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM

# the anchor program
as --32 -o "$dir/redraw.o" "$here/redraw.s"
mkdir "$dir/dos"
ld -m elf_i386 -Ttext 0x100 --oformat binary -o "$dir/dos/REDRAW.COM" "$dir/redraw.o"
for sound in true false; do
  cat >"$dir/dosbox-$sound.conf" <<EOF
[sdl]
output=surface
[render]
aspect=true
scaler=normal3x
frameskip=0
[mixer]
nosound=$([ $sound = true ] && echo false || echo true)
[autoexec]
mount c $dir/dos
c:
REDRAW.COM
exit
EOF
done

# the X server, on the first free display
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
xpid=$!
until [ -s "$dir/display" ]; do sleep 0.05; done
exec 3>&-
export DISPLAY=:$(cat "$dir/display")

# the sound server
mkdir "$dir/pulse"
HOME=$dir/pulse XDG_RUNTIME_DIR=$dir/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
  -L "module-null-sink sink_name=bench_null" \
  -L "module-native-protocol-unix socket=$dir/pulse/native auth-anonymous=1" >"$dir/pulse.log" 2>&1 &
ppid=$!
export PULSE_SERVER=unix:$dir/pulse/native
until pactl info >/dev/null 2>&1; do sleep 0.1; done
pactl set-default-sink bench_null
export SDL_AUDIODRIVER=pulseaudio HOME=$dir/home XDG_CONFIG_HOME=$dir/home/config
mkdir -p "$HOME"

hz=$(getconf CLK_TCK)
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
now_ns() { date +%s%N; }

# One run: the shares of program, sound server and X server in percent.
measure() {
  name=$1
  shift
  rm -rf "$XDG_CONFIG_HOME"
  "$@" >/dev/null 2>>"$dir/errors" &
  pid=$!
  sleep 3
  for p in $pid $ppid $xpid; do
    [ -e /proc/$p/stat ] || { echo "$name: process $p ended early: $(tail -n 1 "$dir/errors")" >&2; exit 1; }
  done
  t0=$(now_ns) a0=$(ticks $pid) p0=$(ticks $ppid) x0=$(ticks $xpid)
  sleep 8
  t1=$(now_ns) a1=$(ticks $pid) p1=$(ticks $ppid) x1=$(ticks $xpid)
  kill $pid
  wait $pid 2>/dev/null || true
  echo "$name $t0 $t1 $a0 $a1 $p0 $p1 $x0 $x1" | awk -v hz="$hz" '{
    s = ($3 - $2) / 1e9; a = ($5 - $4) / hz / s * 100; p = ($7 - $6) / hz / s * 100; x = ($9 - $8) / hz / s * 100
    printf "%s program %.2f server %.2f x %.2f sum %.2f\n", $1, a, p, x, a + p + x }' | tee -a "$dir/shares"
}

level=$build/brumlevel
# DOSBox's SDL 1.2 names its sound driver pulse, SDL2 pulseaudio
for round in $(seq "$rounds"); do
  echo "round $round"
  measure dosbox_sound env SDL_AUDIODRIVER=pulse dosbox -conf "$dir/dosbox-true.conf"
  measure brumlevel_sound "$level" --no-pause 1
  measure dosbox_nosound env SDL_AUDIODRIVER=pulse dosbox -conf "$dir/dosbox-false.conf"
  measure brumlevel_nosound "$level" --nosound --no-pause 1
  measure brumlevel_software_renderer env SDL_RENDER_DRIVER=software "$level" --nosound --no-pause 1
  for k in 1 2 3; do
    rm -rf "$XDG_CONFIG_HOME"
    echo "window_empty $("$build/window_wait" "$build/empty_window")" | tee -a "$dir/windows"
    rm -rf "$XDG_CONFIG_HOME"
    echo "window_brumlevel $("$build/window_wait" "$level" --nosound 1)" | tee -a "$dir/windows"
  done
done

echo "summary: median (min-max) over $rounds rounds"
awk '{ for (i = 2; i < NF; i += 2) print $1 "." $i, $(i + 1) }' "$dir/shares" >"$dir/figures"
awk '{ print $1 ".ms", $2 }' "$dir/windows" >>"$dir/figures"
# each start of the game over the empty window's just before it
awk '$1 == "window_empty" { empty = $2 } $1 == "window_brumlevel" { print "window_brumlevel.over_empty", $2 / empty }' \
  "$dir/windows" >>"$dir/figures"
sort -k1,1 -k2,2g "$dir/figures" | awk '
  function flush() { if (n) printf "%-40s %7.2f (%.2f-%.2f)\n", key, (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2), v[1], v[n] }
  $1 != key { flush(); key = $1; n = 0 }
  { v[++n] = $2 }
  END { flush() }'
