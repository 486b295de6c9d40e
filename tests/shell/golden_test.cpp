// One recorded whole game, replayed: the same input must give the same final
// score and the same pictures at the chosen frames, so that any change in
// behaviour shows. After a change meant to alter the game, run this test
// with BRUMELT_WRITE_GOLDEN=1 to write the expected figures anew, and look at
// the captures of the whole-game test before committing them.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/brumelt.h"
#include "whole_game.h"

namespace {

using namespace whole_game;

const std::string script = std::string(BRUMELT_GOLDEN_DIR) + "/whole_game.script";
const std::string expected = std::string(BRUMELT_GOLDEN_DIR) + "/whole_game.expected";

// A frame every 500 (seven seconds), from the menu to the farewell.
constexpr std::uint64_t every = 500;

TEST(GoldenRun, TheRecordedGameGivesTheSameScoreAndPictures) {
    static const Pictures pictures;
    Watcher w(pictures);
    std::map<std::uint64_t, std::uint64_t> want;
    int want_score = -1;
    const bool write = std::getenv("BRUMELT_WRITE_GOLDEN") != nullptr;
    if (!write) {
        std::ifstream in(expected);
        ASSERT_TRUE(in) << expected;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "score") words >> want_score;
            if (word == "frame") {
                std::uint64_t n;
                words >> n >> std::hex >> want[n];
            }
        }
        ASSERT_FALSE(want.empty());
    }
    for (std::uint64_t n = every; n < 40000; n += every) w.hashes[n] = 0;
    int score = -1;
    w.player = [&](const Frame& f) {
        if (f.score >= 0) score = f.score;
    };
    const int code = run(w, brumelt_main, {"--play=" + script, "--seconds=900"});
    EXPECT_EQ(code, 0);
    const std::uint64_t last = w.frames.back().n;
    for (auto it = w.hashes.begin(); it != w.hashes.end();) it = it->first > last ? w.hashes.erase(it) : ++it;
    if (write) {
        std::ofstream out(expected);
        out << "# the final score on the head-up display, and the hash of the picture of every " << every
            << "th frame\nscore " << score << "\n";
        for (const auto& [n, h] : w.hashes) out << "frame " << n << " " << std::hex << h << std::dec << "\n";
        GTEST_SKIP() << "wrote " << expected;
    }
    const char* anew = "; a change meant to alter the game writes anew with BRUMELT_WRITE_GOLDEN=1";
    EXPECT_EQ(score, want_score) << anew;
    for (const auto& [n, h] : want) {
        ASSERT_TRUE(w.hashes.count(n)) << "the run ended before frame " << n << anew;
        EXPECT_EQ(w.hashes[n], h) << "frame " << n << anew;
    }
    EXPECT_EQ(w.hashes.size(), want.size()) << "the run lasted as long";
}

}  // namespace
