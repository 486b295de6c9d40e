// The help screen: one picture four pages tall (aide, aide2, aide3, aide4),
// scrolled a page per key. It tells the game as it is played: the marmots
// and each level's bonuses as the levels draw them, with their points, the
// weapons, the reward, the mouse buttons and the command-line options.
//
// The pictures of the marmots and bonuses are cut from the level sheets the
// build has just written and re-coloured into the screens' palette; the
// points are read from the level tables, so the page says what the game does.
#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/lib/lettering.h"
#include "content/lib/pcxdecode.h"
#include "content/lib/pixelscale.h"
#include "content/lib/registry.h"
#include "game/leveldata.h"
#include "screens_common.h"

using namespace art;
using content::TextStyle;
using leveldata::piece;
using leveldata::tableau;

namespace {

constexpr int page_rows = 200;  // the scroll stops at the start of every page
constexpr int line_step = 10;   // one line of 8x8 text
constexpr int slot_width = 46;  // width of the picture column of a list
constexpr int left_margin = 8, right_margin = 312;

constexpr uint8_t body_ink = CREAM + 15, note_ink = SKY + 12, value_ink = GOLD + 14;
const TextStyle heading_style{WHITE, -1, INK, 1};

// ---- The level sheets ----

const std::span<const piece> sprite_cuts[4] = {leveldata::sprite01, leveldata::sprite02, leveldata::sprite03,
                                               leveldata::sprite04};

const piece* find_cut(int level, tableau dest, int index) {
    for (const piece& p : sprite_cuts[level - 1])
        if (p.dest == dest && p.index == index) return &p;
    return nullptr;
}

const piece& cut(int level, tableau dest, int index) {
    if (const piece* p = find_cut(level, dest, index)) return *p;
    throw std::runtime_error("help: sprite0" + std::to_string(level) + " has no cut for element " +
                             std::to_string(index));
}

int distance(const content::Rgb& a, const content::Rgb& b) {
    int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return 2 * r * r + 4 * g * g + 3 * bl * bl;
}

// A sheet as the build wrote it, each colour replaced by the nearest one of
// the help palette (0 stays transparent).
Image recoloured_sheet(const content::Output& out, int level) {
    const std::string path = out.data_dir + "/pcx/sprite0" + std::to_string(level) + ".pcx";
    Image sheet;
    std::string why;
    if (!content::decode_pcx(content::read_file(path), sheet, why))
        throw std::runtime_error(path + ": " + why + " (the level makers must run before the help)");
    Image help;
    set_palette(help, false);
    std::array<uint8_t, 256> to{};
    for (int c = 1; c < 256; ++c) {
        int best = 1;
        for (int k = 2; k < 256; ++k)
            if (distance(sheet.pal[c], help.pal[k]) < distance(sheet.pal[c], help.pal[best])) best = k;
        to[c] = uint8_t(best);
    }
    for (uint8_t& v : sheet.px) v = to[v];
    return sheet;
}

struct Sheets {
    std::array<Image, 4> level;
};

// A cut of a level sheet, 'zoom' times its size.
content::Bitmap picture(const Sheets& s, int level, tableau dest, int index, int zoom) {
    const piece& p = cut(level, dest, index);
    content::Bitmap b{p.w, p.h, {}};
    for (int j = 0; j < p.h; ++j)
        for (int i = 0; i < p.w; ++i) b.px.push_back(s.level[level - 1].at(p.x + i, p.y + j));
    return content::magnify(b, zoom, false);
}

void put(Image& img, const content::Bitmap& b, int x, int y) {
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i)
            if (uint8_t v = b.at(i, j)) img.set(x + i, y + j, v);
}

// ---- Laying the text down the tall picture ----

// Body text is the 8x8 console font set proportionally (each glyph trimmed
// to its ink, one column apart), so a line holds a full sentence.
content::Bitmap mask(const std::string& s) { return content::text_bitmap(latin1_font8(), s, 1); }
int width(const std::string& s) { return s.empty() ? 0 : mask(s).w; }

void say(Image& img, int x, int y, const std::string& s, uint8_t colour) {
    const content::Bitmap b = mask(s);
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < b.h; ++j)
            for (int i = 0; i < b.w; ++i)
                if (b.at(i, j)) img.set(x + i + 1 - pass, y + j + 1 - pass, pass ? colour : INK);
}

// Breaks the text into lines at most 'w' pixels wide. French puts a space
// before : ; ! ? and the sign must not start a line, so that space holds.
std::vector<std::string> lines_of(const std::string& text, int w) {
    std::vector<std::string> words, lines;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        bool tied = i + 1 < text.size() && std::string(":;!?").find(text[i + 1]) != std::string::npos;
        if (i == text.size() || (text[i] == ' ' && !tied)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += text[i];
        }
    }
    std::string line;
    for (const std::string& wd : words) {
        std::string longer = line;
        if (!longer.empty()) longer += ' ';
        longer += wd;
        if (!line.empty() && width(longer) > w) {
            lines.push_back(line);
            longer = wd;
        }
        if (width(longer) > w) throw std::runtime_error("help: \"" + wd + "\" is wider than its column");
        line = longer;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The scroll stops at page starts: nothing may straddle one, or each page
// would show half of it.
void check_one_page(int y, int h, const std::string& what) {
    if (y / page_rows != (y + h - 1) / page_rows)
        throw std::runtime_error("help: \"" + what + "\" (rows " + std::to_string(y) + " to " +
                                 std::to_string(y + h - 1) + ") runs over the start of a page");
}

std::string points_of(int vy) { return std::to_string(vy) + (vy == 1 ? " point" : " points"); }

// Draws down the tall picture: 'y' is the next free row of it, 'dy' moves
// tall-picture rows onto the page being drawn.
struct Pen {
    Image& img;
    int dy;
    int y;
    int slot = slot_width;  // width of the picture column

    void heading(const std::string& text) {
        check_one_page(y, 16, text);
        shade_fill(img, left_margin, y + dy, 304, 16, RED, 9, 4, y + dy, y + dy + 15);
        img.frame_rect(left_margin, y + dy, 304, 16, INK);
        content::draw_text_centred(img, font16(), 160, y + dy, text, heading_style);
        y += 19;
    }

    // Lines of text from x to the right margin.
    void text(int x, const std::string& s, uint8_t colour) {
        std::vector<std::string> lines = lines_of(s, right_margin - x);
        check_one_page(y, int(lines.size()) * line_step, s);
        for (const std::string& l : lines) {
            say(img, x, y + dy, l, colour);
            y += line_step;
        }
    }

    // A label and its value right-aligned at row ty.
    void pair(int x, int ty, const std::string& what, const std::string& value) {
        if (x + width(what) + 8 + width(value) > right_margin)
            throw std::runtime_error("help: \"" + what + "\" is too long");
        say(img, x, ty + dy, what, body_ink);
        say(img, right_margin - width(value), ty + dy, value, value_ink);
    }

    void pair(int x, const std::string& what, const std::string& value) {
        check_one_page(y, line_step, what);
        pair(x, y, what, value);
        y += line_step;
    }

    // A picture in the left column beside a name, its value and a note.
    void item(const content::Bitmap& pic, const std::string& name, const std::string& value, const std::string& note) {
        int x = left_margin + std::max(slot, pic.w) + 6;
        std::vector<std::string> notes = note.empty() ? std::vector<std::string>{} : lines_of(note, right_margin - x);
        int text_h = int(1 + notes.size()) * line_step - 1;
        int h = std::max(pic.h, text_h);
        check_one_page(y, h, name);
        put(img, pic, left_margin + std::max(0, slot - pic.w) / 2, y + dy + (h - pic.h) / 2);
        int ty = y + (h - text_h) / 2;
        pair(x, ty, name, value);
        for (const std::string& l : notes) say(img, x, (ty += line_step) + dy, l, note_ink);
        y += h + 1;
    }

    // Command-line words and what they do, two to a line.
    void options(const std::vector<std::pair<std::string, std::string>>& words) {
        constexpr int column_x = 156;
        int tab = 0;
        for (const auto& w : words) tab = std::max(tab, width(w.first) + 6);
        for (size_t k = 0; k < words.size(); ++k) {
            const auto& [word, what] = words[k];
            int x = 16 + int(k % 2) * column_x;
            if (tab + width(what) > column_x - 4) throw std::runtime_error("help: \"" + what + "\" is too long");
            if (k % 2 == 0) check_one_page(y, line_step, word);
            say(img, x, y + dy, word, value_ink);
            say(img, x + tab, y + dy, what, body_ink);
            if (k % 2 == 1 || k + 1 == words.size()) y += line_step;
        }
    }

    void hint(int row, const std::string& s) {
        if (y > row)
            throw std::runtime_error("help: the page runs into \"" + s + "\" (row " + std::to_string(y) +
                                     ", it starts on " + std::to_string(row) + ")");
        check_one_page(row, line_step, s);
        say(img, 160 - width(s) / 2, row + dy, s, GREY + 11);
    }
};

// ---- What the pages say ----

// One line of a level's list: the pictures of one or more bonus elements
// side by side, and their name; the points are those of the first element.
struct Bonus {
    std::vector<int> shown;
    int zoom;  // 2 for the pictures too small to read at their size
    const char* name;
    const char* note;  // under the name; "" for none
    int gap = 3;       // columns between the pictures (0: a towed banner)
};

struct Level {
    int number;
    int y;  // its first row in the tall picture, 0 to follow the level before
    const char* title;
    std::vector<Bonus> bonuses;
};

// clang-format off
const Level levels[] = {
    {1, 202, "Niveau 1 : la montagne",
     {{{0}, 2, "Ballon", "il dérive : ce n'est pas une cible"},
      {{1}, 1, "Paquet cadeau", ""},
      {{2}, 2, "Cartouche", "le tir automatique"}}},
    {2, 0, "Niveau 2 : le lac",
     {{{3, 4}, 1, "Montgolfière", "touchée, lâche un cadeau à 25 points"},
      {{5, 6}, 1, "Canard, poisson", ""},
      {{8}, 1, "Grenouille", ""},
      {{9}, 2, "Roquettes", "+5 roquettes pour le bazooka"},
      {{7}, 1, "Bazooka", "avec 5 roquettes"}}},
    {3, 402, "Niveau 3 : l'orage",
     {{{0}, 1, "Chauve-souris", "à chaque tir, tant qu'elle vole"},
      {{7}, 1, "Parapluie perdu", ""},
      {{5}, 1, "Marmotte du rocher", "elle surgit en bas à droite"},
      {{6}, 2, "Étoile", "la magie, dans le grand arbre"}}},
    {4, 0, "Niveau 4 : l'aérodrome",
     {{{0, 6}, 1, "Avion", "pas sa banderole !", 0},
      {{7}, 1, "Soucoupe volante", "elle file à toute vitesse"},
      {{16}, 1, "Bazooka", "avec 5 roquettes"}}},
};
// clang-format on

content::Bitmap side_by_side(const content::Bitmap& a, const content::Bitmap& b, int gap) {
    content::Bitmap both{a.w + gap + b.w, std::max(a.h, b.h), {}};
    for (int j = 0; j < both.h; ++j)
        for (int i = 0; i < both.w; ++i)
            both.px.push_back(i < a.w ? a.at(i, j) : i >= a.w + gap ? b.at(i - a.w - gap, j) : 0);
    return both;
}

content::Bitmap pictures_of(const Sheets& s, int level, const Bonus& b) {
    content::Bitmap pic = picture(s, level, leveldata::bonus, b.shown[0], b.zoom);
    for (size_t k = 1; k < b.shown.size(); ++k)
        pic = side_by_side(pic, picture(s, level, leveldata::bonus, b.shown[k], b.zoom), b.gap);
    return pic;
}

void level_section(Pen& pen, const Sheets& s, const Level& l) {
    pen.y = l.y ? l.y : pen.y + 1;
    pen.heading(l.title);
    // The picture column is as wide as the widest picture that fits it.
    pen.slot = 0;
    for (const Bonus& b : l.bonuses) {
        int w = pictures_of(s, l.number, b).w;
        if (w <= slot_width) pen.slot = std::max(pen.slot, w);
    }
    for (const Bonus& b : l.bonuses) {
        int vy = cut(l.number, leveldata::bonus, b.shown[0]).vy;
        pen.item(pictures_of(s, l.number, b), b.name, vy ? points_of(vy) : "", b.note);
    }
}

// The marmots of the four levels grouped by their points (kind + 1), each
// group left to right from level 1 to level 4, standing on one row.
void marmot_row(Pen& pen, const Sheets& s) {
    constexpr int picture_gap = 3, group_gap = 22;
    struct Group {
        std::vector<content::Bitmap> pics;
        int w = 0;
    };
    std::array<Group, 3> groups;
    int total = 0, tallest = 0;
    for (int kind = 0; kind < 3; ++kind) {
        Group& g = groups[size_t(kind)];
        for (int level = 1; level <= 4; ++level) {
            if (!find_cut(level, leveldata::monstre, kind)) continue;
            g.pics.push_back(picture(s, level, leveldata::monstre, kind, 1));
            g.w += g.pics.back().w + (g.pics.size() > 1 ? picture_gap : 0);
            tallest = std::max(tallest, g.pics.back().h);
        }
        total += g.w + (kind ? group_gap : 0);
    }
    check_one_page(pen.y, tallest + 3 + line_step, "marmots");
    int x = 160 - total / 2, base = pen.y + tallest;
    for (int kind = 0; kind < 3; ++kind) {
        const Group& g = groups[size_t(kind)];
        const std::string label = points_of(kind + 1);
        say(pen.img, x + (g.w - width(label)) / 2, base + 3 + pen.dy, label, value_ink);
        for (const content::Bitmap& b : g.pics) {
            put(pen.img, b, x, base - b.h + pen.dy);
            x += b.w + picture_gap;
        }
        x += group_gap - picture_gap;
    }
    pen.y = base + 3 + line_step + 2;
}

void first_page(Pen& pen, const Sheets& s) {
    content::draw_lettering(pen.img, font16(), 160, pen.dy - 2, "AIDE", gold_lettering(2));
    pen.y = 34;
    pen.text(12,
             "Des marmottes sortent de leurs trous : visez-les avec la souris et tirez ! "
             "Quatre niveaux d'une minute, le score se garde.",
             body_ink);
    pen.y += 3;
    pen.heading("Les marmottes");
    marmot_row(pen, s);
    pen.text(12, "Les petites, plus lentes, valent le plus.", note_ink);
    pen.y += 3;
    pen.heading("La souris");
    pen.pair(20, "Bouton gauche", "tirer");
    pen.pair(20, "Bouton droit", "quitter le niveau");
    pen.hint(page_rows - line_step, "- une touche pour la suite -");
}

void last_page(Pen& pen) {
    pen.y = 602;
    pen.heading("Les armes");
    pen.text(12,
             "Tir automatique : gardez le bouton appuyé. Bazooka : chaque tir lance une roquette "
             "qui touche toutes les marmottes, même cachées. Magie : l'étoile les foudroie toutes. "
             "Rien ne passe au niveau suivant.",
             body_ink);
    pen.y += 3;
    pen.heading("La récompense : 25 points");
    pen.text(12,
             "BRAVO ! et 25 points de plus, une fois par niveau, dès 51 cibles touchées "
             "(76 au niveau 2, 61 au niveau 3) ; la chauve-souris ne compte pas.",
             body_ink);
    pen.y += 3;
    pen.heading("Les options");
    pen.text(12, "À taper en minuscules après BRUMELT :", body_ink);
    pen.options(
        {{"+gamma", "plus clair"}, {"-gamma", "plus sombre"}, {"+lefty", "pour gaucher"}, {"+debug", "compteurs"}});
    pen.hint(789, "- une touche pour revenir au menu -");
}

void draw_help(Image& img, int dy, const Sheets& s) {
    Pen pen{img, dy, 0};
    first_page(pen, s);
    for (const Level& l : levels) {
        level_section(pen, s, l);
        // The pages that end on a level say how to go on, as the first does.
        if (l.number % 2 == 0)
            pen.hint((pen.y / page_rows + 1) * page_rows - line_step, "- une touche pour la suite -");
    }
    last_page(pen);
}

}  // namespace

// Named to run after the level makers (makers run in name order): it cuts
// its pictures from their sheets.
CONTENT_MAKER(with_level_sheets_help) {
    Sheets s;
    for (int level = 1; level <= 4; ++level) s.level[size_t(level - 1)] = recoloured_sheet(out, level);
    std::vector<Image> pages(4);
    for (Image& p : pages) set_palette(p, false);
    draw_tall(pages, [](Image& img, int dy) { shade_fill(img, 0, dy, 320, 800, NIGHT, 2, 7, dy, dy + 799); });
    draw_tall(pages, [&s](Image& img, int dy) { draw_help(img, dy, s); });
    out.picture("aide", pages[0]);
    out.picture("aide2", pages[1]);
    out.picture("aide3", pages[2]);
    out.picture("aide4", pages[3]);
}
