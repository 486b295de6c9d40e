/*
 * Applies the options record to the palette, mouse and button masks, and stores it through
 * saveblock and loadblock.
 */
#include "options.h"

#include <algorithm>
#include <vector>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "shell/blockfile.h"

namespace {

const char cfg_name[] = "BRUMELT.CFG";
constexpr int top = 63;  // a DAC component runs 0 to 63

constexpr byte left_button = 1, right_button = 2;

}  // namespace

void setoptions(options* o) {
    std::vector<byte> pal(768);
    getpal(pal.data());
    // Brightness is added to the palette now in the card and clamped before any inversion: 60 with
    // +5 becomes 63, which inverts to 0.
    for (byte& c : pal) c = byte(std::clamp(c + o->brightness, 0, top));
    setpal(pal.data());
    if (o->invcol) {
        for (byte& c : pal) c = byte(top - c);
        setpal(pal.data());
    }
    setmickey(o->sens_x, o->sens_y, o->doub);
    o->bout[0] = o->lefty ? right_button : left_button;
    o->bout[1] = o->lefty ? left_button : right_button;
}

int saveoptions(options* o) { return saveblock(cfg_name, o, sizeof *o); }

int loadoptions(options* o) { return loadblock(cfg_name, o, sizeof *o); }

// A failed load only prints its message; o keeps the values it came with.
void initoptions(options* o) {
    dos::printf("\xFE Loading options ");
    dos::printf(loadoptions(o) ? "ok!\n" : "error!\n");
}
