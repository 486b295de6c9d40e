// brumlevel takes its level number and the game's words in any order, and
// plays the level with the options the game would build from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/brumlevel.h"
#include "pc/machine/host.h"
#include "pc/machine/machine.h"

namespace {

constexpr int left_button = 1, right_button = 2;

// Keeps the picture 150 frames into the level, then presses 'buttons'.
class ButtonPress : public pc::Host {
public:
    explicit ButtonPress(int buttons) : buttons_(buttons) {}
    void retrace(std::uint64_t) override {
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        if (w != 320 || (n == 0 && std::all_of(px.begin(), px.end(), [](byte b) { return b == 0; }))) return;
        if (++n == 150) image = px;
        pc::mouse_set(600, 200, n >= 152 && n < 154 ? buttons_ : 0);
    }
    std::vector<byte> image;
    int n = 0;

private:
    int buttons_;
};

struct BrumlevelRun {
    int code;
    std::string console;
    std::vector<byte> image;
    int frames;
};

BrumlevelRun run_brumlevel(std::vector<std::string> words, int buttons = right_button) {
    ButtonPress j(buttons);
    pc::reset();
    pc::set_data_dir(BRUMELT_DATA_DIR);
    pc::set_host(&j);
    words.insert(words.begin(), "brumlevel");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& m : words) argv.push_back(m.data());
    argv.push_back(nullptr);
    int code = -1;
    try {
        brumlevel_main(int(words.size()), argv.data());
    } catch (const pc::ProgramExit& e) {
        code = e.code;
    }
    pc::set_host(nullptr);
    return {code, pc::console_log(), j.image, j.n};
}

// Pixels that differ in the overlay's column, x below 96.
int overlay(const BrumlevelRun& a, const BrumlevelRun& b) {
    int d = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 96; ++x) d += a.image.at(320 * y + x) != b.image.at(320 * y + x);
    return d;
}

TEST(Brumlevel, TheGamesWordsReachTheLevelInAnyOrder) {
    run_brumlevel({"1"});  // the first run of a process starts from other library state
    const BrumlevelRun without = run_brumlevel({"1"});
    ASSERT_EQ(without.code, 0);
    EXPECT_NE(without.console.find("Score: 0"), std::string::npos);
    for (std::vector<std::string> words : {std::vector<std::string>{"+debug"}, {"1", "+debug"}, {"+debug", "1"}}) {
        const BrumlevelRun with = run_brumlevel(words);
        SCOPED_TRACE(words.back());
        ASSERT_EQ(with.code, 0);
        EXPECT_GT(overlay(without, with), 300) << "the debug overlay";
    }
}

TEST(Brumlevel, TheScoreToGoOnFromIsTheSecondOtherWord) {
    const BrumlevelRun p = run_brumlevel({"+lefty", "2", "+debug", "500"}, left_button);
    ASSERT_EQ(p.code, 0);
    EXPECT_NE(p.console.find("Score: 500\n"), std::string::npos) << p.console;
}

TEST(Brumlevel, TheScoresEdgesAreTaken) {
    for (const char* sc : {"0", "65535"}) {
        const BrumlevelRun p = run_brumlevel({"2", sc});
        ASSERT_EQ(p.code, 0) << sc;
        EXPECT_NE(p.console.find(std::string("Score: ") + sc + "\n"), std::string::npos) << p.console;
    }
}

TEST(Brumlevel, LeftHandedTheLeftButtonEndsTheLevel) {
    // right-handed the left button only fires: the level runs its minute
    EXPECT_GT(run_brumlevel({"1"}, left_button).frames, 60 * 70);
    EXPECT_LT(run_brumlevel({"+lefty", "1"}, left_button).frames, 200);
    EXPECT_LT(run_brumlevel({"1", "+lefty"}, left_button).frames, 200);
}

TEST(Brumlevel, AWordThatIsNeitherTheGamesNorANumberItTakesIsRefused) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"7"}, "No level 7: a level from 1 to 4.\n"},
        {{"+Debug"}, "No level +Debug: a level from 1 to 4.\n"},
        {{"01"}, "No level 01: a level from 1 to 4.\n"},
        {{"0"}, "No level 0: a level from 1 to 4.\n"},
        {{"5"}, "No level 5: a level from 1 to 4.\n"},
        {{"1", "+DEBUG"}, "No score +DEBUG: a number from 0 to 65535.\n"},
        {{"2", "65536"}, "No score 65536: a number from 0 to 65535.\n"},
        {{"1", ""}, "No score : a number from 0 to 65535.\n"},
        {{"1", " 5"}, "No score  5: a number from 0 to 65535.\n"},
        {{"1", "5 "}, "No score 5 : a number from 0 to 65535.\n"},
        {{"1", "+5"}, "No score +5: a number from 0 to 65535.\n"},
        {{"1", "-0"}, "No score -0: a number from 0 to 65535.\n"},
        {{"1", "0x10"}, "No score 0x10: a number from 0 to 65535.\n"},
        {{"1", "99999999999999999999"}, "No score 99999999999999999999: a number from 0 to 65535.\n"},
        {{"2", "10", "+gammax"}, "What is +gammax? A level, a score and the game's words only.\n"},
    };
    for (const Case& c : cases) {
        const BrumlevelRun p = run_brumlevel(c.words);
        EXPECT_EQ(p.code, 1) << c.message;
        EXPECT_EQ(p.console, c.message);
    }
}

}  // namespace
