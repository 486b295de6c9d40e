// A test picture of the library, for looking at: a background grid with the
// screen edges marked, sprites at the four plane alignments, sprites clipped
// at all four edges and corners, a row of vertically scaled sprites, the
// snow over a pal128 palette and the cursor. Run it headless with
// --shot=FRAME:FILE to capture it.
#include "host/run.h"
#include "modexlib/modexlib.h"
#include "pc/dos.h"

namespace {

constexpr int W = 40, H = 30;  // the sprite

// Sky-blue grid with a white frame on the screen's outermost pixels, so a
// sprite that is clipped short of an edge shows a gap.
void paint_background() {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            byte c = byte(8 + y / 10);  // a ramp of blues, 8 to 27
            if (x % 20 == 0 || y % 20 == 0) c = 4;
            if (x == 0 || x == 319 || y == 0 || y == 199) c = 1;
            vscreen[320 * y + x] = c;
        }
    }
}

// An asymmetric face: a red disc with a yellow band at the top, a green
// square at its left, and transparent corners, cut from the picture's top left.
void paint_sprite() {
    for (int r = 0; r < H; ++r) {
        for (int c = 0; c < W; ++c) {
            const int dx = c - W / 2, dy = r - H / 2;
            byte v = dx * dx * 9 + dy * dy * 16 < 19 * 19 * 9 ? 2 : 0;
            if (v && r < 8) v = 3;
            if (c >= 4 && c < 12 && r >= 11 && r < 19) v = 5;
            if (c == W / 2) v = 6;  // a one-pixel column shows plane order mistakes
            vscreen[320 * r + c] = v;
        }
    }
}

void set_palette() {
    byte pal[768] = {};
    const byte fixed[7][3] = {{0, 0, 0},    {63, 63, 63}, {55, 8, 8},  {63, 55, 0},
                              {12, 12, 30}, {5, 45, 10},  {63, 63, 63}};
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < 3; ++k) pal[3 * i + k] = fixed[i][k];
    }
    for (int i = 8; i < 28; ++i) {
        pal[3 * i] = byte(4 + i / 2);
        pal[3 * i + 1] = byte(10 + i);
        pal[3 * i + 2] = byte(20 + i);
    }
    setpal(pal);
}

void draw(const spritetyp& s, const spritetyp& cursor, int frame) {
    for (int k = 0; k < 4; ++k) putsprite(vpage, std::int16_t(20 + 45 * k), 30, s);  // x mod 4 = 0..3
    // Clipped at every edge and corner.
    const int at[][2] = {{-25, 80}, {300, 80}, {140, -18}, {140, 185}, {-20, -15}, {295, -12}, {-17, 182}, {301, 187}};
    for (auto [x, y] : at) putspriteclp(vpage, std::int16_t(x), std::int16_t(y), s);
    // Scaled about row 130: full, half, flat, half and full upside down.
    const int scales[] = {100, 50, 0, -50, -100};
    for (int i = 0; i < 5; ++i) putspritescl(vpage, std::int16_t(70 + 45 * i), 110, std::int16_t(scales[i]), s);
    moveflocons(999);
    putspriteclp(vpage, std::int16_t(200 + frame % 10), 150, cursor);
}

int picture_main(int, char**) {
    init_modex();
    paint_sprite();
    spritetyp s, cursor;
    getsprite(0, W, H, &s);
    getsprite(10, 24, 20, &cursor);
    paint_background();
    set_palette();
    pal128();
    p13_2_modex(page[3], 16000);
    dos::srand(7);
    init_flocons();
    for (int frame = 0; frame < 40; ++frame) {
        copyscreen(page[3], vpage);
        draw(s, cursor, frame);
        switchp();
        waitretrace();
    }
    freesprite(&s);
    freesprite(&cursor);
    exit_modex();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return host::run(argc, argv, "C:\\BIN", picture_main); }
