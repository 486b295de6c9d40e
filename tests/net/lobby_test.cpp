// The lobby: the name editor, the animal, the numbers players take and the
// three ways a search ends.
#include <set>

#include "net/reseau.h"
#include "station.h"

namespace {

using Lobby = OnNetwork;

std::string name_of(const joueur& j) { return std::string(j.nom, strnlen(j.nom, sizeof j.nom)); }

TEST_F(Lobby, AlonePlayerZeroBroadcastsFromItsFirstSecondUntilAKeyEndsIt) {
    join_game("SOLO");
    on_every_frame = [](std::uint64_t f) {
        if (f == 900 || f == 960) pc::key_push(' ', 0x39);
    };
    EXPECT_EQ(run_program(), 1);
    ASSERT_GT(sent.size(), 100u);
    for (const Sent& e : sent) {
        EXPECT_EQ(name_of(e.rec), "SOLO");
        EXPECT_EQ(e.rec.num_joueur, 0);
        EXPECT_EQ(e.rec.present, 1);
    }
    // one record a frame from the first change of the clock's second on
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].frame, sent[i - 1].frame + 1);
    EXPECT_LE(sent.back().frame, 900u);
    EXPECT_EQ(nbplayer, 1);
}

TEST_F(Lobby, JoiningASearchingPlayerTakesNumberOneAndOpensTheGame) {
    add_peer(named_player("ALICE", 0));
    join_game("BOB");
    frame_limit = 900;
    EXPECT_EQ(run_program(), 124);
    EXPECT_EQ(nbplayer, 2);
    EXPECT_STREQ(tabnom[0], "BOB");
    EXPECT_STREQ(tabnom[1], "ALICE");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().rec.num_joueur, 1);
    EXPECT_FALSE(match().empty()) << "the game opened";
}

TEST_F(Lobby, APlayerOfTheSameNameIsNotCounted) {
    add_peer(named_player("BOB", 0));
    join_game("BOB");
    frame_limit = 900;
    EXPECT_EQ(run_program(), 124);
    EXPECT_EQ(nbplayer, 1);
    EXPECT_TRUE(match().empty());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rec.num_joueur, 0);
}

// Four others: the fifth name refuses the game, unstored; the refused player
// has broadcast once with its number 4.
TEST_F(Lobby, AFifthPlayerIsRefused) {
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) add_peer(named_player(names[i], byte(i)));
    // two by two, so that no one's record is always the fourth to come
    on_every_frame = [this](std::uint64_t f) {
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i].sends = (f + i) % 2 == 0;
    };
    join_game("E");
    EXPECT_EQ(run_program(), 1);
    EXPECT_EQ(nbplayer, 5);
    std::set<std::string> known;
    for (const char* n : tabnom) known.insert(n);
    EXPECT_EQ(known.size(), 4u);
    EXPECT_EQ(known.count("E"), 1u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rec.num_joueur, 4);
    EXPECT_TRUE(match().empty());
}

TEST_F(Lobby, ARecordNoPlayerSendsNamesNobody) {
    const struct { byte num, typspr, position; } cases[] = {{4, 0, 0}, {0, 4, 0}, {0, 0, 7}, {255, 255, 255}};
    for (const auto& c : cases) {
        SetUp();
        typed.clear();
        sent.clear();
        add_peer(named_player("JUNK", c.num, c.typspr, c.position));
        join_game("BOB");
        frame_limit = 600;
        EXPECT_EQ(run_program(), 124);
        EXPECT_EQ(nbplayer, 1);
        pairs.clear();
    }
}

TEST_F(Lobby, ANameWithoutItsEndIsReadAsThirteenCharacters) {
    joueur j = named_player("", 0);
    std::memset(j.nom, 'X', sizeof j.nom);
    add_peer(j);
    join_game("BOB");
    frame_limit = 900;
    run_program();
    EXPECT_EQ(nbplayer, 2);
    EXPECT_EQ(std::string(tabnom[1]), std::string(13, 'X'));
}

struct NameEntry {
    const char* name;
    std::vector<std::pair<byte, byte>> keys;  // after the start-up key
    std::vector<byte> expected;               // the name's bytes up to its end
};

TEST_F(Lobby, TheNameEditor) {
    auto keys_of = [](const std::string& s) {
        std::vector<std::pair<byte, byte>> t;
        for (char c : s) t.push_back({byte(c), 0});
        return t;
    };
    auto bytes_of = [](const std::string& s) { return std::vector<byte>(s.begin(), s.end()); };
    std::vector<NameEntry> cases = {
        {"lower case stored upper case", keys_of("bob\r"), bytes_of("BOB")},
        {"Backspace on an empty name does nothing", keys_of("\b\bA\b\bZ\r"), bytes_of("Z")},
        {"a fourteenth character is ignored", keys_of("ABCDEFGHIJKLMNOP\r"), bytes_of("ABCDEFGHIJKLM")},
        {"Backspace takes the last character back", keys_of("ABC\bD\r"), bytes_of("ABD")},
        {"an extended key is stored as 0 and its scan code",
         {{'A', 0}, {0, 0x48}, {'B', 0}, {13, 0}},
         {'A', 0, 0x48, 'B'}},
    };
    for (const NameEntry& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sent.clear();
        typed.clear();
        typed.push_back({' ', 0x39});
        typed.insert(typed.end(), c.keys.begin(), c.keys.end());
        typed.push_back({13, 0x1C});  // the animal
        frame_limit = 600;
        run_program();
        ASSERT_FALSE(sent.empty());
        const joueur& r = sent.back().rec;
        std::vector<byte> name(r.nom, r.nom + c.expected.size());
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(r.nom[c.expected.size()], 0) << "ends after it";
    }
}

TEST_F(Lobby, SpaceTurnsTheAnimalsAndEscapeTakesOneAsEnterDoes) {
    const struct {
        const char* keys;
        byte typspr;
    } cases[] = {{"\r", 0}, {" \r", 1}, {"  \x1b", 2}, {"    \r", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        sent.clear();
        typed.clear();
        type_keys(std::string(" N\r") + c.keys);
        frame_limit = 400;
        EXPECT_EQ(run_program(), 124) << "still searching";
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().rec.typspr, c.typspr);
    }
}

}  // namespace
