// Pixel-art magnification that keeps diagonals smooth (EPX / Scale2x and
// its 3x form) and tightly spaced text masks to feed it, so small console
// fonts can make large HUD lettering without blocky stairs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "font.h"

namespace content {

struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // row order; 0 = empty
    uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[size_t(y) * w + x]; }
};

// The text as a one-bit mask (1 = ink). 'gap' < 0 keeps the font's cell
// advance; otherwise each glyph is trimmed to its inked columns and
// followed by 'gap' empty columns (a space stays half a cell wide).
Bitmap text_bitmap(const Font& f, const std::string& utf8, int gap = -1);

// Magnifies by 'factor'; when 'smooth' and the factor is 2 or 3 with
// Scale2x / Scale3x, otherwise by repeating pixels.
Bitmap magnify(const Bitmap& b, int factor, bool smooth = true);

}  // namespace content
