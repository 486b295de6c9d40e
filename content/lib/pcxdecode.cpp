#include "pcxdecode.h"

#include <fstream>
#include <iterator>

namespace content {

namespace {

constexpr size_t header_size = 128, palette_size = 768, max_data = 65520;

unsigned word_at(const std::vector<uint8_t>& f, size_t at) { return f[at] | (f[at + 1] << 8); }

}  // namespace

bool decode_pcx(const std::vector<uint8_t>& f, Image& img, std::string& why) {
    if (f.size() < header_size + palette_size + 1) return why = "shorter than header and palette", false;
    if (f[0] != 0x0A || f[2] != 1 || f[3] != 8 || f[65] != 1) return why = "not an 8-bit run-length PCX", false;
    if (word_at(f, 4) != 0 || word_at(f, 6) != 0 || word_at(f, 8) != 319 || word_at(f, 10) != 199)
        return why = "not 320 by 200", false;
    if (word_at(f, 66) != 320) return why = "rows are not 320 bytes", false;
    const size_t data_end = f.size() - palette_size;  // one past the marker
    if (data_end - header_size > max_data) return why = "data block over 65,520 bytes", false;
    if (f[data_end - 1] != 0x0C) return why = "no 0Ch marker before the palette", false;
    size_t i = header_size;
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W;) {
            if (i >= data_end - 1) return why = "data ends before the last pixel", false;
            uint8_t b = f[i++];
            int n = 1;
            if (b >= 0xC0) {
                n = b & 0x3F;
                if (n == 0 || i >= data_end - 1) return why = "broken run", false;
                b = f[i++];
            }
            if (x + n > Image::W) return why = "a run crosses a row end", false;
            for (int k = 0; k < n; ++k) img.px[y * Image::W + x++] = b;
        }
    if (i != data_end - 1) return why = "data left after the last pixel", false;
    for (int c = 0; c < 256; ++c)
        img.pal[c] = Rgb{f[data_end + 3 * c], f[data_end + 3 * c + 1], f[data_end + 3 * c + 2]};
    return true;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace content
