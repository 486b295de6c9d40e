// The driver's queue of waiting packets on its own: which senders it keeps,
// how long a packet waits, who counts as a flood, and the turns of equals.
#include <gtest/gtest.h>

#include <set>

#include "pc/ipx/fair_queue.h"

namespace {

pc::datagram from(int sender, int n = 0) {
    pc::datagram d(82, 0);
    d[22] = byte(sender >> 8), d[23] = byte(sender), d[29] = byte(n);
    return d;
}
int sender_of(const pc::datagram& d) { return d[22] << 8 | d[23]; }

std::vector<pc::datagram> everything(pc::FairQueue& q) {
    std::vector<pc::datagram> out;
    q.drain(out);
    return out;
}

TEST(FairQueue, KeepsTheSendersHeardMostRecently) {
    pc::FairQueue q;
    q.push(from(0), 0);
    for (int s = 1; s < 300; ++s) {
        q.push(from(s), 0);
        if (s == 200) q.push(from(0, 1), 0);  // heard again: one of the newest
    }
    std::set<int> kept;
    for (const pc::datagram& d : everything(q)) kept.insert(sender_of(d));
    EXPECT_EQ(kept.size(), pc::FairQueue::max_senders);
    EXPECT_EQ(kept.count(0), 1u);
    EXPECT_EQ(kept.count(299), 1u);
    EXPECT_EQ(kept.count(44), 0u) << "among the longest unheard";
    EXPECT_EQ(kept.count(45), 1u);
    EXPECT_EQ(*std::next(kept.begin()), 300 - int(pc::FairQueue::max_senders) + 1);
}

TEST(FairQueue, APacketWaitsUntilTheNextFrameEnds) {
    const struct {
        std::uint64_t aged_at;
        bool waits;
    } cases[] = {{5, true}, {6, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aged_at);
        pc::FairQueue q;
        q.push(from(1), 5);
        q.age(c.aged_at);
        EXPECT_EQ(everything(q).size(), c.waits ? 1u : 0u);
    }
}

// Offered with the steady senders only, at each frame: a sender of one a
// frame always is; one of three a frame becomes a flood within a few
// frames, and steady again some frames after it stops.
TEST(FairQueue, MoreThanTwoAFrameIsAFloodUntilItHasStoppedAWhile) {
    pc::FairQueue q;
    auto offered = [&](std::uint64_t frame) {
        std::set<int> s;
        q.hand_out(frame, true, [&](const pc::datagram& d) {
            s.insert(sender_of(d));
            return true;
        });
        return s;
    };
    std::uint64_t f = 1;
    int flood_from = -1;
    for (; f < 60; ++f) {
        q.age(f);
        q.push(from(1), f);
        for (int i = 0; i < 3; ++i) q.push(from(2), f);
        const std::set<int> s = offered(f);
        EXPECT_EQ(s.count(1), 1u) << "frame " << f;
        if (flood_from < 0 && !s.count(2)) flood_from = int(f);
    }
    EXPECT_GT(flood_from, 1) << "not a flood from its first packets";
    EXPECT_LT(flood_from, 30);
    int steady_again = -1;
    for (; f < 200 && steady_again < 0; ++f) {
        q.age(f);
        q.push(from(1), f);
        if (f % 16 == 0) q.push(from(2), f);  // rarely
        if (offered(f).count(2)) steady_again = int(f);
    }
    EXPECT_GT(steady_again, 60 + 5) << "a flood that stops is not trusted at once";
    EXPECT_LT(steady_again, 200);
}

// Four equal senders and three blocks a frame: each goes first in turn, so
// that none is always the one left out.
TEST(FairQueue, EqualSendersTakeTurns) {
    pc::FairQueue q;
    std::map<int, int> taken;
    for (std::uint64_t f = 1; f <= 40; ++f) {
        q.age(f);
        for (int s = 1; s <= 4; ++s) q.push(from(s), f);
        int blocks = 3;
        q.hand_out(f, false, [&](const pc::datagram& d) {
            if (blocks == 0) return false;
            --blocks;
            ++taken[sender_of(d)];
            return true;
        });
    }
    for (int s = 1; s <= 4; ++s) EXPECT_GE(taken[s], 25) << "sender " << s;
}

}  // namespace
