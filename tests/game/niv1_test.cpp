// Level 1 played on the machine with the game's own pictures: a player at
// the retrace reads the screen and moves the mouse, as a person would.
#include <cstring>

#include "partie_test.h"

namespace {

using namespace leveldata;

// Presses 'boutons' at (x, y) in frame 'quand', releases them after.
class Clic : public Partie {
public:
    Clic(std::uint64_t quand, int x, int y, int boutons) : quand_(quand), x_(x), y_(y), boutons_(boutons) {}
    void joue(std::uint64_t n, const ecran&) override { souris(x_, y_, n == quand_ ? boutons_ : 0); }

private:
    std::uint64_t quand_;
    int x_, y_, boutons_;
};

// Marmot 0's rest line: in the first frames it is in its hole or rising, so
// a click there scores its one point.
constexpr int trou0_x = 151, trou0_y = 199;

struct Sortie {
    const char* cas;
    byte lefty;
    int boutons;
    word score;
};

TEST(Niv1, TheQuitButtonEndsTheLevelAtTheNextFrameBoundary) {
    const Sortie cas[] = {
        {"right-handed, right button", 0, droite, 0},
        {"left-handed, left button", 1, gauche, 0},
        {"right-handed, both buttons: fires, then ends", 0, gauche | droite, 1},
        {"left-handed, both buttons: fires, then ends", 1, gauche | droite, 1},
    };
    for (const Sortie& s : cas) {
        SCOPED_TRACE(s.cas);
        Clic p(5, trou0_x, trou0_y, s.boutons);
        EXPECT_EQ(p.lance(droitier(s.lefty)), s.score);
        // The frame that reads the press at retrace 5 is drawn before
        // retrace 6 and shown from it, so retrace 7 presents it. It is the
        // last one, and stays 500 ms.
        EXPECT_EQ(p.derniere, 7u);
        EXPECT_NEAR(double(p.retour_ns - p.fin_ns) / 1e9, 0.5, 0.03);
    }
}

TEST(Niv1, TheFireButtonOfTheOtherHandOnlyFires) {
    for (byte lefty : {0, 1}) {
        Clic p(5, trou0_x, trou0_y, lefty ? droite : gauche);
        EXPECT_EQ(p.lance(droitier(lefty)), 1) << int(lefty);
        EXPECT_GT(p.duree(), 59.0);
    }
}

TEST(Niv1, AHeldButtonFiresOnceWithTheBasicGun) {
    class Tenu : public Partie {
        void joue(std::uint64_t n, const ecran&) override { souris(trou0_x, trou0_y, n >= 5 ? gauche : 0); }
    } p;
    // One point for marmot 0, and the level runs to its time limit.
    EXPECT_EQ(p.lance(droitier()), 1);
}

// A tap as a touchpad or a fast mouse sends it: pressed and released
// between two of the level's reads of the mouse.
class Tape : public Partie {
public:
    Tape(int x, int y) : x_(x), y_(y) {}
    void joue(std::uint64_t n, const ecran&) override {
        if (n == 5) souris(x_, y_, gauche);
        souris(x_, y_, 0);
    }
    int x_, y_;
};

TEST(Niv1, AQuickClickBetweenTwoReadsFiresOnceAsAHeldOneDoes) {
    Tape p(trou0_x, trou0_y);
    EXPECT_EQ(p.lance(droitier()), 1) << "marmot 0's point";

    const Donnees d;
    std::filesystem::copy(std::filesystem::path(BRUMELT_DATA_DIR) / "pcx", d.pcx());
    ecrit_sons(d.snd(), 1);
    Tape vide(300, 60);  // hits nothing
    EXPECT_EQ(vide.lance(droitier(), d.pcx().parent_path().string()), 0);
    EXPECT_EQ(departs(vide.played, 2), 1) << "one plain shot, not zero and not two";
}

TEST(Niv1, TheDebugOverlayShowsFiveNumbersAtTheLeft) {
    // Frames 0 and 10 of two runs, with and without the overlay, compared
    // over the overlay's column.
    class Photo : public Partie {
        void joue(std::uint64_t n, const ecran& e) override {
            if (n == 10) image = e;
            souris(300, 100, n == 12 ? droite : 0);
        }

    public:
        ecran image;
    };
    Photo sans, avec;
    sans.lance(droitier());
    options o = droitier();
    o.fps = 1;
    avec.lance(o);
    auto differe = [&](int y0, int y1) {
        int d = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 96; ++x) d += sans.image.at(x, y) != avec.image.at(x, y);
        return d;
    };
    // In the first second the frames-per-second row stays empty.
    EXPECT_EQ(differe(24, 48), 0);
    for (int y : {48, 72, 96, 120}) EXPECT_GT(differe(y, y + 24), 100) << y;
    EXPECT_EQ(differe(144, 200), 0);
}

TEST(Niv1, AScriptedPlayerScoresWhatItsHitsAreWorth) {
    pc::reset();
    const memoire m(1);
    points_de_clic_a_l_ecart(m);
    Tireur p(m);
    const word score = p.lance(droitier());
    ASSERT_GT(p.coups, 50);
    EXPECT_EQ(score, p.points + 25);  // with the reward for the 51st hit
    EXPECT_GT(p.duree(), 59.0);
    EXPECT_LT(p.duree(), 60.6);
}

}  // namespace

// The piece of a table that becomes element 'index' of 'dest'.
const piece& element(std::span<const piece> table, tableau dest, int index) {
    return *std::find_if(table.begin(), table.end(),
                         [&](const piece& p) { return p.dest == dest && p.index == index; });
}

// Picture i stands at (x, y): every pixel of it that is not transparent and
// lies on the screen, brightened by snow (+128) where that may be.
bool montre(const ecran& e, const image_vue& i, int x, int y, bool neige) {
    int vus = 0;
    for (int r = 0; r < i.h; ++r)
        for (int c = 0; c < i.w; ++c) {
            const byte v = i.px[r * i.w + c];
            const int sx = x + c, sy = y + r;
            if (!v || sx < 0 || sx > 319 || sy < 0 || sy > 199) continue;
            const byte vu = e.at(sx, sy);
            if (vu != v && !(neige && vu == (v | 128))) return false;
            ++vus;
        }
    return vus > 0;
}

// One plain shot at an empty spot; the automatic-fire bonus taken as soon as
// it pops up; then the fire button held on the empty spot, and the quit
// button.
class Rafale : public Partie {
public:
    static constexpr int cx = 300, cy = 60;  // hits nothing
    static constexpr std::uint64_t tenu = 120;

    Rafale() {
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        loadpcx("..\\pcx\\sprite01.pcx");
        bonus50 = coupe(element(sprite01, tableau::bonus, 2));
        loadpcx("..\\pcx\\score01.pcx");
        label = coupe(element(score01, tableau::chiffre, 14));
        loadpcx("..\\pcx\\mouse01.pcx");
        for (int i = 0; i < 2; ++i) curseur[i] = coupe({tableau::monstre, 0, std::int16_t(32 * i), 0, 32, 32});
    }

    void joue(std::uint64_t n, const ecran& e) override {
        if (!pris) {
            if (n == 25) sans = e;
            const bool vu = montre(e, bonus50, 43, 88, true);
            // Taken in the first frame it shows, so that it is still up when
            // the click is read; its box lies two rows below the picture.
            if (n > 30 && vu && !vu_avant) {
                souris(45, 91, gauche);
                pris = n;
                return;
            }
            vu_avant = vu;
            souris(cx, cy, n == 20 ? gauche : 0);
            return;
        }
        if (n == pris + 10) debut = played.size();
        if (n == pris + 70) avec = e;
        const bool feu = n >= pris + 10 && n < pris + 10 + tenu;
        souris(cx, cy, feu ? gauche : n == pris + 20 + tenu ? droite : 0);
    }

    image_vue bonus50, label, curseur[2];
    ecran sans, avec;  // before the bonus, and with the button held
    bool vu_avant = false;
    std::uint64_t pris = 0;
    std::size_t debut = 0;  // samples played when the button went down
};

TEST(Niv1, AutomaticFireChangesTheCursorShowsItsLabelAndFiresEveryFrame) {
    const Donnees d;  // level 1's pictures, a made-up sound set
    std::filesystem::copy(std::filesystem::path(BRUMELT_DATA_DIR) / "pcx", d.pcx());
    ecrit_sons(d.snd(), 1);
    Rafale p;
    const word score = p.lance(droitier(), d.pcx().parent_path().string());
    ASSERT_GT(p.pris, 0u) << "the bonus never popped up";
    EXPECT_EQ(score, 50);
    EXPECT_TRUE(montre(p.sans, p.curseur[0], Rafale::cx - 15, Rafale::cy - 11, false));
    EXPECT_FALSE(montre(p.sans, p.label, 0, 0, false));
    EXPECT_TRUE(montre(p.avec, p.curseur[1], Rafale::cx - 17, Rafale::cy - 11, false));
    EXPECT_TRUE(montre(p.avec, p.label, 0, 0, false));
    EXPECT_EQ(departs(p.played, 0), 1);  // the music, at the start
    EXPECT_EQ(departs(p.played, 2), 1);  // the plain shot
    EXPECT_EQ(departs(p.played, 1), 0);  // no marmot was hit
    // A shot in every frame the button is held, heard in every sixth.
    EXPECT_EQ(departs(p.played, 3, p.debut), int(Rafale::tenu / 6));
}
