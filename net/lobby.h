// The lobby: the name, the animal, and the search for the other players.
#pragma once
#include <cstdint>

#include "modexlib/modexlib.h"

extern std::int16_t nbplayer;  // distinct names known, the local one included
extern char tabnom[4][14];

void initnivipx(byte n);
void getstr(spritetyp* alpha, std::int16_t x, std::int16_t y, char* s);
