#include "pc/internal/clock.h"

#include "pc/internal/audio_out.h"
#include "pc/internal/ipx.h"
#include "pc/internal/vga.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"

namespace pc {
namespace {

std::uint64_t now = 0;
std::uint64_t frames = 0;

}  // namespace

std::uint64_t clock_dots() { return now; }

std::uint64_t ns_to_dots(std::uint64_t ns) {
    return std::uint64_t((unsigned __int128)ns * dot_hz / 1000000000u);
}

std::uint64_t dots_to_ns(std::uint64_t dots) {
    return std::uint64_t((unsigned __int128)dots * 1000000000u / dot_hz);
}

void wait_until(std::uint64_t dot) {
    while ((frames + 1) * dots_per_frame <= dot) {
        now = (frames + 1) * dots_per_frame;
        ++frames;
        audio_catch_up();
        host().retrace(frames);
        vga_frame_start();
    }
    if (dot > now) now = dot;
    audio_catch_up();
    ipx_interrupt();
}

void wait_next_frame() { wait_until((frames + 1) * dots_per_frame); }

void clock_reset() {
    now = 0;
    frames = 0;
}

std::uint64_t now_ns() { return dots_to_ns(now); }
std::uint64_t frame_count() { return frames; }

}  // namespace pc
