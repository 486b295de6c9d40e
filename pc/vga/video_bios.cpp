// The video BIOS, interrupt 10h, and what it keeps in its ROM at C000h: the
// card maker's name and the VBE mode list that 4F00h points at.
#include <cstring>

#include "pc/internal/conventional.h"
#include "pc/internal/devices.h"
#include "pc/regs.h"
#include "pc/vga/vga.h"

namespace pc {

bool display_available = true;
bool vesa_available = true;

namespace {

constexpr word maker_off = 0x0100;
constexpr word modes_off = 0x0200;
constexpr const char maker[] = "Brumelt PC VGA";

void note_mode(VideoMode mode) {
    byte* bda = MK_FP(bda_seg, 0);
    bda[bda_video_mode] = mode == VideoMode::text80x25 ? 0x03 : 0x13;
    pokew(bda_seg, bda_columns, mode == VideoMode::mode13h ? 40 : 80);
    bda[bda_rows_minus_one] = 24;
    console_home();
}

void set_mode(VideoMode mode, bool clear) {
    vga_set_mode(mode, clear);
    note_mode(mode);
}

void put_far(byte* at, word seg, word off) {
    at[0] = byte(off), at[1] = byte(off >> 8), at[2] = byte(seg), at[3] = byte(seg >> 8);
}

// 4F00h: the VBE 1.2 controller information, 256 bytes at ES:DI.
void vbe_information(REGS* r, SREGS* s) {
    byte* block = MK_FP(s->es, r->x.di);
    std::memset(block, 0, 256);
    const byte signature[4] = {'V', 'E', 'S', 'A'};  // no terminating zero
    std::memcpy(block, signature, sizeof signature);
    block[4] = 2;  // minor version
    block[5] = 1;  // major version
    put_far(block + 6, video_bios_seg, maker_off);
    put_far(block + 14, video_bios_seg, modes_off);
    block[18] = 4;  // 256 KB of video memory, in 64 KB units
    r->x.ax = 0x004F;
}

// 4F02h: mode in BX, bit 15 keeps the memory.
void vbe_set_mode(REGS* r) {
    if ((r->x.bx & 0x3FFF) != 0x0100) {
        r->x.ax = 0x014F;
        return;
    }
    set_mode(VideoMode::vbe100h, !(r->x.bx & 0x8000));
    r->x.ax = 0x004F;
}

}  // namespace

void video_bios_reset() {
    display_available = true;
    vesa_available = true;
    std::memcpy(MK_FP(video_bios_seg, maker_off), maker, sizeof maker);
    pokew(video_bios_seg, modes_off, 0x0100);
    pokew(video_bios_seg, modes_off + 2, 0xFFFF);
    note_mode(VideoMode::text80x25);
}

void video_interrupt(REGS* r, SREGS* s) {
    if (r->h.ah == 0x00) {  // set mode AL, bit 7 keeps the memory
        byte mode = r->h.al & 0x7F;
        bool clear = !(r->h.al & 0x80);
        if (mode == 0x13) set_mode(VideoMode::mode13h, clear);
        if (mode == 0x02 || mode == 0x03) set_mode(VideoMode::text80x25, clear);
        return;
    }
    if (!display_available) return;  // no VGA BIOS: the call changes nothing
    switch (r->x.ax) {
    case 0x1A00:  // display combination: a VGA with a colour display
        r->h.al = 0x1A;
        r->h.bl = 0x08;
        r->h.bh = 0x00;
        return;
    case 0x4F00:
        if (vesa_available) vbe_information(r, s);
        return;
    case 0x4F02:
        if (vesa_available) vbe_set_mode(r);
        return;
    default: return;
    }
}

void set_display_available(bool available) { display_available = available; }
void set_vesa_available(bool available) { vesa_available = available; }

}  // namespace pc
