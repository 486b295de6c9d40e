// The sound kit: a Sound Blaster started from BLASTER, an eight-voice mixer
// of 8-bit signed samples at 22050 per second, and sounds loaded by key from
// a sound resource file into extended memory. On this machine the card
// answers when the host's sound device opens, and the mixer runs where the
// card's interrupt handler would: in the host's audio callback.
#pragma once
#include <cstdint>

#include "pc/types.h"

struct SOUND;  // a loaded sound, held in extended memory

extern word dspversion;  // major in the high byte; 0 = no card
extern std::int16_t baseio, irq, dma, dma16;
extern int sixteenbit, autoinit;

int detect_settings(std::int16_t* baseio, std::int16_t* irq, std::int16_t* dma, std::int16_t* dma16);
int init_sb(std::int16_t baseio, std::int16_t irq, std::int16_t dma, std::int16_t dma16);
void init_mixing();
void shutdown_mixing();
void shutdown_sb();

int open_sound_resource_file(const char* filename);
void close_sound_resource_file();
int load_sound(SOUND** sound, const char* key);
void free_sound(SOUND** sound);

int start_sound(SOUND* sound, int index, int loop);
void stop_sound(int index);

int init_xms();
word getfreexms();
