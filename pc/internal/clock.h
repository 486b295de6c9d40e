// The machine's one clock, in the dots of pc/machine/machine.h.
#pragma once
#include <cstdint>

#include "pc/internal/guard.h"
#include "pc/machine/machine.h"

namespace pc {

std::uint64_t clock_dots();
// Time passes: every retrace on the way is delivered (latch, host, audio).
void wait_until(std::uint64_t dot);
void wait_next_frame();
void clock_reset();

}  // namespace pc
