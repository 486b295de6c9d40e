// Level 1: a snowy daybreak. The sky brightens and the sun climbs over the
// minute; a bonus gives automatic fire.
#include "game/assets.h"
#include "game/bonus.h"
#include "game/hud.h"
#include "game/niveau.h"
#include "game/scenes.h"
#include "game/son.h"
#include "pc/dos.h"

namespace {

constexpr leveldata::mouvement mvt = scene1::table.mvt;

// Every marmot and bonus is tested against the same cursor position, so one call can hit several.
// With arme[0] set, sound 3 starts only on frames divisible by 6; calls on the frames between
// still test for hits.
void tir(scene1& n) {
    for (marmotte& m : n.mar) testmarmotte(&m, &n.j1, n.monstre);
    for (spritetyp& b : n.bonus) testbonus(&n.j1, &b, n.chiffre);
    if (!n.j1.arme[0])
        joue(2);
    else if (n.nbimage % 6 == 0)
        joue(3);
}

}  // namespace

long installe(scene1& n, options& o) {
    initjoueur(&n.j1);
    loadmon(n.monstre, n.decor, n.mar, &n.soleil, n.bonus, 1);
    loadchiffres(n.chiffre, 1);
    loadcur("..\\pcx\\mouse01.pcx", 2);
    changecur(0, -15, -11);
    init_modex();
    msbornes(0, 0, 639, 399);
    loadpcx("..\\pcx\\ecran01.pcx");
    // image copies page[3] over vpage at the start of each frame, which wipes the sprites drawn
    // there before.
    p13_2_modex(page[3], 16000);
    pal128();
    init_flocons();
    setoptions(&o);
    loadsounds(1);
    joue(0);
    // Read last, so the time spent loading does not count against the level's 60 seconds.
    return dos::time(nullptr);
}

void image(scene1& n, const options& o, long start, long end) {
    copyscreen(page[3], vpage);
    putspriteclp(vpage, n.soleil.px, n.soleil.py, n.soleil);
    for (marmotte& m : n.mar) movemarmotte(&m, n.monstre, mvt.d1, mvt.d2, mvt.d3);
    for (const spritetyp& d : n.decor) putsprite(vpage, d.px, d.py, d);
    movebonus(n.chiffre, n.bonus, 1, nullptr);
    moveflocons(999);
    affscore(&n.j1, n.chiffre);
    // Parked out of sight until automatic fire is taken.
    const spritetyp& label = n.chiffre[leveldata::hud_index::arme];
    putspriteclp(vpage, label.px, 0, label);
    if (o.fps) affdebug(n.j1, n.nbimage, start, end, n.chiffre);
    // Read after the marmots have moved, so tir tests the positions drawn in this frame.
    n.j1.bout = remouse(&n.j1.x, &n.j1.y, n.j1.arme[0]);
    if (appuye(n.j1, o.bout[0])) tir(n);
    // The sun goes right every 75 frames but up only every 150: frame 75 changes px alone, frame
    // 150 both px and py.
    if (n.nbimage % 75 == 0) {
        jour();
        ++n.soleil.px;
        if (n.nbimage % 2 == 0) --n.soleil.py;
    }
    recompense(&n.j1, n.chiffre, 50);
    switchp();
    waitretrace();
}

void libere(scene1& n) {
    for (spritetyp& s : n.monstre) freesprite(&s);
    n.libere_decor_chiffres_bonus();
    freesprite(&n.soleil);
}
