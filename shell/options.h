// The options record: the settings carried from the command line into every
// level, byte for byte also the format of the configuration file.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/types.h"

#pragma pack(push, 1)
struct options {
    word sens_x;
    word sens_y;
    word doub;
    std::int16_t brightness;
    byte lefty;
    byte snd;
    byte invcol;
    byte fps;
    byte bout[2];  // [0] fire mask, [1] quit mask
};
#pragma pack(pop)
static_assert(sizeof(options) == 14);
static_assert(offsetof(options, brightness) == 6 && offsetof(options, bout) == 12);

void setoptions(options* o);
int saveoptions(options* o);
int loadoptions(options* o);
void initoptions(options* o);
