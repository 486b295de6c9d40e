// The machine's one clock, counted in dots of the VGA's 25.175 MHz dot clock
// so that scan lines and frames fall on whole numbers: 800 dots a line, 449
// lines a frame, 70.086 frames a second. Frame n starts at the start of its
// vertical retrace, at dot n * dots_per_frame.
#pragma once
#include <cstdint>

namespace pc {

constexpr std::uint64_t dot_hz = 25175000;
constexpr std::uint64_t dots_per_line = 800;
constexpr std::uint64_t lines_per_frame = 449;
constexpr std::uint64_t dots_per_frame = dots_per_line * lines_per_frame;

// The clock itself, inline for the busy waits that step it a segment of
// the beam at a time.
struct ClockState {
    std::uint64_t now = 0;
    std::uint64_t next_frame = dots_per_frame;  // the start of frame frames + 1
    std::uint64_t frames = 0;
};
extern ClockState clock_state;

inline std::uint64_t clock_dots() { return clock_state.now; }
std::uint64_t ns_to_dots(std::uint64_t ns);
std::uint64_t dots_to_ns(std::uint64_t dots);
// Every retrace up to 'dot' is delivered (latch, host, audio).
void deliver_frames(std::uint64_t dot);
// Time passes: every retrace on the way is delivered.
inline void wait_until(std::uint64_t dot) {
    if (dot >= clock_state.next_frame) deliver_frames(dot);
    if (dot > clock_state.now) clock_state.now = dot;
}
void wait_next_frame();
void clock_reset();

}  // namespace pc
