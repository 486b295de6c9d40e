// The levels, and the pieces of the frame shape they share.
#pragma once
#include <cstdint>

#include "game/joueur.h"
#include "modexlib/modexlib.h"
#include "shell/options.h"

// Level 1: sixty seconds of snowy daybreak; returns the score.
word niv1(options o);

// The frame loop runs while the quit buttons are not all pressed and less
// than 60 seconds of calendar time have passed.
bool encore(const joueur& j, const options& o, long start, long end);
// The frame's buttons hold every bit of the mask.
bool appuye(const joueur& j, byte masque);
// The debug overlay at x = 0: frames per second, frames, free far memory in
// KB, hits, seconds.
void affdebug(const joueur& j, word nbimage, long start, long end, spritetyp* chiffre);
void liberer(spritetyp* s, int n);
// The last frame stays 500 ms on screen, then the level's sounds go.
void finniveau();
