// Level 1's palette, in the card's 6-bit components.
#include <algorithm>

#include "level1.h"

namespace level1 {

namespace {

using content::Rgb;

// Components run 0..63, held as int so the table below can be written in the card's own units.
struct Rgb6 {
    int r, g, b;
};

// Multiplying by 4 moves 0..63 to 0..252, so full white is 252 and not 255. A component of 64
// would wrap to 0 in the uint8_t.
Rgb eight_bit(Rgb6 c) { return Rgb{uint8_t(c.r * 4), uint8_t(c.g * 4), uint8_t(c.b * 4)}; }

}  // namespace

Image canvas() {
    // Entries first..first+n-1 shade from one colour to the other.
    struct Ramp {
        int first, n;
        Rgb6 from, to;
    };
    static constexpr Ramp ramps[] = {
        {0, 1, {0, 0, 0}, {0, 0, 0}},
        {INK, 1, {3, 2, 6}, {3, 2, 6}},
        {GREY, 8, {12, 12, 15}, {63, 63, 63}},
        {RED_DARK, 1, {30, 4, 4}, {30, 4, 4}},
        {RED, 1, {50, 10, 8}, {50, 10, 8}},
        {RED_LIGHT, 1, {63, 26, 16}, {63, 26, 16}},
        {PINK, 1, {62, 40, 42}, {62, 40, 42}},
        {ORANGE, 1, {63, 38, 6}, {63, 38, 6}},
        {YELLOW, 1, {63, 60, 14}, {63, 60, 14}},
        {FUR, 4, {20, 10, 5}, {44, 28, 14}},
        {FUR + 4, 1, {54, 41, 25}, {54, 41, 25}},
        {FUR + 5, 1, {61, 53, 40}, {61, 53, 40}},
        {GOLD_FUR, 3, {38, 20, 4}, {62, 46, 16}},
        {BABY_FUR, 3, {34, 16, 8}, {60, 38, 22}},
        {NOSE, 1, {36, 10, 14}, {36, 10, 14}},
        {TOOTH, 1, {63, 63, 56}, {63, 63, 56}},
        {EYE, 1, {60, 61, 63}, {60, 61, 63}},
        {TONGUE, 1, {60, 22, 28}, {60, 22, 28}},
        // The dawn sky: jour adds one to every component each step, so in the
        // 56 steps of the minute it climbs to a white day sky. Its doubled
        // copies, the snowflakes in front of it, stay pale all the while.
        {SKY, 9, {14, 20, 40}, {26, 30, 48}},
        {SKY + 8, 8, {30, 32, 48}, {50, 38, 42}},
        {STAR, 1, {52, 52, 60}, {52, 52, 60}},
        {CLOUD, 3, {34, 26, 42}, {60, 44, 40}},
        {FAR, 1, {16, 16, 28}, {16, 16, 28}},
        {FAR + 1, 1, {24, 24, 36}, {24, 24, 36}},
        {FAR + 2, 1, {36, 38, 50}, {36, 38, 50}},
        {FAR + 3, 1, {48, 50, 58}, {48, 50, 58}},
        {NEAR, 1, {13, 13, 20}, {13, 13, 20}},
        {NEAR + 1, 1, {21, 20, 27}, {21, 20, 27}},
        {NEAR + 2, 1, {38, 40, 52}, {38, 40, 52}},
        {NEAR + 3, 1, {52, 54, 61}, {52, 54, 61}},
        {SNOW, 6, {20, 24, 40}, {40, 44, 55}},
        {SNOW + 6, 6, {43, 47, 57}, {62, 63, 63}},
        {ROCK, 6, {10, 6, 5}, {46, 34, 24}},  // the earth of the burrows
        {HOLE, 1, {2, 2, 6}, {2, 2, 6}},
        {HOLE + 1, 1, {8, 8, 15}, {8, 8, 15}},
        {PINE, 5, {2, 9, 8}, {16, 36, 22}},
        {WOOD, 3, {18, 10, 4}, {40, 25, 12}},
        {SUN_EDGE, 1, {46, 18, 2}, {46, 18, 2}},
        {SUN_RAY, 1, {63, 40, 8}, {63, 40, 8}},
        {SUN_DEEP, 1, {63, 50, 14}, {63, 50, 14}},
        {SUN_SHINE, 1, {63, 63, 54}, {63, 63, 54}},
        {SUN_CHEEK, 1, {63, 34, 26}, {63, 34, 26}},
        {SUN, 1, {63, 58, 44}, {63, 58, 44}},
        {SNOW_INK, 1, {6, 8, 22}, {6, 8, 22}},
        {GIFT, 1, {14, 30, 62}, {14, 30, 62}},
        {HUD_GOLD, 4, {30, 12, 0}, {60, 40, 4}},
        {HUD_GOLD + 4, 4, {62, 46, 8}, {63, 63, 44}},
        {HUD_RED, 6, {24, 2, 4}, {63, 28, 18}},
        {HUD_BLUE, 6, {4, 8, 30}, {36, 50, 63}},
        {HUD_GREEN, 4, {4, 20, 4}, {36, 63, 28}},
        {AIM, 4, {40, 0, 0}, {63, 26, 8}},
        {STEEL, 4, {14, 16, 20}, {50, 54, 58}},
    };
    Image img;
    for (const Ramp& r : ramps) img.ramp(r.first, r.n, eight_bit(r.from), eight_bit(r.to));
    // 128..255 as pal128 will make them, so previews show the snow too.
    for (int i = 0; i < 128; ++i) {
        const Rgb& c = img.pal[i];
        auto dbl = [](uint8_t v) { return uint8_t(std::min((v >> 2) * 2, 63) * 4); };
        img.pal[128 + i] = Rgb{dbl(c.r), dbl(c.g), dbl(c.b)};
    }
    return img;
}

int bayer(int x, int y) {
    static constexpr int bayer_matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return bayer_matrix[y & 3][x & 3];
}

unsigned noise(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are well
    // defined; signed ints could overflow here.
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
    // Multiplication carries only upwards, so the shifts fold high bits back into the low ones,
    // which are the ones returned.
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFFFFu;
}

}  // namespace level1
