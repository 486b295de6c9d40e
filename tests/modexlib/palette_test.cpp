/*
 * Checks the palette routines by what they leave in the card's DAC and in the two copies in
 * memory, palette and palsav. Tests typically load the card with setpal, run a rotation, fade or
 * flash, and read back through card. A palette is 768 bytes, three components of 0 to 63 for each
 * of 256 entries. The copies outlive a test, so tests that depend on their old contents fill them
 * first.
 */
#include <array>

#include "modex_test.h"

namespace {

using pal = std::array<byte, 768>;

pal card() {
    pal p;
    getpal(p.data());
    return p;
}

// Entry i of a palette whose entries all differ in 0..63.
pal distinct_palette() {
    pal p;
    for (int i = 0; i < 256; ++i) {
        // Red is i mod 64 and green i / 4, which together fix i: entry 133 is 5, 33, 25.
        p[3 * i] = byte(i % 64);
        p[3 * i + 1] = byte(i / 4);
        p[3 * i + 2] = byte((i * 5) % 64);
    }
    return p;
}

std::array<byte, 3> entry(const pal& p, int i) { return {p[3 * i], p[3 * i + 1], p[3 * i + 2]}; }

class Palette : public Modex {};

}  // namespace

TEST_F(Palette, SetpalAndGetpalCarryAllEntriesThroughTheDac) {
    const pal p = distinct_palette();
    setpal(p.data());
    EXPECT_EQ(card(), p);
    // Reading the DAC directly catches a mistake that setpal and getpal would share and cancel
    // out.
    EXPECT_TRUE(std::equal(p.begin(), p.end(), pc::dac()));
}

TEST_F(Palette, RotpalMovesStartToEndAndClosesUpTheRest) {
    struct Case {
        int start, end;
        std::vector<std::pair<int, int>> entry_takes;  // entry, the old entry it shows
    };
    // With start below end the entries move down one place, with start above end they move up.
    // Entries 31 and 48 show that the range stops at its ends.
    const Case cases[] = {
        {32, 47, {{31, 31}, {32, 33}, {40, 41}, {46, 47}, {47, 32}, {48, 48}}},
        {47, 32, {{31, 31}, {32, 47}, {33, 32}, {40, 39}, {47, 46}, {48, 48}}},
        {10, 10, {{9, 9}, {10, 10}, {11, 11}}},
        {0, 255, {{0, 1}, {254, 255}, {255, 0}}},
    };
    for (const Case& c : cases) {
        const pal before = distinct_palette();
        setpal(before.data());
        rotpal(c.start, c.end);
        const pal after = card();
        for (auto [e, from] : c.entry_takes) {
            EXPECT_EQ(entry(after, e), entry(before, from)) << c.start << "->" << c.end << " entry " << e;
        }
    }
}

TEST_F(Palette, RotpalRoundTripsAfterAFullCycle) {
    const pal before = distinct_palette();
    setpal(before.data());
    // The range holds 16 entries, so 16 single steps bring each colour home.
    for (int i = 0; i < 16; ++i) rotpal(32, 47);
    EXPECT_EQ(card(), before);
}

TEST_F(Palette, FadeOutLowersEveryComponentOnceARetraceToBlack) {
    pal p = distinct_palette();
    p[0] = 63;
    p[1] = 1;
    p[2] = 40;
    setpal(p.data());
    // Installed after setpal, so frame 0 is the untouched palette. Frame n then shows components n
    // lower, held at 0: 40 is 20 in frame 20.
    DacAtRetrace dac;
    fade_out();
    // Each retrace still shows the previous step; the last one is written after it.
    ASSERT_EQ(dac.frames.size(), 63u);
    EXPECT_EQ(dac.frames[0], p);
    EXPECT_EQ(dac.frames[1][0], 62);
    EXPECT_EQ(dac.frames[1][1], 0);
    EXPECT_EQ(dac.frames[20][2], 20);
    EXPECT_EQ(dac.frames[62][0], 1);
    EXPECT_EQ(card(), pal{});
}

TEST_F(Palette, Pal128DoublesTheLowerHalfIntoTheUpperWithSaturation) {
    pal p = distinct_palette();
    // Doubled and held at 63, these become 60, 63, 20 in entry 5 + 128.
    p[15] = 30, p[16] = 40, p[17] = 10;  // entry 5
    p[0] = 31, p[1] = 32, p[2] = 0;      // entry 0
    setpal(p.data());
    pal128();
    const pal after = card();
    EXPECT_EQ(entry(after, 133), (std::array<byte, 3>{60, 63, 20}));
    EXPECT_EQ(entry(after, 128), (std::array<byte, 3>{62, 63, 0}));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 384, p.begin()));
    EXPECT_TRUE(std::equal(after.begin(), after.end(), palette));
}

TEST_F(Palette, JourBrightensEntries32To51AndTakesBlueOutOf93) {
    pal p{};
    // Byte 3 * i + k is component k of entry i. The step up stops at 60, so 59 and 60 both end
    // there.
    p[96] = 59, p[97] = 60, p[98] = 0;  // entry 32
    p[155] = 10;                        // entry 51, blue
    p[156] = 10;                        // entry 52 stays
    p[93] = 10;                         // entry 31, blue stays
    p[281] = 1;                         // entry 93, blue
    p[279] = 7;                         // entry 93, red stays
    setpal(p.data());
    jour();
    pal after = card();
    EXPECT_EQ(entry(after, 32), (std::array<byte, 3>{60, 60, 1}));
    EXPECT_EQ(after[155], 11);
    EXPECT_EQ(after[156], 10);
    EXPECT_EQ(after[93], 10);
    EXPECT_EQ(after[281], 0);
    EXPECT_EQ(after[279], 7);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), palette));
    jour();
    EXPECT_EQ(card()[281], 0);  // blue 0 stays 0
}

TEST_F(Palette, JourReadsTheCardFirst) {
    // With palette at 0, the 21 can only come from the card's 20.
    std::fill_n(palette, 768, byte(0));
    pal p{};
    p[96] = 20;
    setpal(p.data());
    jour();
    EXPECT_EQ(card()[96], 21);
}

TEST_F(Palette, JourOfTheNetworkProgramStepsPaletteWithoutReadingTheCard) {
    pal p{};
    p[96] = 20;
    setpal(p.data());
    std::fill_n(palette, 768, byte(0));
    palette[96] = 50;
    palette[281] = 3;
    jour_reads_card = false;
    jour();
    // The switch is global, so it goes back at once; the other jour tests need the card read.
    jour_reads_card = true;
    const pal after = card();
    EXPECT_EQ(after[96], 51);
    EXPECT_EQ(after[281], 2);
    EXPECT_EQ(palette[96], 51);
}

TEST_F(Palette, EclaireFlashesForSevenCallsAndLeavesTheCardOneStepAbove) {
    std::fill_n(palsav, 768, byte(10));
    std::fill_n(palette, 768, byte(10));
    palette[0] = 62;
    palsav[0] = 62;
    std::int16_t count = 0;
    std::vector<int> results;
    for (int call = 0; call < 9; ++call) {
        results.push_back(eclaire(&count));
        // Four calls up take 10 to 14 and hold 62 at 63. The way down stops at palsav, so the
        // capped component still ends at 62.
        if (call == 3) {
            EXPECT_EQ(card()[1], 14);
            EXPECT_EQ(card()[0], 63);
        }
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(count, -1);
    // The eighth call steps palette back to palsav without writing it.
    EXPECT_EQ(palette[1], 10);
    EXPECT_EQ(card()[1], 11);
    EXPECT_EQ(palette[0], 62);
}

TEST_F(Palette, EteintDipsForSixtyFourCalls) {
    std::fill_n(palsav, 768, byte(40));
    std::fill_n(palette, 768, byte(40));
    std::int16_t count = 0;
    int running = 0;
    // The 65th call ends the loop. Calls 1 to 31 lower 40 to 9, call 32 holds it, and the rest
    // climb back, stopping at 40.
    while (eteint(&count) == 1) {
        ++running;
        if (running == 31 || running == 32) {
            EXPECT_EQ(card()[5], 9) << running;
        }
        if (running == 33) {
            EXPECT_EQ(card()[5], 10);
        }
    }
    EXPECT_EQ(running, 64);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(card()[5], 40);
    EXPECT_EQ(eteint(&count), 0);
}

TEST_F(Palette, SavpalKeepsTheCardsPaletteAsTheReference) {
    const pal p = distinct_palette();
    setpal(p.data());
    savpal();
    EXPECT_TRUE(std::equal(p.begin(), p.end(), palsav));
}
