// The edges of what the lobby and the match take from others: a received
// name of any length, a fifth player, and the holes of players who are not
// there.
#include <set>

#include "net/reseau.h"
#include "station.h"

namespace {

TEST(NameReceived, ANameEndsAtItsFirstNulOrAfterThirteenCharacters) {
    const struct {
        std::vector<byte> sent_bytes;  // the 14 bytes as sent
        std::string read_back;
    } cases[] = {
        {{'B', 'O', 'B', 0, 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'}, "BOB"},
        {{0, 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'}, ""},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0, 'X'}, "ABCDEFGHIJKL"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 0}, "ABCDEFGHIJKLM"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'}, "ABCDEFGHIJKLM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read_back);
        joueur r{};
        std::memcpy(r.nom, c.sent_bytes.data(), sizeof r.nom);
        char name[14];
        std::memset(name, 'Y', sizeof name);  // whatever the buffer held before
        nom_recu(r, name);
        EXPECT_EQ(std::string(name), c.read_back);
        EXPECT_EQ(name[13], 0);
    }
}

using Bounds = OnNetwork;

byte page3_pixel(int x, int y) { return pc::plane(x & 3)[word(48000 + 80 * y + x / 4)]; }

// The band of page 3 below the four names' rows, left of the animal.
std::vector<byte> fifth_band() {
    std::vector<byte> v;
    for (int y = 120; y < 140; ++y)
        for (int x = 0; x < 230; ++x) v.push_back(page3_pixel(x, y));
    return v;
}

TEST_F(Bounds, TheFifthNameIsNeitherStoredNorWrittenUnderTheFourth) {
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) add_peer(named_player(names[i], byte(i)));
    std::vector<byte> before;
    on_every_frame = [&](std::uint64_t f) {
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i].sends = (f + i) % 2 == 0;
        // the search has begun: the background is drawn, no name is heard yet
        if (before.empty() && buffer_empty() && typed.empty() && f > 30) before = fifth_band();
    };
    join_game("E");
    EXPECT_EQ(run_program(), 1);
    EXPECT_EQ(nbplayer, 5);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(fifth_band(), before) << "the fifth name was drawn at row 122";
    std::set<std::string> known;
    for (const char* n : tabnom) known.insert(std::string(n, strnlen(n, 14)));
    EXPECT_EQ(known.size(), 4u);
    EXPECT_EQ(known.count("E"), 1u);
}

// What both pages show in the rows of the list of players after match frame
// 'at_frame', ALICE's record carrying the name 'name' (14 bytes, no end needed).
class MatchList : public OnNetwork {
protected:
    std::vector<byte> list(const std::vector<byte>& name, std::uint64_t at_frame) {
        joueur a = named_player("", 0, 0, 2);
        std::memcpy(a.nom, name.data(), sizeof a.nom);
        add_peer(a);
        join_game("BOB");
        std::uint64_t match_start = 0;
        std::vector<byte> seen;
        on_every_frame = [&](std::uint64_t f) {
            if (!match_start && !match().empty()) match_start = f;
            if (!match_start || f != match_start + at_frame) return;
            for (word pg : {word(0), word(16000)})
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 100; ++x) seen.push_back(pc::plane(x & 3)[word(pg + 80 * y + x / 4)]);
            throw pc::ProgramExit{124};
        };
        EXPECT_EQ(run_program(), 124);
        return seen;
    }
};

TEST_F(MatchList, ANameWithoutItsEndShowsItsFirstThirteenCharacters) {
    std::vector<byte> thirteen(14, 'Q');
    thirteen[13] = 0;
    const std::vector<byte> expected = list(thirteen, 20);
    ASSERT_FALSE(expected.empty());
    TearDown();
    SetUp();
    sent.clear();
    EXPECT_EQ(list(std::vector<byte>(14, 'Q'), 20), expected);
}

// Coming up again with only ALICE there, in hole 2, and C, who holds hole 3
// at first and leaves: every other hole comes, slots nobody plays block none,
// and a hole that was C's is free once C has gone.
TEST_F(Bounds, TheHoleOfAPlayerWhoIsNotThereIsFree) {
    add_peer(named_player("ALICE", 0, 0, 2));
    auto& c = add_peer(named_player("C", 2, 1, 3));
    c.sends = false;
    join_game("BOB");
    std::uint64_t match_start = 0;
    const std::uint64_t start_c = 40 + 40 * 40;
    on_every_frame = [&](std::uint64_t f) {
        if (!match_start && !match().empty()) match_start = f;
        if (!match_start) return;
        const std::uint64_t m = f - match_start;
        if (m == 1) c.sends = true;
        if (m == start_c) c.rec.present = 0;
        if (m >= 40 && m % 20 == 0) pc::key_push(' ', 0x39);
        if (m == 40 + 80 * 40) throw pc::ProgramExit{124};
    };
    frame_limit = 20000;
    ASSERT_EQ(run_program(), 124);
    ASSERT_NE(match_start, 0u);
    std::set<int> before, after;
    for (const Sent& e : sent) {
        if (e.frame < match_start + 60 || e.rec.sy != 0) continue;  // up in a hole
        (e.frame < match_start + start_c ? before : after).insert(e.rec.position);
    }
    EXPECT_EQ(before, (std::set<int>{0, 1, 4, 5, 6}));
    EXPECT_EQ(after, (std::set<int>{0, 1, 3, 4, 5, 6}));
}

}  // namespace

namespace {

// ALICE's record of match frame 50 says she hit BOB (slot 1) for 10: it
// counts only while she is there.
TEST_F(Bounds, AHitCountsOnlyFromAPlayerWhoIsThere) {
    const struct {
        byte present;
        std::int16_t vie;
    } cases[] = {{1, 90}, {0, 100}};
    for (const auto& k : cases) {
        const byte present = k.present;
        const std::int16_t vie = k.vie;
        SCOPED_TRACE("present " + std::to_string(present));
        SetUp();
        sent.clear();
        typed.clear();
        auto& a = add_peer(named_player("ALICE", 0, 0, 2));
        join_game("BOB");
        std::uint64_t match_start = 0;
        on_every_frame = [&](std::uint64_t f) {
            if (!match_start && !match().empty()) match_start = f;
            if (!match_start) return;
            const std::uint64_t m = f - match_start;
            if (m == 50) a.rec.present = present, a.rec.perso = 1, a.rec.pts = 10;
            if (m == 51) a.sends = false;
            if (m == 80) throw pc::ProgramExit{124};
        };
        ASSERT_EQ(run_program(), 124);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().rec.vie, vie);
        pairs.clear();
    }
}

}  // namespace

namespace {

// A name is the same name when its first thirteen characters are, wherever
// they end: only a name that differs somewhere counts as another player.
TEST_F(Bounds, AnotherNameDiffersWithinItsThirteenCharacters) {
    const struct {
        std::vector<byte> name;  // the peer's 14 bytes
        int players;
    } cases[] = {
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'N', 0}, 2},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0, 0}, 2},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 0}, 1},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'Z'}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        SetUp();
        sent.clear();
        typed.clear();
        joueur j = named_player("", 0);
        std::memcpy(j.nom, c.name.data(), sizeof j.nom);
        add_peer(j);
        join_game("ABCDEFGHIJKLM");
        frame_limit = 600;
        EXPECT_EQ(run_program(), 124);
        EXPECT_EQ(nbplayer, c.players);
        pairs.clear();
    }
}

// The line of slot 2 in the list after match frame 'at_frame', with C in that
// slot for the match's first ten frames or never.
class MatchLine : public OnNetwork {
protected:
    std::vector<byte> list_line(bool with_c, std::uint64_t at_frame) {
        TearDown();
        SetUp();
        sent.clear();
        typed.clear();
        pairs.clear();
        add_peer(named_player("ALICE", 0, 0, 2));
        Pair* c = with_c ? &add_peer(named_player("CHARLES", 2, 1, 5)) : nullptr;
        if (c) c->sends = false;
        join_game("BOB");
        std::uint64_t match_start = 0;
        std::vector<byte> seen;
        on_every_frame = [&](std::uint64_t f) {
            if (!match_start && !match().empty()) match_start = f;
            if (!match_start) return;
            const std::uint64_t m = f - match_start;
            if (c && m == 1) c->sends = true;  // BOB keeps number 1
            if (c && m == 10) c->rec.present = 0;
            if (m != at_frame) return;
            for (word pg : {word(0), word(16000)})
                for (int y = 16; y < 24; ++y)
                    for (int x = 0; x < 140; ++x) seen.push_back(pc::plane(x & 3)[word(pg + 80 * y + x / 4)]);
            throw pc::ProgramExit{124};
        };
        EXPECT_EQ(run_program(), 124);
        return seen;
    }
};

TEST_F(MatchLine, APlayerIsListedOnlyWhileThere) {
    EXPECT_NE(list_line(true, 6), list_line(false, 6)) << "listed while there";
    EXPECT_EQ(list_line(true, 30), list_line(false, 30)) << "gone from the list once gone";
}

}  // namespace
