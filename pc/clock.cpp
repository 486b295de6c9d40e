#include "pc/internal/clock.h"

#include "pc/internal/audio_out.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"
#include "pc/vga/vga.h"

namespace pc {

ClockState clock_state;

std::uint64_t ns_to_dots(std::uint64_t ns) { return std::uint64_t((unsigned __int128)ns * dot_hz / 1000000000u); }

std::uint64_t dots_to_ns(std::uint64_t dots) { return std::uint64_t((unsigned __int128)dots * 1000000000u / dot_hz); }

// The sound output catches up here and when the program touches the sound
// card, not on every step of the clock.
void deliver_frames(std::uint64_t dot) {
    ClockState& c = clock_state;
    while (c.next_frame <= dot) {
        c.now = c.next_frame;
        c.next_frame += dots_per_frame;
        ++c.frames;
        audio_catch_up();
        host().retrace(c.frames);
        vga_frame_start();
    }
}

void wait_next_frame() { wait_until(clock_state.next_frame); }

void clock_reset() { clock_state = ClockState{}; }

std::uint64_t now_ns() { return dots_to_ns(clock_state.now); }
std::uint64_t frame_count() { return clock_state.frames; }

}  // namespace pc
