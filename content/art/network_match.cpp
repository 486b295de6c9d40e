// The network match's pictures: ecran11 over ecran12 (the farmyard, 400
// rows of which the lower 260 can be seen), decor10 (the pieces in front of
// the seven holes, cut where they are drawn), sprite11 (the earth bank that
// rises in front of a ducking player) and sprite12 (the four small animals).
// The holes: 0 hollow stump, 1, 2, 6 burrows in the front bank, 3 barrel,
// 4 bucket, 5 chimney.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/lib/outline.h"
#include "content/lib/registry.h"
#include "game/leveldata.h"
#include "network_animals.h"
#include "screens_common.h"

using namespace art;

namespace {

constexpr int bayer_matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Top rows of the meadow behind everything and of the bank in front.
int meadow_top(int x) { return 120 + int(3 * std::sin(x / 23.0)); }

int bank_top(int x) {
    if (x < 92) return 200;
    if (x < 116) return 126 + (116 - x) * (116 - x) / 8;  // the bank's rounded end
    if (x < 215) return 126 + int(2 * std::sin(x / 9.0));
    if (x < 265) return 126 + (x - 215) * 19 / 50;
    return 145;
}

struct Hole {
    int cx, edge, rx;
};
// Burrows in the ground, at the match's hole table (x centre, edge row).
const Hole burrows[] = {{150, 133, 13}, {180, 133, 13}, {278, 152, 13}};

bool in_opening(const Hole& h, int x, int y) {
    int dx = x - h.cx, dy = y - (h.edge - 3);
    return y < h.edge && dx * dx * 16 + dy * dy * h.rx * h.rx <= h.rx * h.rx * 16;
}

// The picture in two layers: 'back' behind the animals, 'front' before them.
struct Scene {
    Image back = network_picture();
    Image front;
};

// A heaped cloud 'w' pixels wide whose flat base lies on row 'base': puffs
// lit from the upper left in five shades, from white tops to the blue-grey
// of the underside, with dithered steps between them.
void cloud(Image& img, double cx, double base, double w, Rng& rng) {
    static const uint8_t shade[5] = {SKY + 9, SKY + 11, SKY + 13, SKY + 15, NET_WHITE};
    struct Puff {
        double x, y, r;
    };
    std::vector<Puff> puffs;
    const int n = 3 + int(w / 14);
    for (int k = 0; k < n; ++k) {
        double t = (k + 0.5) / n - 0.5;  // -0.5 .. 0.5 along the cloud
        double r = w * (0.17 + 0.16 * (1 - 4 * t * t)) * (0.8 + 0.35 * rng.unit());
        puffs.push_back({cx + t * w * 0.8, base - r * 0.55 - w * 0.05 * (1 - 4 * t * t), r});
    }
    for (int y = int(base - w * 0.7); y <= int(base); ++y)
        for (int x = int(cx - w * 0.7); x <= int(cx + w * 0.7); ++x) {
            // The front-most puff at this pixel gives the surface's slope.
            double best = -1, lit = 0;
            for (const Puff& p : puffs) {
                double dx = (x + 0.5 - p.x) / p.r, dy = (y + 0.5 - p.y) / p.r, rr = dx * dx + dy * dy;
                if (rr > 1) continue;
                double dz = std::sqrt(1 - rr) * p.r;
                if (dz > best) best = dz, lit = -0.5 * dx - 0.6 * dy + 0.62 * std::sqrt(1 - rr);
            }
            if (best < 0) continue;
            lit -= 0.9 * std::clamp((y - (base - w * 0.12)) / (w * 0.12), 0.0, 1.0);  // the shaded base
            double level = std::clamp((lit + 0.45) * 3.2, 0.0, 4.0);
            int i = int(level), frac16 = int((level - i) * 16);
            if (frac16 > bayer_matrix[y & 3][x & 3] && i < 4) ++i;
            img.set(x, y, shade[i]);
        }
}

// The sky of the two stacked pictures: 'top' is the row of the 400-row
// scene at which this picture starts (-200 for ecran11, 0 for ecran12).
// The match shows the lower 260 rows, so the clouds gather there; they are
// smaller and flatter towards the horizon.
void sky(Image& img, int top) {
    shade_fill(img, 0, -200 - top, 320, 400, SKY, 3, 12, -200 - top, 80 - top);
    Rng rng(41);
    struct Place {
        double x, base, w;
    };
    static const Place clouds[] = {{52, -118, 70}, {250, -150, 56}, {150, -30, 84}, {292, -8, 46},
                                   {30, 12, 40},   {205, 36, 34},   {98, 56, 26},   {262, 66, 22}};
    for (const Place& c : clouds) cloud(img, c.x, c.base - top, c.w, rng);
}

void hills(Image& img) {
    for (int x = 0; x < 320; ++x) {
        int top = 78 + int(10 * std::sin(x / 41.0 + 1) + 5 * std::sin(x / 17.0));
        shade_fill(img, x, top, 1, 60, GREEN, 6, 3, top, top + 40);
        img.set(x, top, GREEN + 8);
    }
}

void house(Image& img) {
    // Wall with a window and a door.
    img.fill_rect(268, 86, 52, 44, CREAM + 10);
    for (int y = 90; y < 130; y += 6) img.line(269, y, 319, y, CREAM + 8);
    img.frame_rect(268, 86, 53, 44, INK);
    img.fill_rect(276, 96, 14, 12, SKY + 3);
    img.frame_rect(276, 96, 14, 12, INK);
    img.line(283, 96, 283, 107, INK);
    img.fill_rect(298, 102, 14, 28, WOOD + 5);
    img.frame_rect(298, 102, 14, 28, INK);
    img.set(308, 116, GOLD + 14);
    // Tiled roof below the ridge on row 58.
    for (int y = 58; y < 90; ++y) {
        int left = 280 - (y - 58) * 18 / 32;
        for (int x = left; x < 320; ++x)
            img.set(x, y, uint8_t(RED + ((y - 58) % 6 == 0 ? 3 : 6 + ((x / 7 + y / 6) % 2))));
        img.set(left, y, INK);
    }
    img.line(280, 58, 319, 58, INK);
}

void tree(Image& img) {
    int base = meadow_top(24);
    img.fill_rect(15, 50, 18, base - 50, BROWN + 5);
    img.fill_rect(15, 50, 5, base - 50, BROWN + 7);
    for (int y = 56; y < base; y += 5) img.line(22 + y % 4, y, 24 + y % 4, y + 3, BROWN + 3);
    img.frame_rect(15, 50, 18, base - 50 + 1, INK);
    Image crown;
    Rng rng(43);
    // draws taken one statement each: an argument list has no order of its own
    for (int k = 0; k < 18; ++k) {
        const int r = 10 + rng.below(6), y = 34 + rng.below(30) - 15;
        crown.disc(24 + rng.below(56) - 28, y, r, uint8_t(GREEN + 4 + k % 3));
    }
    for (int k = 0; k < 30; ++k) {
        const int y = 26 + rng.below(20) - 10;
        crown.disc(16 + rng.below(44) - 22, y, 2, GREEN + 9);
    }
    content::outline(crown, INK);
    content::overlay(img, crown);
}

void fence(Image& img) {
    for (int x = 40; x < 230; x += 12) {
        int g = meadow_top(x);
        img.fill_rect(x, g - 16, 4, 16, WOOD + 9);
        img.frame_rect(x, g - 16, 4, 16, INK);
    }
    for (int x = 40; x < 232; ++x) {
        img.set(x, meadow_top(x) - 12, WOOD + 7);
        img.set(x, meadow_top(x) - 7, WOOD + 7);
    }
}

// Grass in 'ramp' shades from 'near' (light, at the top row 'top') to 'far'
// (at row 'until' and below), in wind-combed patches of light and shade.
void grass(Image& img, int x, int top, int near, int far, int until) {
    for (int y = top; y < 200; ++y) {
        const double t = std::clamp(double(y - top) / std::max(1, until - top), 0.0, 1.0);
        const double patch = std::sin(x / 13.0 + std::sin(y / 7.0) * 1.5) * std::cos(y / 5.0 - x / 29.0);
        const double level = near + (far - near) * t + 1.3 * patch;
        int shade = int(std::floor(level)), frac16 = int((level - shade) * 16);
        if (frac16 > bayer_matrix[y & 3][x & 3]) ++shade;
        img.set(x, y, uint8_t(GREEN + std::clamp(shade, 2, 12)));
    }
}

// A tuft of grass on row y: a dark root and two light blades.
void tuft(Image& img, int x, int y) {
    img.set(x, y, GREEN + 3);
    img.set(x - 1, y - 1, GREEN + 11);
    img.set(x + 1, y - 1, GREEN + 12);
}

void meadow(Scene& s) {
    Rng rng(47);
    for (int x = 0; x < 320; ++x) {
        int m = meadow_top(x), b = bank_top(x);
        grass(s.back, x, m, 9, 6, 140);
        s.back.set(x, m, GREEN + 11);
        if (b < 200) {
            grass(s.front, x, b, 10, 4, 199);
            s.front.set(x, b, GREEN + 12);
            s.front.set(x, b + 1, GREEN + 11);
        }
    }
    // The bank's edge, a line without gaps where it falls steeply: down
    // each column to where its neighbours' edges are.
    for (int x = 0; x < 320; ++x) {
        const int b = bank_top(x);
        if (b >= 200) continue;
        int low = b - 1;
        for (int n : {x - 1, x + 1})
            if (n >= 0 && n < 320) low = std::max(low, std::min(199, bank_top(n) - 2));
        for (int y = b - 1; y <= low; ++y) s.front.set(x, y, INK), s.back.set(x, y, INK);
    }
    for (int k = 0; k < 140; ++k) {  // flowers and tufts on the bank
        int x = rng.below(320), y = bank_top(x) + 5 + rng.below(60);
        if (y >= 200) continue;
        s.front.set(x, y, k % 3 ? uint8_t(GOLD + 14) : uint8_t(PINK + 12));
        s.front.set(x, y - 1, GREEN + 11);
    }
    for (int k = 0; k < 220; ++k) {  // tufts, more of them nearer
        int x = 1 + rng.below(318), y = bank_top(x) + 4 + rng.below(70);
        if (y < 199 && bank_top(x - 1) < y - 3 && bank_top(x + 1) < y - 3) tuft(s.front, x, y);
    }
    for (int k = 0; k < 90; ++k) {  // and on the meadow behind
        int x = 1 + rng.below(318), y = meadow_top(x) + 3 + rng.below(20);
        if (y < bank_top(x) - 2) tuft(s.back, x, y);
    }
    // Burrows: dark opening behind the animal, earth lip in front of it.
    for (const Hole& h : burrows)
        for (int y = h.edge - 10; y < h.edge + 4; ++y)
            for (int x = h.cx - h.rx - 2; x <= h.cx + h.rx + 2; ++x) {
                int dx = x - h.cx, dy = y - (h.edge - 3);
                int r2 = dx * dx * 36 + dy * dy * (h.rx + 2) * (h.rx + 2);
                if (r2 > (h.rx + 2) * (h.rx + 2) * 36) continue;
                if (in_opening(h, x, y)) {
                    s.back.set(x, y, INK);
                    s.front.set(x, y, 0);
                } else {
                    s.front.set(x, y, uint8_t(BROWN + (y < h.edge - 3 ? 4 : 7)));
                }
            }
}

// An upright object whose open top has its front edge on row 'edge':
// 'body' paints its pixels from column x0 to x1 and row 'edge' down to y1;
// a round one is lit from the left like a cylinder.
void hollow(Scene& s, int x0, int x1, int edge, int y1, uint8_t rim, bool round,
            const std::function<uint8_t(int, int)>& body) {
    int cx = (x0 + x1) / 2, rx = (x1 - x0) / 2;
    for (int y = edge - 6; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int dx = x - cx, dy = y - (edge - 3);
            bool top = dx * dx * 9 + dy * dy * rx * rx <= rx * rx * 9;
            if (y < edge && !top) continue;
            if (y < edge) {
                bool inside = dx * dx * 4 + dy * dy * rx * rx * 4 / 9 <= (rx - 2) * (rx - 2) * 4;
                s.back.set(x, y, inside ? INK : rim);
                if (!inside && dy > 0) s.front.set(x, y, rim);
                continue;
            }
            int light = round ? 3 - 7 * (x - x0) / std::max(1, x1 - x0) : 0;
            uint8_t c = (x == x0 || x == x1) ? INK : uint8_t(body(x, y) + std::clamp(light, -3, 2));
            s.back.set(x, y, c);
            s.front.set(x, y, c);
        }
}

void stump(Scene& s) {  // hole 0 (250, 73)
    hollow(s, 235, 265, 73, 112, CREAM + 9, true, [](int x, int y) {
        bool groove = (x * 5 + y / 6) % 6 == 0;
        return uint8_t(BROWN + 6 - (groove ? 3 : 0));
    });
    for (int x = 232; x < 269; ++x) s.front.set(x, 112 + (x < 235 || x > 265), INK);
    for (int k : {0, 1}) {  // roots
        int x = k ? 266 : 232;
        s.front.fill_rect(x, 108, 3, 4, BROWN + 4);
        s.back.fill_rect(x, 108, 3, 4, BROWN + 4);
    }
}

void barrel(Scene& s) {  // hole 3 (110, 81)
    hollow(s, 90, 132, 81, 128, WOOD + 11, true, [](int x, int y) {
        if (y == 88 || y == 89 || y == 118 || y == 119) return uint8_t(STONE + 6);  // hoops
        return uint8_t(WOOD + 7 - ((x - 90) % 7 == 0 ? 3 : 0));
    });
}

void chimney(Scene& s) {  // hole 5 (302, 24)
    hollow(s, 286, 318, 24, 59, STONE + 10, false, [](int x, int y) {
        if (y < 28) return uint8_t(STONE + 8);  // the cap
        bool mortar = (y - 28) % 6 == 5 || ((x - 286 + ((y - 28) / 6) * 5) % 10 == 0);
        return uint8_t(mortar ? STONE + 9 : RED + 5 + ((x + y) % 3 == 0));
    });
}

void bucket(Scene& s) {  // hole 4 (17, 180)
    hollow(s, 1, 35, 180, 199, STONE + 12, true,
           [](int, int y) { return uint8_t(y == 186 || y == 194 ? STONE + 4 : STONE + 8); });
}

Scene farm() {
    Scene s;
    sky(s.back, 0);
    hills(s.back);
    tree(s.back);
    house(s.back);
    fence(s.back);
    meadow(s);
    stump(s);
    barrel(s);
    chimney(s);
    bucket(s);
    return s;
}

}  // namespace

CONTENT_MAKER(network_scene) {
    Scene s = farm();
    Image top = network_picture();
    sky(top, -200);
    write_network_picture(out, "ecran11", top);
    Image view = s.back;
    content::overlay(view, s.front);
    write_network_picture(out, "ecran12", view);
    Image decor = network_picture();
    for (const leveldata::piece& p : leveldata::decor10) decor.blit(s.front, p.x, p.y, p.w, p.h, p.px, p.py, true);
    // The one-pixel piece is a spot of bark on the tree.
    decor.set(24, 77, view.at(24, 77));
    write_network_picture(out, "decor10", decor);
}

CONTENT_MAKER(network_cover) {
    Image img = network_picture();
    Image layer;
    Rng rng(53);
    for (int x = 0; x < leveldata::sprite11[0].w; ++x) {
        int top = 12 + int(4 * std::sin(x / 19.0) + 2 * std::sin(x / 7.0));
        for (int y = top; y < 155; ++y) {
            int shade = std::clamp(9 - (y - top) / 14, 1, 9);
            layer.set(x, y, uint8_t(BROWN + shade));
        }
        for (int k = 0; k < 3; ++k) layer.set(x, top + k, uint8_t(GREEN + 6 + k));
        if (x % 3 == 0) {
            int blade = 3 + rng.below(9);
            const auto shade = uint8_t(GREEN + 7 + rng.below(4));  // an argument list has no order of its own
            layer.line(x, top, x + rng.below(3) - 1, top - blade, shade);
        }
    }
    for (int k = 0; k < 40; ++k) {  // stones
        int x = rng.below(300) + 8, y = 30 + rng.below(120);
        int w = 4 + rng.below(6), h = 2 + rng.below(3);
        uint8_t c = uint8_t(STONE + 5 + rng.below(4));
        layer.fill_rect(x - w / 2, y - h / 2, w, h, c);  // a pebble with its corners cut
        layer.fill_rect(x - w / 2 + 1, y - h / 2 - 1, w - 2, h + 2, c);
        layer.set(x - w / 2 + 1, y - h / 2, uint8_t(c + 3));
    }
    for (int k = 0; k < 12; ++k) {  // roots
        int x = rng.below(319), y = 20 + rng.below(40);
        for (int i = 0; i < 20; ++i, y += 1, x += rng.below(3) - 1) layer.set(x, y, WOOD + 10);
    }
    content::outline(layer, INK);
    const leveldata::piece& cut = leveldata::sprite11[0];
    img.blit(layer, cut.x, cut.y, cut.w, cut.h, cut.x, cut.y, true);
    write_network_picture(out, "sprite11", img);
}

CONTENT_MAKER(network_animals_small) {
    Image img = network_picture();
    for (const leveldata::piece& p : leveldata::sprite12) draw_animal(img, p.index, p.x, p.y, p.w, p.h);
    write_network_picture(out, "sprite12", img);
}
