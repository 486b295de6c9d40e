// Level 4: the airfield. The sky moves, a plane tows a banner, a fast flyer
// crosses, and the bazooka comes back.
#include "game/bonus.h"
#include "game/hud.h"
#include "game/niveau.h"
#include "game/scenes.h"

namespace {

constexpr leveldata::mouvement mvt = scene4::table.mvt;

}  // namespace

void image(scene4& n, const options& o, long start, long end) {
    copyscreen(page[3], vpage);
    movebonus(n.chiffre, n.bonus, 4, n.sinus);
    for (marmotte& m : n.mar) movemarmotte(&m, n.monstre, mvt.d1, mvt.d2, mvt.d3);
    for (const spritetyp& d : n.decor) putsprite(vpage, d.px, d.py, d);
    banderoles(n.chiffre);
    affscore(&n.j1, n.chiffre);
    if (o.fps) affdebug(n.j1, n.nbimage, start, end, n.chiffre);
    // Over the debug overlay where they meet.
    if (n.j1.arme[1]) affbazooka(n.j1, n.chiffre, n.bonus, &n.bazouk, n.nbimage);
    n.j1.bout = remouse(&n.j1.x, &n.j1.y, n.j1.arme[0]);
    if (appuye(n.j1, o.bout[0])) {
        for (marmotte& m : n.mar) testmarmotte(&m, &n.j1, n.monstre);
        // The plane, not the banner it tows.
        for (int i : {0, 7, 16}) testbonus(&n.j1, &n.bonus[i], n.chiffre);
        tirbazooka(&n.j1, n.mar, n.nbmar, n.bonus, &n.bazouk);
    }
    recompense(&n.j1, n.chiffre, 50);
    secousse(n.bazouk);
    switchp();
    waitretrace();
}

void libere(scene4& n) {
    for (int i : {0, 2, 3, 5}) freesprite(&n.monstre[i]);
    n.libere_decor_chiffres_bonus();
}
