// The picture the card shows: the CRTC scans memory from the start address
// it took at the last retrace, a row every Offset words, in the addressing
// the Underline and Mode Control registers choose; CRTC 04h moves scan lines
// sideways. The text screen is drawn from B800h with the 8x16 font.
#include <array>
#include <cstring>

#include "pc/internal/conventional.h"
#include "pc/machine/machine.h"
#include "pc/regs.h"
#include "pc/vga/picture_lines.h"
#include "pc/vga/text_font.h"
#include "pc/vga/vga.h"

namespace pc {
namespace {

// CRTC 04h line by line over the frame being scanned. The changes are in
// time order, so in order of their first line: a cursor walks them.
class RetraceStartByLine {
public:
    byte at(int line) {
        const auto& changes = vga.retrace_start_changes;
        while (next < changes.size() && changes[next].first <= line) value = changes[next++].second;
        return value;
    }

private:
    byte value = vga.retrace_start_at_frame;
    std::size_t next = 0;
};

// One displayed line moved dx pixels left, each pixel read on its own.
template <class Pixel, class Colour>
void draw_shifted_line(Pixel* line, int w, word row, int dx, int address_shift, Colour colour) {
    for (int x = 0; x < w; ++x) {
        int sx = x + dx;
        byte index = 0;
        if (sx >= 0 && sx < w) {
            word address = word(word(row + sx / 4) << address_shift);
            index = vga.planes[sx & 3][address];
        }
        line[x] = colour(index);
    }
}

// The common line: byte addressing, unshifted, not wrapping, a multiple of
// 32 pixels wide. Each address holds four pixels, one in each plane; eight
// addresses of a plane are read at once.
template <class Pixel, class Colour>
void draw_plain_line(Pixel* line, int w, word row, Colour colour) {
    for (int i = 0; i < w / 4; i += 8, line += 32) {
        std::uint64_t q0, q1, q2, q3;
        std::memcpy(&q0, vga.planes[0] + row + i, 8);
        std::memcpy(&q1, vga.planes[1] + row + i, 8);
        std::memcpy(&q2, vga.planes[2] + row + i, 8);
        std::memcpy(&q3, vga.planes[3] + row + i, 8);
        for (int k = 0; k < 8; k += 2, q0 >>= 16, q1 >>= 16, q2 >>= 16, q3 >>= 16) {
            line[4 * k] = colour(byte(q0));
            line[4 * k + 1] = colour(byte(q1));
            line[4 * k + 2] = colour(byte(q2));
            line[4 * k + 3] = colour(byte(q3));
            line[4 * k + 4] = colour(byte(q0 >> 8));
            line[4 * k + 5] = colour(byte(q1 >> 8));
            line[4 * k + 6] = colour(byte(q2 >> 8));
            line[4 * k + 7] = colour(byte(q3 >> 8));
        }
    }
}

// How draw_graphics draws its common lines: the plain line, unless the
// caller hands in one that draws the same (displayed_rgb32's vector line).
template <class Pixel, class Colour>
struct PlainLine {
    Colour colour;
    void operator()(Pixel* line, int w, word row) const { draw_plain_line(line, w, row, colour); }
};

template <class Pixel, class Colour, class Line>
void draw_graphics(Pixel* out, int w, int h, Colour colour, Line plain_line) {
    int address_shift = (vga.crtc[crtc_underline] & 0x40)      ? 2   // double-word
                        : (vga.crtc[crtc_mode_control] & 0x40) ? 0   // byte
                                                               : 1;  // word
    word row = vga.start_latched;
    word stride = word(vga.crtc[crtc_offset] * 2);
    RetraceStartByLine shifts;
    for (int y = 0; y < h; ++y, row = word(row + stride)) {
        // one character clock later moves the line four pixels left
        int dx = (shifts.at(y * vga.shape.scans_per_row) - vga.shape.retrace_start) * 4;
        Pixel* line = out + std::size_t(y) * w;
        if (dx == 0 && address_shift == 0 && w % 32 == 0 && row + w / 4 <= 0x10000) {
            plain_line(line, w, row);
        } else {
            draw_shifted_line(line, w, row, dx, address_shift, colour);
        }
    }
}

// The cursor: scan lines 0Ah to 0Bh of its cell in the cell's colour,
// blinking every 8 frames; 0Ah bit 5 turns it off.
template <class Pixel, class Colour>
void draw_cursor(Pixel* out, int w, Colour colour) {
    if ((vga.crtc[crtc_cursor_start] & 0x20) || frame_count() / 8 % 2) return;
    int at = (vga.crtc[crtc_cursor_high] << 8 | vga.crtc[crtc_cursor_low]) - vga.start_latched;
    if (at < 0 || at >= 80 * 25) return;
    byte attribute = MK_FP(text_seg, word(vga.start_latched * 2))[2 * at + 1];
    int first = vga.crtc[crtc_cursor_start] & 0x1F, last = vga.crtc[crtc_cursor_end] & 0x1F;
    for (int gy = first; gy <= last && gy < glyph_height; ++gy)
        for (int gx = 0; gx < 8; ++gx)
            out[(at / 80 * glyph_height + gy) * w + at % 80 * 8 + gx] = colour(text_colours[attribute & 0x0F]);
}

// Every pixel of the 80 by 25 cells.
template <class Pixel, class Colour>
void draw_text(Pixel* out, int w, Colour colour) {
    const byte* cells = MK_FP(text_seg, word(vga.start_latched * 2));
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            const byte* cell = cells + 2 * (row * 80 + col);
            const byte* g = glyph(cell[0]);
            Pixel fg = colour(text_colours[cell[1] & 0x0F]), bg = colour(text_colours[cell[1] >> 4 & 0x07]);
            for (int gy = 0; gy < glyph_height; ++gy) {
                Pixel* line = &out[(row * glyph_height + gy) * w + col * 8];
                for (int gx = 0; gx < 8; ++gx) line[gx] = (g[gy] >> (7 - gx) & 1) ? fg : bg;
            }
        }
    }
}

// The whole picture, each palette index through 'colour'.
template <class Pixel, class Colour, class Line>
void draw(std::vector<Pixel>& out, int& w, int& h, Colour colour, Line plain_line) {
    w = vga.shape.width;
    h = vga.shape.height;
    out.resize(std::size_t(w) * h);
    if (vga.shape.mode == VideoMode::text80x25) {
        draw_text(out.data(), w, colour);
        draw_cursor(out.data(), w, colour);
    } else {
        draw_graphics(out.data(), w, h, colour, plain_line);
    }
}

template <class Pixel, class Colour>
void draw(std::vector<Pixel>& out, int& w, int& h, Colour colour) {
    draw(out, w, h, colour, PlainLine<Pixel, Colour>{colour});
}

}  // namespace

void displayed(std::vector<byte>& indices, int& w, int& h) {
    draw(indices, w, h, [](byte index) { return index; });
}

std::array<std::uint32_t, 256> displayed_colours() {
    bool screen_off = vga.sc[sc_clocking_mode] & 0x20;
    std::array<std::uint32_t, 256> colours;
    for (int i = 0; i < 256; ++i) {
        // 6-bit components to 8 bits, the top bits repeated below
        auto c = [&](int k) { return std::uint32_t(vga.dac[3 * i + k] << 2 | vga.dac[3 * i + k] >> 4); };
        colours[i] = screen_off ? 0 : c(0) << 16 | c(1) << 8 | c(2);
    }
    return colours;
}

void displayed_rgb32(std::vector<std::uint32_t>& rgb, int& w, int& h) {
    const std::array<std::uint32_t, 256> colours = displayed_colours();
    // Hidden from the optimiser, so that the look-ups stay scalar loads:
    // building vector stores out of them is slower.
    const std::uint32_t* table = colours.data();
    asm("" : "+r"(table));
    auto colour = [table](byte index) { return table[index]; };
    const VectorLine vector = vector_line();
    if (!vector) {
        draw(rgb, w, h, colour);
        return;
    }
    ComponentTables tables;
    for (int i = 0; i < 256; ++i) {
        tables.blue[i] = byte(colours[i]);
        tables.green[i] = byte(colours[i] >> 8);
        tables.red[i] = byte(colours[i] >> 16);
    }
    draw(rgb, w, h, colour, [&](std::uint32_t* line, int width, word row) {
        if (width % 64 == 0) {
            vector(line, width, row, tables);
        } else {
            draw_plain_line(line, width, row, colour);
        }
    });
}

std::uint64_t picture_changes = 0;

std::uint64_t picture_version() {
    if (vga.shape.mode == VideoMode::text80x25) picture_changed();
    return picture_changes;
}

// The caller writes through the pointer.
byte* plane(int p) {
    picture_changed();
    take_latches(0x0F);
    return vga.planes[p & 3];
}
byte* dac() {
    picture_changed();
    return vga.dac;
}

}  // namespace pc
