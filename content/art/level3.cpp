// Level 3, the storm: a mountain meadow under a dark sky, bare trees bent
// by the wind. Marmots hold umbrellas or wear rain hats; storm clouds drift
// over, a bat crosses for a point a click, lost umbrellas tumble by and a
// tiny star in the big tree gives the magic. The magic inverts colours 0 to
// 254 and shows the lightning only then, so the bolts' white core is colour
// 255, which stays white, and their glow is a ramp stored as the negative of
// the electric blues it shows.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "content/lib/outline.h"
#include "content/lib/registry.h"
#include "levels_common.h"

namespace {

using namespace lv;
using leveldata::bonus;
using leveldata::monstre;

constexpr uint8_t BOLT = 255;  // left alone by the magic

struct Storm {
    Ramp sky, cloud, mount, grass, rock, bark, earth, fir, hole, bat;
    Ramp glow;  // the bolts' glow, from next to the core outwards (in the negative)
};

Rgb negative(Rgb c) { return {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b)}; }

Storm storm_palette(Image& img) {
    common_colours(img);
    int n = 80;
    Storm p;
    p.sky = add_ramp(img, n, 12, {20, 16, 38}, {64, 60, 96}, {150, 148, 178});
    p.cloud = add_ramp(img, n, 10, {34, 32, 48}, {92, 90, 114}, {204, 204, 224});
    p.mount = add_ramp(img, n, 8, {26, 30, 52}, {56, 64, 92}, {112, 120, 150});
    p.grass = add_ramp(img, n, 10, {12, 30, 22}, {40, 80, 46}, {118, 154, 96});  // under a dark sky
    p.rock = add_ramp(img, n, 10, {18, 20, 30}, {54, 58, 72}, {118, 124, 140});  // wet stone under the clouds
    p.bark = add_ramp(img, n, 8, {28, 20, 16}, {78, 58, 40}, {150, 122, 92});
    p.earth = add_ramp(img, n, 8, {40, 28, 18}, {98, 70, 44}, {170, 140, 100});
    p.fir = add_ramp(img, n, 8, {8, 30, 24}, {26, 74, 52}, {92, 142, 104});
    p.hole = add_ramp(img, n, 4, {10, 8, 10}, {24, 18, 20}, {44, 34, 32});
    p.bat = add_ramp(img, n, 6, {26, 12, 38}, {84, 48, 114}, {176, 136, 214});
    p.glow = add_ramp(img, n, 5, negative({200, 232, 255}), negative({110, 170, 255}), negative({28, 22, 110}));
    img.pal[BOLT] = {255, 255, 255};
    return p;
}

// ---- Back: sky, mountains, meadow ----

double ground_top(double x) {
    return 103 + 5 * std::sin(x / 37.0 + 0.6) + 2.5 * std::sin(x / 13.0) - 8 * std::exp(-std::pow((x - 131) / 22, 2));
}

double ridge(double x) { return 74 + 10 * std::sin(x / 29.0) + 6 * std::sin(x / 11.0 + 2) + 4 * std::sin(x / 5.3); }

void sky(Image& img, const Storm& p) {
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < Image::W; ++x) img.set(x, y, dithered(p.sky, 1.0 + 8.5 * y / 110.0, x, y));
    // A heavy cloud ceiling that the drifting clouds pass over.
    Image l;
    for (int k = 0; k < 11; ++k) puff_cloud(l, p.cloud, 8 + k * 31, 2 + (k % 3) * 4, 1.1 + 0.2 * (k % 2), true);
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (l.at(x, y)) img.set(x, y, uint8_t(std::max<int>(p.cloud(0), l.at(x, y) - 3)));
}

// Slanting rain over the whole scene, paler than what it falls in front of.
void rain(Image& img, const Storm& p) {
    Rng rng(0x7A1);
    for (int k = 0; k < 300; ++k) {
        int x = rng.below(Image::W + 40), y = 20 + rng.below(180);
        const uint8_t streak = y < 100 ? p.sky(10) : p.grass(8);
        for (int j = 0; j < 5; ++j) img.set(x - j / 2, y + j, streak);
    }
}

void mountains(Image& img, const Storm& p) {
    for (int x = 0; x < Image::W; ++x)
        for (int y = int(ridge(x)); y < 125; ++y) {
            double d = y - ridge(x);
            img.set(x, y,
                    dithered(p.mount, d < 2 ? 6.5 : 4.5 - d / 14.0 + 1.5 * value_noise(x / 6.0, y / 6.0, 9), x, y));
        }
}

void meadow(Image& img, const Storm& p) {
    for (int x = 0; x < Image::W; ++x)
        for (int y = int(ground_top(x)); y < Image::H; ++y) {
            double n = value_noise(x / 5.0, y / 3.0, 17), d = y - ground_top(x);
            double patch = value_noise(x / 23.0, y / 11.0, 29) - 0.5;  // wind-flattened patches
            img.set(x, y,
                    dithered(p.grass, (d < 2 ? 6.5 : 2.4 + 2.5 * y / 200.0) + (n - 0.5) * 2.2 + patch * 2.0, x, y));
        }
    // Puddles mirroring the pale horizon, with rings from the rain.
    const double puddles[][3] = {{74, 130, 12}, {192, 168, 16}, {244, 188, 13}};
    for (const auto& q : puddles) {
        fill_ellipse(img, q[0], q[1], q[2] + 1, q[2] * 0.25 + 1, p.earth(1));
        fill_ellipse(img, q[0], q[1], q[2], q[2] * 0.25, p.sky(8));
        fill_ellipse(img, q[0] - q[2] * 0.2, q[1] - 0.5, q[2] * 0.5, q[2] * 0.1, p.sky(10));
        for (int k = -1; k <= 1; k += 2) {
            double rx = q[0] + k * q[2] * 0.45;
            img.set(int(rx) - 1, int(q[1]), p.sky(11));
            img.set(int(rx) + 1, int(q[1]), p.sky(11));
        }
    }
    Rng rng(0x3EAD);
    for (int k = 0; k < 380; ++k) {
        int x = rng.below(Image::W), y = 106 + rng.below(94);
        if (y < ground_top(x) + 3) continue;
        int h = 2 + (y > 150) + k % 2;
        for (int j = 0; j < h; ++j) img.set(x + j / 2, y - j, p.grass(j ? 7 : 2));  // blades bent by the wind
    }
}

// An old fence on the crest of the hill, posts leaning in the wind.
void fence(Image& img, const Storm& p) {
    Image l;
    for (int x = 34; x < 104; x += 10) {
        double base = ground_top(x) + 3;
        thick_line(l, {x + 0.5, base}, {x + 1.5, base - 9}, 1.6, p.bark(3));
    }
    for (double y : {5.0, 2.0})
        for (int x = 34; x < 94; x += 10)
            if (x != 64 || y > 3)
                thick_line(l, {x + 1.0, ground_top(x) + 3 - y * 1.5}, {x + 11.0, ground_top(x + 10) + 3 - y * 1.5}, 1.0,
                           p.bark(4));
    ink_over(img, l);
}

// ---- Trees and rocks ----

// A bare tree: a trunk from (x, base) up to (tx, top) and forking
// branches, swept by the wind to the right.
void branch(Image& l, const Storm& p, Pt a, double angle, double len, double width, int depth, Rng& rng) {
    Pt b{a.x + std::cos(angle) * len, a.y - std::sin(angle) * len};
    thick_line(l, a, b, width, p.bark(2));
    thick_line(l, {a.x - width * 0.2, a.y}, {b.x - width * 0.2, b.y}, std::max(1.0, width * 0.35), p.bark(4));
    if (depth == 0 || len < 3) return;
    for (int k = 0; k < 2; ++k) {
        double turn = (k ? -1 : 1) * (0.35 + 0.3 * rng.unit()) - 0.12;
        branch(l, p, b, angle + turn, len * (0.62 + 0.15 * rng.unit()), std::max(1.0, width * 0.62), depth - 1, rng);
    }
}

struct Bough {
    Pt from;
    double angle, len, width;
    int depth;
};

// A trunk from 'base' up to 'top' with its boughs.
Image bare_tree(const Storm& p, Pt base, Pt top, double width, std::initializer_list<Bough> boughs, uint32_t seed) {
    Image l;
    Rng rng(seed);
    thick_line(l, base, top, width, p.bark(2));
    thick_line(l, {base.x - 2, base.y}, {top.x - 2, top.y}, 2, p.bark(4));
    for (const Bough& b : boughs) branch(l, p, b.from, b.angle, b.len, b.width, b.depth, rng);
    return l;
}

// Clears every pixel of the layer not joined to (x, y): twigs cut off by a gap.
void keep_attached(Image& l, int x, int y) {
    std::vector<bool> seen(l.px.size());
    std::vector<int> todo = {y * Image::W + x};
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        if (seen[size_t(at)] || !l.px[size_t(at)]) continue;
        seen[size_t(at)] = true;
        const int ax = at % Image::W, ay = at / Image::W;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (ax + dx >= 0 && ax + dx < Image::W && ay + dy >= 0 && ay + dy < Image::H)
                    todo.push_back((ay + dy) * Image::W + ax + dx);
    }
    for (size_t i = 0; i < l.px.size(); ++i)
        if (!seen[i]) l.px[i] = 0;
}

// The big tree whose crown is piece 6; the star of the magic glints in a
// gap of its branches at (217, 50).
void big_tree(Scene& s, const Storm& p) {
    Image l = bare_tree(p, {196, 114}, {193, 60}, 7,
                        {{{193, 62}, 2.0, 22, 4, 3},
                         {{193, 60}, 1.25, 20, 4, 3},
                         {{194, 72}, 0.45, 20, 3, 2},
                         {{192, 80}, 2.6, 14, 3, 2}},
                        0xB16);
    for (int y = 45; y < 58; ++y)
        for (int x = 212; x < 227; ++x)
            if (std::hypot(x - 219.0, (y - 52.0) * 1.2) < 7) l.set(x, y, 0);
    keep_attached(l, 196, 113);
    lay_piece(s, l, {161, 20, 69, 42});
}

// A gnarled dead tree at the left edge (piece 0).
void left_tree(Scene& s, const Storm& p) {
    Image l = bare_tree(p, {9, 112}, {12, 70}, 8, {{{12, 72}, 1.1, 18, 4, 3}, {{11, 74}, 2.4, 12, 3, 2}}, 0x1EF);
    keep_only(l, {0, 57, 34, 58});
    lay_inked(s, l, true, {0, 56, 34, 60});
}

// A fir bent by the wind at the right edge (piece 7).
void fir(Scene& s, const Storm& p) {
    Image l;
    thick_line(l, {305, 130}, {304, 108}, 4, p.bark(2));
    for (int k = 0; k < 5; ++k) {
        double top = 68 + k * 9.5, half = 6 + k * 2.8, cx = 306 - k * 0.6;
        fill_polygon(l, {{cx + 2, top}, {cx + half + 2, top + 13}, {cx - half + 1, top + 12}}, p.fir(2 + k % 2));
        fill_polygon(l, {{cx + 2, top + 1}, {cx - half * 0.5 + 1, top + 11}, {cx - half + 2, top + 11.5}}, p.fir(5));
    }
    keep_only(l, {287, 67, 33, 63});
    lay_inked(s, l, true, {286, 66, 34, 65});
}

// Rocks, then bushes, whole in the background and in front within the piece.
void lumps(Scene& s, const Storm& p, std::initializer_list<Lump> rocks, std::initializer_list<Lump> shrubs,
           const Rect& piece) {
    Image l;
    boulders(l, p.rock, rocks);
    bushes(l, p.grass, shrubs);
    lay_piece(s, l, piece);
}

Scene storm() {
    Scene s;
    Storm p = storm_palette(s.picture);
    sky(s.picture, p);
    mountains(s.picture, p);
    meadow(s.picture, p);
    rain(s.picture, p);
    fence(s.picture, p);
    big_tree(s, p);
    for (const leveldata::trou& m : leveldata::niveau3_marmots) {
        Rect r = cut_of(leveldata::sprite03, monstre, m.typspr);
        dig_hole(s, p.hole, p.earth, m.x, m.y, r.w, r.h);
    }
    left_tree(s, p);
    fir(s, p);
    lumps(s, p, {}, {{60, 152, 11, 10}, {52, 176, 14, 12}}, {51, 140, 20, 53});
    lumps(s, p, {{4, 180, 9, 7}, {30, 185, 12, 6}}, {}, {0, 150, 71, 43});
    lumps(s, p, {{89, 161, 4, 3}, {110, 163, 4, 3}}, {}, {88, 146, 23, 24});
    lumps(s, p, {}, {{124, 190, 4, 6}, {169, 192, 4, 5}}, {122, 182, 50, 18});
    lumps(s, p, {{118, 125, 4, 3}, {146, 128, 4, 3}}, {}, {117, 109, 32, 29});
    lumps(s, p, {{204, 131, 11, 8}, {254, 139, 6, 4}, {222, 144, 10, 5}}, {}, {194, 109, 65, 41});
    lumps(s, p, {{293, 188, 22, 14}, {278, 192, 7, 6}}, {{300, 178, 16, 9}}, {272, 158, 47, 41});
    return s;
}

// ---- Sprites ----

// A storm cloud filling its rectangle: round puffs of several sizes on a
// flat base, lit on top and dark underneath.
void cloud(Image& img, const Rect& r, uint32_t seed, const Storm& p) {
    Image l;
    Rng rng(seed);
    int puffs = std::clamp(r.w / 16, 2, 6);
    std::vector<double> rad(puffs);
    double sum = 0;
    for (int k = 0; k < puffs; ++k) {
        double t = (k + 0.5) / puffs;
        rad[k] = 0.55 + 0.45 * std::sin(t * 3.14159) + 0.25 * (rng.unit() - 0.5);
        sum += rad[k] * 1.5;
    }
    double unit = std::min((r.w - 4) / (sum + rad.front() * 0.5 + rad.back() * 0.5), (r.h - 3) / 2.0);
    double base = r.y + r.h - 2.0, x = r.x + 2 + rad.front() * unit;
    for (int k = 0; k < puffs; ++k) {
        double rr = rad[k] * unit;
        fill_ellipse(l, x, base - rr * 0.85, rr * 1.1, rr, 1);
        if (k + 1 < puffs) x += (rad[k] + rad[k + 1]) * unit * 0.75;
    }
    // Shaded as one body: light under the bumpy top, dark at the flat base.
    for (int i = r.x; i < r.x + r.w; ++i) {
        int top = r.y;
        while (top < r.y + r.h && !l.at(i, top)) ++top;
        for (int j = top; j < r.y + r.h; ++j)
            if (l.at(i, j)) {
                double t = (j - top) / std::max(1.0, base - top);
                l.set(i, j, dithered(p.cloud, 7.6 - 6.0 * std::pow(t, 0.7) - (j - top < 1 ? -1 : 0), i, j));
            }
    }
    keep_only(l, {r.x + 1, r.y + 1, r.w - 2, r.h - 2});
    ink_over(img, l);
}

// A bat with its wings spread (the flyer worth a point a click).
void bat(Image& img, const Rect& r, const Storm& p) {
    Image l;
    double cx = r.x + r.w / 2.0, top = r.y + 2;
    for (int s : {-1, 1}) {
        std::vector<Pt> wing = {{cx, top + 4}, {cx + s * 8, top + 1}, {cx + s * 19.5, top}, {cx + s * 19, top + 6}};
        for (int k = 0; k < 3; ++k) {  // scalloped trailing edge
            double x0 = cx + s * (19 - k * 5.5), x1 = cx + s * (19 - (k + 1) * 5.5);
            wing.push_back({(x0 + x1) / 2, top + 8.5 - k * 0.5});
            wing.push_back({x1, top + 12 - k * 1.2});
        }
        wing.push_back({cx, top + 11});
        fill_polygon(l, wing, p.bat(2));
        for (int k = 1; k < 4; ++k)
            thick_line(l, {cx + s * 3, top + 4}, {cx + s * (19 - k * 5.5), top + 12 - k * 1.4}, 0.8, p.bat(1));
        thick_line(l, {cx + s * 3, top + 4}, {cx + s * 19.5, top + 0.5}, 1.0, p.bat(4));
    }
    shade_ellipse(l, cx, top + 7, 4, 5.5, p.bat, 2.5, 1.5);
    shade_ellipse(l, cx, top + 3.5, 3.6, 3.2, p.bat, 3.0, 1.5);
    for (int s : {-1, 1}) {
        fill_polygon(l, {{cx + s * 1.2, top + 1.5}, {cx + s * 3.5, top - 1.8}, {cx + s * 3.6, top + 2}}, p.bat(3));
        l.set(int(cx + s * 1.5 - (s < 0 ? 1 : 0)), int(top + 3), RED(6));
    }
    l.set(int(cx) - 1, int(top + 5), WHITE);
    l.set(int(cx) + 1, int(top + 5), WHITE);
    ink_over(img, l);
}

// A lost umbrella tumbling in the wind (the pop-up worth 10).
void lost_umbrella(Image& img, const Rect& r) {
    Image l;
    double cx = r.x + 8, cy = r.y + 6;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            // The canopy, tilted: a half disc above a line sloping down to the right.
            double u = x + 0.5 - cx, v = y + 0.5 - cy, lift = u * 0.3;
            if (u * u + (v - lift) * (v - lift) * 2.2 < 40 && v < lift + 0.5)
                l.set(x, y, int((std::atan2(v - lift, u) + 3.2) * 1.6) % 2 ? STEEL(5) : WHITE);
        }
    thick_line(l, {cx, cy}, {cx - 2, cy + 3.5}, 1.0, GREY(2));
    l.set(int(cx) - 3, int(cy) + 3, GREY(2));
    l.set(int(cx), int(cy) - 4, GREY(2));
    ink_over(img, l);
}

// The little star that gives the magic.
void star(Image& img, int x, int y) {
    const char* rows[5] = {"..y..", ".ywy.", "ywwwy", ".ywy.", "..y.."};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            if (rows[j][i] != '.') img.set(x + i, y + j, rows[j][i] == 'w' ? WHITE : GOLD(5));
}

Image sprites(const Storm& p) {
    Image img;
    auto at = [](leveldata::tableau d, int i) { return cut_of(leveldata::sprite03, d, i); };
    for (int k = 1; k <= 4; ++k) cloud(img, at(bonus, k), 0xC10 + k, p);
    Rect m0 = at(monstre, 0), m3 = at(monstre, 3), m2 = at(monstre, 2), m5 = at(monstre, 5);
    draw_marmot(img, m0.x, m0.y, m0.w, m0.h, {Hat::umbrella, false, 22});
    draw_marmot(img, m3.x, m3.y, m3.w, m3.h, {Hat::umbrella, true, 22});
    // The rain-hat marmot's bottom row is the top row of its hit picture.
    draw_marmot(img, m2.x, m2.y, m2.w, m2.h, {Hat::rainhat, false, 11});
    draw_marmot(img, m5.x, m5.y, m5.w, m5.h, {Hat::rainhat, true, 11});
    bat(img, at(bonus, 0), p);
    lost_umbrella(img, at(bonus, 7));
    Rect s = at(bonus, 6);
    star(img, s.x, s.y);
    return img;
}

// One zigzag channel of a bolt from a downwards, leaning by 'lean' pixels
// a row, thinning as it goes; some kinks throw off thinner forks.
// The glow round a channel 'width' wide: rings of the glow ramp, each
// about a pixel wider than the one inside it.
constexpr int glow_rings = 5;
constexpr double glow_step[glow_rings] = {1.4, 2.8, 4.2, 5.6, 7.2};

void channel(std::vector<Image>& layers, const Storm& p, const Rect& r, Pt a, double lean, double length, double width,
             int forks, Rng& rng) {
    double left = length, side = rng.below(2) ? 1 : -1;
    while (left > 0) {
        double step = 7 + 9 * rng.unit(), w = std::max(1.0, width * (0.55 + 0.45 * left / length));
        side = rng.below(4) ? -side : side;
        Pt b{std::clamp(a.x + side * (3 + 7 * rng.unit()) + lean * step, r.x + 2 + width, r.x + r.w - 3 - width),
             a.y + step};
        for (int k = 0; k < glow_rings; ++k) thick_line(layers[size_t(k) + 1], a, b, w + glow_step[k], p.glow(k));
        thick_line(layers[0], a, b, w, BOLT);
        if (forks > 0 && left > length * 0.25 && rng.below(3) == 0) {
            channel(layers, p, r, b, side * 0.5, left * (0.35 + 0.2 * rng.unit()), w * 0.5, forks - 1, rng);
            --forks;
        }
        a = b;
        left -= step;
    }
}

// A bolt filling its rectangle from the top edge down, kept two columns in
// from its sides (the rectangles of neighbouring bolts share columns).
void bolt(Image& img, const Rect& r, uint32_t seed, const Storm& p) {
    std::vector<Image> layers(glow_rings + 1);  // the core first, the outer glow last
    Rng rng(seed);
    bool big = r.w > 40;
    channel(layers, p, r, {r.x + r.w * (0.4 + 0.2 * rng.unit()), double(r.y)}, 0, r.h - 7.0, big ? 3.0 : 1.8,
            big ? 3 : 1, rng);
    // The outer ring only every other pixel: the glow thins out into the sky.
    Image& outer = layers.back();
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if ((x + y) % 2) outer.set(x, y, 0);
    for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
        keep_only(*l, {r.x + 2, r.y, r.w - 4, r.h});
        content::overlay(img, *l);
    }
}

}  // namespace

CONTENT_MAKER(level3) {
    Scene s = storm();
    LevelSheets sheets{out, s.picture};
    Image scratch;
    Storm p = storm_palette(scratch);
    sheets.write("decor03", s.pieces(rects_of(leveldata::decor03)));
    sheets.write("sprite03", sprites(p));
    Image bolts;
    uint32_t seed = 0xE1;
    for (const leveldata::piece& b : leveldata::eclairs) bolt(bolts, rect_of(b), seed++, p);
    sheets.write("eclairs", bolts);
    sheets.write_hud(3, BOLT);
    out.picture("ecran03", s.picture);
}
