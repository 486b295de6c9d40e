// brumelt-early, the earlier build of the single-player game, in C:\BIN.
#include "host/run.h"
#include "game/brumelt.h"

int main(int argc, char** argv) { return host::run(argc, argv, "C:\\BIN", brumelt_early_main); }
