// A data folder holding every sheet of the level tables, each pixel made
// from the sheet's number and its place (pattern), so that a cut shows where
// it was taken from.
#pragma once
#include <string>
#include <vector>

#include "game/leveldata.h"
#include "game_test.h"

inline std::vector<std::string> all_sheets() {
    std::vector<std::string> f;
    for (const auto& l : leveldata::niveaux)
        for (const auto& s : l.sheets) f.push_back(s.file);
    for (const auto& h : leveldata::hud) f.push_back(h.file);
    f.push_back("alpha01.pcx");
    return f;
}

inline int sheet_number(const std::string& name) {
    const auto f = all_sheets();
    return int(std::find(f.begin(), f.end(), name) - f.begin());
}

inline void write_sheets(const std::filesystem::path& pcx) {
    const auto f = all_sheets();
    for (int i = 0; i < int(f.size()); ++i) write_test_pcx(pcx / f[i], [i](int x, int y) { return pattern(i, x, y); });
}

// The sprite's pixel (0, r): row r of its first plane block.
inline byte first_pixel(const spritetyp& s, int r) {
    const int n0 = s.dtx / 4 + (s.dtx % 4 > 0);
    return s.adr[r * n0];
}
