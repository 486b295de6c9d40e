#!/bin/sh
# Installs into a temporary prefix and plays the recorded whole game with the
# installed program, headless, from another folder; checks the desktop
# entry, the metainfo, the icon and the manual page.
# Arguments: the build folder, the recorded game's input script.
set -eu
build=$1 script=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for f in bin/brumelt bin/brumelt-early bin/brumnet share/brumelt/pcx/pres12.pcx share/brumelt/snd/niveau5.snd \
         share/applications/org.brumelt.brumelt.desktop share/applications/org.brumelt.brumnet.desktop share/metainfo/org.brumelt.brumelt.metainfo.xml \
         share/icons/hicolor/32x32/apps/brumelt.png share/icons/hicolor/256x256/apps/brumelt.png \
         share/man/man6/brumelt.6 share/man/man6/brumelt-early.6 share/man/man6/brumnet.6; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for entry in "$share"/applications/*.desktop; do desktop-file-validate "$entry"; done
appstreamcli validate --no-net "$share/metainfo/org.brumelt.brumelt.metainfo.xml" >/dev/null
# the metainfo provides every program installed
for program in "$prefix"/bin/*; do
    grep -q "<binary>${program##*/}</binary>" "$share/metainfo/org.brumelt.brumelt.metainfo.xml" ||
        { echo "the metainfo misses ${program##*/}"; exit 1; }
done
# each program's manual page reads cleanly and names every machine option
for program in brumelt brumelt-early brumnet; do
    warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man6/$program.6" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; exit 1; }
    page=$(MANWIDTH=200 man -l "$share/man/man6/$program.6" 2>/dev/null)
    for option in $("$prefix/bin/$program" --help | grep -o -- '--[a-z-]*' | sort -u); do
        echo "$page" | grep -q -- "$option" || { echo "the manual page of $program misses $option"; exit 1; }
    done
done

# the installed program, started from elsewhere, finds its pictures and sounds
cd /
status=0
output=$("$prefix/bin/brumelt" --headless --play="$script" --seconds=900 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "$output" | tail -n 5; echo "exit status $status"; exit 1; }
echo "$output" | tail -n 6 | head -n 1 | grep -q "Thx U 4 playing at Brumelt!" || { echo "$output" | tail; exit 1; }
echo "installed, and the installed program played the recorded game to its farewell"
