// Level 1: a snowy daybreak. The sky brightens and the sun climbs over the
// minute; a bonus gives automatic fire.
#include "game/assets.h"
#include "game/bonus.h"
#include "game/hud.h"
#include "game/leveldata.h"
#include "game/marmotte.h"
#include "game/niveau.h"
#include "game/son.h"
#include "pc/dos.h"

namespace {

constexpr const leveldata::niveau& table = *leveldata::trouve_niveau(1);
constexpr int nbmar = int(table.marmots.size());
constexpr int nbdecor = 8;
constexpr int nbbonus = 3;
constexpr int nbchiffre = 15;

struct niveau1 {
    joueur j1{};
    marmotte mar[nbmar]{};
    spritetyp monstre[6]{};
    spritetyp decor[nbdecor]{};
    spritetyp soleil{};
    spritetyp bonus[nbbonus]{};
    spritetyp chiffre[nbchiffre]{};
    word nbimage = 0;
};

void installe(niveau1& n, options& o) {
    initjoueur(&n.j1);
    loadmon(n.monstre, n.decor, n.mar, &n.soleil, n.bonus, 1);
    loadchiffres(n.chiffre, 1);
    loadcur("..\\pcx\\mouse01.pcx", 2);
    changecur(0, -15, -11);
    init_modex();
    msbornes(0, 0, 639, 399);
    loadpcx("..\\pcx\\ecran01.pcx");
    p13_2_modex(page[3], 16000);
    pal128();
    init_flocons();
    setoptions(&o);
    loadsounds(1);
    joue(0);
}

void tir(niveau1& n) {
    for (marmotte& m : n.mar) testmarmotte(&m, &n.j1, n.monstre);
    for (spritetyp& b : n.bonus) testbonus(&n.j1, &b, n.chiffre);
    if (!n.j1.arme[0])
        joue(2);
    else if (n.nbimage % 6 == 0)
        joue(3);
}

void image(niveau1& n, const options& o, long start, long end) {
    copyscreen(page[3], vpage);
    putspriteclp(vpage, n.soleil.px, n.soleil.py, n.soleil);
    for (marmotte& m : n.mar) movemarmotte(&m, n.monstre, table.mvt.d1, table.mvt.d2, table.mvt.d3);
    for (const spritetyp& d : n.decor) putsprite(vpage, d.px, d.py, d);
    movebonus(n.chiffre, n.bonus, 1, nullptr);
    moveflocons(999);
    affscore(&n.j1, n.chiffre);
    // Parked at -250 until automatic fire is taken.
    putspriteclp(vpage, n.chiffre[14].px, 0, n.chiffre[14]);
    if (o.fps) affdebug(n.j1, n.nbimage, start, end, n.chiffre);
    n.j1.bout = remouse(&n.j1.x, &n.j1.y, n.j1.arme[0]);
    if (appuye(n.j1, o.bout[0])) tir(n);
    if (n.nbimage % 75 == 0) {
        jour();
        ++n.soleil.px;
        if (n.nbimage % 2 == 0) --n.soleil.py;
    }
    recompense(&n.j1, n.chiffre, 50);
    switchp();
    waitretrace();
}

void libere(niveau1& n) {
    liberer(n.monstre, 6);
    liberer(n.decor, nbdecor);
    liberer(n.chiffre, nbchiffre);
    liberer(n.bonus, nbbonus);
    freesprite(&n.soleil);
}

}  // namespace

word niv1(options o) {
    niveau1 n;
    installe(n, o);
    long start = dos::time(nullptr);
    long end = start;
    while (encore(n.j1, o, start, end)) {
        end = dos::time(nullptr);
        ++n.nbimage;
        image(n, o, start, end);
    }
    libere(n);
    finniveau();
    return n.j1.score;
}
