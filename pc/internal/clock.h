// The machine's one clock, in the dots of pc/machine/machine.h.
#pragma once
#include <cstdint>

#include "pc/internal/guard.h"
#include "pc/machine/machine.h"

namespace pc {

// The clock itself, inline for the busy waits that step it a segment of
// the beam at a time.
struct ClockState {
    std::uint64_t now = 0;
    std::uint64_t next_frame = dots_per_frame;  // the start of frame frames + 1
    std::uint64_t frames = 0;
};
extern ClockState clock_state;

// The network card's interrupt time (the IPX driver's): sends complete and
// received packets go into the posted listen blocks.
void ipx_interrupt();
// True once the driver's link is up: until then an interrupt has nothing to
// do, and the busy waits skip the call.
extern bool ipx_running;

inline std::uint64_t clock_dots() { return clock_state.now; }
// Every retrace up to 'dot' is delivered (latch, host, audio).
void deliver_frames(std::uint64_t dot);
// Time passes: every retrace on the way is delivered, then the network
// card's interrupt runs.
inline void wait_until(std::uint64_t dot) {
    if (dot >= clock_state.next_frame) deliver_frames(dot);
    if (dot > clock_state.now) clock_state.now = dot;
    if (ipx_running) ipx_interrupt();
}
void wait_next_frame();
void clock_reset();

}  // namespace pc
