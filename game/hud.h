// The head-up display and the bitmap text: four-digit numbers in the
// level's digit font, strings in the 7 by 7 letter font.
#pragma once
#include <cstdint>

#include "game/joueur.h"
#include "modexlib/modexlib.h"

// n as four digits with leading zeros; values outside 0..9999 are clamped.
void affnb(std::int16_t x, std::int16_t y, std::int16_t n, spritetyp* c);
// The score label and the player's score in the upper right corner.
void affscore(joueur* j, spritetyp* c);

constexpr int nb_glyphes = 43;
void loadalpha(spritetyp* a);
void putalpha(spritetyp* a, std::int16_t x, std::int16_t y, byte c);
void putstr(spritetyp* a, std::int16_t x, std::int16_t y, const char* s);
