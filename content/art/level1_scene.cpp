// ecran01: a snowy mountain side at daybreak, with the burrow mounds the
// marmots hide behind (the front layer, also cut into sprite01).
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/lib/outline.h"
#include "content/lib/registry.h"
#include "game/leveldata.h"
#include "level1.h"

namespace level1 {

namespace {

using leveldata::piece;

// Rows left empty at the top of each marmot picture: the banks in front of
// marmots 7 and 8 start five rows below their rest lines.
constexpr int blank_rows[3] = {5, 0, 0};
constexpr int marmot_width[3] = {20, 14, 8};

struct Hole {
    int x0, x1;  // columns of the marmot
    int rim;     // first row the bank must hide
};

// The hole inside a scenery piece's place on the screen, if a marmot rests there.
bool hole_in(const piece& d, Hole& h) {
    for (const leveldata::trou& m : leveldata::niveau1_marmots) {
        int w = marmot_width[m.typspr], rim = m.y + blank_rows[m.typspr];
        if (m.x >= d.px && m.x + w <= d.px + d.w && rim >= d.py && rim < d.py + d.h) {
            h = {m.x, m.x + w, rim};
            return true;
        }
    }
    return false;
}

// The top of the snow field, and its shade in sixteenths of a snow step:
// greyer far away, white near, with drifts lit from the rising sun on the
// left: the faces turned to it bright, the lee sides in blue shade.
int field_top(int x) { return 88 + int(std::lround(3 * std::sin(x / 41.0) + 2 * std::sin(x / 17.0 + 1))); }

// Height of the drifts: long waves across the field, closer together far away.
double drift(double x, double y) {
    const double d = std::max(1.0, y - 84);
    const double v = 26 * std::log(d) + 5 * std::sin(x / 37.0) + 3 * std::sin(x / 13.0 + 1);
    return std::sin(v / 4.2) + 0.35 * std::sin((x - 2.5 * y) / 19.0);
}

int field_shade16(int x, int y) {
    const double lit = drift(x - 1, y - 1) - drift(x + 1, y + 1);
    const int depth = std::min(4 * 16, (y - field_top(x)) * 2);
    return 6 * 16 + depth + int(std::lround(std::clamp(120 * lit, -80.0, 40.0)));
}

void put_snow(Image& img, int x, int y, int s16) {
    s16 = std::clamp(s16, 3 * 16, (SNOW_SHADES - 1) * 16);
    int s = s16 / 16 + ((s16 & 15) > bayer(x, y) ? 1 : 0);
    img.set(x, y, uint8_t(SNOW + std::min(s, SNOW_SHADES - 1)));
}

// The skyline of a mound over the piece's place: flat over its hole (the
// marmot's rim), rounding off to both sides, a little lumpy.
std::vector<int> mound_top(const piece& d, const Hole& h, int foot) {
    const int left = d.px, right = d.px + d.w - 1, shoulder = 2;
    std::vector<int> top(d.w);
    for (int x = left; x <= right; ++x) {
        int t = h.rim;
        if (x < h.x0 - shoulder || x >= h.x1 + shoulder) {
            int edge = x < h.x0 ? h.x0 - shoulder : h.x1 + shoulder - 1;
            int span = x < h.x0 ? edge - left + 1 : right - edge + 1;
            double u = std::min(1.0, double(std::abs(x - edge)) / span);
            t = h.rim + int(std::lround((foot - h.rim) * (1 - std::sqrt(1 - u * u * u))));
            t += int(noise(x / 4, d.index, 11) % 2);
        }
        top[x - left] = std::min(t, foot);
    }
    return top;
}

// Where the burrow's mouth and the earth dug out of it show on a mound.
struct Mouth {
    double cx, rim, rx, ry;
    // >1 outside the mouth's front half, <=1 inside it.
    double at(int x, int y) const {
        double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - rim) / ry;
        return u * u + v * v;
    }
    // The fan of earth spilled down the front, narrowing as it goes.
    bool spill(int x, int y, unsigned seed) const {
        double below = y - rim - ry, len = ry + 3;
        double half = rx * (1.1 - 0.5 * below / len) + double(noise(x / 2, y, seed) % 3) - 1.5;
        return below > -ry && below < len - double(noise(x, 0, seed) % 3) && std::abs(x + 0.5 - cx) < half;
    }
};

// A mound of snow over a marmot's burrow: the dark mouth and its lip of
// dug earth on the top, the earth spilled down its front, lit from the
// upper left, its foot buried in snow that matches the field so the piece
// melts into the ground around it.
void mound(Image& layer, const piece& d) {
    Hole h{d.px + d.w / 3, d.px + 2 * d.w / 3, d.py};
    const bool burrow = hole_in(d, h);
    const int left = d.px, right = d.px + d.w - 1, bottom = d.py + d.h - 1;
    const int foot = bottom - std::max(2, d.h / 8);
    const std::vector<int> top = mound_top(d, h, foot);
    const double cx = (left + right) / 2.0, cy = foot, rx = d.w / 2.0, ry = foot - h.rim + 1;
    const double mouth_ry = std::min(h.x1 - h.x0 <= 8 ? 2.5 : 4.0, (foot - h.rim) / 2.0);
    const Mouth mouth{(h.x0 + h.x1) / 2.0, double(h.rim), (h.x1 - h.x0) / 2.0 + 1.5, mouth_ry};
    for (int x = left; x <= right; ++x) {
        const int t = top[x - left];
        for (int y = t; y <= bottom; ++y) {
            const bool buried = bottom - y < (bottom - foot) + int(noise(x / 3, y, 9) % 2);
            const double u = (x - cx) / rx, v = (y - cy) / ry;
            const double light = -0.7 * u - 0.9 * v;
            const double m = burrow ? mouth.at(x, y) : 9;
            if (m <= 1) {
                layer.set(x, y, y - h.rim < 1 ? HOLE + 1 : HOLE);
            } else if (m <= 1.9) {
                // The lip: lit towards the sun, in shade on the far side.
                layer.set(x, y, uint8_t(ROCK + (x < mouth.cx ? 5 : 3) - (m > 1.5 ? 1 : 0)));
            } else if (burrow && mouth.spill(x, y, d.index) && !buried) {
                int s = std::clamp(2 + int(std::lround(2.2 * light + (bayer(x, y) - 7.5) / 12.0)), 1, 4);
                layer.set(x, y, uint8_t(ROCK + s));
            } else if (buried) {
                put_snow(layer, x, y, field_shade16(x, y));
            } else {
                // Towards its sides and its foot the mound takes the field's shade.
                const double blend = std::clamp(std::max((std::abs(u) - 0.88) / 0.12, (y - foot + 3) / 3.0), 0.0, 1.0);
                const double own = 8 * 16 + 5 * 16 * light - (y - t < 2 ? 0 : 10);
                put_snow(layer, x, y, int(std::lround(own + (field_shade16(x, y) - own) * blend)));
            }
        }
    }
    // A few clods of earth on the snow beside the mouth.
    if (burrow)
        for (int c = 0; c < 4; ++c) {
            int x = int(mouth.cx) + (c % 2 ? 1 : -1) * int(mouth.rx + 2 + noise(c, d.index, 21) % 4);
            int y = h.rim + 1 + int(noise(c, d.index, 22) % 4);
            if (x >= left && x <= right && y >= top[x - left] + 1 && y <= foot) layer.set(x, y, ROCK + 2);
        }
    // Ink round the mound where it stands against what is behind it.
    const Image shape = layer;
    for (int x = left; x <= right; ++x) {
        const int t = top[x - left];
        if (t >= foot) continue;
        int lowest = t;
        for (int n : {x - 1, x + 1})
            if (n >= left && n <= right) lowest = std::max(lowest, top[n - left] - 1);
        for (int y = t; y <= std::min(lowest, foot - 1); ++y)
            if (shape.at(x, y) >= SNOW && shape.at(x, y) < SNOW + SNOW_SHADES) layer.set(x, y, SNOW_INK);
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
}

void clouds(Image& img) {
    struct Streak {
        int cx, cy, rx, ry;
    };
    static constexpr Streak streaks[] = {{40, 22, 34, 3},  {70, 26, 22, 2},  {236, 16, 40, 3},
                                         {280, 21, 26, 2}, {180, 56, 30, 2}, {20, 60, 24, 2}};
    for (const Streak& s : streaks) {
        img.ellipse_fill(s.cx, s.cy, s.rx, s.ry, CLOUD + 1);
        img.ellipse_fill(s.cx - s.rx / 4, s.cy - 1, s.rx / 2, std::max(1, s.ry - 1), CLOUD + 2);
        img.ellipse_fill(s.cx + s.rx / 5, s.cy + s.ry, s.rx * 2 / 3, 1, CLOUD);
    }
}

struct Peak {
    int x, y;
};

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

// The shadow a mound casts on the field, away from the sun: 0 outside it,
// up to 1 along the mound's right foot.
double mound_shadow(int x, int y) {
    double dark = 0;
    for (const piece& d : leveldata::sprite01) {
        if (d.dest != leveldata::decor) continue;
        const double foot = d.py + d.h - 1 - std::max(2, d.h / 8);
        const double u = (x - (d.px + 0.9 * d.w)) / (0.4 * d.w), v = (y - foot - 1) / (1.5 + d.h / 8.0);
        dark = std::max(dark, 1 - (u * u + v * v));
    }
    return std::min(1.0, dark * 1.6);
}

void snowfield(Image& img) {
    for (int x = 0; x < Image::W; ++x) {
        int top = field_top(x);
        for (int y = top; y < Image::H; ++y)
            put_snow(img, x, y, field_shade16(x, y) - int(std::lround(56 * mound_shadow(x, y))));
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
    struct Tree {
        int x, base, h;
    };
    static constexpr Tree trees[] = {{52, 116, 18}, {100, 104, 14}, {110, 110, 18}, {196, 102, 12},
                                     {206, 98, 16}, {250, 112, 14}, {300, 104, 24}, {312, 110, 16},
                                     {62, 156, 22}, {290, 170, 28}, {304, 182, 20}};
    for (const Tree& t : trees) pine(img, t.x, t.base, t.h);
}

// A chalet with its lights still on and smoke from the chimney.
void chalet(Image& img, int x, int base) {
    constexpr int w = 36, wall = 14, roof = 12;
    const int eaves = base - wall;
    Image layer;
    layer.fill_rect(x + 3, eaves, w - 6, wall, WOOD + 1);
    for (int y = eaves + 2; y < base; y += 3) layer.line(x + 3, y, x + w - 4, y, WOOD);
    for (int wx : {x + 6, x + w - 13}) {
        layer.fill_rect(wx, eaves + 3, 7, 6, YELLOW);
        layer.fill_rect(wx + 1, eaves + 7, 5, 1, ORANGE);
        layer.line(wx + 3, eaves + 3, wx + 3, eaves + 8, WOOD);
        layer.line(wx, eaves + 5, wx + 6, eaves + 5, WOOD);
    }
    layer.fill_rect(x + w / 2 - 3, base - 9, 6, 9, WOOD);
    // A roof under a thick layer of snow, its wooden edge showing.
    for (int j = 0; j < roof; ++j) {
        int half = (w / 2) * (j + 1) / roof + 1;
        for (int i = -half; i <= half; ++i) layer.set(x + w / 2 + i, eaves - roof + j, SNOW + 11 - (i > 0 ? 2 : 0));
    }
    layer.line(x, eaves, x + w - 1, eaves, WOOD + 2);
    layer.fill_rect(x + w - 11, eaves - roof + 1, 4, 6, ROCK + 3);
    layer.fill_rect(x + w - 12, eaves - roof, 6, 2, SNOW + 11);
    for (int i = 0; i < w; i += 5) layer.set(x + i + 2, eaves + 1, SNOW + 9);  // icicles
    content::outline(layer, INK);
    content::overlay(img, layer);
    for (int k = 0; k < 4; ++k) img.disc(x + w - 10 - 2 * k, eaves - roof - 3 - 5 * k, 2 + k / 2, GREY + 4 + k);
}

// The far half of every burrow's mouth, behind the marmot: a rim of dug
// earth round the dark.
void holes(Image& img) {
    for (const leveldata::trou& m : leveldata::niveau1_marmots) {
        int rim = m.y + blank_rows[m.typspr];
        if (rim >= Image::H) continue;
        int w = marmot_width[m.typspr];
        int rx = w / 2 + 2, ry = m.typspr == 2 ? 3 : 5;
        img.ellipse_fill(m.x + w / 2, rim, rx + 1, ry + 1, ROCK + 1);
        img.ellipse_fill(m.x + w / 2, rim, rx, ry, ROCK + 4);
        img.ellipse_fill(m.x + w / 2, rim + 1, rx - 1, ry, HOLE + 1);
        img.ellipse_fill(m.x + w / 2, rim + 2, rx - 2, ry, HOLE);
    }
}

}  // namespace

Image scenery_piece(const leveldata::piece& d) {
    Image layer;
    mound(layer, d);
    return layer;
}

Image front_layer() {
    Image front;
    for (const piece& d : leveldata::sprite01)
        if (d.dest == leveldata::decor) content::overlay(front, scenery_piece(d));
    return front;
}

CONTENT_MAKER(ecran01) {
    Image img = canvas();
    sky(img);
    clouds(img);
    range(img, {{18, 34}, {62, 26}, {100, 46}, {140, 56}, {178, 50}, {222, 30}, {262, 20}, {306, 32}}, 0.9, 112, FAR,
          18, 3);
    range(img, {{0, 72}, {54, 60}, {118, 78}, {176, 70}, {244, 66}, {318, 58}}, 0.55, 118, NEAR, 10, 5);
    snowfield(img);
    pines(img);
    chalet(img, 4, 134);
    holes(img);
    content::overlay(img, front_layer());
    out.picture("ecran01", img);
}

}  // namespace level1
