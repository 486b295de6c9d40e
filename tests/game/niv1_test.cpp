// Level 1 played on the machine with the game's own pictures: a player at
// the retrace reads the screen and moves the mouse, as a person would.
#include <cstring>

#include "level_play_test.h"

namespace {

using namespace leveldata;

// Presses 'buttons' at (x, y) in frame 'when', releases them after.
class Click : public LevelPlay {
public:
    Click(std::uint64_t when, int x, int y, int buttons) : when_(when), x_(x), y_(y), buttons_(buttons) {}
    void play_frame(std::uint64_t n, const Screen&) override { move_mouse(x_, y_, n == when_ ? buttons_ : 0); }

private:
    std::uint64_t when_;
    int x_, y_, buttons_;
};

// Marmot 0's rest line: in the first frames it is in its hole or rising, so
// a click there scores its one point.
constexpr int hole0_x = 151, hole0_y = 199;

struct Ending {
    const char* name;
    byte lefty;
    int buttons;
    word score;
};

TEST(Niv1, TheQuitButtonEndsTheLevelAtTheNextFrameBoundary) {
    const Ending cases[] = {
        {"right-handed, right button", 0, right_button, 0},
        {"left-handed, left button", 1, left_button, 0},
        {"right-handed, both buttons: fires, then ends", 0, left_button | right_button, 1},
        {"left-handed, both buttons: fires, then ends", 1, left_button | right_button, 1},
    };
    for (const Ending& s : cases) {
        SCOPED_TRACE(s.name);
        Click p(5, hole0_x, hole0_y, s.buttons);
        EXPECT_EQ(p.play_level(right_handed(s.lefty)), s.score);
        // The frame that reads the press at retrace 5 is drawn before
        // retrace 6 and shown from it, so retrace 7 presents it. It is the
        // last one, and stays 500 ms.
        EXPECT_EQ(p.last, 7u);
        EXPECT_NEAR(double(p.return_ns - p.end_ns) / 1e9, 0.5, 0.03);
    }
}

TEST(Niv1, TheFireButtonOfTheOtherHandOnlyFires) {
    for (byte lefty : {0, 1}) {
        Click p(5, hole0_x, hole0_y, lefty ? right_button : left_button);
        EXPECT_EQ(p.play_level(right_handed(lefty)), 1) << int(lefty);
        EXPECT_GT(p.duration_s(), 59.0);
    }
}

TEST(Niv1, AHeldButtonFiresOnceWithTheBasicGun) {
    class Held : public LevelPlay {
        void play_frame(std::uint64_t n, const Screen&) override {
            move_mouse(hole0_x, hole0_y, n >= 5 ? left_button : 0);
        }
    } p;
    // One point for marmot 0, and the level runs to its time limit.
    EXPECT_EQ(p.play_level(right_handed()), 1);
}

// A tap as a touchpad or a fast mouse sends it: pressed and released
// between two of the level's reads of the mouse.
class Tap : public LevelPlay {
public:
    Tap(int x, int y) : x_(x), y_(y) {}
    void play_frame(std::uint64_t n, const Screen&) override {
        if (n == 5) move_mouse(x_, y_, left_button);
        move_mouse(x_, y_, 0);
    }
    int x_, y_;
};

TEST(Niv1, AQuickClickBetweenTwoReadsFiresOnceAsAHeldOneDoes) {
    Tap p(hole0_x, hole0_y);
    EXPECT_EQ(p.play_level(right_handed()), 1) << "marmot 0's point";

    const MadeUpData d;
    std::filesystem::copy(std::filesystem::path(BRUMELT_DATA_DIR) / "pcx", d.pcx());
    write_sounds(d.snd(), 1);
    Tap empty(300, 60);  // hits nothing
    EXPECT_EQ(empty.play_level(right_handed(), d.pcx().parent_path().string()), 0);
    EXPECT_EQ(starts(empty.played, 2), 1) << "one plain shot, not zero and not two";
}

TEST(Niv1, TheDebugOverlayShowsFiveNumbersAtTheLeft) {
    // Frames 0 and 10 of two runs, with and without the overlay, compared
    // over the overlay's column.
    class Snapshot : public LevelPlay {
        void play_frame(std::uint64_t n, const Screen& e) override {
            if (n == 10) picture = e;
            move_mouse(300, 100, n == 12 ? right_button : 0);
        }

    public:
        Screen picture;
    };
    Snapshot without, with;
    without.play_level(right_handed());
    options o = right_handed();
    o.fps = 1;
    with.play_level(o);
    auto differs = [&](int y0, int y1) {
        int d = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 96; ++x) d += without.picture.at(x, y) != with.picture.at(x, y);
        return d;
    };
    // In the first second the frames-per-second row stays empty.
    EXPECT_EQ(differs(24, 48), 0);
    for (int y : {48, 72, 96, 120}) EXPECT_GT(differs(y, y + 24), 100) << y;
    EXPECT_EQ(differs(144, 200), 0);
}

TEST(Niv1, AScriptedPlayerScoresWhatItsHitsAreWorth) {
    pc::reset();
    const Memory m(1);
    click_points_apart(m);
    Shooter p(m);
    const word score = p.play_level(right_handed());
    ASSERT_GT(p.shots, 50);
    EXPECT_EQ(score, p.points + 25);  // with the reward for the 51st hit
    EXPECT_GT(p.duration_s(), 59.0);
    EXPECT_LT(p.duration_s(), 60.6);
}

}  // namespace

// The piece of a table that becomes element 'index' of 'dest'.
const piece& element(std::span<const piece> table, tableau dest, int index) {
    return *std::find_if(table.begin(), table.end(),
                         [&](const piece& p) { return p.dest == dest && p.index == index; });
}

// Picture i stands at (x, y): every pixel of it that is not transparent and
// lies on the screen, brightened by snow (+128) where that may be.
bool shows(const Screen& e, const Remembered& i, int x, int y, bool snow) {
    int visible = 0;
    for (int r = 0; r < i.h; ++r)
        for (int c = 0; c < i.w; ++c) {
            const byte v = i.px[r * i.w + c];
            const int sx = x + c, sy = y + r;
            if (!v || sx < 0 || sx > 319 || sy < 0 || sy > 199) continue;
            const byte seen = e.at(sx, sy);
            if (seen != v && !(snow && seen == (v | 128))) return false;
            ++visible;
        }
    return visible > 0;
}

// One plain shot at an empty spot; the automatic-fire bonus taken as soon as
// it pops up; then the fire button held on the empty spot, and the quit
// button.
class Burst : public LevelPlay {
public:
    static constexpr int cx = 300, cy = 60;  // hits nothing
    static constexpr std::uint64_t held_frames = 120;

    Burst() {
        pc::reset();
        pc::set_data_dir(BRUMELT_DATA_DIR);
        loadpcx("..\\pcx\\sprite01.pcx");
        bonus50 = cut_out(element(sprite01, tableau::bonus, 2));
        loadpcx("..\\pcx\\score01.pcx");
        label = cut_out(element(score01, tableau::chiffre, 14));
        loadpcx("..\\pcx\\mouse01.pcx");
        for (int i = 0; i < 2; ++i) curseur[i] = cut_out({tableau::monstre, 0, std::int16_t(32 * i), 0, 32, 32});
    }

    void play_frame(std::uint64_t n, const Screen& e) override {
        if (!taken_at) {
            if (n == 25) without = e;
            const bool seen = shows(e, bonus50, 43, 88, true);
            // Taken in the first frame it shows, so that it is still up when
            // the click is read; its box lies two rows below the picture.
            if (n > 30 && seen && !seen_before) {
                move_mouse(45, 91, left_button);
                taken_at = n;
                return;
            }
            seen_before = seen;
            move_mouse(cx, cy, n == 20 ? left_button : 0);
            return;
        }
        if (n == taken_at + 10) start = played.size();
        if (n == taken_at + 70) with = e;
        const bool fire = n >= taken_at + 10 && n < taken_at + 10 + held_frames;
        move_mouse(cx, cy, fire ? left_button : n == taken_at + 20 + held_frames ? right_button : 0);
    }

    Remembered bonus50, label, curseur[2];
    Screen without, with;  // before the bonus, and with the button held
    bool seen_before = false;
    std::uint64_t taken_at = 0;
    std::size_t start = 0;  // samples played when the button went down
};

TEST(Niv1, AutomaticFireChangesTheCursorShowsItsLabelAndFiresEveryFrame) {
    const MadeUpData d;  // level 1's pictures, a made-up sound set
    std::filesystem::copy(std::filesystem::path(BRUMELT_DATA_DIR) / "pcx", d.pcx());
    write_sounds(d.snd(), 1);
    Burst p;
    const word score = p.play_level(right_handed(), d.pcx().parent_path().string());
    ASSERT_GT(p.taken_at, 0u) << "the bonus never popped up";
    EXPECT_EQ(score, 50);
    EXPECT_TRUE(shows(p.without, p.curseur[0], Burst::cx - 15, Burst::cy - 11, false));
    EXPECT_FALSE(shows(p.without, p.label, 0, 0, false));
    EXPECT_TRUE(shows(p.with, p.curseur[1], Burst::cx - 17, Burst::cy - 11, false));
    EXPECT_TRUE(shows(p.with, p.label, 0, 0, false));
    EXPECT_EQ(starts(p.played, 0), 1);  // the music, at the start
    EXPECT_EQ(starts(p.played, 2), 1);  // the plain shot
    EXPECT_EQ(starts(p.played, 1), 0);  // no marmot was hit
    // A shot in every frame the button is held, heard in every sixth.
    EXPECT_EQ(starts(p.played, 3, p.start), int(Burst::held_frames / 6));
}
