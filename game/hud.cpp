#include "game/hud.h"

#include <algorithm>

#include "game/assets.h"

void affnb(std::int16_t x, std::int16_t y, std::int16_t n, spritetyp* c) {
    // Four digits can show no more; a clamped value never indexes past them.
    n = std::clamp<std::int16_t>(n, 0, 9999);
    const int chiffres[4] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
    for (int i = 0; i < 4; ++i) putsprite(vpage, std::int16_t(x + 24 * i), y, c[chiffres[i]]);
}

void affscore(joueur* j, spritetyp* c) {
    // The label of levels 3 and 4 reaches past the right edge.
    putspriteclp(vpage, 224, 0, c[10]);
    // Clamped while unsigned, so a score above 32767 does not read as negative.
    affnb(224, 24, std::int16_t(std::min<word>(j->score, 9999)), c);
}

void loadalpha(spritetyp* a) {
    loadsheet("alpha01.pcx");
    for (int i = 0; i < nb_glyphes; ++i) getsprite(word(7 * i), 7, 7, &a[i]);
}

void putalpha(spritetyp* a, std::int16_t x, std::int16_t y, byte c) {
    const int u = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    int glyphe;
    if (u >= 'A' && u <= 'Z')
        glyphe = u - 'A';
    else if (u >= '0' && u <= '@')
        glyphe = u - '0' + 26;
    else
        return;
    putspriteclp(vpage, x, y, a[glyphe]);
}

void putstr(spritetyp* a, std::int16_t x, std::int16_t y, const char* s) {
    // Kept: a 6-pixel advance for 7-pixel glyphs; each overlaps the last
    // column of the one before, as in the original.
    for (int i = 0; s[i]; ++i) putalpha(a, std::int16_t(x + 6 * i), y, byte(s[i]));
}
