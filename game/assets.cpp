/*
 * Fills a level's picture arrays from its table: each sheet is loaded, then its rectangles are cut
 * into the sprites the table names and given their start values. Cuts read the sheet loaded last,
 * so its pieces must be taken before the next load. A level number without a table leaves the
 * arrays untouched.
 */
#include "game/assets.h"

#include <cstdio>

#include "game/leveldata.h"

using namespace leveldata;

namespace {

struct destinations {
    spritetyp* monstre;
    spritetyp* decor;
    spritetyp* soleil;
    spritetyp* bonus;
    spritetyp* chiffre;
};

spritetyp* destination(const destinations& d, const piece& p) {
    switch (p.dest) {
    case tableau::monstre: return &d.monstre[p.index];
    case tableau::decor: return &d.decor[p.index];
    // The sun is one sprite, not an array, so the piece's index is ignored.
    case tableau::soleil: return d.soleil;
    case tableau::bonus: return &d.bonus[p.index];
    case tableau::chiffre: return &d.chiffre[p.index];
    }
    return nullptr;
}

void decoupe(const piece& p, spritetyp* s) {
    // Rows are 320 pixels apart: a cut at (41, 14) starts at 320 * 14 + 41 = 4521.
    getsprite(word(320 * p.y + p.x), p.w, p.h, s);
    s->px = p.px;
    s->py = p.py;
    s->vx = p.vx;
    s->vy = p.vy;
}

void place_marmottes(std::span<const trou> trous, marmotte* mar) {
    for (std::size_t i = 0; i < trous.size(); ++i) {
        marmotte& m = mar[i];
        m.x = trous[i].x;
        m.y = trous[i].y;
        m.typspr = trous[i].typspr;
        m.t = 0;
        m.cache = m.y;
        m.sprbase = m.typspr;
    }
}

}  // namespace

const char* dossier_pcx = "..\\pcx\\";

void loadsheet(const char* nom) {
    char chemin[80];
    std::snprintf(chemin, sizeof chemin, "%s%s", dossier_pcx, nom);
    loadpcx(chemin);
}

void loadmon(spritetyp* monstre, spritetyp* decor, marmotte* mar, spritetyp* soleil, spritetyp* bonus,
             std::int16_t niveau) {
    const leveldata::niveau* l = trouve_niveau(niveau);
    if (!l) return;
    const destinations d{monstre, decor, soleil, bonus, nullptr};
    // Runs one step past the last sheet so that marmots_after may equal the sheet count: level 1
    // has one sheet and the value 1, so its marmots are placed at i = 1, just before the break.
    for (std::size_t i = 0; i <= l->sheets.size(); ++i) {
        if (i == l->marmots_after) place_marmottes(l->marmots, mar);
        if (i == l->sheets.size()) break;
        loadsheet(l->sheets[i].file);
        for (const piece& p : l->sheets[i].cuts) decoupe(p, destination(d, p));
    }
}

void loadchiffres(spritetyp* c, std::int16_t niveau) {
    const chiffres* h = trouve_chiffres(niveau);
    if (!h) return;
    loadsheet(h->file);
    // Kept: 24-pixel digits at the sheet's pitch, 23 on score01, so each takes
    // the first column of the next; the sheets leave that column empty.
    for (int d = 0; d < 10; ++d) getsprite(word(h->pas * d), 24, 24, &c[d]);
    // The HUD tables cut only into chiffre, so the other destinations can stay null.
    const destinations dest{nullptr, nullptr, nullptr, nullptr, c};
    for (const piece& p : h->hud) decoupe(p, destination(dest, p));
}
