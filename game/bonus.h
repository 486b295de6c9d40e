// Bonus objects, the weapons they give, and the HUD animations around them:
// the bonus message, the reward banners, the ammunition row, the bazooka.
#pragma once
#include <cstdint>

#include "game/joueur.h"
#include "game/marmotte.h"
#include "modexlib/modexlib.h"

// Kept: for the whole run, never reset per level: the water and sky frame
// counter and frame, and the banner of the level-4 plane.
extern word ceau;
extern word typeau;
extern word typaff;

// One frame of the level's flying, falling and popping objects.
void movebonus(spritetyp* c, spritetyp* b, std::int16_t niveau, std::int16_t* sinus);
// One shot at a bonus object and its effect.
void testbonus(joueur* j, spritetyp* bonus, spritetyp* c);
// The weapon picture and a row of nb ammunition pictures below it.
void affammo(std::int16_t x, std::int16_t y, std::int16_t nb, spritetyp arme, spritetyp ammo);
// The two reward banners, HUD elements 12 and 13, one frame.
void banderoles(spritetyp* c);
// The reward, once per level: more than seuil hits start the banners.
void recompense(joueur* j, spritetyp* c, word seuil);
// A shot with the bazooka if it can fire, else the plain shot sound. The
// explosion pictures are bonus 11 to 15.
void tirbazooka(joueur* j, marmotte* mar, int nbmar, spritetyp* bonus, std::int16_t* bazouk);
// Just before the flip: the shown page moves down up to bazouk - 1 rows.
void secousse(std::int16_t bazouk);
