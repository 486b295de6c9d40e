// The help screen: one picture four pages tall (aide, aide2, aide3, aide4),
// scrolled a page per key. It tells the game as it is played: the targets
// and their points, each level's bonuses and weapons, the reward, the
// buttons and the command-line options.
#include <string>
#include <vector>

#include "lib/lettering.h"
#include "lib/outline.h"
#include "lib/registry.h"
#include "screens_common.h"

using namespace art;
using content::TextStyle;

namespace {

const TextStyle kBody{CREAM + 15, INK, -1, 1};
const TextStyle kValue{GOLD + 14, INK, -1, 1};
const TextStyle kHeading{WHITE, -1, INK, 1};

// A heading band across the page at tall-picture row y.
void heading(Image& img, int y, const std::string& text) {
    shade_fill(img, 8, y, 304, 20, RED, 9, 4, y, y + 19);
    img.frame_rect(8, y, 304, 20, INK);
    content::draw_text_centred(img, font16(), 160, y + 2, text, kHeading);
}

// One line of the point list: a label and its value right-aligned.
void points(Image& img, int y, const std::string& what, const std::string& value) {
    content::draw_text(img, font8(), 20, y, what, kBody);
    content::draw_text(img, font8(), 300 - content::text_width(font8(), value), y, value, kValue);
}

void page_hint(Image& img, int y, const std::string& text) {
    content::draw_text_centred(img, font8(), 160, y, text, TextStyle{GREY + 11, INK, -1, 1});
}

void marmot_figure(Image& img, int cx, int bottom, int h) {
    Image layer;
    draw_marmot(layer, cx, bottom, h);
    content::outline(layer, INK);
    content::overlay(img, layer);
}

struct Line {
    const char* what;
    const char* value;
};

// A heading at a row of the tall picture, a list of points and a note.
struct Section {
    int y;
    const char* title;
    std::vector<Line> lines;
    const char* note;
};

const Section kSections[] = {
    {204, "Niveau 1 : la montagne", {{"Bonus", "25 points"}, {"Bonus TIR AUTOMATIQUE", "50 points"}},
     "Avec le tir automatique, gardez le bouton appuyé : ça tire tout seul !"},
    {282, "Niveau 2 : le lac",
     {{"Objet volant", "10 points"},
      {"Objet volant qui lâche...", "15 points"},
      {"...un bonus qui tombe", "25 points"},
      {"Bonus", "10 et 25 points"},
      {"Roquettes (+5 roquettes)", "30 points"},
      {"BAZOOKA (+5 roquettes)", "75 points"}},
     "Un tir de bazooka touche toutes les marmottes, même cachées."},
    {404, "Niveau 3 : l'orage",
     {{"Objet volant, à chaque tir", "1 point"}, {"Bonus", "5 et 10 points"}, {"MAGIE (tout petit !)", "60 points"}},
     "Le tir suivant foudroie toutes les marmottes d'un coup."},
    {494, "Niveau 4 : le ciel",
     {{"Avion (pas sa banderole)", "10 points"}, {"Objet volant rapide", "45 points"},
      {"BAZOOKA (+5 roquettes)", "75 points"}},
     "Le bazooka et la magie ne passent pas au niveau suivant."},
    {604, "La récompense : 25 points", {},
     "Une fois par niveau, après 51 touches (niveau 1), 76 (niveau 2), 61 (niveau 3) ou 51 (niveau 4)."},
    {654, "La souris", {{"Bouton gauche", "tirer"}, {"Bouton droit", "quitter le niveau"}},
     "(les deux s'échangent avec +lefty)"},
    {716, "Les options",
     {{"+gamma", "image plus claire"},
      {"-gamma", "image plus sombre"},
      {"+lefty", "pour les gauchers"},
      {"+debug", "affiche les compteurs"}},
     ""},
};

void section(Image& img, const Section& s, int dy) {
    int y = s.y + dy;
    heading(img, y, s.title);
    y += 24;
    for (const Line& l : s.lines) {
        points(img, y, l.what, l.value);
        y += 12;
    }
    paragraph(img, font8(), 20, y, 35, 10, s.note, kBody);
}

void draw_help(Image& img, int dy) {
    const content::Font& f8 = font8();
    // Page 1: the aim and the targets.
    content::draw_lettering(img, font16(), 160, 4 + dy, "AIDE", gold_lettering(3));
    paragraph(img, f8, 12, 56 + dy, 37, 10,
              "Des marmottes sortent de leurs trous : visez-les avec la souris et tirez ! "
              "Un niveau dure 60 secondes ; le score passe au suivant.",
              kBody);
    heading(img, 100 + dy, "Les marmottes");
    int fig_bottom = 172 + dy;
    marmot_figure(img, 60, fig_bottom, 40);
    marmot_figure(img, 160, fig_bottom, 28);
    marmot_figure(img, 260, fig_bottom, 16);
    content::draw_text_centred(img, f8, 60, 176 + dy, "1 point", kValue);
    content::draw_text_centred(img, f8, 160, 176 + dy, "2 points", kValue);
    content::draw_text_centred(img, f8, 260, 176 + dy, "3 points", kValue);
    page_hint(img, 190 + dy, "- une touche pour la suite -");

    for (const Section& s : kSections) section(img, s, dy);
    page_hint(img, 790 + dy, "- une touche pour revenir au menu -");
}

}  // namespace

CONTENT_MAKER(screens_help) {
    std::vector<Image> pages(4);
    for (Image& p : pages) set_palette(p, false);
    draw_tall(pages, [](Image& img, int dy) { shade_fill(img, 0, dy, 320, 800, NIGHT, 2, 7, dy, dy + 799); });
    draw_tall(pages, draw_help);
    out.picture("aide", pages[0]);
    out.picture("aide2", pages[1]);
    out.picture("aide3", pages[2]);
    out.picture("aide4", pages[3]);
}
