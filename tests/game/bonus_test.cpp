#include "game/bonus.h"

#include "bonus_sprites_test.h"
#include "pc/dos.h"

namespace {

// Every bonus waiting at (10 * i, 100).
class Bonus : public BonusSprites {
protected:
    void SetUp() override {
        GameTest::SetUp();
        make_sprites(10, 1);
        c[11].px = 100, c[11].py = -200;
        c[12].px = -200, c[12].py = 72;
        c[13].px = -200, c[13].py = 96;
        c[14].px = -250;
    }
    joueur aim(word x, word y) {
        joueur j{};
        initjoueur(&j);
        j.x = x, j.y = y;
        return j;
    }
};

struct Shot {
    std::int16_t px, py;
    word cx, cy;
    bool hits;
};

TEST_F(Bonus, TheBoxLiesTwoRowsLowAndIsComparedUnsigned) {
    // A 10 by 12 picture: its box is x px..px+10, rows py+2..py+13.
    // clang-format off
    const Shot cases[] = {
        {100, 50, 100, 52, true},  {100, 50, 110, 63, true},  {100, 50, 105, 62, true},
        {100, 50, 105, 50, false}, {100, 50, 105, 51, false}, {100, 50, 105, 64, false},
        {100, 50, 99, 55, false},  {100, 50, 111, 55, false},
        {-3, 50, 0, 55, false},    {-3, 50, 5, 55, false},    // partly past the left edge
        {10, -3, 12, 5, false},    {10, -2, 12, 5, true},     // top above row -2, or at it
    };
    // clang-format on
    for (const Shot& k : cases) {
        spritetyp o = solid(10, 12, 1);
        o.px = k.px, o.py = k.py, o.vx = 2, o.vy = 25;
        joueur j = aim(k.cx, k.cy);
        testbonus(&j, &o, c);
        SCOPED_TRACE(std::to_string(k.px) + "," + std::to_string(k.py) + " shot " + std::to_string(k.cx) + "," +
                     std::to_string(k.cy));
        EXPECT_EQ(j.score, k.hits ? 25 : 0);
        EXPECT_EQ(o.vx, k.hits ? 1 : 2);
        freesprite(&o);
    }
}

TEST_F(Bonus, AWaitingObjectCannotBeHit) {
    b[1].vx = 1;
    joueur j = aim(12, 103);
    testbonus(&j, &b[1], c);
    EXPECT_EQ(j.score, 0);
    EXPECT_EQ(c[11].py, -200);
}

struct Effect {
    std::int16_t vy;
    std::int16_t vx_after;
    word bal_tou, roquettes;
    byte arme[3];
};

TEST_F(Bonus, EachValueHasItsEffect) {
    const Effect cases[] = {
        {1, 2, 0, 0, {0, 0, 0}},  {5, 1, 1, 0, {0, 0, 0}},  {10, 1, 1, 0, {0, 0, 0}}, {15, -30, 1, 0, {0, 0, 0}},
        {25, 1, 1, 0, {0, 0, 0}}, {30, 1, 1, 5, {0, 0, 0}}, {45, 1, 1, 0, {0, 0, 0}}, {50, 1, 1, 0, {1, 0, 0}},
        {60, 1, 1, 0, {0, 0, 1}}, {75, 1, 1, 5, {0, 1, 0}},
    };
    for (const Effect& e : cases) {
        TearDown();
        SetUp();
        b[3].vx = 5, b[3].vy = e.vy;
        joueur j = aim(31, 103);
        testbonus(&j, &b[3], c);
        SCOPED_TRACE("value " + std::to_string(e.vy));
        EXPECT_EQ(j.score, e.vy);
        EXPECT_EQ(b[3].vx, e.vx_after);
        EXPECT_EQ(j.bal_tou, e.bal_tou);
        EXPECT_EQ(j.ammo[1], e.roquettes);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(j.arme[a], e.arme[a]) << a;
        EXPECT_EQ(c[11].py, -50);  // the message starts
        EXPECT_EQ(c[14].px, e.vy == 50 ? 0 : -250);
    }
}

TEST_F(Bonus, AutomaticFireTakenTwiceChangesNothingMore) {
    joueur j = aim(31, 103);
    b[3].vy = 50;
    for (int pass = 0; pass < 2; ++pass) {
        b[3].vx = 2;
        testbonus(&j, &b[3], c);
        EXPECT_EQ(j.arme[0], 1);
        EXPECT_EQ(c[14].px, 0);
        EXPECT_EQ(mscur.typcur, 1);
        EXPECT_EQ(mscur.decx, -17);
        EXPECT_EQ(mscur.decy, -11);
    }
    EXPECT_EQ(j.score, 100);
    EXPECT_EQ(j.bal_tou, 2);
}

TEST_F(Bonus, TheFlyerWorthOneScoresOnEveryClickAndNeverCounts) {
    b[0].vx = 2, b[0].vy = 1, b[0].px = 200, b[0].py = 26;
    joueur j = aim(201, 29);
    for (int click = 0; click < 3; ++click) {
        testbonus(&j, &b[0], c);
        movebonus(c, b, 3, sinus);
    }
    EXPECT_EQ(j.score, 3);
    EXPECT_EQ(j.bal_tou, 0);
    EXPECT_EQ(b[0].vx, 2);
}

TEST_F(Bonus, TheRewardComesOnceAfterFiftyHits) {
    joueur j = aim(0, 0);
    const struct {
        word bal_tou;
        word score;
    } pas[] = {{50, 0}, {51, 25}, {52, 25}, {80, 25}};
    for (auto p : pas) {
        j.bal_tou = p.bal_tou;
        recompense(&j, c, 50);
        banderoles(c);
        EXPECT_EQ(j.score, p.score) << p.bal_tou;
    }
    for (int i = 0; i < 300; ++i) banderoles(c);
    EXPECT_EQ(c[12].px, -201);
    EXPECT_EQ(c[13].px, -201);
    recompense(&j, c, 50);
    EXPECT_EQ(j.score, 25);
}

TEST_F(Bonus, TheBannersCrossInOppositeDirections) {
    c[12].px = -100, c[13].px = 319;
    banderoles(c);
    EXPECT_EQ(c[12].px, -98);
    EXPECT_EQ(c[13].px, 317);
    EXPECT_EQ(count_colour(vpage, 317, 96, 320, 100, 73), 3 * 4);  // clipped at the right edge
    int frames = 1;
    while (c[12].px != -201) banderoles(c), ++frames;
    EXPECT_EQ(frames, 210);  // -100 to past 319, 2 pixels a frame
}

TEST_F(Bonus, TheBonusMessageFallsFourRowsAFrameAndParks) {
    c[11].py = -50;
    int frames = 0;
    while (c[11].py != -200 && frames < 100) {
        const std::int16_t before = c[11].py;
        movebonus(c, b, 1, nullptr);
        if (c[11].py != -200) {
            EXPECT_EQ(c[11].py, before + 4);
        }
        ++frames;
    }
    EXPECT_EQ(frames, 63);
}

TEST_F(Bonus, Level1sDecorationWandersBetween140And276) {
    dos::srand(11);
    b[0].px = 140, b[0].py = 48, b[0].vx = 1;
    int trips = 0, returns = 0;
    for (int i = 0; i < 4000; ++i) {
        movebonus(c, b, 1, nullptr);
        ASSERT_GE(b[0].px, 140);
        ASSERT_LE(b[0].px, 276);
        if (b[0].px == 276 && b[0].vx == -1) {
            EXPECT_EQ(b[0].py, 14);
            ++trips;
        }
        if (b[0].px == 140 && b[0].vx == 1) {
            EXPECT_EQ(b[0].py, 48);
            ++returns;
        }
    }
    EXPECT_GT(trips, 1);
    EXPECT_GT(returns, 1);
}

TEST_F(Bonus, Level2sFlyerDropsItsBonusTheFrameAfterItIsHit) {
    dos::srand(5);
    b[3].px = 150, b[3].py = 20, b[3].vx = 2, b[3].vy = 15;
    joueur j = aim(151, 23);
    testbonus(&j, &b[3], c);
    ASSERT_EQ(b[3].vx, -30);
    movebonus(c, b, 2, sinus);
    EXPECT_EQ(b[3].vx, 1);
    EXPECT_EQ(b[4].vx, 2);
    // Placed at flyer + r10 - 5, + r10, then its first step of the fall.
    EXPECT_GE(b[4].px, b[3].px - 6);
    EXPECT_LE(b[4].px, b[3].px + 5);
    EXPECT_GE(b[4].py, b[3].py + 1);
    EXPECT_LE(b[4].py, b[3].py + 10);
    while (b[4].vx > 1) movebonus(c, b, 2, sinus);
    EXPECT_EQ(b[4].py, 200);
}

TEST_F(Bonus, Level4sPlaneIsHitOnItselfAndTakesItsBannerAlong) {
    dos::srand(2);
    replace(b[0], solid(28, 17, 30));
    replace(b[1], solid(28, 17, 31));
    b[0].px = 100, b[0].py = 20, b[0].vx = 2, b[0].vy = 10;
    typaff = 4;
    movebonus(c, b, 4, sinus);
    EXPECT_GT(count_colour(vpage, 126, 20, 132, 24, 34), 0);  // the banner behind it
    joueur j = aim(130, 23);                                  // on the banner
    testbonus(&j, &b[0], c);
    EXPECT_EQ(j.score, 0);
    j.x = 110;
    testbonus(&j, &b[0], c);
    EXPECT_EQ(j.score, 10);
    EXPECT_EQ(b[0].vx, 1);
    copyscreen(page[3], vpage);
    movebonus(c, b, 4, sinus);
    for (byte col : {30, 31, 34}) EXPECT_EQ(count_colour(vpage, 90, 15, 300, 40, col), 0) << int(col);
}

struct Draw {
    std::int16_t niveau;
    int object;
    std::int16_t vx;
    int draws_taken;
};

TEST_F(Bonus, AChanceThatHitsWhileAnObjectWaitsIsDrawnInEveryState) {
    // The level-3 flyer, the level-4 plane and flyer: one draw each per
    // frame, flying or frozen; nothing else of these frames draws.
    const Draw cases[] = {
        {3, 0, 0, 1}, {3, 0, 2, 1}, {4, 0, 0, 2}, {4, 0, 2, 2}, {4, 7, 2, 2},
    };
    for (const Draw& t : cases) {
        for (int i : {0, 5, 6, 7, 8, 16}) b[i].vx = 0;
        b[t.object].vx = t.vx;
        b[t.object].px = 100;
        EXPECT_EQ(draws_taken(4, [&] { movebonus(c, b, t.niveau, sinus); }), t.draws_taken)
            << "level " << t.niveau << ", bonus " << t.object << ", vx " << t.vx;
    }
}

TEST_F(Bonus, AffammoShowsNoRocketOutsideTheScreen) {
    spritetyp arme = solid(55, 26, 41), rocket = solid(9, 21, 40);
    const int fit = (320 - 9) / 14 + 1;
    for (std::int16_t nb : {-1, 0, 3, 22, 30, 200}) {
        copyscreen(page[3], vpage);
        affammo(0, 10, nb, arme, rocket);
        const int expected = std::clamp<int>(nb, 0, fit);
        EXPECT_EQ(count_colour(vpage, 0, 10, 55, 36, 41), 55 * 26) << nb;
        EXPECT_EQ(count_colour(vpage, 0, 41, 320, 62, 40), expected * 9 * 21) << nb;
        EXPECT_EQ(count_colour(vpage, 0, 62, 320, 200, 40), 0) << nb;
    }
    copyscreen(page[3], vpage);
    affammo(0, 10, 3, arme, rocket);
    for (int x : {0, 14, 28}) EXPECT_EQ(pixel(vpage, x, 41), 40) << x;
    EXPECT_EQ(pixel(vpage, 9, 41), 0);
    freesprite(&arme);
    freesprite(&rocket);
}

TEST_F(Bonus, TheBazookaHitsEveryMarmotNotYetHitOnceARocket) {
    spritetyp s[16]{};
    for (int i = 11; i <= 15; ++i) s[i] = solid(std::int16_t(8 * i - 72), std::int16_t(4 * i - 30), 1);
    marmotte mar[3] = {{10, 50, 50, 0, 0, 0}, {40, 40, 47, 9, 2, 2}, {80, 60, 70, 9, 4, 1}};
    joueur j = aim(160, 100);
    j.arme[1] = 1, j.ammo[1] = 2;
    std::int16_t bazouk = 0;
    tirbazooka(&j, mar, 3, s, &bazouk);
    EXPECT_EQ(j.score, 1 + 3);  // the one already hit does not count
    EXPECT_EQ(j.bal_tou, 2);
    EXPECT_EQ(j.ammo[1], 1);
    EXPECT_EQ(bazouk, 1);
    EXPECT_EQ(mar[0].typspr, 3);
    for (int i = 11; i <= 15; ++i) {
        EXPECT_EQ(s[i].px, 160 - s[i].dtx / 2);
        EXPECT_EQ(s[i].py, 100 - s[i].dty / 2);
    }
    // While the explosion runs, a shot costs nothing and hits nothing.
    mar[0].typspr = 0;
    tirbazooka(&j, mar, 3, s, &bazouk);
    EXPECT_EQ(j.ammo[1], 1);
    EXPECT_EQ(j.score, 4);
    // Without rockets the plain gun fires.
    bazouk = 0, j.ammo[1] = 0;
    tirbazooka(&j, mar, 3, s, &bazouk);
    EXPECT_EQ(bazouk, 0);
    EXPECT_EQ(j.score, 4);
    for (int i = 11; i <= 15; ++i) freesprite(&s[i]);
}

TEST_F(Bonus, TheShakeMovesTheShownPageByWholeRowsBelowTheCounter) {
    dos::srand(9);
    vpage = 16000;
    secousse(0);
    EXPECT_EQ(vpage, 16000);
    std::vector<bool> seen(5, false);
    for (int i = 0; i < 500; ++i) {
        vpage = 16000;
        secousse(5);
        const int d = vpage - 16000;
        ASSERT_EQ(d % 80, 0);
        ASSERT_GE(d, 0);
        ASSERT_LT(d / 80, 5);
        seen[d / 80] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(5, true));
}

}  // namespace
