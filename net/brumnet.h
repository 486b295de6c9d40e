// The network program: the lobby, the match and the entry.
#pragma once
#include <cstdint>

#include "modexlib/modexlib.h"
#include "shell/options.h"

// ---- the lobby ----
extern std::int16_t nbplayer;  // distinct names known, the local one included
extern char tabnom[4][14];

void initnivipx(byte n);
void getstr(spritetyp* alpha, std::int16_t x, std::int16_t y, char* s);

// ---- the match and the entry ----
// A received record the match can use: slot, animal and hole inside their
// tables (4, 4 and 7 entries). Others are dropped.
struct joueur;
bool record_valide(const joueur& r);
void nivipx(options o);
int brumnet_main(int argc, char** argv);
