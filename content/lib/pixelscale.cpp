/*
 * Turns text into a one-bit mask and enlarges such masks. text_bitmap first settles which columns
 * each glyph uses and the total width, then copies the ink into a buffer of that size; magnify
 * chooses one of three enlargers. They read through Bitmap::at, which gives 0 outside the mask, so
 * border pixels need no special case.
 */
#include "pixelscale.h"

#include <algorithm>

namespace content {

namespace {

// Inked column span of a glyph; first > last when the glyph is blank.
void ink_span(const Font& f, int g, int& first, int& last) {
    first = f.w;
    last = -1;
    // Each glyph row is one element with bit 80h as its leftmost column, so ink can only lie in
    // the first eight columns.
    for (int j = 0; j < f.h; ++j)
        for (int i = 0; i < f.w; ++i)
            if (f.glyphs[size_t(g) * f.h + j] & (0x80 >> i)) {
                if (i < first) first = i;
                if (i > last) last = i;
            }
}

Bitmap repeat(const Bitmap& b, int k) {
    Bitmap o{b.w * k, b.h * k, std::vector<uint8_t>(size_t(b.w) * k * b.h * k)};
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) o.px[size_t(y) * o.w + x] = b.at(x / k, y / k);
    return o;
}

Bitmap scale2x(const Bitmap& b) {
    Bitmap o{b.w * 2, b.h * 2, std::vector<uint8_t>(size_t(b.w) * 2 * b.h * 2)};
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            uint8_t p = b.at(x, y), a = b.at(x, y - 1), c = b.at(x - 1, y), d = b.at(x + 1, y), e = b.at(x, y + 1);
            uint8_t q[4] = {p, p, p, p};
            // A quarter takes the value of the two neighbours meeting at its corner when they
            // agree and each differs from its opposite. With a and c set and d and e empty, the
            // top left quarter is filled even if p is empty, which softens the stair of a
            // diagonal.
            if (c == a && c != d && a != e) q[0] = a;
            if (a == d && a != c && d != e) q[1] = d;
            if (e == c && e != d && c != a) q[2] = c;
            if (d == e && d != a && e != c) q[3] = e;
            for (int k = 0; k < 4; ++k) o.px[size_t(2 * y + k / 2) * o.w + 2 * x + k % 2] = q[k];
        }
    return o;
}

Bitmap scale3x(const Bitmap& b) {
    Bitmap o{b.w * 3, b.h * 3, std::vector<uint8_t>(size_t(b.w) * 3 * b.h * 3)};
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            // A B C / D E F / G H I around the source pixel E.
            uint8_t A = b.at(x - 1, y - 1), B = b.at(x, y - 1), C = b.at(x + 1, y - 1);
            uint8_t D = b.at(x - 1, y), E = b.at(x, y), F = b.at(x + 1, y);
            uint8_t G = b.at(x - 1, y + 1), H = b.at(x, y + 1), I = b.at(x + 1, y + 1);
            uint8_t q[9] = {E, E, E, E, E, E, E, E, E};
            // Straight edges and flat areas fail this test and stay nine copies of E.
            if (B != H && D != F) {
                q[0] = D == B ? D : E;
                // A cell in the middle of a side follows a matching corner only if the source
                // pixel diagonally beyond the side's other end differs from E.
                q[1] = (D == B && E != C) || (B == F && E != A) ? B : E;
                q[2] = B == F ? F : E;
                q[3] = (D == B && E != G) || (D == H && E != A) ? D : E;
                q[5] = (B == F && E != I) || (H == F && E != C) ? F : E;
                q[6] = D == H ? D : E;
                q[7] = (D == H && E != I) || (H == F && E != G) ? H : E;
                q[8] = H == F ? F : E;
            }
            for (int k = 0; k < 9; ++k) o.px[size_t(3 * y + k / 3) * o.w + 3 * x + k % 3] = q[k];
        }
    return o;
}

}  // namespace

Bitmap text_bitmap(const Font& f, const std::string& utf8, int gap) {
    struct Placed {
        int glyph, from, to;
    };
    std::vector<Placed> run;
    int w = 0;
    for (char32_t c : decode_utf8(utf8)) {
        int g = f.glyph_of(c), first = 0, last = f.w - 1;
        if (gap >= 0) {
            ink_span(f, g, first, last);
            if (first > last) {
                first = 0;
                // The gap added later is taken off here: a cell 8 wide with gap 1 gives columns 0
                // to 2, and 3 + 1 is half a cell.
                last = std::max(0, f.w / 2 - gap) - 1;
            }  // blank: half a cell
        }
        run.push_back({g, first, last});
        w += last - first + 1 + (gap >= 0 ? gap : 0);
    }
    // The last glyph has no gap after it.
    if (gap > 0 && w > 0) w -= gap;
    Bitmap b{w, f.h, std::vector<uint8_t>(size_t(w > 0 ? w : 0) * f.h)};
    int x = 0;
    for (const Placed& p : run) {
        for (int j = 0; j < f.h; ++j)
            for (int i = p.from; i <= p.to; ++i)
                if ((f.glyphs[size_t(p.glyph) * f.h + j] & (0x80 >> i)) && x + i - p.from < w)
                    b.px[size_t(j) * w + x + i - p.from] = 1;
        // Must advance just as the width sum did, or the ink would not fit the buffer.
        x += p.to - p.from + 1 + (gap >= 0 ? gap : 0);
    }
    return b;
}

Bitmap magnify(const Bitmap& b, int factor, bool smooth) {
    if (smooth && factor == 2) return scale2x(b);
    if (smooth && factor == 3) return scale3x(b);
    return repeat(b, factor < 1 ? 1 : factor);
}

}  // namespace content
