// The high-score table and screen at their edges: names that fill their
// whole field, and the music that plays once for its length while the
// screen waits on.
#include <cstring>

#include "screens_fixture.h"

namespace {

// Every place's name fills its 40 bytes with a letter of its own, with no
// terminator; the scores are those of no letter.
highscore full_table() {
    highscore h{};
    for (int i = 0; i < 10; ++i) {
        std::memset(h.hs[i].nom, 'a' + i, sizeof h.hs[i].nom);
        h.hs[i].score = word(0x0100 * (i + 1));
    }
    return h;
}

TEST(HighScoreEdges, NamesFillingTheirFieldsMoveDownCutAt39AndEnded) {
    for (byte b : {byte(0), byte(4), byte(8), byte(9)}) {
        SCOPED_TRACE(int(b));
        const highscore before = full_table();
        highscore h = before;
        shifthighscore(&h, b);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const entree_high_score& e = h.hs[i];
            if (i <= b) {
                EXPECT_EQ(std::memcmp(&e, &before.hs[i], sizeof e), 0) << "kept as it was";
                continue;
            }
            EXPECT_EQ(std::string(e.nom, 39), std::string(39, char('a' + i - 1)));
            EXPECT_EQ(e.nom[39], 0);
            EXPECT_EQ(e.score, before.hs[i - 1].score);
        }
    }
}

using HighScoreMusic = Screens;

// The key comes a second after the music's two seconds (44,100 samples at
// 22,050 a second): the music plays once, from the screen's start, then the
// screen waits in silence.
TEST_F(HighScoreMusic, TheMusicStopsAfterItsLengthWhileTheScreenWaits) {
    double shown = -1;
    host.player = [&](const Seen& s) {
        if (shown < 0 && s.picture == number("highscor")) shown = s.ms;
        if (shown > 0 && s.ms >= shown + 3000) {
            key('k');
            shown = 1e12;
        }
    };
    showhighscore();
    const double from = first("highscor")->ms;
    double first_ms = -1, last_ms = -1;
    for (const Seen& s : host.seen) {
        if (s.sound != bit::highscore) continue;
        if (first_ms < 0) first_ms = s.ms;
        last_ms = s.ms;
    }
    ASSERT_GE(first_ms, 0) << "the music played";
    EXPECT_LE(first_ms, from + 50);
    EXPECT_NEAR(last_ms - first_ms, 2000, 60) << "once, for its length";
    for (const Seen& s : host.seen) {
        if (s.ms > first_ms + 2100) {
            EXPECT_EQ(s.sound, 0) << s.ms - first_ms;
        }
    }
    EXPECT_GT(host.seen.back().ms - first_ms, 2900) << "the screen waited on for its key";
}

}  // namespace
