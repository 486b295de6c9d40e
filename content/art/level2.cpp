// Level 2, the pond: a lake under a summer sky with a grassy hill on the
// right. Marmots pop out of holes along the shore, on a mud mound and on
// the hill; a balloon, a duck, a fish, a frog, rockets and a bazooka give
// bonuses. The foreground pieces are cut from the scene where they are
// drawn, and the water frames are the scene with its waves moved on.
#include <algorithm>
#include <cmath>

#include "content/lib/pixmap.h"
#include "content/lib/registry.h"
#include "levels_common.h"

namespace {

using namespace lv;

struct Pond {
    Ramp sky, cloud, hills, water, grass, leaf, earth, rock, wood, reed, cattail, hole;
};

Pond pond_palette(Image& img) {
    common_colours(img);
    int n = 80;
    Pond p;
    p.sky = add_ramp(img, n, 12, {52, 100, 196}, {112, 172, 238}, {226, 244, 255});
    p.cloud = add_ramp(img, n, 6, {150, 172, 206}, {214, 226, 242}, {255, 255, 255});
    p.hills = add_ramp(img, n, 8, {40, 84, 96}, {82, 132, 132}, {156, 196, 184});
    p.water = add_ramp(img, n, 14, {8, 38, 92}, {30, 108, 172}, {184, 236, 252});
    p.grass = add_ramp(img, n, 10, {20, 62, 12}, {72, 150, 32}, {196, 232, 112});
    p.leaf = add_ramp(img, n, 10, {10, 40, 16}, {42, 112, 36}, {146, 204, 84});
    p.earth = add_ramp(img, n, 10, {62, 38, 20}, {142, 98, 52}, {226, 190, 126});
    p.rock = add_ramp(img, n, 10, {50, 48, 54}, {122, 118, 112}, {214, 210, 200});
    p.wood = add_ramp(img, n, 8, {52, 28, 10}, {132, 82, 36}, {212, 162, 92});
    p.reed = add_ramp(img, n, 8, {40, 64, 10}, {124, 150, 40}, {222, 226, 132});
    p.cattail = add_ramp(img, n, 4, {58, 28, 10}, {104, 56, 20}, {156, 98, 48});
    p.hole = add_ramp(img, n, 4, {14, 8, 6}, {30, 18, 10}, {54, 34, 18});
    return p;
}

constexpr Rect water_frame{0, 76, 210, 66};  // where the water frames are drawn
constexpr int horizon_row = 76;

// ---- Back: sky, far shore, water, land ----

void sky(Image& img, const Pond& p) {
    for (int y = 0; y < horizon_row; ++y)
        for (int x = 0; x < Image::W; ++x) img.set(x, y, dithered(p.sky, 2.0 + 9.0 * y / horizon_row, x, y));
    puff_cloud(img, p.cloud, 150, 20, 1.0, true);
    puff_cloud(img, p.cloud, 268, 30, 0.75, true);
    puff_cloud(img, p.cloud, 206, 8, 0.55, true);
    puff_cloud(img, p.cloud, 52, 50, 0.6, true);
}

double far_shore_top(int x) { return 63 + 3.5 * std::sin(x / 23.0) + 2.5 * std::sin(x / 9.0 + 1.0); }

void far_shore(Image& img, const Pond& p) {
    for (int x = 0; x < Image::W; ++x)
        for (int y = int(far_shore_top(x)); y < horizon_row; ++y)
            img.set(x, y, dithered(p.hills, 5.5 - 3.0 * (y - far_shore_top(x)) / 12.0, x, y));
    // A line of trees on the far shore.
    for (int k = 0; k < 26; ++k) {
        double x = 8 + k * 7.7 + 3 * std::sin(k * 2.1), h = 5 + 3 * value_noise(k * 0.7, 0.5, 21);
        shade_ellipse(img, x, horizon_row - 3 - h * 0.5, 4.2, h, p.hills, 2.0, 1.2, true);
    }
}

// The water: lighter towards the horizon, with waves whose highlights
// move on by a third of their spacing from one frame to the next.
void water(Image& img, const Pond& p, int phase) {
    for (int y = horizon_row; y < 160; ++y) {
        double depth = double(y - horizon_row) / 66.0;
        for (int x = 0; x < Image::W; ++x) img.set(x, y, dithered(p.water, 10.5 - 7.0 * depth, x, y));
    }
    // Reflection of the far shore just under the horizon.
    for (int x = 0; x < Image::W; ++x) {
        double h = (horizon_row - far_shore_top(x)) * 0.5;
        for (int y = horizon_row; y < horizon_row + h; ++y)
            if ((y + x / 6) % 3) img.set(x, y, p.water(5));
    }
    Rng rng(0x90D);
    for (int row = 0; row < 22; ++row) {
        double y = horizon_row + 3 + row * 3.0 + row * row * 0.02;
        double spacing = 12 + row * 1.2, len = 2 + row * 0.35;
        double shift = rng.unit() * spacing + phase * spacing / 3.0;
        double depth = (y - horizon_row) / 66.0;
        for (double x = -spacing + shift; x < Image::W + spacing; x += spacing) {
            double wob = 1.5 * std::sin(x * 0.3 + row);
            int x0 = int(x + wob), l = int(len + 0.8 * std::sin(x * 0.17 + phase * 2.1 + row));
            for (int i = 0; i < l; ++i) img.set(x0 + i, int(y), p.water(int(13 - 4 * depth)));
            for (int i = 1; i < l - 1; ++i) img.set(x0 + i + int(spacing / 2), int(y) + 1, p.water(int(3 - depth * 2)));
        }
    }
}

// The land on the right: a hill whose crest carries the fence and whose
// foot juts into the pond as a grassy point.
double hill_edge(double y) {
    if (y < 76) return 196 + (76 - y) * 0.4;
    double t = std::clamp((y - 88) / 30.0, 0.0, 1.0);
    return 204 - 20 * t * t * (3 - 2 * t) + 2.5 * std::sin(y / 6.0);
}

bool on_hill(double x, double y) { return y >= 59 + 2 * std::sin(x / 14.0) && x >= hill_edge(y); }

double bank_top(double x) { return 138 + 2 * std::sin(x / 17.0) + std::sin(x / 5.0); }

void grass_tuft(Image& img, Ramp grass, int x, int y, int h) {
    for (int k = -1; k <= 1; ++k)
        for (int j = 0; j < h - std::abs(k); ++j) img.set(x + k * (1 + j / 2), y - j, grass(j ? grass.n - 3 : 3));
}

void land(Image& img, const Pond& p) {
    for (int y = 56; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x) {
            double n = value_noise(x / 5.0, y / 3.0, 7);
            if (on_hill(x, y) && y > 78 && x < hill_edge(y) + 3 && y < bank_top(x) + 4) {
                img.set(x, y, dithered(p.earth, 3.5 + n * 2, x, y));  // the earth bank above the water
            } else if (on_hill(x, y)) {
                double s = 7.2 - 4.0 * (y - 58) / 142.0 + (n - 0.5) * 2.4;
                img.set(x, y, dithered(p.grass, s, x, y));
            } else if (y >= bank_top(x)) {
                // Sandy shore, wet and darker at the waterline, grassy next to the hill.
                double s = 6.2 - 2.5 * std::exp(-(y - bank_top(x)) / 3.0) + (n - 0.5) * 2.0;
                bool grassy = x > 140 && value_noise(x / 9.0, y / 9.0, 5) + (x - 140) / 60.0 > 1.1;
                img.set(x, y, grassy ? dithered(p.grass, s - 0.5, x, y) : dithered(p.earth, s, x, y));
            }
        }
    // Tufts and flowers on the grass, pebbles on the sand.
    Rng rng(0xBA4C);
    for (int k = 0; k < 420; ++k) {
        int x = rng.below(Image::W), y = 60 + rng.below(140);
        if (y < bank_top(x) + 3 && !on_hill(x, y)) continue;
        bool green = img.at(x, y) >= p.grass.first && img.at(x, y) < p.grass.first + p.grass.n;
        if (green && k % 9 == 0) {
            img.set(x, y, k % 2 ? WHITE : GOLD(6));
            img.set(x, y + 1, p.grass(2));
        } else if (green) {
            grass_tuft(img, p.grass, x, y, 2 + (y > 120) + k % 2);
        } else if (k % 2) {
            img.set(x, y, p.rock(7));
            img.set(x + 1, y, p.rock(4));
        }
    }
}

// Water lilies floating on the pond.
void lilies(Image& img, const Pond& p) {
    const double pads[][3] = {{62, 122, 6}, {74, 126, 4}, {146, 104, 5}, {120, 95, 3.5}, {40, 100, 4}};
    Image l;
    for (const auto& q : pads) {
        fill_ellipse(l, q[0], q[1], q[2], q[2] * 0.4, p.leaf(5));
        fill_ellipse(l, q[0] - q[2] * 0.3, q[1] - q[2] * 0.1, q[2] * 0.5, q[2] * 0.18, p.leaf(7));
        l.set(int(q[0] + q[2] * 0.6), int(q[1]), p.water(8));  // the notch of the pad
    }
    fill_ellipse(l, 63, 120, 2.2, 1.6, RED(6));
    l.set(63, 119, WHITE);
    l.set(62, 120, WHITE);
    fill_ellipse(l, 146, 102, 1.6, 1.2, WHITE);
    ink_over(img, l);
}

// ---- Front: the pieces drawn over the marmots ----

void leaf_cluster(Image& l, const Pond& p, double cx, double cy, double r) {
    shade_ellipse(l, cx, cy, r, r * 0.8, p.leaf, 5.0, 3.5);
    for (int k = 0; k < 5; ++k) {
        double a = k * 1.3 + cx;
        l.set(int(cx + std::cos(a) * r * 0.6), int(cy - std::abs(std::sin(a)) * r * 0.5), p.leaf(9));
    }
}

// An overhanging branch from the left edge. The sky above it at the
// top-left corner stays clear: the bazooka pops up there.
void branch(Scene& s, const Pond& p) {
    Image l;
    thick_line(l, {-4, 22}, {40, 16}, 5, p.wood(3));
    thick_line(l, {36, 17}, {92, 24}, 3, p.wood(3));
    thick_line(l, {-4, 21}, {40, 15}, 1.5, p.wood(5));
    thick_line(l, {46, 17}, {60, 6}, 2, p.wood(3));
    const double clusters[][3] = {{34, 22, 8}, {48, 14, 7},  {60, 8, 7},  {58, 24, 9}, {72, 18, 8}, {86, 27, 8},
                                  {20, 34, 8}, {38, 35, 10}, {56, 40, 9}, {74, 36, 8}, {87, 41, 6}, {6, 32, 7},
                                  {28, 47, 7}, {46, 50, 6},  {64, 48, 6}, {10, 44, 6}, {76, 6, 6}};
    for (const auto& c : clusters) leaf_cluster(l, p, c[0], c[1], c[2]);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 26; ++x) l.set(x, y, 0);
    lay_inked(s, l, true, {0, 0, 96, 58});
}

void cattail(Image& l, const Pond& p, double x, double top, double bottom, double lean) {
    thick_line(l, {x, bottom}, {x + lean, top + 6}, 1.2, p.reed(4));
    fill_ellipse(l, x + lean, top + 3.5, 1.6, 3.6, p.cattail(2));
    l.set(int(x + lean) - 1, int(top + 2), p.cattail(3));
    l.set(int(x + lean), int(top), p.reed(3));
}

void reed_blade(Image& l, const Pond& p, double x, double top, double bottom, double bend, int shade) {
    for (double y = bottom; y >= top; y -= 0.5) {
        double t = (bottom - y) / (bottom - top);
        l.set(int(x + bend * t * t), int(y), p.reed(shade + int(t * 2)));
    }
}

// A clump of blades with cattails, rooted on row 'bottom'.
void reed_clump(Image& l, const Pond& p, double x0, double x1, double top, double bottom, uint32_t seed) {
    Rng rng(seed);
    double mid = (x0 + x1) / 2;
    for (double x = x0; x <= x1; x += 0.8) {
        double t = top + rng.unit() * (bottom - top) * 0.45;
        const int width = 1 + rng.below(4);  // before the lean: an argument list has no order of its own
        reed_blade(l, p, x, t, bottom, (x - mid) * 0.8 + (rng.unit() - 0.5) * 3, width);
    }
}

// Reeds at the left edge: a clump in the water behind marmot 5 and, before
// it, a clump right of its hole. The rocket pops up at (3, 93) over them.
void left_reeds(Scene& s, const Pond& p) {
    Image back;
    reed_clump(back, p, 2, 13, 104, 142, 12);
    cattail(back, p, 6, 100, 142, -1);
    cattail(back, p, 11, 106, 142, 1);
    lay_inked(s, back, false);
    Image l;
    reed_clump(l, p, 16, 22, 100, 152, 11);
    cattail(l, p, 18, 92, 152, 1);
    cattail(l, p, 21, 99, 152, -1);
    keep_only(l, {17, 90, 6, 110});
    lay_inked(s, l, true, {16, 90, 7, 110});
}

// Reeds around the frog's spot, with grass that hides its feet.
void frog_reeds(Scene& s, const Pond& p) {
    Image back;
    reed_clump(back, p, 222, 232, 80, 94, 23);
    lay_inked(s, back, false);
    Image l;
    reed_clump(l, p, 212, 219, 77, 93, 21);
    reed_clump(l, p, 234, 243, 78, 93, 22);
    cattail(l, p, 215, 77, 93, -1);
    cattail(l, p, 240, 78, 93, 1);
    for (int x = 213; x < 243; ++x) {
        int top = 90 + int(1.5 + 1.5 * std::sin(x * 1.7)) - (x % 5 == 0);
        for (int y = top; y < 93; ++y) l.set(x, y, p.grass(3 + (x + y) % 4));
    }
    lay_inked(s, l, true, {212, 76, 32, 18});
}

// A wooden fence along the hill's crest.
void fence(Scene& s, const Pond& p) {
    Image l;
    for (int x = 203; x < 254; x += 9) {
        l.fill_rect(x, 50, 3, 10, p.wood(4));
        l.set(x, 50, p.wood(6));
        l.set(x + 1, 49, p.wood(5));
    }
    for (int y : {52, 56}) {
        l.fill_rect(202, y, 53, 2, p.wood(3));
        l.fill_rect(202, y, 53, 1, p.wood(5));
    }
    lay_inked(s, l, true, {200, 49, 56, 12});
}

// Stones at the foot of the grassy point, and one between marmots 2 and 3.
void point_stones(Scene& s, const Pond& p) {
    Image l;
    boulders(l, p.rock, {{184, 126, 5, 3}, {190, 137, 6, 4}, {219, 131, 4, 3}});
    lay_inked(s, l, false);
}

// Lower right: rocks and a bush before marmot 4's hole.
void right_front(Scene& s, const Pond& p) {
    Image l;
    bushes(l, p.leaf, {{298, 166, 24, 20}});
    boulders(l, p.rock, {{244, 178, 12, 9}, {288, 190, 16, 10}});
    bushes(l, p.leaf, {{238, 193, 10, 7}});
    keep_only(l, {234, 145, 86, 55});
    for (int y = 145; y < 150; ++y)
        for (int x = 252; x < 275; ++x) l.set(x, y, 0);  // marmot 4 rises here
    lay_inked(s, l, true, {234, 145, 86, 55});
}

// On the hill: a bush left of marmot 6's hole.
void hill_bush(Scene& s, const Pond& p) {
    Image l;
    bushes(l, p.leaf, {{289, 100, 14, 16}});
    keep_only(l, {275, 81, 29, 61});
    lay_inked(s, l, true, {275, 80, 45, 63});
}

// Bottom middle: stones and reeds on the shore before marmots 0 and 1.
void shore_front(Scene& s, const Pond& p) {
    Image l;
    boulders(l, p.rock, {{86, 152, 9, 6}, {96, 173, 12, 8}, {140, 177, 10, 6}});
    bushes(l, p.leaf, {{171, 168, 6, 7}});
    reed_clump(l, p, 77, 86, 132, 148, 31);
    keep_only(l, {76, 131, 99, 53});
    lay_inked(s, l, true, {75, 131, 101, 53});
}

Scene pond(int phase) {
    Scene s;
    Pond p = pond_palette(s.picture);
    sky(s.picture, p);
    far_shore(s.picture, p);
    water(s.picture, p, phase);
    lilies(s.picture, p);
    land(s.picture, p);
    point_stones(s, p);
    for (const leveldata::trou& m : leveldata::niveau2_marmots) {
        Rect r = cut_of(leveldata::sprite02, leveldata::monstre, m.typspr);
        if (m.y < 199) dig_hole(s, p.hole, p.earth, m.x, m.y, r.w, r.h);  // the last one rises from the bottom edge
    }
    branch(s, p);
    left_reeds(s, p);
    frog_reeds(s, p);
    fence(s, p);
    hill_bush(s, p);
    right_front(s, p);
    shore_front(s, p);
    return s;
}

// ---- Sprites ----

// A striped hot-air balloon with its basket (the flyer worth 15).
void balloon(Image& img, int x, int y) {
    Image l;
    double cx = x + 6.0;
    for (int j = 1; j < 16; ++j) {
        double yc = j + 0.5,
               half = yc < 8 ? 5.0 * std::sqrt(std::max(0.0, 1 - (8 - yc) * (8 - yc) / 49.0)) : 5.0 - (yc - 8) * 0.5;
        for (int i = 0; i < 12; ++i) {
            double u = (x + i + 0.5 - cx) / std::max(half, 0.5);
            if (std::abs(u) > 1) continue;
            int gore = int((std::asin(u) / 3.14159265 + 0.5) * 5);
            int lit = int(2.5 - 2.5 * u + (yc < 5 ? 1 : 0));
            l.set(x + i, y + j, gore % 2 ? GOLD(3 + lit) : RED(2 + lit));
        }
    }
    for (int j = 16; j < 19; ++j) {
        l.set(x + 4, y + j, GREY(3));
        l.set(x + 7, y + j, GREY(3));
    }
    l.fill_rect(x + 3, y + 18, 6, 4, FUR(3));
    l.fill_rect(x + 3, y + 19, 6, 1, FUR(5));
    ink_over(img, l);
}

// A gift box under a little parachute (the bonus worth 25 that falls).
void parachute(Image& img, int x, int y) {
    Image l;
    for (int j = 1; j < 5; ++j)
        for (int i = 1; i < 8; ++i) {
            double u = (i + 0.5 - 4.5) / 3.6, v = (j + 0.5 - 4.8) / 3.8;
            if (u * u + v * v <= 1) l.set(x + i, y + j, (i / 2) % 2 ? WHITE : RED(4));
        }
    for (int j = 5; j < 8; ++j) {
        l.set(x + 2 + (j - 5) / 2, y + j, GREY(3));
        l.set(x + 6 - (j - 5) / 2, y + j, GREY(3));
    }
    l.fill_rect(x + 2, y + 8, 5, 4, GOLD(5));
    l.fill_rect(x + 4, y + 8, 1, 4, RED(4));
    l.fill_rect(x + 2, y + 9, 5, 1, RED(4));
    ink_over(img, l);
}

Image sprites(const content::Output& out) {
    Image img;
    auto at = [](leveldata::tableau d, int i) { return cut_of(leveldata::sprite02, d, i); };
    auto marmot = [&](int i, const MarmotLook& look) {
        Rect r = at(leveldata::monstre, i);
        draw_marmot(img, r.x, r.y, r.w, r.h, look);
    };
    // Kind 0's top row stays clear: marmot 7 rests on the bottom row of the screen.
    marmot(0, {Hat::none, false, 26, 2});
    marmot(1, {Hat::snorkel, false, 26});
    marmot(2, {Hat::sailor, false, 13});
    marmot(3, {Hat::none, true, 26, 2});
    marmot(4, {Hat::snorkel, true, 26});
    marmot(5, {Hat::sailor, true, 13});
    content::PixSheet pix = content::load_pix(out.source_dir + "/pix/level2.pix");
    auto put = [&](const char* name, int i) {
        Rect r = at(leveldata::bonus, i);
        content::draw_pix(img, content::pix(pix, name), r.x, r.y);
    };
    Rect r = at(leveldata::bonus, 3);
    balloon(img, r.x, r.y);
    r = at(leveldata::bonus, 4);
    parachute(img, r.x, r.y);
    put("duck", 5);
    put("fish", 6);
    r = at(leveldata::bonus, 7);
    draw_bazooka(img, r.x, r.y, r.w, r.h);
    put("frog", 8);
    r = at(leveldata::bonus, 9);
    draw_rocket(img, r.x, r.y, r.w, r.h);
    return img;
}

}  // namespace

CONTENT_MAKER(level2) {
    Scene s = pond(0);
    LevelSheets sheets{out, s.picture};
    sheets.write("decor02", s.pieces(rects_of(leveldata::decor02)));
    for (int k = 0; k < 3; ++k) {
        Image frame;
        copy_rect(frame, pond(k).picture, water_frame.x, water_frame.y, water_frame.w, water_frame.h, 0, 0);
        sheets.write("eau0" + std::to_string(k + 1), frame);
    }
    sheets.write("sprite02", sprites(out));
    sheets.write_hud(2, WHITE, "explos02");
    out.picture("ecran02", s.picture);
}
