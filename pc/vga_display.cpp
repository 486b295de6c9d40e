// The picture the card shows: the CRTC scans memory from the start address
// it took at the last retrace, a row every Offset words, in the addressing
// the Underline and Mode Control registers choose; CRTC 04h moves scan lines
// sideways. The text screen is drawn from B800h with the 8x16 font.
#include <algorithm>

#include "conventional.h"
#include "machine.h"
#include "regs.h"
#include "text_font.h"
#include "vga.h"

namespace pc {
namespace {

// The DAC entries the attribute controller gives the 16 text colours.
constexpr byte text_colours[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// CRTC 04h in effect on each displayed scan line of the frame being scanned.
std::vector<byte> retrace_start_by_line(int lines) {
    std::vector<byte> by_line(lines, vga.retrace_start_at_frame);
    for (auto [from, value] : vga.retrace_start_changes)
        for (int l = std::max(from, 0); l < lines; ++l) by_line[l] = value;
    return by_line;
}

void draw_graphics(std::vector<byte>& out, int w, int h) {
    int address_shift = (vga.crtc[crtc_underline] & 0x40) ? 2      // double-word
                        : (vga.crtc[crtc_mode_control] & 0x40) ? 0  // byte
                                                                  : 1;  // word
    word row = vga.start_latched;
    word stride = word(vga.crtc[crtc_offset] * 2);
    auto shifts = retrace_start_by_line(h * vga.shape.scans_per_row);
    for (int y = 0; y < h; ++y, row = word(row + stride)) {
        // one character clock later moves the line four pixels left
        int dx = (shifts[y * vga.shape.scans_per_row] - vga.shape.retrace_start) * 4;
        for (int x = 0; x < w; ++x) {
            int sx = x + dx;
            byte index = 0;
            if (sx >= 0 && sx < w) {
                word address = word(word(row + sx / 4) << address_shift);
                index = vga.planes[sx & 3][address];
            }
            out[y * w + x] = index;
        }
    }
}

// The cursor: scan lines 0Ah to 0Bh of its cell in the cell's colour,
// blinking every 8 frames; 0Ah bit 5 turns it off.
void draw_cursor(std::vector<byte>& out, int w) {
    if ((vga.crtc[crtc_cursor_start] & 0x20) || frame_count() / 8 % 2) return;
    int at = (vga.crtc[crtc_cursor_high] << 8 | vga.crtc[crtc_cursor_low]) - vga.start_latched;
    if (at < 0 || at >= 80 * 25) return;
    byte attribute = MK_FP(text_seg, word(vga.start_latched * 2))[2 * at + 1];
    int first = vga.crtc[crtc_cursor_start] & 0x1F, last = vga.crtc[crtc_cursor_end] & 0x1F;
    for (int gy = first; gy <= last && gy < glyph_height; ++gy)
        for (int gx = 0; gx < 8; ++gx)
            out[(at / 80 * glyph_height + gy) * w + at % 80 * 8 + gx] = text_colours[attribute & 0x0F];
}

void draw_text(std::vector<byte>& out, int w) {
    const byte* cells = MK_FP(text_seg, word(vga.start_latched * 2));
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            const byte* cell = cells + 2 * (row * 80 + col);
            const byte* g = glyph(cell[0]);
            byte fg = text_colours[cell[1] & 0x0F], bg = text_colours[cell[1] >> 4 & 0x07];
            for (int gy = 0; gy < glyph_height; ++gy) {
                byte* line = &out[(row * glyph_height + gy) * w + col * 8];
                for (int gx = 0; gx < 8; ++gx) line[gx] = (g[gy] >> (7 - gx) & 1) ? fg : bg;
            }
        }
    }
}

}  // namespace

void displayed(std::vector<byte>& indices, int& w, int& h) {
    w = vga.shape.width;
    h = vga.shape.height;
    indices.assign(std::size_t(w) * h, 0);
    if (vga.shape.mode == VideoMode::text80x25) {
        draw_text(indices, w);
        draw_cursor(indices, w);
    } else {
        draw_graphics(indices, w, h);
    }
}

void to_rgb32(const std::vector<byte>& indices, std::vector<std::uint32_t>& rgb) {
    rgb.resize(indices.size());
    bool screen_off = vga.seq[seq_clocking] & 0x20;
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        // 6-bit components to 8 bits, the top bits repeated below
        auto c = [&](int k) { return std::uint32_t(vga.dac[3 * i + k] << 2 | vga.dac[3 * i + k] >> 4); };
        colours[i] = screen_off ? 0 : c(0) << 16 | c(1) << 8 | c(2);
    }
    for (std::size_t i = 0; i < indices.size(); ++i) rgb[i] = colours[indices[i]];
}

byte* plane(int p) { return vga.planes[p & 3]; }
byte* dac() { return vga.dac; }

}  // namespace pc
