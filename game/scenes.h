// What each level keeps while it runs, and its set-up, frame and tear-down:
// the level routines loop over the frame, the benchmarks time it alone.
#pragma once
#include <cstdint>

#include "game/joueur.h"
#include "game/leveldata.h"
#include "game/marmotte.h"
#include "modexlib/modexlib.h"
#include "shell/options.h"

template <int NBDECOR, int NBBONUS, int NBCHIFFRE, std::int16_t NIVEAU>
struct scene {
    static constexpr const leveldata::niveau& table = *leveldata::trouve_niveau(NIVEAU);
    static constexpr int nbmar = int(table.marmots.size());
    static constexpr int nbdecor = NBDECOR;
    static constexpr int nbbonus = NBBONUS;
    static constexpr int nbchiffre = NBCHIFFRE;
    joueur j1{};
    marmotte mar[nbmar]{};
    spritetyp monstre[6]{};
    spritetyp decor[NBDECOR]{};
    spritetyp bonus[NBBONUS]{};
    spritetyp chiffre[NBCHIFFRE]{};
    word nbimage = 0;

    // The scenery, the HUD pictures and the bonus objects; the marmot
    // pictures differ from level to level.
    void libere_decor_chiffres_bonus() {
        for (spritetyp& s : decor) freesprite(&s);
        for (spritetyp& s : chiffre) freesprite(&s);
        for (spritetyp& s : bonus) freesprite(&s);
    }
};

// Level 1: the sun.
struct scene1 : scene<8, 3, 15, 1> {
    spritetyp soleil{};
};
// Level 2: the explosion counter, 0 when none runs.
struct scene2 : scene<9, 16, 16, 2> {
    std::int16_t bazouk = 0;
    std::int16_t sinus[32]{};
};
// Level 3: the magic's counter, 0 when none runs, and the palette it turns.
struct scene3 : scene<9, 14, 14, 3> {
    std::int16_t magie = 0;
    byte palette[768]{};
    bool negatif = false;  // the colours shown are turned
    std::int16_t sinus[32]{};
};
// Level 4: the explosion counter.
struct scene4 : scene<9, 17, 16, 4> {
    std::int16_t bazouk = 0;
    std::int16_t sinus[32]{};
};

// Each set-up returns the calendar time the level's minute starts from.
long installe(scene1& n, options& o);
long installe(scene2& n, options& o, word sc);
long installe(scene3& n, options& o, word sc);
long installe(scene4& n, options& o, word sc);

// One frame, from the copy of the background to the retrace after the flip.
void image(scene1& n, const options& o, long start, long end);
void image(scene2& n, const options& o, long start, long end);
void image(scene3& n, const options& o, long start, long end);
void image(scene4& n, const options& o, long start, long end);

// Frees the pictures the level loaded.
void libere(scene1& n);
void libere(scene2& n);
void libere(scene3& n);
void libere(scene4& n);
