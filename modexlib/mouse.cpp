// The mouse through the driver's interrupt 33h, the cursor drawn from it, and
// the keyboard line of the interrupt controller.
#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/regs.h"

curseur mscur;
spritetyp mouscur[10];
word last = 0;

namespace {

constexpr word pic_mask = 0x21;
constexpr byte keyboard_line = 0x02;  // IRQ 1
constexpr std::int16_t cursor_size = 32;

REGS mouse(word ax, word bx = 0, word cx = 0, word dx = 0) {
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    int86(0x33, &r, &r);
    return r;
}

}  // namespace

word init_mouse() {
    dos::printf("\xFE Initialising mouse .");
    const REGS reset = mouse(0x00);
    if (reset.x.ax != 0xFFFF) {
        // clang-format off
        dos::printf("\n\aAucune souris d\x82tect\x82" "e !!");
        // clang-format on
        dos::exit(1);
    }
    dos::printf(".");
    const word buttons = reset.x.bx;
    const REGS version = mouse(0x24);
    dos::printf(".\n  %d boutons mouse detected ", buttons);
    if (version.h.cl != 0) {
        dos::printf("on IRQ %d ", version.h.cl);
    } else {
        dos::printf("on port PS/2 ");
    }
    dos::printf("with driver version %d.%d\n", version.h.bh, version.h.bl);
    return buttons;
}

void setmickey(word x, word y, word seuil) { mouse(0x1A, x, y, seuil); }

void msbornes(word x1, word y1, word x2, word y2) {
    mouse(0x07, 0, x1, x2);
    mouse(0x08, 0, y1, y2);
    mouse(0x04, 0, word(x1 + x2) >> 1, word(y1 + y2) >> 1);
}

// The images a load replaces are released first, so screens that reload
// their cursors do not leak them; the others stay as they were.
void loadcur(const char* nomfic, int nbcur) {
    loadpcx(nomfic);
    for (int i = 0; i < nbcur; ++i) {
        freesprite(&mouscur[i]);
        getsprite(word(cursor_size * i), cursor_size, cursor_size, &mouscur[i]);
    }
    mscur = curseur{0, 0, 0};
}

void changecur(byte n, std::int16_t decx, std::int16_t decy) { mscur = curseur{n, decx, decy}; }

word remouse(word* x, word* y, word m) {
    const REGS r = mouse(0x03);
    *x = r.x.cx >> 1;
    *y = r.x.dx >> 1;
    putspriteclp(vpage, std::int16_t(*x + mscur.decx), std::int16_t(*y + mscur.decy), mouscur[mscur.typcur]);
    const word buttons = r.x.bx;
    // Kept: a held left button fires once; the game relies on it for single shots.
    if (last == 1 && buttons == 1 && m == 0) return 0;
    last = buttons;
    return buttons;
}

void keyb_off() { outp(pic_mask, byte(inp(pic_mask) | keyboard_line)); }

// Undoes keyb_off: only the keyboard line is unmasked again.
void keyb_on() { outp(pic_mask, byte(inp(pic_mask) & ~keyboard_line)); }
