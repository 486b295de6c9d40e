// A program file reaching into the machine's internals: it must not compile
// with the programs' flags, whichever internal header it names
// (INTERNAL_HEADER, one test pc.internals_refused_to_programs.* each).
#include "pc/dos.h"
#include INTERNAL_HEADER

int main() { return 0; }
