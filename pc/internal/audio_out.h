// The machine's own sound output: with no real device, the pull runs as the
// virtual clock passes, block by block. The clock catches it up at each frame
// start; the sound card catches it up before anything the mixing depends on
// changes, so that every block due before the change is mixed as it was.
#pragma once
#include "pc/internal/guard.h"

namespace pc {

void audio_catch_up();

}  // namespace pc
