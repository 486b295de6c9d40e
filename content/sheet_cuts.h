// Every cut rectangle of every picture, by sheet: the level and HUD tables
// of game/, plus the cuts no table of game/ holds yet (cursors, the lobby's
// animals and logo, the letter font). The contact sheets draw them and the
// content checks test them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/leveldata.h"

namespace sheets {

struct Cut {
    std::string name;
    int x, y, w, h;
    bool see_through;            // drawn over the scene, so it needs transparent pixels
    int hot_x = -1, hot_y = -1;  // a cursor's hot spot inside the cut
    bool in_place = false;       // drawn at the place it is cut from
};

// Sheet name without ".pcx" -> its cuts, identical rectangles merged.
using Sheets = std::map<std::string, std::vector<Cut>>;

inline std::string stem(const std::string& file) { return file.substr(0, file.find('.')); }

inline void add(Sheets& s, const std::string& sheet, const Cut& c) {
    for (Cut& old : s[sheet])
        if (old.x == c.x && old.y == c.y && old.w == c.w && old.h == c.h) {
            old.name += ", " + c.name;
            old.see_through = old.see_through || c.see_through;
            return;
        }
    s[sheet].push_back(c);
}

inline std::string element_name(const leveldata::piece& p) {
    static const char* names[] = {"monstre", "decor", "soleil", "bonus", "c"};
    std::string n = names[int(p.dest)];
    return p.dest == leveldata::soleil ? n : n + " " + std::to_string(p.index);
}

// Scenery, the network match's cover, the water and sky frames and the
// towed banners may fill their whole rectangle; everything else is an
// object drawn over the scene.
inline bool see_through(const leveldata::niveau& n, const std::string& file, const leveldata::piece& p) {
    const std::string f = stem(file);
    if (p.dest == leveldata::decor) return false;
    if (p.dest == leveldata::soleil) return n.numero != 99;
    if (f.rfind("eau", 0) == 0 || f.rfind("ciel", 0) == 0) return false;
    if (n.numero == 4 && p.dest == leveldata::bonus && p.index >= 2 && p.index <= 6) return false;
    return true;
}

inline Sheets all_cuts() {
    Sheets s;
    for (const leveldata::niveau& n : leveldata::niveaux)
        for (const leveldata::sheet& sh : n.sheets)
            for (const leveldata::piece& p : sh.cuts) {
                bool in_place = p.dest == leveldata::decor && p.px == p.x && p.py == p.y;
                add(s, stem(sh.file),
                    {element_name(p), p.x, p.y, p.w, p.h, see_through(n, sh.file, p), -1, -1, in_place});
            }
    for (const leveldata::chiffres& h : leveldata::hud) {
        for (int d = 0; d < 10; ++d) add(s, stem(h.file), {"c " + std::to_string(d), h.pas * d, 0, 24, 24, true});
        // Labels and banners may be plaques; the bazooka and rocket are objects.
        for (const leveldata::piece& p : h.hud)
            add(s, stem(h.file), {element_name(p), p.x, p.y, p.w, p.h, h.numero != 1 && p.index >= 14});
    }
    // Not yet in game/ or net/: the cursor sets (hot spots from the offsets
    // each screen gives changecur), the lobby's animals and logo, the letters.
    add(s, "mouse01", {"cur 0", 0, 0, 32, 32, true, 15, 11});
    add(s, "mouse01", {"cur 1 (auto)", 32, 0, 32, 32, true, 17, 11});
    for (const char* f : {"mouse02", "mouse03", "mouse04"}) add(s, f, {"cur 0", 0, 0, 32, 32, true, 17, 14});
    struct Animal {
        int offset, w, h;
    };
    static constexpr Animal animals[] = {{83, 57, 63}, {0, 44, 58}, {147, 46, 60}, {51, 27, 65}};
    for (int i = 0; i < 4; ++i)
        add(s, "sprite13", {"animal " + std::to_string(i), animals[i].offset, 0, animals[i].w, animals[i].h, true});
    add(s, "logo", {"logo", 0, 0, 114, 40, true});
    static const char glyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:;<=>?@";
    for (int i = 0; i < 43; ++i) add(s, "alpha01", {std::string(1, glyphs[i]), 7 * i, 0, 7, 7, true});
    return s;
}

}  // namespace sheets
