// Levels 2, 3 and 4 played whole, in a row as the game plays them, by a
// player who clicks the marmots it sees; and level 3 left while its magic runs.
#include "partie_test.h"

namespace {

using namespace leveldata;

// A level as the player knows it: the unhit marmot pictures and where the
// scenery hides them, cut from the level's sheets.
struct memoire {
    const niveau* table;
    image_vue monstre[3];
    std::vector<bool> cache = std::vector<bool>(320 * 200);

    explicit memoire(std::int16_t numero) : table(trouve_niveau(numero)) {
        for (const sheet& f : table->sheets) {
            loadpcx((std::string("..\\pcx\\") + f.file).c_str());
            for (const piece& p : f.cuts) {
                if (p.dest == tableau::monstre && p.index < 3) monstre[p.index] = coupe(p);
                if (p.dest != tableau::decor) continue;
                const image_vue d = coupe(p);
                for (int y = 0; y < d.h; ++y)
                    for (int x = 0; x < d.w; ++x)
                        if (d.px[y * d.w + x]) cache[(p.py + y) * 320 + p.px + x] = true;
            }
        }
    }
    // Where a click at marmot t's rest line lands.
    int clic_x(const trou& t) const { return t.x + monstre[t.typspr].w / 2; }
};

// How far the marmot of hole t stands out of it on screen e, or -1 when its
// unhit picture is not seen.
int hauteur(const memoire& m, const trou& t, const ecran& e) {
    const image_vue& i = m.monstre[t.typspr];
    int meilleur = -1, meilleurs_accords = 0;
    for (int dy = 0; dy <= 30; ++dy) {
        int vus = 0, accords = 0;
        for (int y = 0; y < i.h; ++y)
            for (int x = 0; x < i.w; ++x) {
                const int sx = t.x + x, sy = t.y - dy + y;
                const byte v = i.px[y * i.w + x];
                if (!v || sx > 319 || sy > 199 || sy < 0 || m.cache[sy * 320 + sx]) continue;
                ++vus;
                accords += e.at(sx, sy) == v;
            }
        if (vus >= 12 && accords * 10 >= vus * 9 && accords > meilleurs_accords) meilleur = dy, meilleurs_accords = accords;
    }
    return meilleur;
}

// Clicks a marmot on its rest line once it sees it well out of its hole,
// once in an appearance, and notes what each click must score.
class Tireur : public Partie {
public:
    void joue(std::uint64_t n, const ecran& e) override {
        // The level lasts a little more than 59 s from its first frame:
        // clicks stop well before, so that each is played.
        if (n > 58 * 70 || clic_en_cours) {
            clic_en_cours = false;
            souris(0, 0, 0);
            return;
        }
        const memoire& m = *niveau_;
        for (std::size_t k = 0; k < m.table->marmots.size(); ++k) {
            const trou& t = m.table->marmots[k];
            if (n < repos[k] || hauteur(m, t, e) < 4) continue;
            souris(m.clic_x(t), t.y, gauche);
            clic_en_cours = true;
            // Its hit picture may look like itself where the scenery
            // hides it: no second click before the appearance is over.
            repos[k] = n + std::uint64_t(m.table->mvt.d3);
            points += t.typspr + 1;
            ++coups;
            return;
        }
        souris(0, 0, 0);
    }
    void pour(const memoire& m) {
        niveau_ = &m;
        std::fill(std::begin(repos), std::end(repos), 0);
        points = coups = 0;
        clic_en_cours = false;
    }

    std::uint64_t repos[9]{};
    bool clic_en_cours = false;
    int points = 0, coups = 0;

private:
    const memoire* niveau_ = nullptr;
};

struct Niveau {
    std::int16_t numero;
    word (*jouer)(options, word);
    int seuil;  // hits past which the reward comes
};

TEST(Suite, Levels2To4InARowScoreWhatTheirHitsAreWorth) {
    pc::reset();
    pc::set_data_dir(BRUMELT_DATA_DIR);
    const Niveau niveaux[] = {{2, niv2, 75}, {3, niv3, 60}, {4, niv4, 50}};
    std::vector<memoire> memoires;
    for (const Niveau& l : niveaux) memoires.emplace_back(l.numero);
    // No click point lies in another marmot's reach or on a bonus.
    for (const memoire& m : memoires)
        for (const trou& t : m.table->marmots) {
            const int cx = m.clic_x(t), cy = t.y;
            for (const trou& u : m.table->marmots) {
                if (&u == &t) continue;
                const bool dans = cx >= u.x && cx <= u.x + m.monstre[u.typspr].w && cy >= u.y - 30 && cy <= u.y;
                EXPECT_FALSE(dans) << t.x << "," << t.y << " reaches " << u.x << "," << u.y;
            }
            for (const sheet& f : m.table->sheets)
                for (const piece& b : f.cuts) {
                    if (b.dest != tableau::bonus || b.vy == 0 || b.px < 0 || b.px >= 320) continue;
                    EXPECT_FALSE(cx >= b.px && cx <= b.px + b.w && cy >= b.py + 2 && cy <= b.py + b.h + 1)
                        << "level " << m.table->numero << ", " << cx << "," << cy;
                }
        }

    Tireur p;
    p.demarre(BRUMELT_DATA_DIR);
    word score = 1000;
    for (std::size_t i = 0; i < std::size(niveaux); ++i) {
        const Niveau& l = niveaux[i];
        SCOPED_TRACE("level " + std::to_string(l.numero));
        p.pour(memoires[i]);
        const word avant = score;
        score = p.niveau([&] { return l.jouer(droitier(), avant); });
        EXPECT_GT(p.coups, l.seuil) << "too few hits for the reward";
        EXPECT_EQ(score, avant + p.points + (p.coups > l.seuil ? 25 : 0));
        EXPECT_GT(p.duree(), 59.0);
        EXPECT_LT(p.duree(), 61.0);
    }
    pc::set_host(nullptr);
}

// Waits for the magic bonus and clicks it, and leaves the level 10 frames
// later, before the lightning is over.
class Mage : public Partie {
public:
    void joue(std::uint64_t n, const ecran&) override {
        if (pris && n == pris + 10) {
            souris(0, 0, droite);
            return;
        }
        const bool presse = !pris && n % 2 == 0;
        souris(219, 54, presse ? gauche : 0);
        if (presse && std::equal(pc::dac(), pc::dac() + 3, negatif)) pris = n;
    }
    std::uint64_t pris = 0;
    byte negatif[3]{};
};

TEST(Suite, Level3LeftDuringTheMagicReturnsWithTheColoursStillTurned) {
    Mage p;
    p.demarre(BRUMELT_DATA_DIR);
    // Colour 0 as the level sets it up, turned.
    pc::set_data_dir(BRUMELT_DATA_DIR);
    loadpcx("..\\pcx\\ecran03.pcx");
    for (int i = 0; i < 3; ++i) p.negatif[i] = byte(63 - pc::dac()[i]);
    const std::vector<byte> normal(pc::dac(), pc::dac() + 768);
    const word score = p.niveau([] { return niv3(droitier(), 0); });
    pc::set_host(nullptr);
    ASSERT_GT(p.pris, 0u) << "the magic bonus never came";
    EXPECT_GE(score, 60);
    for (int i = 0; i < 765; ++i) ASSERT_EQ(pc::dac()[i], 63 - normal[i]) << i;
    EXPECT_EQ(pc::dac()[765], normal[765]);
}

}  // namespace
