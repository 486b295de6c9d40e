// Level 3: the storm. Clouds drift, a flyer is worth a point on every click,
// and a tiny bonus gives the magic: one shot strikes every marmot, turns the
// colours negative and fills the sky with lightning.
#include "game/bonus.h"
#include "game/hasard.h"
#include "game/hud.h"
#include "game/niveau.h"
#include "game/scenes.h"
#include "game/son.h"
#include "pc/dos.h"

namespace {

constexpr leveldata::mouvement mvt = scene3::table.mvt;

// The magic shot: every marmot not yet hit counts, wherever it is.
void magie(scene3& n) {
    n.magie = 1;
    for (marmotte& m : n.mar)
        if (m.typspr < 3) touche(&m, &n.j1);
    n.j1.arme[2] = 0;
    joue(3);
}

void eclair(const spritetyp& e, std::int16_t y) { putspriteclp(vpage, hasard(320 - e.dtx), y, e); }

// Lightning in 106 frames, each made 20 ms longer; a new magic shot starts
// them over.
void orage(scene3& n) {
    for (int i = 9; i <= 11; ++i) eclair(n.bonus[i], -5);
    for (int i = 12; i <= 13; ++i) eclair(n.bonus[i], 25);
    dos::delay(20);
    if (n.magie++ > 105) n.magie = 0;
}

// The colours are negative exactly while the pages shown hold lightning:
// they turn when the first such page has been flipped to, and back when the
// first without has. So a second magic shot during the lightning leaves them
// negative. Colour 255 stays.
void couleurs(scene3& n, bool eclairs) {
    if (eclairs == n.negatif) return;
    if (eclairs) getpal(n.palette);
    for (int i = 0; i < 765; ++i) n.palette[i] = byte(63 - n.palette[i]);
    setpal(n.palette);
    n.negatif = eclairs;
}

}  // namespace

void image(scene3& n, const options& o, long start, long end) {
    copyscreen(page[3], vpage);
    movebonus(n.chiffre, n.bonus, 3, n.sinus);
    for (marmotte& m : n.mar) movemarmotte(&m, n.monstre, mvt.d1, mvt.d2, mvt.d3);
    for (const spritetyp& d : n.decor) putsprite(vpage, d.px, d.py, d);
    banderoles(n.chiffre);
    affscore(&n.j1, n.chiffre);
    if (o.fps) affdebug(n.j1, n.nbimage, start, end, n.chiffre);
    n.j1.bout = remouse(&n.j1.x, &n.j1.y, n.j1.arme[0]);
    if (appuye(n.j1, o.bout[0])) {
        for (marmotte& m : n.mar) testmarmotte(&m, &n.j1, n.monstre);
        for (int i = 5; i <= 8; ++i) testbonus(&n.j1, &n.bonus[i], n.chiffre);
        testbonus(&n.j1, &n.bonus[0], n.chiffre);
        if (n.j1.arme[2])
            magie(n);
        else
            joue(2);
    }
    recompense(&n.j1, n.chiffre, 60);
    // Drawn after the cursor, in front of it.
    const bool eclairs = n.magie != 0;
    if (eclairs) orage(n);
    switchp();
    waitretrace();
    couleurs(n, eclairs);
}

void libere(scene3& n) {
    for (int i : {0, 2, 3, 5}) freesprite(&n.monstre[i]);
    n.libere_decor_chiffres_bonus();
}
