// The sound sets of the four levels: a piece that lasts the level's minute
// and comes to an ending, the squeal of a struck marmot, the shot, and the
// level's weapon.
#include "content/lib/registry.h"
#include "content/lib/synth_kit.h"

namespace {

using namespace content::synth;

constexpr int sixteenth = 2205;  // a sixteenth at 150 beats a minute
constexpr int bar_steps = 16;

// A piece is a row of sections; every part is written out over all of them
// (with rests where it is silent) and starts at step 0.
struct Form {
    // Samples per sixteenth. Every part of a tune and every offset from at() must use the same
    // value, or the parts drift away from each other.
    int step_len;
    Track track(float gain) const { return {.step_len = step_len, .gain = gain}; }
    // Turns a step into a sample offset: with kStep, step 576 is 576 * 2205 = 1270080 samples, or
    // 57.6 s.
    long at(int step) const { return long(step) * step_len; }
};

// The final chord rings for a while, then the whole piece fades with it and
// stops just after the level's minute.
void ring_out(Wave& w, const Form& f, int final_step, double ring_s, double fade_s) {
    // This works on the finished mix, so each tune calls it after its last part. In level 1 the
    // final chord falls at 57.6 s, rings for 1.4 s and fades for 2.6 s, ending at 61.6 s. The
    // other tunes choose their ring and fade to reach the same 61.6 s, so a change to a form's
    // length needs new times here.
    end_gently(w, f.at(final_step) + samples(ring_s), fade_s);
}

// ---- level 1: snow at daybreak, celesta over sleigh bells, C major ----

Wave snow_tune() {
    const Chord C{"C3", "C4+E4+G4", 8}, Am{"A2", "A3+C4+E4", 8}, F{"F2", "F3+A3+C4", 8}, G{"G2", "G3+B3+D4", 8},
        Dm{"D3", "A3+D4+F4", 8}, Em{"E3", "G3+B3+E4", 8};
    auto whole = [](Chord c, int steps) { return c.steps = steps, c; };
    const Harmony intro = {whole(C, 16), F, G};
    const Harmony a = {C, Am, F, G, C, Am, Dm, G, C, Am, F, G, Dm, G, whole(C, 16)};
    const Harmony b = {whole(F, 16), whole(Dm, 16), whole(G, 16), Em, Am, whole(F, 16), Dm, G, C, Am, Dm, G};
    const Harmony coda = {F, G, F, G}, last = {whole(C, 48)};
    const Harmony body = intro + a + a + b + a + coda;
    const int ni = steps_of(intro), na = steps_of(a), nb = steps_of(b), nc = steps_of(coda);
    const std::string tune_a =
        "E5:2 G5:2 C6:2 G5:2 A5:2 C6:2 E6:4 | D6:2 C6:2 A5:2 C6:2 B5:2 A5:2 G5:4 | "
        "E5:2 G5:2 C6:2 G5:2 A5:2 C6:2 E6:2 G6:2 | F6:4 E6:2 D6:2 D6:2 C6:2 B5:4 | "
        "E5:2 G5:2 C6:2 G5:2 A5:2 C6:2 E6:4 | F6:2 E6:2 D6:2 C6:2 B5:2 C6:2 D6:4 | "
        "F6:4 A5:4 B5:2 D6:2 G6:4 | E6:4 D6:2 B5:2 C6:8";
    const std::string tune_b =
        "A5:6 G5:2 A5:4 C6:4 | D6:6 C6:2 A5:8 | B5:6 A5:2 B5:4 D6:4 | G5:6 E5:2 A5:8 | "
        "A5:6 G5:2 A5:4 C6:4 | F6:6 E6:2 D6:4 B5:4 | C6:4 E6:4 E6:4 C6:4 | D6:8 B5:4 G5:4";
    const Form f{sixteenth};
    Wave w;
    play(w, patch::bell,
         rest(ni) + " " + tune_a + " " + tune_a + " " + rest(nb) + " " + tune_a +
             " A5:4 C6:4 B5:4 D6:4 | C6:4 F6:4 D6:4 G6:4 | E6:4 G6:4 C7:24",
         f.track(0.5f));
    play(w, patch::flute, rest(ni + 2 * na) + " " + tune_b, f.track(0.42f));
    // Glints of broken chords an octave up: the second time round, and under the flute.
    play(w, patch::bell, rest(ni + na) + " " + broken(a + b, {0, 1, 2, 1}, 2, 1), f.track(0.1f));
    play(w, patch::bell, rest(ni + 2 * na + nb) + " " + broken(a, {2, 1, 0, 1}, 2, 2), f.track(0.06f));
    play(w, patch::bell, rest(ni + 3 * na + nb + nc + 8) + " G6 C7 E7 G7 C7:4", f.track(0.15f));
    play(w, patch::pad, held(body + last), f.track(0.1f));
    play(w, patch::bass, bass_line(body, "R:4 O:2 R:2") + " " + bass_line(last, "R:40 -:8"), f.track(0.25f));
    const std::string bells = "x.o.x.o.x.o.x.o.", fill = "x.o.x.o.x.o.xxxx";
    auto section = [&](int bars) { return times(bells, bars - 1) + fill; };
    drum(w, sleighbell(11, 0.25f),
         section(2) + section(8) + section(8) + section(8) + section(8) + times(bells, 2) + "X", f.track(0.2f));
    ring_out(w, f, steps_of(body), 1.4, 2.6);
    return w;
}

// ---- level 2: the lake, a swaying marimba in six-eight, F major ----

Wave water_tune() {
    constexpr int bar = 12;
    const Chord F{"F2", "F3+A3+C4", bar}, C{"C3", "E3+G3+C4", bar}, Dm{"D3", "D3+F3+A3", bar},
        Am{"A2", "A3+C4+E4", bar}, Bb{"Bb2", "Bb3+D4+F4", bar}, Gm{"G2", "G3+Bb3+D4", bar};
    auto len = [](Chord c, int steps) { return c.steps = steps, c; };
    const Harmony intro = {F, F, len(C, 6), len(Bb, 6), F};
    const Harmony a = {F, C, Dm, Am, Bb, F, len(Gm, 6), len(C, 6), F};
    const Harmony b = {Dm, Bb, F, C, Dm, Bb, Gm, C};
    const Harmony coda = {Bb, C, len(Bb, 6), len(C, 6)}, last = {len(F, 5 * bar)};
    const Harmony body = intro + a + a + b + a + b + coda;
    const int ni = steps_of(intro), na = steps_of(a), nb = steps_of(b);
    const std::string tune_a =
        "C5:2 F5:2 A5:2 C6:4 A5:2 | G5:2 E5:2 C5:2 G5:6 | A5:2 F5:2 D5:2 A5:4 F5:2 | E5:2 A5:2 C6:2 E6:6 | "
        "D6:2 C6:2 Bb5:2 F5:4 D5:2 | C5:2 F5:2 A5:2 C6:6 | Bb5:2 A5:2 G5:2 E5:2 G5:2 Bb5:2 | A5:6 F5:6";
    const std::string tune_b =
        "F5:6 A5:3 D6:3 | D6:6 C6:3 Bb5:3 | A5:6 C6:3 F6:3 | E6:6 D6:3 C6:3 | "
        "D6:6 F6:3 A6:3 | F6:6 D6:3 Bb5:3 | G5:3 Bb5:3 D6:3 G6:3 | E6:6 C6:3 G5:3";
    const Form f{sixteenth};
    Wave w;
    play(w, patch::marimba,
         rest(ni) + " " + tune_a + " " + tune_a + " " + rest(nb) + " " + tune_a + " " + rest(nb) +
             " D6:6 Bb5:6 | E6:6 C6:6 | D6:3 C6:3 Bb5:3 G5:3 | F5:2 A5:2 C6:2 F6:6",
         f.track(0.5f));
    play(w, patch::epiano, rest(ni + 2 * na) + " " + tune_b + " " + rest(na) + " " + tune_b, f.track(0.3f));
    // The third time round the electric piano doubles the melody.
    play(w, patch::epiano, rest(ni + 2 * na + nb) + " " + tune_a, f.track(0.12f));
    play(w, patch::flute, rest(ni + 3 * na + nb) + " " + tune_b, f.track(0.15f));
    play(w, patch::marimba, broken(body, {0, 1, 2, 0, 1, 2}, 2), f.track(0.22f));
    play(w, patch::epiano, rest(steps_of(body)) + " F4+A4+C5+F5:52", f.track(0.12f));
    play(w, patch::pad, held(body + last), f.track(0.06f));
    play(w, patch::bass, bass_line(body, "R:4 F:2") + " " + bass_line(last, "R:48 -:12"), f.track(0.25f));
    // A bubble rises now and then, on a note of the chord.
    std::string bubbles;
    int n = 0;
    for (const Chord& c : body) {
        const int at = (n++ % 3 == 1) ? 3 : 1;
        std::string top = c.notes.substr(c.notes.rfind('+') + 1);
        top.back() = char(top.back() + 2);
        bubbles += rest(at) + " " + top + " " + rest(c.steps - at - 1) + " ";
    }
    play(w, patch::bubble, bubbles, f.track(0.2f));
    const std::string lap = "x..o..x..o..";
    drum(w, hat(21, 0.05f), times(lap, steps_of(body) / bar), f.track(0.12f));
    drum(w, kick(90, 55, 0.3f),
         times("............", ni / bar) + times("X.....o.....", (steps_of(body) - ni) / bar) + "X", f.track(0.3f));
    ring_out(w, f, steps_of(body), 2.0, 3.2);
    return w;
}

// ---- level 3: the storm, trembling strings, horns and kettle drums in D minor ----

Wave storm_tune() {
    constexpr int step = 2646;  // a sixteenth at 125 beats a minute
    const Chord Dm{"D2", "D3+F3+A3", 16}, Bb{"Bb1", "Bb2+D3+F3", 16}, Gm{"G1", "G2+Bb2+D3", 16},
        A{"A1", "A2+C#3+E3", 16}, C{"C2", "C3+E3+G3", 16}, F{"F1", "F2+A2+C3", 16};
    auto half = [](Chord c) { return c.steps = 8, c; };
    auto len = [](Chord c, int steps) { return c.steps = steps, c; };
    const Harmony intro = {len(Dm, 64)};
    const Harmony a = {Dm, Bb, Gm, A, Dm, half(Bb), half(C), half(Gm), half(A), Dm};
    const Harmony b = {F, C, Dm, A, Bb, F, half(Gm), half(A), A};
    const Harmony coda = {half(Gm), half(A), half(Gm), half(A)}, last = {len(Dm, 48)};
    const Harmony body = intro + a + b + a + coda;
    const int ni = steps_of(intro), na = steps_of(a), nb = steps_of(b), nc = steps_of(coda);
    const int end = steps_of(body);
    const std::string horns =
        "D4:3 D4:1 F4:2 A4:2 D5:8 | C5:2 Bb4:2 A4:2 F4:2 D5:8 | G4:3 G4:1 Bb4:2 D5:2 G5:8 | "
        "F5:2 E5:2 D5:2 C#5:2 E5:8 | D5:3 D5:1 F5:2 A5:2 D6:8 | Bb5:4 A5:2 F5:2 G5:4 E5:4 | "
        "D5:4 G5:4 C#5:4 E5:4 | D5:16";
    const std::string strings_tune =
        "A4:4 C5:4 F5:8 | G5:4 E5:4 C5:8 | F5:4 A5:4 D6:8 | C#6:4 A5:4 E5:8 | "
        "D6:4 Bb5:4 F5:8 | C6:4 A5:4 F5:8 | Bb5:4 G5:4 A5:4 C#6:4 | E6:16";
    const Form f{step};
    // Rain all through, and a clap of thunder opening each section.
    Wave w = noise_sweep(31, 'h', 6000, 1500, 0.7f, 0.15f, 0.04f);
    mix(w, noise_sweep(33, 'b', 5000, 5000, 0.8f, float(f.at(end + 32) / rate), 1e4f), 0, 0.05f);
    for (int at : {0, ni + na, ni + na + nb, end})
        mix(w, thunder(32 + at, 2.0f), f.at(at) + samples(0.02), at == 0 ? 1.2f : 0.8f);
    play(w, patch::brass,
         rest(ni) + " " + horns + " " + rest(nb) + " " + horns +
             " Bb4:4 D5:4 C#5:4 E5:4 | G5:4 Bb5:4 A5:4 C#6:4 | D6:40",
         f.track(0.45f));
    play(w, patch::brass, rest(ni + 2 * na + nb + nc) + " D4+A4+D5:40", f.track(0.25f));
    play(w, patch::strings, rest(ni + na) + " " + strings_tune, f.track(0.3f));
    play(w, patch::strings, held(body + last), f.track(0.15f));
    play(w, patch::strings, broken(body, {2}, 8, 1) + " D4+A4:40", f.track(0.08f));
    play(w, patch::bass,
         bass_line(intro, "R:16") + " " + bass_line(a + b + a + coda, "R:3 R:1 O:2 R:2") + " " +
             bass_line(last, "R:40 -:8"),
         f.track(0.2f));
    drum(w, kick(95, 73, 0.6f),
         times("X...............", 3) + "x.x.x.x.x.x.xxxx" + times("X.......x.......", 7) + "X.......x.x.x.x." +
             times("X...x...X...x...", 8) + times("X.......x.......", 7) + "X...x...X.x.x.x." +
             times("X.x.x.x.X.x.x.x.", 2) + "X",
         f.track(0.6f));
    ring_out(w, f, end, 1.2, 2.8);
    return w;
}

// ---- level 4: the sky, a bright fanfare on a warm pad with the wind going by, G major ----

Wave sky_tune() {
    const Chord G{"G2", "G3+B3+D4", 16}, C{"C3", "C4+E4+G4", 16}, Am{"A2", "A3+C4+E4", 16}, D{"D3", "A3+D4+F#4", 16},
        Em{"E3", "G3+B3+E4", 16}, F{"F2", "F3+A3+C4", 16};
    auto half = [](Chord c) { return c.steps = 8, c; };
    const Harmony intro = {G, D};
    const Harmony a = {G, C, half(Am), half(D), G, Em, C, half(Am), half(D), G};
    const Harmony b = {C, G, Am, Em, half(F), half(C), G, half(Am), half(D), D};
    const Harmony coda = {half(C), half(D), half(C), half(D)}, last = {{"G2", "G3+B3+D4+G4", 48}};
    const Harmony body = intro + a + a + b + a + coda;
    const int ni = steps_of(intro), na = steps_of(a), nb = steps_of(b), nc = steps_of(coda);
    const int end = steps_of(body);
    const std::string fanfare =
        "D5:2 G5:2 B5:2 D6:6 B5:2 C6:2 | E6:6 D6:2 C6:4 G5:4 | A5:4 C6:4 D6:2 C6:2 A5:4 | B5:4 G5:4 D5:8 | "
        "E5:2 G5:2 B5:2 E6:6 D6:2 B5:2 | C6:6 E6:2 G6:4 E6:4 | C6:4 A5:4 F#5:4 A5:4 | G5:16";
    const std::string clouds =
        "E6:6 D6:2 C6:4 E6:4 | D6:6 B5:2 G5:8 | C6:6 B5:2 A5:4 C6:4 | B5:6 A5:2 G5:4 E5:4 | "
        "A5:4 C6:4 G5:4 C6:4 | B5:4 D6:4 G6:8 | E6:4 C6:4 F#6:4 D6:4 | A6:8 F#6:4 D6:4";
    const Form f{sixteenth};
    Wave w;
    // A gust of wind every eight bars.
    for (int at = 0; at < end; at += 8 * bar_steps)
        mix(w, noise_sweep(41 + at, 'b', 500, 2000, 2.0f, 3.2f, 2.0f), f.at(at), 0.15f);
    play(w, patch::brass,
         "D5:2 D5:1 D5:1 G5:4 -:8 | D5:2 D5:1 D5:1 A5:4 -:4 D5:2 F#5:2 | " + fanfare + " " + fanfare + " " + rest(nb) +
             " " + fanfare + " E5:4 C5:4 F#5:4 D5:4 | E5:4 G5:4 F#5:4 A5:4 | G5:40",
         f.track(0.45f));
    play(w, patch::brass,
         rest(ni + na) + " " + broken(a, {1}, 8) + " " + rest(nb) + " " + broken(a, {1}, 8) + " " + rest(nc) +
             " B4+D5:40",
         f.track(0.15f));
    play(w, patch::flute, rest(ni + 2 * na) + " " + clouds, f.track(0.35f));
    play(w, patch::bell, rest(ni + na) + " " + broken(a + b, {0, 1, 2, 1}, 2, 2), f.track(0.05f));
    play(w, patch::flute, rest(end) + " G5 A5 B5 D6 G6:12", f.track(0.2f));
    play(w, patch::pad, held(body + last), f.track(0.1f));
    play(w, patch::bass, bass_line(body, "R:4 F:4") + " " + bass_line(last, "R:40 -:8"), f.track(0.25f));
    const std::string kicks = "X.......X.......", snares = "....x.......x...", fill = "....x.......xoxo";
    auto section = [&](int bars) { return times(snares, bars - 1) + fill; };
    drum(w, kick(120, 55, 0.3f), times(kicks, end / bar_steps) + "X", f.track(0.5f));
    drum(w, snare(43, 0.15f),
         section(2) + section(8) + section(8) + section(8) + section(8) + "x.o.x.o.x.o.xooo" + "x.o.x.o.xoxoxxXX",
         f.track(0.2f));
    drum(w, hat(44, 0.04f), times("o.o.o.o.o.o.o.o.", end / bar_steps), f.track(0.12f));
    drum(w, crash(45, 2.5f), times(".", end) + "X", f.track(0.2f));
    ring_out(w, f, end, 1.4, 2.6);
    return w;
}

}  // namespace

CONTENT_MAKER(sounds_level1) {
    out.sounds("niveau1", {level_music(snow_tune()), effect("MONSTRE", squeak({1700, 520, 11, 34}), level_effect_peak),
                           effect("ARME1", shot(101, {190, 11000, 0.16f, 2400}), level_effect_peak),
                           effect("ARME2", rapid_shot(102), level_effect_peak)});
}

CONTENT_MAKER(sounds_level2) {
    out.sounds("niveau2", {level_music(water_tune()), effect("MONSTRE", squeak({1250, 300, 5, 18}), level_effect_peak),
                           effect("ARME1", shot(201, {120, 6000, 0.28f, 0}), level_effect_peak),
                           effect("ARME2", bazooka(202), level_effect_peak)});
}

CONTENT_MAKER(sounds_level3) {
    out.sounds("niveau3", {level_music(storm_tune()), effect("MONSTRE", squeak({1050, 220, 13, 24}), level_effect_peak),
                           effect("ARME1", shot(301, {90, 7000, 0.34f, 0}), level_effect_peak),
                           effect("ARME2", magic_thunder(302), level_effect_peak)});
}

// The level loads its third and fourth weapons' sounds but never plays them.
CONTENT_MAKER(sounds_level4) {
    out.sounds("niveau4", {level_music(sky_tune()), effect("MONSTRE", squeak({1900, 450, 7, 40}), level_effect_peak),
                           effect("ARME1", shot(401, {220, 12000, 0.2f, 3200}), level_effect_peak),
                           effect("ARME2", bazooka(402), level_effect_peak),
                           effect("ARME3", rocket_launch(403), level_effect_peak),
                           effect("ARME4", explosion(404), level_effect_peak)});
}
