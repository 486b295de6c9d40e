#include "screens_common.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "level1.h"

namespace art {

namespace {

using content::Rgb;

// A ramp through three colours: shades 0-7 dark to mid, 8-15 mid to light.
void ramp3(Image& img, uint8_t first, Rgb dark, Rgb mid, Rgb light) {
    img.ramp(first, 8, dark, mid);
    img.ramp(first + 8, 8, mid, light);
}

constexpr int bayer_matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

void set_palette(Image& img, bool network) {
    img.pal[0] = {0, 0, 0};
    img.pal[INK] = {20, 14, 28};
    img.ramp(2, 14, {52, 50, 62}, {255, 255, 255});
    ramp3(img, SKY, {16, 40, 96}, {72, 140, 220}, {220, 240, 255});
    if (network) {
        // Colour wheel: sixteen hues at full strength.
        static const Rgb wheel[16] = {{255, 40, 40},  {255, 110, 30}, {255, 180, 20}, {250, 240, 40},
                                      {170, 240, 40}, {70, 230, 60},  {40, 220, 140}, {40, 220, 220},
                                      {40, 160, 255}, {60, 90, 255},  {120, 60, 255}, {180, 50, 240},
                                      {240, 50, 220}, {255, 50, 160}, {255, 60, 100}, {255, 255, 255}};
        for (int i = 0; i < 16; ++i) img.pal[CYCLE + i] = wheel[i];
    } else {
        ramp3(img, CYCLE, {90, 40, 0}, {230, 170, 20}, {255, 255, 200});
    }
    ramp3(img, RED, {60, 0, 8}, {210, 30, 30}, {255, 190, 170});
    ramp3(img, GREEN, {8, 40, 8}, {60, 160, 40}, {210, 255, 150});
    ramp3(img, BROWN, {36, 18, 8}, {130, 80, 40}, {230, 190, 140});
    ramp3(img, FUR, {60, 32, 12}, {176, 112, 56}, {250, 225, 170});
    ramp3(img, PURPLE, {30, 8, 50}, {130, 60, 170}, {240, 200, 255});
    ramp3(img, PINK, {90, 30, 40}, {230, 130, 140}, {255, 225, 220});
    ramp3(img, ORANGE, {80, 24, 0}, {240, 120, 20}, {255, 230, 150});
    ramp3(img, TEAL, {0, 40, 48}, {30, 150, 160}, {190, 255, 250});
    ramp3(img, NIGHT, {6, 6, 24}, {40, 40, 110}, {140, 150, 220});
    ramp3(img, GOLD, {90, 40, 0}, {230, 170, 20}, {255, 255, 200});
    ramp3(img, STONE, {30, 34, 44}, {110, 120, 136}, {220, 228, 236});
    ramp3(img, WOOD, {50, 24, 6}, {160, 96, 40}, {240, 200, 130});
    ramp3(img, CREAM, {120, 100, 70}, {230, 215, 180}, {255, 252, 240});
    if (network) {
        // The match shows level 1's cursors (mouse01) on this palette: their
        // entries take level 1's colours, and white moves to entry 13.
        const Image level1 = level1::canvas();
        for (uint8_t c : level1::cursor_colours) img.pal[c] = level1.pal[c];
        img.pal[NET_WHITE] = {255, 255, 255};
    }
}

namespace {
bool is_cursor_colour(uint8_t c) {
    return std::find(std::begin(level1::cursor_colours), std::end(level1::cursor_colours), c) !=
           std::end(level1::cursor_colours);
}
}  // namespace

Image network_picture() {
    Image img;
    set_palette(img, true);
    return img;
}

// Recolours the pixels first and writes the picture last, so a pixel in a forbidden colour throws
// before anything is output. INK is let through even if the cursors use it.
void write_network_picture(const content::Output& out, const std::string& name, Image img) {
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x) {
            uint8_t c = img.at(x, y);
            // The moves are tried before the cursor test, so shades 12, 14 and 15 never throw.
            // Shades 14 and 15 both become entry 13 and can't be told apart afterwards.
            if (c == WHITE || c == GREY + 14)
                img.set(x, y, NET_WHITE);
            else if (c == GREY + 12)
                img.set(x, y, GREY + 11);
            else if (c != INK && is_cursor_colour(c))
                throw std::logic_error(name + " is drawn in a colour of the match's cursor");
        }
    out.picture(name, img);
}

void shade_fill(Image& img, int x, int y, int w, int h, uint8_t ramp, int from, int to, int y0, int y1) {
    for (int j = y; j < y + h; ++j) {
        int t = y1 > y0 ? std::clamp((j - y0) * 256 / (y1 - y0), 0, 256) : 0;
        int s16 = from * 16 + (to - from) * 16 * t / 256;  // shade in sixteenths
        for (int i = x; i < x + w; ++i) {
            int s = s16 / 16 + ((s16 & 15) > bayer_matrix[j & 3][i & 3] ? 1 : 0);
            img.set(i, j, uint8_t(ramp + std::clamp(s, 0, 15)));
        }
    }
}

void panel(Image& img, int x, int y, int w, int h, uint8_t ramp) {
    img.fill_rect(x, y, w, h, uint8_t(ramp + 6));
    // The bevels sit one pixel in, leaving the edge to the frame. The dark bottom bar is painted
    // over the foot of the light left bar, and the right bar starts at y + 3 to leave the light
    // top bar its full width.
    img.fill_rect(x + 1, y + 1, w - 2, 2, uint8_t(ramp + 10));
    img.fill_rect(x + 1, y + 1, 2, h - 2, uint8_t(ramp + 10));
    img.fill_rect(x + 1, y + h - 3, w - 2, 2, uint8_t(ramp + 3));
    img.fill_rect(x + w - 3, y + 3, 2, h - 4, uint8_t(ramp + 3));
    img.frame_rect(x, y, w, h, INK);
}

void lit_ball(Image& img, double cx, double cy, double rx, double ry, uint8_t ramp, int base, int amp) {
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    // The extra pixel on each side makes up for int() rounding toward zero, which for a ball above
    // the page would cut off its first row.
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, rr = dx * dx + dy * dy;
            // Besides trimming the corners of the box, this keeps the square root below from
            // getting a negative number.
            if (rr > 1) continue;
            double lit = dx * lx + dy * ly + std::sqrt(1 - rr) * lz;  // 0.66 where it faces the viewer
            // With amp 4 the centre gives 0.11 * 4.4 = 0.48, which rounds to band 0 and so to
            // 'base'. Facing the light, 0.45 * 4.4 rounds to 2, hence band 4.
            int band = int(std::lround((lit - 0.55) * 1.1 * amp)) * 2;
            img.set(x, y, uint8_t(ramp + std::clamp(base + std::clamp(band, -amp, amp), 0, 15)));
        }
}

void draw_tall(std::vector<Image>& pages, const std::function<void(Image&, int)>& draw) {
    // Each page gets the whole drawing and keeps what falls on its own rows. 'draw' must therefore
    // paint the same thing on every call, or shapes would not meet at the seams.
    for (size_t k = 0; k < pages.size(); ++k) draw(pages[k], -200 * int(k));
}

// Painted from back to front: the head covers the lower part of the ears and the top of the body,
// and the face comes last.
void draw_marmot(Image& m, int cx, int bottom, int h, bool hit) {
    // Proportions on a 24-unit figure.
    auto u = [h](int n) { return std::max(1, n * h / 24); };
    int top = bottom - h;
    // Body and belly.
    m.ellipse_fill(cx, bottom - u(8), u(8), u(8), FUR + 6);
    m.ellipse_fill(cx, bottom - u(7), u(5), u(6), FUR + 11);
    // Head with ears.
    int hy = top + u(7);
    m.disc(cx - u(5), top + u(2), u(2), FUR + 5);
    m.disc(cx + u(5), top + u(2), u(2), FUR + 5);
    m.ellipse_fill(cx, hy, u(7), u(6), FUR + 7);
    m.ellipse_fill(cx, hy + u(3), u(4), u(3), FUR + 12);  // muzzle
    // Paws in front of the belly and feet.
    m.ellipse_fill(cx - u(4), bottom - u(10), u(2), u(2), FUR + 4);
    m.ellipse_fill(cx + u(4), bottom - u(10), u(2), u(2), FUR + 4);
    m.ellipse_fill(cx - u(5), bottom - u(1), u(3), u(1), FUR + 3);
    m.ellipse_fill(cx + u(5), bottom - u(1), u(3), u(1), FUR + 3);
    // Face.
    int ey = hy - u(1), ex = u(3);
    if (hit) {
        for (int s : {-1, 1}) {
            int x = cx + s * ex;
            m.line(x - u(1), ey - u(1), x + u(1), ey + u(1), INK);
            m.line(x - u(1), ey + u(1), x + u(1), ey - u(1), INK);
        }
        m.disc(cx + u(3), top + u(1), u(2), PINK + 8);   // the bump
        m.ellipse_fill(cx, hy + u(4), u(2), u(1), INK);  // open mouth
    } else {
        for (int s : {-1, 1}) {
            // u(3) / 2 would be 0 for figures under 16 pixels, hence the floor.
            m.disc(cx + s * ex, ey, std::max(1, u(3) / 2), WHITE);
            m.set(cx + s * ex, ey, INK);
            if (h >= 20) m.set(cx + s * ex, ey + 1, INK);
        }
        m.fill_rect(cx - std::max(1, u(1)), hy + u(4), 2 * std::max(1, u(1)), u(2), WHITE);  // teeth
    }
    m.ellipse_fill(cx, hy + u(2), u(2) - (h < 20 ? 0 : 1), std::max(1, u(1)), PINK + 3);  // nose
}

content::Lettering gold_lettering(int scale) {
    content::Lettering st;
    st.scale = scale;
    st.top = GOLD + 15;
    st.bottom = GOLD + 5;
    st.thickness = scale >= 3 ? 2 : 1;  // small letters would run together
    st.gap = 2;                         // trimmed glyphs two font columns apart: outlines never join two letters
    st.shadow = NIGHT + 1;
    st.shadow_dx = st.shadow_dy = scale;
    return st;
}

int paragraph(Image& img, const content::Font& f, int x, int y, int cols, int step, const std::string& utf8,
              const content::TextStyle& st) {
    auto length = [](const std::string& s) {
        int n = 0;
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "Été" is five bytes
        // but three columns.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::string line, word;
    auto flush = [&] {
        std::replace(line.begin(), line.end(), '\x01', ' ');
        content::draw_text(img, f, x, y, line, st);
        y += step;
        line.clear();
    };
    // French puts a space before : ! ? ; and the sign must not start a line:
    // that space is held as \x01 until the line is drawn.
    std::string text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        bool tied = utf8[i] == ' ' && i + 1 < utf8.size() && std::string(":!?;").find(utf8[i + 1]) != std::string::npos;
        text += tied ? '\x01' : utf8[i];
    }
    // A word is placed only when a separator follows it, so this space pushes out the last one.
    text += ' ';
    for (char c : text) {
        if (c != ' ' && c != '\n') {
            word += c;
            continue;
        }
        // The 1 is the joining space. With cols 10, "Bravo !" has 7 characters and "Encore" 6, and
        // 14 is too many, so "Encore" starts a new line. A word longer than cols is not split and
        // overruns its line.
        if (!line.empty() && length(line) + 1 + length(word) > cols) flush();
        if (!word.empty()) line += (line.empty() ? "" : " ") + word;
        word.clear();
        // A newline flushes even an empty line, so two in a row leave a blank one.
        if (c == '\n') flush();
    }
    if (!line.empty()) flush();
    return y;
}

const content::Font& font16() {
    // Loaded on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const content::Font f = content::load_font("default8x16");
    return f;
}

const content::Font& latin1_font8() {
    static const content::Font f = content::load_font("iso01.f08");
    return f;
}

}  // namespace art
