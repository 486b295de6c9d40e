#include "game/niveau.h"

#include "game/hud.h"
#include "pc/dos.h"
#include "shell/sounds.h"

bool appuye(const joueur& j, byte masque) { return (j.bout & masque) == masque; }

bool encore(const joueur& j, const options& o, long start, long end) {
    return !appuye(j, o.bout[1]) && end - start < 60;
}

void affdebug(const joueur& j, word nbimage, long start, long end, spritetyp* chiffre) {
    const long secondes = end - start;
    if (secondes != 0) affnb(0, 24, std::int16_t(nbimage / secondes), chiffre);
    affnb(0, 48, std::int16_t(nbimage), chiffre);
    affnb(0, 72, std::int16_t(dos::farcoreleft() / 1024), chiffre);
    affnb(0, 96, std::int16_t(j.bal_tou), chiffre);
    affnb(0, 120, std::int16_t(secondes), chiffre);
}

void liberer(spritetyp* s, int n) {
    for (int i = 0; i < n; ++i) freesprite(&s[i]);
}

void finniveau() {
    dos::delay(500);
    ourexitproc();
}
