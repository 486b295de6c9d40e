// brumlevel, one level of the game on its own, in C:\BIN.
#include <string>

#include "game/brumlevel.h"
#include "host/run.h"

namespace {

// The level is the first word that is a number, as brumlevel reads it (1
// without one); the game's own words may stand around it.
std::string title(int argc, char** argv) {
    std::string level = "1";
    for (int i = 1; i < argc; ++i) {
        std::string w = argv[i];
        if (!w.empty() && w.find_first_not_of("0123456789") == std::string::npos) {
            level = w;
            break;
        }
    }
    return "Brumelt - level " + level;
}

}  // namespace

int main(int argc, char** argv) { return host::run(argc, argv, "C:\\BIN", brumlevel_main, title); }
