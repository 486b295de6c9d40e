// Reads back a picture the generator wrote, checking it is the standard
// 256-colour PCX of 320 by 200 the game's loader expects: header fields,
// data block size, runs that end at row ends, the 0Ch marker, the palette.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace content {

// False, with the reason in 'why', when the bytes are not such a file.
bool decode_pcx(const std::vector<uint8_t>& file, Image& img, std::string& why);

// The whole file's bytes; empty when it cannot be read.
std::vector<uint8_t> read_file(const std::string& path);

}  // namespace content
