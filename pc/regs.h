// Software interrupts with a register record, as int86/int86x did. The
// machine answers the services the programs use:
//   10h  video BIOS: 00h set mode (03h text, 13h 320x200x256), 1A00h display
//        combination, 4F00h VBE controller information to ES:DI, 4F02h set
//        VBE mode (0100h, 640x400x256)
//   21h  DOS: 30h version
//   2Fh  multiplex: 1600h and 4680h Windows checks, 4300h/4310h XMS,
//        7A00h IPX
//   33h  mouse driver: 00h, 03h, 04h, 07h, 08h, 1Ah, 24h
// ES:DI and similar register pairs name conventional memory (see MK_FP).
#pragma once
#include "pc/types.h"

struct WORDREGS {
    word ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    byte al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    WORDREGS x;
    BYTEREGS h;
};
struct SREGS {
    word es, cs, ss, ds;
};

int int86(int intno, REGS* in, REGS* out);
int int86x(int intno, REGS* in, REGS* out, SREGS* seg);
// The call every program makes: interrupt 10h function 00h, video mode
// 'mode' (bit 7 keeps the memory).
inline void set_video_mode(byte mode) {
    REGS r{};
    r.x.ax = mode;
    int86(0x10, &r, &r);
}
// A far call to a driver entry point returned by a service (the XMS driver
// from 2Fh/4310h, the IPX driver from 2Fh/7A00h), registers in and out.
void farcall(word seg, word off, REGS* r, SREGS* s);

// The machine's conventional memory (the first megabyte): the BIOS data area
// at 40h:0, the text screen at B800h:0, the video BIOS at C000h:0. Buffers
// that a BIOS or driver reads or writes by segment:offset live here.
byte* MK_FP(word seg, word off);
word FP_SEG(const void* p);  // only for pointers into conventional memory
word FP_OFF(const void* p);
// A block of conventional memory for such buffers (DOS function 48h's job);
// null when none is left. Released with dos_free.
void* dos_alloc(word bytes);
void dos_free(void* p);
