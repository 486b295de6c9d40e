// Levels 2, 3 and 4 frame by frame: the reward, the bazooka, the magic, the
// flyers and the plane, as a shot in a frame of the level plays them.
#include <set>

#include "game/bonus.h"
#include "pc/ports.h"
#include "scene_test.h"

namespace {

using namespace leveldata;

// Hits nothing in any level: below the marmots' reach, beside every bonus.
constexpr int empty_x = 315, empty_y = 195;

template <class S>
void reward_after(word seuil) {
    for (const word hits : {word(seuil - 1), seuil, word(seuil + 1)}) {
        SceneRig<S> b(100);
        b.n.j1.bal_tou = hits;
        b.image(empty_x, empty_y);
        EXPECT_EQ(b.n.j1.score, hits > seuil ? 125 : 100) << "level " << S::table.numero << ", " << hits << " hits";
        // Once only.
        for (int i = 0; i < 300; ++i) b.image(empty_x, empty_y);
        EXPECT_EQ(b.n.j1.score, hits > seuil ? 125 : 100);
    }
}

TEST(Niveaux, TheRewardNeeds76HitsInLevel2_61InLevel3_51InLevel4) {
    reward_after<scene2>(75);
    reward_after<scene3>(60);
    reward_after<scene4>(50);
}

TEST(Niveaux, TheSetUpGoesOnFromTheScoreItIsGiven) {
    SceneRig<scene3> b(4321);
    EXPECT_EQ(b.n.j1.score, 4321);
    EXPECT_EQ(b.n.j1.bal_tou, 0);
    b.image(empty_x, empty_y);
    EXPECT_EQ(b.heard(), std::vector<int>{0});  // the music
}

// Marmot 0 in its hole, 1 standing up, 2 already hit, the others in their
// holes: the bazooka scores every one not yet hit.
template <class S>
int prepare_marmots(S& n) {
    n.mar[1].t = 10, n.mar[1].y = std::int16_t(n.mar[1].cache - 8);
    n.mar[2].t = 10, n.mar[2].typspr = byte(n.mar[2].sprbase + 3);
    int points = 0;
    for (const marmotte& m : n.mar)
        if (m.typspr < 3) points += m.typspr + 1;
    return points;
}

template <class S>
void bazooka() {
    SCOPED_TRACE("level " + std::to_string(S::table.numero));
    SceneRig<S> b(100);
    b.image(empty_x, empty_y);
    b.heard();
    b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 5;
    const int points = prepare_marmots(b.n);
    b.image(200, 60, left_button);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.n.j1.bal_tou, word(S::nbmar - 1));
    EXPECT_EQ(b.n.j1.ammo[1], 4);
    EXPECT_NE(b.n.bazouk, 0);
    for (const marmotte& m : b.n.mar) EXPECT_GE(m.typspr, 3);
    // Its own sound, neither the plain shot's nor a squeak per marmot.
    EXPECT_EQ(b.heard(), std::vector<int>{3});
    for (int i = 11; i <= 15; ++i) {
        EXPECT_EQ(b.n.bonus[i].px, 200 - b.n.bonus[i].dtx / 2);
        EXPECT_EQ(b.n.bonus[i].py, 60 - b.n.bonus[i].dty / 2);
    }
    // A shot while it explodes: the plain gun, no rocket, no marmot.
    b.image(empty_x, empty_y);
    for (marmotte& m : b.n.mar) m.typspr = m.sprbase, m.t = 5;
    ASSERT_NE(b.n.bazouk, 0);
    b.image(200, 60, left_button);
    EXPECT_EQ(b.n.j1.ammo[1], 4);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.heard(), std::vector<int>{2});
    // The explosion ends after its five pictures; the next shot fires again.
    int frames_run = 2;
    while (b.n.bazouk != 0 && frames_run < 20) b.image(empty_x, empty_y), ++frames_run;
    EXPECT_GE(frames_run, 9);
    EXPECT_LE(frames_run, 10);
    b.image(200, 60, left_button);
    EXPECT_EQ(b.n.j1.ammo[1], 3);
}

TEST(Niveaux, TheBazookaScoresEveryMarmotNotYetHitAndPlaysItsOwnSound) {
    bazooka<scene2>();
    bazooka<scene4>();
}

template <class S>
void without_rockets() {
    SCOPED_TRACE("level " + std::to_string(S::table.numero));
    SceneRig<S> b(100);
    namespace hud = hud_index;
    b.image(empty_x, empty_y);
    EXPECT_FALSE(shows(b.n.chiffre[hud::arme], 0, 10));
    b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 1;
    b.image(empty_x, empty_y);
    EXPECT_TRUE(shows(b.n.chiffre[hud::arme], 0, 10));
    EXPECT_TRUE(shows(b.n.chiffre[hud::munition], 0, 41));
    b.n.j1.ammo[1] = 0;
    b.image(empty_x, empty_y);
    EXPECT_TRUE(shows(b.n.chiffre[hud::arme], 0, 10));
    EXPECT_FALSE(shows(b.n.chiffre[hud::munition], 0, 41));
    b.heard();
    b.image(empty_x, empty_y, left_button);
    EXPECT_EQ(b.n.bazouk, 0);
    EXPECT_EQ(b.heard(), std::vector<int>{2});
}

TEST(Niveaux, WithoutRocketsTheBazookaIsShownAndThePlainGunFires) {
    without_rockets<scene2>();
    without_rockets<scene4>();
}

// Rows between the start the card shows from and the start of its page.
int shaken_rows() {
    outp(0x3D4, 0x0C);
    const int high = inp(0x3D5);
    outp(0x3D4, 0x0D);
    return ((high << 8 | inp(0x3D5)) % 16000) / 80;
}

TEST(Niveaux, TheShownPageShakesByFewerRowsThanTheExplosionsCounterWhileItRuns) {
    for (auto niveau : {2, 4}) {
        auto attempt = [](auto& b) {
            b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 5;
            b.image(160, 100, left_button);
            std::set<int> rows_seen;
            while (b.n.bazouk != 0) {
                b.image(empty_x, empty_y);
                const int k = shaken_rows();
                // The counter the frame ends with; none once it is over.
                EXPECT_LT(k, std::max<int>(b.n.bazouk, 1));
                rows_seen.insert(k);
            }
            EXPECT_GE(rows_seen.size(), 3u);
            b.image(empty_x, empty_y);
            EXPECT_EQ(shaken_rows(), 0);
        };
        if (niveau == 2) {
            SceneRig<scene2> b(0);
            attempt(b);
        } else {
            SceneRig<scene4> b(0);
            attempt(b);
        }
    }
}

// ---- level 3, the magic ----

TEST(Niveaux, TheMagicStrikesEveryMarmotOnceAndIsUsedUp) {
    SceneRig<scene3> b(100);
    b.image(empty_x, empty_y);
    b.heard();
    b.n.j1.arme[2] = 1;
    const int points = prepare_marmots(b.n);
    b.image(empty_x, empty_y, left_button);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.n.j1.bal_tou, 4);
    EXPECT_EQ(b.n.j1.arme[2], 0);
    EXPECT_NE(b.n.magie, 0);
    EXPECT_EQ(b.heard(), std::vector<int>{3});
    // The next shot is a plain one.
    b.image(empty_x, empty_y);
    for (marmotte& m : b.n.mar) m.typspr = m.sprbase, m.t = 0;
    b.image(empty_x, empty_y, left_button);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.heard(), std::vector<int>{2});
}

TEST(Niveaux, TheMagicBonusGivesTheMagicAgainAndTheSameShotFiresIt) {
    SceneRig<scene3> b(100);
    spritetyp& m = b.n.bonus[6];  // 5 by 5 at 217, 50, worth 60
    for (int pass = 0; pass < 2; ++pass) {
        while (b.n.magie != 0) b.image(empty_x, empty_y);
        m.vx = etat::actif;
        const word before = b.n.j1.score;
        b.image(219, 54, left_button);
        EXPECT_GE(b.n.j1.score, before + 60);
        EXPECT_EQ(b.n.j1.arme[2], 0);
        EXPECT_NE(b.n.magie, 0);
        b.image(empty_x, empty_y);
    }
}

// Level 3 with lightning of a colour no picture of the level uses, and a
// host that notes at every retrace whether the picture it presents shows
// lightning and whether the colours are turned.
class Storm : public Recorder {
public:
    void retrace(std::uint64_t) override {
        if (!bench) return;
        const std::vector<byte> e = on_screen();
        const bool lightning = std::count(e.begin(), e.end(), colour) > 500;
        retraces.push_back({lightning, bench->inverted(), bench->normal(), bench->n.nbimage});
    }
    struct Retrace {
        bool lightning, inverted, normal;
        word frame;  // the frame running: a page may be presented at two retraces
    };
    std::vector<Retrace> retraces;
    SceneRig<scene3>* bench = nullptr;
    byte colour = 0;
};

byte absent_colour() {
    std::vector<bool> taken(256, false);
    for (const char* f : {"ecran03.pcx", "sprite03.pcx", "decor03.pcx", "score03.pcx", "mouse03.pcx"}) {
        loadpcx((std::string("..\\pcx\\") + f).c_str());
        for (byte v : vscreen) taken[v] = true;
    }
    for (int c = 254; c > 0; --c)
        if (!taken[c]) return byte(c);
    ADD_FAILURE() << "every colour is taken";
    return 0;
}

struct Lightning {
    Storm host;
    SceneRig<scene3> b{100, &host};
    Lightning() {
        host.colour = absent_colour();
        for (int i = 9; i <= 13; ++i) {
            const spritetyp e = b.n.bonus[i];
            freesprite(&b.n.bonus[i]);
            b.n.bonus[i] = solid(e.dtx, e.dty, host.colour);
        }
        setpal(b.original.data());  // the sheets read bring their palettes
        b.image(empty_x, empty_y);
        host.bench = &b;
    }
    // Frames run until the lightning is over.
    int to_the_end(const std::function<void(int)>& each) {
        int k = 0;
        while (b.n.magie != 0 && k < 1000) each(k++);
        b.image(empty_x, empty_y);
        b.image(empty_x, empty_y);
        return k;
    }
    int frames_with_lightning() const {
        std::set<word> frames;
        for (const Storm::Retrace& v : host.retraces)
            if (v.lightning) frames.insert(v.frame);
        return int(frames.size());
    }
    // Every presented picture with lightning has its colours turned, every
    // other one the colours of the set-up.
    void exactly() const {
        for (std::size_t i = 0; i < host.retraces.size(); ++i) {
            const Storm::Retrace& v = host.retraces[i];
            EXPECT_EQ(v.lightning, v.inverted) << "retrace " << i;
            EXPECT_EQ(!v.lightning, v.normal) << "retrace " << i;
        }
    }
};

TEST(Niveaux, LightningShows106FramesAndPlainShotsNeitherRestartNorLengthenIt) {
    Lightning e;
    e.b.n.j1.arme[2] = 1;
    e.b.image(empty_x, empty_y, left_button);
    e.b.heard();
    int plains = 0;
    const int k = e.to_the_end([&](int k) {
        const bool fire = k % 10 == 5;
        plains += fire;
        e.b.image(empty_x, empty_y, fire ? left_button : 0);
    });
    EXPECT_EQ(k, 105);  // and the frame of the shot
    EXPECT_EQ(e.frames_with_lightning(), 106);
    EXPECT_EQ(starts(e.host.played, 2, 0), plains);
    e.exactly();
}

TEST(Niveaux, ASecondMagicDuringTheLightningStartsItOverWithTheColoursStillTurned) {
    Lightning e;
    e.b.n.j1.arme[2] = 1;
    e.b.image(empty_x, empty_y, left_button);
    e.to_the_end([&](int k) {
        if (k == 49) e.b.n.j1.arme[2] = 1;
        e.b.image(empty_x, empty_y, k == 49 ? left_button : 0);
    });
    EXPECT_EQ(e.frames_with_lightning(), 50 + 106);
    e.exactly();
}

TEST(Niveaux, EachLightningFrameLasts20MsMore) {
    Lightning e;
    e.b.image(empty_x, empty_y);
    const std::uint64_t t0 = pc::now_ns();
    for (int i = 0; i < 20; ++i) e.b.image(empty_x, empty_y);
    const std::uint64_t without = pc::now_ns() - t0;
    e.b.n.j1.arme[2] = 1;
    e.b.image(empty_x, empty_y, left_button);
    const std::uint64_t t1 = pc::now_ns();
    for (int i = 0; i < 20; ++i) e.b.image(empty_x, empty_y);
    const std::uint64_t with = pc::now_ns() - t1;
    // A 20 ms wait ends two retraces later instead of one.
    EXPECT_NEAR(double(with - without) / 20 / 1e6, 14.3, 1.5);
}

TEST(Niveaux, TheFlyerWorthOneScoresOnEveryClickAndNeverCountsForTheReward) {
    SceneRig<scene3> b(100);
    spritetyp& f = b.n.bonus[0];
    f.vx = etat::actif, f.px = 250;
    for (int click = 0; click < 5; ++click) b.click(f.px + 10, f.py + 8);
    EXPECT_EQ(b.n.j1.score, 105);
    EXPECT_EQ(b.n.j1.bal_tou, 0);
    EXPECT_EQ(f.vx, etat::actif);
}

// ---- level 2's flyer and its gift, level 4's plane ----

TEST(Niveaux, TheFlyerWorth15DropsTheBonusWorth25NearItInTheNextFrame) {
    SceneRig<scene2> b(100);
    spritetyp &f = b.n.bonus[3], &c = b.n.bonus[4];
    f.vx = etat::actif, f.px = 150, f.py = 20;
    b.image(155, 30, left_button);  // it moves first: still inside its box
    EXPECT_EQ(b.n.j1.score, 115);
    EXPECT_EQ(f.vx, etat::lache);
    b.image(empty_x, empty_y);
    EXPECT_EQ(f.vx, etat::attente);
    ASSERT_EQ(c.vx, etat::actif);
    EXPECT_LE(std::abs(c.px - f.px), 7);
    EXPECT_GE(c.py - f.py, 1);
    EXPECT_LE(c.py - f.py, 10);
    EXPECT_TRUE(shows(c, c.px, c.py));
    // It falls in front of the scenery until it is shot.
    for (int i = 0; i < 60; ++i) b.image(empty_x, empty_y);
    EXPECT_TRUE(shows(c, c.px, c.py));
    b.image(c.px + 4, c.py + 8, left_button);
    EXPECT_EQ(b.n.j1.score, 140);
    EXPECT_EQ(c.vx, etat::attente);
}

TEST(Niveaux, OnlyThePlaneIsHitNotItsBannerAndTheHitRemovesBoth) {
    SceneRig<scene4> b(100);
    spritetyp& a = b.n.bonus[0];
    a.vx = etat::actif, a.px = 40;  // the banner clear of the score
    typaff = 3;
    b.image(empty_x, empty_y);
    const spritetyp& banner = b.n.bonus[3];
    EXPECT_TRUE(shows(banner, a.px + a.dtx, a.py));
    b.click(a.px + a.dtx + 20, a.py + 6);  // on the banner
    EXPECT_EQ(b.n.j1.score, 100);
    EXPECT_EQ(a.vx, etat::actif);
    b.image(a.px + 10, a.py + 6, left_button);
    EXPECT_EQ(b.n.j1.score, 110);
    b.image(empty_x, empty_y);
    EXPECT_FALSE(shows(banner, a.px + a.dtx, a.py));
    EXPECT_FALSE(shows(b.n.bonus[0], a.px, a.py));
    EXPECT_FALSE(shows(b.n.bonus[1], a.px, a.py));
}

}  // namespace
