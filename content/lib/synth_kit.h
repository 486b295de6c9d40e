// The game's instruments and sound effects, built from synth.h: the FM
// patches its tunes are played on and the recipes of its shots, squeaks,
// explosions and thunder.
#pragma once
#include <cstdint>

#include "synth.h"

namespace content::synth {

// Loudness, in steps of the 8-bit output (127 at most). The mixer sums every
// voice at full volume and clips. Every screen sounds about as loud as the
// levels (within 2 dB): the title plays the menu's groove alone, the menu
// plays its tune over it, so the tune stays well under the groove; the
// credits and high-score tunes play alone. The screens' effects come over
// one bed at most.
constexpr float effect_peak = 40;
constexpr float bed_peak = 34;
constexpr float tune_peak = 14;
constexpr float solo_peak = 34;
static_assert(bed_peak + tune_peak + effect_peak <= 127);
// A level's music plays all the minute long, under its effects: a shot, its
// echo of the shot before and a struck marmot reach the mixer together in
// the busiest play, never a fourth effect on top (the effects are soft-limited,
// so their tails are short).
constexpr float level_music_peak = 30;
constexpr float level_effect_peak = 32;
static_assert(level_music_peak + 3 * level_effect_peak <= 127);

namespace patch {
extern const Patch bell;  // celesta and glockenspiel
extern const Patch marimba;
extern const Patch epiano;
extern const Patch brass;
extern const Patch flute;
extern const Patch lead;  // the menu tune's reedy voice
extern const Patch bass;
extern const Patch pad;      // soft sustained chords
extern const Patch strings;  // trembling chords of the storm
extern const Patch bubble;   // a rising bloop
}  // namespace patch

// The finished entries of a sound file. A tune is evened out a little
// first, so that its drums do not set its loudness alone.
// An effect passes a soft limiter first, so its body carries at the peak it is given.
Sound effect(const char* key, Wave w, float peak = effect_peak);
Sound tune(const char* key, Wave w, float peak, bool loop);
// A level's minute of music, compressed so that it holds its loudness under the effects.
Sound level_music(Wave w);

// A level's gunshot: a burst of noise falling from `crack_hz`, a thump of
// `body_hz` and a tail of `tail_s` seconds (the snow's dry crack, the
// pond's splashy boom, the storm's heavy report, the sky's bright snap).
struct ShotStyle {
    float body_hz, crack_hz, tail_s, ring_hz;  // ring_hz 0: no ringing after the crack
};
Wave shot(uint32_t seed, const ShotStyle& style);
Wave rapid_shot(uint32_t seed);  // automatic fire: short and soft, for a shot every 86 ms
// A struck marmot: a bonk of `bonk_hz`, then a squeal of `hz` that glides
// by `glide` semitones and trembles `vib_rate` times a second.
struct SqueakStyle {
    float hz, bonk_hz, glide, vib_rate;
};
Wave squeak(const SqueakStyle& style);
Wave rocket_launch(uint32_t seed);
Wave explosion(uint32_t seed);
Wave bazooka(uint32_t seed);  // the launch, then the blast
Wave thunder(uint32_t seed, float seconds);
Wave magic_thunder(uint32_t seed);  // a sparkle, the crack of the bolt, the rumble
Wave ricochet();
Wave chime();  // a swish, a knock of wood and two bell notes

}  // namespace content::synth
