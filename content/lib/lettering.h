// Title lettering: console-font text blown up, filled with a vertical
// shade ramp, ringed with a thick outline and given a drop shadow.
#pragma once
#include <cstdint>
#include <string>

#include "font.h"
#include "image.h"

namespace content {

struct Lettering {
    int scale = 3;
    uint8_t top = 47;     // shade of the top row of the letters...
    uint8_t bottom = 36;  // ...and of the bottom row (the ramp between is used)
    uint8_t outline = 1;
    int thickness = 1;  // outline rings
    int shadow = -1;    // colour of the drop shadow, -1 for none
    int shadow_dx = 2, shadow_dy = 2;
    bool smooth = false;  // Scale2x/3x magnification instead of square pixels
    int gap = -1;         // >= 0: glyphs trimmed and set this many columns apart
};

// Draws the text centred on cx with its top at y.
void draw_lettering(Image& img, const Font& f, int cx, int y, const std::string& utf8, const Lettering& st);

}  // namespace content
