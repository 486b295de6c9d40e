// A 320 by 200 indexed picture with its 256-colour palette, as the game's
// PCX loader reads it, plus the drawing primitives the art is made with.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Rgb {
    uint8_t r, g, b;  // 8-bit components as stored in a PCX palette
};

struct Image {
    static constexpr int W = 320, H = 200;
    std::vector<uint8_t> px = std::vector<uint8_t>(W * H, 0);
    std::array<Rgb, 256> pal{};

    uint8_t at(int x, int y) const { return px[y * W + x]; }
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && x < W && y >= 0 && y < H) px[y * W + x] = c;
    }
    void fill(uint8_t c) { px.assign(W * H, c); }
    void fill_rect(int x, int y, int w, int h, uint8_t c);
    void frame_rect(int x, int y, int w, int h, uint8_t c);  // one-pixel outline
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    void disc(int cx, int cy, int r, uint8_t c);
    void ellipse_fill(int cx, int cy, int rx, int ry, uint8_t c);
    // Copies w by h pixels from src at (sx, sy) to (dx, dy); value 0 is skipped when transparent.
    void blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy, bool transparent = true);
    // Colours index 'first'..'first+n-1' with a ramp between two colours.
    void ramp(int first, int n, Rgb from, Rgb to);
};

}  // namespace content
