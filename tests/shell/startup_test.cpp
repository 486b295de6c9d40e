// The options the game's entry starts from and the words of its command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine/machine.h"
#include "shell/startup.h"

namespace {

options read(std::vector<std::string> words) {
    words.insert(words.begin(), "brumelt");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    options o = defaultoptions();
    readargs(&o, int(words.size()), argv.data());
    return o;
}

// Gamma words add up in steps of 5, while lefty and fps are switches that a repeated word leaves
// at 1: "+debug +lefty -gamma +debug" gives -5, 1, 1. A word must match exactly, so other case,
// stray spaces or extra letters have no effect.
TEST(CommandLine, EachWordAddsItsEffectAndAnyOtherChangesNothingSilently) {
    struct Case {
        std::vector<std::string> words;
        int brightness, lefty, fps;
    } cases[] = {
        {{}, 0, 0, 0},
        {{"+gamma"}, 5, 0, 0},
        {{"+gamma", "+gamma", "+gamma"}, 15, 0, 0},
        {{"+gamma", "-gamma"}, 0, 0, 0},
        {{"-gamma"}, -5, 0, 0},
        {{"-gamma", "-gamma"}, -10, 0, 0},
        {{"+lefty"}, 0, 1, 0},
        {{"+debug"}, 0, 0, 1},
        {{"+debug", "+lefty", "-gamma", "+debug"}, -5, 1, 1},
        {{"+GAMMA", "+Lefty", "+DEBUG"}, 0, 0, 0},
        {{"gamma", "lefty", "debug"}, 0, 0, 0},
        {{"+gammax", "+lefty2", "+debug ", " +debug", "-gamma-"}, 0, 0, 0},
        {{"+", "-", ""}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& w : c.words) name += "[" + w + "]";
        SCOPED_TRACE(name);
        pc::reset();
        const options o = read(c.words);
        EXPECT_EQ(o.brightness, c.brightness);
        EXPECT_EQ(o.lefty, c.lefty);
        EXPECT_EQ(o.fps, c.fps);
        // No word in the table touches these, so they must keep their defaults.
        EXPECT_EQ(o.sens_x, 48);
        EXPECT_EQ(o.sens_y, 72);
        EXPECT_EQ(o.doub, 5000);
        EXPECT_EQ(o.snd, 0);
        EXPECT_EQ(o.invcol, 0);
        EXPECT_EQ(pc::console_log(), "") << "prints nothing";
    }
}

// The result tells whether the word was known. A mere beginning such as "+left" is refused, and
// refused words leave lefty at 1.
TEST(CommandLine, OneWordAtATimeTellsWhetherItWasOne) {
    options o = defaultoptions();
    EXPECT_TRUE(optionword(&o, "+lefty"));
    EXPECT_FALSE(optionword(&o, "1"));
    EXPECT_FALSE(optionword(&o, "+left"));
    EXPECT_EQ(o.lefty, 1);
}

}  // namespace
