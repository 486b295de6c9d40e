// brumdemo, the machine's demonstration program.
#include "demo.h"
#include "host/run.h"

int main(int argc, char** argv) { return host::run(argc, argv, "C:\\BIN", demo_main); }
