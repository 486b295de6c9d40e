// The synthesiser behind the game's sounds: its note strings, the parts
// written out from a harmony, ring rendering of loops, fold-back guard and
// final 8-bit form.
#include "content/lib/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace content::synth;

struct NoteCase {
    const char* text;
    int steps;
    std::vector<Note> notes;
};

TEST(NoteStrings, ReadNotesChordsRestsAndLengths) {
    const NoteCase cases[] = {
        {"C4", 1, {{0, 1, {60}}}},
        {"A4:2 - B4", 4, {{0, 2, {69}}, {3, 1, {71}}}},
        {"F#3+Bb3:4 | C5", 5, {{0, 4, {54, 58}}, {4, 1, {72}}}},
        {"-:6 G0 |", 7, {{6, 1, {19}}}},
        {"E5:12 -:4", 16, {{0, 12, {76}}}},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.text);
        Notes got = parse_notes(c.text);
        EXPECT_EQ(got.steps, c.steps);
        ASSERT_EQ(got.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(got.notes[i].step, c.notes[i].step);
            EXPECT_EQ(got.notes[i].len, c.notes[i].len);
            EXPECT_EQ(got.notes[i].midi, c.notes[i].midi);
        }
    }
}

TEST(NoteStrings, RefuseWhatIsNotANote) {
    for (const char* bad : {"H4", "C", "C4:0", "C4:x", "C4x", "C4+", "C4:-2", "C4,D4"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parse_notes(bad), std::invalid_argument);
    }
}

TEST(Harmonies, WriteOutHeldChordsBassFiguresAndBrokenChords) {
    const Harmony h = Harmony{{"Bb2", "Bb3+D4+F4", 8}} + Harmony{{"B1", "G3+B3", 4}};
    EXPECT_EQ(steps_of(h), 12);
    EXPECT_EQ(held(h), "Bb3+D4+F4:8 G3+B3:4 ");
    // The fifth above B is F sharp, an octave up; the figure repeats over the longer chord.
    EXPECT_EQ(bass_line(h, "R:2 F:1 O:1"), "Bb2:2 F3:1 Bb3:1 Bb2:2 F3:1 Bb3:1 B1:2 F#2:1 B2:1 ");
    EXPECT_EQ(bass_line(h, "R:3 -:1"), "Bb2:3 -:1 Bb2:3 -:1 B1:3 -:1 ");
    // The order wraps over chords of fewer notes, and the octave shift applies to every note.
    EXPECT_EQ(broken(h, {0, 2}, 2, 1), "Bb4:2 F5:2 Bb4:2 F5:2 G4:2 G4:2 ");
    EXPECT_EQ(times("x.", 3), "x.x.x.");
    EXPECT_EQ(rest(0), "");
    EXPECT_EQ(parse_notes(rest(5) + " " + held(h)).steps, 17);
}

TEST(Harmonies, RefuseFiguresThatDoNotFitTheChords) {
    const Harmony h = {{"C3", "C4+E4+G4", 6}};
    EXPECT_THROW(bass_line(h, "R:4"), std::invalid_argument);
    EXPECT_THROW(bass_line(h, "R:3 X:3"), std::invalid_argument);
    EXPECT_THROW(broken(h, {0, 1}, 4), std::invalid_argument);
}

TEST(Rendering, AnEndingFadesToNothingAndStopsThere) {
    Wave w(1000, 1.0f);
    end_gently(w, 100, 200 / rate);
    ASSERT_EQ(w.size(), 300u);
    EXPECT_EQ(w[99], 1.0f);
    EXPECT_FLOAT_EQ(w[100], 1.0f);
    EXPECT_NEAR(w[200], 0.5f, 0.01f);
    EXPECT_LT(w[299], 0.001f);
    for (size_t i = 101; i < w.size(); ++i) EXPECT_LE(w[i], w[i - 1]);
}

TEST(Rendering, CompressionBringsLoudPassagesTowardsQuietOnesAndLetsNoPeakThrough) {
    // A second of a loud tone, a second of a tone a tenth as loud.
    Wave w(size_t(2 * rate));
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = float((i < w.size() / 2 ? 1.0 : 0.1) * std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
    const Wave before = w;
    compress(w, 0.3f, 3.0f);
    auto peak_of = [&w](size_t from, size_t to) {
        float p = 0;
        for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(w[i]));
        return p;
    };
    const size_t half = w.size() / 2, settle = size_t(0.4 * rate);
    // Above the threshold the level grows a third as fast: 1 / 0.3 becomes its cube root.
    EXPECT_NEAR(peak_of(0, half - settle), 0.3f * std::cbrt(1 / 0.3f), 0.01f);
    // Well after the loud part, the quiet one is left as it was.
    EXPECT_NEAR(peak_of(half + settle, w.size()), 0.1f, 0.002f);
    // Nothing is made louder, even where the loud part ends.
    for (size_t i = 0; i < w.size(); ++i) ASSERT_LE(std::abs(w[i]), std::abs(before[i]) + 1e-6f) << i;
}

TEST(Rendering, RingMixGoesRoundAndPlainMixGrows) {
    Wave ring(10, 0.0f), src = {1, 2, 3, 4};
    mix(ring, src, 8, 1.0f, true);
    EXPECT_EQ(ring, (Wave{3, 4, 0, 0, 0, 0, 0, 0, 1, 2}));
    Wave plain(10, 0.0f);
    mix(plain, src, 8, 0.5f, false);
    ASSERT_EQ(plain.size(), 12u);
    EXPECT_EQ(plain[11], 2.0f);
}

TEST(Rendering, LoopPartsMustFitTheirRing) {
    const int step = 100;
    Wave ring(size_t(step) * 4, 0.0f);
    Track t{.step_len = step, .wrap = true};
    EXPECT_NO_THROW(play(ring, Patch{}, "C4:2 D4 E4", t));
    EXPECT_THROW(play(ring, Patch{}, "C4:2 D4 E4 F4", t), std::invalid_argument);
    EXPECT_NO_THROW(drum(ring, Wave{1}, "x..x", t));
    EXPECT_THROW(drum(ring, Wave{1}, "x...x", t), std::invalid_argument);
    // The tail of the last note rings on into the start, not past the end.
    Wave last(size_t(step) * 4, 0.0f);
    Patch ringing{.env = {0.001f, 1.0f, 1.0f, 0.001f}};
    play(last, ringing, "-:3 A4", {.step_len = step, .wrap = true, .legato = 2.0f});
    EXPECT_EQ(last.size(), size_t(step) * 4);
    EXPECT_GT(std::abs(last[10]), 0.1f);
}

// Strength of one frequency in a wave (Goertzel).
double strength(const Wave& w, double hz) {
    double k = 2 * std::cos(2 * std::numbers::pi * hz / rate), a = 0, b = 0;
    for (float v : w) {
        double c = v + k * a - b;
        b = a;
        a = c;
    }
    return std::sqrt(a * a + b * b - k * a * b) / double(w.size());
}

TEST(Rendering, HighNotesDoNotFoldBack) {
    // A bell-like modulator three and a half times the carrier: at 4186 Hz
    // the first upper side band (18837 Hz) would fold back to 3213 Hz.
    Patch bell{.ratio = 3.5f, .index = 2.5f, .index_end = 2.5f, .env = {0.001f, 10.0f, 1.0f, 0.01f}};
    Wave high = fm_note(bell, 4186, 0.3);
    EXPECT_LT(strength(high, 3213), 0.01 * strength(high, 4186));
    // Lower down the same patch keeps its side bands.
    Wave low = fm_note(bell, 523, 0.3);
    EXPECT_GT(strength(low, 523 + 3.5 * 523), 0.1 * strength(low, 523));
}

TEST(FinalForm, OneShotIsScaledTrimmedAndSilentAtBothEnds) {
    Wave w(2000, 0.0f);
    for (int i = 0; i < 1000; ++i) w[i] = float(std::sin(i * 0.05) * (1000 - i) / 1000.0);
    w[0] = 0.5f;  // a hard start is smoothed
    std::vector<int8_t> pcm = to_pcm(w, 31, false);
    ASSERT_LT(pcm.size(), 1000u);  // the silent half is gone
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    int peak = 0;
    for (int8_t v : pcm) peak = std::max(peak, std::abs(int(v)));
    EXPECT_EQ(peak, 31);
}

TEST(FinalForm, LoopKeepsItsLengthAndEnds) {
    Wave w(1000);
    for (size_t i = 0; i < w.size(); ++i) w[i] = float(std::cos(2 * std::numbers::pi * 5 * i / 1000.0));
    std::vector<int8_t> pcm = to_pcm(w, 56, true);
    ASSERT_EQ(pcm.size(), 1000u);
    EXPECT_EQ(pcm.front(), 56);
    EXPECT_EQ(pcm.back(), 56);
    EXPECT_THROW(to_pcm(Wave(10, 0.0f), 31, true), std::invalid_argument);
}

}  // namespace
