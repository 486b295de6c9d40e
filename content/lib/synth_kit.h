// The game's instruments and sound effects, built from synth.h: the FM
// patches its tunes are played on and the recipes of its shots, squeaks,
// explosions and thunder.
#pragma once
#include <cstdint>

#include "synth.h"

namespace content::synth {

// Loudness, in steps of the 8-bit output (127 at most). The mixer sums every
// voice at full volume and clips, so a sound that can play beside others
// peaks at a quarter of the range: four of them together still fit. A tune
// that always plays alone may go up to the level of the menu's two beds
// playing together.
constexpr float kPeak = 31;
constexpr float kSoloPeak = 56;
// A level's music plays all the minute long, under up to four of its
// effects at once: together they fill the range and no more.
constexpr float kLevelMusicPeak = 23;
constexpr float kLevelEffectPeak = 26;
static_assert(kLevelMusicPeak + 4 * kLevelEffectPeak <= 127);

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
Sound effect(const char* key, const Wave& w, float peak = kPeak);
Sound tune(const char* key, Wave w, float peak, bool loop);
// A level's minute of music, compressed so that it holds its loudness under the effects.
Sound level_music(Wave w);

Wave shot(uint32_t seed, float body_hz);
Wave rapid_shot(uint32_t seed);  // automatic fire: short and soft, for a shot every 86 ms
Wave squeak(float hz);           // a struck marmot: a bonk and a squeal
Wave rocket_launch(uint32_t seed);
Wave explosion(uint32_t seed);
Wave bazooka(uint32_t seed);  // the launch, then the blast
Wave thunder(uint32_t seed, float seconds);
Wave magic_thunder(uint32_t seed);  // a sparkle, the crack of the bolt, the rumble
Wave ricochet();
Wave chime();  // a swish, a knock of wood and two bell notes

}  // namespace content::synth
