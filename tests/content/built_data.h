// The data folder the build made, read the way the programs read it: every
// picture through the game's own PCX loader on the machine model.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "modexlib/modexlib.h"
#include "pc/machine/machine.h"

namespace built {

inline const std::string data_dir = BRUMELT_DATA_DIR;

// Every picture a program opens, by name without ".pcx".
inline const std::vector<std::string>& picture_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"aide",     "aide2",    "aide3",    "aide4",    "highscor", "eclairs", "decor02",
                                      "decor03",  "decor04",  "explos02", "explos04", "ecran11",  "ecran12", "decor10",
                                      "sprite11", "sprite12", "sprite13", "reseau01", "logo",     "alpha01"};
        auto numbered = [&n](const std::string& stem, int from, int to) {
            for (int i = from; i <= to; ++i) n.push_back(stem + (i < 10 ? "0" : "") + std::to_string(i));
        };
        numbered("intro", 1, 3);
        numbered("pres", 1, 12);
        numbered("credit", 1, 4);
        for (const char* s : {"ecran", "sprite", "score", "mouse"}) numbered(s, 1, 4);
        numbered("eau", 1, 3);
        numbered("ciel", 1, 3);
        return n;
    }();
    return names;
}

// A picture as loadpcx leaves it: vscreen and the card's 6-bit palette.
struct Picture {
    std::vector<byte> px;
    std::array<byte, 768> pal{};
    byte at(int x, int y) const { return px[std::size_t(y) * 320 + x]; }
};

// Loads "..\pcx\<name>.pcx" as the game does from C:\BIN. A load the game
// would end on is a test failure carrying the loader's message, and leaves
// an empty picture.
inline Picture load(const std::string& name) {
    pc::reset();
    pc::set_data_dir(data_dir);
    Picture p;
    p.px.assign(64000, 0);
    const std::string dos_name = "..\\pcx\\" + name + ".pcx";
    try {
        loadpcx(dos_name.c_str());
    } catch (const pc::ProgramExit& e) {
        ADD_FAILURE() << name << ": the game's loader ends with code " << e.code << ": " << pc::console_log();
        return p;
    }
    p.px.assign(vscreen, vscreen + 64000);
    std::copy_n(pc::dac(), 768, p.pal.begin());
    return p;
}

// Picture files, each loaded once for the whole test program.
inline const Picture& picture(const std::string& name) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, load(name)).first;
    return it->second;
}

}  // namespace built
