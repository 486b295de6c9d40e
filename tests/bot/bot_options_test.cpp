// The machine options of the computer players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine_options.h"

namespace {

struct Case {
    std::vector<std::string> words;
    bool ok;
    bool bot;
    std::string skill, name;
    int bots;
    std::string bots_skill;
};

TEST(BotOptions, SkillsNamesAndCounts) {
    const Case cases[] = {
        {{"--headless", "--bot"}, true, true, "medium", "", 0, "medium"},
        {{"--headless", "--bot=hard"}, true, true, "hard", "", 0, "medium"},
        {{"--bot=easy", "--headless", "--bot-name=MAX2"}, true, true, "easy", "MAX2", 0, "medium"},
        {{"--bots=1"}, true, false, "medium", "", 1, "medium"},
        {{"--bots=3:hard"}, true, false, "medium", "", 3, "hard"},
        {{"--bot"}, false, false, "", "", 0, ""},                       // no window for it
        {{"--headless", "--bot=expert"}, false, false, "", "", 0, ""},  // no such skill
        {{"--headless", "--bot="}, true, true, "medium", "", 0, ""},    // as --bot
        {{"--bots=0"}, false, false, "", "", 0, ""},
        {{"--bots=4"}, false, false, "", "", 0, ""},
        {{"--bots"}, false, false, "", "", 0, ""},
        {{"--bots=2:"}, false, false, "", "", 0, ""},
        {{"--bots=2:Hard"}, false, false, "", "", 0, ""},
        // the lobby takes capitals, thirteen at most
        {{"--bot-name=max", "--headless", "--bot"}, false, false, "", "", 0, ""},
        {{"--bot-name=ABCDEFGHIJKLMN", "--headless", "--bot"}, false, false, "", "", 0, ""},
        {{"--bot-name=ABCDEFGHIJKLM", "--headless", "--bot"}, true, true, "medium", "ABCDEFGHIJKLM", 0, ""},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const std::string& w : c.words) all += w + " ";
        SCOPED_TRACE(all);
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "brumnet");
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        int argc = int(words.size());
        if (!c.ok) {
            EXPECT_THROW(host::take_machine_options(argc, argv.data()), host::OptionError);
            continue;
        }
        const host::MachineOptions o = host::take_machine_options(argc, argv.data());
        EXPECT_EQ(argc, 1);
        EXPECT_EQ(o.bot, c.bot);
        EXPECT_EQ(o.bot_skill, c.skill);
        EXPECT_EQ(o.bot_name, c.name);
        EXPECT_EQ(o.bots, c.bots);
        if (c.bots) {
            EXPECT_EQ(o.bots_skill, c.bots_skill);
        }
    }
}

}  // namespace
