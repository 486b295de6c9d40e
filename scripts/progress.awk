# Shortens the build's output for `make run`: the steps of CMake's progress
# become a line at every tenth of the way; warnings, errors and anything
# else pass through whole. A build with nothing to do prints nothing.
/^\[ *[0-9]+%\] Built target / { next }
/^(Scanning dependencies|Consolidate compiler generated)/ { next }
/^g?make\[[0-9]+\]: (Entering|Leaving) directory/ { next }
/^\[ *[0-9]+%\] / {
    pct = substr($0, 2, index($0, "%") - 2) + 0
    if (!started) { print "Building the game (the first time takes under a minute on four cores; `make test` builds the tests)"; started = 1 }
    if (pct >= next_step) { printf "  %3d%%\n", pct; next_step = int(pct / 10) * 10 + 10 }
    fflush()
    next
}
{ print; fflush() }
