// The sound sets of the four levels: a short tune played once as the level
// opens, the squeal of a struck marmot, the shot, and the level's weapon.
#include "lib/registry.h"
#include "lib/synth_kit.h"

namespace {

using namespace content::synth;

constexpr int kStep = 2205;  // a sixteenth at 150 beats a minute

// Snow at daybreak: celesta over sleigh bells.
Wave snow_tune() {
    Wave w;
    play(w, patch::bell, "E5:2 G5:2 C6:2 G5:2 A5:2 C6:2 E6:4 | D6:2 C6:2 A5:2 B5:2 C6:8",
         {.step_len = kStep, .gain = 0.5f});
    play(w, patch::bell, "-:28 G6 C7 E7 G7", {.step_len = kStep, .gain = 0.15f});
    play(w, patch::pad, "C4+E4+G4:8 A3+C4+E4:8 | F3+A3+C4:4 G3+B3+D4:4 C4+E4+G4:8",
         {.step_len = kStep, .gain = 0.1f});
    play(w, patch::bass, "C3:4 G2:4 A2:4 E2:4 | F2:4 G2:4 C3:8", {.step_len = kStep, .gain = 0.25f});
    drum(w, sleighbell(11, 0.25f), "x.o.x.o.x.o.x.o.x.o.x.o.X.......", {.step_len = kStep, .gain = 0.2f});
    return w;
}

// The lake: a swaying marimba in six-eight with bubbles rising through it.
Wave water_tune() {
    Wave w;
    play(w, patch::marimba, "C5:2 F5:2 A5:2 G5:3 F5:1 D5:2 | C5:2 F5:2 A5:2 C6:4 A5:2 | Bb5:2 G5:2 E5:2 F5:6",
         {.step_len = kStep, .gain = 0.5f});
    play(w, patch::marimba,
         "A3:2 C4:2 F4:2 G3:2 C4:2 E4:2 | A3:2 D4:2 F4:2 A3:2 C4:2 F4:2 | Bb3:2 C4:2 E4:2 A3:2 C4:2 F4:2",
         {.step_len = kStep, .gain = 0.22f});
    play(w, patch::bass, "F2:6 C3:6 | D3:6 A2:6 | C3:6 F2:6", {.step_len = kStep, .gain = 0.25f});
    play(w, patch::bubble, "-:3 C6 -:5 G6 -:4 D6 -:3 A6 -:6 F6 -:4 C7 -:3 G6 -:2 C7",
         {.step_len = kStep, .gain = 0.25f});
    return w;
}

// The storm: a clap of thunder, rain, trembling strings in D minor, horns
// and kettle drums.
Wave storm_tune() {
    constexpr int step = 2646;
    Wave w = noise_sweep(31, 'h', 6000, 1500, 0.7f, 0.15f, 0.04f);
    mix(w, thunder(32, 2.0f), samples(0.02), 1.2f);
    mix(w, noise_sweep(33, 'b', 5000, 5000, 0.8f, 4.2f, 3.0f), 0, 0.06f);
    play(w, patch::strings, "D3+F3+A3:8 Bb2+D3+F3:8 | G2+Bb2+D3:8 A2+C#3+E3:8", {.step_len = step, .gain = 0.15f});
    play(w, patch::strings, "D4+A4:8 D4+F4:8 | D4+G4:8 C#4+E4:8", {.step_len = step, .gain = 0.1f});
    play(w, patch::brass, "D4:3 D4:1 F4:2 A4:2 D5:8 | C5:2 Bb4:2 A4:2 G4:2 A4:8",
         {.step_len = step, .gain = 0.45f});
    drum(w, kick(95, 73, 0.6f), "X.......x.......X...x...X.x.x.x.", {.step_len = step, .gain = 0.6f});
    return w;
}

// The sky: a bright fanfare on a warm pad, with the wind going by.
Wave sky_tune() {
    Wave w;
    mix(w, noise_sweep(41, 'b', 500, 2000, 2.0f, 3.2f, 2.0f), 0, 0.15f);
    play(w, patch::brass, "D5:2 G5:2 B5:2 D6:6 B5:2 C6:2 | D6:2 C6:2 B5:2 A5:2 G5:8",
         {.step_len = kStep, .gain = 0.45f});
    play(w, patch::flute, "-:24 G5 A5 B5 D6 G6:4", {.step_len = kStep, .gain = 0.25f});
    play(w, patch::pad, "G3+B3+D4:8 C4+E4+G4:8 | C4+E4+A4:4 D4+F#4+A4:4 G3+B3+D4+G4:8",
         {.step_len = kStep, .gain = 0.1f});
    play(w, patch::bass, "G2:4 D3:4 C3:4 E3:4 | A2:4 D3:4 G2:8", {.step_len = kStep, .gain = 0.25f});
    drum(w, snare(43, 0.15f), "x.o.x.o.x.o.xooo........x.o.X...", {.step_len = kStep, .gain = 0.2f});
    return w;
}

}  // namespace

CONTENT_MAKER(sounds_level1) {
    out.sounds("niveau1", {tune("MUSIQUE", snow_tune(), kPeak, false), effect("MONSTRE", squeak(1500)),
                           effect("ARME1", shot(101, 170)), effect("ARME2", rapid_shot(102))});
}

CONTENT_MAKER(sounds_level2) {
    out.sounds("niveau2", {tune("MUSIQUE", water_tune(), kPeak, false), effect("MONSTRE", squeak(1400)),
                           effect("ARME1", shot(201, 160)), effect("ARME2", bazooka(202))});
}

CONTENT_MAKER(sounds_level3) {
    out.sounds("niveau3", {tune("MUSIQUE", storm_tune(), kPeak, false), effect("MONSTRE", squeak(1300)),
                           effect("ARME1", shot(301, 150)), effect("ARME2", magic_thunder(302))});
}

// The level loads its third and fourth weapons' sounds but never plays them.
CONTENT_MAKER(sounds_level4) {
    out.sounds("niveau4", {tune("MUSIQUE", sky_tune(), kPeak, false), effect("MONSTRE", squeak(1600)),
                           effect("ARME1", shot(401, 180)), effect("ARME2", bazooka(402)),
                           effect("ARME3", rocket_launch(403)), effect("ARME4", explosion(404))});
}
