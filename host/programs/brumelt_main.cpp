// brumelt, the single-player game, in C:\BIN.
#include <string>

#include "host/run.h"
#include "game/brumelt.h"

int main(int argc, char** argv) {
    return host::run(argc, argv, "C:\\BIN", brumelt_main, [](int, char**) { return std::string("Brumelt"); });
}
