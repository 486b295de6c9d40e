// Packets waiting for the program, a queue per sender (the packet's source
// node): each sender keeps only its newest few, only the senders heard most
// recently are kept, and the senders that sent least lately are served
// first, so that a station flooding at full speed, from one address or from
// many, takes no more than what the steady senders leave.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "pc/internal/guard.h"
#include "pc/machine/network.h"

namespace pc {

class FairQueue {
public:
    // A program that stalls for some frames still finds what came meanwhile.
    static constexpr std::size_t per_sender = 8;
    static constexpr std::size_t max_senders = 256;
    // A packet that waits longer than this many frames is stale: gone, so
    // that where the blocks are just enough (four players) a late packet
    // does not leave every later one of its sender late for long.
    static constexpr std::uint64_t max_wait = 1;
    // A sender's rate: each packet adds 'one', each frame takes away a
    // sixteenth, so that one packet a frame stays near 16 'one'. A steady
    // sender sends at most two a frame (the game sends one): more is a flood.
    static constexpr std::uint64_t one = 256;
    static constexpr std::uint64_t steady = 2 * 16 * one;

    // 'frame': the frame it came in.
    void push(datagram d, std::uint64_t frame);
    // Moves every waiting packet to out, each sender's oldest first.
    void drain(std::vector<datagram>& out);
    // Offers the waiting packets to 'take', one of each sender a round, the
    // senders that sent least lately first, ties in an order that turns
    // with 'turn'. A packet taken is gone; one refused stays, and its sender
    // offers nothing more this time. 'steady_only': the senders over the
    // steady count offer nothing.
    void hand_out(std::uint64_t turn, bool steady_only, const std::function<bool(const datagram&)>& take);
    // A new frame: the rates go down a sixteenth; what has waited since
    // before 'frame' - max_wait is dropped.
    void age(std::uint64_t frame);

private:
    struct Waiting {
        datagram packet;
        std::uint64_t frame;
    };
    struct Sender {
        std::deque<Waiting> waiting;
        std::uint64_t rate = 0;
        std::uint64_t heard = 0;  // the push count when it last sent
    };
    void make_room();

    std::map<ipx_node, Sender> senders_;
    std::uint64_t pushes_ = 0;
};

}  // namespace pc
