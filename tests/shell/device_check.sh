#!/bin/sh
# The real-device check: a PulseAudio of its own with a null sink gives SDL a
# real sound device; the kit plays clicks on it and its monitor is recorded.
#   device_check.sh SOUND_DEVICE_CHECK [MONITOR.WAV]
# Exit 77 (skipped) where pulseaudio is not installed or will not start.
set -eu
check=$1
dir=$(mktemp -d)
wav=${2:-$dir/monitor.wav}
command -v pulseaudio >/dev/null || exit 77
HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
  -L "module-null-sink sink_name=brumelt_null" \
  -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" >"$dir/pulse.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$dir"' EXIT
export PULSE_SERVER=unix:$dir/native
tries=0
until pactl info >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -le 50 ] || { cat "$dir/pulse.log"; exit 77; }
  sleep 0.1
done
pactl set-default-sink brumelt_null
pactl set-default-source brumelt_null.monitor
SDL_AUDIODRIVER=pulseaudio SDL_VIDEODRIVER=dummy "$check" "$dir/data" "$wav"
