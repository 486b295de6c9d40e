#include "game/hud.h"

#include "sheets_test.h"

namespace {

// Digit d in colour 100 + d, the score label in 120; glyph i in 1 + i.
class Hud : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int d = 0; d < 10; ++d) c[d] = solid(24, 24, byte(100 + d));
        c[10] = solid(103, 20, 120);
        for (int i = 0; i < nb_glyphes; ++i) a[i] = solid(7, 7, byte(1 + i));
    }
    void TearDown() override {
        for (spritetyp& s : c) freesprite(&s);
        for (spritetyp& s : a) freesprite(&s);
    }
    // The digits shown at (x, y), read back by colour.
    static std::string read_back(int x, int y) {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            const byte v = pixel(vpage, x + 24 * i, y);
            s += v >= 100 && v <= 109 ? char('0' + v - 100) : '?';
        }
        return s;
    }
    static int glyphe(int x, int y) { return pixel(vpage, x, y) - 1; }
    spritetyp c[11]{}, a[nb_glyphes]{};
};

TEST_F(Hud, AffnbShowsFourDigitsAndNeverMore) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {7, "0007"},     {1000, "1000"},  {9999, "9999"}, {0, "0000"},
        {10000, "9999"}, {32767, "9999"}, {-1, "0000"},   {-32768, "0000"},
    };
    for (auto [n, text] : cases) {
        copyscreen(page[3], vpage);
        affnb(8, 30, n, c);
        EXPECT_EQ(read_back(8, 30), text) << n;
        EXPECT_EQ(read_back(8, 53), text) << n;  // down to the last row
    }
}

TEST_F(Hud, AffscoreClipsTheWideLabelAndShowsTheScoreBelowIt) {
    joueur j{};
    for (auto [score, text] : {std::pair<word, const char*>{345, "0345"}, {40000, "9999"}}) {
        copyscreen(page[3], vpage);
        j.score = score;
        affscore(&j, c);
        EXPECT_EQ(read_back(224, 24), text) << score;
        EXPECT_EQ(pixel(vpage, 319, 0), 120);
        // Nothing of the label wraps onto the next rows' left end.
        EXPECT_EQ(count_colour(vpage, 0, 0, 8, 24, 120), 0);
    }
}

TEST_F(Hud, PutstrAdvancesSixPixelsAndSkipsCharactersWithoutGlyph) {
    putstr(a, 40, 50, "VIE : ");
    EXPECT_EQ(glyphe(40, 50), 'V' - 'A');
    EXPECT_EQ(glyphe(46, 50), 'I' - 'A');
    EXPECT_EQ(glyphe(52, 50), 'E' - 'A');
    EXPECT_EQ(glyphe(58, 50), 'E' - 'A');  // the last column of E
    EXPECT_EQ(count_colour(vpage, 59, 50, 64, 57, 0), 5 * 7);
    EXPECT_EQ(glyphe(64, 50), 36);  // the colon
    EXPECT_EQ(count_colour(vpage, 71, 50, 80, 57, 0), 9 * 7);
    EXPECT_EQ(glyphe(64, 56), 36);
    EXPECT_EQ(count_colour(vpage, 0, 0, 320, 49, 0), 320 * 49);
}

TEST_F(Hud, PutalphaFindsTheGlyphOfEachCharacter) {
    const std::pair<byte, int> cases[] = {{'A', 0},  {'a', 0},  {'z', 25}, {'0', 26}, {'9', 35},  {':', 36}, {'?', 41},
                                          {'@', 42}, {'[', -1}, {' ', -1}, {'/', -1}, {0xC1, -1}, {0x82, -1}};
    for (auto [ch, g] : cases) {
        copyscreen(page[3], vpage);
        putalpha(a, 10, 10, ch);
        EXPECT_EQ(glyphe(10, 10), g) << int(ch);
    }
}

TEST_F(Hud, AStringIsClippedGlyphByGlyph) {
    putstr(a, -3, 196, "AB");
    putstr(a, 316, 10, "CD");
    putstr(a, 100, 100, "");
    EXPECT_EQ(glyphe(0, 196), 0);
    EXPECT_EQ(glyphe(3, 199), 1);
    EXPECT_EQ(glyphe(319, 16), 2);
    EXPECT_EQ(count_colour(vpage, 0, 11, 8, 18, 3), 0);  // nothing wraps to the left
    EXPECT_EQ(count_colour(vpage, 0, 0, 320, 200, 4), 0);
    EXPECT_EQ(count_colour(vpage, 0, 0, 320, 200, 0), 320 * 200 - 10 * 4 - 4 * 7);
}

TEST_F(Hud, LoadalphaCutsGlyphsSevenPixelsApart) {
    TearDown();
    for (spritetyp& s : c) s = {};
    const MadeUpData d;
    write_test_pcx(d.pcx() / "alpha01.pcx", [](int x, int y) { return pattern(5, x, y); });
    loadalpha(a);
    for (int i = 0; i < nb_glyphes; ++i) {
        ASSERT_EQ(a[i].dtx, 7);
        ASSERT_EQ(a[i].dty, 7);
        EXPECT_EQ(first_pixel(a[i], 6), pattern(5, 7 * i, 6)) << i;
    }
}

}  // namespace
