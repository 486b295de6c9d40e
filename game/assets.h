// The loaders of a level's pictures, driven by the tables of leveldata.h.
#pragma once
#include <cstdint>

#include "game/marmotte.h"
#include "modexlib/modexlib.h"

// Marmot pictures, scenery, marmot records, sun and bonuses of level 1 to 4,
// or the match (99). Arrays a level does not use may be null.
void loadmon(spritetyp* monstre, spritetyp* decor, marmotte* mar, spritetyp* soleil, spritetyp* bonus,
             std::int16_t niveau);
// Digits and HUD pictures of level 1 to 4.
void loadchiffres(spritetyp* c, std::int16_t niveau);
// Loads a sheet from dossier_pcx.
void loadsheet(const char* nom);
// The game's pictures are in ..\pcx\; the network program's entry sets ""
// before anything runs, since it opens them by bare name in its working
// directory.
extern const char* dossier_pcx;
