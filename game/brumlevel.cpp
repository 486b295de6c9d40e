#include "game/brumlevel.h"

#include <charconv>
#include <string>
#include <vector>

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

// Drops the score, which niv1 does not take, so that level 1 fits the table's signature.
word niveau1(options o, word) { return niv1(o); }

constexpr niveau_jouable niveaux[] = {{1, niveau1}, {2, niv2}, {3, niv3}, {4, niv4}};

}  // namespace

int brumlevel_main(int argc, char** argv) {
    // the game's words in any order; the others are the level number, then
    // the score to go on from
    options o = defaultoptions();
    std::vector<const char*> autres;
    for (int i = 1; i < argc; ++i)
        if (!optionword(&o, argv[i])) autres.push_back(argv[i]);
    if (autres.size() > 2) {
        dos::printf("What is %s? A level, a score and the game's words only.\n", autres[2]);
        dos::exit(1);
    }
    const char* voulu = autres.empty() ? "1" : autres[0];
    const niveau_jouable* n = nullptr;
    for (const niveau_jouable& l : niveaux)
        if (std::to_string(l.numero) == voulu) n = &l;
    if (!n) {
        dos::printf("No level %s: a level from 1 to 4.\n", voulu);
        dos::exit(1);
    }
    // The score to go on from, 0 to 65535, in decimal digits alone.
    unsigned long sc = 0;
    if (autres.size() > 1) {
        const std::string mot = autres[1];
        const auto [fin, ec] = std::from_chars(mot.data(), mot.data() + mot.size(), sc);
        if (ec != std::errc() || fin != mot.data() + mot.size() || sc > 65535) {
            dos::printf("No score %s: a number from 0 to 65535.\n", autres[1]);
            dos::exit(1);
        }
    }
    dos::clrscr();
    dos::printf("Brumelt, level %d alone\n\n", n->numero);
    startup();
    reinitsounds();
    init_modex();
    const word score = n->jouer(o, word(sc));
    exit_modex();
    dos::printf("Score: %u\n", unsigned(score));
    dos::exit(0);
}
