// Two stations that take their number in the same second: the one with the
// larger node moves to a free number before the match opens.
#include "station.h"

namespace {

using Numbers = OnNetwork;

struct Other {
    pc::ipx_node node;
    byte number;
};

TEST_F(Numbers, TheLargerNodeOfTwoHoldingOneNumberTakesTheSmallestFree) {
    const struct {
        const char* name;
        std::vector<Other> others;  // each starts when this station has taken its number
        int expected;
    } cases[] = {
        {"the other's node is smaller", {{{0x01, 0, 0, 0, 0, 0x05}, 0}}, 1},
        {"the other's node is larger: it is the one to move", {{{0x02, 0, 0, 0, 0, 0x20}, 0}}, 0},
        {"smaller by the last byte alone", {{{0x02, 0, 0, 0, 0, 0x00}, 0}}, 1},
        {"two others, 0 and 1, both smaller", {{{0x01, 0, 0, 0, 0, 0x05}, 0}, {{0x01, 0, 0, 0, 0, 0x06}, 1}}, 2},
        {"another number: no clash", {{{0x01, 0, 0, 0, 0, 0x05}, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sent.clear();
        typed.clear();
        pairs.clear();
        const char* names[] = {"ALICE", "CARL"};
        for (std::size_t i = 0; i < c.others.size(); ++i) {
            pairs.push_back(
                {net.station(c.others[i].node), c.others[i].node, named_player(names[i], c.others[i].number)});
            pairs.back().sends = false;
        }
        on_every_frame = [this](std::uint64_t) {
            if (!sent.empty())
                for (Pair& p : pairs) p.sends = true;
        };
        join_game("BOB");
        frame_limit = 900;
        EXPECT_EQ(run_program(), 124);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().rec.num_joueur, 0) << "it heard nobody when it took its number";
        const std::vector<Sent> m = match();
        ASSERT_FALSE(m.empty()) << "the game opened";
        for (const Sent& e : m) EXPECT_EQ(e.rec.num_joueur, c.expected) << "frame " << e.frame;
        EXPECT_EQ(m.front().rec.position, c.expected) << "its own hole, as its number";
    }
}

}  // namespace
