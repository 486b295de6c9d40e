// The game's sound service: one sound set at a time in eight slots, started
// by slot with a voice identifier and a loop flag.
#pragma once
#include "pc/smix.h"
#include "pc/types.h"

extern SOUND* sample[8];
extern const char* sound_key[7];
extern int nbsound;
extern const int numsounds[6];  // sounds per set, sets 1 to 6

void initsounds();
void loadsounds(byte niveau);
void ourexitproc();
void reinitsounds();
void shutdownsounds();
