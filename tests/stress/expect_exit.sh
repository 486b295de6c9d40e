#!/bin/sh
# expect_exit.sh CODE TEXT COMMAND...: runs COMMAND, which must end with exit
# status CODE, print TEXT and no sanitizer report (in the sanitizer builds a
# leak at exit changes the status too).
code=$1 text=$2
shift 2
out=$("$@" 2>&1)
status=$?
fail=0
[ "$status" -eq "$code" ] || { echo "exit status $status, not $code"; fail=1; }
case $out in *"$text"*) ;; *) echo "no \"$text\" in the output"; fail=1 ;; esac
case $out in *Sanitizer*) echo "a sanitizer report"; fail=1 ;; esac
[ $fail -eq 0 ] || printf '%s\n' "$out" | tail -40
exit $fail
