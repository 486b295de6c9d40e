// Writes a picture as a 256-colour PCX file of 320 by 200: 128-byte header,
// run-length data whose runs end at row ends, the 0Ch marker and the
// 768-byte palette. Throws std::runtime_error when the data block would
// exceed the 65,520 bytes the game's loader accepts.
#pragma once
#include <string>
#include <vector>

#include "image.h"

namespace content {

std::vector<uint8_t> encode_pcx(const Image& img);
void write_pcx(const std::string& path, const Image& img);

}  // namespace content
