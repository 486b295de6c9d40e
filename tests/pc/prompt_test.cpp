#include "pc/machine/prompt.h"
#include "machine_fixture.h"
#include "pc/machine/machine.h"
#include "pc/prompt.h"

namespace {

using Prompt = Machine;

TEST_F(Prompt, APowerOnLeavesNothingSaid) {
    EXPECT_EQ(pc::prompt_now().changes, 0u);
    pc::prompt(pc::any_key, "\x1b");
    pc::reset();
    EXPECT_EQ(pc::prompt_now().changes, 0u);
    EXPECT_EQ(pc::prompt_now().takes, 0u);
    EXPECT_EQ(pc::prompt_now().keys, "");
}

// A poll loop says the same again each time round: only a change counts, so
// a host redraws its keys once a screen.
TEST_F(Prompt, OnlyAChangeCounts) {
    struct Said {
        unsigned takes;
        const char* keys;
        unsigned changes;
    };
    const Said cases[] = {
        {pc::any_key, "", 1},                   // the first word counts even if it is the zero one's
        {pc::any_key, "", 1},                   // said again
        {pc::any_key, "\x1b", 2},               // another key
        {pc::any_key | pc::a_line, "\x1b", 3},  // another kind
        {pc::right_button, "", 4},
        {pc::right_button, "", 4},
        {0, "1ACH\x1b", 5},
    };
    for (const Said& c : cases) {
        pc::prompt(c.takes, c.keys);
        EXPECT_EQ(pc::prompt_now().changes, c.changes) << c.takes << " '" << c.keys << "'";
        EXPECT_EQ(pc::prompt_now().takes, c.takes);
        EXPECT_EQ(pc::prompt_now().keys, c.keys);
    }
}

}  // namespace
