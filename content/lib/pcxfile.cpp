/*
 * Builds the complete PCX in memory and then writes it in one go, so a picture whose data is too
 * large throws before the file is opened.
 */
#include "pcxfile.h"

#include <fstream>
#include <stdexcept>

namespace content {

namespace {
void put_word(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t(v >> 8);
}
}  // namespace

std::vector<uint8_t> encode_pcx(const Image& img) {
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;  // manufacturer
    out[1] = 5;     // version 3.0 with 256-colour palette
    out[2] = 1;     // run-length encoding
    out[3] = 8;     // bits per pixel
    put_word(out, 8, Image::W - 1);
    put_word(out, 10, Image::H - 1);
    put_word(out, 12, 320);  // resolution fields, as common tools write them
    put_word(out, 14, 200);
    out[65] = 1;
    put_word(out, 66, Image::W);
    put_word(out, 68, 1);
    for (int y = 0; y < Image::H; ++y) {
        const uint8_t* row = &img.px[y * Image::W];
        for (int x = 0; x < Image::W;) {
            uint8_t v = row[x];
            // The count has six bits, so a run stops at 63 pixels as well as at the row end: 100
            // equal pixels become runs of 63 and 37.
            int n = 1;
            while (x + n < Image::W && n < 63 && row[x + n] == v) ++n;
            // A colour of C0h or more would be read as a count, so even a single one is written as
            // a run: C1h, then the colour.
            if (n > 1 || v >= 0xC0) out.push_back(uint8_t(0xC0 | n));
            out.push_back(v);
            x += n;
        }
    }
    out.push_back(0x0C);
    // The marker is already in out, so it counts towards the limit.
    if (out.size() - 128 > 65520)
        throw std::runtime_error("PCX data block of " + std::to_string(out.size() - 128) + " bytes is over 65,520");
    for (const Rgb& c : img.pal) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    return out;
}

void write_pcx(const std::string& path, const Image& img) {
    std::vector<uint8_t> bytes = encode_pcx(img);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace content
