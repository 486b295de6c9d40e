// The text screen's 8x16 font, code page 437, taken from the console font
// of the system (console-data's default8x16) through its Unicode table.
#pragma once
#include "types.h"

namespace pc {

constexpr int glyph_height = 16;

// 16 rows of 8 pixels, bit 7 leftmost. A blank glyph when the font is missing.
const byte* glyph(byte c);
bool font_available();

}  // namespace pc
