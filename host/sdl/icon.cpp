/*
 * Decodes a sprite sheet, cuts one sprite out of it and hands it to SDL as the window's icon. The
 * icon is optional: on failure the functions return early and the window keeps the icon it had.
 */
#include "icon.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace host {
namespace {

// An 8-bit PCX file as palette indices and its 256 colours; false when it
// is not one.
bool read_pcx(const std::string& file, std::vector<std::uint8_t>& pixels, int& w, int& h, std::uint8_t (&rgb)[768]) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), {}};
    // Room for the 128-byte header and the 769 bytes at the end, a marker and 256 RGB triples, so
    // the fixed offsets below stay in range.
    if (b.size() < 128 + 769 || b[0] != 0x0A || b[2] != 1 || b[3] != 8 || b[65] != 1) return false;
    auto word = [&](int at) { return b[at] | b[at + 1] << 8; };
    // The corners are inclusive: 0 to 319 is 320 pixels.
    w = word(8) - word(4) + 1, h = word(10) - word(6) + 1;
    int line = word(66);
    if (w <= 0 || h <= 0 || line < w || b[b.size() - 769] != 0x0C) return false;
    std::size_t at = 128, end = b.size() - 769;
    pixels.assign(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < line;) {
            if (at >= end) return false;
            int count = 1, value = b[at++];
            // Two top bits set mean a run: 0xC5 0x07 is five pixels of 7.
            if ((value & 0xC0) == 0xC0) {
                if (at >= end) return false;
                count = value & 0x3F, value = b[at++];
            }
            // A row may be stored wider than the picture; the padding is decoded but not kept.
            // What is left of a run at the row's end is dropped.
            for (; count > 0 && x < line; --count, ++x)
                if (x < w) pixels[std::size_t(y) * w + x] = std::uint8_t(value);
        }
    std::copy(b.end() - 768, b.end(), rgb);
    return true;
}

}  // namespace

void set_game_icon(SDL_Window* window, const std::string& data_dir) {
    std::vector<std::uint8_t> px;
    int w, h;
    std::uint8_t rgb[768];
    if (!window || !read_pcx((std::filesystem::path(data_dir) / "pcx" / "sprite01.pcx").string(), px, w, h, rgb))
        return;
    // leveldata.h: sprite01's {monstre, 0, 41, 14, 20, 25}
    constexpr int cut_x = 41, cut_y = 14, cut_w = 20, cut_h = 25, size = 64, k = 2;
    if (w < cut_x + cut_w || h < cut_y + cut_h) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    auto* out = static_cast<std::uint32_t*>(icon->pixels);
    // Centres the 40 by 50 result: left is 12, top is 7.
    const int left = (size - k * cut_w) / 2, top = (size - k * cut_h) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sx = (x - left) / k, sy = (y - top) / k;
            std::uint32_t c = 0;  // transparent
            // Division truncates towards zero, so x = 11 also gives sx = 0; the tests against left
            // and top keep such pixels transparent.
            if (x >= left && y >= top && sx < cut_w && sy < cut_h) {
                int i = px[std::size_t(cut_y + sy) * w + cut_x + sx];
                if (i)
                    c = 0xFF000000u | std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 |
                        rgb[3 * i + 2];
            }
            out[std::size_t(y) * (icon->pitch / 4) + x] = c;
        }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon.
    SDL_FreeSurface(icon);
}

}  // namespace host
