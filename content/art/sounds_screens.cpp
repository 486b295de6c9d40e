// The sound sets of the screens around the game: the title and menu (a
// groove and a tune that loop together, the shots of the title pictures and
// the menu's chime), the credits loop and the high-score fanfare.
#include "content/lib/registry.h"
#include "content/lib/synth_kit.h"

namespace {

using namespace content::synth;

// The menu's two loops start in the same block and are the same length, so
// they stay in step however long the menu waits.
constexpr int menu_step = 2756;  // a sixteenth at 120 beats a minute
constexpr int menu_steps = 64;   // four bars: A minor, F, G, E

Track menu_track(float gain) { return {.step_len = menu_step, .gain = gain, .wrap = true}; }

// Drums and bass: the title plays it alone, the menu under its tune.
Wave menu_groove() {
    Wave w(size_t(menu_step) * menu_steps);
    const std::string bar_kick = "X.....X...X.....", bar_snare = "....X.......X...", bar_hat = "x.o.x.o.x.o.x.oo";
    drum(w, kick(150, 50, 0.3f), bar_kick + bar_kick + bar_kick + "X.....X...X...X.", menu_track(0.8f));
    drum(w, snare(51, 0.18f), bar_snare + bar_snare + bar_snare + "....X.......X.xx", menu_track(0.45f));
    drum(w, hat(52, 0.05f), bar_hat + bar_hat + bar_hat + bar_hat, menu_track(0.25f));
    play(w, patch::bass,
         "A2:3 A2:1 -:2 A3:2 A2:2 -:2 G2:2 C3:2 | F2:3 F2:1 -:2 F3:2 F2:2 -:2 E2:2 F2:2 | "
         "G2:3 G2:1 -:2 G3:2 G2:2 -:2 F2:2 G2:2 | E2:3 E2:1 -:2 E3:2 E2:2 G#2:2 B2:2 D3:2",
         menu_track(0.5f));
    return w;
}

// The tune over the groove: a reedy lead and off-beat piano chords.
Wave menu_tune() {
    Wave w(size_t(menu_step) * menu_steps);
    play(w, patch::lead,
         "E5:2 A5:2 -:1 A5:1 B5:2 C6:3 B5:1 A5:2 E5:2 | F5:2 A5:2 -:1 A5:1 C6:2 F6:4 E6:2 C6:2 | "
         "D6:2 B5:2 G5:2 B5:2 D6:3 C6:1 B5:2 G5:2 | G#5:2 B5:2 E6:4 D6:2 B5:2 G#5:2 E5:2",
         menu_track(0.4f));
    auto offbeats = [](const std::string& chord) {
        std::string bar;
        for (int i = 0; i < 4; ++i) bar += "-:2 " + chord + ":2 ";
        return bar;
    };
    play(w, patch::epiano, offbeats("A3+C4+E4") + offbeats("F3+A3+C4") + offbeats("G3+B3+D4") + offbeats("E3+G#3+B3"),
         menu_track(0.12f));
    return w;
}

// The credits: an easy-going eight bars that loop while the pages scroll.
Wave credits_tune() {
    constexpr int step = 3000, steps = 128;
    auto track = [](float gain) { return Track{.step_len = step, .gain = gain, .wrap = true}; };
    Wave w(size_t(step) * steps);
    std::string kicks, snares, hats;
    for (int bar = 0; bar < 8; ++bar) {
        kicks += "X.......X.x.....";
        snares += bar == 7 ? "....x.......x.oo" : "....x.......x...";
        hats += "o.x.o.x.o.x.o.x.";
    }
    drum(w, kick(130, 50, 0.3f), kicks, track(0.45f));
    drum(w, snare(61, 0.15f), snares, track(0.3f));
    drum(w, hat(62, 0.04f), hats, track(0.15f));
    play(w, patch::bass,
         "C3:3 C3:1 G2:4 C3:2 E3:2 G3:4 | A2:3 A2:1 E2:4 A2:2 C3:2 E3:4 | F2:3 F2:1 C3:4 F2:2 A2:2 C3:4 | "
         "G2:3 G2:1 D3:4 G2:2 B2:2 D3:4 | C3:3 C3:1 G2:4 C3:2 E3:2 G3:4 | A2:3 A2:1 E2:4 A2:2 C3:2 E3:4 | "
         "D3:3 D3:1 A2:4 G2:3 G2:1 B2:4 | C3:3 C3:1 G2:4 C3:8",
         track(0.4f));
    play(w, patch::epiano,
         "C4+E4+G4:16 | A3+C4+E4:16 | F3+A3+C4:16 | G3+B3+D4:16 | C4+E4+G4:16 | A3+C4+E4:16 | "
         "D4+F4+A4:8 G3+B3+D4+F4:8 | C4+E4+G4:16",
         track(0.12f));
    play(w, patch::flute,
         "E5:4 G5:4 C6:6 B5:2 | A5:4 G5:2 E5:2 C5:8 | F5:4 A5:4 C6:4 D6:2 C6:2 | B5:8 G5:4 -:4 | "
         "E5:4 G5:4 C6:4 E6:4 | D6:2 C6:2 A5:4 E5:4 G5:4 | F5:4 A5:4 G5:2 F5:2 D5:2 B4:2 | C5:12 -:4",
         track(0.55f));
    play(w, patch::bell, "-:56 G5 B5 D6 G6 -:60 C6 E6 G6 C7", track(0.15f));
    return w;
}

// The high scores: a fanfare of horns and kettle drums with a final crash.
Wave fanfare() {
    Track t{.step_len = menu_step, .gain = 0.4f};
    Wave w;
    play(w, patch::brass,
         "G4:2 G4:1 G4:1 C5:4 E5:2 G5:2 E5:2 C5:2 | F5:2 F5:1 F5:1 A5:4 G5:2 F5:2 E5:2 D5:2 | C5:2 E5:2 G5:2 C6:10", t);
    t.gain = 0.25f;
    play(w, patch::brass,
         "E4:2 E4:1 E4:1 G4:4 C5:2 E5:2 C5:2 G4:2 | A4:2 A4:1 A4:1 C5:4 B4:2 A4:2 G4:2 B4:2 | G4:2 C5:2 E5:2 G5:10", t);
    t.gain = 0.35f;
    play(w, patch::bass, "C3:4 C3:4 C3:4 G2:4 | F2:4 F2:4 G2:4 G2:4 | C2:16", t);
    t.gain = 0.6f;
    drum(w, kick(80, 65, 0.7f), "X...x...X...x...X...x...X.x.x.x.X...............", t);
    t.gain = 0.3f;
    drum(w, snare(81, 0.15f), "........................xoxoxxXX", t);
    t.gain = 0.25f;
    drum(w, crash(82, 2.0f), "................................X", t);
    return w;
}

Wave title_sting() {
    Wave w = shot(503, {170, 9000, 0.24f, 0});
    mix(w, ricochet(), content::synth::samples(0.06), 0.7f);
    return w;
}

}  // namespace

CONTENT_MAKER(sounds_menu) {
    out.sounds(
        "niveau5",
        {tune("MUSIQUE", menu_tune(), tune_peak, true), tune("MONSTRE", menu_groove(), bed_peak, true),
         effect("ARME1", shot(501, {170, 9000, 0.24f, 0})), effect("ARME2", title_sting()), effect("ARME3", chime())});
}

CONTENT_MAKER(sounds_credits) { out.sounds("niveau6", {tune("MUSIQUE", credits_tune(), solo_peak, true)}); }

CONTENT_MAKER(sounds_highscores) { out.sounds("niveau8", {tune("MUSIQUE", fanfare(), solo_peak, false)}); }
