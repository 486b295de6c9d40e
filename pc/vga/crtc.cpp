// CRT Controller, ports 3D4h (index) / 3D5h (data), and Input Status 1 at
// 3DAh, which follows the beam over the frame clock.
#include <algorithm>
#include <array>

#include "pc/internal/clock.h"
#include "pc/vga/vga.h"

namespace pc {
namespace {

// Scan lines counted from the start of the vertical retrace, which lasts two
// lines; the 400 displayed lines follow the blanking, 640 dots of each line
// are displayed.
constexpr std::uint64_t retrace_lines = 2;
constexpr std::uint64_t first_display_line = 37;
constexpr std::uint64_t display_lines = 400;
constexpr std::uint64_t display_dots = 640;

// Input Status 1 over one frame, cut where it changes: the retrace, the
// blanking down to the first displayed line, then each displayed line's
// 640 dots and its horizontal blanking; the last blanking runs to the next
// retrace.
constexpr std::array<StatusSegment, status_segments + 1> make_status_table() {
    std::array<StatusSegment, status_segments + 1> t{};
    t[0] = {0, 0x09};  // bit 3: vertical retrace; bit 0: not in the displayed area
    t[1] = {std::uint32_t(retrace_lines * dots_per_line), 0x01};
    for (std::uint64_t l = 0; l < display_lines; ++l) {
        std::uint64_t line_start = (first_display_line + l) * dots_per_line;
        t[2 + 2 * l] = {std::uint32_t(line_start), 0x00};
        t[3 + 2 * l] = {std::uint32_t(line_start + display_dots), 0x01};
    }
    t[status_segments] = {std::uint32_t(dots_per_frame), 0x09};  // the next frame's retrace
    return t;
}

// The displayed scan line the beam is on: -1 before the first, 400 after
// the last.
int scan_line_now() {
    std::uint64_t line = clock_dots() % dots_per_frame / dots_per_line;
    if (line < first_display_line) return -1;
    return int(std::min(line - first_display_line, display_lines));
}

}  // namespace

const std::array<StatusSegment, status_segments + 1> status_table = make_status_table();

int status_segment_at(std::uint64_t in_frame) {
    std::uint64_t line = in_frame / dots_per_line;
    if (line < retrace_lines) return 0;
    if (line < first_display_line) return 1;
    if (line >= first_display_line + display_lines) return status_segments - 1;
    bool blanking = in_frame % dots_per_line >= display_dots;
    return int(2 + 2 * (line - first_display_line) + blanking);
}

void crtc_write(byte value) {
    picture_changed();
    byte index = vga.crtc_index;
    if (index >= sizeof vga.crtc) return;
    // 11h bit 7 protects registers 0 to 7 (except the line compare bit of 07h)
    bool protect = vga.crtc[crtc_vretrace_end] & 0x80;
    if (protect && index <= 0x07) {
        if (index == 0x07) vga.crtc[0x07] = (vga.crtc[0x07] & ~0x10) | (value & 0x10);
        return;
    }
    vga.crtc[index] = value;
    if (index == crtc_hretrace_start) {
        // takes effect from the next scan line
        vga.retrace_start_changes.push_back({scan_line_now() + 1, value});
    }
}

void vga_frame_start() {
    word start = word(vga.crtc[crtc_start_high] << 8 | vga.crtc[crtc_start_low]);
    byte retrace_start = vga.crtc[crtc_hretrace_start];
    if (start != vga.start_latched || retrace_start != vga.retrace_start_at_frame || !vga.retrace_start_changes.empty())
        picture_changed();
    vga.start_latched = start;
    vga.retrace_start_at_frame = retrace_start;
    vga.retrace_start_changes.clear();
}

}  // namespace pc
