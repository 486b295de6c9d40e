#include "game/brumlevel.h"

#include <string>

#include "game/niveau.h"
#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "shell/sounds.h"
#include "shell/startup.h"

namespace {

struct niveau_jouable {
    int numero;
    word (*jouer)(options o, word sc);
};

word niveau1(options o, word) { return niv1(o); }

constexpr niveau_jouable niveaux[] = {{1, niveau1}};

}  // namespace

int brumlevel_main(int argc, char** argv) {
    // the game's words in any order; any other word names the level
    options o = defaultoptions();
    const char* voulu = "1";
    for (int i = 1; i < argc; ++i)
        if (!optionword(&o, argv[i])) voulu = argv[i];
    const niveau_jouable* n = nullptr;
    for (const niveau_jouable& l : niveaux)
        if (std::to_string(l.numero) == voulu) n = &l;
    if (!n) {
        dos::printf("No level %s.\n", voulu);
        dos::exit(1);
    }
    dos::clrscr();
    dos::printf("Brumelt, level %d alone\n\n", n->numero);
    startup();
    reinitsounds();
    init_modex();
    const word score = n->jouer(o, 0);
    exit_modex();
    dos::printf("Score: %u\n", unsigned(score));
    dos::exit(0);
}
