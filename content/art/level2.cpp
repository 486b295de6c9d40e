// Level 2, the pond: a lake under a summer sky with a grassy hill on the
// right. Marmots pop out of holes along the shore, on a mud mound and on
// the hill; a balloon, a duck, a fish, a frog, rockets and a bazooka give
// bonuses. The foreground pieces are cut from the scene where they are
// drawn, and the water frames are the scene with its waves moved on.
#include <algorithm>
#include <cmath>

#include "levels_common.h"
#include "lib/pixmap.h"
#include "lib/registry.h"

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

struct Marmot {
    int x, y, kind;
};
constexpr Marmot kMarmots[8] = {{108, 144, 0}, {152, 148, 2}, {192, 116, 0}, {222, 115, 2},
                                {254, 150, 1}, {0, 150, 1},   {305, 97, 2},  {50, 199, 0}};
constexpr int kWidth[3] = {25, 19, 19}, kHeight[3] = {27, 26, 22};

const std::vector<Rect> kDecor = {{75, 135, 92, 49}, {0, 0, 96, 58},   {192, 114, 49, 35},
                                  {148, 147, 28, 30}, {0, 90, 23, 110}, {200, 49, 56, 12},
                                  {212, 76, 32, 18},  {275, 80, 45, 63}, {234, 145, 86, 55}};

constexpr Rect kWater{0, 76, 210, 66};  // where the animated water is drawn
constexpr int kHorizon = 76;

// ---- Back: sky, far shore, water, land ----

void puff_cloud(Image& img, const Pond& p, double cx, double cy, double s) {
    const double parts[5][3] = {{-14, 2, 8}, {-5, -3, 10}, {6, -1, 9}, {15, 3, 7}, {0, 4, 9}};
    for (const auto& q : parts) shade_ellipse(img, cx + q[0] * s, cy + q[1] * s, q[2] * s * 1.2, q[2] * s * 0.8,
                                              p.cloud, 3.2, 2.4, true);
}

void sky(Image& img, const Pond& p) {
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < Image::W; ++x) img.set(x, y, dithered(p.sky, 2.0 + 9.0 * y / kHorizon, x, y));
    puff_cloud(img, p, 150, 20, 1.0);
    puff_cloud(img, p, 268, 30, 0.75);
    puff_cloud(img, p, 206, 8, 0.55);
    puff_cloud(img, p, 52, 50, 0.6);
}

double far_shore_top(int x) { return 63 + 3.5 * std::sin(x / 23.0) + 2.5 * std::sin(x / 9.0 + 1.0); }

void far_shore(Image& img, const Pond& p) {
    for (int x = 0; x < Image::W; ++x)
        for (int y = int(far_shore_top(x)); y < kHorizon; ++y)
            img.set(x, y, dithered(p.hills, 5.5 - 3.0 * (y - far_shore_top(x)) / 12.0, x, y));
    // A line of trees on the far shore.
    for (int k = 0; k < 26; ++k) {
        double x = 8 + k * 7.7 + 3 * std::sin(k * 2.1), h = 5 + 3 * value_noise(k * 0.7, 0.5, 21);
        shade_ellipse(img, x, kHorizon - 3 - h * 0.5, 4.2, h, p.hills, 2.0, 1.2, true);
    }
}

// The water: lighter towards the horizon, with waves whose highlights
// move on by a third of their spacing from one frame to the next.
void water(Image& img, const Pond& p, int phase) {
    for (int y = kHorizon; y < 160; ++y) {
        double depth = double(y - kHorizon) / 66.0;
        for (int x = 0; x < Image::W; ++x) img.set(x, y, dithered(p.water, 10.5 - 7.0 * depth, x, y));
    }
    // Reflection of the far shore just under the horizon.
    for (int x = 0; x < Image::W; ++x) {
        double h = (kHorizon - far_shore_top(x)) * 0.5;
        for (int y = kHorizon; y < kHorizon + h; ++y)
            if ((y + x / 6) % 3) img.set(x, y, p.water(5));
    }
    Rng rng(0x90D);
    for (int row = 0; row < 22; ++row) {
        double y = kHorizon + 3 + row * 3.0 + row * row * 0.02;
        double spacing = 12 + row * 1.2, len = 2 + row * 0.35;
        double shift = rng.unit() * spacing + phase * spacing / 3.0;
        double depth = (y - kHorizon) / 66.0;
        for (double x = -spacing + shift; x < Image::W + spacing; x += spacing) {
            double wob = 1.5 * std::sin(x * 0.3 + row);
            int x0 = int(x + wob), l = int(len + 0.8 * std::sin(x * 0.17 + phase * 2.1 + row));
            for (int i = 0; i < l; ++i) img.set(x0 + i, int(y), p.water(int(13 - 4 * depth)));
            for (int i = 1; i < l - 1; ++i) img.set(x0 + i + int(spacing / 2), int(y) + 1, p.water(int(3 - depth * 2)));
        }
    }
}

// The land on the right: a hill whose crest carries the fence.
bool on_hill(double x, double y) {
    if (y < 59 + 2 * std::sin(x / 14.0)) return false;
    double edge = 206 - (y - 60) * 0.12 + 3 * std::sin(y / 7.0);  // the shore line down the hill's flank
    return x >= edge || (y < 76 && x >= 196 + (76 - y) * 0.4);
}

double bank_top(double x) { return 138 + 2 * std::sin(x / 17.0) + std::sin(x / 5.0); }

void land(Image& img, const Pond& p) {
    for (int y = 56; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x) {
            double n = value_noise(x / 5.0, y / 3.0, 7);
            if (on_hill(x, y)) {
                double s = 7.5 - 4.0 * (y - 58) / 142.0 + (n - 0.5) * 2.2;
                img.set(x, y, dithered(p.grass, s, x, y));
            } else if (y >= bank_top(x)) {
                // Sandy shore, wet and darker at the waterline.
                double s = 6.2 - 2.5 * std::exp(-(y - bank_top(x)) / 3.0) + (n - 0.5) * 2.0;
                img.set(x, y, dithered(p.earth, s, x, y));
            }
        }
    // Grass along the shore and pebbles on it.
    Rng rng(0xBA4C);
    for (int k = 0; k < 240; ++k) {
        int x = rng.below(Image::W), y = 140 + rng.below(60);
        if (on_hill(x, y) || y < bank_top(x) + 2) continue;
        if (k % 3) {
            img.set(x, y, p.grass(3 + k % 3));
            img.set(x, y - 1, p.grass(5));
        } else {
            img.set(x, y, p.rock(7));
            img.set(x + 1, y, p.rock(4));
        }
    }
}

// A hole for marmot m: the dark opening above its rest line, the lit lip on
// it, and the ground below made front so it hides the marmot at rest.
void hole(Scene& s, const Pond& p, const Marmot& m) {
    int w = kWidth[m.kind], h = kHeight[m.kind];
    double cx = m.x + w / 2.0;
    Image l;
    fill_ellipse(l, cx, m.y - 2.0, w / 2.0 + 2.0, 4.5, p.hole(1));
    fill_ellipse(l, cx, m.y - 1.5, w / 2.0 + 0.5, 3.5, p.hole(0));
    s.lay(l, false);
    for (int x = m.x - 2; x < m.x + w + 2; ++x) {
        double t = std::abs(x + 0.5 - cx) / (w / 2.0 + 2);
        int top = m.y + int(t * t * 1.5);
        for (int y = m.y - 1; y < top; ++y) s.picture.set(x, y, p.hole(0));
        s.picture.set(x, top, p.earth(8));
        s.picture.set(x, top + 1, p.earth(6));
    }
    s.cover({m.x - 2, m.y, w + 4, h + 3});
}

// ---- Front: the pieces drawn over the marmots ----

void leaf_cluster(Image& l, const Pond& p, double cx, double cy, double r) {
    shade_ellipse(l, cx, cy, r, r * 0.8, p.leaf, 5.0, 3.5);
    // A few lit leaf tips.
    for (int k = 0; k < 5; ++k) {
        double a = k * 1.3 + cx;
        l.set(int(cx + std::cos(a) * r * 0.6), int(cy - std::abs(std::sin(a)) * r * 0.5), p.leaf(9));
    }
}

// An overhanging branch from the upper left; a nook in its leaves at the
// top-left corner is where the bazooka pops up.
void branch(Scene& s, const Pond& p) {
    Image nook;
    fill_ellipse(nook, 10, 5, 16, 9, p.leaf(1));
    for (int k = 0; k < 14; ++k) nook.set(2 + k * 2, 1 + (k * 5) % 9, p.leaf(3));
    s.lay(nook, false);
    Image l;
    thick_line(l, {-4, 14}, {60, 10}, 5, p.wood(3));
    thick_line(l, {30, 12}, {90, 22}, 3, p.wood(3));
    thick_line(l, {-4, 13}, {60, 9}, 1.5, p.wood(5));
    const double clusters[][3] = {{30, 20, 9}, {44, 14, 8}, {56, 22, 10}, {70, 18, 8}, {84, 26, 8},
                                  {20, 32, 8}, {38, 34, 10}, {54, 40, 9}, {72, 36, 8}, {86, 40, 6},
                                  {6, 28, 8},  {28, 46, 7},  {46, 50, 6}, {64, 48, 6}, {8, 42, 6}};
    for (const auto& c : clusters) leaf_cluster(l, p, c[0], c[1], c[2]);
    // Keep the nook clear.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 25; ++x) l.set(x, y, 0);
    Image inked;
    ink_over(inked, l);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) inked.set(x, y, 0);
    s.lay(inked, true);
}

void cattail(Image& l, const Pond& p, double x, double top, double bottom, double lean) {
    thick_line(l, {x, bottom}, {x + lean, top + 6}, 1.2, p.reed(4));
    fill_ellipse(l, x + lean, top + 3, 1.5, 3.5, p.cattail(2));
    l.set(int(x + lean), int(top), p.reed(3));
}

void reed_blade(Image& l, const Pond& p, double x, double top, double bottom, double bend, int shade) {
    for (double y = bottom; y >= top; y -= 0.5) {
        double t = (bottom - y) / (bottom - top);
        l.set(int(x + bend * t * t), int(y), p.reed(shade + int(t * 2)));
    }
}

// Reeds and a stone at the left edge, before marmot 5's hole; the rocket
// pops up above them at (3, 93).
void left_reeds(Scene& s, const Pond& p) {
    Image l;
    cattail(l, p, 18, 92, 152, 1);
    cattail(l, p, 21, 100, 152, -1);
    reed_blade(l, p, 20, 104, 152, -4, 2);
    reed_blade(l, p, 17, 112, 152, 3, 3);
    reed_blade(l, p, 22, 96, 152, -2, 4);
    Image inked;
    ink_over(inked, l);
    s.lay(inked, true);
}

// Reeds around the frog's spot, with grass that hides its feet.
void frog_reeds(Scene& s, const Pond& p) {
    Image l;
    for (int k = 0; k < 4; ++k) {
        reed_blade(l, p, 213 + k * 2, 77 + k * 2, 93, k - 2.0, 2 + k % 3);
        reed_blade(l, p, 235 + k * 2, 78 + (k * 3) % 6, 93, 2.0 - k, 2 + k % 3);
    }
    cattail(l, p, 216, 76, 93, -1);
    cattail(l, p, 239, 78, 93, 1);
    for (int x = 213; x < 243; ++x) {
        int top = 90 + int(1.5 + 1.5 * std::sin(x * 1.7));
        for (int y = top; y < 93; ++y) l.set(x, y, p.grass(4 + (x + y) % 3));
    }
    Image inked;
    ink_over(inked, l);
    s.lay(inked, true);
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
    Image inked;
    ink_over(inked, l);
    s.lay(inked, true);
}

void bush(Image& l, const Pond& p, double cx, double cy, double rx, double ry) {
    const double parts[6][3] = {{-0.55, 0.2, 0.5}, {0.55, 0.25, 0.5}, {0, -0.25, 0.6},
                                {-0.3, -0.1, 0.5}, {0.3, -0.05, 0.5}, {0, 0.3, 0.7}};
    for (const auto& q : parts)
        shade_ellipse(l, cx + q[0] * rx, cy + q[1] * ry, q[2] * rx * 1.1, q[2] * ry * 1.3, p.leaf, 5.0, 3.5);
}

void rock(Image& l, const Pond& p, double cx, double cy, double rx, double ry) {
    shade_ellipse(l, cx, cy, rx, ry, p.rock, 5.5, 3.5);
    l.set(int(cx - rx * 0.4), int(cy - ry * 0.5), p.rock(9));
}

// The mud mound at the water's edge that holds marmots 2 and 3.
void mound(Scene& s, const Pond& p) {
    Image l;
    for (int y = 106; y < 152; ++y)
        for (int x = 186; x < 248; ++x) {
            double u = (x + 0.5 - 216.5) / 28.0, v = (y + 0.5 - 131.0) / 21.0;
            if (u * u * u * u + v * v > 1) continue;
            double n = value_noise(x / 4.0, y / 3.0, 3);
            l.set(x, y, dithered(p.earth, 6.5 - 3.5 * (y - 106) / 46.0 + (n - 0.5) * 2 - (u > 0.5 ? 1.2 : 0), x, y));
        }
    // Grass on its top.
    for (int x = 190; x < 244; ++x) {
        int top = 106;
        while (top < 152 && !l.at(x, top)) ++top;
        for (int y = top; y < top + 3 + (x % 3 == 0); ++y) l.set(x, y, p.grass(4 + (x * 7 + y) % 4));
    }
    Image inked;
    ink_over(inked, l);
    s.lay(inked, false);
}

// Lower right: rocks and a bush before marmot 4's hole.
void right_front(Scene& s, const Pond& p) {
    Image l;
    bush(l, p, 296, 168, 24, 20);
    rock(l, p, 244, 178, 12, 9);
    rock(l, p, 288, 190, 16, 10);
    bush(l, p, 238, 192, 10, 7);
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (x < 234 || y < 145) l.set(x, y, 0);
    // Clear the column above marmot 4's rest line.
    for (int y = 145; y < 150; ++y)
        for (int x = 252; x < 275; ++x) l.set(x, y, 0);
    Image inked;
    ink_over(inked, l);
    s.lay(inked, true);
}

// On the hill: a bush left of marmot 6's hole.
void hill_bush(Scene& s, const Pond& p) {
    Image l;
    bush(l, p, 289, 100, 14, 16);
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (x < 275 || x > 303 || y < 81 || y > 141) l.set(x, y, 0);
    Image inked;
    ink_over(inked, l);
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (x < 275 || y < 80 || y > 142) inked.set(x, y, 0);
    s.lay(inked, true);
}

// Bottom middle: stones and a tuft on the shore before marmots 0 and 1.
void shore_front(Scene& s, const Pond& p) {
    Image l;
    rock(l, p, 86, 150, 9, 6);
    rock(l, p, 96, 172, 12, 8);
    rock(l, p, 140, 176, 10, 6);
    bush(l, p, 172, 168, 6, 7);
    for (int k = 0; k < 6; ++k) reed_blade(l, p, 78 + k * 2, 136 + k % 3, 150, 1.0 - k * 0.4, 3 + k % 2);
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (y < 136 || x < 76 || x > 174) l.set(x, y, 0);
    Image inked;
    ink_over(inked, l);
    s.lay(inked, true);
}

Scene pond(int phase) {
    Scene s;
    Pond p = pond_palette(s.picture);
    sky(s.picture, p);
    far_shore(s.picture, p);
    water(s.picture, p, phase);
    land(s.picture, p);
    mound(s, p);
    for (const Marmot& m : kMarmots)
        if (m.y < 199) hole(s, p, m);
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
        double yc = j + 0.5, half = yc < 8 ? 5.0 * std::sqrt(std::max(0.0, 1 - (8 - yc) * (8 - yc) / 49.0))
                                           : 5.0 - (yc - 8) * 0.5;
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
    draw_marmot(img, 0, 0, 25, 27, {Hat::none, false, 26});
    draw_marmot(img, 36, 0, 19, 26, {Hat::snorkel, false, 26});
    draw_marmot(img, 69, 0, 19, 22, {Hat::sailor, false, 13});
    draw_marmot(img, 0, 30, 24, 28, {Hat::none, true, 26});
    draw_marmot(img, 36, 34, 19, 26, {Hat::snorkel, true, 26});
    draw_marmot(img, 69, 26, 16, 18, {Hat::sailor, true, 13});
    content::PixSheet pix = content::load_pix(out.source_dir + "/pix/level2.pix");
    balloon(img, 127, 0);
    parachute(img, 151, 0);
    content::draw_pix(img, content::pix(pix, "duck"), 169, 0);
    content::draw_pix(img, content::pix(pix, "fish"), 207, 0);
    draw_bazooka(img, 220, 0, 21, 9);
    content::draw_pix(img, content::pix(pix, "frog"), 252, 0);
    draw_rocket(img, 272, 0, 4, 8);
    return img;
}

}  // namespace

CONTENT_MAKER(level2) {
    Scene s = pond(0);
    const Image& screen = s.picture;
    auto sheet = [&](const char* name, Image img) {
        share_palette(img, screen);
        out.picture(name, img);
    };
    sheet("decor02", s.pieces(kDecor));
    for (int k = 0; k < 3; ++k) {
        Image frame;
        copy_rect(frame, pond(k).picture, kWater.x, kWater.y, kWater.w, kWater.h, 0, 0);
        sheet(("eau0" + std::to_string(k + 1)).c_str(), frame);
    }
    sheet("sprite02", sprites(out));
    Image explos;
    draw_explosions(explos);
    sheet("explos02", explos);
    Image hud;
    draw_hud(hud, {{0, 24, 96, 24}, {0, 48, 120, 24}, {0, 72, 96, 24}, {0, 96, 96, 24}, true,
                   {0, 121, 55, 26}, {0, 153, 9, 21}});
    sheet("score02", hud);
    Image cursor;
    draw_crosshair(cursor, RED(5), WHITE);
    sheet("mouse02", cursor);
    out.picture("ecran02", screen);
}
