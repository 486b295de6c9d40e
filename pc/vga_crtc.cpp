// CRT Controller, ports 3D4h (index) / 3D5h (data), and Input Status 1 at
// 3DAh, which follows the beam over the frame clock.
#include <algorithm>

#include "pc/internal/clock.h"
#include "pc/internal/vga.h"

namespace pc {
namespace {

// Scan lines counted from the start of the vertical retrace, which lasts two
// lines; the 400 displayed lines follow the blanking, 640 dots of each line
// are displayed.
constexpr std::uint64_t retrace_lines = 2;
constexpr std::uint64_t first_display_line = 37;
constexpr std::uint64_t display_lines = 400;
constexpr std::uint64_t display_dots = 640;

byte status_at(std::uint64_t dot) {
    std::uint64_t in_frame = dot % dots_per_frame;
    std::uint64_t line = in_frame / dots_per_line;
    std::uint64_t x = in_frame % dots_per_line;
    bool displaying = line >= first_display_line && line < first_display_line + display_lines &&
                      x < display_dots;
    byte status = displaying ? 0x00 : 0x01;  // bit 0: not in the displayed area
    if (line < retrace_lines) status |= 0x08;  // bit 3: vertical retrace
    return status;
}

// The displayed scan line the beam is on: -1 before the first, 400 after
// the last.
int scan_line_now() {
    std::uint64_t line = clock_dots() % dots_per_frame / dots_per_line;
    if (line < first_display_line) return -1;
    return int(std::min(line - first_display_line, display_lines));
}

}  // namespace

byte input_status() { return status_at(clock_dots()); }

// Straight to the next edge: the end of the retrace, the first displayed
// line, the end of a line's displayed dots, the next displayed line, or the
// next retrace.
std::uint64_t input_status_change(std::uint64_t dot) {
    std::uint64_t frame_start = dot - dot % dots_per_frame;
    std::uint64_t line = (dot - frame_start) / dots_per_line;
    std::uint64_t line_start = frame_start + line * dots_per_line;
    if (line < retrace_lines) return frame_start + retrace_lines * dots_per_line;
    if (line < first_display_line) return frame_start + first_display_line * dots_per_line;
    if (line < first_display_line + display_lines) {
        if (dot - line_start < display_dots) return line_start + display_dots;
        if (line + 1 < first_display_line + display_lines) return line_start + dots_per_line;
    }
    return frame_start + dots_per_frame;
}

void crtc_write(byte value) {
    byte index = vga.crtc_index;
    if (index >= sizeof vga.crtc) return;
    // 11h bit 7 protects registers 0 to 7 (except the line compare bit of 07h)
    bool protect = vga.crtc[crtc_vretrace_end] & 0x80;
    if (protect && index <= 0x07) {
        if (index == 0x07) vga.crtc[0x07] = (vga.crtc[0x07] & ~0x10) | (value & 0x10);
        return;
    }
    vga.crtc[index] = value;
    if (index == crtc_retrace_start) {
        // takes effect from the next scan line
        vga.retrace_start_changes.push_back({scan_line_now() + 1, value});
    }
}

void vga_frame_start() {
    vga.start_latched = word(vga.crtc[crtc_start_high] << 8 | vga.crtc[crtc_start_low]);
    vga.retrace_start_at_frame = vga.crtc[crtc_retrace_start];
    vga.retrace_start_changes.clear();
}

}  // namespace pc
