// Level 1 played on the machine with the game's own pictures: a player at
// the retrace reads the screen and moves the mouse, as a person would.
#include <cstring>

#include "game/leveldata.h"
#include "game/niveau.h"
#include "jeu_test.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace {

using namespace leveldata;

constexpr int gauche = 1, droite = 2;

struct ecran {
    std::vector<byte> px;
    int w = 0, h = 0;
    byte at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Runs niv1 and hands every retrace of the level to 'joue', with the number
// of frames since the level first showed something.
class Partie : public pc::Host {
public:
    void retrace(std::uint64_t) override {
        pc::displayed(vu.px, vu.w, vu.h);
        if (vu.w != 320 || vu.h != 200) return;
        if (debut_ns == 0 && std::all_of(vu.px.begin(), vu.px.end(), [](byte b) { return b == 0; })) return;
        if (debut_ns == 0) debut_ns = pc::now_ns();
        // Snow falls in every frame: an unchanged screen is no new frame.
        if (vu.px != avant) {
            derniere = n;
            fin_ns = pc::now_ns();
            avant = vu.px;
        }
        joue(n++, vu);
    }
    virtual void joue(std::uint64_t n, const ecran& e) = 0;

    word lance(options o) {
        pc::set_host(this);
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        pc::set_calendar_start(1000000);
        init_mouse();
        dos::srand(1234);
        init_modex();
        const word score = niv1(o);
        retour_ns = pc::now_ns();
        pc::set_host(nullptr);
        return score;
    }
    static void souris(int x, int y, int boutons) { pc::mouse_set(2 * x, 2 * y, boutons); }
    double duree() const { return double(fin_ns - debut_ns) / 1e9; }

    ecran vu;
    std::vector<byte> avant;
    // Retraces since the first frame; the one that showed the last frame.
    std::uint64_t n = 0, derniere = 0;
    std::uint64_t debut_ns = 0, fin_ns = 0, retour_ns = 0;
};

options droitier(byte lefty = 0) {
    options o{};
    o.sens_x = 48, o.sens_y = 72, o.doub = 5000, o.lefty = lefty;
    return o;
}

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

// The marmot pictures and the scenery of level 1, cut from its sheet as the
// player's memory of them.
struct image_vue {
    int w, h;
    std::vector<byte> px;
};

image_vue coupe(const piece& p) {
    image_vue i{p.w, p.h, {}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) i.px.push_back(vscreen[320 * (p.y + y) + p.x + x]);
    return i;
}

// Plays level 1: clicks a marmot on its rest line once it sees it standing
// well out of its hole, never twice in one appearance, and counts what each
// click must have scored.
class Tireur : public Partie {
public:
    Tireur() {
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        loadpcx("..\\pcx\\sprite01.pcx");
        for (const piece& p : sprite01) {
            if (p.dest == tableau::monstre && p.index < 3) monstre[p.index] = coupe(p);
            if (p.dest != tableau::decor) continue;
            const image_vue d = coupe(p);
            for (int y = 0; y < d.h; ++y)
                for (int x = 0; x < d.w; ++x)
                    if (d.px[y * d.w + x]) cache[(p.py + y) * 320 + p.px + x] = true;
        }
    }

    // How far marmot k stands out of its hole on screen, or -1 when its
    // unhit picture is not seen. Snow may have brightened a pixel (+128).
    int hauteur(const trou& t, const ecran& e) const {
        const image_vue& m = monstre[t.typspr];
        int meilleur = -1, meilleurs_accords = 0;
        for (int dy = 0; dy <= 14; ++dy) {
            int vus = 0, accords = 0;
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) {
                    const int sx = t.x + x, sy = t.y - dy + y;
                    const byte v = m.px[y * m.w + x];
                    if (!v || sy > 199 || cache[sy * 320 + sx]) continue;
                    ++vus;
                    accords += e.at(sx, sy) == v || e.at(sx, sy) == (v | 128);
                }
            if (vus >= 12 && accords * 10 >= vus * 9 && accords > meilleurs_accords)
                meilleur = dy, meilleurs_accords = accords;
        }
        return meilleur;
    }

    void joue(std::uint64_t n, const ecran& e) override {
        // The level lasts a little more than 59 s from its first frame:
        // clicks stop well before, so that each is played.
        if (n > 58 * 70 || clic_en_cours) {
            clic_en_cours = false;
            souris(0, 0, 0);
            return;
        }
        for (std::size_t k = 0; k < std::size(niveau1_marmots); ++k) {
            const trou& t = niveau1_marmots[k];
            if (n < repos[k] || hauteur(t, e) < 4) continue;
            souris(t.x + monstre[t.typspr].w / 2, t.y, gauche);
            clic_en_cours = true;
            repos[k] = n + 8;
            points += t.typspr + 1;
            ++coups;
            return;
        }
        souris(0, 0, 0);
    }

    image_vue monstre[3];
    std::vector<bool> cache = std::vector<bool>(320 * 200);
    std::uint64_t repos[9]{};
    bool clic_en_cours = false;
    int points = 0, coups = 0;
};

TEST(Niv1, AScriptedPlayerScoresWhatItsHitsAreWorth) {
    Tireur p;
    // A click point is in no other marmot's reach and on no bonus.
    for (const trou& t : niveau1_marmots) {
        const int cx = t.x + p.monstre[t.typspr].w / 2, cy = t.y;
        for (const trou& u : niveau1_marmots) {
            if (&u == &t) continue;
            const bool dans = cx >= u.x && cx <= u.x + p.monstre[u.typspr].w && cy >= u.y - 14 && cy <= u.y;
            EXPECT_FALSE(dans) << t.x << "," << t.y << " reaches " << u.x << "," << u.y;
        }
        for (const piece& b : sprite01) {
            if (b.dest != tableau::bonus || b.vy == 0) continue;
            EXPECT_FALSE(cx >= b.px && cx <= b.px + b.w && cy >= b.py + 2 && cy <= b.py + b.h + 1);
        }
    }
    const word score = p.lance(droitier());
    ASSERT_GT(p.coups, 50);
    EXPECT_EQ(score, p.points + 25);  // with the reward for the 51st hit
    EXPECT_GT(p.duree(), 59.0);
    EXPECT_LT(p.duree(), 60.6);
}

}  // namespace
