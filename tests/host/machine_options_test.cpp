#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine_options.h"
#include "host/script.h"

namespace {

// The pointers in ptrs lead into the strings of words, so a copy of an Argv would still point at
// the original's characters. The tests build it in place and pass ptrs.data() on.
struct Argv {
    std::vector<std::string> words;
    std::vector<char*> ptrs;
    int argc;
    explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
        // Must run after words has its final size: short strings keep their characters inside the
        // string object, so a later reallocation would leave these pointers dangling.
        for (auto& s : words) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
        argc = int(words.size());
    }
    // Uses argc as the call left it, so the result is the words kept for the program.
    std::vector<std::string> left() const { return {ptrs.begin(), ptrs.begin() + argc}; }
};

TEST(MachineOptions, AreTakenOutBeforeTheProgramSeesItsWords) {
    Argv a({"brumelt", "+gamma", "--headless", "--seconds=2.5", "+lefty", "--shot=70:a.png", "--shot=140:b.png",
            "--data=/d", "--scale=2", "--fullscreen", "--no-aspect", "--nosound", "--play=s.txt", "--record=r.txt",
            "--wav=o.wav", "--time=1000", "--shots=caps", "-gamma"});
    auto o = host::take_machine_options(a.argc, a.ptrs.data());
    EXPECT_EQ(a.left(), (std::vector<std::string>{"brumelt", "+gamma", "+lefty", "-gamma"}));
    // As with main's argv, a null pointer must stand at the new argc, which has dropped from 18 to
    // 4.
    EXPECT_EQ(a.ptrs[a.argc], nullptr);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    ASSERT_EQ(o.shots.size(), 2u);
    // Repeated --shot options add up in the order given, unlike the switches, where a later word
    // replaces an earlier one.
    EXPECT_EQ(o.shots[1].first, 140u);
    EXPECT_EQ(o.shots[1].second, "b.png");
    EXPECT_EQ(o.data_dir, "/d");
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.aspect);
    EXPECT_FALSE(o.sound);
    EXPECT_EQ(o.play, "s.txt");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.wav, "o.wav");
    EXPECT_EQ(*o.calendar, 1000);
    EXPECT_EQ(o.shots_dir, "caps");
}

TEST(MachineOptions, DefaultsWithoutOptions) {
    Argv a({"brumnet"});
    auto o = host::take_machine_options(a.argc, a.ptrs.data());
    EXPECT_EQ(a.argc, 1);
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.aspect);
    EXPECT_TRUE(o.sound);
    EXPECT_EQ(o.scale, 3);
    EXPECT_FALSE(o.seconds);
    EXPECT_TRUE(o.pause_away);
    EXPECT_FALSE(o.grab);
    EXPECT_FALSE(o.scores) << "the game stays the original";
    EXPECT_FALSE(o.version);
    EXPECT_FALSE(o.given.scale || o.given.fullscreen || o.given.aspect || o.given.sound || o.given.scores)
        << "the settings file may say";
}

// Each remembered setting has its two words; the last one given wins and
// marks it as the command line's.
TEST(MachineOptions, RememberedSettingsSayWhatTheCommandLineGave) {
    Argv a({"brumelt", "--fullscreen", "--windowed", "--no-aspect", "--aspect", "--sound", "--nosound", "--no-pause",
            "--grab", "--captures=/shots", "--no-scores", "--scores", "--version"});
    auto o = host::take_machine_options(a.argc, a.ptrs.data());
    EXPECT_EQ(a.argc, 1);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_TRUE(o.aspect);
    EXPECT_FALSE(o.sound);
    EXPECT_TRUE(o.scores);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.given.fullscreen && o.given.aspect && o.given.sound && o.given.scores);
    EXPECT_FALSE(o.given.scale);
    EXPECT_FALSE(o.pause_away);
    EXPECT_TRUE(o.grab);
    EXPECT_EQ(o.captures_dir, "/shots");
    Argv b({"brumelt", "--scale=5"});
    EXPECT_TRUE(host::take_machine_options(b.argc, b.ptrs.data()).given.scale);
}

TEST(MachineOptions, BadOnesAreNamed) {
    struct Case {
        const char* word;
        const char* says;
    };
    for (Case c :
         {Case{"--window", "--window"}, Case{"--seconds=soon", "soon"}, Case{"--seconds=0", "--seconds"},
          Case{"--scale=0", "--scale"}, Case{"--shot=12", "FRAME:FILE"}, Case{"--shot=x:a.png", "x"},
          Case{"--play", "needs a value"}, Case{"--headless=1", "no value"}, Case{"--captures", "needs a value"},
          Case{"--grab=yes", "no value"}, Case{"--scores=on", "no value"}, Case{"--version=1", "no value"}}) {
        Argv a({"brumelt", c.word});
        try {
            host::take_machine_options(a.argc, a.ptrs.data());
            ADD_FAILURE() << c.word << " accepted";
        } catch (const host::OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Every figure is checked before the machine computes with it: a NaN limit
// meant none, a calendar near the 64-bit limit overflowed after a second.
TEST(MachineOptions, FiguresOutOfTheirRangeAreRefused) {
    struct Case {
        const char* word;
        bool accepted;
    };
    // The seconds and time cases sit on both sides of their limits: 1000000 seconds, and 0 to
    // 2147483647 for the calendar. The frame limit follows from the first: a million seconds at
    // about 70.086 frames each is near 70086300, so 70086000 passes and 70086400 does not.
    for (Case c :
         {Case{"--seconds=nan", false}, Case{"--seconds=inf", false}, Case{"--seconds=-1", false},
          Case{"--seconds=1e300", false}, Case{"--seconds=1000001", false}, Case{"--seconds=1000000", true},
          Case{"--seconds=0.001", true}, Case{"--time=-1", false}, Case{"--time=0", true},
          Case{"--time=2147483647", true}, Case{"--time=2147483648", false}, Case{"--time=9223372036854775807", false},
          Case{"--time=99999999999999999999", false}, Case{"--shot=18446744073709551615:a.png", false},
          Case{"--shot=70086000:a.png", true}, Case{"--shot=70086400:a.png", false}, Case{"--shots", false}}) {
        Argv a({"brumelt", c.word});
        bool accepted = true;
        try {
            host::take_machine_options(a.argc, a.ptrs.data());
        } catch (const host::OptionError& e) {
            accepted = false;
            // The message must name the option, so the word is cut at '='. For --shots, which has
            // none, find gives npos and substr keeps the whole word.
            EXPECT_NE(std::string(e.what()).find(std::string(c.word).substr(0, std::string(c.word).find('='))),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(accepted, c.accepted) << c.word;
    }
}

}  // namespace

// Each ranged option at both sides of both its ends, and the figure kept
// where it is taken.
TEST(MachineOptions, EveryRangeIsTestedFromBothSides) {
    struct Case {
        std::vector<std::string> words;
        bool accepted;
    };
    const std::string last_frame = std::to_string(host::max_frame());
    const std::string past_last = std::to_string(host::max_frame() + 1);
    const Case cases[] = {
        {{"--shot=0:a.png"}, true},
        {{"--shot=" + last_frame + ":a.png"}, true},
        {{"--shot=" + past_last + ":a.png"}, false},
        {{"--scale=0"}, false},
        {{"--scale=1"}, true},
        {{"--scale=16"}, true},
        {{"--scale=17"}, false},
        {{"--station=-1"}, false},
        {{"--station=0"}, true},
        {{"--station=99"}, true},
        {{"--station=100"}, false},
        {{"--ipx-port=0"}, false},
        {{"--ipx-port=1"}, true},
        {{"--ipx-port=65535"}, true},
        {{"--ipx-port=65536"}, false},
        {{"--ipx-loss=-1"}, false},
        {{"--ipx-loss=0"}, true},
        {{"--ipx-loss=100"}, true},
        {{"--ipx-loss=101"}, false},
        {{"--ipx=tunnel:t.example:0"}, false},
        {{"--ipx=tunnel:t.example:1"}, true},
        {{"--ipx=tunnel:t.example:65535"}, true},
        {{"--ipx=tunnel:t.example:65536"}, false},
        {{"--ipx=ws://r.example:1/ipx/a"}, true},
        {{"--ipx=ws://r.example:65535/ipx/a"}, true},
        {{"--bots=0"}, false},
        {{"--bots=1"}, true},
        {{"--bots=3"}, true},
        {{"--bots=4"}, false},
        {{"--headless", "--bot", "--bot-name=AZ09"}, true},
        {{"--headless", "--bot", "--bot-name=ABCDEFGHIJKLM"}, true},
        {{"--headless", "--bot", "--bot-name=ABCDEFGHIJKLMN"}, false},
        {{"--headless", "--bot", "--bot-name=A@"}, false},
        {{"--headless", "--bot", "--bot-name=A["}, false},
        {{"--headless", "--bot", "--bot-name=A/"}, false},
        {{"--headless", "--bot", "--bot-name=A:"}, false},
    };
    // each accepted option as the figures it was kept as say it again
    using O = host::MachineOptions;
    const std::pair<const char*, std::string (*)(const O&)> said_again[] = {
        {"--scale", [](const O& o) { return "--scale=" + std::to_string(o.scale); }},
        {"--station", [](const O& o) { return "--station=" + std::to_string(o.station); }},
        {"--ipx-port", [](const O& o) { return "--ipx-port=" + std::to_string(o.ipx_port); }},
        {"--ipx-loss", [](const O& o) { return "--ipx-loss=" + std::to_string(o.ipx_loss); }},
        {"--ipx=tunnel",
         [](const O& o) { return "--ipx=tunnel:" + o.tunnel_host + ":" + std::to_string(o.tunnel_port); }},
        {"--bots", [](const O& o) { return "--bots=" + std::to_string(o.bots); }},
        {"--bot-name", [](const O& o) { return "--bot-name=" + o.bot_name; }},
        {"--shot",
         [](const O& o) { return "--shot=" + std::to_string(o.shots.at(0).first) + ":" + o.shots.at(0).second; }},
    };
    for (const Case& c : cases) {
        const std::string& word = c.words.back();
        SCOPED_TRACE(word);
        std::vector<std::string> words{"brumnet"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        Argv a(words);
        try {
            const auto o = host::take_machine_options(a.argc, a.ptrs.data());
            EXPECT_TRUE(c.accepted) << "accepted";
            for (const auto& [option, again] : said_again) {
                if (word.rfind(option, 0) == 0) {
                    EXPECT_EQ(again(o), word);
                }
            }
        } catch (const host::OptionError& e) {
            EXPECT_FALSE(c.accepted) << e.what();
            EXPECT_NE(std::string(e.what()).find(word.substr(0, word.find('='))), std::string::npos) << e.what();
        }
    }
}
