// Human-editable pixel sources. A .pix file holds a legend and named maps:
//
//   # comment
//   colour k 1          one character standing for one palette index
//   sprite marmot0 20 25
//   ....kkkk....        exactly 25 rows of exactly 20 characters
//
// '.' is predefined as index 0 (transparent). Any error (unknown colour,
// wrong row length or count, bad directive) throws with "file:line: why".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace content {

struct PixMap {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // row order, palette indices
    std::string where;        // "file:line" of its sprite line, for errors found later
};

using PixSheet = std::map<std::string, PixMap>;

PixSheet parse_pix(const std::string& text, const std::string& file_name);
PixSheet load_pix(const std::string& path);
// Named map from a sheet; throws naming the file when it is missing.
const PixMap& pix(const PixSheet& sheet, const std::string& name);
// Draws a map at (x, y); index 0 is transparent. 'flip' mirrors it left-right.
void draw_pix(Image& img, const PixMap& m, int x, int y, bool flip = false);

}  // namespace content
