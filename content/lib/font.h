// Bitmap text for the pictures, from the PC console fonts of Debian's
// console-data package (PSF1 files, /usr/share/consolefonts). Text is UTF-8;
// characters are found through the font's Unicode table when it has one,
// else taken as code page 437 positions for ASCII.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace content {

struct Font {
    int w = 8, h = 16;
    std::vector<uint8_t> glyphs;      // h bytes per glyph, bit 7 = leftmost
    std::map<char32_t, int> unicode;  // code point -> glyph
    int glyph_of(char32_t c) const;
};

// Loads "name" from the console-font folder (for example "default8x16").
Font load_font(const std::string& name);

struct TextStyle {
    uint8_t colour = 15;
    int shadow = -1;   // palette index of a one-pixel drop shadow, -1 for none
    int outline = -1;  // palette index of a one-pixel outline, -1 for none
    int scale = 1;     // whole-pixel magnification
};

// Code points of a UTF-8 string.
std::vector<char32_t> decode_utf8(const std::string& utf8);

int text_width(const Font& f, const std::string& utf8, int scale = 1);
void draw_text(Image& img, const Font& f, int x, int y, const std::string& utf8, const TextStyle& st);
// Centred on x.
void draw_text_centred(Image& img, const Font& f, int cx, int y, const std::string& utf8, const TextStyle& st);

}  // namespace content
