// The title sequence, the menu, help and credits on made-up screens.
#include <algorithm>

#include "screens_fixture.h"

namespace {

const std::vector<std::string> slow = {"intro01", "intro02", "pres01", "intro03"};
const std::vector<std::string> quick = {"pres02", "pres03", "pres04", "pres05", "pres06", "pres07", "pres08", "pres09"};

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
        if (s.ms > intro02->ms + fade_ms && s.ms < intro02->ms + fade_ms + 300) heard3 |= (s.sound & bit::intro3) != 0;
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
        fresh();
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
        fresh();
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

// The menu with a player who presses 'k' once the menu is up, leaves any
// screen it opens with spaces, and then presses "1".
class Menu : public Screens {
protected:
    struct Key {
        byte ascii, scan;
    };
    // The pictures shown after the menu first came up, and the menu's code
    // (-1 when it returned to play).
    int play_menu(std::vector<Key> keys) {
        double menu_up = -1, away = -1, back = -1, next_space = 0;
        std::size_t pushed = 0;
        host.player = [&](const Seen& s) {
            const bool on_menu = s.picture == number("pres12");
            if (menu_up < 0 && on_menu) menu_up = s.ms;
            if (menu_up < 0 || s.ms < menu_up + 500) return;
            if (pushed < keys.size()) {
                key(keys[pushed].ascii, keys[pushed].scan);
                ++pushed;
                return;
            }
            if (!on_menu && s.picture != 0 && away < 0) away = next_space = s.ms + 1000;
            if (away > 0 && !on_menu && s.picture != 0 && s.ms >= next_space) {
                key(' ');
                next_space = s.ms + 1500;
            }
            if (on_menu && back < 0 && (away > 0 || s.ms > menu_up + 3000)) back = s.ms;
            if (back > 0 && s.ms >= back + 1000) {
                key('1');
                back = 1e12;
            }
        };
        // what the title sequence leaves: the mode set, set 5 and its loop
        init_modex();
        loadsounds(5);
        start_sound(sample[1], 1, 1);
        int code = exit_code(menu);
        host.player = nullptr;  // it holds this call's locals
        shown_after_menu.clear();
        for (const std::string& n : pictures_shown())
            if (!shown_after_menu.empty() || n == "pres12") shown_after_menu.push_back(n);
        return code;
    }
    std::vector<std::string> shown_after_menu;
};

TEST_F(Menu, ComesUpThroughItsThreePicturesWithItsSoundsAndDropsWaitingKeys) {
    key('h');  // waiting from before: emptied, so no high scores
    EXPECT_EQ(play_menu({}), -1);
    // pres11 holds page 0 only while pres12 loads, which takes no time here
    EXPECT_EQ(pictures_shown(), (std::vector<std::string>{"pres10", "pres12"}));
    EXPECT_NEAR(first("pres12")->ms - first("pres10")->ms, 300, 2 * frame_ms);
    for (const Seen& s : host.seen) {
        // its chord alone (100 ms): the title's loop was stopped
        const double t = s.ms - first("pres10")->ms;
        if (s.picture == number("pres10") && t > 30) {
            EXPECT_EQ(s.sound, t < 90 ? bit::menu4 : 0) << t;
        }
    }
    // the menu sounds: its chord once, then two loops
    const Seen* up = first("pres12");
    int heard = 0, last = 0;
    for (const Seen& s : host.seen)
        if (s.ms > up->ms) heard |= s.sound, last = s.sound;
    EXPECT_EQ(heard, bit::menu0 | bit::intro1 | bit::menu4);
    EXPECT_EQ(last, bit::menu0 | bit::intro1);
    EXPECT_EQ(mscur.typcur, 0);
    EXPECT_EQ(mscur.decx, -15);
    EXPECT_EQ(mscur.decy, -11);
    for (int pg : {0, 1, 3}) EXPECT_EQ(pc::plane(0)[16000 * pg + 1], number("pres12")) << pg;
}

TEST_F(Menu, EachKeyOpensItsScreenAndComesBackToTheMenuWithItsSounds) {
    struct Case {
        const char* what;
        Key key;
        const char* opens;  // null: nothing
    } cases[] = {
        {"1", {'1', 0}, nullptr},
        {"a", {'a', 0x1E}, "aide"},
        {"A", {'A', 0x1E}, "aide"},
        {"F7, scan 41h as A", {0, 0x41}, "aide"},
        {"c", {'c', 0x2E}, "credit01"},
        {"C", {'C', 0x2E}, "credit01"},
        {"F9, scan 43h as C", {0, 0x43}, "credit01"},
        {"h", {'h', 0x23}, "highscor"},
        {"H", {'H', 0x23}, "highscor"},
        {"up arrow, scan 48h as H", {0, 0x48}, "highscor"},
        {"x", {'x', 0x2D}, nullptr},
        {"Enter", {13, 0x1C}, nullptr},
        {"down arrow, scan 50h", {0, 0x50}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ASSERT_EQ(play_menu({c.key}), -1);
        std::vector<std::string> want = {"pres12"};
        if (c.opens) {
            ASSERT_GT(shown_after_menu.size(), 2u);
            EXPECT_EQ(shown_after_menu[1], c.opens);
            EXPECT_EQ(shown_after_menu.back(), "pres12");
        } else {
            EXPECT_EQ(shown_after_menu, want);
        }
        // back on the menu: its sounds from set 5 again
        EXPECT_EQ(nbsound, 5);
        EXPECT_EQ(host.seen.back().sound, bit::menu0 | bit::intro1);
        EXPECT_EQ(host.seen.back().row, 0) << "the display is back at the top";
    }
}

TEST_F(Menu, EscapeEndsTheProgramWithTheFarewellAndTheOptions) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "earlier build" : "current build");
        fresh(early);
        const std::size_t before = pc::console_log().size();
        EXPECT_EQ(play_menu({{27, 0x01}}), 0);
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        EXPECT_NE(w, 320) << "back in text mode";
        EXPECT_EQ(
            pc::console_log().substr(before),
            early ? "" : "Thx U 4 playing at Brumelt!\nThe options are :\n  +gamma\n  -gamma\n  +debug\n  +lefty\n");
        const std::size_t heard = host.played.size();
        play_for(200);
        EXPECT_TRUE(std::all_of(host.played.begin() + std::ptrdiff_t(heard), host.played.end(), [](std::int8_t v) {
            return v == 0;
        })) << "the sound was shut down";
    }
}

TEST_F(Menu, TheEarlierBuildKeepsPlayingTheMenuSoundsUnderItsSilentHighScores) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "earlier build" : "current build");
        fresh(early);
        ASSERT_EQ(play_menu({{'h', 0x23}}), -1);
        int heard = 0;
        const Seen* shown = first("highscor");
        ASSERT_TRUE(shown);
        for (const Seen& s : host.seen)
            if (s.picture == number("highscor") && s.ms > shown->ms + 100) heard |= s.sound;
        EXPECT_EQ(heard, early ? bit::menu0 | bit::intro1 : bit::highscore);
        EXPECT_EQ(host.seen.back().sound, bit::menu0 | bit::intro1);
    }
}

// Help and credits: four pictures in four pages, scrolled a line a step.
class Scroll : public Screens {
protected:
    // Lines from the top of the tall picture, -1 for none of it.
    std::vector<int> lines;
    std::vector<double> at_ms;
    // A player who presses a key each time the display has stood still
    // for a second, 'keys' times, and also when 'cut' line shows.
    void player(const std::string& top, int keys, int cut = -1) {
        lines.clear();
        at_ms.clear();
        host.player = [this, top, keys, cut, steady = 0, pushed = 0](const Seen& s) mutable {
            const int line = s.picture >= number(top) && s.picture < number(top) + 4
                                 ? (s.picture - number(top)) * 200 + s.row
                                 : -1;
            steady = !lines.empty() && lines.back() == line ? steady + 1 : 0;
            lines.push_back(line);
            at_ms.push_back(s.ms);
            if (line == cut) {
                key(' ');
                cut = -2;
            }
            if (steady == 70 && pushed < keys && line >= 0) {
                key(' ');
                ++pushed;
            }
        };
    }
    // Each line shown, once, in order.
    std::vector<int> path() const {
        std::vector<int> out;
        for (int l : lines)
            if (l >= 0 && (out.empty() || out.back() != l)) out.push_back(l);
        return out;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) out.push_back(i);
        return out;
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(Scroll, HelpScrollsAPageForEachKeyAndFadesOutOnTheFourth) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "earlier build" : "current build");
        fresh(early);
        player("aide", 4);
        aide();
        // each page to the start of the next; the earlier build one line on
        EXPECT_EQ(path(), range(0, early ? 601 : 600));
        // a line every two retraces while scrolling
        int steps = 0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i] != lines[i - 1] && lines[i] > 0 && lines[i - 1] >= 0) {
                ++steps;
                EXPECT_TRUE(lines[i - 2] == lines[i - 1]) << "line " << lines[i];
            }
        EXPECT_EQ(steps, early ? 601 : 600);
        std::vector<byte> px;
        int w, h;
        pc::displayed(px, w, h);
        EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](byte b) { return b == 0; })) << "faded out and reset";
        EXPECT_EQ(pc::dac()[3], 0);
        EXPECT_FALSE(dos::kbhit());
    }
}

TEST_F(Scroll, AKeyDuringAHelpScrollStopsItAndTheNextJumpsToTheFollowingPage) {
    player("aide", 4, 100);
    aide();
    std::vector<int> want = join(range(0, 100), range(201, 600));
    EXPECT_EQ(path(), want);
    // the key that stopped the scroll was dropped: line 100 stood until
    // the next key, a second later
    double from = -1, to = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == 100 && from < 0) from = at_ms[i];
        if (lines[i] == 201 && to < 0) to = at_ms[i];
    }
    EXPECT_GT(to - from, 900);
}

TEST_F(Scroll, CreditsGoDownAndUpUntilAKeyThatTheyLeaveWaiting) {
    player("credit01", 0);
    host.player = [inner = host.player, this](const Seen& s) {
        inner(s);
        // during the second scroll down
        if (path().size() == 602 + 600 + 298) {
            key('z');
            host.player = inner;
        }
    };
    credits();
    // down to one line past the fourth page's start, then up from that
    // start, never showing it on the way up
    EXPECT_EQ(path(), join(join(range(0, 601), range(599, 0)), range(1, 298)));
    ASSERT_TRUE(dos::kbhit());
    EXPECT_EQ(dos::getch(), 'z');
    EXPECT_EQ(nbsound, 1) << "set 6";
    // its one sound looping once the first picture is in
    const Seen* up = first("credit01");
    for (const Seen& s : host.seen) {
        const double t = s.ms - up->ms - fade_ms;
        if (t < -50 || t > 50) {
            EXPECT_EQ(s.sound, t < 0 ? 0 : bit::credits) << t;
        }
    }
}

}  // namespace
