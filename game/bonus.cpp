/*
 * Runs a level's bonus objects and HUD animations frame by frame and applies shots to them. A
 * hittable object keeps its state in vx and its points in vy, and the points also select what it
 * gives. A hit changes the state and sets the message's py to its start value; in levels 1 to 3
 * the next movebonus sees that and animates the message. Everything is drawn relative to vpage, so
 * secousse may shift it only once the frame is complete.
 */
#include "game/bonus.h"

#include "game/hasard.h"
#include "game/leveldata.h"
#include "game/son.h"

word ceau = 0;
word typeau = 0;
word typaff = 0;

using namespace leveldata;
namespace hud = leveldata::hud_index;

namespace {

// The water or the sky: three frames, the next one every 25 frames.
void anime(const spritetyp* images, std::int16_t x, std::int16_t y) {
    ++ceau;
    putsprite(vpage, x, y, images[typeau]);
    if (ceau % 25 == 0) typeau = (typeau + 1) % 3;
}

void message_tombe(spritetyp& m) {
    // From -50 the message falls 4 rows a frame, reaching 198 after 62 frames; the next step
    // passes 199 and parks it at gare, where this test leaves it.
    if (m.py > gare) {
        m.py += 4;
        if (m.py > 199) m.py = gare;
    }
    putspriteclp(vpage, m.px, m.py, m);
}

// The message turns over once about a horizontal axis in the middle of the
// screen, its vy counting the frames.
void message_tourne(spritetyp& m, const std::int16_t* sinus) {
    // Setting py to 0 keeps the start from repeating, and vy = 1 gets past the zero test below.
    // The count then runs from 2 to 32, 31 drawn frames, the last one with sinus[0]; sinus needs
    // at least 32 entries.
    if (m.py == depart_message) {
        m.vy = 1;
        m.py = 0;
    }
    if (m.vy == 0) return;
    if (++m.vy == 32) m.vy = 0;
    const std::int16_t s = sinus[m.vy % 32];
    putspritescl(vpage, 100, std::int16_t(100 - s * 24 / 200), s, m);
}

void decoration_niveau1(spritetyp& d) {
    // Multiples of 4 move diagonally, other columns sideways on half of the frames. Each way
    // between 140 and 276 crosses 34 such multiples, so the 34 rows climbed going right are lost
    // again going left. Both ends are multiples of 4, so the picture leaves them at once and vx is
    // not reversed twice.
    if (d.px % 4 == 0) {
        d.px += d.vx;
        d.py -= d.vx;
    } else if (chance(2)) {
        d.px += d.vx;
    }
    if (d.px == 276 || d.px == 140) d.vx = -d.vx;
    putsprite(vpage, d.px, d.py, d);
}

void dessine_actif(const spritetyp& s) {
    if (s.vx >= etat::actif) putspriteclp(vpage, s.px, s.py, s);
}

// Level 2's flyer worth 15; once hit it drops the falling bonus.
void volant15(spritetyp& f, spritetyp& chute) {
    // The chance is drawn only when the flyer is past the left edge. Until it succeeds px goes on
    // falling, and the launch sets it afresh.
    if (f.px >= 0 || !chance(500)) {
        --f.px;
        f.py += hasard(3) - 1;
        if (f.py > 35) f.py = 35;
    } else {
        f.px = 320;
        f.py = 10;
        f.vx = etat::actif;
    }
    if (f.vx >= etat::actif) {
        putspriteclp(vpage, f.px, f.py, f);
    } else if (f.vx == etat::lache) {
        // The bonus appears up to 5 pixels left or 4 right of the flyer and 0 to 9 rows below its
        // top. Going to attente makes the drop happen once.
        chute.px = std::int16_t(f.px + hasard(10) - 5);
        chute.py = std::int16_t(f.py + hasard(10));
        chute.vx = etat::actif;
        f.vx = etat::attente;
    }
}

void chute25(spritetyp& c) {
    if (c.vx < etat::actif) return;
    ++c.py;
    c.px += hasard(3) - 1;
    if (c.py >= 200) c.vx = etat::attente;
}

void volant10(spritetyp& f) {
    // This branch also runs while the flyer waits off screen, so px and py drift on; the launch
    // resets both.
    if (f.px < 320 || !chance(500)) {
        f.px += 2;
        if (f.px > 319) f.vx = etat::attente;
        if (f.px % 8 == 0) --f.py;
    } else {
        f.vx = etat::actif;
        f.py = 40;
        f.px = std::int16_t(-f.dtx);
    }
    dessine_actif(f);
}

void nuage(spritetyp& n, int i) {
    if (n.px < 320 || !chance(5)) {
        // Cloud 1 moves 4 pixels a frame and cloud 4 only one.
        n.px += std::int16_t(5 - i);
        if (n.px > 319) n.vx = etat::attente;
    } else {
        n.px = std::int16_t(-n.dtx);
        n.vx = etat::actif;
    }
    dessine_actif(n);
}

// Kept: the flyers that wait for a chance draw it in every frame, whatever
// their state, so the random sequence stays the original's.
void volant1(spritetyp& f) {
    if (chance(1000) && f.vx == etat::attente) {
        f.vx = etat::actif;
        f.px = 319;
    } else if (f.vx >= etat::actif) {
        if (f.px-- < -f.dtx) f.vx = etat::attente;
        putspriteclp(vpage, f.px, f.py, f);
    }
}

// Level 4's plane, one of two frames, towing one of five banners.
void avion(spritetyp* b) {
    spritetyp& a = b[0];
    if (chance(250) && a.vx == etat::attente) {
        a.vx = etat::actif;
        a.px = 319;
        // Picks one of the banners in elements 2 to 6; it stays the same for the whole flight.
        typaff = word(2 + hasard(5));
    } else if (a.vx >= etat::actif) {
        a.px -= 2;
        // The banner trails behind the plane, so both widths must have left the screen.
        if (a.px < -(a.dtx + b[typaff].dtx)) a.vx = etat::attente;
        putspriteclp(vpage, a.px, a.py, b[ceau % 2]);
        putspriteclp(vpage, std::int16_t(a.px + a.dtx), a.py, b[typaff]);
    }
}

void volant45(spritetyp& f) {
    if (chance(500) && f.vx == etat::attente) {
        f.vx = etat::actif;
        f.px = std::int16_t(-f.dtx);
    } else if (f.vx >= etat::actif) {
        f.px += 4;
        if (f.px >= 320) f.vx = etat::attente;
        putspriteclp(vpage, f.px, f.py, f);
    }
}

void niveau1(spritetyp* c, spritetyp* b) {
    banderoles(c);
    message_tombe(c[hud::message]);
    // Here vx is the step, 1 or -1, which stays below actif, so testbonus cannot hit this object.
    decoration_niveau1(b[0]);
    apparition(&b[1]);
    apparition(&b[2]);
}

void niveau2(spritetyp* c, spritetyp* b, const std::int16_t* sinus) {
    anime(b, 0, 76);
    for (int i = 6; i <= 10; ++i) apparition(&b[i]);
    // Must come before chute25, so that a bonus dropped now starts falling in the same frame.
    volant15(b[3], b[4]);
    chute25(b[4]);
    volant10(b[5]);
    message_tourne(c[hud::message], sinus);
}

void niveau3(spritetyp* c, spritetyp* b, const std::int16_t* sinus) {
    for (int i = 1; i <= 4; ++i) nuage(b[i], i);
    for (int i = 5; i <= 8; ++i) apparition(&b[i]);
    message_tourne(c[hud::message], sinus);
    volant1(b[0]);
}

void niveau4(spritetyp* b) {
    // Goes first: the sky lies behind the plane, and ceau, advanced here, selects the plane's
    // frame in avion.
    anime(b + 8, 0, 0);
    avion(b);
    volant45(b[7]);
    apparition(&b[16]);
}

}  // namespace

void movebonus(spritetyp* c, spritetyp* b, std::int16_t niveau, std::int16_t* sinus) {
    switch (niveau) {
    case 1: niveau1(c, b); break;
    case 2: niveau2(c, b, sinus); break;
    case 3: niveau3(c, b, sinus); break;
    case 4: niveau4(b); break;
    }
}

void testbonus(joueur* j, spritetyp* bonus, spritetyp* c) {
    // Kept: unsigned like the original; nothing left of the screen's edge or
    // above row -2 can be hit. The box lies two rows below the picture.
    const word cx = j->x, cy = j->y;
    const bool dedans = cx >= word(bonus->px) && cx <= word(bonus->px + bonus->dtx) && cy >= word(bonus->py + 2) &&
                        cy <= word(bonus->py + bonus->dty + 1);
    if (!dedans || bonus->vx < etat::actif) return;
    j->score += bonus->vy;
    ++j->bal_tou;
    // The usual outcome of a hit; the cases for 1 and 15 below replace it.
    bonus->vx = etat::attente;
    c[hud::message].py = depart_message;
    switch (bonus->vy) {
    case 1:  // stays in flight and is no hit for the reward
        bonus->vx = etat::actif;
        --j->bal_tou;
        break;
    case 15: bonus->vx = etat::lache; break;
    case 30: j->ammo[1] += 5; break;
    case 50:
        j->arme[0] = 1;
        // Brings the label on screen; level 1's table starts it at -250.
        c[hud::arme].px = 0;
        changecur(1, -17, -11);
        break;
    case 60: j->arme[2] = 1; break;
    case 75:
        j->arme[1] = 1;
        j->ammo[1] += 5;
        break;
    }
}

void affammo(std::int16_t x, std::int16_t y, std::int16_t nb, spritetyp arme, spritetyp ammo) {
    putsprite(vpage, x, y, arme);
    // With dtx = 9 and x = 0 the step is 14, and at most 23 rockets fit, the last ending at 317.
    const int pas = ammo.dtx + 5;
    // Only the rockets that fit on the row are shown.
    for (int i = 0; i < nb && x + i * pas + ammo.dtx <= 320; ++i)
        putsprite(vpage, std::int16_t(x + i * pas), std::int16_t(y + arme.dty + 5), ammo);
}

void banderoles(spritetyp* c) {
    for (int i = hud::banderole1; i <= hud::banderole2; ++i) {
        spritetyp& b = c[i];
        // The first banner goes from -100 to 320 and is then put at passee. The second steps from
        // 319 through odd values, passes over gare and lands on passee, -201, by itself.
        if (b.px > gare) {
            b.px += i == hud::banderole1 ? 2 : -2;
            if (b.px > 319) b.px = passee;
        }
        putspriteclp(vpage, b.px, b.py, b);
    }
}

void recompense(joueur* j, spritetyp* c, word seuil) {
    // The banners park elsewhere after crossing, so this holds once.
    if (j->bal_tou <= seuil || c[hud::banderole1].px != gare) return;
    c[hud::banderole1].px = -100;
    c[hud::banderole2].px = 319;
    j->score += 25;
}

void tirbazooka(joueur* j, marmotte* mar, int nbmar, spritetyp* bonus, std::int16_t* bazouk) {
    // Rockets can be collected before the bazooka, so both are tested. A nonzero *bazouk blocks
    // another shot.
    if (!j->arme[1] || *bazouk != 0 || j->ammo[1] == 0) {
        joue(2);
        return;
    }
    joue(3);
    for (int i = 11; i <= 15; ++i) {
        bonus[i].px = std::int16_t(j->x - bonus[i].dtx / 2);
        bonus[i].py = std::int16_t(j->y - bonus[i].dty / 2);
    }
    *bazouk = 1;
    // The blast has no range: it reaches every marmot whose typspr is below 3, wherever the cursor
    // is.
    for (int i = 0; i < nbmar; ++i)
        if (mar[i].typspr < 3) touche(&mar[i], j);
    --j->ammo[1];
}

void secousse(std::int16_t bazouk) {
    // A row is 80 bytes of vpage; bazouk = 5 shifts by 0 to 4 rows, at most 320 bytes.
    if (bazouk != 0) vpage += word(80 * hasard(bazouk));
}
