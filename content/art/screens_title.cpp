// The title sequence and the menu: intro01-03, pres01 (the title), pres02-09
// (the title shot up letter by letter, 300 ms a picture), pres10-11 (the
// menu board coming up) and pres12 (the menu with its keys).
#include <cmath>
#include <string>
#include <vector>

#include "content/lib/lettering.h"
#include "content/lib/outline.h"
#include "content/lib/pixelscale.h"
#include "content/lib/registry.h"
#include "screens_common.h"

using namespace art;
using content::Lettering;
using content::TextStyle;

namespace {

const std::string title_text = "BRUMELT";

// A starry night: the dark ramp with a fixed scatter of stars.
void night(Image& img, uint32_t seed) {
    shade_fill(img, 0, 0, 320, 200, NIGHT, 0, 7, 0, 199);
    Rng rng(seed);
    for (int k = 0; k < 90; ++k) {
        int x = rng.below(320), y = rng.below(200);
        img.set(x, y, uint8_t(GREY + 8 + rng.below(8)));
        if (k % 9 == 0) {  // a few bright ones with a twinkle cross
            img.set(x - 1, y, GREY + 9);
            img.set(x + 1, y, GREY + 9);
            img.set(x, y - 1, GREY + 9);
            img.set(x, y + 1, GREY + 9);
            img.set(x, y, WHITE);
        }
    }
}

// Mountain ridge at column x for one range of peaks: the top row, and
// whether x lies on the sunlit (left) flank of the peak that makes it.
struct Ridge {
    int top;
    bool lit;
};

Ridge ridge(int x, const int (*peaks)[3], int n) {
    Ridge r{200, false};
    for (int i = 0; i < n; ++i) {
        int y = peaks[i][1] + std::abs(x - peaks[i][0]) * peaks[i][2] / 10;
        if (y < r.top) r = {y, x < peaks[i][0]};
    }
    return r;
}

// A hole in the meadow with a marmot peeking out of it (h = 0: empty).
void burrow(Image& img, int cx, int rim, int rx, int marmot_h, bool hit = false) {
    img.ellipse_fill(cx, rim, rx + 2, rx / 3 + 2, BROWN + 4);
    img.ellipse_fill(cx, rim, rx, rx / 3, INK);
    if (marmot_h > 0) {
        Image layer;
        draw_marmot(layer, cx, rim + marmot_h / 3, marmot_h, hit);
        for (int y = rim + 1; y < Image::H; ++y)
            for (int x = 0; x < Image::W; ++x) layer.set(x, y, 0);
        content::outline(layer, INK);
        for (int x = 0; x < Image::W; ++x) layer.set(x, rim + 1, 0);
        content::overlay(img, layer);
    }
    // Front lip of the hole, in front of the marmot.
    const int lip = rx / 3 + 2;  // whole rows deep
    for (int i = -rx - 2; i <= rx + 2; ++i) {
        int dy = int(std::sqrt(std::max(0.0, 1.0 - double(i * i) / double((rx + 2) * (rx + 2)))) * lip);
        img.set(cx + i, rim + dy, BROWN + 2);
        img.set(cx + i, rim + dy - 1, BROWN + 7);
    }
}

// Two ranges of snowy peaks, moved down by dy; by night in the dark ramp.
void mountains(Image& img, int dy, bool night) {
    static const int far_peaks[][3] = {{40, 52, 9}, {120, 38, 8}, {205, 58, 9}, {290, 44, 8}};
    static const int near_peaks[][3] = {{0, 92, 6}, {85, 70, 7}, {170, 88, 6}, {250, 66, 7}, {330, 84, 6}};
    const uint8_t rock = night ? NIGHT : STONE;
    const int snow_light = night ? 8 : 15, snow_dark = night ? 6 : 11;
    for (int x = 0; x < 320; ++x) {
        Ridge f = ridge(x, far_peaks, 4);
        for (int y = f.top; y < 200 - dy; ++y) {
            bool snow = y < f.top + 12 + (x * 7 % 5);
            uint8_t c = snow ? uint8_t(GREY + (f.lit ? snow_light : snow_dark))
                             : uint8_t(rock + (f.lit ? 9 : 6) - (night ? 4 : 0));
            img.set(x, y + dy, c);
        }
        Ridge n = ridge(x, near_peaks, 5);
        for (int y = n.top; y < 200 - dy; ++y) {
            bool snow = y < n.top + 7 + (x * 3 % 4);
            uint8_t c = snow ? uint8_t(GREY + (n.lit ? snow_light - 1 : snow_dark - 1))
                             : uint8_t(rock + (n.lit ? 6 : 4) - (night ? 3 : 0));
            img.set(x, y + dy, uint8_t(c + ((x + y) % 7 == 0)));
        }
        img.set(x, f.top + dy, INK);
        img.set(x, n.top + dy, INK);
    }
}

// The mountain meadow of the title and the menu.
void meadow(Image& img) {
    shade_fill(img, 0, 0, 320, 120, SKY, 4, 13, 0, 115);
    // Sun.
    img.disc(294, 24, 15, ORANGE + 13);
    img.disc(294, 24, 12, GOLD + 15);
    mountains(img, 0, false);
    // The meadow rolls down to the front.
    for (int x = 0; x < 320; ++x) {
        int top = 128 + int(6 * std::sin(x / 37.0) + 3 * std::sin(x / 13.0));
        shade_fill(img, x, top, 1, 200 - top, GREEN, 10, 4, top, 199);
        img.set(x, top, GREEN + 2);
    }
    Rng rng(7);
    for (int k = 0; k < 160; ++k) {  // tufts and flowers
        int x = rng.below(320), y = 140 + rng.below(60);
        img.set(x, y, GREEN + 12);
        img.set(x, y - 1, GREEN + 13);
        if (k % 11 == 0) img.set(x + 1, y, k % 2 ? GOLD + 14 : PINK + 12);
    }
}

void crosshair(Image& img, int cx, int cy, int r) {
    for (int d = -1; d <= 1; ++d) {
        img.line(cx - r - 4, cy + d, cx - 3, cy + d, d ? INK : RED + 10);
        img.line(cx + 3, cy + d, cx + r + 4, cy + d, d ? INK : RED + 10);
        img.line(cx + d, cy - r - 4, cx + d, cy - 3, d ? INK : RED + 10);
        img.line(cx + d, cy + 3, cx + d, cy + r + 4, d ? INK : RED + 10);
    }
    for (int a = 0; a < 360; a += 2) {
        double t = a * 3.14159265 / 180;
        img.set(cx + int(std::lround(std::cos(t) * r)), cy + int(std::lround(std::sin(t) * r)), RED + 10);
        img.set(cx + int(std::lround(std::cos(t) * (r + 1))), cy + int(std::lround(std::sin(t) * (r + 1))), INK);
    }
}

// Where each letter of the title sits (centre x) for a title at scale s:
// the letters' ink set two font columns apart, as gold lettering sets them.
int letter_x(int i, int scale) {
    const content::Font& f = font16();
    std::vector<int> w;
    for (char c : title_text) w.push_back(content::text_bitmap(f, std::string(1, c), 0).w);
    int total = 2 * (int(w.size()) - 1), before = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        total += w[k];
        if (int(k) < i) before += w[k] + 2;
    }
    return 160 + (before - total / 2) * scale + w[size_t(i)] * scale / 2;
}

// The first 'letters' letters of the title; a star marks the newest one.
void title(Image& img, int y, int scale, int letters, bool impact) {
    const content::Font& f = font16();
    for (int i = 0; i < letters; ++i)
        content::draw_lettering(img, f, letter_x(i, scale), y, title_text.substr(size_t(i), 1), gold_lettering(scale));
    if (impact && letters > 0) {
        int cx = letter_x(letters - 1, scale), cy = y + 8 * scale;
        Image burst;
        for (int r = 0; r < 12; ++r) {
            double a = r * 3.14159265 / 6 + 0.2;
            int len = r % 2 ? 9 : 16;
            for (int t = 0; t < len; ++t)
                burst.disc(cx + int(std::cos(a) * t), cy + int(std::sin(a) * t), t < len / 2 ? 1 : 0, GOLD + 15);
        }
        burst.disc(cx, cy, 5, WHITE);
        content::outline(burst, ORANGE + 8);
        content::overlay(img, burst);
        img.disc(cx, cy, 2, INK);
        crosshair(img, cx, cy, 20);
    }
}

void subtitle(Image& img, int y) {
    content::draw_text_centred(img, font16(), 160, y, "La chasse aux marmottes", TextStyle{WHITE, -1, INK, 1});
}

void marmots_in_meadow(Image& img) {
    burrow(img, 46, 172, 15, 32);
    burrow(img, 120, 188, 13, 0);
    burrow(img, 206, 178, 14, 30, true);
    burrow(img, 272, 160, 11, 20);
    burrow(img, 150, 150, 9, 14);
    burrow(img, 96, 146, 8, 0);
}

Image base() {
    Image img;
    set_palette(img, false);
    return img;
}

}  // namespace

CONTENT_MAKER(screens_intro) {
    const content::Font& big = font16();
    {
        Image img = base();
        night(img, 11);
        mountains(img, 90, true);
        Lettering st = gold_lettering(2);
        content::draw_lettering(img, big, 160, 62, "L'ÉQUIPE BRUMELT", st);
        content::draw_text_centred(img, big, 160, 112, "présente", TextStyle{GREY + 13, -1, INK, 1});
        out.picture("intro01", img);
    }
    {
        Image img = base();
        night(img, 12);
        img.disc(262, 36, 14, CREAM + 14);  // the moon
        img.disc(268, 32, 12, NIGHT + 3);
        for (int x = 0; x < 320; ++x) {
            int top = 100 + int(10 * std::cos((x - 160) / 60.0) * -1);
            shade_fill(img, x, top, 1, 200 - top, GREEN, 4, 1, top, 199);
            img.set(x, top, GREEN + 6);
        }
        burrow(img, 160, 92, 14, 32);
        crosshair(img, 160, 70, 18);
        content::draw_text_centred(img, big, 160, 120, "Un jeu fait maison,", TextStyle{WHITE, -1, INK, 1});
        content::draw_text_centred(img, big, 160, 140, "dessiné, composé et programmé", TextStyle{WHITE, -1, INK, 1});
        content::draw_text_centred(img, big, 160, 160, "avec nos propres outils", TextStyle{GOLD + 14, -1, INK, 1});
        out.picture("intro02", img);
    }
    {
        Image img = base();
        meadow(img);
        marmots_in_meadow(img);
        title(img, 20, 4, int(title_text.size()), false);
        subtitle(img, 96);
        out.picture("pres01", img);
    }
    {
        Image img = base();
        night(img, 13);
        mountains(img, 96, true);
        panel(img, 16, 20, 288, 160, WOOD);
        // A dark inset under the story, so the small letters stand out.
        shade_fill(img, 22, 26, 276, 148, WOOD, 3, 2, 26, 173);
        img.frame_rect(22, 26, 276, 148, INK);
        const char* story =
            "Au sortir de l'hiver, les marmottes envahissent la montagne enneigée, le lac et le ciel. "
            "Elles jaillissent de leurs trous, regardent... et replongent !\n\n"
            "Visez avec la souris et tirez : quatre niveaux de 60 secondes, "
            "et votre score passe d'un niveau à l'autre.";
        paragraph(img, latin1_font8(), 28, 34, 33, 11, story, TextStyle{CREAM + 15, INK, -1, 1});
        content::draw_text_centred(img, big, 160, 152, "Bonne chasse !", TextStyle{GOLD + 14, -1, INK, 1});
        out.picture("intro03", img);
    }
}

CONTENT_MAKER(screens_titleshots) {
    // pres02-08 add one letter each, shot into place; pres09 is the title.
    for (int k = 0; k < 8; ++k) {
        Image img = base();
        meadow(img);
        marmots_in_meadow(img);
        int letters = std::min(k + 1, int(title_text.size()));
        title(img, 20, 4, letters, k < 7);
        if (k == 7) subtitle(img, 96);
        char name[8];
        std::snprintf(name, sizeof name, "pres%02d", k + 2);
        out.picture(name, img);
    }
}

namespace {

struct MenuEntry {
    const char* key;
    const char* label;
};

const MenuEntry menu_entries[] = {
    {"1", "Jouer"}, {"A", "Aide"}, {"C", "Crédits"}, {"H", "Meilleurs scores"}, {"Echap", "Quitter"},
};

// The menu board with its top at row y; 'entries' shows the keys.
void menu_board(Image& img, int y, bool entries) {
    // Posts under the board.
    img.fill_rect(70, y + 100, 10, 200, WOOD + 3);
    img.fill_rect(240, y + 100, 10, 200, WOOD + 3);
    img.frame_rect(70, y + 100, 10, 200, INK);
    img.frame_rect(240, y + 100, 10, 200, INK);
    panel(img, 46, y, 228, 120, WOOD);
    for (int k = 1; k < 6; ++k) img.line(48, y + k * 20, 271, y + k * 20, WOOD + 4);  // planks
    if (!entries) return;
    const content::Font& f = font16();
    for (int i = 0; i < 5; ++i) {
        int ry = y + 10 + i * 21;
        int kw = std::max(16, content::text_width(f, menu_entries[i].key) + 8);
        panel(img, 62, ry - 1, kw, 18, STONE);
        content::draw_text(img, f, 62 + (kw - content::text_width(f, menu_entries[i].key)) / 2, ry, menu_entries[i].key,
                           TextStyle{INK, -1, -1, 1});
        content::draw_text(img, f, 62 + kw + 10, ry, menu_entries[i].label, TextStyle{CREAM + 15, INK, -1, 1});
    }
}

Image menu_picture(int board_y, bool entries) {
    Image img = base();
    meadow(img);
    marmots_in_meadow(img);
    title(img, 6, 3, int(title_text.size()), false);
    menu_board(img, board_y, entries);
    Image layer;  // the host, waiting beside the board
    draw_marmot(layer, 297, 192, 40);
    content::outline(layer, INK);
    content::overlay(img, layer);
    return img;
}

}  // namespace

CONTENT_MAKER(screens_menu) {
    out.picture("pres10", menu_picture(160, false));
    out.picture("pres11", menu_picture(100, false));
    out.picture("pres12", menu_picture(64, true));
}
