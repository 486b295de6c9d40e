// The network lobby's pictures: reseau01 (the background), logo (the
// turning logo), sprite13 (the four large animals) and alpha01 (the letter
// font of the lobby and the match). All share the network palette; the
// lobby turns its colours 32-47 every frame, so the colour-wheel ramp there
// is used only where a moving rainbow is meant.
#include <algorithm>
#include <string>

#include "content/lib/lettering.h"
#include "content/lib/outline.h"
#include "content/lib/pixelscale.h"
#include "content/lib/pixmap.h"
#include "content/lib/registry.h"
#include "network_animals.h"
#include "screens_common.h"

using namespace art;
using content::TextStyle;

namespace {

void keep_only_rect(Image& img, int x0, int y0, int w, int h) {
    for (int y = 0; y < Image::H; ++y)
        for (int x = 0; x < Image::W; ++x)
            if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) img.set(x, y, 0);
}

// A bevelled stone frame round the picture, lit from the upper left.
void stone_frame(Image& img, int t) {
    for (int j = 0; j < Image::H; ++j)
        for (int i = 0; i < Image::W; ++i) {
            const int in = std::min({i, j, Image::W - 1 - i, Image::H - 1 - j});
            if (in >= t) continue;
            const bool lit = i < Image::W - 1 - in && j < Image::H - 1 - in && (i == in || j == in);
            img.set(i, j, uint8_t(STONE + (lit ? 10 : 5) - (in == t - 1 ? 2 : 0)));
        }
    img.frame_rect(0, 0, Image::W, Image::H, INK);
    img.frame_rect(t, t, Image::W - 2 * t, Image::H - 2 * t, INK);
}

// The stage the logo turns over: a spotlight falling on a round dais.
void stage(Image& img, int cx, int cy) {
    for (int y = 20; y < cy; ++y) {
        const int half = 10 + (y - 20) * 46 / (cy - 20);
        for (int x = cx - half; x <= cx + half; ++x)
            if ((x + y) % 2 == 0) img.set(x, y, uint8_t(img.at(x, y) + 2));
    }
    img.ellipse_fill(cx, cy + 6, 58, 18, INK);
    img.ellipse_fill(cx, cy + 5, 57, 17, STONE + 3);
    img.ellipse_fill(cx, cy, 58, 18, INK);
    img.ellipse_fill(cx, cy, 57, 17, STONE + 11);
    img.ellipse_fill(cx, cy + 1, 54, 15, STONE + 8);
    img.ellipse_fill(cx + 4, cy + 3, 45, 10, STONE + 7);
}

// A recessed dark panel for text drawn by the game.
void well(Image& img, int x, int y, int w, int h) {
    shade_fill(img, x, y, w, h, NIGHT, 1, 3, y, y + h - 1);
    img.frame_rect(x, y, w, h, INK);
    img.line(x + 1, y + h - 1, x + w - 1, y + h - 1, STONE + 8);
    img.line(x + w - 1, y + 1, x + w - 1, y + h - 1, STONE + 8);
}

}  // namespace

// A little computer on the network, its screen lit.
void computer(Image& img, int cx, int y) {
    panel(img, cx - 12, y, 24, 18, CREAM);
    img.fill_rect(cx - 9, y + 3, 18, 11, SKY + 4);
    img.frame_rect(cx - 9, y + 3, 18, 11, INK);
    img.fill_rect(cx - 7, y + 5, 6, 2, SKY + 10);
    panel(img, cx - 15, y + 19, 30, 6, CREAM);
}

CONTENT_MAKER(network_lobby) {
    Image img = network_picture();
    shade_fill(img, 0, 0, 320, 200, TEAL, 2, 6, 0, 199);
    for (int y = 8; y < 196; y += 12) img.line(4, y, 315, y, TEAL + 1);  // a faint grid
    for (int x = 8; x < 316; x += 12) img.line(x, 4, x, 195, TEAL + 1);
    stone_frame(img, 4);
    // The title with its letters two columns apart, so outlines never join them.
    const content::Bitmap title = content::text_bitmap(font16(), "BRUMNET : la chasse en réseau", 2);
    Image lettering;
    for (int j = 0; j < title.h; ++j)
        for (int i = 0; i < title.w; ++i)
            if (title.at(i, j)) lettering.set(160 - title.w / 2 + i, 8 + j, j < 6 ? NET_WHITE : uint8_t(CREAM + 12));
    content::outline(lettering, INK);
    content::overlay(img, lettering);
    // Player list: the game writes the names at (22, 62 + 15 k).
    panel(img, 12, 34, 100, 94, STONE);
    content::draw_text_centred(img, latin1_font8(), 62, 40, "JOUEURS", TextStyle{INK, -1, -1, 1});
    for (int k = 0; k < 4; ++k) well(img, 18, 58 + 15 * k, 88, 13);
    // Animal showcase: the game stands the animal on row 99 around x 260.
    panel(img, 226, 26, 72, 94, STONE);
    well(img, 230, 30, 64, 72);
    img.fill_rect(231, 96, 62, 5, GREEN + 6);
    img.line(231, 96, 292, 96, GREEN + 10);
    content::draw_text_centred(img, latin1_font8(), 262, 107, "ESPACE", TextStyle{INK, -1, -1, 1});
    // The logo turns around row 115 between x 115 and 229, on its stage.
    stage(img, 172, 115);
    // Four computers joined by a cable along which the colours run.
    for (int x = 40; x <= 280; ++x)
        for (int w = 0; w < 2; ++w) img.set(x, 168 + w, uint8_t(CYCLE + (x / 2) % 15));
    for (int k = 0; k < 4; ++k) {
        int cx = 40 + 80 * k;
        for (int y = 160; y < 168; ++y) img.set(cx, y, uint8_t(CYCLE + (y / 2) % 15));
        computer(img, cx, 140);
    }
    // Message bar: the game writes on row 186.
    well(img, 8, 182, 304, 13);
    write_network_picture(out, "reseau01", img);
}

// The logo's letters, five by seven; stems are drawn four pixels thick, the
// cells between them two, and the rows taller at top and foot.
const char* const logo_glyphs[7][7] = {
    {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."},  // B
    {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"},  // R
    {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},  // U
    {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"},  // M
    {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"},  // N
    {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"},  // E
    {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."},  // T
};
constexpr int logo_col[5] = {4, 2, 2, 2, 4};
constexpr int logo_row[7] = {5, 4, 4, 4, 4, 4, 5};
constexpr int logo_w = 14, logo_h = 30, logo_gap = 2;

// The letters filled from the colour wheel (the lobby turns it, so the
// rainbow runs down the letters), lit from above, outlined
// and with a shadow, the ink centred in the 114 by 40 cut.
CONTENT_MAKER(network_logo) {
    Image img = network_picture();
    Image letters;
    const int w = 7 * logo_w + 6 * logo_gap, x0 = (114 - w) / 2, y0 = (40 - logo_h) / 2 - 1;
    for (int l = 0; l < 7; ++l)
        for (int r = 0, y = y0; r < 7; y += logo_row[r++])
            for (int c = 0, x = x0 + l * (logo_w + logo_gap); c < 5; x += logo_col[c++])
                if (logo_glyphs[l][r][c] == 'X')
                    for (int j = 0; j < logo_row[r]; ++j)
                        for (int i = 0; i < logo_col[c]; ++i)
                            letters.set(x + i, y + j, uint8_t(CYCLE + (y + j - y0) * 15 / logo_h));
    // The outer corners of the bowls and the U rounded off.
    for (int l : {0, 1, 2})
        for (int r : {0, 6})
            for (int c : {0, 4}) {
                if (logo_glyphs[l][r][c] == 'X') continue;
                int x = x0 + l * (logo_w + logo_gap) + (c ? logo_w - 4 : 3), y = y0 + (r ? logo_h - 5 : 4);
                letters.set(x, y, letters.at(x, y - (r ? 1 : -1)));
            }
    Image lit = letters;
    for (int y = 1; y < 40; ++y)
        for (int x = 1; x < 114; ++x)
            if (letters.at(x, y) && !letters.at(x, y - 1)) lit.set(x, y, NET_WHITE);
    content::outline(lit, INK);
    Image shadow = lit;
    for (uint8_t& p : shadow.px)
        if (p) p = NIGHT + 2;
    content::overlay(img, shadow, 1, 1);
    content::overlay(img, lit);
    keep_only_rect(img, 0, 0, 114, 40);
    write_network_picture(out, "logo", img);
}

CONTENT_MAKER(network_animals_large) {
    Image img = network_picture();
    struct Cut {
        int kind, x, w, h;
    };
    static const Cut cuts[] = {{0, 83, 57, 63}, {1, 0, 44, 58}, {2, 147, 46, 60}, {3, 51, 27, 65}};
    for (const Cut& c : cuts) draw_animal(img, c.kind, c.x, 0, c.w, c.h);
    write_network_picture(out, "sprite13", img);
}

CONTENT_MAKER(network_alpha) {
    Image img = network_picture();
    const content::PixSheet sheet = content::load_pix(out.source_dir + "/pix/network_alpha.pix");
    static const char* names[43] = {
        "A", "B", "C", "D", "E", "F", "G",     "H",         "I",    "J",      "K",       "L",        "M", "N", "O",
        "P", "Q", "R", "S", "T", "U", "V",     "W",         "X",    "Y",      "Z",       "0",        "1", "2", "3",
        "4", "5", "6", "7", "8", "9", "colon", "semicolon", "less", "equals", "greater", "question", "at"};
    Image layer;
    for (int i = 0; i < 43; ++i) content::draw_pix(layer, content::pix(sheet, names[i]), 7 * i, 0);
    // Light at the top of each letter, warmer at the foot.
    static const uint8_t shade[7] = {WHITE, WHITE, GOLD + 15, GOLD + 14, GOLD + 13, GOLD + 12, GOLD + 12};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7 * 43; ++x)
            if (layer.at(x, y)) layer.set(x, y, shade[y]);
    content::outline(layer, INK);
    // Each letter on a strip of dark wood, so that a line of them reads
    // over any scene. The last column stays open: the next letter is drawn
    // over it, and the strip of a line ends with its last letter.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7 * 43; ++x)
            if (!layer.at(x, y) && x % 7 != 6) layer.set(x, y, uint8_t(WOOD + (y == 0 ? 6 : y == 6 ? 2 : 4)));
    content::overlay(img, layer);
    write_network_picture(out, "alpha01", img);
}
