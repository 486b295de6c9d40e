// Level 1's palette, in the card's 6-bit components.
#include <algorithm>

#include "level1.h"

namespace level1 {

namespace {

using content::Rgb;

struct Rgb6 {
    int r, g, b;
};

Rgb eight_bit(Rgb6 c) { return Rgb{uint8_t(c.r * 4), uint8_t(c.g * 4), uint8_t(c.b * 4)}; }

// Entries first..first+n-1 from 'from' to 'to'.
void ramp6(Image& img, int first, int n, Rgb6 from, Rgb6 to) {
    img.ramp(first, n, eight_bit(from), eight_bit(to));
}

void set6(Image& img, int i, Rgb6 c) { img.pal[i] = eight_bit(c); }

}  // namespace

Image canvas() {
    Image img;
    set6(img, 0, {0, 0, 0});
    set6(img, INK, {3, 2, 6});
    ramp6(img, GREY, 8, {12, 12, 15}, {63, 63, 63});
    set6(img, RED_DARK, {30, 4, 4});
    set6(img, RED, {50, 10, 8});
    set6(img, RED_LIGHT, {63, 26, 16});
    set6(img, PINK, {62, 40, 42});
    set6(img, ORANGE, {63, 38, 6});
    set6(img, YELLOW, {63, 60, 14});
    ramp6(img, FUR, 4, {20, 10, 5}, {44, 28, 14});
    set6(img, FUR + 4, {54, 41, 25});
    set6(img, FUR + 5, {61, 53, 40});
    ramp6(img, GOLD_FUR, 3, {38, 20, 4}, {62, 46, 16});
    ramp6(img, BABY_FUR, 3, {30, 12, 6}, {54, 30, 16});
    set6(img, NOSE, {36, 10, 14});
    set6(img, TOOTH, {63, 63, 56});
    set6(img, EYE, {60, 61, 63});
    set6(img, TONGUE, {60, 22, 28});
    // The dawn sky: jour adds one to every component each step, so in the
    // 56 steps of the minute it climbs to a white day sky. Its doubled
    // copies, the snowflakes in front of it, stay pale all the while.
    ramp6(img, SKY, 9, {10, 12, 32}, {22, 18, 38});
    ramp6(img, SKY + 8, 8, {22, 18, 38}, {38, 26, 40});
    set6(img, STAR, {52, 52, 60});
    ramp6(img, CLOUD, 3, {26, 16, 34}, {46, 28, 40});
    set6(img, FAR, {16, 16, 28});
    set6(img, FAR + 1, {24, 24, 36});
    set6(img, FAR + 2, {36, 38, 50});
    set6(img, FAR + 3, {48, 50, 58});
    set6(img, NEAR, {13, 13, 20});
    set6(img, NEAR + 1, {21, 20, 27});
    set6(img, NEAR + 2, {38, 40, 52});
    set6(img, NEAR + 3, {52, 54, 61});
    ramp6(img, SNOW, 6, {20, 24, 40}, {40, 44, 55});
    ramp6(img, SNOW + 6, 6, {43, 47, 57}, {62, 63, 63});
    ramp6(img, ROCK, 6, {9, 8, 11}, {44, 40, 40});
    set6(img, HOLE, {2, 2, 6});
    set6(img, HOLE + 1, {8, 8, 15});
    ramp6(img, PINE, 5, {2, 9, 8}, {16, 36, 22});
    ramp6(img, WOOD, 3, {18, 10, 4}, {40, 25, 12});
    set6(img, SUN_EDGE, {46, 18, 2});
    set6(img, SUN_RAY, {63, 40, 8});
    set6(img, SUN_DEEP, {63, 50, 14});
    set6(img, SUN_SHINE, {63, 63, 54});
    set6(img, SUN_CHEEK, {63, 34, 26});
    set6(img, SUN, {63, 58, 44});
    set6(img, SNOW_INK, {6, 8, 22});
    set6(img, GIFT, {14, 30, 62});
    ramp6(img, HUD_GOLD, 4, {30, 12, 0}, {60, 40, 4});
    ramp6(img, HUD_GOLD + 4, 4, {62, 46, 8}, {63, 63, 44});
    ramp6(img, HUD_RED, 6, {26, 2, 4}, {63, 40, 32});
    ramp6(img, HUD_BLUE, 6, {4, 8, 30}, {36, 50, 63});
    ramp6(img, HUD_GREEN, 4, {4, 20, 4}, {36, 63, 28});
    ramp6(img, AIM, 4, {36, 0, 0}, {63, 40, 30});
    ramp6(img, STEEL, 4, {14, 16, 20}, {50, 54, 58});
    // 128..255 as pal128 will make them, so previews show the snow too.
    for (int i = 0; i < 128; ++i) {
        const Rgb& c = img.pal[i];
        auto dbl = [](uint8_t v) { return uint8_t(std::min((v >> 2) * 2, 63) * 4); };
        img.pal[128 + i] = Rgb{dbl(c.r), dbl(c.g), dbl(c.b)};
    }
    return img;
}

int bayer(int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kBayer[y & 3][x & 3];
}

unsigned noise(int x, int y, unsigned seed) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFFFFu;
}

}  // namespace level1
