// Pictures as PNG files (libpng): the hosts' captures and the generator's
// contact sheets and icons. Eight bits a channel, no palette, libpng's
// default compression, so a picture always makes the same bytes.
#pragma once
#include <cstdint>
#include <string>

namespace files {

enum class PngColour {
    rgb,   // 3 bytes a pixel: red, green, blue
    rgba,  // 4: red, green, blue, alpha
};

// A text chunk, written right after the header.
struct PngText {
    const char* key;
    const char* text;
};

// The file's bytes of a w by h picture whose rows lie top first in
// 'pixels'; empty when libpng fails.
std::string png_bytes(const std::uint8_t* pixels, int w, int h, PngColour colour, const PngText* text = nullptr);
// The same as the new content of 'path' (write_whole). False, with the
// reason in 'error' when given, when it cannot be made or written.
bool write_png(const std::string& path, const std::uint8_t* pixels, int w, int h, PngColour colour,
               const PngText* text = nullptr, std::string* error = nullptr);

}  // namespace files
