// Reads back a sound resource file the generator wrote: its directory and
// each entry's samples, as the sound kit finds them.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "sndfile.h"

namespace content {

// The entries in directory order; throws std::runtime_error when the
// directory or an entry's data runs past the end of the file.
std::vector<Sound> decode_snd(const std::vector<uint8_t>& file);

}  // namespace content
