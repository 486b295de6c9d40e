// Level 2: the lake. Water ripples, two flyers cross the sky, a shot flyer
// drops a gift, and a bonus gives the bazooka.
#include "game/bonus.h"
#include "game/hud.h"
#include "game/niveau.h"
#include "game/scenes.h"

namespace {

constexpr leveldata::mouvement mvt = scene2::table.mvt;

}  // namespace

void image(scene2& n, const options& o, long start, long end) {
    copyscreen(page[3], vpage);
    movebonus(n.chiffre, n.bonus, 2, n.sinus);
    for (marmotte& m : n.mar) movemarmotte(&m, n.monstre, mvt.d1, mvt.d2, mvt.d3);
    for (const spritetyp& d : n.decor) putsprite(vpage, d.px, d.py, d);
    // The falling bonus, in front of the scenery.
    const spritetyp& chute = n.bonus[4];
    if (chute.vx >= leveldata::etat::actif) putspriteclp(vpage, chute.px, chute.py, chute);
    banderoles(n.chiffre);
    affscore(&n.j1, n.chiffre);
    if (n.j1.arme[1]) affbazooka(n.j1, n.chiffre, n.bonus, &n.bazouk, n.nbimage);
    if (o.fps) affdebug(n.j1, n.nbimage, start, end, n.chiffre);
    n.j1.bout = remouse(&n.j1.x, &n.j1.y, n.j1.arme[0]);
    if (appuye(n.j1, o.bout[0])) {
        for (marmotte& m : n.mar) testmarmotte(&m, &n.j1, n.monstre);
        for (int i = 3; i <= 10; ++i) testbonus(&n.j1, &n.bonus[i], n.chiffre);
        tirbazooka(&n.j1, n.mar, n.nbmar, n.bonus, &n.bazouk);
    }
    recompense(&n.j1, n.chiffre, 75);
    secousse(n.bazouk);
    switchp();
    waitretrace();
}

void libere(scene2& n) {
    for (spritetyp& s : n.monstre) freesprite(&s);
    n.libere_decor_chiffres_bonus();
}
