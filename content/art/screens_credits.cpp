// The credits (credit01-04, one picture four pages tall that scrolls down
// and up) and the high-score picture, a fixed honour roll.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/lib/lettering.h"
#include "content/lib/outline.h"
#include "content/lib/registry.h"
#include "screens_common.h"

using namespace art;
using content::TextStyle;

namespace {

// A box of a ramp, lighter on its left and top edges, darker right and below.
void lit_box(Image& img, int x, int y, int w, int h, uint8_t ramp, int base) {
    // The edges overlap at the corners and the last one painted wins, so the order settles the
    // corner shades. The right edge starts one row down to leave the top right corner light.
    img.fill_rect(x, y, w, h, uint8_t(ramp + base));
    // The limit keeps the edge inside its ramp: CREAM with base 13 would give 240 + 17 = 257,
    // which wraps to entry 1, INK.
    img.fill_rect(x, y, w, 1, uint8_t(ramp + std::min(15, base + 4)));
    img.fill_rect(x, y, 1, h, uint8_t(ramp + std::min(15, base + 2)));
    img.fill_rect(x, y + h - 1, w, 1, uint8_t(ramp + std::max(0, base - 4)));
    img.fill_rect(x + w - 1, y + 1, 1, h - 1, uint8_t(ramp + std::max(0, base - 2)));
}

// The small pictures beside the roles, each about 24 pixels square.
void idea(Image& l, int cx, int cy) {  // a light bulb
    // Eight rays an eighth of a turn apart, from radius 11 in to 9. The bulb's radius is about 7,
    // so a gap stays between the two.
    for (int k = 0; k < 8; ++k) {
        double a = k * 0.785;
        l.line(cx + int(11 * std::cos(a)), cy - 3 + int(11 * std::sin(a)), cx + int(9 * std::cos(a)),
               cy - 3 + int(9 * std::sin(a)), GOLD + 15);
    }
    lit_ball(l, cx, cy - 3, 6.5, 7, GOLD, 11);
    lit_box(l, cx - 3, cy + 4, 7, 6, STONE, 8);
    for (int y = cy + 5; y < cy + 10; y += 2) l.line(cx - 3, y, cx + 3, y, STONE + 4);
}

void floppy(Image& l, int cx, int cy) {
    lit_box(l, cx - 10, cy - 10, 21, 21, NIGHT, 8);
    lit_box(l, cx - 5, cy - 10, 11, 7, STONE, 11);
    l.fill_rect(cx + 1, cy - 9, 3, 5, NIGHT + 3);
    lit_box(l, cx - 7, cy + 1, 15, 9, CREAM, 13);
    for (int y = cy + 4; y < cy + 9; y += 2) l.line(cx - 5, y, cx + 5, y, SKY + 8);
}

// Everything is derived from 'half'. With 11 the case is 23 by 17 pixels, its screen is 19 by 13
// behind a two-pixel border, and the stand starts on the row just below the case.
void monitor(Image& l, int cx, int cy, int half) {
    lit_box(l, cx - half, cy - half * 3 / 4, 2 * half + 1, half * 3 / 2 + 1, STONE, 10);
    const int sx = cx - half + 2, sy = cy - half * 3 / 4 + 2, sw = 2 * half - 3, sh = half * 3 / 2 - 3;
    shade_fill(l, sx, sy, sw, sh, SKY, 6, 11, sy, sy + sh);
    for (int x = sx; x < sx + sw; ++x) {  // a green hill on the screen
        // Half a sine wave across the screen, zero at the left edge and highest in the middle: for
        // sh = 13 the crest rises 5 rows above the bottom one. The top pixel of each column is
        // three shades lighter.
        int top = sy + sh - 1 - int(sh * 0.4 * std::sin(3.14159 * (x - sx) / sw));
        for (int y = top; y < sy + sh; ++y) l.set(x, y, uint8_t(GREEN + 7 + (y == top ? 3 : 0)));
    }
    l.fill_rect(cx - 2, cy + half * 3 / 4 + 1, 5, 2, STONE + 6);
    l.fill_rect(cx - half / 2, cy + half * 3 / 4 + 3, half + 1, 2, STONE + 8);
}

void network(Image& l, int cx, int cy) {
    l.line(cx - 7, cy + 8, cx + 7, cy + 8, RED + 8);
    l.line(cx - 7, cy + 9, cx + 7, cy + 9, RED + 5);
    // With half = 6 and centres 14 apart, the cases end at cx - 1 and start at cx + 1, which
    // leaves column cx free between them.
    monitor(l, cx - 7, cy - 2, 6);
    monitor(l, cx + 7, cy - 2, 6);
}

void palette_and_brush(Image& l, int cx, int cy) {
    lit_ball(l, cx, cy + 1, 11, 8, WOOD, 10);
    // Colour 0 is what an untouched layer holds, so the overlay lets the background show through
    // here.
    l.disc(cx + 5, cy + 4, 2, 0);  // the thumb hole
    const uint8_t blobs[4] = {RED + 9, GREEN + 9, SKY + 9, GOLD + 12};
    for (int k = 0; k < 4; ++k) lit_ball(l, cx - 6 + k * 4, cy - 2 + (k % 2), 1.8, 1.6, uint8_t(blobs[k] - 9), 9);
    l.line(cx + 3, cy - 10, cx + 10, cy - 3, WOOD + 4);
    l.line(cx + 4, cy - 10, cx + 11, cy - 3, WOOD + 8);
    l.fill_rect(cx + 1, cy - 12, 3, 3, RED + 7);
}

void notes(Image& l, int cx, int cy) {
    // The right note stands 3 rows higher to meet the slanting beam: the stems, at cx - 4 and cx +
    // 6, start on rows cy - 8 and cy - 11, the two ends of the beam's first line.
    for (int s : {-1, 1}) {
        int x = cx + s * 5;
        lit_ball(l, x - 2, cy + 7 - (s > 0 ? 3 : 0), 3.5, 2.6, PURPLE, 11);
        l.fill_rect(x + 1, cy - 8 - (s > 0 ? 3 : 0), 1, 15, PURPLE + 9);
    }
    for (int k = 0; k < 3; ++k) l.line(cx - 4, cy - 8 + k, cx + 6, cy - 11 + k, PURPLE + 10);
}

void magnifier(Image& l, int cx, int cy) {
    lit_ball(l, cx + 3, cy + 5, 4, 3, RED, 8);  // the bug
    for (int k = -1; k <= 1; ++k) {
        l.set(cx - 1, cy + 5 + k * 2, INK);
        l.set(cx + 7, cy + 5 + k * 2, INK);
    }
    l.set(cx + 3, cy + 2, INK);
    // Drawn after the bug, so the lens hides the part it overlaps. The glass, two pixels smaller
    // in radius, leaves a stone rim.
    lit_ball(l, cx - 2, cy - 2, 8, 8, STONE, 8);
    lit_ball(l, cx - 2, cy - 2, 6, 6, SKY, 12);
    l.set(cx - 5, cy - 5, WHITE);
    l.set(cx - 4, cy - 5, WHITE);
    for (int k = 0; k < 5; ++k) l.fill_rect(cx + 4 + k, cy + 4 + k, 3, 2, WOOD + 5 + (k < 2 ? 2 : 0));
}

void coffee(Image& l, int cx, int cy) {
    for (int s : {-3, 2}) {
        // Halving y before taking its parity moves the steam sideways by one pixel every two rows,
        // which makes it waver.
        for (int y = cy - 11; y < cy - 3; ++y) l.set(cx + s + ((y / 2) % 2), y, GREY + 9);
    }
    lit_box(l, cx - 7, cy - 2, 13, 12, CREAM, 12);
    l.fill_rect(cx - 6, cy - 2, 11, 2, BROWN + 3);
    l.frame_rect(cx + 6, cy + 1, 4, 5, CREAM + 9);
    l.fill_rect(cx - 10, cy + 10, 19, 2, CREAM + 10);
}

struct Credit {
    const char* role;
    const char* who;
    // Draws into a layer around the given centre. It is a plain function pointer, so monitor,
    // which also needs a size, goes through a lambda without captures.
    void (*picture)(Image&, int, int);
};

const Credit credits[] = {
    {"Idée et règles du jeu", "Pierre-Yves Gauthier", idea},
    {"Programmation du jeu", "Sophie Lemaire", floppy},
    {"Bibliothèque graphique", "Marc Delorme", [](Image& l, int x, int y) { monitor(l, x, y, 11); }},
    {"Jeu en réseau", "Karim Benali", network},
    {"Dessins et décors", "Élise Marchand", palette_and_brush},
    {"Musique et bruitages", "Vincent Roux", notes},
    {"Essais et chasse aux bogues", "Lucie et Hugo Perrin", magnifier},
    {"Conseils et café", "Mamie Jeanne", coffee},
};

void draw_credits(Image& img, int dy) {
    const content::Font& f16 = font16();
    const content::Font& f8 = latin1_font8();
    content::draw_lettering(img, f16, 160, 40 + dy, "BRUMELT", gold_lettering(4));
    content::draw_text_centred(img, f16, 160, 116 + dy, "La chasse aux marmottes", TextStyle{WHITE, -1, INK, 1});
    content::draw_text_centred(img, f8, 160, 150 + dy, "Un jeu de l'équipe Brumelt", TextStyle{CREAM + 14, INK, -1, 1});
    // Each role with its small picture, on the left and the right in turn.
    Image pictures;
    int y = 230, k = 0;
    for (const Credit& c : credits) {
        content::draw_text_centred(img, f8, 160, y + dy, c.role, TextStyle{GOLD + 13, INK, -1, 1});
        content::draw_text_centred(img, f16, 160, y + 12 + dy, c.who, TextStyle{WHITE, -1, INK, 1});
        c.picture(pictures, k++ % 2 ? 276 : 44, y + 14 + dy);
        y += 44;
    }
    content::outline(pictures, INK);
    content::overlay(img, pictures);
    y += 20;
    const char* note[] = {"Aucune marmotte n'a été", "maltraitée pendant la", "réalisation de ce jeu."};
    for (const char* t : note) {
        content::draw_text_centred(img, f8, 160, y + dy, t, TextStyle{CREAM + 15, INK, -1, 1});
        y += 12;
    }
    content::draw_lettering(img, f16, 160, 700 + dy, "MERCI !", gold_lettering(3));
    // Marmots see the players off at the foot of the roll.
    Image layer;
    static const int watchers[][3] = {{40, 680, 40}, {280, 680, 40}, {24, 796, 28}, {296, 796, 28}};
    for (const auto& w : watchers) draw_marmot(layer, w[0], w[1] + dy, w[2], false);
    content::outline(layer, INK);
    content::overlay(img, layer);
    content::draw_text_centred(img, f8, 160, 760 + dy, "Merci d'avoir joué à Brumelt", TextStyle{WHITE, INK, -1, 1});
}

// Stars scattered over the whole tall picture.
void sky(Image& img, int dy) {
    shade_fill(img, 0, dy, 320, 800, NIGHT, 6, 1, dy, dy + 799);
    // Seeded afresh on each call, so every page goes through the same list of stars and keeps
    // those on its own rows. Stars off the page must still be drawn from the generator, or the
    // later ones would move.
    Rng rng(21);
    // draws taken one statement each: an argument list has no order of its own
    for (int k = 0; k < 260; ++k) {
        const auto shade = uint8_t(GREY + 6 + rng.below(10));
        const int y = dy + rng.below(800);
        img.set(rng.below(320), y, shade);
    }
}

struct Place {
    const char* name;
    int score;
};

const Place honour[] = {
    {"Jojo la Gâchette", 412}, {"Mamie Bazooka", 387}, {"Le Baron Rouge", 355},     {"Nénette des Neiges", 331},
    {"Grand Tétras", 298},     {"P'tit Louis", 276},   {"Capitaine Marmotte", 251}, {"Zoé Coup-Sûr", 230},
    {"Tonton Mitraille", 204}, {"Le Débutant", 187},
};

}  // namespace

CONTENT_MAKER(screens_credits) {
    // Four pages of 200 rows make up the 800 that sky fills. pages[k] receives rows 200k to 200k +
    // 199.
    std::vector<Image> pages(4);
    for (Image& p : pages) set_palette(p, false);
    // The sky paints every pixel, so it has to come before the credits.
    draw_tall(pages, sky);
    draw_tall(pages, draw_credits);
    out.picture("credit01", pages[0]);
    out.picture("credit02", pages[1]);
    out.picture("credit03", pages[2]);
    out.picture("credit04", pages[3]);
}

Image art::highscore_frame(int panel_y, int panel_h) {
    Image img;
    set_palette(img, false);
    shade_fill(img, 0, 0, 320, 200, PURPLE, 1, 5, 0, 199);
    content::draw_lettering(img, font16(), 160, 4, "MEILLEURS SCORES", gold_lettering(2));
    panel(img, 20, panel_y, 280, panel_h, WOOD);
    return img;
}

CONTENT_MAKER(screens_highscore) {
    Image img = highscore_frame(44, 150);
    const content::Font& f8 = latin1_font8();
    for (int i = 0; i < 10; ++i) {
        int y = 52 + i * 14;
        uint8_t c = i == 0 ? uint8_t(GOLD + 15) : i < 3 ? uint8_t(CREAM + 15) : uint8_t(CREAM + 12);
        char num[8], score[8];
        std::snprintf(num, sizeof num, "%2d.", i + 1);
        std::snprintf(score, sizeof score, "%5d", honour[i].score);
        if (i < 3) {  // gold, silver and bronze medals for the podium
            static const uint8_t medal[3] = {GOLD + 13, GREY + 12, ORANGE + 6};
            img.disc(32, y + 3, 5, INK);
            img.disc(32, y + 3, 4, medal[i]);
            img.set(31, y + 1, WHITE);
        }
        content::draw_text(img, f8, 40, y, num, TextStyle{c, INK, -1, 1});
        content::draw_text(img, f8, 72, y, honour[i].name, TextStyle{c, INK, -1, 1});
        content::draw_text(img, f8, 246, y, score, TextStyle{c, INK, -1, 1});
    }
    out.picture("highscor", img);
}
