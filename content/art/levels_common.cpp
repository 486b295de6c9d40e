#include "levels_common.h"

#include <algorithm>
#include <cmath>

#include "content/lib/outline.h"

namespace lv {

namespace {

Rgb mix(Rgb a, Rgb b, double t) {
    auto m = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void set_ramp(Image& img, int first, int n, Rgb dark, Rgb mid, Rgb light) {
    for (int k = 0; k < n; ++k) {
        // A single-entry ramp takes the light colour, which also avoids dividing by zero. With n =
        // 8, entry 3 has t = 3/7 and lies 6/7 of the way from dark to mid, so an even n never
        // holds mid exactly.
        double t = n > 1 ? double(k) / (n - 1) : 1.0;
        img.pal[first + k] = t < 0.5 ? mix(dark, mid, 2 * t) : mix(mid, light, 2 * t - 1);
    }
}

constexpr int bayer_matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

void common_colours(Image& img) {
    img.pal[0] = {0, 0, 0};
    img.pal[INK] = {22, 14, 26};
    // The light end has to stay pure white: the last entry is 2 + 7 = 9, the index WHITE names.
    set_ramp(img, GREY.first, GREY.n, {52, 50, 64}, {142, 142, 156}, {255, 255, 255});
    set_ramp(img, FUR.first, FUR.n, {62, 32, 14}, {158, 98, 46}, {238, 196, 128});
    set_ramp(img, CREAM.first, CREAM.n, {176, 128, 82}, {232, 204, 156}, {255, 246, 226});
    set_ramp(img, RED.first, RED.n, {72, 0, 10}, {214, 34, 30}, {255, 176, 150});
    set_ramp(img, GOLD.first, GOLD.n, {112, 60, 0}, {244, 192, 24}, {255, 255, 196});
    set_ramp(img, ORANGE.first, ORANGE.n, {92, 28, 0}, {244, 122, 22}, {255, 222, 142});
    set_ramp(img, OLIVE.first, OLIVE.n, {30, 40, 12}, {102, 122, 42}, {204, 214, 134});
    set_ramp(img, STEEL.first, STEEL.n, {20, 30, 62}, {82, 112, 164}, {204, 226, 255});
    set_ramp(img, GREEN.first, GREEN.n, {10, 50, 14}, {60, 168, 40}, {200, 250, 130});
    set_ramp(img, AQUA.first, AQUA.n, {0, 50, 80}, {40, 160, 210}, {200, 246, 255});
}

// Ramp stores its first index in a byte, so the whole run must end below 256. From next = 80, n =
// 8 takes 80-87 and leaves next at 88.
Ramp add_ramp(Image& img, int& next, int n, Rgb dark, Rgb mid, Rgb light) {
    Ramp r{uint8_t(next), uint8_t(n)};
    set_ramp(img, next, n, dark, mid, light);
    next += n;
    return r;
}

// The sheet is taken by value, so the palette is replaced on a copy and the caller's image keeps
// its own.
void LevelSheets::write(const std::string& name, Image sheet) const {
    sheet.pal = screen.pal;
    out.picture(name, sheet);
}

void LevelSheets::write_hud(int level, uint8_t centre, const char* explos) const {
    Image hud, cursor;
    draw_hud(hud, level);
    write("score0" + std::to_string(level), hud);
    draw_crosshair(cursor, RED(5), centre);
    write("mouse0" + std::to_string(level), cursor);
    if (!explos) return;
    Image strip;
    draw_explosions(strip);
    write(explos, strip);
}

double value_noise(double x, double y, uint32_t seed) {
    auto corner = [seed](int i, int j) {
        // Unsigned arithmetic wraps, so negative cells and large products still hash the same way
        // each time.
        uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
    };
    // Floor, not a plain cast, keeps the fraction in [0, 1) left of zero: x = -0.25 gives cell -1
    // and fx = 0.75.
    int i = int(std::floor(x)), j = int(std::floor(y));
    double fx = x - i, fy = y - j;
    // The easing is flat at both ends, so neighbouring cells join without a crease; 0.25 becomes
    // about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double top = corner(i, j) + (corner(i + 1, j) - corner(i, j)) * fx;
    double bottom = corner(i, j + 1) + (corner(i + 1, j + 1) - corner(i, j + 1)) * fx;
    return top + (bottom - top) * fy;
}

uint8_t dithered(Ramp r, double shade, int x, int y) {
    double f = std::floor(shade);
    int frac16 = int((shade - f) * 16);
    return r(int(f) + (frac16 > bayer_matrix[y & 3][x & 3] ? 1 : 0));
}

void fill_ellipse(Image& img, double cx, double cy, double rx, double ry, uint8_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) img.set(x, y, c);
        }
}

void fill_polygon(Image& img, const std::vector<Pt>& poly, uint8_t c) {
    if (poly.size() < 3) return;
    double top = poly[0].y, bottom = poly[0].y;
    for (const Pt& p : poly) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
        double yc = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < poly.size(); ++i) {
            Pt a = poly[i], b = poly[(i + 1) % poly.size()];
            // Counting only one end as inclusive makes a vertex on the scan line count once where
            // the outline passes through it, and skips level edges, so the division is never by
            // zero.
            if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit, so notches stay empty. Crossings 2.2 and 5.5
        // fill pixels 2 to 5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x) img.set(x, y, c);
    }
}

void thick_line(Image& img, Pt a, Pt b, double width, uint8_t c) {
    double r = width / 2, dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    for (int y = int(std::floor(std::min(a.y, b.y) - r)); y <= int(std::ceil(std::max(a.y, b.y) + r)); ++y)
        for (int x = int(std::floor(std::min(a.x, b.x) - r)); x <= int(std::ceil(std::max(a.x, b.x) + r)); ++x) {
            double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // Clamping to the segment rounds the ends; a zero-length line becomes a disc.
            double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) img.set(x, y, c);
        }
}

void shade_ellipse(Image& img, double cx, double cy, double rx, double ry, Ramp r, double base, double amp,
                   bool dither) {
    if (rx <= 0 || ry <= 0) return;
    const double lx = -0.48, ly = -0.56, lz = 0.67;  // towards the upper-left light
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry, d = u * u + v * v;
            // Must precede the square root, which would be of a negative number outside the
            // ellipse.
            if (d > 1.0) continue;
            double lam = u * lx + v * ly + std::sqrt(1.0 - d) * lz;
            // At the centre lam is 0.67, so base 4 and amp 2 give about 4.79, drawn as shade 5
            // without dither.
            double s = base + amp * std::clamp((lam - 0.45) * 1.8, -1.0, 1.0);
            img.set(x, y, dither ? dithered(r, s, x, y) : r(int(std::lround(s))));
        }
}

void ink_over(Image& img, Image layer) {
    content::outline(layer, INK);
    content::overlay(img, layer);
}

void copy_rect(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    dst.blit(src, sx, sy, w, h, dx, dy, false);
}

// The first match wins. Without one the empty rectangle makes fit_text draw nothing, as no size
// fits.
Rect cut_of(std::span<const leveldata::piece> cuts, leveldata::tableau dest, int index) {
    for (const leveldata::piece& p : cuts)
        if (p.dest == dest && p.index == index) return rect_of(p);
    return {0, 0, 0, 0};
}

std::vector<Rect> rects_of(std::span<const leveldata::piece> cuts) {
    std::vector<Rect> out;
    for (const leveldata::piece& p : cuts) out.push_back(rect_of(p));
    return out;
}

// A back layer's 20 over a front 12 sets both images to 20; where front is 0, only the picture
// changes.
void Scene::lay(const Image& layer, bool in_front) {
    for (size_t i = 0; i < layer.px.size(); ++i) {
        uint8_t v = layer.px[i];
        if (!v) continue;
        picture.px[i] = v;
        // Whatever is drawn over a front pixel shows in the piece there too.
        if (in_front || front.px[i]) front.px[i] = v;
    }
}

// Copies the picture as it is now; pixels that are 0 there stay out of the front.
void Scene::cover(const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (x >= 0 && x < Image::W && y >= 0 && y < Image::H) front.set(x, y, picture.at(x, y));
}

Image Scene::pieces(const std::vector<Rect>& at) const {
    Image sheet;
    // Source and target positions are equal, so overlapping rectangles agree on their shared
    // pixels.
    for (const Rect& r : at) sheet.blit(front, r.x, r.y, r.w, r.h, r.x, r.y, true);
    return sheet;
}

// Loaded on the first call and kept until exit, so fit_text can hold pointers to it.
const content::Font& alt_font8() {
    static const content::Font f = content::load_font("alt-8x8");
    return f;
}

const content::Font& font14() {
    static const content::Font f = content::load_font("alt-8x14");
    return f;
}

}  // namespace lv
