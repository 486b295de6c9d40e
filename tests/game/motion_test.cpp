// Levels 2 to 4's moving objects stepped frame by frame over the frames where
// they change: entry, each step, exit. The linker hands every draw of the
// random generator to the test, which gives the values in order; once they
// are used up it answers 16384, where no chance hits and nothing drifts.
#include <deque>
#include <string>
#include <vector>

#include "bonus_sprites_test.h"
#include "game/bonus.h"
#include "game/leveldata.h"

namespace {

std::deque<int> draws;

}  // namespace

// The linker's --wrap name, reserved or not.
extern "C" int __wrap__ZN3dos4randEv() {  // NOLINT(bugprone-reserved-identifier)
    if (draws.empty()) return 16384;
    const int r = draws.front();
    draws.pop_front();
    return r;
}

namespace {

// The largest draws that still give a chance of 1 in n, and the next ones:
// r * n / 32768 is 0.
constexpr int hit5 = 6553, miss5 = 6554;
constexpr int hit250 = 131, miss250 = 132;
constexpr int hit500 = 65, miss500 = 66;
constexpr int hit1000 = 32, miss1000 = 33;
// chance(n) at its ends, and chance(3) - 1 = 0.
constexpr int low = 0, high = 32767, neutral = 16384;

constexpr std::int16_t attente = leveldata::etat::attente, actif = leveldata::etat::actif;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last pixel; all 0 when nothing shows
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "[" << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1 << ")";
}

// The part of a w by h picture at (x, y) that lies on the screen.
Box on_screen(int x, int y, int w, int h) {
    Box b{std::max(x, 0), std::max(y, 0), std::min(x + w, 320), std::min(y + h, 200)};
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return {};
    return b;
}

// One frame of one object: where it was, the draws, where it is, and whether
// it shows.
struct Step {
    std::int16_t px, py, vx;
    std::vector<int> draws;
    std::int16_t px_after, py_after, vx_after;
    bool shows;
};

// Every object waits where it draws nothing from the generator and shows
// nothing: bonus i is a 4 by 4 picture in colour 30 + i, the message 16 by
// 24 in colour 71. In level 4 the plane's pictures (0 and 1) are 28 by 17,
// its banners (2 to 6) of widths 20, 26, 32, 38, 44.
class Motion : public BonusSprites {
protected:
    static constexpr int plane_width = 28;
    static int banner_width(int t) { return 20 + 6 * (t - 2); }

    void SetUp() override {
        GameTest::SetUp();
        draws.clear();
        ceau = 0, typeau = 0, typaff = 4;
        make_sprites(0, 0);
        replace(c[11], solid(16, 24, 71));
        c[11].px = 100, c[11].py = leveldata::gare;
        for (int k = 0; k < 32; ++k) sinus[k] = std::int16_t(100 - 6 * k);  // a different scale at each index
    }
    void plane() {
        for (int i = 0; i <= 6; ++i) {
            const std::int16_t w = i <= 1 ? plane_width : std::int16_t(banner_width(i));
            replace(b[i], solid(w, i <= 1 ? 17 : 10, byte(30 + i)));
            b[i].px = 0, b[i].py = 100, b[i].vx = 0;
        }
    }
    // One frame of the level's objects on a cleared page, the generator
    // giving 'values' first: each of them is taken.
    void frame(std::int16_t niveau, std::vector<int> values) {
        copyscreen(page[3], vpage);
        draws.assign(values.begin(), values.end());
        movebonus(c, b, niveau, sinus);
        EXPECT_TRUE(draws.empty()) << draws.size() << " draws left over";
    }
    // Where colour col shows on the drawn page.
    static Box seen(byte col) {
        Box b{320, 200, 0, 0};
        bool nothing = true;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixel(vpage, x, y) == col) {
                    nothing = false;
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
                }
        return nothing ? Box{} : b;
    }
    // Object i (colour 30 + i) stepped from p through one frame of the level;
    // with 'drawn', where it shows.
    void step(std::int16_t level, int i, const Step& p, bool drawn = true) {
        b[i].px = p.px, b[i].py = p.py, b[i].vx = p.vx;
        frame(level, p.draws);
        EXPECT_EQ(b[i].px, p.px_after);
        EXPECT_EQ(b[i].py, p.py_after);
        EXPECT_EQ(b[i].vx, p.vx_after);
        if (drawn) {
            EXPECT_EQ(seen(byte(30 + i)), p.shows ? on_screen(p.px_after, p.py_after, 4, 4) : Box{});
        }
    }
};

std::string name(const Step& p) {
    std::string s = "from " + std::to_string(p.px) + "," + std::to_string(p.py) + " vx " + std::to_string(p.vx) +
                    " draws";
    for (int t : p.draws) s += " " + std::to_string(t);
    return s;
}

TEST_F(Motion, Level2sFlyerWorth15GoesLeftDriftsBelowRow35AndComesBackFromTheRight) {
    // Its one draw on the screen is the drift; past the left edge first the
    // chance to come back, then the drift if it did not.
    const Step cases[] = {
        {100, 20, actif, {low}, 99, 19, actif, true},
        {100, 20, actif, {neutral}, 99, 20, actif, true},
        {100, 20, actif, {high}, 99, 21, actif, true},
        {100, 34, actif, {high}, 99, 35, actif, true},
        {100, 35, actif, {high}, 99, 35, actif, true},  // never below row 35
        {100, 35, actif, {low}, 99, 34, actif, true},
        {319, 10, actif, {neutral}, 318, 10, actif, true},  // two columns on the screen
        {0, 20, actif, {low}, -1, 19, actif, true},         // still on the screen: no chance drawn
        {-1, 20, actif, {hit500}, 320, 10, actif, false},
        {-1, 20, actif, {miss500, low}, -2, 19, actif, true},
        {-300, 20, attente, {hit500}, 320, 10, actif, false},  // a waiting flyer comes back too
        {200, 20, attente, {low}, 199, 19, attente, false},    // and moves unseen
    };
    for (const Step& p : cases) {
        SCOPED_TRACE(name(p));
        step(2, 3, p);
        EXPECT_EQ(b[4].vx, 0);  // nothing dropped
    }
}

TEST_F(Motion, Level2sFlyerHitDropsTheFallingBonusWithinTenPixelsAndHides) {
    // Drift of the flyer, the drop's x and y, then the drop's first fall.
    struct Drop {
        int dx, dy;
        std::int16_t px, py;
    };
    const Drop cases[] = {
        {low, low, 149 - 5, 20 + 1}, {high, high, 149 + 4, 20 + 9 + 1}, {neutral, neutral, 149, 25 + 1}};
    for (const Drop& l : cases) {
        SCOPED_TRACE(std::to_string(l.dx) + "," + std::to_string(l.dy));
        b[3].px = 150, b[3].py = 20, b[3].vx = leveldata::etat::lache;
        b[4].vx = attente;
        frame(2, {neutral, l.dx, l.dy, neutral});
        EXPECT_EQ(b[3].vx, attente);
        EXPECT_EQ(seen(33), Box{});
        EXPECT_EQ(b[4].vx, actif);
        EXPECT_EQ(b[4].px, l.px);
        EXPECT_EQ(b[4].py, l.py);
    }
    // The waiting flyer drops nothing more.
    frame(2, {neutral, neutral});
    EXPECT_EQ(b[4].py, 26 + 1);
}

TEST_F(Motion, Level2sFallingBonusFallsARowAFrameDriftsAndStopsAtTheBottom) {
    // The flyer worth 15 takes the first draw of each frame.
    const Step cases[] = {
        {100, 50, actif, {neutral, low}, 99, 51, actif, false},
        {100, 50, actif, {neutral, neutral}, 100, 51, actif, false},
        {100, 50, actif, {neutral, high}, 101, 51, actif, false},
        {100, 198, actif, {neutral, neutral}, 100, 199, actif, false},
        {100, 199, actif, {neutral, neutral}, 100, 200, attente, false},
        {100, 50, attente, {neutral}, 100, 50, attente, false},  // waiting: no fall, no draw
    };
    for (const Step& p : cases) {
        SCOPED_TRACE(name(p));
        b[3].px = 100, b[3].py = 20, b[3].vx = attente;
        step(2, 4, p, false);
    }
}

TEST_F(Motion, Level2sFlyerWorth10GoesRightRisingEveryEightPixelsAndWaitsPastTheEdge) {
    // After the flyer worth 15's drift.
    const Step cases[] = {
        {100, 30, actif, {neutral}, 102, 30, actif, true},
        {102, 30, actif, {neutral}, 104, 29, actif, true},  // 104 is a multiple of 8
        {104, 29, actif, {neutral}, 106, 29, actif, true},
        {106, 29, actif, {neutral}, 108, 29, actif, true},  // a multiple of 4 only
        {316, 30, actif, {neutral}, 318, 30, actif, true},
        {318, 30, actif, {neutral}, 320, 29, attente, false},
        {320, 29, attente, {neutral, hit500}, -4, 40, actif, false},      // enters its own width left of the screen
        {320, 29, attente, {neutral, miss500}, 322, 29, attente, false},  // goes on unseen
        {-4, 40, actif, {neutral}, -2, 40, actif, true},
        {100, 30, attente, {neutral}, 102, 30, attente, false},  // a waiting one moves unseen
    };
    for (const Step& p : cases) {
        SCOPED_TRACE(name(p));
        b[3].px = 100, b[3].py = 20, b[3].vx = attente;
        step(2, 5, p);
    }
}

TEST_F(Motion, Level3sCloudsDriftRightEachAtItsSpeedAndComeBackOneInFive) {
    struct Cloud {
        int i;
        Step p;
    };
    const Cloud cases[] = {
        {1, {100, 60, actif, {}, 104, 60, actif, true}},
        {2, {100, 60, actif, {}, 103, 60, actif, true}},
        {3, {100, 60, actif, {}, 102, 60, actif, true}},
        {4, {100, 60, actif, {}, 101, 60, actif, true}},
        {1, {315, 60, actif, {}, 319, 60, actif, true}},
        {1, {316, 60, actif, {}, 320, 60, attente, false}},
        {4, {318, 60, actif, {}, 319, 60, actif, true}},
        {4, {319, 60, actif, {}, 320, 60, attente, false}},
        {2, {320, 60, attente, {hit5}, -4, 60, actif, false}},
        {2, {320, 60, attente, {miss5}, 323, 60, attente, false}},  // goes on unseen
        {3, {100, 60, attente, {}, 102, 60, attente, false}},
    };
    for (const Cloud& n : cases) {
        SCOPED_TRACE("cloud " + std::to_string(n.i) + " " + name(n.p));
        for (int i = 1; i <= 4; ++i) b[i].px = 0, b[i].vx = 0;  // moving unseen, drawing nothing
        step(3, n.i, n.p);
    }
}

TEST_F(Motion, Level3sFlyerWorthOneEntersAtTheRightEdgeAndWaitsOncePastItsWidth) {
    // Its chance is drawn last in the frame, in every state.
    const Step cases[] = {
        {100, 26, attente, {hit1000}, 319, 26, actif, false},  // not drawn in the frame it enters
        {100, 26, attente, {miss1000}, 100, 26, attente, false},
        {319, 26, actif, {neutral}, 318, 26, actif, true},
        {200, 26, actif, {low}, 199, 26, actif, true},  // a chance while flying changes nothing
        {0, 26, actif, {neutral}, -1, 26, actif, true},
        {-4, 26, actif, {neutral}, -5, 26, actif, false},
        {-5, 26, actif, {neutral}, -6, 26, attente, false},
        {100, 26, 0, {hit1000}, 100, 26, 0, false},  // neither waiting nor flying
    };
    for (const Step& p : cases) {
        SCOPED_TRACE(name(p));
        for (int i = 1; i <= 4; ++i) b[i].px = 0, b[i].vx = 0;
        step(3, 0, p);
    }
}

TEST_F(Motion, Level4sPlaneEntersOneInTwoHundredFiftyWithOneOfFiveBanners) {
    struct Entry {
        std::int16_t vx;
        std::vector<int> draws;
        std::int16_t vx_after, px_after;
        word typaff;
    };
    const Entry cases[] = {
        {attente, {hit250, low}, actif, 319, 2},
        {attente, {hit250, 13107}, actif, 319, 3},
        {attente, {hit250, 13108}, actif, 319, 4},
        {attente, {hit250, high}, actif, 319, 6},
        {attente, {miss250}, attente, 100, 9},
        {actif, {hit250}, actif, 98, 9},  // a chance while flying changes nothing
        {0, {hit250}, 0, 100, 9},
    };
    for (const Entry& e : cases) {
        SCOPED_TRACE(std::string("vx ") + std::to_string(e.vx) + ", first draw " + std::to_string(e.draws[0]));
        plane();
        typaff = 9;  // none of the five
        b[0].px = 100, b[0].py = 20, b[0].vx = e.vx;
        frame(4, e.draws);
        EXPECT_EQ(b[0].vx, e.vx_after);
        EXPECT_EQ(b[0].px, e.px_after);
        EXPECT_EQ(typaff, e.typaff);
        if (e.vx != actif) {
            for (byte col = 30; col <= 36; ++col) EXPECT_EQ(seen(col), Box{}) << "nothing shows: " << int(col);
        }
    }
}

TEST_F(Motion, Level4sPlaneShowsItsTwoPicturesInTurnAndTowsItsBannerTwoPixelsAFrame) {
    plane();
    b[0].px = 100, b[0].py = 20, b[0].vx = actif;
    typaff = 5;
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame(4, {});
        const int x = 100 - 2 * f;
        const Box plane_box = on_screen(x, 20, plane_width, 17);
        EXPECT_EQ(seen(f % 2 ? 31 : 30), plane_box);  // the odd frames of the sky's counter show the second picture
        EXPECT_EQ(seen(f % 2 ? 30 : 31), Box{});
        EXPECT_EQ(seen(35), on_screen(x + plane_width, 20, banner_width(5), 10));
        for (byte col : {32, 33, 34, 36}) EXPECT_EQ(seen(col), Box{}) << int(col);
    }
}

TEST_F(Motion, Level4sPlaneWaitsOnceItAndItsBannerArePastTheLeftEdge) {
    plane();
    for (word t = 2; t <= 6; ++t) {
        const int edge = -(plane_width + banner_width(t));
        for (int px : {edge + 2, edge + 1}) {
            SCOPED_TRACE("banner " + std::to_string(t) + " from " + std::to_string(px));
            typaff = t;
            b[0].px = std::int16_t(px), b[0].py = 20, b[0].vx = actif;
            frame(4, {});
            EXPECT_EQ(b[0].px, px - 2);
            EXPECT_EQ(b[0].vx, px - 2 < edge ? attente : actif);
        }
    }
    // The last pixels of the banner as it goes.
    typaff = 2;
    b[0].px = -46, b[0].py = 20, b[0].vx = actif;
    frame(4, {});
    EXPECT_EQ(seen(32), Box{});
    b[0].px = -44, b[0].vx = actif;
    frame(4, {});
    EXPECT_EQ(seen(32), on_screen(-46 + plane_width, 20, banner_width(2), 10));
}

TEST_F(Motion, Level4sFlyerEntersLeftOneInFiveHundredAndWaitsAtTheRightEdge) {
    // After the plane's chance.
    const Step cases[] = {
        {100, 140, attente, {neutral, hit500}, -4, 140, actif, false},
        {100, 140, attente, {neutral, miss500}, 100, 140, attente, false},
        {-4, 140, actif, {neutral, neutral}, 0, 140, actif, true},
        {100, 140, actif, {neutral, low}, 104, 140, actif, true},  // a chance while flying changes nothing
        {312, 140, actif, {neutral, neutral}, 316, 140, actif, true},
        {316, 140, actif, {neutral, neutral}, 320, 140, attente, false},
    };
    for (const Step& p : cases) {
        SCOPED_TRACE(name(p));
        step(4, 7, p);
    }
}

TEST_F(Motion, TheWaterAndTheSkyShowTheirNextPictureEvery25Frames) {
    struct Backdrop {
        std::int16_t niveau;
        int first, x, y;
    };
    for (const Backdrop& f : {Backdrop{2, 0, 0, 76}, Backdrop{4, 8, 0, 0}}) {
        ceau = 0, typeau = 0;
        b[0].vx = 0;
        for (int frame_n = 1; frame_n <= 76; ++frame_n) {
            SCOPED_TRACE("level " + std::to_string(f.niveau) + ", frame " + std::to_string(frame_n));
            const int shows = frame_n <= 25 ? 0 : frame_n <= 50 ? 1 : frame_n <= 75 ? 2 : 0;
            b[3].vx = attente;
            frame(f.niveau, {});
            EXPECT_EQ(pixel(vpage, f.x + 1, f.y + 1), 30 + f.first + shows);
        }
    }
}

TEST_F(Motion, TheBonusMessageTurnsOverOnceInThirtyOneFramesAtTheTableScales) {
    // Frame k of the turn shows the scale of index k + 1 of the table, the
    // last one that of index 0, around row 100.
    for (std::int16_t niveau : {2, 3}) {
        c[11].py = leveldata::gare, c[11].vy = 0;
        b[3].vx = attente;
        frame(niveau, {});
        EXPECT_EQ(seen(71), Box{}) << "no message before a hit";
        // Hits in frames 1, 34 (after the turn) and 41 (during it).
        int struck_at = 0;
        for (int k = 1; k <= 45; ++k) {
            SCOPED_TRACE("level " + std::to_string(niveau) + ", frame " + std::to_string(k));
            if (k == 1 || k == 34 || k == 41) c[11].py = leveldata::depart_message, struck_at = k;
            const int turn = k - struck_at + 1;
            frame(niveau, {});
            if (turn > 31) {
                EXPECT_EQ(seen(71), Box{});
                continue;
            }
            const std::int16_t s = sinus[turn < 31 ? turn + 1 : 0];
            const word here = vpage;
            vpage = page[1];
            copyscreen(page[3], vpage);
            putspritescl(vpage, 100, std::int16_t(100 - s * 24 / 200), s, c[11]);
            const Box expected = seen(71);
            vpage = here;
            ASSERT_NE(expected, Box{});
            EXPECT_EQ(seen(71), expected) << "scale " << s;
        }
    }
}

}  // namespace
