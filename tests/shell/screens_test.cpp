// The title sequence, the menu, help and credits on made-up screens.
#include <algorithm>

#include "pc/conventional.h"
#include "screens_fixture.h"

namespace {

const std::vector<std::string> slow = {"intro01", "intro02", "pres01", "intro03"};
const std::vector<std::string> quick = {"pres02", "pres03", "pres04", "pres05",
                                        "pres06", "pres07", "pres08", "pres09"};

std::vector<std::string> first_of(std::vector<std::string> all, std::size_t n) {
    all.resize(n);
    return all;
}

// One retrace of the VGA, in milliseconds.
constexpr double frame_ms = 1000.0 / 70.086;
// A fade: 63 steps, one a retrace.
constexpr double fade_ms = 63 * frame_ms;

using Intro = Screens;

TEST_F(Intro, AKeyWaitingBeforeItSkipsEverythingAndStaysWaiting) {
    key('x');
    intro();
    EXPECT_TRUE(pictures_shown().empty());
    EXPECT_LT(pc::now_ns(), 100'000'000u);
    ASSERT_TRUE(dos::kbhit());
    EXPECT_EQ(dos::getch(), 'x');
    EXPECT_EQ(nbsound, 5) << "set 5 is loaded for the menu";
}

TEST_F(Intro, WithoutAKeyItShowsEveryPictureWithItsSoundsAndEndsEmptyAndPlaying) {
    intro();
    std::vector<std::string> all = slow;
    all.insert(all.end(), quick.begin(), quick.end());
    EXPECT_EQ(pictures_shown(), all);
    // each slow picture faded in from black, then 5 s on screen
    for (std::size_t i = 0; i + 1 < slow.size(); ++i) {
        const Seen* a = first(slow[i]);
        const Seen* b = first(slow[i + 1]);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->light, 0) << slow[i];
        EXPECT_NEAR(b->ms - a->ms, fade_ms + 5000 + fade_ms, 3 * frame_ms) << slow[i];
    }
    const Seen* full = nullptr;
    for (const Seen& s : host.seen)
        if (s.picture == number("intro01") && s.light == bright) full = full ? full : &s;
    ASSERT_TRUE(full);
    // one step a retrace: full light after as many retraces as its level
    EXPECT_NEAR(full->ms - first("intro01")->ms, bright * frame_ms, 2 * frame_ms);
    // the quick pictures come 300 ms apart, at full light at once
    for (std::size_t i = 0; i + 1 < quick.size(); ++i) {
        EXPECT_NEAR(first(quick[i + 1])->ms - first(quick[i])->ms, 300, frame_ms) << quick[i];
        EXPECT_EQ(first(quick[i])->light, bright);
    }
    // the title's loop plays throughout; intro02 adds its sound once, each
    // quick picture its own
    const Seen* intro02 = first("intro02");
    bool heard3 = false;
    for (const Seen& s : host.seen) {
        if (s.ms > first("intro01")->ms + 100 && s.ms < intro02->ms) {
            EXPECT_EQ(s.sound, bit::intro1);
        }
        // intro02's own sound once its fade is done
        if (s.ms > intro02->ms + fade_ms && s.ms < intro02->ms + fade_ms + 300)
            heard3 |= (s.sound & bit::intro3) != 0;
        if (s.ms > first("intro02")->ms + 3000 && s.ms < first("pres01")->ms) {
            EXPECT_EQ(s.sound, bit::intro1);
        }
    }
    EXPECT_TRUE(heard3);
    for (const std::string& q : quick) {
        bool heard = false;
        for (const Seen& s : host.seen)
            if (s.ms > first(q)->ms && s.ms < first(q)->ms + 120) heard |= (s.sound & bit::quick2) != 0;
        EXPECT_TRUE(heard) << q;
    }
    EXPECT_NEAR(now_ms() - first("pres09")->ms, 300, frame_ms);
    EXPECT_FALSE(dos::kbhit());
    host.seen.clear();
    play_for(3000);
    ASSERT_FALSE(host.seen.empty());
    EXPECT_EQ(host.seen.back().sound, bit::intro1) << "the loop goes on for the menu to stop";
    EXPECT_EQ(host.seen.back().picture, 0) << "the mode was reset to a black screen";
}

TEST_F(Intro, AKeyDuringASlowPictureCutsTheSequenceAfterItsFiveSeconds) {
    for (std::size_t k = 0; k < slow.size(); ++k) {
        SCOPED_TRACE(slow[k]);
        TearDown();
        SetUp();
        // a key 2 s into the picture's time on screen
        double pressed = -1;
        host.player = [&](const Seen& s) {
            if (pressed < 0 && s.picture == number(slow[k])) pressed = s.ms + 2000;
            if (pressed > 0 && s.ms >= pressed) {
                key('k');
                pressed = 1e12;
            }
        };
        intro();
        EXPECT_EQ(pictures_shown(), first_of(slow, k + 1));
        EXPECT_NEAR(now_ms() - first(slow[k])->ms, fade_ms + 5000, 2 * frame_ms);
        ASSERT_TRUE(dos::kbhit());
        EXPECT_EQ(dos::getch(), 'k');
    }
}

TEST_F(Intro, AKeyDuringAQuickPictureCutsAfterItButTheLastOneRunsOutAndDropsIt) {
    for (std::size_t k = 0; k < quick.size(); ++k) {
        SCOPED_TRACE(quick[k]);
        TearDown();
        SetUp();
        bool pressed = false;
        host.player = [&](const Seen& s) {
            if (!pressed && s.picture == number(quick[k])) {
                key('q');
                pressed = true;
            }
        };
        intro();
        std::vector<std::string> want = slow;
        want.insert(want.end(), quick.begin(), quick.begin() + std::ptrdiff_t(k) + 1);
        EXPECT_EQ(pictures_shown(), want);
        EXPECT_NEAR(now_ms() - first(quick[k])->ms, 300, frame_ms);
        const bool last = k + 1 == quick.size();
        EXPECT_EQ(dos::kbhit() != 0, !last);
    }
}

}  // namespace
