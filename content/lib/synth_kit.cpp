#include "synth_kit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace content::synth {

namespace patch {
// clang-format off
// An inharmonic modulator that dies away fast: a struck metal bar.
const Patch bell{.ratio = 3.5f, .index = 2.5f, .index_end = 0.2f, .index_time = 0.08f,
                 .env = {0.002f, 0.35f, 0.0f, 0.4f}};
// The modulation falls to nothing with a 15 ms time constant, so a hard knock gives way to a plain
// sine.
const Patch marimba{.ratio = 4.0f, .index = 2.2f, .index_end = 0.0f, .index_time = 0.015f,
                    .env = {0.002f, 0.2f, 0.0f, 0.15f}};
const Patch epiano{.ratio = 1.0f, .index = 1.8f, .index_end = 0.4f, .index_time = 0.3f,
                   .env = {0.004f, 0.6f, 0.15f, 0.2f}, .detune = 6};
// The depth grows during the attack, as a horn's tone brightens.
const Patch brass{.ratio = 1.0f, .index = 0.4f, .index_end = 2.6f, .index_time = 0.05f,
                  .env = {0.03f, 0.4f, 0.7f, 0.08f}, .vibrato = 0.12f, .vib_delay = 0.25f};
const Patch flute{.ratio = 1.0f, .index = 0.8f, .index_end = 0.5f, .index_time = 0.05f,
                  .env = {0.04f, 0.5f, 0.8f, 0.08f}, .vibrato = 0.18f, .detune = 4};
const Patch lead{.ratio = 2.0f, .index = 1.6f, .index_end = 0.9f, .index_time = 0.08f,
                 .env = {0.008f, 0.2f, 0.6f, 0.05f}, .vibrato = 0.15f, .vib_delay = 0.2f};
const Patch bass{.ratio = 1.0f, .index = 2.0f, .index_end = 0.7f, .index_time = 0.08f,
                 .env = {0.005f, 0.25f, 0.5f, 0.04f}};
const Patch pad{.ratio = 2.0f, .index = 0.6f, .index_end = 0.5f, .index_time = 0.5f,
                .env = {0.15f, 1.0f, 0.8f, 0.5f}, .tremolo = 0.1f, .trem_rate = 4, .detune = 8};
// Half-depth tremolo at 9 Hz makes the tremble, while the high sustain keeps a held chord from
// dying under it.
const Patch strings{.ratio = 1.0f, .index = 1.2f, .index_end = 1.0f, .index_time = 0.2f,
                    .env = {0.05f, 1.0f, 0.9f, 0.3f}, .tremolo = 0.5f, .trem_rate = 9, .detune = 10};
// Starts an octave low and rises to the written pitch.
const Patch bubble{.ratio = 1.0f, .index = 0.2f, .index_end = 0.0f, .index_time = 0.02f,
                   .env = {0.002f, 0.05f, 0.0f, 0.02f}, .glide = -12, .glide_time = 0.015f};
// clang-format on
}  // namespace patch

Sound effect(const char* key, Wave w, float peak) {
    saturate(w, 1.6f);
    return {key, to_pcm(w, peak, false)};
}
Sound tune(const char* key, Wave w, float peak, bool loop) {
    compress(w, 0.35f, 2.5f);
    saturate(w, 1.6f);
    return {key, to_pcm(w, peak, loop)};
}

Sound level_music(Wave w) {
    compress(w, 0.25f, 3.5f);
    // The compressor lifts the last chord's fade too: it dies away again.
    end_gently(w, long(w.size()) - samples(3.0), 3.0);
    return tune("MUSIQUE", std::move(w), level_music_peak, false);
}

Wave shot(uint32_t seed, const ShotStyle& st) {
    Wave w = noise_sweep(seed, 'l', st.crack_hz, 400, 0.8f, st.tail_s, st.tail_s / 5);
    mix(w, tone_sweep(st.body_hz, st.body_hz / 3, 0.03f, st.tail_s, st.tail_s / 6), 0, 0.5f);
    mix(w, noise_sweep(seed + 1, 'h', 3000, 3000, 0.7f, 0.02f, 0.004f), 0, 0.7f);
    if (st.ring_hz > 0) mix(w, tone_sweep(st.ring_hz, st.ring_hz * 0.9f, 0.05f, 0.12f, 0.03f), samples(0.01), 0.15f);
    saturate(w, 3.0f);
    return w;
}

// Both layers last 70 ms, so a shot ends before the next one, 86 ms later.
Wave rapid_shot(uint32_t seed) {
    // Low and dull so that a burst of them drums rather than hisses.
    Wave w = noise_sweep(seed, 'l', 4500, 600, 0.7f, 0.07f, 0.016f);
    mix(w, tone_sweep(150, 70, 0.02f, 0.07f, 0.02f), 0, 0.9f);
    saturate(w, 2.0f);
    return w;
}

Wave squeak(const SqueakStyle& st) {
    const float hz = st.hz;
    Wave w = tone_sweep(st.bonk_hz, st.bonk_hz / 2.8f, 0.01f, 0.06f, 0.02f);
    // clang-format off
    Patch squee{.ratio = 1.0f, .index = 1.6f, .index_end = 0.8f, .index_time = 0.05f,
                .env = {0.005f, 0.2f, 0.6f, 0.03f}, .vibrato = 0.5f, .vib_rate = st.vib_rate, .vib_delay = 0,
                .glide = -st.glide, .glide_time = 0.025f};
    // clang-format on
    Patch eek = squee;
    eek.glide = st.glide * 2 / 3;
    eek.glide_time = 0.05f;
    mix(w, fm_note(squee, hz, 0.07), samples(0.02), 0.7f);
    mix(w, fm_note(eek, hz * 0.84, 0.1), samples(0.09), 0.7f);
    return w;
}

Wave rocket_launch(uint32_t seed) {
    Wave w = tone_sweep(120, 45, 0.04f, 0.25f, 0.08f);
    mix(w, noise_sweep(seed, 'b', 400, 3000, 1.5f, 0.3f, 0.15f), 0, 0.6f);
    return w;
}

Wave explosion(uint32_t seed) {
    Wave w = noise_sweep(seed, 'l', 4000, 150, 0.7f, 1.2f, 0.35f);
    mix(w, tone_sweep(110, 45, 0.12f, 1.0f, 0.25f), 0, 0.5f);
    mix(w, thunder(seed + 1, 1.2f), 0, 0.7f);
    saturate(w, 2.0f);
    return w;
}

// The blast enters at 0.22 s, while the 0.3 s launch noise still sounds. Its seed is moved by 10,
// clear of the launch's own.
Wave bazooka(uint32_t seed) {
    Wave w = rocket_launch(seed);
    mix(w, explosion(seed + 10), samples(0.22), 1.0f);
    return w;
}

// The decay grows with the length: 2.3 s of thunder gets 1.15.
Wave thunder(uint32_t seed, float seconds) { return rumble(seed, seconds, 260, seconds / 2); }

namespace {

// The bolt's rumble rolls away: over its last 1.5 s its swells are evened
// out into one smooth fall of 48 dB, so it reaches the last steps of the
// 8-bit output only at its very end, without gusts or a cut.
Wave rolling_thunder(uint32_t seed, float seconds) {
    Wave w = thunder(seed, seconds);
    const size_t n = w.size(), tail = std::min(n, size_t(samples(1.5)));
    const size_t from = n - tail;
    // The rumble's loudness, smoothed over some 60 ms both ways.
    std::vector<double> env(n);
    const double k = 1 - std::exp(-1 / (0.06 * rate));
    double e = 0;
    for (size_t i = from - std::min(from, size_t(samples(0.2))); i < n; ++i) env[i] = e += k * (std::abs(w[i]) - e);
    e = env[n - 1];
    for (size_t i = n; i-- > from;) env[i] = e += k * (env[i] - e);
    // It falls from the rumble's level over the 300 ms before, not from a
    // gust or a lull that happens to be there.
    const size_t before = std::min(from, size_t(samples(0.3)));
    double start = 0;
    for (size_t i = from - before; i < from; ++i) start += std::abs(w[i]) / double(std::max<size_t>(1, before));
    for (size_t i = from; i < n; ++i) {
        const double u = double(i - from) / double(tail);
        const double want = start * std::exp(-5.5 * u);
        w[i] *= float(std::min(1.0, want / std::max(env[i], 1e-9)));
    }
    return w;
}

}  // namespace

Wave magic_thunder(uint32_t seed) {
    Wave w;
    const char* sparkle = "C6 E6 G6 C7 E7 G7";
    play(w, patch::bell, sparkle, {.step_len = samples(0.035), .gain = 0.35f});
    long crack = samples(0.2);
    mix(w, noise_sweep(seed, 'h', 6000, 1500, 0.7f, 0.15f, 0.04f), crack, 1.0f);
    mix(w, noise_sweep(seed + 1, 'l', 8000, 800, 0.7f, 0.15f, 0.06f), crack, 0.8f);
    mix(w, rolling_thunder(seed + 2, 2.6f), crack + samples(0.02), 2.0f);
    saturate(w, 1.5f);
    return w;
}

// Starts 20 semitones above 900 Hz, near 2860 Hz, and whines down.
Wave ricochet() {
    // clang-format off
    Patch whine{.ratio = 1.0f, .index = 0.3f, .index_end = 0.1f, .index_time = 0.2f,
                .env = {0.002f, 0.25f, 0.0f, 0.1f}, .vibrato = 0.4f, .vib_rate = 28, .vib_delay = 0,
                .glide = 20, .glide_time = 0.18f};
    // clang-format on
    return fm_note(whine, 900, 0.5);
}

Wave chime() {
    Wave w;
    mix(w, noise_sweep(7, 'b', 800, 5000, 1.2f, 0.2f, 0.1f), 0, 0.4f);
    // Starting at step 1 leaves 70 ms of swish before the knock and first bell; the second bell
    // follows 70 ms later.
    play(w, patch::marimba, "G3", {.step_len = samples(0.07), .gain = 0.8f, .first_step = 1});
    play(w, patch::bell, "G5 C6:4", {.step_len = samples(0.07), .first_step = 1});
    return w;
}

}  // namespace content::synth
