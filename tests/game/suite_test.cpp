// Levels 2, 3 and 4 played whole, in a row as the game plays them, by a
// player who clicks the marmots it sees; and level 3 left while its magic runs.
#include "partie_test.h"

namespace {

using namespace leveldata;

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
    for (const memoire& m : memoires) points_de_clic_a_l_ecart(m);

    Tireur p(memoires[0]);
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
