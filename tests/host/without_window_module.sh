#!/bin/sh
# A program whose window module is not beside it, nor at its installed
# place, ends a window run with status 69 and says how to run without one.
# Usage: without_window_module.sh EXPECT_EXIT PROGRAM
set -u
expect_exit=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cp "$program" "$work/bin/"
name=${program##*/}
XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work \
    "$expect_exit" 69 "$name: cannot open the window: $work/bin/brumelt-window.so: cannot open shared object file: No such file or directory (--headless runs without one)" \
    timeout 30 "$work/bin/$name" --nosound --seconds=5
