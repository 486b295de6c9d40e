// chkspd against a machine whose picture cuts take a chosen time: the cuts
// here stand in for the library's, so the test decides how slow they are.
#include <gtest/gtest.h>

#include <string>

#include "modexlib/modexlib.h"
#include "pc/dos.h"
#include "pc/internal/clock.h"
#include "pc/machine/machine.h"
#include "shell/checks.h"

namespace {

int cuts = 0, frees = 0;
bool whole_picture = true;
long ticks_to_spend = 0;

}  // namespace

void getsprite(word ofs, std::int16_t dtx, std::int16_t dty, spritetyp* s) {
    whole_picture = whole_picture && ofs == 0 && dtx == 320 && dty == 200;
    *s = spritetyp{new byte[64000], dtx, dty, 0, 0, 0, 0};
    if (++cuts < 100) return;
    while (dos::clock() < ticks_to_spend) pc::wait_until(pc::clock_dots() + pc::dots_per_line);
}

void freesprite(spritetyp* s) {
    delete[] s->adr;
    s->adr = nullptr;
    ++frees;
}

namespace {

TEST(Chkspd, ReportsTheTicksOfAHundredCuts) {
    struct Case {
        long ticks;
        std::string report;
    } cases[] = {
        {0, ": 0.\n"},
        {24, ": 24.\n"},
        {25, ": 25 Not enough!!\n"},
        {40, ": 40 Not enough!!\n"},
    };
    for (const Case& c : cases) {
        pc::reset();
        cuts = frees = 0;
        ticks_to_spend = c.ticks;
        chkspd();
        EXPECT_EQ(pc::console_log(), "\xFE Checking system speed " + c.report);
        EXPECT_EQ(cuts, 100);
        EXPECT_EQ(frees, 100);
    }
    EXPECT_TRUE(whole_picture) << "each cut is the whole picture buffer";
}

}  // namespace
