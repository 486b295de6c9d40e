#include "game/marmotte.h"

#include "game_test.h"
#include "pc/dos.h"

namespace {

// Level 1's six pictures, picture i in colour 10 + i.
class Marmottes : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::int16_t size[6][2] = {{20, 25}, {14, 17}, {8, 9}, {19, 26}, {13, 18}, {7, 9}};
        for (int i = 0; i < 6; ++i) monstre[i] = solid(size[i][0], size[i][1], byte(10 + i));
    }
    void TearDown() override {
        for (spritetyp& s : monstre) freesprite(&s);
    }
    static void clear_page() { copyscreen(page[3], vpage); }
    spritetyp monstre[6]{};
};

struct Appearance {
    byte typspr;
    std::int16_t d1, d2, d3;
    int rises, sinks;
};

TEST_F(Marmottes, AnAppearanceRisesSinksAndEndsOnTheRestLine) {
    const Appearance cases[] = {
        {0, 16, 32, 48, 14, 16}, {1, 16, 32, 48, 14, 16}, {2, 16, 32, 48, 7, 8},
        {3, 16, 32, 48, 14, 16},  // hit pictures move like their kind
        {5, 16, 32, 48, 7, 8},   {0, 28, 38, 66, 26, 28}, {2, 28, 38, 66, 13, 14},
        {0, 24, 48, 72, 22, 24}, {2, 24, 48, 72, 11, 12},
    };
    for (const Appearance& c : cases) {
        SCOPED_TRACE("typspr " + std::to_string(c.typspr) + ", d3 " + std::to_string(c.d3));
        const byte kind = c.typspr % 3;
        marmotte m{100, 150, 150, 1, c.typspr, kind};  // just started
        int high = m.y, low = m.y, frames = 0;
        while (m.t != 0) {
            movemarmotte(&m, monstre, c.d1, c.d2, c.d3);
            high = std::min<int>(high, m.y);
            if (m.t != 0) low = std::max<int>(low, m.y);
            ++frames;
        }
        EXPECT_EQ(frames, c.d3 - 1);
        EXPECT_EQ(150 - high, c.rises);
        EXPECT_EQ(low - high, c.sinks);
        EXPECT_EQ(m.y, m.cache);
        EXPECT_EQ(m.typspr, kind);
    }
}

TEST_F(Marmottes, AWaitingMarmotRisesOnTheFirstDrawOfItsChance) {
    for (unsigned seed : {7u, 8u, 1994u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int expected = draws_before_chance(seed, 100);
        dos::srand(seed);
        clear_page();
        marmotte m{100, 150, 150, 0, 0, 0};
        int waited = 0;
        while (m.t == 0 && waited <= expected) {
            movemarmotte(&m, monstre, 16, 32, 48);
            if (m.t == 0) {
                ASSERT_EQ(count_colour(vpage, 0, 0, 320, 200, 10), 0);
                ++waited;
            }
        }
        EXPECT_EQ(waited, expected);
        // The first frame of the appearance draws it one row up.
        EXPECT_EQ(m.t, 2);
        EXPECT_EQ(m.y, 149);
        EXPECT_EQ(pixel(vpage, 100, 149), 10);
    }
}

struct ShotCase {
    std::int16_t y;  // the marmot's top edge; its rest line is 100
    word cx, cy;
    bool hits;
};

TEST_F(Marmottes, TheHitBoxIsInclusiveAndReachesDownToTheRestLine) {
    // Kind 0 (20 wide) standing 10 rows up, then in its hole.
    // clang-format off
    const ShotCase cases[] = {
        {90, 100, 90, true},   {90, 120, 100, true}, {90, 110, 100, true}, {90, 99, 95, false},
        {90, 121, 95, false},  {90, 110, 89, false}, {90, 110, 101, false},
        {100, 100, 100, true}, {100, 120, 100, true}, {100, 110, 99, false}, {100, 110, 101, false},
    };
    // clang-format on
    for (const ShotCase& t : cases) {
        marmotte m{100, t.y, 100, 5, 0, 0};
        joueur j{};
        j.x = t.cx, j.y = t.cy;
        testmarmotte(&m, &j, monstre);
        SCOPED_TRACE("y " + std::to_string(t.y) + " shot " + std::to_string(t.cx) + "," + std::to_string(t.cy));
        EXPECT_EQ(j.score, t.hits ? 1 : 0);
        EXPECT_EQ(j.bal_tou, t.hits ? 1 : 0);
        EXPECT_EQ(m.typspr, t.hits ? 3 : 0);
    }
}

TEST_F(Marmottes, OneHitPerAppearanceWorthKindPlusOne) {
    for (byte kind : {0, 1, 2}) {
        marmotte m{100, 95, 100, 5, kind, kind};
        joueur j{};
        j.x = 102, j.y = 98;
        testmarmotte(&m, &j, monstre);
        testmarmotte(&m, &j, monstre);
        EXPECT_EQ(j.score, kind + 1);
        EXPECT_EQ(j.bal_tou, 1);
        EXPECT_EQ(m.typspr, kind + 3);
    }
}

// The shot at 112,97 lies in both boxes: 100 to 120 by 90 to 100, and 110 to 118 by 95 to 104.
TEST_F(Marmottes, OneShotHitsTwoOverlappingMarmots) {
    marmotte mar[2] = {{100, 90, 100, 5, 0, 0}, {110, 95, 104, 5, 2, 2}};
    joueur j{};
    j.x = 112, j.y = 97;
    for (marmotte& m : mar) testmarmotte(&m, &j, monstre);
    EXPECT_EQ(j.score, 1 + 3);
    EXPECT_EQ(j.bal_tou, 2);
}

TEST_F(Marmottes, AFrozenBonusNeitherShowsNorStarts) {
    dos::srand(1);
    for (std::int16_t vx : {0, -1, -30}) {
        spritetyp b = monstre[0];
        b.vx = vx;
        for (int i = 0; i < 3000; ++i) apparition(&b);
        EXPECT_EQ(b.vx, vx);
        EXPECT_EQ(count_colour(vpage, 0, 0, 320, 200, 10), 0);
    }
}

TEST_F(Marmottes, APopUpShowsForThirtyFramesThenWaits) {
    dos::srand(3);
    spritetyp b = monstre[0];
    b.px = 50, b.py = 60, b.vx = 1;
    int shows = 0, start = -1;
    for (int i = 0; i < 6000 && (start < 0 || b.vx > 1); ++i) {
        clear_page();
        apparition(&b);
        if (pixel(vpage, 50, 60) == 10) {
            if (start < 0) start = i;
            ++shows;
        }
    }
    EXPECT_EQ(start, draws_before_chance(3, 500));
    EXPECT_EQ(shows, 30);
    EXPECT_EQ(b.vx, 1);
}

TEST_F(Marmottes, AnExplosionShowsItsFivePicturesThenStops) {
    spritetyp s[7]{};
    for (int i = 0; i < 5; ++i) s[2 + i] = solid(4, 4, byte(21 + i));
    std::int16_t bazouk = 1;
    std::vector<int> seen_frames;
    for (word n = 1; n <= 12 && bazouk != 0; ++n) {
        clear_page();
        explosion(2, n, &bazouk, s);
        seen_frames.push_back(pixel(vpage, 0, 0) ? pixel(vpage, 0, 0) - 21 : -1);
    }
    EXPECT_EQ(seen_frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, -1}));
    EXPECT_EQ(bazouk, 0);
    for (int i = 2; i < 7; ++i) freesprite(&s[i]);
}

}  // namespace
