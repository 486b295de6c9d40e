// A level's HUD and bonus arrays of small sprites, as movebonus and
// testbonus take them: bonus i a 4 by 4 picture in colour 30 + i, HUD
// element i 8 by 4 in colour 60 + i; freed after each test.
#pragma once
#include "game_test.h"

class BonusSprites : public GameTest {
protected:
    // Every bonus at (step_x * i, 100) with counter vx.
    void make_sprites(int step_x, std::int16_t vx) {
        for (int i = 0; i < 17; ++i) {
            b[i] = solid(4, 4, byte(30 + i));
            b[i].px = std::int16_t(step_x * i), b[i].py = 100, b[i].vx = vx;
            c[i] = solid(8, 4, byte(60 + i));
        }
    }
    void TearDown() override {
        for (int i = 0; i < 17; ++i) {
            replace(b[i], {});
            replace(c[i], {});
        }
    }
    static void replace(spritetyp& s, spritetyp n) {
        freesprite(&s);
        s = n;
    }
    spritetyp b[17]{}, c[17]{};
    std::int16_t sinus[32]{};
};
