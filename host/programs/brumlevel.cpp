// brumlevel, one level of the game on its own, in C:\BIN.
#include "host/run.h"

int brumlevel_main(int argc, char** argv);

int main(int argc, char** argv) { return host::run(argc, argv, "C:\\BIN", brumlevel_main); }
