// The text screen's 8x16 font in code page 437, from the font file handed in
// by set_text_font through its Unicode table.
#pragma once
#include "pc/internal/guard.h"

#include "pc/types.h"

namespace pc {

constexpr int glyph_height = 16;

// 16 rows of 8 pixels, bit 7 leftmost. A blank glyph when the font is missing.
const byte* glyph(byte c);
bool font_available();

}  // namespace pc
