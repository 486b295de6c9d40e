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

constexpr int gauche = 1, droite = 2;

// Keeps the picture 150 frames into the level, then presses 'boutons'.
class Joueur : public pc::Host {
public:
    explicit Joueur(int boutons) : boutons_(boutons) {}
    void retrace(std::uint64_t) override {
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        if (w != 320 || (n == 0 && std::all_of(px.begin(), px.end(), [](byte b) { return b == 0; }))) return;
        if (++n == 150) image = px;
        pc::mouse_set(600, 200, n >= 152 && n < 154 ? boutons_ : 0);
    }
    std::vector<byte> image;
    int n = 0;

private:
    int boutons_;
};

struct Partie {
    int code;
    std::string console;
    std::vector<byte> image;
    int frames;
};

Partie joue(std::vector<std::string> mots, int boutons = droite) {
    Joueur j(boutons);
    pc::reset();
    pc::set_data_dir(BRUMELT_DATA_DIR);
    pc::set_host(&j);
    mots.insert(mots.begin(), "brumlevel");
    std::vector<char*> argv;
    argv.reserve(mots.size() + 1);
    for (std::string& m : mots) argv.push_back(m.data());
    argv.push_back(nullptr);
    int code = -1;
    try {
        brumlevel_main(int(mots.size()), argv.data());
    } catch (const pc::ProgramExit& e) {
        code = e.code;
    }
    pc::set_host(nullptr);
    return {code, pc::console_log(), j.image, j.n};
}

// Pixels that differ in the overlay's column, x below 96.
int overlay(const Partie& a, const Partie& b) {
    int d = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 96; ++x) d += a.image.at(320 * y + x) != b.image.at(320 * y + x);
    return d;
}

TEST(Brumlevel, TheGamesWordsReachTheLevelInAnyOrder) {
    joue({"1"});  // the first run of a process starts from other library state
    const Partie sans = joue({"1"});
    ASSERT_EQ(sans.code, 0);
    EXPECT_NE(sans.console.find("Score: 0"), std::string::npos);
    for (std::vector<std::string> mots : {std::vector<std::string>{"+debug"}, {"1", "+debug"}, {"+debug", "1"}}) {
        const Partie avec = joue(mots);
        SCOPED_TRACE(mots.back());
        ASSERT_EQ(avec.code, 0);
        EXPECT_GT(overlay(sans, avec), 300) << "the debug overlay";
    }
}

TEST(Brumlevel, TheScoreToGoOnFromIsTheSecondOtherWord) {
    const Partie p = joue({"+lefty", "2", "+debug", "500"}, gauche);
    ASSERT_EQ(p.code, 0);
    EXPECT_NE(p.console.find("Score: 500\n"), std::string::npos) << p.console;
}

TEST(Brumlevel, TheScoresEdgesAreTaken) {
    for (const char* sc : {"0", "65535"}) {
        const Partie p = joue({"2", sc});
        ASSERT_EQ(p.code, 0) << sc;
        EXPECT_NE(p.console.find(std::string("Score: ") + sc + "\n"), std::string::npos) << p.console;
    }
}

TEST(Brumlevel, LeftHandedTheLeftButtonEndsTheLevel) {
    // right-handed the left button only fires: the level runs its minute
    EXPECT_GT(joue({"1"}, gauche).frames, 60 * 70);
    EXPECT_LT(joue({"+lefty", "1"}, gauche).frames, 200);
    EXPECT_LT(joue({"1", "+lefty"}, gauche).frames, 200);
}

TEST(Brumlevel, AWordThatIsNeitherTheGamesNorANumberItTakesIsRefused) {
    struct Cas {
        std::vector<std::string> mots;
        std::string message;
    } cas[] = {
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
    for (const Cas& c : cas) {
        const Partie p = joue(c.mots);
        EXPECT_EQ(p.code, 1) << c.message;
        EXPECT_EQ(p.console, c.message);
    }
}

}  // namespace
