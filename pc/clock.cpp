#include "clock.h"

#include "audio_out.h"
#include "host.h"
#include "machine.h"
#include "vga.h"

namespace pc {
namespace {

std::uint64_t now = 0;
std::uint64_t frames = 0;
Host bare;
Host* current = &bare;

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
        current->retrace(frames);
        vga_frame_start();
    }
    // the sound output catches up at frame starts and when the program
    // touches the sound card, not on every step of the clock
    if (dot > now) now = dot;
}

void wait_next_frame() { wait_until((frames + 1) * dots_per_frame); }

void clock_reset() {
    now = 0;
    frames = 0;
}

std::uint64_t now_ns() { return dots_to_ns(now); }
std::uint64_t frame_count() { return frames; }

void set_host(Host* host) { current = host ? host : &bare; }
Host& host() { return *current; }

}  // namespace pc
