#include "game/brumlevel.h"

#include <cstdlib>

#include "game/niveau.h"
#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "shell/checks.h"
#include "shell/sounds.h"

namespace {

struct niveau_jouable {
    int numero;
    word (*jouer)(options o, word sc);
};

word niveau1(options o, word) { return niv1(o); }

constexpr niveau_jouable niveaux[] = {{1, niveau1}, {2, niv2}, {3, niv3}, {4, niv4}};

// The options the game's entry starts from when its command line is empty.
options defauts() {
    options o{};
    o.sens_x = 48;
    o.sens_y = 72;
    o.doub = 5000;
    return o;
}

}  // namespace

int brumlevel_main(int argc, char** argv) {
    const int voulu = argc > 1 ? std::atoi(argv[1]) : 1;
    const niveau_jouable* n = nullptr;
    for (const niveau_jouable& l : niveaux)
        if (l.numero == voulu) n = &l;
    if (!n) {
        dos::printf("No level %s.\n", argv[1]);
        dos::exit(1);
    }
    // The score to go on from, 0 to 65535.
    long sc = 0;
    if (argc > 2) {
        char* fin = nullptr;
        sc = std::strtol(argv[2], &fin, 10);
        if (*fin != '\0' || sc < 0 || sc > 65535) {
            dos::printf("No score %s: a number from 0 to 65535.\n", argv[2]);
            dos::exit(1);
        }
    }
    dos::clrscr();
    dos::printf("Brumelt, level %d alone\n\n", n->numero);
    isVGA();
    whichDOS();
    chkspd();
    chkmem();
    init_mouse();
    initsounds();
    dos::srand(unsigned(dos::time(nullptr)));
    reinitsounds();
    init_modex();
    const word score = n->jouer(defauts(), word(sc));
    exit_modex();
    dos::printf("Score: %u\n", unsigned(score));
    dos::exit(0);
}
