// The credits (credit01-04, one picture four pages tall that scrolls down
// and up) and the high-score picture, a fixed honour roll.
#include <string>
#include <vector>

#include "lib/lettering.h"
#include "lib/outline.h"
#include "lib/registry.h"
#include "screens_common.h"

using namespace art;
using content::TextStyle;

namespace {

struct Credit {
    const char* role;
    const char* who;
};

const Credit kCredits[] = {
    {"Idée et règles du jeu", "L'équipe Brumelt"},
    {"Programmation du jeu", "L'équipe Brumelt"},
    {"Bibliothèque graphique", "L'équipe Brumelt"},
    {"Le PC de poche", "L'équipe Brumelt"},
    {"Jeu en réseau", "L'équipe Brumelt"},
    {"Dessins et décors", "L'équipe Brumelt"},
    {"Musique et bruitages", "L'équipe Brumelt"},
    {"Essais et chasse aux bogues", "L'équipe Brumelt"},
};

void draw_credits(Image& img, int dy) {
    const content::Font& f16 = font16();
    const content::Font& f8 = latin1_font8();
    content::draw_lettering(img, f16, 160, 40 + dy, "BRUMELT", gold_lettering(4));
    content::draw_text_centred(img, f16, 160, 116 + dy, "La chasse aux marmottes", TextStyle{WHITE, -1, INK, 1});
    content::draw_text_centred(img, f8, 160, 150 + dy, "Un jeu de l'équipe Brumelt", TextStyle{CREAM + 14, INK, -1, 1});
    int y = 230;
    for (const Credit& c : kCredits) {
        content::draw_text_centred(img, f8, 160, y + dy, c.role, TextStyle{GOLD + 13, INK, -1, 1});
        content::draw_text_centred(img, f16, 160, y + 12 + dy, c.who, TextStyle{WHITE, -1, INK, 1});
        y += 44;
    }
    y += 20;
    const char* tools[] = {"Tout est fait maison :", "les images sont dessinées", "par un programme à nous,",
                           "les sons joués par notre", "propre synthétiseur,", "et le PC qui fait tourner",
                           "le jeu est aussi le nôtre."};
    for (const char* t : tools) {
        content::draw_text_centred(img, f8, 160, y + dy, t, TextStyle{CREAM + 15, INK, -1, 1});
        y += 12;
    }
    content::draw_lettering(img, f16, 160, 700 + dy, "MERCI !", gold_lettering(3));
    // Marmots watch the names go by from either side.
    Image layer;
    static const int watchers[][3] = {{34, 300, 40}, {286, 400, 34}, {34, 520, 30}, {286, 640, 40}, {24, 796, 28}, {296, 796, 28}};
    for (const auto& w : watchers) draw_marmot(layer, w[0], w[1] + dy, w[2], w[1] == 520);
    content::outline(layer, INK);
    content::overlay(img, layer);
    content::draw_text_centred(img, f8, 160, 760 + dy, "Merci d'avoir joué à Brumelt", TextStyle{WHITE, INK, -1, 1});
}

// Stars scattered over the whole tall picture.
void sky(Image& img, int dy) {
    shade_fill(img, 0, dy, 320, 800, NIGHT, 6, 1, dy, dy + 799);
    Rng rng(21);
    for (int k = 0; k < 260; ++k) img.set(rng.below(320), dy + rng.below(800), uint8_t(GREY + 6 + rng.below(10)));
}

struct Place {
    const char* name;
    int score;
};

const Place kHonour[] = {
    {"Jojo la Gâchette", 412}, {"Mamie Bazooka", 387},     {"Le Baron Rouge", 355}, {"Nénette des Neiges", 331},
    {"Grand Tétras", 298},     {"P'tit Louis", 276},       {"Capitaine Marmotte", 251},
    {"Zoé Coup-Sûr", 230},     {"Tonton Mitraille", 204},  {"Le Débutant", 187},
};

}  // namespace

CONTENT_MAKER(screens_credits) {
    std::vector<Image> pages(4);
    for (Image& p : pages) set_palette(p, false);
    draw_tall(pages, sky);
    draw_tall(pages, draw_credits);
    out.picture("credit01", pages[0]);
    out.picture("credit02", pages[1]);
    out.picture("credit03", pages[2]);
    out.picture("credit04", pages[3]);
}

CONTENT_MAKER(screens_highscore) {
    Image img;
    set_palette(img, false);
    shade_fill(img, 0, 0, 320, 200, PURPLE, 1, 5, 0, 199);
    content::draw_lettering(img, font16(), 160, 4, "MEILLEURS SCORES", gold_lettering(2));
    panel(img, 20, 44, 280, 150, WOOD);
    const content::Font& f8 = latin1_font8();
    for (int i = 0; i < 10; ++i) {
        int y = 52 + i * 14;
        uint8_t c = i == 0 ? uint8_t(GOLD + 15) : i < 3 ? uint8_t(CREAM + 15) : uint8_t(CREAM + 12);
        char num[8], score[8];
        std::snprintf(num, sizeof num, "%2d.", i + 1);
        std::snprintf(score, sizeof score, "%5d", kHonour[i].score);
        if (i < 3) {  // gold, silver and bronze medals for the podium
            static const uint8_t medal[3] = {GOLD + 13, GREY + 12, ORANGE + 6};
            img.disc(32, y + 3, 5, INK);
            img.disc(32, y + 3, 4, medal[i]);
            img.set(31, y + 1, WHITE);
        }
        content::draw_text(img, f8, 40, y, num, TextStyle{c, INK, -1, 1});
        content::draw_text(img, f8, 72, y, kHonour[i].name, TextStyle{c, INK, -1, 1});
        content::draw_text(img, f8, 246, y, score, TextStyle{c, INK, -1, 1});
    }
    out.picture("highscor", img);
}
