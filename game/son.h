// Starting a sound of the level's set: slot k on voice k, not looping.
#pragma once
#include "pc/smix.h"
#include "shell/sounds.h"

inline void joue(int k) {
    if (dspversion) start_sound(sample[k], k, 0);
}
