// Levels 2, 3 and 4 frame by frame: the reward, the bazooka, the magic, the
// flyers and the plane, as a shot in a frame of the level plays them.
#include <set>

#include "game/bonus.h"
#include "pc/ports.h"
#include "scene_test.h"

namespace {

using namespace leveldata;

// Hits nothing in any level: below the marmots' reach, beside every bonus.
constexpr int vide_x = 315, vide_y = 195;

template <class S>
void recompense_apres(word seuil) {
    for (const word hits : {word(seuil - 1), seuil, word(seuil + 1)}) {
        Banc<S> b(100);
        b.n.j1.bal_tou = hits;
        b.image(vide_x, vide_y);
        EXPECT_EQ(b.n.j1.score, hits > seuil ? 125 : 100) << "level " << S::table.numero << ", " << hits << " hits";
        // Once only.
        for (int i = 0; i < 300; ++i) b.image(vide_x, vide_y);
        EXPECT_EQ(b.n.j1.score, hits > seuil ? 125 : 100);
    }
}

TEST(Niveaux, TheRewardNeeds76HitsInLevel2_61InLevel3_51InLevel4) {
    recompense_apres<scene2>(75);
    recompense_apres<scene3>(60);
    recompense_apres<scene4>(50);
}

TEST(Niveaux, TheSetUpGoesOnFromTheScoreItIsGiven) {
    Banc<scene3> b(4321);
    EXPECT_EQ(b.n.j1.score, 4321);
    EXPECT_EQ(b.n.j1.bal_tou, 0);
    b.image(vide_x, vide_y);
    EXPECT_EQ(b.entendus(), std::vector<int>{0});  // the music
}

// Marmot 0 in its hole, 1 standing up, 2 already hit, the others in their
// holes: the bazooka scores every one not yet hit.
template <class S>
int prepare_marmottes(S& n) {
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
    Banc<S> b(100);
    b.image(vide_x, vide_y);
    b.entendus();
    b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 5;
    const int points = prepare_marmottes(b.n);
    b.image(200, 60, gauche);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.n.j1.bal_tou, word(S::nbmar - 1));
    EXPECT_EQ(b.n.j1.ammo[1], 4);
    EXPECT_NE(b.n.bazouk, 0);
    for (const marmotte& m : b.n.mar) EXPECT_GE(m.typspr, 3);
    // Its own sound, neither the plain shot's nor a squeak per marmot.
    EXPECT_EQ(b.entendus(), std::vector<int>{3});
    for (int i = 11; i <= 15; ++i) {
        EXPECT_EQ(b.n.bonus[i].px, 200 - b.n.bonus[i].dtx / 2);
        EXPECT_EQ(b.n.bonus[i].py, 60 - b.n.bonus[i].dty / 2);
    }
    // A shot while it explodes: the plain gun, no rocket, no marmot.
    b.image(vide_x, vide_y);
    for (marmotte& m : b.n.mar) m.typspr = m.sprbase, m.t = 5;
    ASSERT_NE(b.n.bazouk, 0);
    b.image(200, 60, gauche);
    EXPECT_EQ(b.n.j1.ammo[1], 4);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.entendus(), std::vector<int>{2});
    // The explosion ends after its five pictures; the next shot fires again.
    int images = 2;
    while (b.n.bazouk != 0 && images < 20) b.image(vide_x, vide_y), ++images;
    EXPECT_GE(images, 9);
    EXPECT_LE(images, 10);
    b.image(200, 60, gauche);
    EXPECT_EQ(b.n.j1.ammo[1], 3);
}

TEST(Niveaux, TheBazookaScoresEveryMarmotNotYetHitAndPlaysItsOwnSound) {
    bazooka<scene2>();
    bazooka<scene4>();
}

template <class S>
void sans_roquettes() {
    SCOPED_TRACE("level " + std::to_string(S::table.numero));
    Banc<S> b(100);
    namespace hud = hud_index;
    b.image(vide_x, vide_y);
    EXPECT_FALSE(montre(b.n.chiffre[hud::arme], 0, 10));
    b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 1;
    b.image(vide_x, vide_y);
    EXPECT_TRUE(montre(b.n.chiffre[hud::arme], 0, 10));
    EXPECT_TRUE(montre(b.n.chiffre[hud::munition], 0, 41));
    b.n.j1.ammo[1] = 0;
    b.image(vide_x, vide_y);
    EXPECT_TRUE(montre(b.n.chiffre[hud::arme], 0, 10));
    EXPECT_FALSE(montre(b.n.chiffre[hud::munition], 0, 41));
    b.entendus();
    b.image(vide_x, vide_y, gauche);
    EXPECT_EQ(b.n.bazouk, 0);
    EXPECT_EQ(b.entendus(), std::vector<int>{2});
}

TEST(Niveaux, WithoutRocketsTheBazookaIsShownAndThePlainGunFires) {
    sans_roquettes<scene2>();
    sans_roquettes<scene4>();
}

// Rows between the start the card shows from and the start of its page.
int rangs_secoues() {
    outp(0x3D4, 0x0C);
    const int haut = inp(0x3D5);
    outp(0x3D4, 0x0D);
    return ((haut << 8 | inp(0x3D5)) % 16000) / 80;
}

TEST(Niveaux, TheShownPageShakesByFewerRowsThanTheExplosionsCounterWhileItRuns) {
    for (auto niveau : {2, 4}) {
        auto essai = [](auto& b) {
            b.n.j1.arme[1] = 1, b.n.j1.ammo[1] = 5;
            b.image(160, 100, gauche);
            std::set<int> vus;
            while (b.n.bazouk != 0) {
                b.image(vide_x, vide_y);
                const int k = rangs_secoues();
                // The counter the frame ends with; none once it is over.
                EXPECT_LT(k, std::max<int>(b.n.bazouk, 1));
                vus.insert(k);
            }
            EXPECT_GE(vus.size(), 3u);
            b.image(vide_x, vide_y);
            EXPECT_EQ(rangs_secoues(), 0);
        };
        if (niveau == 2) {
            Banc<scene2> b(0);
            essai(b);
        } else {
            Banc<scene4> b(0);
            essai(b);
        }
    }
}

// ---- level 3, the magic ----

TEST(Niveaux, TheMagicStrikesEveryMarmotOnceAndIsUsedUp) {
    Banc<scene3> b(100);
    b.image(vide_x, vide_y);
    b.entendus();
    b.n.j1.arme[2] = 1;
    const int points = prepare_marmottes(b.n);
    b.image(vide_x, vide_y, gauche);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.n.j1.bal_tou, 4);
    EXPECT_EQ(b.n.j1.arme[2], 0);
    EXPECT_NE(b.n.magie, 0);
    EXPECT_EQ(b.entendus(), std::vector<int>{3});
    // The next shot is a plain one.
    b.image(vide_x, vide_y);
    for (marmotte& m : b.n.mar) m.typspr = m.sprbase, m.t = 0;
    b.image(vide_x, vide_y, gauche);
    EXPECT_EQ(b.n.j1.score, 100 + points);
    EXPECT_EQ(b.entendus(), std::vector<int>{2});
}

TEST(Niveaux, TheMagicBonusGivesTheMagicAgainAndTheSameShotFiresIt) {
    Banc<scene3> b(100);
    spritetyp& m = b.n.bonus[6];  // 5 by 5 at 217, 50, worth 60
    for (int fois = 0; fois < 2; ++fois) {
        while (b.n.magie != 0) b.image(vide_x, vide_y);
        m.vx = etat::actif;
        const word avant = b.n.j1.score;
        b.image(219, 54, gauche);
        EXPECT_GE(b.n.j1.score, avant + 60);
        EXPECT_EQ(b.n.j1.arme[2], 0);
        EXPECT_NE(b.n.magie, 0);
        b.image(vide_x, vide_y);
    }
}

// Level 3 with lightning of a colour no picture of the level uses, and a
// host that notes at every retrace whether the picture it presents shows
// lightning and whether the colours are turned.
class Orage : public Recorder {
public:
    void retrace(std::uint64_t) override {
        if (!banc) return;
        const std::vector<byte> e = a_l_ecran();
        const bool eclair = std::count(e.begin(), e.end(), couleur) > 500;
        vus.push_back({eclair, banc->negatif(), banc->normal(), banc->n.nbimage});
    }
    struct vu {
        bool eclair, negatif, normal;
        word image;  // the frame running: a page may be presented at two retraces
    };
    std::vector<vu> vus;
    Banc<scene3>* banc = nullptr;
    byte couleur = 0;
};

byte couleur_absente() {
    std::vector<bool> prise(256, false);
    for (const char* f : {"ecran03.pcx", "sprite03.pcx", "decor03.pcx", "score03.pcx", "mouse03.pcx"}) {
        loadpcx((std::string("..\\pcx\\") + f).c_str());
        for (byte v : vscreen) prise[v] = true;
    }
    for (int c = 254; c > 0; --c)
        if (!prise[c]) return byte(c);
    ADD_FAILURE() << "every colour is taken";
    return 0;
}

struct Eclairs {
    Orage hote;
    Banc<scene3> b{100, &hote};
    Eclairs() {
        hote.couleur = couleur_absente();
        for (int i = 9; i <= 13; ++i) {
            const spritetyp e = b.n.bonus[i];
            freesprite(&b.n.bonus[i]);
            b.n.bonus[i] = uni(e.dtx, e.dty, hote.couleur);
        }
        setpal(b.original.data());  // the sheets read bring their palettes
        b.image(vide_x, vide_y);
        hote.banc = &b;
    }
    // Frames run until the lightning is over.
    int jusqu_a_la_fin(const std::function<void(int)>& chaque) {
        int k = 0;
        while (b.n.magie != 0 && k < 1000) chaque(k++);
        b.image(vide_x, vide_y);
        b.image(vide_x, vide_y);
        return k;
    }
    int images_avec_eclairs() const {
        std::set<word> images;
        for (const Orage::vu& v : hote.vus)
            if (v.eclair) images.insert(v.image);
        return int(images.size());
    }
    // Every presented picture with lightning has its colours turned, every
    // other one the colours of the set-up.
    void exactement() const {
        for (std::size_t i = 0; i < hote.vus.size(); ++i) {
            const Orage::vu& v = hote.vus[i];
            EXPECT_EQ(v.eclair, v.negatif) << "retrace " << i;
            EXPECT_EQ(!v.eclair, v.normal) << "retrace " << i;
        }
    }
};

TEST(Niveaux, LightningShows106FramesAndPlainShotsNeitherRestartNorLengthenIt) {
    Eclairs e;
    e.b.n.j1.arme[2] = 1;
    e.b.image(vide_x, vide_y, gauche);
    e.b.entendus();
    int plains = 0;
    const int k = e.jusqu_a_la_fin([&](int k) {
        const bool feu = k % 10 == 5;
        plains += feu;
        e.b.image(vide_x, vide_y, feu ? gauche : 0);
    });
    EXPECT_EQ(k, 105);  // and the frame of the shot
    EXPECT_EQ(e.images_avec_eclairs(), 106);
    EXPECT_EQ(departs(e.hote.played, 2, 0), plains);
    e.exactement();
}

TEST(Niveaux, ASecondMagicDuringTheLightningStartsItOverWithTheColoursStillTurned) {
    Eclairs e;
    e.b.n.j1.arme[2] = 1;
    e.b.image(vide_x, vide_y, gauche);
    e.jusqu_a_la_fin([&](int k) {
        if (k == 49) e.b.n.j1.arme[2] = 1;
        e.b.image(vide_x, vide_y, k == 49 ? gauche : 0);
    });
    EXPECT_EQ(e.images_avec_eclairs(), 50 + 106);
    e.exactement();
}

TEST(Niveaux, EachLightningFrameLasts20MsMore) {
    Eclairs e;
    e.b.image(vide_x, vide_y);
    const std::uint64_t t0 = pc::now_ns();
    for (int i = 0; i < 20; ++i) e.b.image(vide_x, vide_y);
    const std::uint64_t sans = pc::now_ns() - t0;
    e.b.n.j1.arme[2] = 1;
    e.b.image(vide_x, vide_y, gauche);
    const std::uint64_t t1 = pc::now_ns();
    for (int i = 0; i < 20; ++i) e.b.image(vide_x, vide_y);
    const std::uint64_t avec = pc::now_ns() - t1;
    // A 20 ms wait ends two retraces later instead of one.
    EXPECT_NEAR(double(avec - sans) / 20 / 1e6, 14.3, 1.5);
}

TEST(Niveaux, TheFlyerWorthOneScoresOnEveryClickAndNeverCountsForTheReward) {
    Banc<scene3> b(100);
    spritetyp& f = b.n.bonus[0];
    f.vx = etat::actif, f.px = 250;
    for (int clic = 0; clic < 5; ++clic) b.clic(f.px + 10, f.py + 8);
    EXPECT_EQ(b.n.j1.score, 105);
    EXPECT_EQ(b.n.j1.bal_tou, 0);
    EXPECT_EQ(f.vx, etat::actif);
}

// ---- level 2's flyer and its gift, level 4's plane ----

TEST(Niveaux, TheFlyerWorth15DropsTheBonusWorth25NearItInTheNextFrame) {
    Banc<scene2> b(100);
    spritetyp &f = b.n.bonus[3], &c = b.n.bonus[4];
    f.vx = etat::actif, f.px = 150, f.py = 20;
    b.image(155, 30, gauche);  // it moves first: still inside its box
    EXPECT_EQ(b.n.j1.score, 115);
    EXPECT_EQ(f.vx, etat::lache);
    b.image(vide_x, vide_y);
    EXPECT_EQ(f.vx, etat::attente);
    ASSERT_EQ(c.vx, etat::actif);
    EXPECT_LE(std::abs(c.px - f.px), 7);
    EXPECT_GE(c.py - f.py, 1);
    EXPECT_LE(c.py - f.py, 10);
    EXPECT_TRUE(montre(c, c.px, c.py));
    // It falls in front of the scenery until it is shot.
    for (int i = 0; i < 60; ++i) b.image(vide_x, vide_y);
    EXPECT_TRUE(montre(c, c.px, c.py));
    b.image(c.px + 4, c.py + 8, gauche);
    EXPECT_EQ(b.n.j1.score, 140);
    EXPECT_EQ(c.vx, etat::attente);
}

TEST(Niveaux, OnlyThePlaneIsHitNotItsBannerAndTheHitRemovesBoth) {
    Banc<scene4> b(100);
    spritetyp& a = b.n.bonus[0];
    a.vx = etat::actif, a.px = 40;  // the banner clear of the score
    typaff = 3;
    b.image(vide_x, vide_y);
    const spritetyp& banniere = b.n.bonus[3];
    EXPECT_TRUE(montre(banniere, a.px + a.dtx, a.py));
    b.clic(a.px + a.dtx + 20, a.py + 6);  // on the banner
    EXPECT_EQ(b.n.j1.score, 100);
    EXPECT_EQ(a.vx, etat::actif);
    b.image(a.px + 10, a.py + 6, gauche);
    EXPECT_EQ(b.n.j1.score, 110);
    b.image(vide_x, vide_y);
    EXPECT_FALSE(montre(banniere, a.px + a.dtx, a.py));
    EXPECT_FALSE(montre(b.n.bonus[0], a.px, a.py));
    EXPECT_FALSE(montre(b.n.bonus[1], a.px, a.py));
}

}  // namespace
