// The levels, and the pieces of the frame shape they share.
#pragma once
#include <cstdint>

#include "game/joueur.h"
#include "game/marmotte.h"
#include "modexlib/modexlib.h"
#include "shell/options.h"

// Level 1: sixty seconds of snowy daybreak; returns the score.
word niv1(options o);
// Levels 2 to 4 go on from the score sc: the lake, the storm, the airfield.
word niv2(options o, word sc);
word niv3(options o, word sc);
word niv4(options o, word sc);

// The frame loop runs while the quit buttons are not all pressed and less
// than 60 seconds of calendar time have passed.
bool encore(const joueur& j, const options& o, long start, long end);
// The frame's buttons hold every bit of the mask.
bool appuye(const joueur& j, byte masque);
// The debug overlay at x = 0: frames per second, frames, free far memory in
// KB, hits, seconds.
void affdebug(const joueur& j, word nbimage, long start, long end, spritetyp* chiffre);
// Levels 2 and 4 once the bazooka is held: the bazooka and its rockets, and
// the explosion while it runs.
void affbazooka(joueur& j, spritetyp* chiffre, spritetyp* bonus, std::int16_t* bazouk, word nbimage);
// The last frame stays 500 ms on screen, then the level's sounds go.
void finniveau();
