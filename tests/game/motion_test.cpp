// Levels 2 to 4's moving objects stepped frame by frame over the frames where
// they change: entry, each step, exit. The linker hands every draw of the
// random generator to the test, which gives the values in order; once they
// are used up it answers 16384, where no chance hits and nothing drifts.
#include <deque>
#include <string>
#include <vector>

#include "game/bonus.h"
#include "game/leveldata.h"
#include "bonus_sprites.h"

namespace {

std::deque<int> tirs;

}  // namespace

// The linker's --wrap name, reserved or not.
extern "C" int __wrap__ZN3dos4randEv() {  // NOLINT(bugprone-reserved-identifier)
    if (tirs.empty()) return 16384;
    const int r = tirs.front();
    tirs.pop_front();
    return r;
}

namespace {

// The largest draws that still give a chance of 1 in n, and the next ones:
// r * n / 32768 is 0.
constexpr int sur5 = 6553, rate5 = 6554;
constexpr int sur250 = 131, rate250 = 132;
constexpr int sur500 = 65, rate500 = 66;
constexpr int sur1000 = 32, rate1000 = 33;
// hasard(n) at its ends, and hasard(3) - 1 = 0.
constexpr int bas = 0, haut = 32767, neutre = 16384;

constexpr std::int16_t attente = leveldata::etat::attente, actif = leveldata::etat::actif;

struct Boite {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last pixel; all 0 when nothing shows
    bool operator==(const Boite&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Boite& b) {
    return o << "[" << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1 << ")";
}

// The part of a w by h picture at (x, y) that lies on the screen.
Boite ecran(int x, int y, int w, int h) {
    Boite b{std::max(x, 0), std::max(y, 0), std::min(x + w, 320), std::min(y + h, 200)};
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return {};
    return b;
}

// Every object waits where it draws nothing from the generator and shows
// nothing: bonus i is a 4 by 4 picture in colour 30 + i, the message 16 by
// 24 in colour 71. In level 4 the plane's pictures (0 and 1) are 28 by 17,
// its banners (2 to 6) of widths 20, 26, 32, 38, 44.
class Mouvements : public BonusSprites {
protected:
    static constexpr int largeur_avion = 28;
    static int largeur_banderole(int t) { return 20 + 6 * (t - 2); }

    void SetUp() override {
        Jeu::SetUp();
        tirs.clear();
        ceau = 0, typeau = 0, typaff = 4;
        make_sprites(0, 0);
        replace(c[11], uni(16, 24, 71));
        c[11].px = 100, c[11].py = leveldata::gare;
        for (int k = 0; k < 32; ++k) sinus[k] = std::int16_t(100 - 6 * k);  // a different scale at each index
    }
    void avion() {
        for (int i = 0; i <= 6; ++i) {
            const std::int16_t w = i <= 1 ? largeur_avion : std::int16_t(largeur_banderole(i));
            replace(b[i], uni(w, i <= 1 ? 17 : 10, byte(30 + i)));
            b[i].px = 0, b[i].py = 100, b[i].vx = 0;
        }
    }
    // One frame of the level's objects on a cleared page, the generator
    // giving 'valeurs' first: each of them is taken.
    void image(std::int16_t niveau, std::vector<int> valeurs) {
        copyscreen(page[3], vpage);
        tirs.assign(valeurs.begin(), valeurs.end());
        movebonus(c, b, niveau, sinus);
        EXPECT_TRUE(tirs.empty()) << tirs.size() << " draws left over";
    }
    // Where colour col shows on the drawn page.
    static Boite vu(byte col) {
        Boite b{320, 200, 0, 0};
        bool rien = true;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixel(vpage, x, y) == col) {
                    rien = false;
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
                }
        return rien ? Boite{} : b;
    }
};

// One frame of one object: where it was, the draws, where it is, and whether
// it shows.
struct Pas {
    std::int16_t px, py, vx;
    std::vector<int> tirs;
    std::int16_t px_apres, py_apres, vx_apres;
    bool montre;
};

std::string nom(const Pas& p) {
    std::string s = "from " + std::to_string(p.px) + "," + std::to_string(p.py) + " vx " + std::to_string(p.vx) + " draws";
    for (int t : p.tirs) s += " " + std::to_string(t);
    return s;
}

TEST_F(Mouvements, Level2sFlyerWorth15GoesLeftDriftsBelowRow35AndComesBackFromTheRight) {
    // Its one draw on the screen is the drift; past the left edge first the
    // chance to come back, then the drift if it did not.
    const Pas cas[] = {
        {100, 20, actif, {bas}, 99, 19, actif, true},
        {100, 20, actif, {neutre}, 99, 20, actif, true},
        {100, 20, actif, {haut}, 99, 21, actif, true},
        {100, 34, actif, {haut}, 99, 35, actif, true},
        {100, 35, actif, {haut}, 99, 35, actif, true},  // never below row 35
        {100, 35, actif, {bas}, 99, 34, actif, true},
        {319, 10, actif, {neutre}, 318, 10, actif, true},  // two columns on the screen
        {0, 20, actif, {bas}, -1, 19, actif, true},       // still on the screen: no chance drawn
        {-1, 20, actif, {sur500}, 320, 10, actif, false},
        {-1, 20, actif, {rate500, bas}, -2, 19, actif, true},
        {-300, 20, attente, {sur500}, 320, 10, actif, false},  // a waiting flyer comes back too
        {200, 20, attente, {bas}, 199, 19, attente, false},    // and moves unseen
    };
    for (const Pas& p : cas) {
        SCOPED_TRACE(nom(p));
        b[3].px = p.px, b[3].py = p.py, b[3].vx = p.vx;
        image(2, p.tirs);
        EXPECT_EQ(b[3].px, p.px_apres);
        EXPECT_EQ(b[3].py, p.py_apres);
        EXPECT_EQ(b[3].vx, p.vx_apres);
        EXPECT_EQ(vu(33), p.montre ? ecran(p.px_apres, p.py_apres, 4, 4) : Boite{});
        EXPECT_EQ(b[4].vx, 0);  // nothing dropped
    }
}

TEST_F(Mouvements, Level2sFlyerHitDropsTheFallingBonusWithinTenPixelsAndHides) {
    // Drift of the flyer, the drop's x and y, then the drop's first fall.
    struct Lache {
        int dx, dy;
        std::int16_t px, py;
    };
    const Lache cas[] = {{bas, bas, 149 - 5, 20 + 1}, {haut, haut, 149 + 4, 20 + 9 + 1}, {neutre, neutre, 149, 25 + 1}};
    for (const Lache& l : cas) {
        SCOPED_TRACE(std::to_string(l.dx) + "," + std::to_string(l.dy));
        b[3].px = 150, b[3].py = 20, b[3].vx = leveldata::etat::lache;
        b[4].vx = attente;
        image(2, {neutre, l.dx, l.dy, neutre});
        EXPECT_EQ(b[3].vx, attente);
        EXPECT_EQ(vu(33), Boite{});
        EXPECT_EQ(b[4].vx, actif);
        EXPECT_EQ(b[4].px, l.px);
        EXPECT_EQ(b[4].py, l.py);
    }
    // The waiting flyer drops nothing more.
    image(2, {neutre, neutre});
    EXPECT_EQ(b[4].py, 26 + 1);
}

TEST_F(Mouvements, Level2sFallingBonusFallsARowAFrameDriftsAndStopsAtTheBottom) {
    // The flyer worth 15 takes the first draw of each frame.
    const Pas cas[] = {
        {100, 50, actif, {neutre, bas}, 99, 51, actif, false},
        {100, 50, actif, {neutre, neutre}, 100, 51, actif, false},
        {100, 50, actif, {neutre, haut}, 101, 51, actif, false},
        {100, 198, actif, {neutre, neutre}, 100, 199, actif, false},
        {100, 199, actif, {neutre, neutre}, 100, 200, attente, false},
        {100, 50, attente, {neutre}, 100, 50, attente, false},  // waiting: no fall, no draw
    };
    for (const Pas& p : cas) {
        SCOPED_TRACE(nom(p));
        b[3].px = 100, b[3].py = 20, b[3].vx = attente;
        b[4].px = p.px, b[4].py = p.py, b[4].vx = p.vx;
        image(2, p.tirs);
        EXPECT_EQ(b[4].px, p.px_apres);
        EXPECT_EQ(b[4].py, p.py_apres);
        EXPECT_EQ(b[4].vx, p.vx_apres);
    }
}

TEST_F(Mouvements, Level2sFlyerWorth10GoesRightRisingEveryEightPixelsAndWaitsPastTheEdge) {
    // After the flyer worth 15's drift.
    const Pas cas[] = {
        {100, 30, actif, {neutre}, 102, 30, actif, true},
        {102, 30, actif, {neutre}, 104, 29, actif, true},  // 104 is a multiple of 8
        {104, 29, actif, {neutre}, 106, 29, actif, true},
        {106, 29, actif, {neutre}, 108, 29, actif, true},  // a multiple of 4 only
        {316, 30, actif, {neutre}, 318, 30, actif, true},
        {318, 30, actif, {neutre}, 320, 29, attente, false},
        {320, 29, attente, {neutre, sur500}, -4, 40, actif, false},  // enters its own width left of the screen
        {320, 29, attente, {neutre, rate500}, 322, 29, attente, false},  // goes on unseen
        {-4, 40, actif, {neutre}, -2, 40, actif, true},
        {100, 30, attente, {neutre}, 102, 30, attente, false},  // a waiting one moves unseen
    };
    for (const Pas& p : cas) {
        SCOPED_TRACE(nom(p));
        b[3].px = 100, b[3].py = 20, b[3].vx = attente;
        b[5].px = p.px, b[5].py = p.py, b[5].vx = p.vx;
        image(2, p.tirs);
        EXPECT_EQ(b[5].px, p.px_apres);
        EXPECT_EQ(b[5].py, p.py_apres);
        EXPECT_EQ(b[5].vx, p.vx_apres);
        EXPECT_EQ(vu(35), p.montre ? ecran(p.px_apres, p.py_apres, 4, 4) : Boite{});
    }
}

TEST_F(Mouvements, Level3sCloudsDriftRightEachAtItsSpeedAndComeBackOneInFive) {
    struct Nuage {
        int i;
        Pas p;
    };
    const Nuage cas[] = {
        {1, {100, 60, actif, {}, 104, 60, actif, true}},
        {2, {100, 60, actif, {}, 103, 60, actif, true}},
        {3, {100, 60, actif, {}, 102, 60, actif, true}},
        {4, {100, 60, actif, {}, 101, 60, actif, true}},
        {1, {315, 60, actif, {}, 319, 60, actif, true}},
        {1, {316, 60, actif, {}, 320, 60, attente, false}},
        {4, {318, 60, actif, {}, 319, 60, actif, true}},
        {4, {319, 60, actif, {}, 320, 60, attente, false}},
        {2, {320, 60, attente, {sur5}, -4, 60, actif, false}},
        {2, {320, 60, attente, {rate5}, 323, 60, attente, false}},  // goes on unseen
        {3, {100, 60, attente, {}, 102, 60, attente, false}},
    };
    for (const Nuage& n : cas) {
        SCOPED_TRACE("cloud " + std::to_string(n.i) + " " + nom(n.p));
        for (int i = 1; i <= 4; ++i) b[i].px = 0, b[i].vx = 0;  // moving unseen, drawing nothing
        spritetyp& o = b[n.i];
        o.px = n.p.px, o.py = n.p.py, o.vx = n.p.vx;
        image(3, n.p.tirs);
        EXPECT_EQ(o.px, n.p.px_apres);
        EXPECT_EQ(o.vx, n.p.vx_apres);
        EXPECT_EQ(vu(byte(30 + n.i)), n.p.montre ? ecran(n.p.px_apres, 60, 4, 4) : Boite{});
    }
}

TEST_F(Mouvements, Level3sFlyerWorthOneEntersAtTheRightEdgeAndWaitsOncePastItsWidth) {
    // Its chance is drawn last in the frame, in every state.
    const Pas cas[] = {
        {100, 26, attente, {sur1000}, 319, 26, actif, false},  // not drawn in the frame it enters
        {100, 26, attente, {rate1000}, 100, 26, attente, false},
        {319, 26, actif, {neutre}, 318, 26, actif, true},
        {200, 26, actif, {bas}, 199, 26, actif, true},  // a chance while flying changes nothing
        {0, 26, actif, {neutre}, -1, 26, actif, true},
        {-4, 26, actif, {neutre}, -5, 26, actif, false},
        {-5, 26, actif, {neutre}, -6, 26, attente, false},
        {100, 26, 0, {sur1000}, 100, 26, 0, false},  // neither waiting nor flying
    };
    for (const Pas& p : cas) {
        SCOPED_TRACE(nom(p));
        for (int i = 1; i <= 4; ++i) b[i].px = 0, b[i].vx = 0;
        b[0].px = p.px, b[0].py = p.py, b[0].vx = p.vx;
        image(3, p.tirs);
        EXPECT_EQ(b[0].px, p.px_apres);
        EXPECT_EQ(b[0].vx, p.vx_apres);
        EXPECT_EQ(vu(30), p.montre ? ecran(p.px_apres, 26, 4, 4) : Boite{});
    }
}

TEST_F(Mouvements, Level4sPlaneEntersOneInTwoHundredFiftyWithOneOfFiveBanners) {
    struct Entree {
        std::int16_t vx;
        std::vector<int> tirs;
        std::int16_t vx_apres, px_apres;
        word typaff;
    };
    const Entree cas[] = {
        {attente, {sur250, bas}, actif, 319, 2},
        {attente, {sur250, 13107}, actif, 319, 3},
        {attente, {sur250, 13108}, actif, 319, 4},
        {attente, {sur250, haut}, actif, 319, 6},
        {attente, {rate250}, attente, 100, 9},
        {actif, {sur250}, actif, 98, 9},  // a chance while flying changes nothing
        {0, {sur250}, 0, 100, 9},
    };
    for (const Entree& e : cas) {
        SCOPED_TRACE(std::string("vx ") + std::to_string(e.vx) + ", first draw " + std::to_string(e.tirs[0]));
        avion();
        typaff = 9;  // none of the five
        b[0].px = 100, b[0].py = 20, b[0].vx = e.vx;
        image(4, e.tirs);
        EXPECT_EQ(b[0].vx, e.vx_apres);
        EXPECT_EQ(b[0].px, e.px_apres);
        EXPECT_EQ(typaff, e.typaff);
        if (e.vx != actif) {
            for (byte col = 30; col <= 36; ++col) EXPECT_EQ(vu(col), Boite{}) << "nothing shows: " << int(col);
        }
    }
}

TEST_F(Mouvements, Level4sPlaneShowsItsTwoPicturesInTurnAndTowsItsBannerTwoPixelsAFrame) {
    avion();
    b[0].px = 100, b[0].py = 20, b[0].vx = actif;
    typaff = 5;
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        image(4, {});
        const int x = 100 - 2 * f;
        const Boite avion = ecran(x, 20, largeur_avion, 17);
        EXPECT_EQ(vu(f % 2 ? 31 : 30), avion);  // the odd frames of the sky's counter show the second picture
        EXPECT_EQ(vu(f % 2 ? 30 : 31), Boite{});
        EXPECT_EQ(vu(35), ecran(x + largeur_avion, 20, largeur_banderole(5), 10));
        for (byte col : {32, 33, 34, 36}) EXPECT_EQ(vu(col), Boite{}) << int(col);
    }
}

TEST_F(Mouvements, Level4sPlaneWaitsOnceItAndItsBannerArePastTheLeftEdge) {
    avion();
    for (word t = 2; t <= 6; ++t) {
        const int bord = -(largeur_avion + largeur_banderole(t));
        for (int px : {bord + 2, bord + 1}) {
            SCOPED_TRACE("banner " + std::to_string(t) + " from " + std::to_string(px));
            typaff = t;
            b[0].px = std::int16_t(px), b[0].py = 20, b[0].vx = actif;
            image(4, {});
            EXPECT_EQ(b[0].px, px - 2);
            EXPECT_EQ(b[0].vx, px - 2 < bord ? attente : actif);
        }
    }
    // The last pixels of the banner as it goes.
    typaff = 2;
    b[0].px = -46, b[0].py = 20, b[0].vx = actif;
    image(4, {});
    EXPECT_EQ(vu(32), Boite{});
    b[0].px = -44, b[0].vx = actif;
    image(4, {});
    EXPECT_EQ(vu(32), ecran(-46 + largeur_avion, 20, largeur_banderole(2), 10));
}

TEST_F(Mouvements, Level4sFlyerEntersLeftOneInFiveHundredAndWaitsAtTheRightEdge) {
    // After the plane's chance.
    const Pas cas[] = {
        {100, 140, attente, {neutre, sur500}, -4, 140, actif, false},
        {100, 140, attente, {neutre, rate500}, 100, 140, attente, false},
        {-4, 140, actif, {neutre, neutre}, 0, 140, actif, true},
        {100, 140, actif, {neutre, bas}, 104, 140, actif, true},  // a chance while flying changes nothing
        {312, 140, actif, {neutre, neutre}, 316, 140, actif, true},
        {316, 140, actif, {neutre, neutre}, 320, 140, attente, false},
    };
    for (const Pas& p : cas) {
        SCOPED_TRACE(nom(p));
        b[7].px = p.px, b[7].py = p.py, b[7].vx = p.vx;
        image(4, p.tirs);
        EXPECT_EQ(b[7].px, p.px_apres);
        EXPECT_EQ(b[7].vx, p.vx_apres);
        EXPECT_EQ(vu(37), p.montre ? ecran(p.px_apres, 140, 4, 4) : Boite{});
    }
}

TEST_F(Mouvements, TheWaterAndTheSkyShowTheirNextPictureEvery25Frames) {
    struct Fond {
        std::int16_t niveau;
        int premier, x, y;
    };
    for (const Fond& f : {Fond{2, 0, 0, 76}, Fond{4, 8, 0, 0}}) {
        ceau = 0, typeau = 0;
        b[0].vx = 0;
        for (int image_n = 1; image_n <= 76; ++image_n) {
            SCOPED_TRACE("level " + std::to_string(f.niveau) + ", frame " + std::to_string(image_n));
            const int montre = image_n <= 25 ? 0 : image_n <= 50 ? 1 : image_n <= 75 ? 2 : 0;
            b[3].vx = attente;
            image(f.niveau, {});
            EXPECT_EQ(pixel(vpage, f.x + 1, f.y + 1), 30 + f.premier + montre);
        }
    }
}

TEST_F(Mouvements, TheBonusMessageTurnsOverOnceInThirtyOneFramesAtTheTableScales) {
    // Frame k of the turn shows the scale of index k + 1 of the table, the
    // last one that of index 0, around row 100.
    for (std::int16_t niveau : {2, 3}) {
        c[11].py = leveldata::gare, c[11].vy = 0;
        b[3].vx = attente;
        image(niveau, {});
        EXPECT_EQ(vu(71), Boite{}) << "no message before a hit";
        // Hits in frames 1, 34 (after the turn) and 41 (during it).
        int coup = 0;
        for (int k = 1; k <= 45; ++k) {
            SCOPED_TRACE("level " + std::to_string(niveau) + ", frame " + std::to_string(k));
            if (k == 1 || k == 34 || k == 41) c[11].py = leveldata::depart_message, coup = k;
            const int tour = k - coup + 1;
            image(niveau, {});
            if (tour > 31) {
                EXPECT_EQ(vu(71), Boite{});
                continue;
            }
            const std::int16_t s = sinus[tour < 31 ? tour + 1 : 0];
            const word ici = vpage;
            vpage = page[1];
            copyscreen(page[3], vpage);
            putspritescl(vpage, 100, std::int16_t(100 - s * 24 / 200), s, c[11]);
            const Boite attendue = vu(71);
            vpage = ici;
            ASSERT_NE(attendue, Boite{});
            EXPECT_EQ(vu(71), attendue) << "scale " << s;
        }
    }
}

}  // namespace
