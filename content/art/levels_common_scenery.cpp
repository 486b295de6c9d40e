// Scenery pieces the three scenes have in common.
#include <cmath>

#include "levels_common.h"

namespace lv {

void keep_only(Image& layer, const Rect& r) {
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) layer.set(x, y, 0);
}

void lay_inked(Scene& s, Image layer, bool in_front, const Rect& keep) {
    Image inked;
    ink_over(inked, std::move(layer));
    keep_only(inked, keep);
    s.lay(inked, in_front);
}

// Lays the piece twice, whole behind and then just the rectangle in front, so what stands between
// the two is hidden only inside 'piece'.
void lay_piece(Scene& s, const Image& layer, const Rect& piece) {
    lay_inked(s, layer, false);
    lay_inked(s, layer, true, piece);
}

void dig_hole(Scene& s, Ramp dark, Ramp lip, int x, int y, int w, int h) {
    // The depth stops growing at h = 15; below h = 4 the inner ellipse's radius, ry - 1, would no
    // longer be positive.
    double cx = x + w / 2.0, ry = std::min(4.5, h * 0.3);
    Image l;
    // Thrown-up earth around the opening, then the opening itself.
    shade_ellipse(l, cx, y - 1.5, w / 2.0 + 4.0, ry + 2.5, lip, lip.n / 2.0, lip.n / 3.0);
    fill_ellipse(l, cx, y - 2.0, w / 2.0 + 2.0, ry, dark(1));
    fill_ellipse(l, cx, y - 1.5, w / 2.0 + 0.5, ry - 1.0, dark(0));
    // The near lip curves down a little at the ends.
    for (int i = x - 2; i < x + w + 2; ++i) {
        // t runs from 0 at the centre to just under 1 at the ends, so the lip drops by one row at
        // most, from t of about 0.82 on.
        double t = std::abs(i + 0.5 - cx) / (w / 2.0 + 2);
        int top = y + int(t * t * 1.5);
        for (int j = y - 1; j < top; ++j) l.set(i, j, dark(0));
        l.set(i, top, lip(lip.n - 2));
        l.set(i, top + 1, lip(lip.n - 4));
    }
    s.lay(l, false);
    s.cover({x - 2, y, w + 4, h + 3});
}

void bushes(Image& l, Ramp leaf, std::initializer_list<Lump> at) {
    // Each row holds x offset, y offset and size as shares of the lump's radii; with rx = 10 the
    // outer balls reach 11 to either side.
    const double parts[6][3] = {{-0.55, 0.2, 0.5}, {0.55, 0.25, 0.5}, {0, -0.25, 0.6},
                                {-0.3, -0.1, 0.5}, {0.3, -0.05, 0.5}, {0, 0.3, 0.7}};
    double mid = (leaf.n - 1) / 2.0;
    for (const Lump& b : at)
        for (const auto& q : parts)
            shade_ellipse(l, b.cx + q[0] * b.rx, b.cy + q[1] * b.ry, q[2] * b.rx * 1.1, q[2] * b.ry * 1.3, leaf, mid,
                          mid * 0.75);
}

void boulders(Image& l, Ramp stone, std::initializer_list<Lump> at) {
    double mid = (stone.n - 1) / 2.0;
    for (const Lump& r : at) {
        shade_ellipse(l, r.cx, r.cy, r.rx, r.ry, stone, mid + 1, mid * 0.75);
        l.set(int(r.cx - r.rx * 0.4), int(r.cy - r.ry * 0.5), stone(stone.n - 1));
    }
}

void puff_cloud(Image& l, Ramp cloud, double cx, double cy, double s, bool dither) {
    // Offsets and radii are in pixels at s = 1, where the cloud spans about 47 columns and 22
    // rows.
    const double parts[5][3] = {{-14, 2, 8}, {-5, -3, 10}, {6, -1, 9}, {15, 3, 7}, {0, 4, 9}};
    double mid = (cloud.n - 1) / 2.0;
    for (const auto& q : parts)
        shade_ellipse(l, cx + q[0] * s, cy + q[1] * s, q[2] * s * 1.2, q[2] * s * 0.8, cloud, mid + 0.7, mid * 0.95,
                      dither);
}

}  // namespace lv
