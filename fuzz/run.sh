#!/bin/sh
# run.sh TARGET FOUND SEEDS SECONDS [OPTION...]: runs a fuzz target on its
# seed corpus for SECONDS (BRUMELT_FUZZ_SECONDS, when set, instead), writing
# the inputs it finds to FOUND.
target=$1 found=$2 seeds=$3 seconds=${BRUMELT_FUZZ_SECONDS:-$4}
shift 4
mkdir -p "$found"
exec "$target" -max_total_time="$seconds" "$@" "$found" "$seeds"
