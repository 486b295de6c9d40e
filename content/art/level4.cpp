// Level 4, the sky: a country airfield with its control tower under a big
// summer sky. Aviator marmots hide behind a barrel and crates, little ones
// with propeller caps behind the trees of the hills; a biplane tows
// banners, a flying saucer streaks across the top and a bazooka lies in
// the grass.
// The sky frames are the scene with the sun's rays turned and the far birds'
// wings moved on.
#include <algorithm>
#include <cmath>

#include "content/lib/pixelscale.h"
#include "content/lib/registry.h"
#include "levels_common.h"

namespace {

using namespace lv;
using leveldata::bonus;
using leveldata::decor;
using leveldata::monstre;

struct Airfield {
    Ramp sky, cloud, hills, field, leaf, tarmac, wood, wall, sun;
};

Airfield airfield_palette(Image& img) {
    common_colours(img);
    int n = 80;
    Airfield p;
    p.sky = add_ramp(img, n, 12, {66, 128, 222}, {126, 188, 250}, {230, 246, 255});
    p.cloud = add_ramp(img, n, 8, {164, 182, 214}, {226, 234, 248}, {255, 255, 255});
    p.hills = add_ramp(img, n, 8, {60, 110, 124}, {100, 150, 146}, {170, 210, 192});
    p.field = add_ramp(img, n, 10, {38, 88, 20}, {96, 170, 48}, {204, 238, 124});
    p.tarmac = add_ramp(img, n, 8, {50, 50, 58}, {112, 112, 118}, {196, 196, 202});
    p.wood = add_ramp(img, n, 8, {62, 34, 14}, {142, 92, 40}, {222, 172, 100});
    p.wall = add_ramp(img, n, 8, {96, 86, 80}, {206, 196, 180}, {255, 252, 240});
    p.sun = add_ramp(img, n, 6, {255, 168, 0}, {255, 222, 60}, {255, 255, 210});
    p.leaf = add_ramp(img, n, 10, {14, 52, 20}, {50, 128, 40}, {170, 222, 100});
    return p;
}

constexpr int horizon_row = 104;

// ---- The sky and its animation ----

void sky(Image& img, const Airfield& p, int phase) {
    for (int y = 0; y < horizon_row; ++y)
        for (int x = 0; x < Image::W; ++x) img.set(x, y, dithered(p.sky, 2.5 + 9.0 * y / horizon_row, x, y));
    // The sun, its twelve rays turned by a third of their spacing each frame.
    const double sx = 142, sy = 24;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 190; ++x) {
            double dx = x + 0.5 - sx, dy = y + 0.5 - sy, d = std::hypot(dx, dy);
            double a = std::atan2(dy, dx) * 6 / 3.14159265 + phase / 3.0;
            double ray = std::abs(a - std::round(a));
            if (d > 12 && d < 24 && ray < 0.16 * (24 - d) / 12 + 0.04) img.set(x, y, p.sun(d < 17 ? 4 : 3));
        }
    shade_ellipse(img, sx, sy, 10.5, 10.5, p.sun, 3.5, 2.0);
    // Far birds flapping: wings up, level, down.
    const double birds[][2] = {{198, 38}, {208, 34}, {216, 40}, {90, 30}};
    for (const auto& b : birds) {
        int wing = phase == 0 ? -2 : phase == 1 ? 0 : 1;
        for (int s : {-1, 1}) {
            img.line(int(b[0]), int(b[1]), int(b[0]) + 3 * s, int(b[1]) + wing, p.sky(0));
            img.set(int(b[0]) + 3 * s, int(b[1]) + wing + (wing < 0 ? 1 : 0), p.sky(0));
        }
    }
    puff_cloud(img, p.cloud, 236, 66, 0.7, true);
    puff_cloud(img, p.cloud, 164, 82, 0.8, true);
    puff_cloud(img, p.cloud, 62, 18, 0.6, true);
}

// ---- The runway ----

// The runway runs straight away from the viewer between the barrel and the
// tower, its far end on the horizon: every row is a slice of the same strip,
// 'depth' metres away.
constexpr double runway_x = 104;          // the vanishing point
constexpr double runway_half_width = 38;  // half its width on the bottom row
constexpr double eye = 96 * 30;           // rows below the horizon times metres away

double depth(int y) { return eye / std::max(0.5, y + 0.5 - horizon_row); }
double runway_half(int y) { return runway_half_width * (y + 0.5 - horizon_row) / (Image::H - horizon_row); }

void runway(Image& img, const Airfield& p) {
    for (int y = horizon_row + 3; y < Image::H; ++y) {
        const double half = runway_half(y), z = depth(y), z_next = depth(y + 1);
        for (int x = int(runway_x - half - 1); x <= int(runway_x + half + 1); ++x) {
            double u = (x + 0.5 - runway_x) / half;  // -1 .. 1 across
            if (std::abs(u) > 1) continue;
            // Asphalt, worn lighter where the wheels run, lit from the left.
            double shade = 3.6 - 0.5 * u + 0.7 * std::exp(-std::pow((std::abs(u) - 0.3) / 0.12, 2)) +
                           0.9 * (value_noise(x / 2.0, z / 1.5, 5) - 0.5);
            uint8_t c = dithered(p.tarmac, shade, x, y);
            double edge = 1.6 / half;  // a painted line about a pixel and a half wide near the front
            bool side_line = std::abs(u) > 0.93 - edge && std::abs(u) < 0.93;
            bool centre_dash = z > 64 && std::abs(u) < 0.6 * edge && std::fmod(z, 24.0) < 12.0;
            // The threshold: long bars at the near end, then a bar across.
            bool piano = z < 50 && std::fmod((u + 1) * 5, 1.0) < 0.5 && std::abs(u) < 0.82 && std::abs(u) > 0.12;
            bool threshold = z > 54 && z < 57;
            if (side_line || centre_dash || threshold || piano) c = p.wall(z_next - z > 3 ? 6 : 7);
            img.set(x, y, c);
        }
        // The grass verge in the runway's shadow on its right.
        img.set(int(runway_x + half) + 2, y, p.field(2));
    }
    // Edge lights along both sides, every 60 metres.
    for (double z = 40; z < 420; z += 60) {
        int y = int(horizon_row + eye / z);
        for (int s : {-1, 1}) {
            int x = int(runway_x + s * (runway_half(y) + 2));
            img.set(x, y, GOLD(7));
            if (z < 120) img.set(x, y - 1, GOLD(5));
        }
    }
}

// The tower stands on a patch of apron beside the runway, joined to it by
// a taxiway, and throws its shadow to the right.
void tower_ground(Image& img, const Airfield& p) {
    for (int y = 166; y < 180; ++y)
        for (int x = int(runway_x + runway_half(y)); x < 206; ++x) {
            bool apron = x >= 140 && std::abs(y - 172.5) < 5.5 - std::max(0, x - 200) * 0.8;
            bool taxiway = std::abs(y - 171.5) < 2.5;
            if (apron || taxiway) img.set(x, y, dithered(p.tarmac, 4.6 - 0.8 * (x - 140) / 66.0, x, y));
        }
    for (int y = 168; y < 176; ++y)
        for (int x = 190; x < 236; ++x) {
            double u = (x - 190) / 46.0, v = (y - 171.5) / 4.0;
            if (u + v * v < 1 && (x + y) % 2 == 0) {
                uint8_t c = img.at(x, y);
                if (c >= p.field.first && c < p.field.first + p.field.n)
                    img.set(x, y, p.field(std::max(0, c - p.field.first - 3)));
                if (c >= p.tarmac.first && c < p.tarmac.first + p.tarmac.n) img.set(x, y, p.tarmac(1));
            }
        }
}

// A windsock on its mast beside the far end of the runway, filled by the breeze.
void windsock(Image& img) {
    const int mx = 66, foot = 116, top = 94;
    img.line(mx, foot, mx, top, GREY(2));
    img.line(mx + 1, foot, mx + 1, top + 1, GREY(4));
    img.set(mx, top - 1, GREY(5));
    for (int x = 0; x < 15; ++x) {
        double r = 3.0 - x * 0.1;
        int droop = x / 6;
        for (int y = -int(r); y <= int(r); ++y) {
            bool stripe = (x / 3) % 2 == 0;
            int shade = y < 0 ? 6 : y == 0 ? 5 : 3;
            img.set(mx + 2 + x, top + 2 + y + droop, stripe ? RED(shade - 1) : GREY(std::min(8, shade + 2)));
        }
    }
}

void land(Image& img, const Airfield& p) {
    for (int x = 0; x < Image::W; ++x) {
        double top = horizon_row - 10 + 4 * std::sin(x / 31.0) + 3 * std::sin(x / 13.0 + 1);
        for (int y = int(top); y < horizon_row + 2; ++y) img.set(x, y, dithered(p.hills, 5.0 - (y - top) / 4.0, x, y));
    }
    // A wooded hill on the left and a knoll on the right.
    for (int x = 0; x < Image::W; ++x) {
        double left = 70 + 30 * std::pow(std::max(0.0, (x - 40) / 80.0), 1.6) - 4 * std::sin(x / 9.0);
        double right = 112 - 46 * std::pow(std::max(0.0, (x - 230) / 90.0), 0.8);
        double top = std::min(left, right);
        for (int y = int(top); y < horizon_row; ++y)
            img.set(x, y, dithered(p.field, 5.5 - (y - top) / 10.0 + 1.4 * value_noise(x / 5.0, y / 4.0, 8), x, y));
    }
    for (int y = horizon_row; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x) {
            double n = value_noise(x / 6.0, y / 3.0, 41);
            // Mown strips of the field, running to the runway's vanishing point.
            double strip = std::sin((x - runway_x) / (3.0 + (y - horizon_row) * 0.4) * 2.0) *
                           std::min(0.8, (y - horizon_row) / 40.0);
            img.set(x, y, dithered(p.field, 3.5 + 3.0 * (y - horizon_row) / 96.0 + strip + (n - 0.5) * 1.6, x, y));
        }
    runway(img, p);
    tower_ground(img, p);
    windsock(img);
    Rng rng(0xA1F);
    for (int k = 0; k < 260; ++k) {
        int x = rng.below(Image::W), y = horizon_row + 3 + rng.below(Image::H - horizon_row - 3);
        uint8_t v = img.at(x, y);
        if (v < p.field.first || v >= p.field.first + p.field.n) continue;
        if (k % 11 == 0) {
            img.set(x, y, k % 2 ? WHITE : GOLD(6));  // daisies and buttercups
        } else {
            img.set(x, y, p.field(7));
            img.set(x + 1, y - 1, p.field(8));
        }
    }
}

// ---- Scenery pieces ----

// A round leafy tree filling a w by h box: a crown flattened on top, so
// the little marmots behind it hide whole, and a short trunk.
void tree(Image& l, const Airfield& p, double x, double y, double w, double h) {
    double cx = x + w / 2.0, crown = h * 0.72;
    thick_line(l, {cx, y + h - 1}, {cx, y + crown * 0.6}, std::max(3.0, w * 0.16), p.wood(2));
    thick_line(l, {cx - 0.8, y + h - 1}, {cx - 0.8, y + crown * 0.6}, 1.0, p.wood(4));
    double rx = w / 2.0, ry = crown / 2.0, cy = y + ry;
    for (int j = int(y); j < int(y + crown); ++j)
        for (int i = int(x); i < int(x + w); ++i) {
            double u = (i + 0.5 - cx) / rx, v = (j + 0.5 - cy) / ry;
            if (std::pow(std::abs(u), 2.2) + std::pow(std::abs(v), v < 0 ? 3.0 : 2.0) > 1) continue;
            double lit = -0.6 * u - 0.8 * v + 0.5 * (value_noise(i / 2.5, j / 2.5, 77) - 0.5);
            l.set(i, j, dithered(p.leaf, 4.8 + 3.2 * lit, i, j));
        }
    // Clumps of leaves catching the light.
    for (int k = 0; k < 6; ++k) {
        double a = k * 1.05 + 0.4, d = 0.55;
        fill_ellipse(l, cx + std::cos(a) * rx * d, cy - std::abs(std::sin(a)) * ry * d * 0.8, 2.2, 1.6, p.leaf(8));
    }
}

// Pieces A and B of sprite04, the trees of the wood on the left, drawn on
// the sheet where they are cut.
void cloud_pieces(Image& sheet, const Airfield& p) {
    Rect a = cut_of(leveldata::sprite04, decor, 4), b = cut_of(leveldata::sprite04, decor, 5);
    Image l;
    tree(l, p, a.x + 1, a.y + 1, a.w - 2, a.h - 1);
    tree(l, p, b.x + 1, b.y + 1, b.w - 2, b.h - 1);
    ink_over(sheet, l);
}

// The control tower (piece C): a round shaft lit from the left, the glass
// cab with its sloping windows and roof, the balcony round it.
void tower(Image& sheet, const Airfield& p) {
    Rect c = cut_of(leveldata::sprite04, decor, 8);
    Image l;
    double cx = c.x + c.w / 2.0, bottom = c.y + c.h - 1.0;
    auto round_shade = [](double u) { return 6.2 - 2.2 * (u + 0.35) * (u + 0.35) - 1.2 * u; };  // 0..7, u -1..1
    for (int y = c.y + 26; y < int(bottom); ++y) {
        double t = (y - c.y - 26.0) / (bottom - c.y - 26), half = 9 + t * 5;
        for (int x = int(cx - half); x < int(cx + half); ++x)
            l.set(x, y, dithered(p.wall, round_shade((x + 0.5 - cx) / half), x, y));
    }
    for (int x = int(cx) - 14; x < int(cx) + 14; ++x) l.set(x, int(bottom), p.wall(1));  // the footing
    // Door and the narrow windows of the stair, each with its sill.
    l.fill_rect(int(cx) - 4, int(bottom) - 11, 7, 11, p.wood(2));
    l.fill_rect(int(cx) - 3, int(bottom) - 10, 5, 10, p.wood(4));
    l.fill_rect(int(cx) - 3, int(bottom) - 10, 1, 10, p.wood(5));
    for (int y = c.y + 33; y < int(bottom) - 16; y += 9) {
        l.fill_rect(int(cx) - 3, y, 5, 5, GREY(1));
        l.fill_rect(int(cx) - 2, y + 1, 3, 3, AQUA(3));
        l.set(int(cx) - 2, y + 1, AQUA(6));
        l.fill_rect(int(cx) - 3, y + 5, 6, 1, p.wall(7));
    }
    // The balcony: a slab and a rail.
    l.fill_rect(int(cx) - 19, c.y + 24, 38, 3, p.wall(3));
    l.fill_rect(int(cx) - 19, c.y + 24, 38, 1, p.wall(6));
    // The cab: frames and glass leaning out, the sky reflected in bands.
    fill_polygon(l, {{cx - 17, c.y + 24.0}, {cx + 17, c.y + 24.0}, {cx + 19, c.y + 12.0}, {cx - 19, c.y + 12.0}},
                 GREY(2));
    for (int y = c.y + 13; y < c.y + 23; ++y) {
        double half = 18.5 - (y - c.y - 12) * 0.18;
        for (int x = int(cx - half) + 1; x < int(cx + half); ++x) {
            double u = (x + 0.5 - cx) / half;
            bool frame = std::fmod(x - cx + 40, 7.0) < 1.0;
            int glint = (x + 2 * (y - c.y)) % 13 < 2 ? 2 : 0;
            l.set(x, y, frame ? GREY(3) : AQUA(std::clamp(int(6.0 - (y - c.y - 13) * 0.35 - 1.5 * u) + glint, 1, 7)));
        }
    }
    // The roof, lit on its left, and the antenna with its red light.
    fill_polygon(l, {{cx - 22, c.y + 13.0}, {cx + 22, c.y + 13.0}, {cx + 17, c.y + 7.0}, {cx - 17, c.y + 7.0}}, RED(3));
    fill_polygon(l, {{cx - 22, c.y + 13.0}, {cx - 4, c.y + 13.0}, {cx - 3, c.y + 7.0}, {cx - 17, c.y + 7.0}}, RED(5));
    l.fill_rect(int(cx) - 22, c.y + 12, 44, 1, RED(1));
    l.fill_rect(int(cx) - 1, c.y + 2, 1, 5, GREY(5));
    l.fill_rect(int(cx), c.y + 2, 1, 5, GREY(3));
    l.set(int(cx), c.y + 1, RED(6));
    l.set(int(cx) - 1, c.y + 1, RED(5));
    ink_over(sheet, l);
}

// A fuel barrel on its pallet before marmot 0, sandbags before marmot 2,
// crates before marmot 1, a tree before marmot 3.
void barrel(Scene& s, const Airfield& p) {
    Image l;
    for (int y = 140; y < 176; ++y)
        for (int x = 33; x < 64; ++x) {
            double u = (x + 0.5 - 48.5) / 15.5;
            bool hoop = y == 146 || y == 158 || y == 170;
            double shade = 5.2 - 1.8 * u - 2.6 * u * u - (hoop ? 2.0 : 0);
            l.set(x, y, dithered(RED, shade, x, y));
        }
    // The lid, seen a little from above, with its bung.
    for (int y = 137; y < 144; ++y)
        for (int x = 33; x < 64; ++x) {
            double u = (x + 0.5 - 48.5) / 15.5, v = (y + 0.5 - 140.5) / 3.2;
            if (u * u + v * v <= 1) l.set(x, y, u * u + v * v > 0.6 ? RED(6) : RED(4));
        }
    l.fill_rect(53, 139, 3, 2, GREY(5));
    // A stencilled stripe.
    for (int x = 36; x < 61; ++x) l.set(x, 152, dithered(GREY, 6.4 - 2.0 * std::abs(x - 44.0) / 15.0, x, 152));
    // The pallet: planks with their ends lit.
    l.fill_rect(30, 176, 37, 5, p.wood(3));
    l.fill_rect(30, 176, 37, 1, p.wood(6));
    for (int x = 31; x < 66; x += 8) l.fill_rect(x, 178, 4, 3, p.wood(1));
    keep_only(l, {25, 119, 39, 81});
    lay_inked(s, l, true, {25, 119, 39, 81});
}

void sandbags(Scene& s, const Airfield& p) {
    Image l;
    const double bags[][2] = {{241, 151}, {252, 151}, {263, 151}, {236, 143}, {247, 143},
                              {258, 143}, {241, 135}, {251, 135}, {261, 135}};
    for (const auto& b : bags) shade_ellipse(l, b[0], b[1], 6.5, 4.2, p.wood, 5.0, 2.0);
    keep_only(l, {234, 131, 32, 25});
    lay_inked(s, l, true, {234, 131, 32, 25});
}

void crates(Scene& s, const Airfield& p) {
    Image l;
    // Planked crates lit from the left: a light edge on the left and top, a
    // dark one right and below, and a diagonal brace.
    auto crate = [&](int x, int y, int w, int h) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                double shade = 4.4 - 1.2 * (i - x) / w + ((j - y) % 5 == 4 ? -1.3 : 0) +
                               0.8 * (value_noise(i / 1.5, j / 6.0, 19) - 0.5);
                l.set(i, j, dithered(p.wood, shade, i, j));
            }
        l.line(x + 1, y + h - 2, x + w - 2, y + 1, p.wood(6));
        l.line(x + 1, y + h - 1, x + w - 1, y + 1, p.wood(2));
        l.frame_rect(x, y, w, h, p.wood(1));
        l.line(x + 1, y + 1, x + w - 2, y + 1, p.wood(7));
        l.line(x + 1, y + 1, x + 1, y + h - 2, p.wood(6));
    };
    crate(286, 159, 14, 13);
    crate(297, 170, 24, 30);
    crate(285, 172, 13, 28);
    keep_only(l, {285, 159, 35, 41});
    lay_inked(s, l, true, {285, 159, 35, 41});
}

Scene airfield(int phase) {
    Scene s;
    Airfield p = airfield_palette(s.picture);
    sky(s.picture, p, phase);
    land(s.picture, p);
    barrel(s, p);
    sandbags(s, p);
    crates(s, p);
    Image right_tree;
    tree(right_tree, p, 267, 41, 25, 45);
    lay_inked(s, right_tree, true, {266, 40, 27, 47});
    // The pieces cut from sprite04, laid where the level draws them.
    Image pieces;
    cloud_pieces(pieces, p);
    tower(pieces, p);
    for (const leveldata::piece& d : leveldata::sprite04)
        if (d.dest == decor) {
            Image l;
            l.blit(pieces, d.x, d.y, d.w, d.h, d.px, d.py, true);
            s.lay(l, true);
        }
    return s;
}

// ---- Sprites ----

// The biplane flying left, its propeller in one of two positions.
void biplane(Image& img, const Rect& r, int frame) {
    Image l;
    double x = r.x, y = r.y;
    // Fuselage from the nose (left) to the tail (right).
    fill_polygon(
        l, {{x + 3, y + 7}, {x + 20, y + 7.5}, {x + 26, y + 5}, {x + 26, y + 9}, {x + 20, y + 11.5}, {x + 3, y + 11}},
        RED(4));
    l.fill_rect(int(x) + 4, int(y) + 8, 15, 1, RED(6));
    fill_polygon(l, {{x + 22, y + 7}, {x + 26.5, y + 1}, {x + 27, y + 7}}, RED(3));  // tail fin
    // Two wings with their struts.
    l.fill_rect(int(x) + 6, int(y) + 4, 12, 2, GOLD(5));
    l.fill_rect(int(x) + 6, int(y) + 12, 13, 2, GOLD(4));
    l.fill_rect(int(x) + 8, int(y) + 6, 1, 6, GREY(3));
    l.fill_rect(int(x) + 15, int(y) + 6, 1, 6, GREY(3));
    // The pilot: a marmot in goggles.
    fill_ellipse(l, x + 12.5, y + 5.5, 2.6, 2.2, FUR(4));
    l.set(int(x) + 11, int(y) + 5, STEEL(6));
    l.set(int(x) + 13, int(y) + 5, STEEL(6));
    // Wheels, nose, propeller.
    l.set(int(x) + 8, int(y) + 15, INK);
    l.set(int(x) + 9, int(y) + 15, GREY(3));
    l.line(int(x) + 8, int(y) + 13, int(x) + 8, int(y) + 14, GREY(2));
    l.fill_rect(int(x) + 1, int(y) + 8, 2, 3, GREY(5));
    if (frame == 0)
        l.fill_rect(int(x) + 1, int(y) + 2, 1, 14, GREY(6));
    else
        fill_ellipse(l, x + 1.5, y + 9.5, 1.0, 6.5, GREY(7));
    ink_over(img, l);
}

// A towed banner: the rope on the left, then the cloth with its slogan.
void banner(Image& img, const Rect& r, const std::string& slogan) {
    Image l;
    l.line(r.x, r.y + 6, r.x + 6, r.y + 6, GREY(2));
    int x0 = r.x + 7, x1 = r.x + r.w - 1;
    for (int x = x0; x < x1; ++x) {
        int wave = int(std::lround(std::sin((x - x0) / 6.0) * 0.8));
        for (int y = r.y + 2 + wave; y < r.y + 11 + wave; ++y) l.set(x, y, y == r.y + 2 + wave ? WHITE : GREY(7));
        l.set(x, r.y + 11 + wave, RED(4));
        l.set(x, r.y + 1 + wave, RED(4));
    }
    content::Bitmap t = content::text_bitmap(alt_font8(), slogan, 1);
    int tx = x0 + (x1 - x0 - t.w) / 2;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < t.w; ++i)
            if (t.at(i, j)) {
                int wave = int(std::lround(std::sin((tx + i - x0) / 6.0) * 0.8));
                l.set(tx + i, r.y + 3 + j + wave, RED(2));
            }
    keep_only(l, {r.x, r.y, r.w - 1, r.h});
    ink_over(img, l);
}

// A flying saucer streaking across (the flyer worth 45).
void saucer(Image& img, const Rect& r) {
    Image l;
    double cx = r.x + r.w / 2.0;
    shade_ellipse(l, cx, r.y + 3.8, 5.0, 3.2, AQUA, 5.0, 2.0);
    shade_ellipse(l, cx, r.y + 6.5, r.w / 2.0 - 1.5, 2.6, GREY, 5.0, 2.0);
    for (int k = 0; k < 5; ++k) l.set(int(cx - 10 + k * 5), r.y + 7, k % 2 ? GOLD(7) : GREEN(6));
    l.fill_rect(int(cx) - 5, r.y + 8, 10, 1, GREY(2));
    ink_over(img, l);
}

// The bazooka lying slantwise with a shine (the pop-up worth 75).
void bazooka_bonus(Image& img, const Rect& r) {
    Image l;
    Pt a{r.x + 3.5, r.y + r.h - 5.5}, b{r.x + r.w - 4.5, r.y + 4.5};
    thick_line(l, a, b, 6, OLIVE(3));
    thick_line(l, {a.x - 0.8, a.y - 0.8}, {b.x - 0.8, b.y - 0.8}, 2, OLIVE(6));
    thick_line(l, {b.x - 1.5, b.y + 1.5}, {b.x + 0.5, b.y - 0.5}, 6.5, RED(4));
    thick_line(l, {a.x + 0.5, a.y - 0.5}, {a.x + 2, a.y - 2}, 7, OLIVE(1));
    thick_line(l, {r.x + 10.0, r.y + 14.0}, {r.x + 13.0, r.y + 19.0}, 2.5, FUR(2));  // grip
    for (int k = -2; k <= 2; ++k) {
        l.set(r.x + 5 + k, r.y + 4, GOLD(7));
        l.set(r.x + 5, r.y + 4 + k, GOLD(7));
    }
    keep_only(l, {r.x + 1, r.y + 1, r.w - 2, r.h - 2});
    ink_over(img, l);
}

Image sprites(const Airfield& p) {
    Image img;
    auto at = [](leveldata::tableau d, int i) { return cut_of(leveldata::sprite04, d, i); };
    Rect m0 = at(monstre, 0), m2 = at(monstre, 2), m3 = at(monstre, 3), m5 = at(monstre, 5);
    draw_marmot(img, m0.x, m0.y, m0.w, m0.h, {Hat::aviator, false, 26});
    // The top row of the little ones stays clear: their cover starts a row below.
    draw_marmot(img, m2.x, m2.y, m2.w, m2.h, {Hat::propeller, false, 13, 2});
    draw_marmot(img, m3.x, m3.y, m3.w, m3.h, {Hat::aviator, true, 26});
    draw_marmot(img, m5.x, m5.y, m5.w, m5.h, {Hat::propeller, true, 13, 2});
    biplane(img, at(bonus, 0), 0);
    biplane(img, at(bonus, 1), 1);
    // No V: the 8x8 font's V reads as a U on a banner.
    const char* slogans[5] = {"COUCOU !", "BONJOUR !", "PAS MOI !", "A L'AIDE !", "TIREZ ICI !"};
    for (int k = 0; k < 5; ++k) banner(img, at(bonus, 2 + k), slogans[k]);
    saucer(img, at(bonus, 7));
    bazooka_bonus(img, at(bonus, 16));
    cloud_pieces(img, p);
    tower(img, p);
    return img;
}

}  // namespace

CONTENT_MAKER(level4) {
    Scene s = airfield(0);
    LevelSheets sheets{out, s.picture};
    Image scratch;
    Airfield p = airfield_palette(scratch);
    sheets.write("decor04", s.pieces(rects_of(leveldata::decor04)));
    for (int k = 0; k < 3; ++k) {
        Rect r = rect_of(leveldata::ciel01[0]);
        Image frame;
        copy_rect(frame, airfield(k).picture, 0, 0, r.w, r.h, 0, 0);
        sheets.write("ciel0" + std::to_string(k + 1), frame);
    }
    sheets.write("sprite04", sprites(p));
    sheets.write_hud(4, WHITE, "explos04");
    out.picture("ecran04", s.picture);
}
