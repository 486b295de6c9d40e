// Levels 2, 3 and 4 played whole, in a row as the game plays them, by a
// player who clicks the marmots it sees; and level 3 left while its magic runs.
#include "level_play_test.h"

namespace {

using namespace leveldata;

struct Niveau {
    std::int16_t numero;
    word (*jouer)(options, word);
    int seuil;  // hits past which the reward comes
};

TEST(Sequence, Levels2To4InARowScoreWhatTheirHitsAreWorth) {
    pc::reset();
    pc::set_data_dir(BRUMELT_DATA_DIR);
    const Niveau niveaux[] = {{2, niv2, 75}, {3, niv3, 60}, {4, niv4, 50}};
    std::vector<Memory> memories;
    for (const Niveau& l : niveaux) memories.emplace_back(l.numero);
    for (const Memory& m : memories) click_points_apart(m);

    Shooter p(memories[0]);
    p.start(BRUMELT_DATA_DIR);
    word score = 1000;
    for (std::size_t i = 0; i < std::size(niveaux); ++i) {
        const Niveau& l = niveaux[i];
        SCOPED_TRACE("level " + std::to_string(l.numero));
        p.use(memories[i]);
        const word before = score;
        score = p.niveau([&] { return l.jouer(right_handed(), before); });
        EXPECT_GT(p.shots, l.seuil) << "too few hits for the reward";
        EXPECT_EQ(score, before + p.points + (p.shots > l.seuil ? 25 : 0));
        EXPECT_GT(p.duration_s(), 59.0);
        EXPECT_LT(p.duration_s(), 61.0);
    }
    pc::set_host(nullptr);
}

// Waits for the magic bonus and clicks it, and leaves the level 10 frames
// later, before the lightning is over.
class Magic : public LevelPlay {
public:
    void play_frame(std::uint64_t n, const Screen&) override {
        if (taken_at && n == taken_at + 10) {
            move_mouse(0, 0, right_button);
            return;
        }
        const bool press = !taken_at && n % 2 == 0;
        move_mouse(219, 54, press ? left_button : 0);
        if (press && std::equal(pc::dac(), pc::dac() + 3, inverted)) taken_at = n;
    }
    std::uint64_t taken_at = 0;
    byte inverted[3]{};
};

TEST(Sequence, Level3LeftDuringTheMagicReturnsWithTheColoursStillTurned) {
    Magic p;
    p.start(BRUMELT_DATA_DIR);
    // Colour 0 as the level sets it up, turned.
    pc::set_data_dir(BRUMELT_DATA_DIR);
    loadpcx("..\\pcx\\ecran03.pcx");
    for (int i = 0; i < 3; ++i) p.inverted[i] = byte(63 - pc::dac()[i]);
    const std::vector<byte> normal(pc::dac(), pc::dac() + 768);
    const word score = p.niveau([] { return niv3(right_handed(), 0); });
    pc::set_host(nullptr);
    ASSERT_GT(p.taken_at, 0u) << "the magic bonus never came";
    EXPECT_GE(score, 60);
    for (int i = 0; i < 765; ++i) ASSERT_EQ(pc::dac()[i], 63 - normal[i]) << i;
    EXPECT_EQ(pc::dac()[765], normal[765]);
}

}  // namespace
