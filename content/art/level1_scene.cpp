// ecran01: a snowy mountain side at daybreak, with the snow banks the
// marmots hide behind (the front layer, also cut into sprite01).
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/leveldata.h"
#include "level1.h"
#include "lib/outline.h"
#include "lib/registry.h"

namespace level1 {

namespace {

using leveldata::piece;

// Rows left empty at the top of each marmot picture: the banks in front of
// marmots 7 and 8 start five rows below their rest lines.
constexpr int kBlankRows[3] = {5, 0, 0};
constexpr int kWidth[3] = {20, 14, 8};

struct Hole {
    int x0, x1;  // columns of the marmot
    int rim;     // first row the bank must hide
};

// The hole inside a scenery piece's place on the screen, if a marmot rests there.
bool hole_in(const piece& d, Hole& h) {
    for (const leveldata::trou& m : leveldata::niveau1_marmots) {
        int w = kWidth[m.typspr], rim = m.y + kBlankRows[m.typspr];
        if (m.x >= d.px && m.x + w <= d.px + d.w && rim >= d.py && rim < d.py + d.h) {
            h = {m.x, m.x + w, rim};
            return true;
        }
    }
    return false;
}

// The top of the snow field, and its shade in sixteenths of a snow step:
// greyer far away, white near, with gentle drifts.
int field_top(int x) { return 88 + int(std::lround(3 * std::sin(x / 41.0) + 2 * std::sin(x / 17.0 + 1))); }

int field_shade16(int x, int y) {
    return 5 * 16 + (y - field_top(x)) * 5 + int(std::lround(14 * std::sin(x / 23.0 + y / 9.0)));
}

void put_snow(Image& img, int x, int y, int s16) {
    s16 = std::clamp(s16, 3 * 16, (SNOW_SHADES - 1) * 16);
    int s = s16 / 16 + ((s16 & 15) > bayer(x, y) ? 1 : 0);
    img.set(x, y, uint8_t(SNOW + std::min(s, SNOW_SHADES - 1)));
}

// A drift of snow over the piece's place: flat on top over its hole, then
// falling away to both sides down to the field, into which its foot melts.
void snow_bank(Image& layer, const piece& d) {
    Hole h{d.px + d.w / 3, d.px + 2 * d.w / 3, d.py};
    hole_in(d, h);
    const int left = d.px, right = d.px + d.w - 1, bottom = d.py + d.h - 1;
    const int shoulder = 2, xc = (h.x0 + h.x1) / 2;
    for (int x = left; x <= right; ++x) {
        int top;
        if (x >= h.x0 - shoulder && x < h.x1 + shoulder) {
            top = h.rim;
        } else {
            int edge = x < h.x0 ? h.x0 - shoulder : h.x1 + shoulder - 1;
            int span = x < h.x0 ? edge - left + 1 : right - edge + 1;
            double t = double(std::abs(x - edge)) / span;
            top = h.rim + int(std::lround((bottom - h.rim) * 0.9 * t * t));
        }
        for (int y = top; y <= bottom; ++y) {
            // Lit from the upper left: a bright crest, shade on the far side.
            int crest = std::max(0, 28 - (y - top) * 3);
            int shade = std::max(0, x - xc) * 40 / d.w;
            put_snow(layer, x, y, field_shade16(x, y) + crest - shade);
        }
    }
}

// A rock half sunk in the snow, lit from the upper left.
void rock(Image& layer, int cx, int cy, int rx, int ry) {
    Image stone;
    for (int y = cy - ry; y <= cy; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            double u = double(x - cx) / rx, v = double(y - cy) / ry;
            if (u * u + v * v > 1.0 || layer.at(x, y) == 0) continue;
            int s16 = int((3.2 - (u + v + 1) * 1.1) * 16);
            int s = std::clamp(s16 / 16 + ((s16 & 15) > bayer(x, y) ? 1 : 0), 1, 5);
            stone.set(x, y, uint8_t(ROCK + s));
        }
    content::outline(stone, ROCK);
    for (int y = cy - ry - 1; y <= cy + 1; ++y)
        for (int x = cx - rx - 1; x <= cx + rx + 1; ++x)
            if (stone.at(x, y) && layer.at(x, y)) layer.set(x, y, stone.at(x, y));
}

// Outlines a piece where it meets the sky or field: not along the bottom
// of its place, where it melts into the field.
void ink_piece(Image& layer, const piece& d) {
    const Image shape = layer;
    static constexpr int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int y = d.py; y < d.py + d.h; ++y)
        for (int x = d.px; x < d.px + d.w; ++x) {
            if (!shape.at(x, y)) continue;
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                bool inside = nx >= d.px && nx < d.px + d.w && ny >= d.py && ny < d.py + d.h;
                if ((inside && !shape.at(nx, ny)) || (!inside && ny < d.py + d.h)) {
                    layer.set(x, y, SNOW_INK);
                    break;
                }
            }
        }
}

// ---- the backdrop ----

void sky(Image& img) {
    constexpr int rows = 112;
    for (int y = 0; y < rows; ++y) {
        int s16 = y * (SKY_ROWS - 1) * 16 / (rows - 1);
        for (int x = 0; x < Image::W; ++x) {
            int s = s16 / 16 + ((s16 & 15) > bayer(x, y) ? 1 : 0);
            img.set(x, y, uint8_t(SKY + std::min(s, SKY_ROWS - 1)));
        }
    }
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (noise(x, y, 7) < unsigned(90 - y)) img.set(x, y, STAR);
}

void clouds(Image& img) {
    struct Streak { int cx, cy, rx, ry; };
    static constexpr Streak streaks[] = {{40, 22, 34, 3}, {70, 26, 22, 2}, {236, 16, 40, 3},
                                         {280, 21, 26, 2}, {180, 56, 30, 2}, {20, 60, 24, 2}};
    for (const Streak& s : streaks) {
        img.ellipse_fill(s.cx, s.cy, s.rx, s.ry, CLOUD + 1);
        img.ellipse_fill(s.cx - s.rx / 4, s.cy - 1, s.rx / 2, std::max(1, s.ry - 1), CLOUD + 2);
        img.ellipse_fill(s.cx + s.rx / 5, s.cy + s.ry, s.rx * 2 / 3, 1, CLOUD);
    }
}

struct Peak { int x, y; };

// The skyline of a range of peaks, with a little jag.
int ridge(const std::vector<Peak>& peaks, int x, double slope, unsigned seed) {
    double best = 1e9;
    for (const Peak& p : peaks) best = std::min(best, p.y + std::abs(x - p.x) * slope);
    return int(best) + int(noise(x / 3, 0, seed) % 3);
}

const Peak& nearest(const std::vector<Peak>& peaks, int x, double slope) {
    const Peak* n = &peaks[0];
    for (const Peak& p : peaks)
        if (p.y + std::abs(x - p.x) * slope < n->y + std::abs(x - n->x) * slope) n = &p;
    return *n;
}

// A range: snow above its snow line, rock below, the faces away from the
// rising sun in shade.
void range(Image& img, const std::vector<Peak>& peaks, double slope, int base, uint8_t first, int snow_depth,
           unsigned seed) {
    for (int x = 0; x < Image::W; ++x) {
        int top = ridge(peaks, x, slope, seed);
        const Peak& p = nearest(peaks, x, slope);
        bool shade = x > p.x;
        for (int y = top; y < base; ++y) {
            int snowline = p.y + snow_depth + int(noise(x / 2, p.x, seed) % 7) + std::abs(x - p.x) / 3;
            bool snow = y < snowline;
            uint8_t c = uint8_t(first + (snow ? 2 : 0) + (shade ? 0 : 1));
            img.set(x, y, y == top ? uint8_t(first) : c);
        }
    }
}

void snowfield(Image& img) {
    for (int x = 0; x < Image::W; ++x) {
        int top = field_top(x);
        for (int y = top; y < Image::H; ++y) put_snow(img, x, y, field_shade16(x, y));
        img.set(x, top, SNOW + 3);
    }
}

// A fir tree: tiers of needles with snow on their tops, on a trunk.
void pine(Image& img, int cx, int base, int h) {
    Image layer;
    layer.fill_rect(cx - 1, base - h / 5, 2, h / 5 + 1, WOOD + 1);
    int tiers = std::max(2, h / 6);
    for (int t = 0; t < tiers; ++t) {
        int ty = base - h / 5 - t * (h - h / 5) / tiers;
        int half = std::max(2, (tiers - t) * h / (3 * tiers) + 1);
        int th = (h - h / 5) / tiers + 2;
        for (int j = 0; j < th; ++j) {
            int w = half * (j + 1) / th;
            for (int i = -w; i <= w; ++i) {
                uint8_t c = i < 0 ? PINE + 3 : PINE + 2;
                if (j == 0 || (j < 2 && std::abs(i) < w)) c = SNOW + 10;
                layer.set(cx + i, ty - th + j + 1, c);
            }
        }
    }
    content::outline(layer, PINE);
    content::overlay(img, layer);
}

void pines(Image& img) {
    struct Tree { int x, base, h; };
    static constexpr Tree trees[] = {{12, 112, 22}, {22, 118, 16}, {100, 104, 14}, {110, 110, 18},
                                     {196, 102, 12}, {206, 98, 16}, {250, 112, 14}, {300, 104, 24},
                                     {312, 110, 16}, {6, 150, 26}, {290, 170, 28}, {304, 182, 20}};
    for (const Tree& t : trees) pine(img, t.x, t.base, t.h);
}

// The dark mouth of every hole, half hidden by its bank.
void holes(Image& img) {
    for (const leveldata::trou& m : leveldata::niveau1_marmots) {
        int rim = m.y + kBlankRows[m.typspr];
        if (rim >= Image::H) continue;
        int w = kWidth[m.typspr];
        int rx = w / 2 + 2, ry = m.typspr == 2 ? 2 : 4;
        img.ellipse_fill(m.x + w / 2, rim, rx + 1, ry + 1, SNOW_INK);
        img.ellipse_fill(m.x + w / 2, rim, rx, ry, HOLE + 1);
        img.ellipse_fill(m.x + w / 2, rim + 1, rx - 1, ry, HOLE);
    }
}

}  // namespace

Image front_layer() {
    Image front;
    for (const piece& d : leveldata::sprite01) {
        if (d.dest != leveldata::decor) continue;
        Image layer;
        snow_bank(layer, d);
        Hole h{0, 0, 0};
        if (hole_in(d, h)) {
            // A rock beside the hole, on the side with more room.
            int room_left = h.x0 - d.px, room_right = d.px + d.w - h.x1;
            int ry = std::max(3, d.h / 4);
            if (room_left >= room_right)
                rock(layer, d.px + room_left / 2, d.py + d.h - 2, std::max(3, room_left / 3), ry);
            else
                rock(layer, h.x1 + room_right / 2, d.py + d.h - 2, std::max(3, room_right / 3), ry);
        }
        ink_piece(layer, d);
        content::overlay(front, layer);
    }
    return front;
}

CONTENT_MAKER(ecran01) {
    Image img = canvas();
    sky(img);
    clouds(img);
    range(img, {{18, 34}, {62, 26}, {100, 46}, {140, 56}, {178, 50}, {222, 30}, {262, 20}, {306, 32}}, 0.9,
          112, FAR, 18, 3);
    range(img, {{0, 72}, {54, 60}, {118, 78}, {176, 70}, {244, 66}, {318, 58}}, 0.55, 118, NEAR, 10, 5);
    snowfield(img);
    pines(img);
    holes(img);
    content::overlay(img, front_layer());
    out.picture("ecran01", img);
}

}  // namespace level1
