// The unchained 256-colour mode, its four pages and the copies between them.
#include <algorithm>
#include <cstdint>

#include "modexlib/modexlib.h"
#include "modexlib/vga_registers.h"
#include "pc/regs.h"
#include "pc/vmem.h"

using namespace vga_registers;

word page[4] = {0, 16000, 32000, 48000};
word vpage = 0;
byte vscreen[64000];

namespace {

constexpr word PAGE_SIZE = 16000;  // addresses per page, 80 per row
constexpr word ROW = 80;

// Chain 4 and odd/even off: each address holds one byte in each plane.
void planar_memory() { modify_reg(SC_INDEX, SC_MEMORY_MODE, 0x08, 0x04); }

// Double-word addressing off, byte addressing on, for the display side.
void byte_addressing() {
    modify_reg(CRTC_INDEX, CRTC_UNDERLINE, 0x40, 0x00);
    modify_reg(CRTC_INDEX, CRTC_MODE_CONTROL, 0x00, 0x40);
}

}  // namespace

void init_modex() {
    set_video_mode(0x13);
    planar_memory();
    map_mask(0x0F);
    // 65,535 words from 0: the address wraps at 64 KB, so every byte is covered.
    vmem_stosw(0, 0, 65535);
    byte_addressing();
}

void exit_modex() { set_video_mode(0x03); }

void setstart(word t) {
    set_reg(CRTC_INDEX, CRTC_START_HIGH, byte(t >> 8));
    set_reg(CRTC_INDEX, CRTC_START_LOW, byte(t));
}

void waitretrace() {
    while (inp(INPUT_STATUS_1) & STATUS_VRETRACE) {
    }
    while (!(inp(INPUT_STATUS_1) & STATUS_VRETRACE)) {
    }
}

void switchp() {
    setstart(vpage);
    // Kept: signed, so a page shaken by a few rows still flips, and any
    // address of 32768 or more counts as below page 1.
    vpage = std::int16_t(vpage) < std::int16_t(PAGE_SIZE) ? PAGE_SIZE : 0;
}

std::int16_t vp() { return std::int16_t(vpage); }

void p13_2_modex(word start, word pic_size) {
    // More than a page per plane would read past vscreen.
    const word count = std::min(pic_size, PAGE_SIZE);
    static byte plane[PAGE_SIZE];
    graphics_mode(WRITE_MODE_0);
    for (int p = 0; p < 4; ++p) {
        const byte* column = vscreen + p;  // every fourth pixel from p
        for (int i = 0; i < count; ++i) {
            plane[i] = column[4 * i];
        }
        map_mask(byte(1 << p));
        vmem_store(start, plane, count);
    }
}

void copyscreen(word src, word des) {
    map_mask(0x0F);
    graphics_mode(WRITE_MODE_1);
    vmem_movsb(des, src, PAGE_SIZE);
    graphics_mode(WRITE_MODE_0);
}

void copy_block(word source, word destination, word largeur, word hauteur) {
    graphics_mode(WRITE_MODE_1);
    map_mask(0x0F);
    for (word row = 0; row < hauteur; ++row) {
        vmem_movsb(destination, source, largeur);
        source = word(source + ROW);
        destination = word(destination + ROW);
    }
    graphics_mode(WRITE_MODE_0);
}

void putpixel(word pg_ofs, word x, word y, word col) {
    map_mask(byte(1 << (x & 3)));
    vmem_write(word(pg_ofs + ROW * y + x / 4), byte(col));
}

void putpixelOR(word x, word y, word col) {
    data_rotate(ROTATE_OR);
    or_pixel(x, y, byte(col));
    data_rotate(ROTATE_REPLACE);
}

// Kept: the far corner (x2, y2) stays undrawn; callers have always had it so.
void rectangle(word x1, word y1, word x2, word y2, word col) {
    for (word x = x1; x < x2; ++x) {
        putpixel(vpage, x, y1, col);
        putpixel(vpage, x, y2, col);
    }
    for (word y = y1; y < y2; ++y) {
        putpixel(vpage, x1, y, col);
        putpixel(vpage, x2, y, col);
    }
}

void bar(word x1, word y1, word x2, word y2, word col) {
    for (word y = y1; y < y2; ++y) {
        for (word x = x1; x < x2; ++x) {
            putpixel(vpage, x, y, col);
        }
    }
}

void init640400() {
    REGS r{};
    r.x.ax = 0x4F02;  // VBE set mode
    r.x.bx = 0x0100;  // 640x400x256
    int86(0x10, &r, &r);
    planar_memory();
    byte_addressing();
}

void Double() { set_reg(CRTC_INDEX, CRTC_OFFSET, 0x50); }

void screen_off() { modify_reg(SC_INDEX, SC_CLOCKING_MODE, 0x00, 0x20); }

// The counterpart of screen_off: the screen-off bit cleared, the rest kept.
void screen_on() { modify_reg(SC_INDEX, SC_CLOCKING_MODE, 0x20, 0x00); }

// All four planes, so the page really ends up black.
void clrX(word page) {
    map_mask(0x0F);
    vmem_stosw(page, 0, PAGE_SIZE / 2);
}

// Bit 7 of register 11h guards CRTC registers 0 to 7; the other bits (the
// vertical retrace end and its interrupt controls) are left as they are.
void CRTC_unprotect() { modify_reg(CRTC_INDEX, CRTC_VRETRACE_END, 0x80, 0x00); }
void CRTC_protect() { modify_reg(CRTC_INDEX, CRTC_VRETRACE_END, 0x00, 0x80); }
