// What the video BIOS loads into the card for the modes the programs set,
// and the card's state at power-on.
#include <cstring>

#include "pc/internal/conventional.h"
#include "pc/vga/vga.h"

namespace pc {

Vga vga;

namespace {

struct ModeTable {
    ModeShape shape;
    byte sc[5];
    byte crtc[25];
    byte gc[9];
};

constexpr ModeTable text_mode = {
    {VideoMode::text80x25, 640, 400, 1, 0x55},
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
};

constexpr ModeTable mode_13h = {
    {VideoMode::mode13h, 320, 200, 2, 0x54},
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
};

// The 640 by 400 mode: mode 13h's setup with 160 bytes a line, single scanned.
constexpr ModeTable mode_100h = {
    {VideoMode::vbe100h, 640, 400, 1, 0x54},
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x50, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
};

const ModeTable& table(VideoMode mode) {
    switch (mode) {
    case VideoMode::mode13h: return mode_13h;
    case VideoMode::vbe100h: return mode_100h;
    default: return text_mode;
    }
}

void set_entry(int i, byte r, byte g, byte b) {
    vga.dac[3 * i] = r;
    vga.dac[3 * i + 1] = g;
    vga.dac[3 * i + 2] = b;
}

// The 64 colours of the EGA: two bits per component (rgbRGB).
void ega_colour(int i, int slot) {
    auto level = [&](int hi, int lo) { return byte(42 * (i >> hi & 1) + 21 * (i >> lo & 1)); };
    set_entry(slot, level(2, 5), level(1, 4), level(0, 3));
}

// The 24 hues of one brightness and saturation, from blue round to blue.
void hue_ring(int first, byte high, byte low) {
    byte step[5];
    for (int k = 0; k < 5; ++k) step[k] = byte(low + ((high - low) * k + 2) / 4);
    for (int k = 0; k < 24; ++k) {
        int side = k / 4, s = k % 4;
        byte up = step[s], down = step[4 - s];
        byte c[3][6] = {
            {up, high, high, down, low, low},  // red rises, holds, falls
            {low, low, up, high, high, down},  // green
            {high, down, low, low, up, high},  // blue
        };
        set_entry(first + k, c[0][side], c[1][side], c[2][side]);
    }
}

void load_palette(VideoMode mode) {
    if (mode == VideoMode::text80x25) {
        for (int i = 0; i < 64; ++i) ega_colour(i, i);
        return;
    }
    // 16 colours of the text screen, 16 greys, 9 hue rings, 8 black
    for (int i = 0; i < 16; ++i) ega_colour(text_colours[i], i);
    static constexpr byte greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) set_entry(16 + i, greys[i], greys[i], greys[i]);
    static constexpr byte rings[9][2] = {{63, 0},  {63, 31}, {63, 45}, {28, 0}, {28, 14},
                                         {28, 20}, {16, 0},  {16, 8},  {16, 11}};
    for (int r = 0; r < 9; ++r) hue_ring(32 + 24 * r, rings[r][0], rings[r][1]);
    for (int i = 248; i < 256; ++i) set_entry(i, 0, 0, 0);
}

void load_registers(const ModeTable& t) {
    vga.shape = t.shape;
    std::memcpy(vga.sc, t.sc, sizeof vga.sc);
    std::memcpy(vga.crtc, t.crtc, sizeof vga.crtc);
    std::memcpy(vga.gc, t.gc, sizeof vga.gc);
    decode_access_plan();
    vga_frame_start();
}

void clear_text_screen() {
    for (int off = 0; off < 80 * 25 * 2; off += 2) pokew(text_seg, word(off), 0x0720);
}

}  // namespace

void vga_set_mode(VideoMode mode, bool clear) {
    picture_changed();
    load_registers(table(mode));
    load_palette(mode);
    if (!clear) return;
    if (mode == VideoMode::text80x25) {
        clear_text_screen();
    } else {
        take_latches(0x0F);
        std::memset(vga.planes, 0, sizeof vga.planes);
    }
}

void vga_power_on() {
    picture_changed();
    std::memset(&vga.planes, 0, sizeof vga.planes);
    std::memset(vga.latch, 0, sizeof vga.latch);
    vga.latch_pending = 0;
    vga.sc_index = vga.gc_index = vga.crtc_index = 0;
    load_registers(text_mode);
    std::memset(vga.dac, 0, sizeof vga.dac);
    vga.dac_index = 0;
    vga.dac_component = 0;
    clear_text_screen();
}

}  // namespace pc
