// A small synthesiser for the game's sounds: two-operator FM voices (the
// timbre of the sound cards of the day), drums, filtered noise and a note
// string sequencer. Everything is rendered in floating point at the sound
// kit's rate and only turned into 8-bit samples at the end. Loops are
// rendered on a ring: whatever rings past the end is added back at the
// start, so the last sample runs smoothly into the first.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rng.h"
#include "sndfile.h"

namespace content::synth {

using Wave = std::vector<float>;

constexpr double rate = sample_rate;

inline int samples(double seconds) { return int(std::lround(seconds * rate)); }

using content::Rng;

// Attack and release in seconds; decay is the time constant (seconds) of the
// fall from full level towards the sustain level.
struct Env {
    float attack = 0.005f, decay = 0.3f, sustain = 0.0f, release = 0.05f;
};

struct Patch {
    float ratio = 1;          // modulator frequency over carrier frequency
    float index = 0;          // modulation depth at the start of a note
    float index_end = 0;      // depth it falls towards
    float index_time = 0.1f;  // time constant of that fall, seconds
    Env env;
    float vibrato = 0;         // depth in semitones
    float vib_rate = 5.5f;     // Hz
    float vib_delay = 0.15f;   // seconds before the vibrato sets in
    float tremolo = 0;         // amplitude modulation depth, 0 to 1
    float trem_rate = 7;       // Hz
    float detune = 0;          // cents of a second carrier (chorus); 0 = none
    float glide = 0;           // semitones the pitch starts off by
    float glide_time = 0.03f;  // time constant of the glide, seconds
};

// One note of `held` seconds, with its release tail.
Wave fm_note(const Patch& p, double hz, double held);

double midi_hz(double midi);

// Adds `src` times `gain` into `out` from sample `at`; with `wrap` the part
// past the end goes round to the start, otherwise `out` grows to hold it.
void mix(Wave& out, const Wave& src, long at, float gain = 1, bool wrap = false);

// Note strings: tokens separated by spaces. A token is a note ("C4", "F#4",
// "Bb3"), a chord of notes joined by '+' ("C4+E4+G4") or a rest "-",
// followed by an optional ":n" length in steps (default 1). '|' marks a bar
// and is skipped. Throws on anything else.
struct Note {
    int step, len;
    std::vector<int> midi;
};
struct Notes {
    std::vector<Note> notes;  // rests leave gaps
    int steps = 0;            // total length, rests included
};
Notes parse_notes(const std::string& text);

struct Track {
    int step_len;  // samples per step
    float gain = 1;
    bool wrap = false;    // ring rendering for loops
    int first_step = 0;   // where the string begins
    float legato = 0.9f;  // share of its length a note is held
};
void play(Wave& out, const Patch& p, const std::string& notes, const Track& t);

// Writing a long piece: a harmony given as chords, from which the held
// chords, the bass and the broken chords of the accompaniment are written
// out as note strings.
std::string times(const std::string& text, int n);  // n copies end to end
std::string rest(int steps);                        // "" for 0

struct Chord {
    std::string bass;   // "D3"
    std::string notes;  // "D4+F4+A4"
    int steps;
};
using Harmony = std::vector<Chord>;
int steps_of(const Harmony& h);
Harmony operator+(Harmony a, const Harmony& b);

// Every chord held for its length.
std::string held(const Harmony& h);
// A bass figure repeated over each chord: tokens "R" (the bass note), "O"
// (an octave above), "F" (a fifth above) or "-", each with its ":n" length.
// The figure's length must divide every chord's.
std::string bass_line(const Harmony& h, const std::string& figure);
// Each chord broken into notes `len` steps long, taking its notes in
// `order` (indices into the chord, wrapping), `octaves` above as written.
std::string broken(const Harmony& h, const std::vector<int>& order, int len, int octaves = 0);

// The last `seconds` from sample `from` fade away to nothing; the wave ends there.
void end_gently(Wave& w, long from, double seconds);

// Drum voices, each one hit.
Wave kick(float hz_from, float hz_to, float seconds);
Wave snare(uint32_t seed, float seconds);
Wave hat(uint32_t seed, float seconds);
Wave crash(uint32_t seed, float seconds);
Wave sleighbell(uint32_t seed, float seconds);

// Drum patterns: one character per step, 'X' loud, 'x' normal, 'o' soft,
// '.' nothing.
void drum(Wave& out, const Wave& hit, const std::string& pattern, const Track& t);

// Noise through a state-variable filter whose cutoff glides exponentially
// from `hz_from` to `hz_to` over `seconds`, under an exponential decay of
// time constant `decay` (seconds). Kind is 'l'owpass, 'b'andpass or 'h'ighpass.
Wave noise_sweep(uint32_t seed, char kind, float hz_from, float hz_to, float q, float seconds, float decay);

// A sine whose frequency glides exponentially from `hz_from` to `hz_to`
// (time constant `glide`), under an exponential decay `decay`.
Wave tone_sweep(float hz_from, float hz_to, float glide, float seconds, float decay);

// Brown-ish rumble: low-passed noise with a slow random swell, for thunder.
Wave rumble(uint32_t seed, float seconds, float hz, float decay);

// Evens out a long piece: above `threshold` (a share of its peak) its
// envelope grows only 1/`ratio` as fast. The envelope holds each peak and
// lets it go over 150 ms before and after it, so no peak slips through and
// the quiet passages come up once the whole is scaled to its peak.
void compress(Wave& w, float threshold, float ratio);

// Gentle tanh saturation that keeps 1 at 1 (adds body to percussive sounds).
void saturate(Wave& w, float drive);

// Final form: scales the wave so its largest magnitude is `peak` (of 127)
// and rounds to 8-bit. A one-shot is trimmed of its silent tail and faded to
// 0 at both ends; a loop is left exactly as long as rendered.
std::vector<int8_t> to_pcm(const Wave& w, float peak, bool loop);

}  // namespace content::synth
