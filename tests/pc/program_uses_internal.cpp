// A program file reaching into the machine's internals: it must not compile
// with the programs' flags (the test pc.internals_refused_to_programs).
#include "pc/dos.h"
#include "pc/vga/vga.h"

int main() { return 0; }
