#include "game/niveau.h"

#include <cstdio>

#include "game/assets.h"
#include "game/bonus.h"
#include "game/hud.h"
#include "game/scenes.h"
#include "game/son.h"
#include "pc/dos.h"
#include "pc/prompt.h"
#include "shell/sounds.h"

namespace {

// The frame loop of every level, then its tear-down.
template <class S>
word partie(S& n, const options& o, long start) {
    long end = start;
    pc::prompt(pc::right_button);
    while (encore(n.j1, o, start, end)) {
        end = dos::time(nullptr);
        ++n.nbimage;
        image(n, o, start, end);
    }
    libere(n);
    finniveau();
    return n.j1.score;
}

// Levels 2 to 4 set up alike: the player going on from sc, the sine table,
// the level's pictures, cursor and background; then the clock starts, before
// the sounds load.
template <class S>
long installe_suite(S& n, options& o, word sc) {
    constexpr std::int16_t niveau = S::table.numero;
    initjoueur(&n.j1);
    // Set after initjoueur, so that the reset of the player cannot overwrite the carried score.
    n.j1.score = sc;
    sinus_gen(n.sinus, 32, 100, 0);
    loadmon(n.monstre, n.decor, n.mar, nullptr, n.bonus, niveau);
    loadchiffres(n.chiffre, niveau);
    char nom[24];
    // Level 2 gives ..\pcx\mouse02.pcx, 18 characters and the final null, which fits in nom.
    std::snprintf(nom, sizeof nom, "..\\pcx\\mouse%02d.pcx", niveau);
    loadcur(nom, 1);
    changecur(0, -17, -14);
    init_modex();
    std::snprintf(nom, sizeof nom, "..\\pcx\\ecran%02d.pcx", niveau);
    loadpcx(nom);
    p13_2_modex(page[3], 16000);
    msbornes(0, 0, 639, 399);
    const long start = dos::time(nullptr);
    setoptions(&o);
    loadsounds(byte(niveau));
    joue(0);
    return start;
}

}  // namespace

long installe(scene2& n, options& o, word sc) { return installe_suite(n, o, sc); }
long installe(scene3& n, options& o, word sc) { return installe_suite(n, o, sc); }
long installe(scene4& n, options& o, word sc) { return installe_suite(n, o, sc); }

word niv1(options o) {
    scene1 n;
    const long start = installe(n, o);
    return partie(n, o, start);
}

word niv2(options o, word sc) {
    scene2 n;
    const long start = installe(n, o, sc);
    return partie(n, o, start);
}

word niv3(options o, word sc) {
    scene3 n;
    const long start = installe(n, o, sc);
    return partie(n, o, start);
}

word niv4(options o, word sc) {
    scene4 n;
    const long start = installe(n, o, sc);
    return partie(n, o, start);
}

// A mask of 3 needs both bits, while a mask of 1 is also met by buttons 3. A zero mask is met by
// any state.
bool appuye(const joueur& j, byte masque) { return (j.bout & masque) == masque; }

// The buttons are those image read in the frame before. A difference of 59 still allows a frame,
// 60 does not.
bool encore(const joueur& j, const options& o, long start, long end) {
    return !appuye(j, o.bout[1]) && end - start < 60;
}

void affdebug(const joueur& j, word nbimage, long start, long end, spritetyp* chiffre) {
    const long secondes = end - start;
    // Skipped during the first second, where it would divide by zero. The rate is the average
    // since the start: 1800 frames in 30 seconds show 60.
    if (secondes != 0) affnb(0, 24, std::int16_t(nbimage / secondes), chiffre);
    affnb(0, 48, std::int16_t(nbimage), chiffre);
    affnb(0, 72, std::int16_t(dos::farcoreleft() / 1024), chiffre);
    affnb(0, 96, std::int16_t(j.bal_tou), chiffre);
    affnb(0, 120, std::int16_t(secondes), chiffre);
}

void affbazooka(joueur& j, spritetyp* chiffre, spritetyp* bonus, std::int16_t* bazouk, word nbimage) {
    namespace hud = leveldata::hud_index;
    affammo(0, 10, std::int16_t(j.ammo[1]), chiffre[hud::arme], chiffre[hud::munition]);
    // Counter c draws bonus[10 + c], so 1 to 5 show bonus[11] to bonus[15]; explosion itself puts
    // the counter back to 0.
    if (*bazouk != 0) explosion(11, nbimage, bazouk, bonus);
}

void finniveau() {
    dos::delay(500);
    ourexitproc();
}
