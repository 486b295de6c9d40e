// The whole program in the headless host, from start-up to the menu's
// Escape: title, menu, help, credits, high scores, a game of four levels, and
// round again, played by a player who answers what the screen shows.
#include <filesystem>
#include <fstream>

#include "game/brumelt.h"
#include "host/png.h"
#include "whole_game.h"

namespace {

using namespace whole_game;

const Pictures& pictures() {
    static const Pictures p;
    return p;
}

// Captures and the input script of a run, for people to look at.
const std::filesystem::path out = std::filesystem::path(BRUMELT_TEST_OUTPUT) / "whole_game";

// Plays the whole cycle once and quits from the menu the second time round.
class Player {
public:
    explicit Player(Watcher& w, std::string tag) : w_(w), tag_(std::move(tag)) {
        std::filesystem::create_directories(out);
        w.player = [this](const Frame& f) { answer(f); };
    }
    // Milliseconds from the game's start ("1") to the high scores after it.
    double game_ms = 0;
    std::uint64_t game_frame = 0;
    int final_score = -1;
    std::vector<int> scores;
    int loudest_after_game = 0;                 // on the high-score screen after level 4
    std::vector<std::uint64_t> level_pictures;  // 10 s into the game, 20 s, and so on, hashed
    bool short_game = false;                    // every level left with the quit button after level 1's first 10 s

private:
    enum Phase { menu1, help, credits1, menu3, scores1, menu4, game, scores2, credits2, menu5, done };

    void shot(const std::string& name) { host::save_screen_png((out / (tag_ + "-" + name + ".png")).string()); }

    void answer(const Frame& f) {
        if (f.score >= 0) scores.push_back(f.score);
        switch (phase_) {
        case menu1:
            if (f.screen == "pres12" && f.still >= 35) shot("menu"), w_.key('a', 0x1E), phase_ = help;
            break;
        case help:
            // a page and its full scroll, a scroll cut short, the next
            // page's scroll, the last key
            if (keys_ == 0 && f.screen == "aide" && f.still >= 70)
                shot("help"), press();
            else if (((keys_ == 1 || keys_ == 3 || keys_ == 4) && f.n > pressed_ + 5 && f.still >= 70) ||
                     (keys_ == 2 && f.ms >= t_ + 1000))
                press();
            else if (keys_ == 5 && f.screen == "pres12" && f.still >= 35)
                w_.key('c', 0x2E), phase_ = credits1;
            break;
        case credits1:
            if (f.screen == "credit01" && t_ < 0) t_ = f.ms;
            if (t_ > 0 && f.ms >= t_ + 3000 && !credits_shot_) shot("credits"), credits_shot_ = true;
            // down, up and half-way down again
            if (t_ > 0 && f.ms >= t_ + 50000) w_.key(' ', 0x39), t_ = -1, phase_ = menu3;
            break;
        case menu3:
            if (f.screen == "pres12" && f.still >= 35) w_.key('h', 0x23), phase_ = scores1;
            break;
        case scores1:
            if (f.screen == "highscor" && f.still >= 70) shot("highscores"), w_.key(' ', 0x39), phase_ = menu4;
            break;
        case menu4:
            if (f.screen == "pres12" && f.still >= 35) {
                w_.key('1', 0x02);
                t_ = f.ms;
                game_frame = f.n;
                phase_ = game;
            }
            break;
        case game: play(f); break;
        case scores2:
            loudest_after_game = std::max(loudest_after_game, f.loudness);
            if (f.screen == "highscor" && f.still >= 140) w_.key(' ', 0x39), phase_ = credits2;
            break;
        case credits2:
            if (f.screen == "credit01" && t_ < 0) t_ = f.ms;
            if (t_ > 0 && f.ms >= t_ + 2000) w_.key(' ', 0x39), phase_ = menu5;
            break;
        case menu5:
            if (f.screen == "pres12" && f.still >= 35) w_.key(27, 0x01), phase_ = done;
            break;
        case done: break;
        }
    }

    void press() {
        w_.key(' ', 0x39);
        ++keys_;
        t_ = w_.frames.back().ms;
        pressed_ = w_.frames.back().n;
    }

    // Sweeps the cross-hair over the field firing every sixth frame, and
    // leaves level 2 early with the quit button.
    void play(const Frame& f) {
        const std::uint64_t k = f.n - game_frame;
        const double in_game = f.ms - t_;
        if (short_game && k > 700) {
            w_.mouse(320, 200, 2);  // quits each level at once
        } else if (in_game >= 75000 && !quit_) {
            w_.mouse(320, 200, 2);
            quit_ = true;
        } else if (k % 6 == 0) {
            w_.mouse(int(k * 7 % 640), int(60 + k * 3 % 320), 1);
        } else if (k % 6 == 1) {
            w_.mouse(int((k - 1) * 7 % 640), int(60 + (k - 1) * 3 % 320), 0);
        }
        for (int s : {30, 90, 120, 150})
            if (k == std::uint64_t(s) * 70) shot("level-at-" + std::to_string(s) + "s");
        if (f.score >= 0) final_score = f.score;
        if (k % 700 == 0) level_pictures.push_back(w_.picture());
        if (f.screen == "highscor") {
            shot("highscores-after-game");
            game_ms = in_game;
            t_ = -1;
            phase_ = scores2;
        }
    }

    Watcher& w_;
    std::string tag_;
    Phase phase_ = menu1;
    int keys_ = 0;
    std::uint64_t pressed_ = 0;
    double t_ = -1;
    bool credits_shot_ = false;
    bool quit_ = false;
};

// The distinct screen pictures in the order they were shown whole.
std::vector<std::string> screens(const Watcher& w) {
    std::vector<std::string> s;
    for (const Frame& f : w.frames)
        if (!f.screen.empty() && (s.empty() || s.back() != f.screen)) s.push_back(f.screen);
    return s;
}

const std::string farewell = "Thx U 4 playing at Brumelt!\nThe options are :\n  +gamma\n  -gamma\n  +debug\n  +lefty\n";

// One whole run with the player, its captures under 'tag'.
struct Game {
    int code;
    std::string console;
    std::vector<std::string> screens;
    std::vector<Frame> frames;
    std::string script;
    double game_ms;
    int final_score, loudest_after_game;
    std::vector<int> scores;
    std::vector<std::uint64_t> level_pictures;
};

Game play_whole(int (*main)(int, char**), const std::string& tag, std::vector<std::string> words = {},
                bool short_game = false) {
    Watcher w(pictures());
    Player p(w, tag);
    p.short_game = short_game;
    w.before_start = [&] { w.key(' ', 0x39); };  // a key already waiting during the start-up checks
    words.push_back("--seconds=900");
    const int code = run(w, main, words);
    host::save_screen_png((out / (tag + "-farewell.png")).string());
    std::ofstream(out / (tag + ".script")) << "# a whole game, answered as the screen showed it\n" << w.script;
    return {code,      pc::console_log(), screens(w),           w.frames, w.script,
            p.game_ms, p.final_score,     p.loudest_after_game, p.scores, p.level_pictures};
}

TEST(WholeGame, FromStartUpThroughAGameOfFourLevelsToTheFarewell) {
    const Game g = play_whole(brumelt_main, "brumelt");
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(
        g.console.rfind("BRUMELT - the marmot shooting gallery, by the Brumelt team\n\n\xFE Checking video card", 0),
        0u)
        << g.console;
    // the start-up report in its order
    std::size_t at = 0;
    for (const char* line : {"\xFE Checking video card", "\xFE Checking OS", "\xFE Checking system speed",
                             "\xFE Checking available memory", "\xFE Initialising mouse", "\xFE Initialising sounds"}) {
        const std::size_t next = g.console.find(line, at);
        EXPECT_NE(next, std::string::npos) << line << " after what came before";
        at = next == std::string::npos ? at : next;
    }
    ASSERT_GE(g.console.size(), farewell.size());
    EXPECT_EQ(g.console.substr(g.console.size() - farewell.size()), farewell);
    // The title is skipped both times: by the start-up key, then by the
    // credits' key. Help rests on each page start a scroll reaches whole;
    // the credits run down, up and down again.
    const std::vector<std::string> want = {"pres10",   "pres12",   "aide",     "aide2",    "aide4",    "pres12",
                                           "credit01", "credit02", "credit03", "credit04", "credit03", "credit02",
                                           "credit01", "credit02", "credit03", "pres12",   "highscor", "pres12",
                                           "highscor", "credit01", "pres10",   "pres12"};
    EXPECT_EQ(g.screens, want);
    // Four levels, the second left early with the quit button after 15 s.
    EXPECT_GT(g.game_ms, 3 * 59000 + 15000);
    EXPECT_LT(g.game_ms, 3 * 61000 + 16000);
    EXPECT_GT(g.final_score, 0);
    // the score is carried from level to level: it never goes down
    EXPECT_TRUE(std::is_sorted(g.scores.begin(), g.scores.end()));
    EXPECT_GT(g.loudest_after_game, 0) << "the high-score music";
}

// The help pages the display stood still on for half a second.
std::vector<std::string> help_rests(const Game& g) {
    std::vector<std::string> r;
    for (const Frame& f : g.frames)
        if (f.screen.rfind("aide", 0) == 0 && f.still >= 35 && (r.empty() || r.back() != f.screen))
            r.push_back(f.screen);
    return r;
}

TEST(WholeGame, TheEarlierBuildIgnoresItsWordsSaysNoFarewellIsSilentAfterTheGameAndScrollsFurther) {
    const Game now = play_whole(brumelt_main, "brumelt");
    const Game early = play_whole(brumelt_early_main, "brumelt-early", {"+debug"});
    EXPECT_EQ(early.code, 0);
    EXPECT_EQ(early.console.find("Thx U"), std::string::npos);
    EXPECT_EQ(early.console.find("The options are"), std::string::npos);
    EXPECT_GT(now.loudest_after_game, 0);
    EXPECT_EQ(early.loudest_after_game, 0) << "no music on the high-score screen after the game";
    // each help scroll stops one line past the next page's start: it
    // passes the page and never rests on it
    EXPECT_EQ(early.screens, now.screens);
    EXPECT_EQ(help_rests(now), (std::vector<std::string>{"aide", "aide2", "aide4"}));
    EXPECT_EQ(help_rests(early), std::vector<std::string>{"aide"});
    // "+debug" shows no overlay: 30 s into the game the earlier build
    // shows what the current one shows without words, and the current one
    // with "+debug" does not
    const Game debug = play_whole(brumelt_main, "brumelt-debug", {"+debug"});
    ASSERT_GT(now.level_pictures.size(), 3u);
    ASSERT_GT(early.level_pictures.size(), 3u);
    ASSERT_GT(debug.level_pictures.size(), 3u);
    EXPECT_EQ(early.level_pictures[2], now.level_pictures[2]);
    EXPECT_NE(debug.level_pictures[2], now.level_pictures[2]);
}

TEST(WholeGame, TheRandomSeedComesFromTheCalendarClock) {
    auto level_at_ten_seconds = [](const char* time) {
        const Game g = play_whole(brumelt_main, "seed", {std::string("--time=") + time}, true);
        EXPECT_EQ(g.code, 0);
        return g.level_pictures.empty() ? 0 : g.level_pictures[0];
    };
    const std::uint64_t a = level_at_ten_seconds("900000000");
    EXPECT_NE(a, 0u);
    EXPECT_EQ(level_at_ten_seconds("900000000"), a);
    EXPECT_NE(level_at_ten_seconds("900000001"), a) << "another second, another game";
}

}  // namespace
