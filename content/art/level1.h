// Level 1, the snowy mountain at daybreak: what its four pictures
// (ecran01, sprite01, score01, mouse01) share. They all show in ecran01's
// palette, which uses entries 0..127 only: pal128 turns 128..255 into the
// doubled copies the snow needs, and jour lights the sky (32..51) and takes
// the blue out of the sun (93) during the minute.
#pragma once
#include <cstdint>

#include "content/lib/image.h"
#include "game/leveldata.h"

namespace level1 {

using content::Image;

// clang-format off
enum Colour : uint8_t {
    INK = 1,            // outlines
    GREY = 2,           // 2..9 dark to white
    WHITE = 9,
    RED_DARK = 10, RED = 11, RED_LIGHT = 12, PINK = 13, ORANGE = 14, YELLOW = 15,
    FUR = 16,           // 16..21 brown marmot, dark to cream
    GOLD_FUR = 22,      // 22..24 golden marmot
    BABY_FUR = 25,      // 25..27 baby marmot
    NOSE = 28, TOOTH = 29, EYE = 30, TONGUE = 31,
    SKY = 32,           // 32..47 sky, top to horizon (lit by jour)
    SKY_ROWS = 16,
    STAR = 48,          // fades into the day sky
    CLOUD = 49,         // 49..51 dawn clouds
    FAR = 52,           // 52..55 far range: rock shade, rock, snow shade, snow
    NEAR = 56,          // 56..59 near range: the same four
    SNOW = 60,          // 60..71 snow, blue shadow to white
    SNOW_SHADES = 12,
    ROCK = 72,          // 72..77 rock, dark to light
    HOLE = 78,          // 78..79 hole inside, darkest first
    PINE = 80,          // 80..84 pine needles, dark to light
    WOOD = 85,          // 85..87 wood, dark to light
    SUN_EDGE = 88, SUN_RAY = 89, SUN_DEEP = 90, SUN_SHINE = 91, SUN_CHEEK = 92,
    SUN = 93,           // the sun's face; jour takes its blue away
    SNOW_INK = 94,      // outline of snow shapes
    GIFT = 95,          // blue of the gift box
    HUD_GOLD = 96,      // 96..103 lettering gold, dark to light
    HUD_RED = 104,      // 104..109 red, dark to light
    HUD_BLUE = 110,     // 110..115 blue, dark to light
    HUD_GREEN = 116,    // 116..119 green, dark to light
    AIM = 120,          // 120..123 cross-hair red, dark to light
    STEEL = 124,        // 124..127 gun metal, dark to light
};
// clang-format on

// The colours mouse01's two cursors are drawn in. The network match shows
// these cursors on its own palette, which gives these entries the same colours.
constexpr uint8_t cursor_colours[] = {INK, RED_LIGHT, ORANGE, YELLOW, AIM + 2, AIM + 3};

// An image with the level's palette and nothing drawn.
Image canvas();

// The scenery in front of the marmots at its place on the screen (0 =
// nothing): one piece of sprite01, and all eight as the level draws them
// over each other, which ecran01 shows too.
Image scenery_piece(const leveldata::piece& d);
Image front_layer();

// Ordered 4x4 dither threshold, 0..15.
int bayer(int x, int y);

// A fixed hash of a position and a seed, 0..65535: textures that are the
// same on every build.
unsigned noise(int x, int y, unsigned seed);

}  // namespace level1
