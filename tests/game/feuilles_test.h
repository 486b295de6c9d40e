// A data folder holding every sheet of the level tables, each pixel made
// from the sheet's number and its place (motif), so that a cut shows where
// it was taken from.
#pragma once
#include <string>
#include <vector>

#include "game/leveldata.h"
#include "jeu_test.h"

inline std::vector<std::string> toutes_feuilles() {
    std::vector<std::string> f;
    for (const auto& l : leveldata::niveaux)
        for (const auto& s : l.sheets) f.push_back(s.file);
    for (const auto& h : leveldata::hud) f.push_back(h.file);
    f.push_back("alpha01.pcx");
    return f;
}

inline int numero_feuille(const std::string& nom) {
    const auto f = toutes_feuilles();
    return int(std::find(f.begin(), f.end(), nom) - f.begin());
}

inline void ecrit_feuilles(const std::filesystem::path& pcx) {
    const auto f = toutes_feuilles();
    for (int i = 0; i < int(f.size()); ++i) ecrit_pcx(pcx / f[i], [i](int x, int y) { return motif(i, x, y); });
}

// The sprite's pixel (0, r): row r of its first plane block.
inline byte premier_pixel(const spritetyp& s, int r) {
    const int n0 = s.dtx / 4 + (s.dtx % 4 > 0);
    return s.adr[r * n0];
}
