// The targets: marmots that rise from their holes, and the two small
// animations the levels share, the pop-up of a bonus and the explosion.
#pragma once
#include <cstdint>

#include "game/joueur.h"
#include "modexlib/modexlib.h"

struct marmotte {
    std::int16_t x;      // left edge, fixed
    std::int16_t y;      // top edge this frame
    std::int16_t cache;  // rest line: top edge in the hole, lowest line that hits
    std::int16_t t;      // frame of the appearance, 0 = waiting in the hole
    byte typspr;         // picture: kind, or kind + 3 once hit
    byte sprbase;        // kind 0 to 2
};

// One frame of a marmot: d1 ends the rise, d2 starts the descent, d3 ends
// the appearance.
void movemarmotte(marmotte* m, spritetyp* monstre, std::int16_t d1, std::int16_t d2, std::int16_t d3);
// One shot at a marmot, at the cursor held in j.
void testmarmotte(marmotte* m, joueur* j, spritetyp* monstre);
// Counts a marmot as hit: its points, its hit picture, a hit for the reward.
void touche(marmotte* m, joueur* j);
// A bonus picture that pops up now and then for 30 frames.
void apparition(spritetyp* b);
// One frame of the five-picture explosion s[debut..debut+4].
void explosion(std::int16_t debut, word nbimg, std::int16_t* bazouk, spritetyp* s);
