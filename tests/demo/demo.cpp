// The demonstration program: the machine used the way the graphics library
// uses it. Mode 13h unchained into four pages, a picture stored into page 3
// plane by plane, the background copied through the latches every frame,
// a cursor that follows the mouse, a square the arrow keys move, colours
// cycled in the DAC, and page flips on the vertical retrace. Escape ends it.
#include <cstring>

#include "demo.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/regs.h"
#include "pc/vmem.h"
#include "tests/pc/vga/vga_steps.h"

using namespace vga_steps;

namespace {

constexpr word page_size = 16000;
constexpr word background_page = 48000;

byte picture[64000];  // pixel (x, y) is byte 320 * y + x

// Sky in colours 64-127, hills in 128-191, a sun in the cycled 32-47.
void paint_picture() {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int hill = 130 + (x * 7 % 320 < 160 ? x * 7 % 160 : 160 - x * 7 % 160) / 8;
            int dx = x - 240, dy = y - 50;
            byte c = byte(64 + y * 64 / 200);
            if (y > hill) c = byte(128 + ((x / 16 + y / 16) % 2) * 32 + (y - hill) / 3);
            if (dx * dx + dy * dy < 900) c = byte(32 + (dx * dx + dy * dy) / 60);
            picture[320 * y + x] = c;
        }
    }
}

void set_palette() {
    outp(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        byte r = 0, g = 0, b = 0;
        if (i >= 32 && i < 48) r = 63, g = byte(63 - (i - 32) * 3), b = byte((i - 32) * 2);
        if (i >= 64 && i < 128) r = byte((i - 64) / 4), g = byte(20 + (i - 64) / 3), b = 63;
        if (i >= 128 && i < 192) r = byte((i - 128) % 32), g = byte(30 + (i - 128) % 32), b = byte((i - 128) % 16);
        if (i == 255) r = g = b = 63;
        outp(0x3C9, r);
        outp(0x3C9, g);
        outp(0x3C9, b);
    }
}

// Entries 32 to 47 move round by one place, as the lobby's colours do.
void cycle_colours() {
    byte pal[48];
    outp(0x3C7, 32);
    for (byte& c : pal) c = inp(0x3C9);
    outp(0x3C8, 32);
    for (int i = 3; i < 48 + 3; ++i) outp(0x3C9, pal[i % 48]);
}

void store_picture(word start) {
    gc(0x05, 0x40);
    byte plane_bytes[page_size];
    for (int p = 0; p < 4; ++p) {
        sc(0x02, byte(1 << p));
        for (int i = 0; i < page_size; ++i) plane_bytes[i] = picture[4 * i + p];
        vmem_store(start, plane_bytes, page_size);
    }
}

void copy_page(word src, word dst) {
    sc(0x02, 0x0F);
    gc(0x05, 0x41);
    vmem_movsb(dst, src, page_size);
    gc(0x05, 0x40);
}

// A 16 by 16 cross-hair with a transparent surround, clipped at the edges.
void draw_cursor(word page, int cx, int cy) {
    for (int p = 0; p < 4; ++p) {
        sc(0x02, byte(1 << p));
        for (int y = cy - 8; y < cy + 8; ++y) {
            if (y < 0 || y >= 200) continue;
            byte row[80] = {};
            int first = -1, last = -1;
            for (int x = cx - 8; x < cx + 8; ++x) {
                if (x < 0 || x >= 320 || (x & 3) != p) continue;
                bool on = x == cx || y == cy || (x - cx) * (x - cx) + (y - cy) * (y - cy) == 25;
                row[x / 4] = on ? 255 : 0;
                if (first < 0) first = x / 4;
                last = x / 4;
            }
            if (first >= 0) vmem_store_nz(word(page + 80 * y + first), row + first, dword(last - first + 1));
        }
    }
}

void draw_square(word page, int sx, int sy, byte col) {
    for (int y = sy; y < sy + 12; ++y)
        for (int x = sx; x < sx + 12; ++x) {
            sc(0x02, byte(1 << (x & 3)));
            vmem_write(word(page + 80 * y + x / 4), col);
        }
}

}  // namespace

int demo_main(int, char**) {
    dos::clrscr();
    dos::printf("Brumelt machine demonstration\n\n");
    REGS r{};
    r.x.ax = 0x1A00;
    int86(0x10, &r, &r);
    if (r.h.al != 0x1A) {
        dos::printf("\xFE No VGA card: nothing to show.\n");
        return 1;
    }
    r.x.ax = 0x0000;
    int86(0x33, &r, &r);
    dos::printf("\xFE VGA card, mouse with %d buttons.\n", r.x.bx);
    dos::printf("\xFE Mouse aims, arrows move the square, Escape ends. Caf\x82 cr\x8Ame!\n");
    dos::delay(1500);

    unchained_13h();
    set_palette();
    paint_picture();
    store_picture(background_page);
    r.x.ax = 0x07, r.x.cx = 0, r.x.dx = 639;
    int86(0x33, &r, &r);
    r.x.ax = 0x08, r.x.cx = 0, r.x.dx = 399;
    int86(0x33, &r, &r);
    r.x.ax = 0x04, r.x.cx = 319, r.x.dx = 199;
    int86(0x33, &r, &r);

    word vpage = page_size;
    int sx = 40, sy = 100;
    for (;;) {
        while (dos::kbhit()) {
            int k = dos::getch();
            if (k == 27) {
                set_video_mode(0x03);
                dos::printf("Bye.\n");
                return 0;
            }
            if (k != 0) continue;
            switch (dos::getch()) {  // extended keys: the scan code follows
            case 0x48: sy = sy > 0 ? sy - 4 : sy; break;
            case 0x50: sy = sy < 188 ? sy + 4 : sy; break;
            case 0x4B: sx = sx > 0 ? sx - 4 : sx; break;
            case 0x4D: sx = sx < 308 ? sx + 4 : sx; break;
            default: break;
            }
        }
        copy_page(background_page, vpage);
        r.x.ax = 0x03;
        int86(0x33, &r, &r);
        draw_square(vpage, sx, sy, (r.x.bx & 1) ? 255 : 40);
        draw_cursor(vpage, r.x.cx >> 1, r.x.dx >> 1);
        cycle_colours();
        show(vpage);
        vpage = vpage < page_size ? page_size : 0;
        wait_retrace();
    }
}
