#include "game/marmotte.h"

#include "game/hasard.h"
#include "game/leveldata.h"
#include "game/son.h"

namespace {

// The slow kind moves on even frames only, hit or not.
bool bouge(const marmotte* m) { return (m->typspr != 2 && m->typspr != 5) || m->t % 2 == 0; }

}  // namespace

void movemarmotte(marmotte* m, spritetyp* monstre, std::int16_t d1, std::int16_t d2, std::int16_t d3) {
    if (m->t == 0) {
        if (!chance(100)) return;
        m->t = 1;
    }
    ++m->t;
    if (m->t < d1 && bouge(m)) --m->y;
    if (d2 <= m->t && m->t < d3 && bouge(m)) ++m->y;
    putspriteclp(vpage, m->x, m->y, monstre[m->typspr]);
    if (m->t == d3) {
        // The descent is one or two pixels longer than the rise: step back
        // up onto the rest line.
        m->t = 0;
        m->typspr = m->sprbase;
        --m->y;
        if (m->typspr != 2) --m->y;
    }
}

void touche(marmotte* m, joueur* j) {
    j->score += m->typspr + 1;
    m->typspr += 3;
    ++j->bal_tou;
}

void testmarmotte(marmotte* m, joueur* j, spritetyp* monstre) {
    // Kept: unsigned like the original; a marmot in its hole still has its
    // rest line as a one-pixel box.
    const word cx = j->x, cy = j->y;
    const bool dedans = cx >= word(m->x) && cx <= word(m->x + monstre[m->typspr].dtx) && cy >= word(m->y) &&
                        cy <= word(m->cache);
    if (!dedans || m->typspr >= 3) return;
    touche(m, j);
    joue(1);
}

void apparition(spritetyp* b) {
    using namespace leveldata;
    const bool visible = b->vx == etat::attente ? chance(500) : b->vx >= etat::actif;
    if (visible) {
        ++b->vx;
        putsprite(vpage, b->px, b->py, *b);
    }
    if (b->vx > etat::duree) b->vx = etat::attente;
}

void explosion(std::int16_t debut, word nbimg, std::int16_t* bazouk, spritetyp* s) {
    if (nbimg % 2 == 0) {
        const std::int16_t avant = (*bazouk)++;
        if (avant > 4) {
            *bazouk = 0;
            return;
        }
    }
    const spritetyp& img = s[debut + *bazouk - 1];
    putspriteclp(vpage, img.px, img.py, img);
}
