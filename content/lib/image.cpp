/*
 * Drawing primitives that write palette indices through Image::set, which drops points outside the
 * picture, so shapes may hang over the edges.
 */
#include "image.h"

#include <cstdlib>

namespace content {

void Image::fill_rect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::frame_rect(int x, int y, int w, int h, uint8_t c) {
    for (int i = x; i < x + w; ++i) {
        set(i, y, c);
        set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        set(x, j, c);
        set(x + w - 1, j, c);
    }
}

// Bresenham's line, both ends included. dy is kept negative so that err balances the two axes:
// (0,0) to (3,1) starts with err 2 and plots (0,0), (1,0), (2,1), (3,1).
void Image::line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::disc(int cx, int cy, int r, uint8_t c) { ellipse_fill(cx, cy, r, r, c); }

void Image::ellipse_fill(int cx, int cy, int rx, int ry, uint8_t c) {
    if (rx <= 0 || ry <= 0) return;
    // The ellipse equation multiplied out by both squared radii, which avoids division; 64 bits
    // hold the larger products.
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (int64_t(i) * i * ry * ry + int64_t(j) * j * rx * rx <= int64_t(rx) * rx * ry * ry)
                set(cx + i, cy + j, c);
}

void Image::blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy, bool transparent) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int x = sx + i, y = sy + j;
            // at() does not check its arguments, so source points outside the picture are skipped
            // here.
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            uint8_t v = src.at(x, y);
            if (v || !transparent) set(dx + i, dy + j, v);
        }
}

void Image::ramp(int first, int n, Rgb from, Rgb to) {
    for (int k = 0; k < n && first + k < 256; ++k) {
        // Dividing by n - 1 makes the last entry exactly 'to': 0 to 255 over four entries gives 0,
        // 85, 170, 255. A single entry gets 'from'.
        int d = n > 1 ? n - 1 : 1;
        pal[first + k] = Rgb{uint8_t(from.r + (to.r - from.r) * k / d), uint8_t(from.g + (to.g - from.g) * k / d),
                             uint8_t(from.b + (to.b - from.b) * k / d)};
    }
}

}  // namespace content
