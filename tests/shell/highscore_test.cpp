// The high-score screen on made-up screens, and the table's file.
#include <cstring>

#include "screens_fixture.h"

namespace {

using HighScores = Screens;

TEST_F(HighScores, TheScreenPlaysItsMusicOnceUntilAKeyThenSilence) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "earlier build" : "current build");
        fresh(early);
        // a loop of the menu's set playing before; a key waiting from before
        loadsounds(5);
        start_sound(sample[0], 0, 1);
        key('w');
        // Negative until the picture first shows, then its time; 1e12 after the key keeps the
        // player from pressing again.
        double shown = -1;
        host.player = [&](const Seen& s) {
            if (shown < 0 && s.picture == number("highscor")) shown = s.ms;
            if (shown > 0 && s.ms >= shown + 1000) {
                key('k');
                shown = 1e12;
            }
        };
        showhighscore();
        EXPECT_FALSE(dos::kbhit()) << "the waiting key was dropped and the new one read";
        EXPECT_EQ(pictures_shown(), std::vector<std::string>{"highscor"});
        EXPECT_EQ(first("highscor")->light, bright);
        // the music alone until the key
        const double from = first("highscor")->ms;
        for (const Seen& s : host.seen) {
            const double t = s.ms - from;
            if (t > 50) {
                // Equality on the bits also rules out a second sound: 64 alone for set 8, or 1
                // alone for the loop still running.
                EXPECT_EQ(s.sound, early ? bit::menu0 : bit::highscore) << t;
            }
        }
        EXPECT_EQ(nbsound, early ? 5 : 1) << "the earlier build leaves set 5 loaded";
        // More output is needed, since the last sample from before the return may still hold the
        // music.
        play_for(100);
        EXPECT_EQ(host.played.back(), early ? bit::menu0 : 0) << "the music stops with the key";
    }
}

// Ten distinct entries, from player 0 with 1000 down to player 9 with 100; zeroing first gives the
// unused name bytes a known value for memcmp.
highscore table() {
    highscore h{};
    for (int i = 0; i < 10; ++i) {
        std::snprintf(h.hs[i].nom, sizeof h.hs[i].nom, "player %d", i);
        h.hs[i].score = word(1000 - 100 * i);
    }
    return h;
}

TEST(HighScoreTable, ShiftMovesThePlacesFromBDownAndDropsTheLast) {
    struct Case {
        byte b;
        // With b = 3, place 4 takes old 3, place 9 takes old 8 and old 9 is lost; place 3 keeps
        // its entry, now held twice. With 9 or 200 nothing moves.
        std::vector<int> from;  // which old entry each place holds
    } cases[] = {
        // clang-format off
        {0, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {3, {0, 1, 2, 3, 3, 4, 5, 6, 7, 8}},
        {8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 8}},
        {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.b));
        const highscore old = table();
        highscore h = old;
        shifthighscore(&h, c.b);
        for (int i = 0; i < 10; ++i) {
            EXPECT_STREQ(h.hs[i].nom, old.hs[c.from[i]].nom) << i;
            EXPECT_EQ(h.hs[i].score, old.hs[c.from[i]].score) << i;
        }
    }
}

TEST(HighScoreTable, ANameFillingItsFortyBytesIsCutWhenMoved) {
    highscore h = table();
    std::memset(h.hs[0].nom, 'x', sizeof h.hs[0].nom);  // no terminator
    shifthighscore(&h, 0);
    // The 40th byte of the moved name must be the terminator, which leaves 39 letters.
    EXPECT_EQ(std::string(h.hs[1].nom), std::string(39, 'x'));
    EXPECT_STREQ(h.hs[2].nom, "player 1");
}

class HighScoreFile : public Screens {
protected:
    // a new file gets a lower-case name
    std::filesystem::path file() const { return data / "bin" / "brumelt.hig"; }
};

TEST_F(HighScoreFile, SavedAndLoadedAsFourHundredTwentyRawBytes) {
    highscore h = table();
    ASSERT_EQ(savehighscore(&h), 1);
    ASSERT_EQ(std::filesystem::file_size(file()), 420u);
    std::ifstream in(file(), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    // An entry is 40 name bytes and a two-byte score, low byte first. Entry 3 starts at 126 and
    // its score, 1000 - 300 = 700, is stored at 166 as 188 and 2.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[42 * 3])), "player 3");
    EXPECT_EQ(bytes[42 * 3 + 40] | bytes[42 * 3 + 41] << 8, 700);
    highscore back{};
    ASSERT_EQ(loadhighscore(&back), 1);
    EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);
}

TEST_F(HighScoreFile, AMissingOrShortFileLoadsNothing) {
    highscore h = table();
    const highscore before = h;
    EXPECT_EQ(loadhighscore(&h), 0) << "no file";
    // One byte short of a full table; the 0xAA fill would show up in the comparison if part of it
    // were copied.
    write_file("bin/BRUMELT.HIG", Bytes(419, 0xAA));
    EXPECT_EQ(loadhighscore(&h), 0) << "419 bytes";
    EXPECT_EQ(std::memcmp(&h, &before, sizeof h), 0) << "the table stays as it was";
    write_file("bin/BRUMELT.HIG", Bytes(421, 0));
    EXPECT_EQ(loadhighscore(&h), 1) << "a longer file gives its first 420 bytes";
    // The last place held 100, so 0 shows that the read reached the end of the table.
    EXPECT_EQ(h.hs[9].score, 0);
}

TEST_F(HighScoreFile, SavingIntoAFolderThatCannotTakeItFails) {
    // Without its folder the file cannot be created.
    std::filesystem::remove_all(data / "bin");
    highscore h = table();
    EXPECT_EQ(savehighscore(&h), 0);
}

}  // namespace
