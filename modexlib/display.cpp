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

constexpr word page_size = 16000;  // addresses per page, 80 per row
constexpr word row_bytes = 80;

// Chain 4 and odd/even off: each address holds one byte in each plane.
void planar_memory() { modify_reg(sc_index, sc_memory_mode, 0x08, 0x04); }

// Double-word addressing off, byte addressing on, for the display side.
void byte_addressing() {
    modify_reg(crtc_index, crtc_underline, 0x40, 0x00);
    modify_reg(crtc_index, crtc_mode_control, 0x00, 0x40);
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
    set_reg(crtc_index, crtc_start_high, byte(t >> 8));
    set_reg(crtc_index, crtc_start_low, byte(t));
}

void waitretrace() {
    inp_while(input_status_1, status_vretrace, status_vretrace);
    inp_while(input_status_1, status_vretrace, 0);
}

void switchp() {
    setstart(vpage);
    // Kept: signed, so a page shaken by a few rows still flips, and any
    // address of 32768 or more counts as below page 1.
    vpage = std::int16_t(vpage) < std::int16_t(page_size) ? page_size : 0;
}

std::int16_t vp() { return std::int16_t(vpage); }

void p13_2_modex(word start, word pic_size) {
    // More than a page per plane would read past vscreen.
    const word count = std::min(pic_size, page_size);
    static byte plane[page_size];
    graphics_mode(write_mode_0);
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
    graphics_mode(write_mode_1);
    vmem_movsb(des, src, page_size);
    graphics_mode(write_mode_0);
}

void copy_block(word source, word destination, word largeur, word hauteur) {
    graphics_mode(write_mode_1);
    map_mask(0x0F);
    for (word row = 0; row < hauteur; ++row) {
        vmem_movsb(destination, source, largeur);
        source = word(source + row_bytes);
        destination = word(destination + row_bytes);
    }
    graphics_mode(write_mode_0);
}

void putpixel(word pg_ofs, word x, word y, word col) {
    map_mask(pixel_plane(x));
    vmem_write(pixel_address(pg_ofs, x, y), byte(col));
}

void putpixelOR(word x, word y, word col) {
    data_rotate(rotate_or);
    or_pixel(x, y, byte(col));
    data_rotate(rotate_replace);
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

void Double() { set_reg(crtc_index, crtc_offset, 0x50); }

void screen_off() { modify_reg(sc_index, sc_clocking_mode, 0x00, 0x20); }

// The counterpart of screen_off: the screen-off bit cleared, the rest kept.
void screen_on() { modify_reg(sc_index, sc_clocking_mode, 0x20, 0x00); }

// All four planes, so the page really ends up black.
void clrX(word page) {
    map_mask(0x0F);
    vmem_stosw(page, 0, page_size / 2);
}

// Bit 7 of register 11h guards CRTC registers 0 to 7; the other bits (the
// vertical retrace end and its interrupt controls) are left as they are.
void CRTC_unprotect() { modify_reg(crtc_index, crtc_vretrace_end, 0x80, 0x00); }
void CRTC_protect() { modify_reg(crtc_index, crtc_vretrace_end, 0x00, 0x80); }
