// The machine's own sound output: with no real device, the pull runs as the
// virtual clock passes, block by block.
#pragma once
#include "pc/internal/guard.h"

namespace pc {

void audio_catch_up();

}  // namespace pc
